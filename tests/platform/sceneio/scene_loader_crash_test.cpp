// Scene texts that once stopped the program (found by fuzz/): each must now be refused
// with the file, the location and the problem.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/sceneio/scene_loader.h"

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
    SceneLoadResult r = LoadSceneText(scene, c.text, "farm.json");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
}

}  // namespace
