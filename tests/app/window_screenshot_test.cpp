// The game in a window, under a virtual X display: the real binary draws the farm, a
// scripted walk moves the view, and the screenshot shows grass, paths, the sky and the
// joystick where they belong, and a pop-up number that stands out from the farm behind it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "support/open_session.h"
#include "support/run_binary.h"
#include "support/touch_script_builder.h"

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

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two.
double Luminance(const unsigned char* p) {
  double l[3];
  for (int c = 0; c < 3; ++c) {
    const double v = p[c] / 255.0;
    l[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// A pop-up number as drawn: its text pixels (the text's colour), its outline's (the
// outline's colour, next to the text) and the farm's in a ring just outside the outline.
struct PopupContrast {
  int text = 0, outline = 0, scene = 0;  // pixels of each
  double textOnOutline = 0.0;
  double darkerOnScene = 0.0;      // the darker of text and outline against the scene's median pixel
  double darkerOnDarkScene = 0.0;  // the same against the scene's worst 5 %
  double eitherOnAnyScene = 0.0;   // the least over the scene of the better of text and outline
};

// Searches `box` (x0, y0, x1, y1, y from the top) of the picture. `reach` is the outline's
// width in pixels: the ring of scene starts past it and is as wide again.
PopupContrast MeasurePopup(const Picture& shot, const unsigned char* textColour, const unsigned char* outlineColour,
                           int x0, int y0, int x1, int y1, int reach) {
  const int ringTo = 2 * reach + 4, ringFrom = reach + 3;
  x0 = std::max(0, x0 - ringTo), y0 = std::max(0, y0 - ringTo);
  x1 = std::min(shot.width, x1 + ringTo), y1 = std::min(shot.height, y1 + ringTo);
  const int w = x1 - x0, h = y1 - y0;
  auto near = [](const unsigned char* p, const unsigned char* colour) {
    return std::max({std::abs(p[0] - colour[0]), std::abs(p[1] - colour[1]), std::abs(p[2] - colour[2])}) <= 30;
  };
  // How far each pixel is from the nearest text pixel (in pixels, along rows, columns and
  // diagonals), grown one step at a time.
  constexpr int kFar = 1 << 20;
  std::vector<int> distance(static_cast<size_t>(w * h), kFar);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (near(shot.At(x0 + x, y0 + y), textColour)) distance[y * w + x] = 0;
    }
  }
  for (int step = 1; step <= ringTo; ++step) {
    std::vector<int> grown = distance;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (distance[y * w + x] != kFar) continue;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && distance[ny * w + nx] == step - 1) grown[y * w + x] = step;
          }
        }
      }
    }
    distance = std::move(grown);
  }
  std::vector<double> text, outline, scene;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = shot.At(x0 + x, y0 + y);
      const int d = distance[y * w + x];
      if (d == 0) text.push_back(Luminance(p));
      if (d > 0 && d <= reach + 1 && near(p, outlineColour)) outline.push_back(Luminance(p));
      if (d >= ringFrom && d <= ringTo) scene.push_back(Luminance(p));
    }
  }
  PopupContrast out;
  out.text = static_cast<int>(text.size()), out.outline = static_cast<int>(outline.size());
  out.scene = static_cast<int>(scene.size());
  const double textL = Median(text), outlineL = Median(outline), darker = std::min(textL, outlineL);
  out.textOnOutline = ContrastRatio(textL, outlineL);
  out.darkerOnScene = ContrastRatio(darker, Median(scene));
  std::vector<double> ratios;
  out.eitherOnAnyScene = scene.empty() ? 0.0 : 1e9;
  for (double l : scene) {
    ratios.push_back(ContrastRatio(darker, l));
    out.eitherOnAnyScene =
        std::min(out.eitherOnAnyScene, std::max(ContrastRatio(textL, l), ContrastRatio(outlineL, l)));
  }
  std::sort(ratios.begin(), ratios.end());
  out.darkerOnDarkScene = ratios.empty() ? 0.0 : ratios[ratios.size() / 20];
  return out;
}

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
  EXPECT_GT(walked.Share(210, 300, 330, 960, Sand), 0.30) << "the main path down the middle";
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

// A tool upgrade bought at the honey station pops "-10" over the player, here in front of
// the station's shaded awning. Its outline keeps it readable on whatever is behind: the
// darker of text and outline stands at least 3:1 against the farm around it, and every
// pixel of the farm there is 3:1 from the text or from the outline.
TEST(WindowScreenshot, APopUpNumberStandsOutFromTheFarmBehindIt) {
  TempDir dir;
  glm::vec2 upgrade;
  {
    auto session = testing_support::OpenSession({"", dir.File("scratch.db")});
    session->Step(1.0f / 60.0f);
    upgrade = glm::vec2(session->scene().Find("Canvas/HUD/UpgradeButton")->transform().Position());
  }
  testing_support::TouchScriptBuilder script;
  script.Stick(0, 1, 90).Stick(1, 0, 45).Tap(upgrade);  // up the path and right, to the station
  const std::string report = dir.File("report.json");
  Picture shot = Capture(dir, {"--input", dir.Write("touches.txt", script.Text()), "--report", report},
                         static_cast<int>(script.NextFrame()) + 6);
  ASSERT_EQ(shot.width, 540);
  const nlohmann::json popups = nlohmann::json::parse(ReadFile(report))["feel"]["popups"];
  ASSERT_EQ(popups.size(), 1u) << popups;
  EXPECT_EQ(popups[0]["text"], "-10");
  EXPECT_EQ(popups[0]["alpha"], 1.0);
  // The label's box (220 x 48 canvas units at scale 1), y turned to rows from the top.
  const int x = static_cast<int>(popups[0]["at"][0].get<double>());
  const int y = shot.height - static_cast<int>(popups[0]["at"][1].get<double>());
  const unsigned char spend[3] = {255, 168, 153}, outline[3] = {28, 26, 18};
  const PopupContrast c = MeasurePopup(shot, spend, outline, x - 110, y - 24, x + 110, y + 24, 4);
  std::cout << "pop-up contrast: darker on the scene " << c.darkerOnScene << " (its darkest 5 % " << c.darkerOnDarkScene
            << "), the better of text and outline on any scene pixel " << c.eitherOnAnyScene << ", text on outline "
            << c.textOnOutline << "\n";
  EXPECT_GT(c.text, 100) << "the digits' pixels were found";
  EXPECT_GT(c.outline, 100) << "and their outline's";
  EXPECT_GT(c.scene, 500);
  EXPECT_GE(c.darkerOnScene, 3.0);
  EXPECT_GE(c.eitherOnAnyScene, 3.0);
  EXPECT_GE(c.textOnOutline, 3.0);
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
