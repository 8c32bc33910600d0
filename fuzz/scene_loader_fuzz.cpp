// Any bytes as the files of a scene, loaded into a fresh scene. The input is the main file,
// then any number of further files, each after a line "//file NAME" (NAME of letters,
// digits, '.', '_' and '-'); all are written to a fresh folder, so includes between them
// are read from the disk as in the game. The folder goes at the end of each input.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/sceneio/scene_loader.h"

#include "fresh_folder.h"

namespace {

constexpr std::string_view kFileLine = "\n//file ";

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

void WriteFile(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Writes the main file and every further file of the input; returns the main file's path.
std::string WriteScene(std::string_view input, const std::string& folder) {
  std::string name = "fuzz.scene.json", main = folder + "/" + name;
  for (;;) {
    size_t next = input.find(kFileLine);
    if (IsPlainName(name)) WriteFile(folder + "/" + name, input.substr(0, next));
    if (next == std::string_view::npos) return main;
    input.remove_prefix(next + kFileLine.size());
    size_t end = input.find('\n');
    name = std::string(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshFolder folder;
  std::string main = WriteScene(std::string_view(reinterpret_cast<const char*>(data), size), folder.Path());
  engine::Scene scene;
  engine::Result<void> result = engine::LoadSceneFile(scene, main);
  // Every refusal must say where and why.
  if (!result.Ok() && result.Error().find(": at ") == std::string::npos) __builtin_trap();
  return 0;
}
