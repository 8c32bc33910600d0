#pragma once
// The client of the analytics service, one per launch, set up through its builder; Build
// starts it. Nothing here talks to a network: the client keeps its set-up and, with its
// logging on, writes its own lines to the game log when their level is at or above the
// chosen one. The API key is kept in memory only: never logged or reported.
#include <cstdint>
#include <string>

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

  static bool Started();
  static const Setup& CurrentSetup();
  // Back to the state at launch: nothing set up, not started (tests).
  static void Reset();
};

}  // namespace engine
