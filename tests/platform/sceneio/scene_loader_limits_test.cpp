// Hostile scene files: inputs that once stopped the program (found by fuzz/) and files far
// beyond the loader's limits. Each must be refused with the file, the location and the problem.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/sceneio/scene_loader.h"
#include "support/run_binary.h"

namespace {
using namespace engine;

TEST(SceneLoaderCrashes, AreRefusedWithAClearError) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      // A number beyond a double's range made the JSON parser throw an exception nobody caught.
      {R"({"objects": [{"name": "A", "position": [541e390, 0, 0]}]})",
       "farm.json: at /: not valid JSON (number overflow parsing '541e390')"},
  };
  for (const Case& c : cases) {
    Scene scene;
    Result<void> r = LoadSceneText(scene, c.text, "farm.json");
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Error(), c.error);
  }
}

// The size is checked before the file is read: reading 64 GiB first would exhaust the memory.
TEST(SceneLoaderLimits, AHugeFileIsRefusedUnread) {
  testing_support::TempDir dir;
  std::string path = dir.Write("huge.scene.json", "{}");
  std::filesystem::resize_file(path, std::uintmax_t{64} << 30);  // sparse: no disk space taken
  Scene scene;
  EXPECT_EQ(LoadSceneFile(scene, path).Error(), path + ": at /: larger than 64 MiB");
}

// One bound for the whole scene: files each well within it are refused once together past it.
TEST(SceneLoaderLimits, TheScenesFilesTogetherHaveOneSizeBound) {
  testing_support::TempDir dir;
  const std::string padding(size_t{33} << 20, ' ');
  dir.Write("a.json", "{}" + padding);
  dir.Write("b.json", "{}" + padding);
  std::string path = dir.Write("main.scene.json", R"({"include": ["a.json", "b.json"]})");
  Scene scene;
  EXPECT_EQ(LoadSceneFile(scene, path).Error(),
            dir.File("b.json") + ": at /: the scene's files together are larger than 64 MiB");
}

}  // namespace
