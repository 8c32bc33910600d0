// The program as a player or a script starts it: bad values are refused with a usage
// line, broken scene files and touch scripts with a message naming what is wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <algorithm>
#include <regex>
#include <sstream>

#include "app/options.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;
using testing_support::WarningLines;

// One table row, split into its two columns. The help test compares rows by position, so order
// counts as well as text.
struct Row {
  std::string option, meaning;
};

// The README's options table as plain text: code marks dropped, an escaped "\|" read as "|".
std::vector<Row> ReadmeOptionRows() {
  std::istringstream readme(ReadFile(std::string(BEEYARD_ASSET_DIR) + "/../README.md"));
  std::string line;
  // If the header is never found, this loop uses up the stream, the reads below fail too and the
  // result is empty, which the caller's size check turns into a failure.
  while (std::getline(readme, line) && line != "| option | meaning |") {
  }
  std::getline(readme, line);  // the rule under the header
  std::vector<Row> rows;
  // The table ends at the first line that doesn't start with a bar and a space, such as the blank
  // line after it.
  while (std::getline(readme, line) && line.starts_with("| ")) {
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
        // The placeholder keeps the search for " | " below from stopping inside a cell: "| a \| b
        // | c |" must split before c, not before b. The real bar is put back once the columns are
        // cut.
        plain += '\x01';  // a bar in the text, not between columns
        ++i;
      } else if (line[i] != '`') {
        plain += line[i];
      }
    }
    size_t split = plain.find(" | ");  // "| option | meaning |"
    // For "| ab | cd |", 11 characters long, split is 4: the option is 2 characters from index 2,
    // and the meaning is 11 - 4 - 5 = 2 characters from index 7. The 5 covers the 3-character
    // separator and the closing " |", so a space after the last bar would shift the result.
    Row row{plain.substr(2, split - 2), plain.substr(split + 3, plain.size() - split - 5)};
    std::replace(row.option.begin(), row.option.end(), '\x01', '|');
    std::replace(row.meaning.begin(), row.meaning.end(), '\x01', '|');
    rows.push_back(row);
  }
  return rows;
}

TEST(CommandLine, RefusesBadValuesWithAUsageLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--frames", "0"},     {"--headless", "--frames", "ten"},   {"--headless", "--dt", "-1"},
      {"--headless", "--size", "12x9999"}, {"--headless", "--bogus"},           {"--headless", "--frames"},
      {"--screenshot", "a.png"},           {"--headless", "--quality", "best"},
  };
  for (const auto& args : cases) {
    auto r = RunBeeyard(args);
    EXPECT_EQ(r.exitCode, 2) << args.back();
    EXPECT_NE(r.err.find("usage: beeyard"), std::string::npos) << r.err;
  }
}

