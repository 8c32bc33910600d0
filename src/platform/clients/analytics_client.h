#pragma once
// The client of the analytics service, one per launch, set up through its builder; Build
// starts it. With its logging on it writes its own lines to the game log when their level
// is at or above the chosen one.
//
// It sends only when the analytics endpoint is set (BEEYARD_ANALYTICS_URL) and the player
// shares usage data: a session start and end (with the play time), the game's events,
// each with the session's id, and the crash reports earlier launches left. They travel as OpenTelemetry
// logs through the outbox (log_sender.h). When the collector refuses the records for good,
// a `game.error` record (client.gave_up) waits in the outbox for the next launch. The API key is kept in memory and
// travels only in a request header: never logged, reported or written to a file.
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/clients/otlp_logs.h"

namespace engine {

// The platform log's levels; Verbose is the most detailed.
enum class ClientLogLevel : int32_t { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

class AnalyticsClient {
 public:
  struct Setup {
    bool crashReporting = false;
    bool logEnabled = false;
    ClientLogLevel logLevel = ClientLogLevel::Warn;
  };

  class Builder {
   public:
    Builder& WithCrashReporting(bool on);
    Builder& WithLogEnabled(bool on);
    Builder& WithLogLevel(ClientLogLevel level);
    // Starts the client with the app's API key; an empty key starts nothing.
    void Build(std::string apiKey) const;

   private:
    Setup setup_;
  };

  // One event of the game with its parameters; nothing happens when the client does not send.
  static void Track(const std::string& eventName, const LogAttributes& parameters,
                    LogSeverity severity = LogSeverity::Info);
  // Adds `amounts` to the session's sums of `eventName` for game minute `minute`, so that
  // frequent happenings make one record a minute, not one each. A minute's sums go out as
  // one record (the minute in `game.minute`, the sums as whole numbers, the time of the
  // last addition) once a later minute is added to, or as the session ends. Nothing happens
  // when the client does not send; adding to the minute under way allocates nothing.
  using Amounts = std::initializer_list<std::pair<const char*, int64_t>>;
  static void AddToMinute(const char* eventName, int64_t minute, Amounts amounts);

  static bool Started();
  // Started, with an endpoint, and the player shares usage data.
  static bool Sending();
  static const Setup& CurrentSetup();

  // The session ends (clients_session.h): the session end is queued and sent by `deadline`.
  static void Stop(std::chrono::steady_clock::time_point deadline);
  // After Stop, a session of its own with a new id (a page shown again after it was hidden).
  static void BeginNextSession();
  static void OnSharingChanged(bool on);
  // The game stood still or goes on (clients_session.h): the session's play time leaves
  // the time it stood out.
  static void OnGamePaused(bool paused);
  // Back to the state at launch: nothing set up, not started (tests).
  static void Reset();
};

}  // namespace engine
