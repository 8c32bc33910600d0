// The joystick through the real program: a scripted drag of one ring width to the right.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyard;
using testing_support::TempDir;

nlohmann::json RunWithDrag(int frames) {
  TempDir dir;
  // The farm's stick: ring 200 px wide, home at (270, 190).
  std::string script = dir.Write("drag.txt",
                                 "1 down 0 100 400\n"
                                 "2 move 0 150 400\n3 move 0 200 400\n4 move 0 250 400\n5 move 0 300 400\n"
                                 "60 up 0 300 400\n");
  std::string report = dir.File("out.json");
  auto r = RunBeeyard({"--headless", "--frames", std::to_string(frames), "--input", script, "--report", report,
                       "--save", dir.File("save.db")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return nlohmann::json::parse(ReadFile(report));
}

TEST(JoystickRun, FullDeflectionWhileHeldAndBackOnCentreAfterRelease) {
  nlohmann::json held = RunWithDrag(30);
  EXPECT_EQ(held["joystick"]["horizontal"], 1.0);
  EXPECT_EQ(held["joystick"]["vertical"], 0.0);
  nlohmann::json released = RunWithDrag(70);
  EXPECT_EQ(released["joystick"]["horizontal"], 0.0);
  EXPECT_EQ(released["joystick"]["knob"], released["joystick"]["position"]);
}

}  // namespace
