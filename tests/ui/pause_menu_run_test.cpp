// The pause button and its overlay through the real program, by touch: no game time passes
// while paused and none is made up on return; the switches outlive a restart; starting
// over sets the save aside untouched and begins a first launch that keeps the switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "platform/clients/outbox.h"
#include "platform/store/prefs.h"
#include "support/http_receiver.h"
#include "support/open_session.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"
#include "support/touch_script_builder.h"

namespace {
using nlohmann::json;
using testing_support::TouchScriptBuilder;

constexpr double kFrame = 1.0 / 60.0;

struct OverlayButtons {
  glm::vec2 pause, resume, sound, music, shareUsage, guide, reset, startOver, keepPlaying;
};

OverlayButtons ReadOverlayButtons(const std::string& scratchSave) {
  std::unique_ptr<app::GameSession> session = testing_support::OpenSession({"", scratchSave});
  session->Step(static_cast<float>(kFrame));
  auto at = [&session](const std::string& path) {
    return glm::vec2(session->scene().Find("Canvas/" + path)->transform().Position());
  };
  const std::string rows = "PauseOverlay/Panel/Rows/", confirm = "PauseOverlay/Panel/ConfirmReset/";
  return {at("PauseButton"),  at(rows + "Resume"), at(rows + "Sound"),  at(rows + "Music"), at(rows + "ShareUsage"),
          at(rows + "Guide"), at(rows + "Reset"),  at(confirm + "Yes"), at(confirm + "No")};
}

class PauseRun : public testing::Test {
 protected:
  void SetUp() override { buttons_ = ReadOverlayButtons(dir_.File("scratch.db")); }

