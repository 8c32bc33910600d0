/*
 * Pins the rules on which source file may include which header by handing trees of files to the
 * checker and comparing the problems it returns. Text goes through ParseSource into a SourceTree
 * keyed by repository path, and CheckTree turns the whole tree into messages; one test stops after
 * parsing to check how includes are read. Some tests add a probe to the repository read from disk,
 * so they also fail when the repository itself breaks a rule. Others build a small tree by hand
 * and depend on no real source. Each test or table row starts from its own tree.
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
  // Reads the sources again on every call, so a probe from one table row cannot remain in the tree
  // of the next.
  SourceTree tree = include_check::ReadTree(BEEYARD_SOURCE_DIR);
  // The probe exists only in this map, so nothing is written to disk. A path that names a real
  // file would replace that file's entry, which is why callers pick names such as probe.cpp.
  tree[path] = ParseSource(text);
  return CheckTree(tree);
}

TEST(IncludeCheck, GameCodeReachingInsideTheEngineOrPastItFails) {
  // One include per line, so the line in each expected message is the include's position here:
  // sqlite_handles.h is second and gives ":2". The first, sixth and seventh (the engine's scene.h,
  // glm and the standard library) are allowed and must not be reported.
  auto problems = CheckRealTreeWith("src/garden/probe.cpp",
                                    "#include \"platform/core/scene.h\"\n"
                                    "#include \"platform/store/sqlite_handles.h\"\n"
                                    "#include <sqlite3.h>\n"
                                    "#include <nlohmann/json.hpp>\n"
                                    "#include <epoxy/gl.h>\n"
                                    "#include <glm/glm.hpp>\n"
                                    "#include <vector>\n");
  // ElementsAre fixes number and order, so a problem anywhere else in the repository fails this
  // too.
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
  // Stops the test here when the count is off, since the next check indexes problems[0].
  ASSERT_EQ(problems.size(), 1u);
  // Substrings only, because the way back from gl to ui runs through a real engine file whose name
  // and line may change. Just the probe's own end of the loop is spelled out.
  EXPECT_THAT(problems[0], AllOf(HasSubstr("engine modules include each other in a cycle"),
                                 HasSubstr("src/platform/ui/probe.cpp:1 (ui) includes platform/gl/window.h"),
                                 HasSubstr("(gl) includes platform/ui/")));
}

// One include per row, judged against a small hand-made tree. Paths that climb are resolved from
// the including file: "../store/sqlite_handles.h" in src/platform/core/ reaches
// src/platform/store/sqlite_handles.h, while the same header reached by "../platform/store/" from
// src/garden/ is refused.
TEST(IncludeCheck, WhoMaySeeWhat) {
  struct Case {
    const char* path;
    // Carries its own quotes or angle brackets, or neither for a macro such as SAVE_HEADER,
    // because the spelling is part of what is tested.
    const char* include;
    bool allowed;
  };
  const Case cases[] = {
      {"src/garden/plot.cpp", "\"platform/core/scene.h\"", true},
      {"src/garden/plot.cpp", "<glm/glm.hpp>", true},
      {"src/garden/plot.cpp", "<cstdio>", true},
      {"src/garden/plot.cpp", "<stdint.h>", true},
      {"src/guide/plot.cpp", "\"../bees/bee_hive.h\"", true},
      {"src/app/window_runner_web.cpp", "<emscripten/emscripten.h>", true},
      {"src/garden/plot_web.cpp", "<emscripten/emscripten.h>", false},
      // A library's header, however spelled, and the system's own.
      {"src/garden/plot.cpp", "\"sqlite3.h\"", false},
      {"src/garden/plot.cpp", "<SDL.h>", false},
      {"src/garden/plot.cpp", "\"SDL2/SDL.h\"", false},
      {"src/garden/plot.cpp", "<btBulletDynamicsCommon.h>", false},
      {"src/garden/plot.cpp", "\"bullet/btBulletDynamicsCommon.h\"", false},
      {"src/garden/plot.cpp", "<GL/gl.h>", false},
      {"src/garden/plot.cpp", "\"nlohmann/json.hpp\"", false},
      {"src/garden/plot.cpp", "<curl/curl.h>", false},
      {"src/garden/plot.cpp", "<unistd.h>", false},
      {"src/garden/plot.cpp", "<sqlite3>", false},
      {"src/garden/plot.cpp", "\"/usr/include/sqlite3.h\"", false},
      {"src/garden/plot.cpp", "\"../../../usr/include/sqlite3.h\"", false},
      {"src/garden/plot.cpp", "SAVE_HEADER", false},
      // A private engine header, by any path that reaches it.
      {"src/garden/plot.cpp", "<platform/store/sqlite_handles.h>", false},
      {"src/garden/plot.cpp", "\"../platform/store/sqlite_handles.h\"", false},
      {"tests/platform/store/prefs_test.cpp", "\"platform/store/sqlite_handles.h\"", true},
      {"tests/platform/store/prefs_test.cpp", "<sqlite3.h>", true},
      {"tests/garden/plot_test.cpp", "\"platform/store/sqlite_handles.h\"", false},
      {"tests/app/run_test.cpp", "<nlohmann/json.hpp>", true},
      {"src/platform/store/prefs.h", "<sqlite3.h>", false},
      {"src/platform/store/prefs.h", "\"sqlite3.h\"", false},
      {"src/platform/store/prefs.h", "\"platform/store/sqlite_handles.h\"", false},
      {"src/platform/store/prefs.cpp", "<sqlite3.h>", true},
      {"src/platform/store/save_database.h", "\"platform/store/sqlite_handles.h\"", true},
      // The engine and its tests stay below the game.
      {"src/platform/core/scene.cpp", "\"bees/bee_hive.h\"", false},
      {"src/platform/core/scene.cpp", "<bees/bee_hive.h>", false},
      {"src/platform/core/scene.cpp", "\"../../bees/bee_hive.h\"", false},
      {"src/platform/core/scene.cpp", "\"../../../wall/src/bees/bee_hive.h\"", false},
      {"src/platform/core/scene.cpp", "\"../store/sqlite_handles.h\"", true},
      {"tests/platform/core/scene_test.cpp", "\"bees/bee_hive.h\"", false},
      {"tests/platform/core/scene_test.cpp", "\"support/open_session.h\"", false},
      {"tests/platform/core/scene_test.cpp", "\"support/scoped_env.h\"", true},
      {"tests/bees/hive_test.cpp", "\"support/open_session.h\"", true},
  };
  for (const Case& c : cases) {
    SourceTree tree;
    // Including platform/private_header.h is what marks a header as private to the engine in these
    // trees.
    tree["src/platform/store/sqlite_handles.h"] = ParseSource("#include \"platform/private_header.h\"\n");
    tree["src/platform/store/save_database.h"] = ParseSource("#include \"platform/private_header.h\"\n");
    tree["src/platform/core/scene.h"] = ParseSource("#include <vector>\n");
    tree["src/bees/bee_hive.h"] = ParseSource("#include \"platform/core/scene.h\"\n");
    tree["src/app/game_session.h"] = ParseSource("#include \"bees/bee_hive.h\"\n");
    // Brings in the game through app/game_session.h, so an engine test may not include it although
    // tests/bees/ may. The other helper, scoped_env.h, includes only <string> and is open to both.
    tree["tests/support/open_session.h"] = ParseSource("#include \"app/game_session.h\"\n");
    tree["tests/support/scoped_env.h"] = ParseSource("#include <string>\n");
    // Comes after the fixtures so that the row's file wins when both have the same path, as with
    // save_database.h.
    tree[c.path] = ParseSource(std::string("#include ") + c.include + "\n");
    // The line above has just replaced the fixture's text, and its private marker with it. The
    // flag is put back by hand because a private header may include another private one, while the
    // public prefs.h is refused the same include.
    if (std::string(c.path) == "src/platform/store/save_database.h") tree[c.path].privateHeader = true;
    // Compares only whether there was a problem, not which one, so a refused row passes whatever
    // rule caught it. The exact wording is checked in the other tests.
    EXPECT_EQ(CheckTree(tree).empty(), c.allowed) << c.path << " including " << c.include;
  }
}

// The game is reached in three steps: scene_test.cpp includes walk.h, which includes
// open_session.h, which includes the game header. The checker has to follow helpers through other
// helpers, not just the test's direct includes.
TEST(IncludeCheck, AHelperThatBringsTheGameIntoTheEnginesTestsIsNamedWithTheTestThatIncludesIt) {
  SourceTree tree;
  tree["src/app/game_session.h"] = ParseSource("#include <memory>\n");
  tree["tests/support/open_session.h"] = ParseSource("#pragma once\n#include \"app/game_session.h\"\n");
  tree["tests/support/walk.h"] = ParseSource("#include \"support/open_session.h\"\n");
  tree["tests/platform/core/scene_test.cpp"] = ParseSource("#include <vector>\n#include \"support/walk.h\"\n");
  // One problem for the whole chain, placed where the game header is included; the parentheses
  // give the include that leads to that helper, walk.h:1.
  EXPECT_THAT(CheckTree(tree),
              ElementsAre("tests/support/open_session.h:2: includes the game header src/app/game_session.h in a test "
                          "helper the engine's tests include (tests/support/walk.h:1)"));
}

TEST(IncludeCheck, ReadsIncludesAsTheCompilerDoes) {
  struct Case {
    const char* text;
    std::vector<std::string> seen;  // "line target", angled as <target>, a macro as plain
  };
  const Case cases[] = {
      {"#include <a.h>\n#include \"b.h\"\n", {"1 <a.h>", "2 b.h"}},
      {"  #  include<a.h>\n", {"1 <a.h>"}},
      {"#include /* why */ <a.h> // and more\n", {"1 <a.h>"}},
      {"#/**/include <a.h>\n", {"1 <a.h>"}},
      {"int x;\n#include \\\n  <a.h>\n#include <b.h>\n", {"2 <a.h>", "4 <b.h>"}},
      {"#include /* spans\n lines */ <a.h>\n#include <b.h>\n", {"1 <a.h>", "3 <b.h>"}},
      {"#include_next <a.h>\n#import \"b.h\"\n%:include <c.h>\n", {"1 <a.h>", "2 b.h", "3 <c.h>"}},
      {"#define H <a.h>\n#include H\n", {"2 H"}},
      // Not includes: inside comments and strings, or other directives.
      {"// #include <a.h>\n/*\n#include <b.h>\n*/\n#include <c.h>\n", {"5 <c.h>"}},
      {"auto s = R\"x(\n#include <a.h>\n)x\";\n#include <b.h>\n", {"4 <b.h>"}},
      {"const char* s = \"/*\";\n#include <a.h>\n", {"2 <a.h>"}},
      {"int n = 1'000;\n#include <a.h>\n", {"2 <a.h>"}},
      {"#included <a.h>\n#define include <b.h>\n", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    // Looping over a data member of the returned temporary keeps the whole temporary alive for the
    // loop. A getter returning a reference would not give that guarantee before C++23.
    for (const include_check::Include& inc : ParseSource(c.text).includes)
      seen.push_back(std::to_string(inc.line) + " " + (inc.angled ? "<" + inc.target + ">" : inc.target));
    // Quoted and macro targets are both written plain, so this comparison cannot tell them apart.
    // The last row expects an empty list.
    EXPECT_EQ(seen, c.seen) << c.text;
  }
}