// Ties three texts together: README rows must equal app::kOptionTable in order and wording, and
// --help must print exactly app::HelpText(). Changing an option therefore means editing the README
// and the table alike.
TEST(CommandLine, HelpPrintsTheReadmesOptionsTableAndVersionTheVersion) {
  std::vector<Row> readme = ReadmeOptionRows();
  // Fatal on purpose, since the loop below uses one index for both tables.
  ASSERT_EQ(readme.size(), app::kOptionTable.size());
  for (size_t i = 0; i < readme.size(); ++i) {
    EXPECT_EQ(readme[i].option, app::kOptionTable[i].option);
    EXPECT_EQ(readme[i].meaning, app::kOptionTable[i].meaning);
  }
  auto help = RunBeeyard({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out, app::HelpText());
  EXPECT_NE(help.out.find("  --log FILE "), std::string::npos) << help.out;
  // --version wins over --headless. The pattern has to match the whole output, so a stray log line
  // on stdout would fail it too.
  auto version = RunBeeyard({"--headless", "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("beeyard [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;
}

TEST(CommandLine, LogChoosesWhereTheLinesGo) {
  TempDir dir;
  // Each run gets its own save file, so progress stored by one can't change what the next one
  // logs. The shared options go in front of the log options under test.
  auto run = [&dir](const std::string& save, std::vector<std::string> log) {
    log.insert(log.begin(), {"--headless", "--frames", "600", "--autoplay", "--save", dir.File(save)});
    return RunBeeyard(log);
  };
  auto terminal = run("terminal.db", {});
  ASSERT_EQ(terminal.exitCode, 0);
  // Without some output here, the comparisons below could pass by matching nothing with nothing.
  ASSERT_FALSE(terminal.out.empty());
  auto dashed = run("dashed.db", {"--log", "-"});
  EXPECT_EQ(dashed.out, terminal.out);
  EXPECT_EQ(dashed.err, terminal.err);
  auto filed = run("filed.db", {"--log", dir.File("logs/run.log")});
  EXPECT_EQ(filed.exitCode, 0);
  EXPECT_EQ(filed.out, "");
  EXPECT_EQ(filed.err, "");
  std::string logged = ReadFile(dir.File("logs/run.log"));
  // A log file receives what otherwise goes to two streams, so its lines are separated again: the
  // false group has to match the terminal run's stdout and the true group its stderr.
  EXPECT_EQ(WarningLines(logged, false), WarningLines(terminal.out, false));
  EXPECT_EQ(WarningLines(logged, true), WarningLines(terminal.err, true));

  // The folder itself is given as the log file, a path that exists but can't be opened for
  // writing.
  auto refused = RunBeeyard({"--headless", "--frames", "1", "--log", dir.Path()});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find(dir.Path() + ": the log cannot be written"), std::string::npos) << refused.err;
}

// A log file the player names is theirs: the run's lines go at its end, and a NAME.1 beside
// it is left alone (only the window's own log is ever set aside).
TEST(CommandLine, ANamedLogFileIsAddedToAndTheFileBesideItKept) {
  TempDir dir;
  const std::string diary = dir.Write("diary.txt", "monday\n"), previous = dir.Write("diary.txt.1", "sunday\n");
  // The second run meets a file that already holds the first run's lines, which is what tells
  // appending from starting afresh.
  for (int run = 0; run < 2; ++run) {
    auto r = RunBeeyard({"--headless", "--frames", "5", "--save", dir.File("progress.db"), "--log", diary});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  EXPECT_EQ(ReadFile(previous), "sunday\n");
  const std::string text = ReadFile(diary);
  EXPECT_TRUE(text.starts_with("monday\n")) << text;
  const std::vector<std::string> lines = WarningLines(text, true);
  ASSERT_FALSE(lines.empty()) << text;
  // One warning line has to appear once per run. A count of 1 would mean that a run's lines were
  // lost, and the check relies on the warning reading the same both times.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.front()), 2) << "both runs' lines: " << text;
}

TEST(CommandLine, SceneErrorsNameTheFileTheLocationAndTheUnknownName) {
  TempDir dir;
  std::string typo = dir.Write(
      "typo.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "referenceSise": [1, 1]}]}]})");
  auto r = RunBeeyard({"--headless", "--frames", "1", "--scene", typo});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(typo + ": at /objects/0/components/0/referenceSise: unknown field 'referenceSise' of Canvas"),
            std::string::npos)
      << r.err;

  // Only the Ring path is wrong: Stick has a Knob child, so Inner_Circle resolves and the error
  // must name Out_Circle. Paths start at the root object's name.
  std::string dangling = dir.Write("dangling.json", R"({"objects": [{"name": "Stick", "components": [
      {"type": "Joystick", "Out_Circle": "Stick/Ring", "Inner_Circle": "Stick/Knob"}],
      "children": [{"name": "Knob", "components": [{"type": "UIRect"}]}]}]})");
  r = RunBeeyard({"--headless", "--frames", "1", "--scene", dangling});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(dangling + ": at /objects/0/components/0/Out_Circle: no object at 'Stick/Ring'"),
            std::string::npos)
      << r.err;
}

TEST(CommandLine, BadTouchScriptNamesItsLine) {
  TempDir dir;
  std::string script = dir.Write("touch.txt", "1 down 0 10 10\n2 mvoe 0 10 10\n");
  auto r = RunBeeyard({"--headless", "--frames", "1", "--input", script});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(script + ": line 2: unknown event 'mvoe'"), std::string::npos) << r.err;
}

// Runs the program, which must not outlive a test that expected it to stop at once.
testing_support::RunResult RunBriefly(const std::vector<std::string>& args) {
  // A pending alarm survives exec, and SIGALRM ends a process that doesn't handle it, so a run
  // still stuck after 20 seconds is killed and the test fails instead of hanging.
  return testing_support::RunBeeyardWith(args, {[] { alarm(20); }, {}});
}

