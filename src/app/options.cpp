/*
 * Parses the command line into Options and builds the help and version texts. ParseOptions walks
 * the arguments with one index, which ReadOption moves past each value it takes, and a shared
 * Reader keeps the message of the failure that ends the walk. Checks that involve two options wait
 * until every argument is read, so the order of the flags does not matter there.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace app {

const char* const kUsage =
    "usage: beeyard [--headless] [--frames N] [--dt SECONDS] [--seed K] [--scene FILE] [--input FILE] "
    "[--report FILE] [--record FILE] [--save PATH] [--size WxH] [--screenshot FILE.png --at FRAME] [--autoplay] "
    "[--mute] [--log FILE|-] [--quality auto|high|low] [--help] [--version]";

// The README's options table says the same, word for word (a test holds them together).
const std::vector<OptionHelp> kOptionTable = {
    {"--headless", "no window; runs --frames N frames (default 600) at --dt S (default 1/60 s)"},
    {"--autoplay",
     "a bot plays by touch from where the save left off: buys bees and tool upgrades, plants and waters both plots, "
     "scrapes the comb and picks up the jars; prints autoplay: ... once a game minute (coins, bees, level, jars); also "
     "in a window, to watch"},
    {"--input FILE",
     "touches from a script: one event a line, FRAME down|move|up FINGER X Y (frames from 1, pixels from the "
     "bottom-left corner, # comments)"},
    {"--report FILE", "writes the game's observable state as JSON after the last frame"},
    {"--record FILE",
     "writes every touch the game takes (the bot's too), with the seed, the screen size and each frame's time, as a "
     "touch script, added to as the session goes (a regular file or a new one, never another of the run's files); "
     "--headless --input FILE plays the session again to the same end, however long it was"},
    {"--scene FILE", "another scene file instead of assets/farm.scene.json"},
    {"--save PATH", "another save file instead of $XDG_DATA_HOME/beeyard/progress.db"},
    {"--seed K", "the random seed, so runs repeat"},
    {"--size WxH", "window size (default 540x960, or the size the window had when it was last closed)"},
    {"--screenshot FILE.png --at FRAME", "writes that frame to a PNG and quits (silently)"},
    {"--mute", "plays without sound; headless runs never open the sound device"},
    {"--log FILE",
     "where the log lines go: a file (added to), or - for the terminal; by default the terminal in headless runs and "
     "$XDG_STATE_HOME/beeyard/beeyard.log in a window (at most 2 MiB, the one before kept as beeyard.log.1)"},
    {"--quality auto|high|low",
     "how finely the window draws the 3D scene: auto (the default) starts at high and steps down when frames take "
     "longer than the display's interval (multisampling off, then the scene at 3/4 and at 1/2 resolution, the "
     "interface always sharp), and back up when there is room; high keeps 4x multisampling at full resolution, low "
     "the scene at half resolution without it. Screenshots are drawn at high unless low is asked for. On the web: "
     "?quality="},
    {"--help", "prints this table and quits"},
    {"--version", "prints the version and quits"},
};

std::string HelpText() {
  size_t width = 0;
  // The longest option sets the column, so the subtraction in the padding below cannot go under
  // zero.
  for (const OptionHelp& row : kOptionTable) width = std::max(width, std::string_view(row.option).size());
  std::string text = std::string(kUsage) + "\n\n";
  for (const OptionHelp& row : kOptionTable) {
    std::string option = row.option;
    // The longest option, "--screenshot FILE.png --at FRAME", has 32 characters and gets 2 spaces
    // after it; "--mute" has 6 and gets 28. Both meanings then start after 36 characters.
    text += "  " + option + std::string(width - option.size() + 2, ' ') + row.meaning + "\n";
  }
  return text;
}

std::string VersionText() { return std::string("beeyard ") + BEEYARD_VERSION; }

namespace {

template <class T>
bool ParseWhole(const std::string& text, T& out) {
  // The number must use up the whole text: "12x" stops at the x and fails, as do an empty text, a
  // leading space or plus sign, and a value too large for T. After a failure out may already hold
  // the part that was read, so callers must not use it.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSeconds(const std::string& text, float& out) {
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  // An empty text needs its own check, because strtof then leaves end at the start, which is also
  // the end. strtof accepts "inf" and "nan" and turns "1e99" into infinity; isfinite refuses all
  // three.
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

bool ParseSize(const std::string& text, int& w, int& h) {
  // Splits at the first x, so "540x960x2" leaves "960x2" for the height, which ParseWhole refuses.
  // w and h can be written even when the result is false, as with "540x10".
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseWhole(text.substr(0, x), w) && ParseWhole(text.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 8192 &&
         h <= 8192;
}

namespace {

// Reads the value after a flag, or fails naming the flag.
class Reader {
 public:
  explicit Reader(const std::vector<std::string>& args) : args_(args) {}
  // Moves i onto the value, so the caller's loop steps from there to the next flag. The next
  // argument is taken as it stands, even when it begins with dashes.
  bool Next(size_t& i, std::string& value) {
    if (i + 1 >= args_.size()) return Fail(args_[i] + " needs a value");
    value = args_[++i];
    return true;
  }
  // Returns false so that a caller can note the message and fail in one expression.
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }
  const std::string& Error() const { return error_; }

 private:
  const std::vector<std::string>& args_;
  std::string error_;
};

bool ReadOption(const std::vector<std::string>& args, size_t& i, Options& o, Reader& r) {
  // Refers to the flag's own element, so it still names the flag in messages after Next has moved
  // i to the value.
  const std::string& flag = args[i];
  std::string v;
  for (auto [name, on] : {std::pair{"--headless", &o.headless},
                          {"--autoplay", &o.autoplay},
                          {"--mute", &o.mute},
                          {"--help", &o.help},
                          {"--version", &o.version}}) {
    if (flag == name) {
      *on = true;
      return true;
    }
  }
  if (flag == "--frames") {
    // This and the other Given marks are set before the value is checked, which does no harm: a
    // bad value fails the whole parse and these Options are never returned.
    o.framesGiven = true;
    return r.Next(i, v) &&
           (ParseWhole(v, o.frames) && o.frames >= 1 ? true : r.Fail("--frames takes a whole number from 1"));
  }
  if (flag == "--dt") {
    o.dtGiven = true;
    return r.Next(i, v) &&
           (ParseSeconds(v, o.dt) && o.dt > 0.0f && o.dt <= 1.0f ? true
                                                                 : r.Fail("--dt takes seconds above 0, at most 1"));
  }
  if (flag == "--seed") {
    o.seedGiven = true;
    return r.Next(i, v) && (ParseWhole(v, o.seed) ? true : r.Fail("--seed takes a whole number"));
  }
  if (flag == "--size") {
    o.sizeGiven = true;
    return r.Next(i, v) &&
           (ParseSize(v, o.width, o.height) ? true : r.Fail("--size takes WxH, each from 64 to 8192, e.g. 540x960"));
  }
  if (flag == "--quality") {
    return r.Next(i, v) &&
           (engine::ParseQualityMode(v, o.quality) ? true : r.Fail("--quality takes auto, high or low"));
  }
  if (flag == "--at") {
    return r.Next(i, v) &&
           (ParseWhole(v, o.screenshotFrame) && o.screenshotFrame >= 1 ? true
                                                                       : r.Fail("--at takes a frame number from 1"));
  }
  // The remaining options each take a path, read straight into the field chosen here. When an
  // option is repeated, the last value wins.
  std::string* path = flag == "--scene"        ? &o.scenePath
                      : flag == "--input"      ? &o.inputPath
                      : flag == "--report"     ? &o.reportPath
                      : flag == "--record"     ? &o.recordPath
                      : flag == "--save"       ? &o.savePath
                      : flag == "--screenshot" ? &o.screenshotPath
                      : flag == "--log"        ? &o.logPath
                                               : nullptr;
  if (!path) return r.Fail("unknown option '" + flag + "'");
  if (!r.Next(i, *path)) return false;
  // An empty path is refused because an empty field stands for "not given" elsewhere, for example
  // to choose the default save.
  return path->empty() ? r.Fail(flag + " needs a non-empty path") : true;
}

}  // namespace

engine::Result<Options> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  Reader reader(args);
  // With "--seed 7 --mute", ReadOption starts at 0 and leaves i at 1, on the value; the loop then
  // goes on at 2.
  for (size_t i = 0; i < args.size(); ++i) {
    if (!ReadOption(args, i, o, reader)) return engine::Failure{reader.Error()};
  }
  // Leaves before the checks on pairs of options, so "--help --at 5" still prints the help. A bad
  // value earlier on the line has already failed.
  if (o.help || o.version) return o;
  // Fails when exactly one of the two was given. Frame 0 can mean "not given" because --at accepts
  // nothing below 1.
  if (o.screenshotPath.empty() != (o.screenshotFrame == 0)) {
    return engine::Failure{"--screenshot and --at go together"};
  }
  if (o.headless && !o.screenshotPath.empty()) {
    return engine::Failure{
        "--screenshot needs the window (leave out --headless; under Xvfb it works without a display)"};
  }
  if (o.autoplay && !o.inputPath.empty()) return engine::Failure{"--autoplay plays by itself: leave out --input"};
  // Zero here means --frames was not given, since it takes numbers from 1 only. In window mode the
  // zero stays and means no limit.
  if (o.headless && o.frames == 0) o.frames = kDefaultHeadlessFrames;
  return o;
}

}  // namespace app