TEST(IncludeCheck, GameFoldersIncludeOnlyTheirOwnLayerAndThoseBelow) {
  struct Case {
    const char* path;
    // Bare path; the loop below adds the quotes.
    const char* include;
    const char* problem;  // "" when allowed
  };
  const Case cases[] = {
      {"src/guide/probe.cpp", "ui/pause_menu.h", ""},
      {"src/ui/probe.cpp", "analytics/analytics.h", ""},
      {"src/analytics/probe.cpp", "common/names.h", ""},
      {"src/app/probe.cpp", "guide/first_loop_guide.h", ""},
      // The farm's folders, from the bottom up: garden, player, harvest, progress, ui.
      {"src/player/probe.cpp", "garden/garden.h", ""},
      {"src/harvest/probe.cpp", "player/joystick.h", ""},
      {"src/progress/probe.cpp", "harvest/collecting_tool.h", ""},
      {"src/ui/probe.cpp", "progress/game_manager.h", ""},
      {"src/garden/probe.cpp", "player/player_controller.h",
       "src/garden/probe.cpp:1: includes player/player_controller.h, a layer above garden/"},
      {"src/player/probe.cpp", "ui/ui_manager.h",
       "src/player/probe.cpp:1: includes ui/ui_manager.h, a layer above player/"},
      {"src/harvest/probe.cpp", "progress/game_manager.h",
       "src/harvest/probe.cpp:1: includes progress/game_manager.h, a layer above harvest/"},
      {"src/progress/probe.cpp", "bees/bee_hive.h",
       "src/progress/probe.cpp:1: includes bees/bee_hive.h, a layer above progress/"},
      {"src/ui/probe.cpp", "guide/first_loop_guide.h",
       "src/ui/probe.cpp:1: includes guide/first_loop_guide.h, a layer above ui/"},
      {"src/common/probe.cpp", "analytics/analytics.h",
       "src/common/probe.cpp:1: includes analytics/analytics.h, a layer above common/"},
      {"src/guide/probe.cpp", "app/options.h", "src/guide/probe.cpp:1: includes app/options.h, a layer above guide/"},
      {"src/orchard/probe.cpp", "common/names.h",
       "src/orchard/probe.cpp: src/orchard/ has no place among the game's layers (include_rules.cpp)"},
  };
  for (const Case& c : cases) {
    auto problems = CheckRealTreeWith(c.path, std::string("#include \"") + c.include + "\"\n");
    // An empty string marks an allowed row, which needs the real tree to be free of problems as
    // well.
    if (*c.problem == '\0') {
      EXPECT_THAT(problems, testing::IsEmpty()) << c.path << " " << c.include;
    } else {
      EXPECT_THAT(problems, ElementsAre(c.problem)) << c.path << " " << c.include;
    }
  }
}