// Only regular files are read: a pipe would block the start for ever, a device would be
// read until the memory runs out, and a folder is no script at all. A recording, renamed
// over its path, goes only to a regular file or a new one.
TEST(CommandLine, FilesThatAreNotRegularFilesAreRefusedAtOnce) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.File("folder");
  std::filesystem::create_directory(folder);
  const std::string pipeLine = "not a regular file (a pipe, a device or a socket)";
  // Each entry pairs the extra arguments with the full error text. Scene errors also carry a
  // location, "at /" for the document root, and recording errors end with the rule for recordings.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--input", fifo}, fifo + ": " + pipeLine},
      {{"--input", "/dev/zero"}, "/dev/zero: " + pipeLine},
      {{"--input", folder}, folder + ": a folder, not a file"},
      {{"--scene", fifo}, fifo + ": at /: " + pipeLine},
      {{"--scene", folder}, folder + ": at /: a folder, not a file"},
      {{"--record", fifo}, fifo + ": " + pipeLine + "; a recording is written only to a file"},
      {{"--record", folder}, folder + ": a folder, not a file; a recording is written only to a file"},
  };
  for (const auto& [extra, error] : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "1", "--save", dir.File("progress.db")};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = RunBriefly(args);
    EXPECT_EQ(r.exitCode, 2) << extra[1];
    // Compares all of stderr, so a second message or a warning printed before the refusal fails
    // the test as well.
    EXPECT_EQ(r.err, "beeyard: " + error + "\n");
  }
  EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "a recording never replaces what is not a file";

  // Set only after the loop, so the cases above run without this settings folder. From here on the
  // settings file is itself a pipe and must be refused even though no option names it.
  testing_support::ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", dir.Path());
  std::filesystem::create_directory(dir.File("beeyard"));
  const std::string settings = dir.File("beeyard/settings.conf");
  ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
  auto r = RunBriefly({"--headless", "--frames", "1", "--save", dir.File("progress.db")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "beeyard: " + settings + ": " + pipeLine + "\n");
}

// Nine small files, each including the next ten times over, once made 10^8 reads.
TEST(CommandLine, AFileIncludedTwiceIsRefusedNamingBothPlaces) {
  TempDir dir;
  // part0 to part7 each list the next file ten times, and part8 has an empty list, which ends the
  // chain.
  for (int i = 0; i < 9; ++i) {
    std::string includes;
    for (int n = 0; n < 10 && i < 8; ++n)
      includes += std::string(n ? ", " : "") + "\"part" + std::to_string(i + 1) + ".json\"";
    dir.Write("part" + std::to_string(i) + ".json", "{\"include\": [" + includes + "]}");
  }
  // Includes are followed depth first: the first entry of each file leads down to part8, then
  // part7's second entry names part8 again. That is the first repeat met, hence /include/1 in
  // part7 and not an entry of part0.
  auto r = RunBriefly({"--headless", "--frames", "1", "--scene", dir.File("part0.json"), "--save", dir.File("p.db")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "beeyard: " + dir.File("part7.json") + ": at /include/1: '" + dir.File("part8.json") +
                       "' is already part of the scene (included by " + dir.File("part7.json") + " at /include/0)\n");

  // The "./" spelling differs from the path given on the command line, so the repeat is found only
  // if both are recognised as the same file. The message keeps the path as spelled in the include.
  dir.Write("loop.json", R"({"include": ["./loop.json"]})");
  r = RunBriefly({"--headless", "--frames", "1", "--scene", dir.File("loop.json"), "--save", dir.File("p.db")});
  EXPECT_EQ(r.err, "beeyard: " + dir.File("loop.json") + ": at /include/0: '" + dir.File("./loop.json") +
                       "' is already part of the scene (included as the scene's main file)\n");
}

// Finite numbers far beyond anything in the game once turned into NaN positions and axes.
TEST(CommandLine, AbsurdNumbersAreRefusedNamingTheLineOrLocation) {
  TempDir dir;
  // 3.4e38 still fits in a float, whose largest value is about 3.403e38, so a check for infinity
  // or NaN would let it through and only the range limit refuses it.
  std::string script = dir.Write("touch.txt", "1 down 0 10 10\n2 move 0 3.4e38 -3.4e38\n3 up 0 10 10\n");
  auto r = RunBriefly({"--headless", "--frames", "5", "--input", script, "--save", dir.File("p.db")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "beeyard: " + script + ": line 2: X and Y must be numbers from -1000000 to 1000000\n");

  // Scene numbers have the same limit of one million either way, but the error gives a JSON
  // location instead of a line.
  std::string scene = dir.Write("ball.json", R"({"objects": [{"name": "Ball", "position": [0, 1, 0],
      "components": [{"type": "SphereCollider", "radius": 3.4e38}]}]})");
  r = RunBriefly({"--headless", "--frames", "5", "--scene", scene, "--save", dir.File("p.db")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err,
            "beeyard: " + scene + ": at /objects/0/components/0/radius: the number must be from -1000000 to 1000000\n");
}

}  // namespace
