// The web's outbox: the records live here, in order, and every change is also written to
// the page's IndexedDB (clients_web.js), from which the next visit reads them.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/clients/outbox.h"

// Ids cross to the page's script as doubles: a JavaScript number, where a 64-bit integer
// would arrive as two 32-bit halves. A record count never comes near 2^53.
extern "C" {
void beeyard_outbox_preload(const char* name);
int beeyard_outbox_state(const char* name);
char* beeyard_outbox_contents(const char* name);
void beeyard_outbox_put(const char* name, double id, const char* record);
void beeyard_outbox_delete(const char* name, double from, double to);
void beeyard_outbox_clear(const char* name);
void beeyard_outbox_set_fact(const char* name, const char* key, const char* value);
}

namespace engine {

void PreloadOutbox(const std::string& path) { beeyard_outbox_preload(path.c_str()); }
// The web sender polls this before it calls Open; a state other than 2 means asking again later.
bool OutboxReady(const std::string& path) { return beeyard_outbox_state(path.c_str()) == 2; }

// The records stay in ascending id order, oldest first: Open sorts them, Add appends under a
// growing id and Drop cuts from the front.
struct Outbox::Impl {
  std::string name;
  size_t capacity = 0;
  std::deque<std::pair<int64_t, std::string>> records;
  std::map<std::string, std::string> facts;
  int64_t nextId = 1;

  // Removes the oldest `count` records here and in the page's store, where the ids of the first
  // and last name the range. `count` must not exceed the size; 0 returns early because front() and
  // count - 1 need a record.
  void Drop(size_t count) {
    if (count == 0) return;
    beeyard_outbox_delete(name.c_str(), static_cast<double>(records.front().first),
                          static_cast<double>(records[count - 1].first));
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(count));
  }
};

std::unique_ptr<Outbox> Outbox::Open(const std::string& path, size_t capacity, std::string& warning) {
  auto impl = std::make_unique<Impl>();
  impl->name = path;
  impl->capacity = capacity;
  char* text = beeyard_outbox_contents(path.c_str());
  nlohmann::json contents = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  // Text that does not parse gives a discarded value, which is no object, so it takes this path
  // too: the outbox starts empty, with ids from 1.
  if (!contents.is_object() || !contents.value("stored", false)) {
    warning =
        "outbox " + path + " is not used (the browser's storage cannot be used); unsent records are kept in memory";
  } else {
    for (const auto& record : contents["records"]) {
      if (record.size() == 2 && record[0].is_number_integer() && record[1].is_string()) {
        impl->records.emplace_back(record[0].get<int64_t>(), record[1].get<std::string>());
      }
    }
    for (const auto& fact : contents["facts"].items()) {
      if (fact.value().is_string()) impl->facts[fact.key()] = fact.value().get<std::string>();
    }
  }
  std::sort(impl->records.begin(), impl->records.end());
  // Ids go on after the highest stored one: 3, 7 and 5 sort to 3, 5, 7 and the next record gets 8.
  if (!impl->records.empty()) impl->nextId = impl->records.back().first + 1;
  return std::unique_ptr<Outbox>(new Outbox(std::move(impl)));
}

Outbox::Outbox(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Outbox::~Outbox() = default;

void Outbox::Add(const std::vector<std::string>& records) {
  for (const std::string& record : records) {
    int64_t id = impl_->nextId++;
    impl_->records.emplace_back(id, record);
    beeyard_outbox_put(impl_->name.c_str(), static_cast<double>(id), record.c_str());
  }
  // With a capacity of 1000 and 998 held, adding 5 makes 1003 and drops the oldest 3. An empty
  // `records` still gets this check.
  if (impl_->records.size() > impl_->capacity) impl_->Drop(impl_->records.size() - impl_->capacity);
}

// Hands out copies; the records stay here until Remove, so a batch whose post failed can be read
// and sent again.
Outbox::Batch Outbox::Oldest(size_t most) {
  Batch batch;
  for (size_t i = 0; i < impl_->records.size() && i < most; ++i) {
    batch.ids.push_back(impl_->records[i].first);
    batch.records.push_back(impl_->records[i].second);
  }
  return batch;
}

// Batches are always the oldest records, so they leave from the front.
void Outbox::Remove(const Batch& batch) {
  size_t count = 0;
  while (count < impl_->records.size() && count < batch.ids.size() && impl_->records[count].first == batch.ids[count]) {
    ++count;
  }
  impl_->Drop(count);
}

void Outbox::Clear() {
  // nextId is not reset, so records added later never share an id with a batch read before the
  // clear.
  impl_->records.clear();
  beeyard_outbox_clear(impl_->name.c_str());
}

size_t Outbox::Size() { return impl_->records.size(); }

std::optional<std::string> Outbox::Fact(const std::string& name) {
  auto found = impl_->facts.find(name);
  // An unknown name gives no value, which keeps it apart from a fact whose text is empty.
  if (found == impl_->facts.end()) return std::nullopt;
  return found->second;
}

void Outbox::SetFact(const std::string& name, const std::string& value) {
  impl_->facts[name] = value;
  beeyard_outbox_set_fact(impl_->name.c_str(), name.c_str(), value.c_str());
}

}  // namespace engine
