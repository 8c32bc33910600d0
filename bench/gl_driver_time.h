#pragma once
// The time a frame spends in the GL driver: every GL entry point the renderer calls is sent
// through a stopwatch, so what is left of the frame is the program's own CPU time.
// libepoxy calls GL through one pointer a function, which starts at a stub that looks the
// driver's function up, sets the pointer to it and calls through the pointer again; so each
// timed call hands the pointer back while it calls and takes it again after. A GL function
// missing from the list below is counted as the program's time, never as the driver's.
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>

namespace bench_support {

class DriverTime {
 public:
  // Nanoseconds in GL calls, and the number of calls, since the last Reset.
  static int64_t Nanoseconds() { return nanoseconds_; }
  static int64_t Calls() { return calls_; }
  static void Reset() { nanoseconds_ = calls_ = 0; }
  static void Install();

  // Times one GL call.
  class Span {
   public:
    Span() : start_(std::chrono::steady_clock::now()) {}
    ~Span() {
      nanoseconds_ +=
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
      ++calls_;
    }
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

   private:
    std::chrono::steady_clock::time_point start_;
  };

 private:
  static inline int64_t nanoseconds_ = 0;
  static inline int64_t calls_ = 0;
};

template <auto* Slot, class Function>
struct TimedGl;

template <auto* Slot, class R, class... A>
struct TimedGl<Slot, R (*)(A...)> {
  static inline R (*driver)(A...) = nullptr;
  static R Call(A... args) {
    const DriverTime::Span span;
    const TakeBack after;
    *Slot = driver;
    return driver(args...);
  }
  struct TakeBack {
    ~TakeBack() {
      driver = *Slot;
      *Slot = &Call;
    }
  };
  static void Install() {
    if (*Slot == &Call) return;
    driver = *Slot;
    *Slot = &Call;
  }
};

// Every GL function the renderer and the window call (src/platform/gl).
// clang-format off
#define BEEYARD_BENCH_GL_FUNCTIONS(X) \
  X(glActiveTexture) X(glAttachShader) X(glBindBuffer) X(glBindFramebuffer) X(glBindRenderbuffer) \
  X(glBindTexture) X(glBindVertexArray) X(glBlendFunc) X(glBlitFramebuffer) X(glBufferData) \
  X(glBufferSubData) X(glClear) X(glClearColor) X(glCompileShader) X(glCreateProgram) X(glCreateShader) \
  X(glCullFace) X(glDeleteBuffers) X(glDeleteFramebuffers) X(glDeleteProgram) X(glDeleteRenderbuffers) \
  X(glDeleteShader) X(glDeleteTextures) X(glDeleteVertexArrays) X(glDepthFunc) X(glDepthMask) X(glDisable) \
  X(glDrawArrays) X(glDrawBuffers) X(glDrawElements) X(glDrawElementsInstanced) X(glEnable) \
  X(glEnableVertexAttribArray) X(glFramebufferRenderbuffer) X(glFramebufferTexture2D) X(glFrontFace) \
  X(glGenBuffers) X(glGenFramebuffers) X(glGenRenderbuffers) X(glGenTextures) X(glGenVertexArrays) \
  X(glGetIntegerv) X(glGetProgramInfoLog) X(glGetProgramiv) X(glGetShaderInfoLog) X(glGetShaderiv) \
  X(glGetUniformLocation) X(glLinkProgram) X(glPixelStorei) X(glPolygonOffset) X(glReadBuffer) \
  X(glReadPixels) X(glRenderbufferStorage) X(glRenderbufferStorageMultisample) X(glShaderSource) \
  X(glTexImage2D) X(glTexParameteri) X(glUniform1f) X(glUniform1i) X(glUniform2f) X(glUniform3fv) \
  X(glUniformMatrix4fv) X(glUseProgram) X(glVertexAttrib4f) X(glVertexAttribDivisor) X(glVertexAttribPointer) \
  X(glViewport)
// clang-format on

inline void DriverTime::Install() {
#define BEEYARD_BENCH_TIME_GL(name) TimedGl<&epoxy_##name, decltype(epoxy_##name)>::Install();
  BEEYARD_BENCH_GL_FUNCTIONS(BEEYARD_BENCH_TIME_GL)
#undef BEEYARD_BENCH_TIME_GL
}

}  // namespace bench_support
