// The game in a window, under a virtual X display: the real binary draws the farm, a
// scripted walk moves the view, and the screenshot shows grass, paths, the sky and the
// joystick where they belong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "support/run_binary.h"

namespace {
using testing_support::ReadFile;
using testing_support::RunBeeyardUnder;
using testing_support::TempDir;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
  // Share of the pixels in the box (x0, y0)-(x1, y1), y from the top, that pass `test`.
  double Share(int x0, int y0, int x1, int y1, const std::function<bool(const unsigned char*)>& test) const {
    int hits = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) hits += test(At(x, y));
    }
    return static_cast<double>(hits) / ((x1 - x0) * (y1 - y0));
  }
};

bool Grass(const unsigned char* p) { return p[1] > 140 && p[1] > p[0] + 25 && p[1] > p[2] + 50; }
bool Sand(const unsigned char* p) { return p[0] > 200 && p[1] > 170 && p[2] > 100 && p[2] < 200 && p[0] > p[2] + 40; }
bool Sky(const unsigned char* p) { return p[2] > 200 && p[2] > p[0] + 20; }
bool NearWhite(const unsigned char* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }

// Runs the game in a window under Xvfb and reads the screenshot it writes.
Picture Capture(const TempDir& dir, std::vector<std::string> args, int frame) {
  std::string png = dir.File("shot-" + std::to_string(frame) + ".png");
  args.insert(args.end(),
              {"--screenshot", png, "--at", std::to_string(frame), "--dt", "0.0166667", "--save", dir.File("save.db")});
  // A display number of its own, so test programs running side by side do not meet.
  std::string firstDisplay = std::to_string(100 + getpid() % 400);
  auto run = RunBeeyardUnder({"xvfb-run", "-a", "-n", firstDisplay, "-s", "-screen 0 1280x1024x24"}, args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  Picture picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3);
  if (!pixels) {
    ADD_FAILURE() << png << " was not written";
    return picture;
  }
  picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(pixels);
  return picture;
}

TEST(WindowScreenshot, TheFarmAfterAScriptedWalk) {
  TempDir dir;
  // Push the joystick up (its home is at 270, 190) and hold it.
  std::string walk = dir.Write("walk.txt",
                               "1 down 0 270 190\n2 move 0 270 230\n3 move 0 270 260\n4 move 0 270 290\n"
                               "120 up 0 270 290\n");
  Picture start = Capture(dir, {"--input", walk}, 2);
  Picture walked = Capture(dir, {"--input", walk}, 80);
  ASSERT_EQ(walked.width, 540);
  ASSERT_EQ(walked.height, 960);
  ASSERT_EQ(start.rgb.size(), walked.rgb.size());

  EXPECT_GT(walked.Share(0, 0, 540, 960, Grass), 0.10) << "grass";
  EXPECT_GT(walked.Share(180, 300, 360, 960, Sand), 0.30) << "the main path down the middle";
  // The joystick (a 200 px ring at the bottom centre, its knob pushed up) is drawn over the farm.
  EXPECT_GT(walked.Share(170, 570, 370, 870, NearWhite), 0.04) << "the joystick's knob";

  double changed = 0;
  for (size_t i = 0; i < walked.rgb.size(); ++i) changed += std::abs(int(walked.rgb[i]) - int(start.rgb[i])) > 24;
  EXPECT_GT(changed / walked.rgb.size(), 0.1) << "the walk moved the view";
}

TEST(WindowScreenshot, TheAutoplayBotPlaysInAWindow) {
  TempDir dir;
  Picture playing = Capture(dir, {"--autoplay"}, 40);
  ASSERT_EQ(playing.width, 540);
  // Its thumb holds the joystick toward the bee shop, up and to the right of the player:
  // the knob has left its home at the bottom centre (270, 190).
  EXPECT_LT(playing.Share(235, 735, 305, 805, NearWhite), 0.05) << "the knob's home";
  EXPECT_GT(playing.Share(320, 420, 540, 720, NearWhite), 0.04) << "the knob, pushed up and right";
}

TEST(WindowScreenshot, TheLowestQualityStepShowsTheSamePictureLessFinely) {
  TempDir dir;
  Picture high = Capture(dir, {"--autoplay", "--quality", "high"}, 40);
  Picture low = Capture(dir, {"--autoplay", "--quality", "low"}, 40);
  ASSERT_EQ(low.rgb.size(), high.rgb.size());
  // Half the resolution and one shadow lookup a pixel move edges by a pixel or so; the
  // colours of surfaces, light and shade stay where they were.
  int far = 0;
  for (size_t i = 0; i < low.rgb.size(); i += 3) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(low.rgb[i + c]) - int(high.rgb[i + c])));
    far += most > 16;
  }
  EXPECT_LT(far, static_cast<int>(low.rgb.size() / 3 / 10)) << "pixels far from the high step's";
}

TEST(WindowScreenshot, TheSkyAboveTheFarmTowardTheHorizon) {
  TempDir dir;
  // The farm's world with a camera looking out level over the yard.
  dir.Write("world.json", ReadFile(std::string(BEEYARD_ASSET_DIR) + "/farm/world.json"));
  std::string scene = dir.Write("look.scene.json", R"({"include": ["world.json"], "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 2.5, -14], "rotation": [4, 0, 0],
     "components": [{"type": "Camera"}]}]})");
  Picture view = Capture(dir, {"--scene", scene, "--size", "480x640"}, 2);
  ASSERT_EQ(view.width, 480);
  EXPECT_GT(view.Share(0, 0, 480, 120, Sky), 0.8) << "sky at the top";
  EXPECT_GT(view.Share(0, 560, 480, 640, Grass), 0.6) << "grass at the bottom";
}

}  // namespace
