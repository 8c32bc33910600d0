// A scene read ahead on another thread loads exactly as one the loader reads itself: the
// same objects in the same creation order, or the same error for every kind of broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/scene.h"
#include "platform/sceneio/scene_loader.h"
#include "platform/sceneio/scene_prefetch.h"
#include "support/run_binary.h"

namespace {
using namespace engine;

// Filled by components that the loader creates, which have no way to reach the running test except
// a global. Load empties it before each run.
std::vector<std::string> gCreated;

class CreationProbe : public Component {
 public:
  std::string label;
  // Keeps the label the component holds when it wakes, so comparing two lists compares both the
  // order and the loaded values.
  void Awake() override { gCreated.push_back(label); }
  static void Reflect(Fields<CreationProbe>& f) { f.Field("label", &CreationProbe::label); }
};
BEEYARD_COMPONENT(CreationProbe);

// Builds a JSON array with one object per character: "AB" gives objects A and B, each with a probe
// labelled the same way.
std::string Objects(const std::string& labels) {
  std::string list;
  for (char label : labels) {
    if (!list.empty()) list += ", ";
    list += std::string(R"({"name": ")") + label + R"(", "components": [{"type": "CreationProbe", "label": ")" + label +
            R"("}]})";
  }
  return "[" + list + "]";
}

struct Outcome {
  Result<void> result;
  std::vector<std::string> created;
};

// Loads the file with or without reading ahead. The prefetch is passed as a plain pointer and
// stays owned here, so it outlives the load that uses it.
Outcome Load(const std::string& path, bool readAhead) {
  gCreated.clear();
  std::unique_ptr<ScenePrefetch> prefetch = readAhead ? ScenePrefetch::Start(path) : nullptr;
  if (readAhead) {
    EXPECT_NE(prefetch, nullptr);
  }
  Scene scene;
  // Values in braces are evaluated from left to right, so the load has finished before gCreated is
  // copied. Swapping the two members of Outcome would copy the list while it is still empty.
  Outcome out{LoadSceneFile(scene, path, {}, prefetch.get()), gCreated};
  return out;
}

// The loader on its own sets the standard, and reading ahead must match it in success, message and
// created components. The ok flag keeps a case from passing because both went wrong in the same
// way.
TEST(ScenePrefetch, LoadsAsTheLoaderAloneDoes) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // main.json is loaded
    bool ok;
  };
  const std::string abc = R"({"include": ["a.json", "sub/b.json"], "objects": )" + Objects("M") + "}";
  // Two cases hide their point in a path: "./a.json" is another spelling of "a.json" and must
  // still count as the same file, and the last chain is ten files long, each including the next.
  const Case cases[] = {
      {"nested includes, built in file order",
       {{"main.json", abc},
        {"a.json", R"({"include": ["c.json"], "objects": )" + Objects("A") + "}"},
        {"c.json", R"({"objects": )" + Objects("C") + "}"},
        {"sub/b.json", R"({"objects": )" + Objects("B") + "}"}},
       true},
      {"an include that is not JSON",
       {{"main.json", abc}, {"a.json", "{\"objects\": [\n  {\"name\": }"}, {"sub/b.json", "{}"}},
       false},
      {"a missing include", {{"main.json", abc}, {"a.json", "{}"}}, false},
      {"an include that is a folder", {{"main.json", abc}, {"a.json", "{}"}, {"sub/b.json/x", "{}"}}, false},
      {"an include out of the folder", {{"main.json", R"({"include": ["../a.json"]})"}}, false},
      {"a file included twice",
       {{"main.json", R"({"include": ["a.json", "./a.json"]})"}, {"a.json", R"({"objects": )" + Objects("A") + "}"}},
       false},
      {"a main file that is not JSON", {{"main.json", "{\"include\": ["}}, false},
      {"a main file that is not an object", {{"main.json", "[1, 2]"}}, false},
      {"includes nested too deeply",
       {{"main.json", R"({"include": ["main2.json"]})"},
        {"main2.json", R"({"include": ["main3.json"]})"},
        {"main3.json", R"({"include": ["main4.json"]})"},
        {"main4.json", R"({"include": ["main5.json"]})"},
        {"main5.json", R"({"include": ["main6.json"]})"},
        {"main6.json", R"({"include": ["main7.json"]})"},
        {"main7.json", R"({"include": ["main8.json"]})"},
        {"main8.json", R"({"include": ["main9.json"]})"},
        {"main9.json", R"({"include": ["main10.json"]})"},
        {"main10.json", "{}"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    for (const auto& [name, text] : c.files) {
      // For "sub/b.json/x" this makes b.json itself a folder, which is how the case of an include
      // that is a folder comes about.
      std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
      dir.Write(name, text);
    }
    // Both runs use the same folder, so the paths inside their error messages agree and the texts
    // can be compared whole.
    Outcome alone = Load(dir.File("main.json"), false);
    Outcome ahead = Load(dir.File("main.json"), true);
    EXPECT_EQ(alone.result.Ok(), c.ok) << alone.result.Error();
    EXPECT_EQ(ahead.result.Ok(), alone.result.Ok());
    EXPECT_EQ(ahead.result.Error(), alone.result.Error());
    // Checked for failed loads too: a broken file must leave the same components woken either way.
    EXPECT_EQ(ahead.created, alone.created);
  }
}

}  // namespace
