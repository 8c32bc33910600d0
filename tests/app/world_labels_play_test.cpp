// The farm's world labels (the plots' tags, the stands' tags) in real play: as the autoplay
// bot plays on upright and side-on screens, no two shown labels ever cover each other, even
// where one is kept on the screen as its point nears the edge.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay/bot.h"
#include "platform/core/game_object.h"
#include "platform/ui/drawn_texts.h"
#include "support/open_session.h"
#include "support/run_binary.h"

namespace {

std::string Box(const engine::DrawnText& w) {
  char line[160];
  std::snprintf(line, sizeof line, "%s (%.0f, %.0f)-(%.0f, %.0f)", w.object->Name().c_str(), w.min.x, w.min.y, w.max.x,
                w.max.y);
  return line;
}

TEST(WorldLabelsInPlay, NoTwoShownLabelsOverlapInAnyFrame) {
  struct Case {
    int width, height;
    uint64_t seed;
  };
  for (const Case c : {Case{540, 960, 1}, Case{540, 960, 7}, Case{1280, 720, 1}, Case{1080, 2340, 7}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " seed " + std::to_string(c.seed));
    testing_support::TempDir dir;
    app::SessionOptions options{"", dir.File("save.db"), c.width, c.height, c.seed};
    auto session = testing_support::OpenSession(options);
    engine::Result<std::unique_ptr<app::autoplay::Bot>> made = app::autoplay::Bot::Create(session->scene());
    ASSERT_TRUE(made) << made.Error();
    std::unique_ptr<app::autoplay::Bot> bot = std::move(made).Value();
    session->SetTouchFeeder([&bot](long frame, engine::TouchTracker& touches) { bot->Feed(frame, touches); });
    std::vector<engine::DrawnText> words;
    std::vector<std::string> faults;
    long framesWithTwo = 0;
    for (long frame = 1; frame <= 7200 && faults.size() < 10; ++frame) {
      session->Step(1.0f / 60.0f);
      engine::ListDrawnTexts(session->scene(), words);
      int labels = 0;
      for (size_t i = 0; i < words.size(); ++i) {
        if (!words[i].worldLabel) continue;
        ++labels;
        for (size_t j = i + 1; j < words.size(); ++j) {
          if (words[j].worldLabel && engine::Overlap(words[i].min, words[i].max, words[j].min, words[j].max))
            faults.push_back("frame " + std::to_string(frame) + ": " + Box(words[i]) + " on " + Box(words[j]));
        }
      }
      if (labels >= 2) ++framesWithTwo;
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_GT(framesWithTwo, 0) << "two labels were shown together";
  }
}

}  // namespace
