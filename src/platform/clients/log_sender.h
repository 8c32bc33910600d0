#pragma once
#include "platform/private_header.h"
// Sends the analytics client's records to the collector in batches, never on the frame:
// records go first to the outbox, and a worker posts the oldest of them, removing them
// once the collector has them. Network errors and answers of a collector busy or down for
// now (429, 502, 503, 504) are tried again after a growing, jittered wait, or the longer
// wait its Retry-After asks for; any other failing answer (a wrong key, say) drops that
// batch with one warning and ends sending for the session, with the rest kept for the
// next launch.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/clients/client_settings.h"

namespace engine {

class LogSender {
 public:
  struct Config {
    std::string url;
    std::string keyHeader;  // the request header that carries the key
    ClientTimings timings;
    size_t batchSize = 100;
    bool sharing = true;  // off: the outbox is emptied and nothing is sent until it is on
    // A line for the client's log, run on the frame thread: verbose notes and warnings.
    std::function<void(bool warning, const std::string& line)> note;
    // Made (on the sender's side) as a refusal ends sending for the session: a record that
    // says so, kept in the outbox with the rest for the next launch.
    std::function<std::string()> refusalRecord;
  };

  explicit LogSender(Config config);
  ~LogSender();  // Finish()
  LogSender(const LogSender&) = delete;
  LogSender& operator=(const LogSender&) = delete;

  // Queues one record; returns at once.
  void Add(std::string record);
  // Off stops sending at once (a request under way is given up) and empties the outbox.
  void SetSharing(bool on);
  // Sends what it can until `deadline` and stops; what is unsent stays in the outbox.
  void Finish(std::chrono::steady_clock::time_point deadline);
  // The same within the exit bound from now.
  void Finish();

 private:
  struct Worker;
  // Shared: in the web build the browser's timers and requests hold it too.
  std::shared_ptr<Worker> worker_;
};

}  // namespace engine
