#pragma once
// Starts the game's two outside reporting clients once, before the first frame: the
// attribution client, whose four callbacks land here and are logged, and the analytics
// client with crash reporting and its own logging on. Also the level-progress log lines,
// which the analytics client also sends, and the player's "share usage data" switch.
// The game plays the same whether the services answer, fail or were never started.
#include <string>

#include "common/engine.h"
#include "platform/clients/attribution_listener.h"
#include "platform/clients/clients_session.h"
#include "platform/settings/setting.h"
#include "platform/store/prefs.h"

namespace game {

class Analytics : public AttributionListener {
 public:
  // The services' keys for this app are settings of whoever ships the game, never code.
  static const Setting attributionKey;
  static const Setting ANALYTICS_API_KEY;
  // The app identifier handed to the attribution client: the setting beside its key, or
  // AppID when that is not set.
  static const Setting attributionAppId;
  static constexpr const char* AppID = "";

  void Start() override { Initialize(); }
  void Initialize();

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

  // The settings overlay's switch: stored under "share_usage"; off stops sending at once
  // and empties the outbox.
  static void SetShareUsage(bool on);
  static bool ShareUsage();

  static void LevelStart(int32_t currentLevel);
  static void LevelEnd(int32_t currentLevel);
  static void LevelFail(int32_t currentLevel);

 private:
  static Prefs* Store();
  // The save's install, made and kept there when it has none.
  static engine::Install KeptInstall();
  static void CustomEvent(const std::string& eventName, const std::string& parameterName, const std::string& value);
};

}  // namespace game
