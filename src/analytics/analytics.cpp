/*
 * Sets the usage-sharing state and starts the two reporting clients, then turns level progress
 * into tracked events. The sharing switch and the install's identity live in the scene's Prefs,
 * fetched through Store() at each use, so without a current scene nothing is read or kept.
 * Initialize and SetShareUsage both give the engine an install first and the sharing flag second:
 * the kept install when sharing is on, an empty one when it is off. The attribution callbacks are
 * logged, and the two failures also become product events.
 */
#include "analytics/analytics.h"

#include <cstdlib>

#include "analytics/product_events.h"
#include "common/names.h"
#include "platform/clients/analytics_client.h"
#include "platform/clients/attribution_client.h"
#include "platform/clients/clients_session.h"

namespace game {

BEEYARD_COMPONENT(Analytics);

const Setting Analytics::attributionKey{"BEEYARD_ATTRIBUTION_KEY"};
const Setting Analytics::ANALYTICS_API_KEY{"BEEYARD_ANALYTICS_API_KEY"};
const Setting Analytics::attributionAppId{"BEEYARD_ATTRIBUTION_APP_ID"};

void Analytics::Initialize() {
  // Both calls come before either client starts, so the clients begin with the identity and the
  // sharing choice already in place.
  engine::SetInstall(ShareUsage() ? KeptInstall() : engine::Install{});
  engine::SetUsageSharing(ShareUsage());
  // A missing key leaves that client unstarted, with one warning; nothing else changes.
  if (std::optional<std::string> key = attributionKey.Require("the attribution client is not started")) {
    AttributionClient::Init(std::move(*key), attributionAppId.Read().value_or(AppID), *this);
    AttributionClient::Start();
  }
  if (std::optional<std::string> key = ANALYTICS_API_KEY.Require("the analytics client is not started")) {
    AnalyticsClient::Builder()
        .WithCrashReporting(true)
        .WithLogEnabled(true)
        .WithLogLevel(ClientLogLevel::Verbose)
        .Build(std::move(*key));
  }
  // The callback captures nothing, so it stays valid even if the store outlives this component.
  if (Prefs* store = Store()) store->OnWriteFailure([] { ProductEvents::SaveNotWritten(); });
}

void Analytics::onConversionDataSuccess(const std::string& conversionData) {
  AttributionClient::Log("onConversionDataSuccess", conversionData);
}

// Either failure ends the attribution client's one exchange of this launch.
void Analytics::onConversionDataFail(const std::string& error) {
  AttributionClient::Log("onConversionDataFail", error);
  ProductEvents::ClientGaveUp("attribution");
}

void Analytics::onAppOpenAttribution(const std::string& attributionData) {
  AttributionClient::Log("onAppOpenAttribution", attributionData);
}

void Analytics::onAppOpenAttributionFailure(const std::string& error) {
  AttributionClient::Log("onAppOpenAttributionFailure", error);
  ProductEvents::ClientGaveUp("attribution");
}

void Analytics::LevelStart(int32_t currentLevel) {
  CustomEvent("Level_Progression", "Start", std::to_string(currentLevel));
}
void Analytics::LevelEnd(int32_t currentLevel) {
  CustomEvent("Level_Progression", "End", std::to_string(currentLevel));
}
void Analytics::LevelFail(int32_t currentLevel) {
  CustomEvent("Level_Progression", "Fail", std::to_string(currentLevel));
}

// Written to the debug log, and sent as one event with its one parameter.
void Analytics::CustomEvent(const std::string& eventName, const std::string& parameterName, const std::string& value) {
  Log("////" + eventName + " " + parameterName + " " + value);
  AnalyticsClient::Track(eventName, {{parameterName, value}});
}

void Analytics::SetShareUsage(bool on) {
  Prefs* store = Store();
  if (store) store->Set(keys::share_usage, on ? 1 : 0);
  // Off, nothing ties this game to what was sent; back on, it is a new install to the records.
  if (!on && store) {
    store->EraseBytes(keys::install_id);
    store->EraseBytes(keys::install_time);
  }
  // Switching on while already on finds the stored id and keeps it; only off and then on makes a
  // new one. With sharing off KeptInstall is not called, so no id is written back right after the
  // erase.
  engine::SetInstall(on ? KeptInstall() : engine::Install{});
  engine::SetUsageSharing(on);
}

engine::Install Analytics::KeptInstall() {
  Prefs* store = Store();
  if (store && store->HasBytes(keys::install_id)) {
    // The time is kept as decimal text; the copy gives strtoll the terminated string it needs.
    std::string time(store->GetBytes(keys::install_time));
    return {std::string(store->GetBytes(keys::install_id)), std::strtoll(time.c_str(), nullptr, 10)};
  }
  engine::Install install = engine::NewInstall();
  if (store) {
    // The batch lives to the end of this block and so spans both writes, as the id and its time
    // belong together.
    Prefs::Batch both(*store);
    store->SetBytes(keys::install_id, install.id);
    store->SetBytes(keys::install_time, std::to_string(install.timeUnixNano));
  }
  // Without a store the install is returned but kept nowhere, so the next call makes a different
  // one.
  return install;
}

// Sharing counts as on until a 0 is stored: a save without the key reads as 1, and no store at all
// also means on.
bool Analytics::ShareUsage() {
  const Prefs* store = Store();
  return !store || store->Get(keys::share_usage, 1) != 0;
}

Prefs* Analytics::Store() {
  Scene* scene = Scene::Current();
  return scene ? scene->Service<Prefs>() : nullptr;
}

}  // namespace game