// Folders that include each other in a loop: refused at the include that climbs a layer, or,
// among the folders of one layer, as a loop.
TEST(IncludeCheck, GameFoldersThatIncludeEachOtherFail) {
  // harvest and progress include each other, and the same tree is checked under two layer tables.
  SourceTree tree;
  tree["src/harvest/collecting_tool.cpp"] = ParseSource("#include \"progress/game_manager.h\"\n");
  tree["src/harvest/collecting_tool.h"] = ParseSource("#include <vector>\n");
  tree["src/progress/game_manager.h"] = ParseSource("#include <string>\n");
  tree["src/progress/game_manager.cpp"] = ParseSource("#include <string>\n\n#include \"harvest/collecting_tool.h\"\n");
  tree["src/garden/garden.cpp"] = ParseSource("#include <string>\n");
  // With the default layers progress is above harvest, so only the upward include is reported. The
  // downward one is allowed and no cycle is added for the pair.
  EXPECT_THAT(
      CheckTree(tree),
      ElementsAre("src/harvest/collecting_tool.cpp:1: includes progress/game_manager.h, a layer above harvest/"));
  // Folders in the same inner list share a layer, so neither include climbs and only the loop is
  // left to catch. garden is listed because the tree has a file there, and a folder without a
  // place among the layers is a problem of its own.
  const include_check::GameLayerTable oneLayer = {{"garden"}, {"harvest", "progress"}};
  EXPECT_THAT(
      CheckTree(tree, oneLayer),
      ElementsAre("game folders include each other in a cycle: src/harvest/collecting_tool.cpp:1 (harvest) includes "
                  "progress/game_manager.h; src/progress/game_manager.cpp:3 (progress) includes "
                  "harvest/collecting_tool.h"));
}

}  // namespace