  std::string Save() const { return dir_.File("progress.db"); }
  json Run(const TouchScriptBuilder& script, long frames) {
    const std::string report = dir_.File("report.json");
    testing_support::RunResult run =
        testing_support::RunBeeyard({"--headless", "--frames", std::to_string(frames), "--input",
                                     dir_.Write("touches.txt", script.Text()), "--report", report, "--save", Save()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    out_ = run.out;
    return json::parse(testing_support::ReadFile(report));
  }

  // The game's analytics go to `collector` while `env` lives; attribution stays off.
  void SendTo(const testing_support::HttpReceiver& collector, testing_support::ScopedEnv& env) {
    env.Set("BEEYARD_ANALYTICS_API_KEY", "P4US3K3Y1234567890AB")
        .Set("BEEYARD_ANALYTICS_URL", collector.Url())
        .Set("XDG_STATE_HOME", dir_.File("state"))
        .Unset("BEEYARD_ATTRIBUTION_URL");
  }

  testing_support::TempDir dir_;
  OverlayButtons buttons_;
  std::string out_;
};

TEST_F(PauseRun, NoGameTimePassesWhilePausedAndNoneIsMadeUpAfter) {
  TouchScriptBuilder script;
  script.Wait(29).Tap(buttons_.pause);  // the press lands in frame 31: 30 frames have run
  const long paused = script.NextFrame();
  for (long frames : {paused + 5, paused + 300}) {
    SCOPED_TRACE(frames);
    const json r = Run(script, frames);
    EXPECT_TRUE(r["pause"]["paused"]);
    EXPECT_NEAR(r["pause"]["game_time"].get<double>(), 30 * kFrame, 1e-6);
  }
  script.Wait(300).Tap(buttons_.resume);
  const long resumed = script.NextFrame();
  const json r = Run(script, resumed + 9);
  EXPECT_FALSE(r["pause"]["paused"]);
  // The press on resume lands in a paused frame; the ten frames after it each move time on by one.
  EXPECT_NEAR(r["pause"]["game_time"].get<double>(), (30 + 10) * kFrame, 1e-6);
}

// Each switch on its own: the other stays on.
TEST_F(PauseRun, TheSoundAndMusicSwitchesEachOutliveARestart) {
  for (const auto& [name, other, button] :
       {std::tuple{"sound", "music", buttons_.sound}, {"music", "sound", buttons_.music}}) {
    SCOPED_TRACE(name);
    TouchScriptBuilder off;
    off.Wait(5).Tap(buttons_.pause).Wait(2).Tap(button).Wait(2);
    EXPECT_FALSE(Run(off, off.NextFrame())["settings"][name]);
    const json restarted = Run(TouchScriptBuilder(), 5);
    EXPECT_FALSE(restarted["settings"][name]);
    EXPECT_TRUE(restarted["settings"][other]);
    TouchScriptBuilder on;
    on.Wait(5).Tap(buttons_.pause).Wait(2).Tap(button).Wait(2);
    EXPECT_TRUE(Run(on, on.NextFrame())["settings"][name]);
    EXPECT_TRUE(Run(TouchScriptBuilder(), 5)["settings"][name]);
  }
}

// With the collector there, turning sharing off stops at once: no session end goes out and
// the outbox is empty; the next launch sends nothing either.
TEST_F(PauseRun, TheShareUsageSwitchStopsSendingAtOnceAndOutlivesARestart) {
  testing_support::HttpReceiver collector;
  testing_support::ScopedEnv env;
  SendTo(collector, env);
  Run(TouchScriptBuilder(), 5);
  EXPECT_TRUE(engine::Prefs::Open(Save()).HasBytes("install_id")) << "sharing on: the save has its install";
  const size_t sentWhileOn = collector.Requests().size();
  TouchScriptBuilder off;
  off.Wait(20).Tap(buttons_.pause).Wait(2).Tap(buttons_.shareUsage).Wait(2);
  ASSERT_FALSE(Run(off, off.NextFrame())["analytics"]["shareUsage"]);
  EXPECT_EQ(engine::Prefs::Open(Save()).Get("share_usage", -1), 0);
  EXPECT_FALSE(engine::Prefs::Open(Save()).HasBytes("install_id")) << "off: nothing ties the game to what was sent";
  EXPECT_FALSE(engine::Prefs::Open(Save()).HasBytes("install_time"));
  EXPECT_EQ(Run(TouchScriptBuilder(), 5)["analytics"]["shareUsage"], false);
  const std::vector<testing_support::HttpReceiver::Request> requests = collector.Requests();
  for (size_t i = sentWhileOn; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].body.find("session.end"), std::string::npos) << requests[i].body;
  }
  std::string warning;
  EXPECT_EQ(engine::Outbox::Open(dir_.File("progress-outbox.db"), 1000, warning)->Size(), 0u);
}

// A player past the guide asks for it once more: it starts from its first step, kept in the
// save, and the game goes on.
TEST_F(PauseRun, TheGuideOnceMoreStartsItAgainAndResumes) {
  {
    engine::Prefs store = engine::Prefs::Open(Save());
    for (const auto& [key, value] : {std::pair{"upgrade_level", 4}, {"guide_step", 11}}) store.Set(key, value);
  }
  EXPECT_EQ(Run(TouchScriptBuilder(), 5)["guide"]["step"], "done");
  TouchScriptBuilder again;
  again.Wait(5).Tap(buttons_.pause).Wait(2).Tap(buttons_.guide).Wait(2);
  const json r = Run(again, again.NextFrame());
  EXPECT_EQ(r["guide"]["step"], "enter_plot");
  EXPECT_FALSE(r["pause"]["paused"]);
  EXPECT_EQ(engine::Prefs::Open(Save()).Get("guide_step", -1), 0);
}

// A farm with progress: the reset asks first, and "keep playing" keeps it. Starting over
// clears the farm (plots, comb) with the rest.
TEST_F(PauseRun, StartingOverSetsTheSaveAsideAndBeginsAFirstLaunchWithTheSwitches) {
  ASSERT_EQ(testing_support::RunBeeyard({"--headless", "--autoplay", "--frames", "2400", "--save", Save()}).exitCode,
            0);
  {
    engine::Prefs store = engine::Prefs::Open(Save());
    for (const auto& [key, value] : {std::pair{"money", 640},
                                     {"bee_count", 3},
                                     {"upgrade_level", 4},
                                     {"guide_step", 11},
                                     {"sound", 0},
                                     {"music", 0}}) {
      store.Set(key, value);
    }
  }
  TouchScriptBuilder asked;
  asked.Wait(5).Tap(buttons_.pause).Wait(2).Tap(buttons_.reset).Wait(2).Tap(buttons_.keepPlaying).Wait(2);
  json r = Run(asked, asked.NextFrame());
  EXPECT_EQ(r["progress"]["money"], 640);
  EXPECT_TRUE(r["pause"]["paused"]) << "back on the overlay, still paused";

  TouchScriptBuilder reset;
  reset.Wait(5).Tap(buttons_.pause).Wait(2).Tap(buttons_.reset).Wait(2).Tap(buttons_.startOver).Wait(20);
  r = Run(reset, reset.NextFrame());
  EXPECT_EQ(r["progress"]["store"], json({{"money", 25}, {"bee_count", 0}, {"upgrade_level", 1}}));
  EXPECT_EQ(r["guide"]["step"], "enter_plot");
  EXPECT_FALSE(r["pause"]["paused"]);
  EXPECT_FALSE(r["settings"]["sound"]) << "the switch is kept";
  EXPECT_FALSE(r["settings"]["music"]) << "the switch is kept";
  EXPECT_EQ(testing_support::CountLines(out_, "load bee count"), 1u) << "the new farm restores no bees";

  std::vector<std::string> aside;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("progress.db.reset-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      aside.push_back(entry.path().string());
    }
  }
  ASSERT_EQ(aside.size(), 1u);
  const engine::Prefs old = engine::Prefs::Open(aside[0]);
  EXPECT_EQ(old.Get("money", -1), 640);
  EXPECT_EQ(old.Get("bee_count", -1), 3);
  EXPECT_EQ(old.Get("upgrade_level", -1), 4);
  // The new farm is a new install to the analytics records.
  ASSERT_TRUE(old.HasBytes("install_id"));
  {
    const engine::Prefs fresh = engine::Prefs::Open(Save());
    ASSERT_TRUE(fresh.HasBytes("install_id"));
    EXPECT_NE(fresh.GetBytes("install_id"), old.GetBytes("install_id"));
  }
  EXPECT_TRUE(old.HasBytes("farm")) << "the farm is set aside with the rest";

