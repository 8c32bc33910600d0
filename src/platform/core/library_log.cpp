#include "platform/core/library_log.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {

std::mutex gMutex;
std::vector<std::string> gLibraryLines;  // guarded by gMutex

void Keep(std::string line) {
  while (!line.empty() && line.back() == '\n') line.pop_back();
  std::lock_guard<std::mutex> lock(gMutex);
  gLibraryLines.push_back(std::move(line));
}

void FromSdl(void*, int, SDL_LogPriority, const char* message) { Keep(std::string("SDL: ") + message); }

// ALSA's error handler and the calls that set it, by their C signatures: SDL loads the
// library at run time, so the game links none of it, and a machine without it has none
// of its lines.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
using AlsaErrorText = const char* (*)(int err);
using AlsaLocalHandler = void (*)(const char* file, int line, const char* function, int err, const char* format,
                                  va_list args);
using AlsaSetLocalHandler = AlsaLocalHandler (*)(AlsaLocalHandler);
AlsaErrorText gAlsaErrorText = nullptr;
AlsaSetLocalHandler gAlsaSetLocal = nullptr;

// The line as ALSA would print it on the terminal. Where the library takes a thread's
// errors itself (it looks for devices quietly), they stay its own, as with its printer.
void FromAlsa(const char* file, int line, const char* function, int err, const char* format, ...) {
  va_list args;
  va_start(args, format);
  AlsaLocalHandler local = gAlsaSetLocal ? gAlsaSetLocal(nullptr) : nullptr;
  if (local) {
    gAlsaSetLocal(local);
    local(file, line, function, err, format, args);
    va_end(args);
    return;
  }
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string out = "ALSA lib " + std::string(file) + ":" + std::to_string(line) + ":(" + function + ") " + text;
  if (err && gAlsaErrorText) out += std::string(": ") + gAlsaErrorText(err);
  Keep(std::move(out));
}

// The same library SDL opens later (by the same name): it stays loaded, with the handler.
void RouteAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  auto setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  gAlsaErrorText = reinterpret_cast<AlsaErrorText>(dlsym(alsa, "snd_strerror"));
  gAlsaSetLocal = reinterpret_cast<AlsaSetLocalHandler>(dlsym(alsa, "snd_lib_error_set_local"));
  if (setHandler) setHandler(FromAlsa);
}

}  // namespace

void RouteLibraryLines() {
  static std::once_flag routed;
  std::call_once(routed, [] {
    SDL_LogSetOutputFunction(FromSdl, nullptr);
    RouteAlsa();
  });
}

void WriteLibraryLines() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    lines.swap(gLibraryLines);
  }
  for (const std::string& line : lines) LogWarning(line);
}

}  // namespace engine
