/*
 * Turns moments of play into named records with attributes and hands them to the analytics client.
 * Most calls become one event each through Track, while paid jars go through AddToMinute under the
 * game minute they fall in. The two error events share one name, are told apart by error.type, and
 * are sent as warnings.
 */
#include "analytics/product_events.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "common/engine.h"
#include "platform/clients/analytics_client.h"
#include "platform/clients/clients_session.h"

namespace game {
namespace {

constexpr double kSecondsPerMinute = 60.0;

// From the install's first launch to now, to the millisecond; never below zero (a clock
// set back).
double SecondsSinceFirstLaunch() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  const double seconds = static_cast<double>(nanos - engine::CurrentInstall().timeUnixNano) / 1e9;
  // Rounds by way of whole milliseconds: 1.23456 s becomes 1234.56, then 1235, then 1.235.
  return std::max(0.0, std::round(seconds * 1000.0) / 1000.0);
}

}  // namespace

void ProductEvents::GuideStep(int32_t number, const char* name) {
  // Returns early so that the clock and the install are not read for a step that would not be
  // sent.
  if (!AnalyticsClient::Sending()) return;
  AnalyticsClient::Track("guide.step", {{"guide.step", number},
                                        {"guide.step_name", name},
                                        {"guide.seconds_since_first_launch", SecondsSinceFirstLaunch()}});
}

void ProductEvents::BeeBought(int32_t price, int32_t beesAfter) {
  AnalyticsClient::Track("bee.bought", {{"bee.price", price}, {"bees.after", beesAfter}});
}

void ProductEvents::ToolUpgraded(int32_t level, int32_t price) {
  AnalyticsClient::Track("tool.upgraded", {{"tool.level", level}, {"tool.price", price}});
}

void ProductEvents::JarPaid(int32_t coins) {
  // The minute is counted in game time, not by the wall clock: at 125 s it is 2, and jars paid
  // from 120 s up to 180 s share that number.
  const auto minute = static_cast<int64_t>(std::floor(Time::time() / kSecondsPerMinute));
  AnalyticsClient::AddToMinute("jars.picked_up", minute, {{"jars.count", 1}, {"coins.earned", coins}});
}

void ProductEvents::SettingSwitched(const std::string& setting, bool on) {
  AnalyticsClient::Track("setting.switched", {{"setting.name", setting}, {"setting.value", on ? "on" : "off"}});
}

void ProductEvents::ProgressReset() { AnalyticsClient::Track("progress.reset", {}); }

void ProductEvents::SaveNotWritten() {
  AnalyticsClient::Track("game.error", {{"error.type", "save.not_written"}}, LogSeverity::Warn);
}

void ProductEvents::ClientGaveUp(const char* client) {
  AnalyticsClient::Track("game.error", {{"error.type", "client.gave_up"}, {"client.name", client}}, LogSeverity::Warn);
}

}  // namespace game
