/*
 * Tests the include rules by handing CheckTree parsed sources and reading the problems it returns.
 * The first two tests add a probe to the real repository, so they also fail if the repository has
 * a problem of its own. The table test builds a small tree for each case instead and asks only
 * whether there was a problem.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include_rules.h"
#include "source_tree.h"

namespace {
using include_check::CheckTree;
using include_check::ParseSource;
using include_check::SourceTree;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// The repository as it stands, plus one probe file.
std::vector<std::string> CheckRealTreeWith(const std::string& path, const std::string& text) {
  // The probe exists only in this in-memory tree; nothing is written to the repository.
  SourceTree tree = include_check::ReadTree(BEEYARD_SOURCE_DIR);
  tree[path] = ParseSource(text);
  return CheckTree(tree);
}

TEST(IncludeCheck, GameCodeReachingInsideTheEngineOrPastItFails) {
  auto problems = CheckRealTreeWith("src/garden/probe.cpp",
                                    "#include \"platform/core/scene.h\"\n"
                                    "#include \"platform/store/sqlite_handles.h\"\n"
                                    "#include <sqlite3.h>\n"
                                    "#include <nlohmann/json.hpp>\n"
                                    "#include <epoxy/gl.h>\n"
                                    "#include <glm/glm.hpp>\n"
                                    "#include <vector>\n");
  EXPECT_THAT(
      problems,
      ElementsAre("src/garden/probe.cpp:2: includes the private engine header platform/store/sqlite_handles.h",
                  "src/garden/probe.cpp:3: includes the third-party header <sqlite3.h> outside the engine",
                  "src/garden/probe.cpp:4: includes the third-party header <nlohmann/json.hpp> outside the engine",
                  "src/garden/probe.cpp:5: includes the third-party header <epoxy/gl.h> outside the engine"));
}

TEST(IncludeCheck, AnIncludeThatClosesACycleBetweenEngineModulesFails) {
  // The canvas sits below the GL backend; the canvas reaching up to it closes a loop.
  auto problems = CheckRealTreeWith("src/platform/ui/probe.cpp", "#include \"platform/gl/window.h\"\n");
  // Fatal on a wrong count, since problems[0] is read next. The probe supplies only the step from
  // ui to gl; the step back comes from real code.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], AllOf(HasSubstr("engine modules include each other in a cycle"),
                                 HasSubstr("src/platform/ui/probe.cpp:1 (ui) includes platform/gl/window.h"),
                                 HasSubstr("(gl) includes platform/ui/")));
}

TEST(IncludeCheck, WhoMaySeeWhat) {
  struct Case {
    const char* path;
    const char* include;
    bool allowed;
  };
  // Many cases differ in one respect: sqlite3.h is fine in prefs.cpp but not in prefs.h, and the
  // emscripten header is fine under src/app but not under src/garden, even in a file ending in
  // _web.
  const Case cases[] = {
      {"src/garden/plot.cpp", "\"platform/core/scene.h\"", true},
      {"src/app/window_runner_web.cpp", "<emscripten/emscripten.h>", true},
      {"src/garden/plot_web.cpp", "<emscripten/emscripten.h>", false},
      {"tests/platform/store/prefs_test.cpp", "\"platform/store/sqlite_handles.h\"", true},
      {"tests/platform/store/prefs_test.cpp", "<sqlite3.h>", true},
      {"tests/garden/plot_test.cpp", "\"platform/store/sqlite_handles.h\"", false},
      {"tests/app/run_test.cpp", "<nlohmann/json.hpp>", true},
      {"src/platform/store/prefs.h", "<sqlite3.h>", false},
      {"src/platform/store/prefs.h", "\"platform/store/sqlite_handles.h\"", false},
      {"src/platform/store/prefs.cpp", "<sqlite3.h>", true},
      {"src/platform/store/save_database.h", "\"platform/store/sqlite_handles.h\"", true},
  };
  for (const Case& c : cases) {
    SourceTree tree;
    // These two store headers include the private marker and scene.h does not, which gives the
    // cases both kinds of engine header to include.
    tree["src/platform/store/sqlite_handles.h"] = ParseSource("#include \"platform/private_header.h\"\n");
    tree["src/platform/store/save_database.h"] = ParseSource("#include \"platform/private_header.h\"\n");
    tree["src/platform/core/scene.h"] = ParseSource("#include <vector>\n");
    tree[c.path] = ParseSource(std::string("#include ") + c.include + "\n");
    // When the case is save_database.h itself, the line above has replaced its marked entry, so
    // the flag is set again by hand.
    if (std::string(c.path) == "src/platform/store/save_database.h") tree[c.path].privateHeader = true;
    EXPECT_EQ(CheckTree(tree).empty(), c.allowed) << c.path << " including " << c.include;
  }
}

}  // namespace
