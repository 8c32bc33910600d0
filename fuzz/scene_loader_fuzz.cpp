// Any bytes as the text of a scene file, loaded into a fresh scene. The file's folder does
// not exist, so an include finds nothing unless it names the file itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/sceneio/scene_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Scene scene;
  engine::SceneLoadResult result = engine::LoadSceneText(
      scene, std::string(reinterpret_cast<const char*>(data), size), "/nonexistent-beeyard-fuzz/fuzz.scene.json");
  // Every refusal must say where and why.
  if (!result.ok && result.error.find(": at ") == std::string::npos) __builtin_trap();
  return 0;
}
