#pragma once
// Where the clients' records wait until a server has them: a small database of its own
// beside the save (never the save itself), so that nothing is lost when the network is
// gone or the game is killed, and the next launch sends what the last one could not.
// It holds at most `capacity` records; beyond that the oldest go first. It also keeps the
// install's few facts (its anonymous id, whether the install was reported). No service
// key is ever stored here.
//
// A file that is not an outbox of ours is left untouched, as is one that another copy of
// the game has open: the outbox then lives in memory for this session.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The outbox beside the save at `savePath`: "progress.db" -> "progress-outbox.db".
std::string OutboxPathFor(const std::string& savePath);

#ifdef __EMSCRIPTEN__
// The web's outbox lives in IndexedDB, which answers later: PreloadOutbox starts reading
// it, and Open may be called once OutboxReady says it is read (or cannot be used).
void PreloadOutbox(const std::string& path);
bool OutboxReady(const std::string& path);
#endif

class Outbox {
 public:
  struct Batch {
    std::vector<int64_t> ids;
    std::vector<std::string> records;
    bool empty() const { return ids.empty(); }
  };

  // `warning` is set when the file could not be used (then the outbox lives in memory); the
  // caller logs it, on the frame thread.
  static std::unique_ptr<Outbox> Open(const std::string& path, size_t capacity, std::string& warning);
  ~Outbox();
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  // Adds the records in one commit, then drops the oldest beyond the capacity.
  void Add(const std::vector<std::string>& records);
  Batch Oldest(size_t most);
  void Remove(const Batch& batch);
  void Clear();
  size_t Size();

  std::optional<std::string> Fact(const std::string& name);
  void SetFact(const std::string& name, const std::string& value);

 private:
  struct Impl;
  explicit Outbox(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
