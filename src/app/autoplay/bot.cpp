/*
 * Runs the bot frame by frame: the hand takes this frame's touch list, the current errand acts
 * through it, and the planner supplies another errand when that one ends. Errands get the view,
 * hand, walker and tally bundled as Senses, and the same tally collects the jar counts that the
 * progress line prints.
 */
#include "app/autoplay/bot.h"

#include <algorithm>
#include <cstdio>

#include "common/farm.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "progress/player_stats.h"

namespace app::autoplay {
namespace {
constexpr double kMinute = 60.0;
constexpr long kJarLookFrames = 10;  // a picked-up jar rises for longer than this
}  // namespace

engine::Result<std::unique_ptr<Bot>> Bot::Create(engine::Scene& scene) {
  std::unique_ptr<Bot> bot(new Bot(scene));
  if (bot->view_.Missing().empty()) return bot;
  // Returning here destroys the bot, whose destructor takes back the service its constructor
  // registered.
  return engine::Failure{"--autoplay plays the farm, and this scene has no " + bot->view_.Missing()};
}

Bot::Bot(engine::Scene& scene) : scene_(scene), view_(scene) { scene.SetService<Bot>(this); }

Bot::~Bot() {
  // Clears the slot only while it still holds this bot, so one registered later stays in place.
  if (scene_.Service<Bot>() == this) scene_.SetService<Bot>(nullptr);
}

void Bot::Feed(long frame, engine::TouchTracker& touches) {
  hand_.BeginFrame(touches);
  if (frame % kJarLookFrames == 0) CountJars();
  Senses senses{view_, hand_, walker_, tally_};
  // A new errand acts in the same frame it is chosen. Its first result is not looked at, so the
  // next frame steps it again even if it ended at once.
  if (!errand_ || !errand_->Step(senses)) {
    errand_ = planner_.Next(view_, tally_, frame);
    errand_->Step(senses);
  }
  PrintProgress();
}

void Bot::CountJars() {
  view_.Jars(jars_);
  std::erase_if(seenJars_, [](const SeenJar& seen) { return !seen.object; });
  for (const Jar& jar : jars_) {
    auto seen =
        std::find_if(seenJars_.begin(), seenJars_.end(), [&jar](const SeenJar& s) { return s.object == jar.object; });
    // Inserting can move the vector's storage, so the iterator is taken from insert. A jar first
    // seen already rising is added uncounted and then counted just below.
    if (seen == seenJars_.end()) seen = seenJars_.insert(seenJars_.end(), {jar.object, false});
    if (jar.standing || seen->counted) continue;
    seen->counted = true;
    ++(jar.secondKind ? tally_.jars2PickedUp : tally_.jarsPickedUp);
  }
}

void Bot::PrintProgress() {
  const long minute = static_cast<long>(engine::Time::time() / kMinute);
  // Starting from 0, the first line comes at minute 1; at 125 s the minute is 2, printed once. The
  // minute is marked before the stats are checked, so one without stats is skipped, not retried.
  if (minute <= minutesPrinted_) return;
  minutesPrinted_ = minute;
  const game::PlayerStats* stats = game::FarmOf(scene_).stats.Get();
  if (!stats) return;
  char line[200];
  std::snprintf(line, sizeof line,
                "autoplay: minute %ld: coins %d, bees %d, level %d, jars %d (HoneyJar %d, HoneyJar2 %d), doing: %s",
                minute, stats->GetMoneyCount(), stats->bee_count, stats->upgrdLvl,
                tally_.jarsPickedUp + tally_.jars2PickedUp, tally_.jarsPickedUp, tally_.jars2PickedUp, Doing());
  engine::LogProgramLine(line);
}

}  // namespace app::autoplay