  // The next launch goes on with the new farm.
  r = Run(TouchScriptBuilder(), 5);
  EXPECT_EQ(r["progress"]["money"], 25);
  EXPECT_EQ(r["farm"]["cells"], json({{"Garden_1", "........."}, {"Garden_2", "........."}}));
  EXPECT_EQ(r["comb"]["filled"], 0);
  EXPECT_EQ(out_.find("restored the farm"), std::string::npos) << out_;
}

// The thumb holds the stick right; a second finger pauses; the thumb lifts (or the touch
// is cancelled) while paused; the second finger resumes. The game sees the lift when play
// goes on: the stick is home and the player stands where the pause left it.
TEST_F(PauseRun, AFingerLiftedWhilePausedLeavesTheStickAtRestOnResume) {
  const glm::vec2 stick{200.0f, 420.0f}, right = stick + glm::vec2(200.0f, 0.0f);
  auto line = [](long frame, const char* kind, int finger, glm::vec2 at) {
    return std::to_string(frame) + ' ' + kind + ' ' + std::to_string(finger) + ' ' + std::to_string(at.x) + ' ' +
           std::to_string(at.y) + '\n';
  };
  for (const char* lift : {"up", "cancel"}) {
    SCOPED_TRACE(lift);
    const std::string script = line(1, "down", 0, stick) + line(2, "move", 0, right) +
                               line(20, "down", 1, buttons_.pause) + line(21, "up", 1, buttons_.pause) +
                               line(25, lift, 0, right) + line(30, "down", 1, buttons_.resume) +
                               line(31, "up", 1, buttons_.resume);
    auto run = [&](long frames) {
      const std::string report = dir_.File("report.json");
      testing_support::RunResult r =
          testing_support::RunBeeyard({"--headless", "--frames", std::to_string(frames), "--input",
                                       dir_.Write("touches.txt", script), "--report", report, "--save", Save()});
      EXPECT_EQ(r.exitCode, 0) << r.err;
      return json::parse(testing_support::ReadFile(report));
    };
    const json paused = run(28), resumed = run(90);
    ASSERT_TRUE(paused["pause"]["paused"]);
    EXPECT_NEAR(paused["joystick"]["horizontal"].get<double>(), 1.0, 1e-6) << "the stick was held right";
    EXPECT_FALSE(resumed["pause"]["paused"]);
    EXPECT_EQ(resumed["joystick"]["horizontal"], 0.0);
    EXPECT_EQ(resumed["joystick"]["vertical"], 0.0);
    EXPECT_EQ(resumed["player"]["position"], paused["player"]["position"]) << "no finger, no walk";
  }
}

// Every switch of the overlay that the player turns is an event with its new state;
// starting over is one too, the last of its session.
TEST_F(PauseRun, SwitchesAndStartingOverAreSentAsEvents) {
  testing_support::HttpReceiver collector;
  testing_support::ScopedEnv env;
  SendTo(collector, env);
  TouchScriptBuilder script;
  script.Wait(20).Tap(buttons_.pause).Wait(2).Tap(buttons_.sound).Wait(2).Tap(buttons_.sound).Wait(2);
  script.Tap(buttons_.reset).Wait(2).Tap(buttons_.startOver).Wait(20);
  Run(script, script.NextFrame());

  std::vector<std::string> sent;  // "event setting=value", and each session's start and end
  for (const testing_support::HttpReceiver::Request& request : collector.Requests()) {
    const json body = json::parse(request.body);
    for (const json& record : body["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) {
      std::map<std::string, std::string> attributes;
      for (const json& a : record["attributes"]) attributes[a["key"]] = a["value"].value("stringValue", "");
      const std::string event = record["eventName"];
      if (event == "setting.switched") {
        sent.push_back(event + " " + attributes["setting.name"] + "=" + attributes["setting.value"]);
      } else if (event.rfind("session.", 0) == 0 || event == "progress.reset") {
        sent.push_back(event);
      }
    }
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"session.start", "setting.switched sound=off", "setting.switched sound=on",
                                            "progress.reset", "session.end", "session.start", "session.end"}));
}

}  // namespace
