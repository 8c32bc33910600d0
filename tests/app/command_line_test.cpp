// The program as a player or a script starts it: bad values are refused with a usage
// line, broken scene files and touch scripts with a message naming what is wrong.
#include <gtest/gtest.h>

#include "support/run_binary.h"

namespace {
using testing_support::RunBeeyard;
using testing_support::TempDir;

TEST(CommandLine, RefusesBadValuesWithAUsageLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--frames", "0"}, {"--headless", "--frames", "ten"}, {"--headless", "--dt", "-1"},
      {"--headless", "--size", "12x9999"}, {"--headless", "--bogus"},     {"--headless", "--frames"},
      {"--screenshot", "a.png"},
  };
  for (const auto& args : cases) {
    auto r = RunBeeyard(args);
    EXPECT_EQ(r.exitCode, 2) << args.back();
    EXPECT_NE(r.err.find("usage: beeyard"), std::string::npos) << r.err;
  }
}

TEST(CommandLine, SceneErrorsNameTheFileTheLocationAndTheUnknownName) {
  TempDir dir;
  std::string typo = dir.Write("typo.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referenceSise": [1, 1]}]}]})");
  auto r = RunBeeyard({"--headless", "--frames", "1", "--scene", typo});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(typo + ": at /objects/0/components/0/referenceSise: unknown field 'referenceSise' of Canvas"),
            std::string::npos)
      << r.err;

  std::string dangling = dir.Write("dangling.json", R"({"objects": [{"name": "Stick", "components": [
      {"type": "Joystick", "Out_Circle": "Stick/Ring", "Inner_Circle": "Stick/Knob"}],
      "children": [{"name": "Knob", "components": [{"type": "UIRect"}]}]}]})");
  r = RunBeeyard({"--headless", "--frames", "1", "--scene", dangling});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(dangling + ": at /objects/0/components/0/Out_Circle: no object at 'Stick/Ring'"), std::string::npos)
      << r.err;
}

TEST(CommandLine, BadTouchScriptNamesItsLine) {
  TempDir dir;
  std::string script = dir.Write("touch.txt", "1 down 0 10 10\n2 mvoe 0 10 10\n");
  auto r = RunBeeyard({"--headless", "--frames", "1", "--input", script});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(script + ": line 2: unknown event 'mvoe'"), std::string::npos) << r.err;
}

}  // namespace
