// The store in the browser: the same Prefs as on the desktop, kept in IndexedDB
// (prefs_web.js) instead of SQLite. The page reads the save before the game opens it
// (prefs_web.h); from then on the values live here and every Set is committed at once in
// its own transaction (a Batch's values in one, with its byte records). Where the browser
// offers no storage (or node runs the program), the store plays from memory, as the
// desktop one does when its file cannot be used; a second tab on the same save plays from
// its stored values and writes nothing.
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "platform/store/prefs_web.h"

extern "C" {
void beeyard_save_preload(const char* name);
int beeyard_save_state(const char* name);
char* beeyard_save_contents(const char* name);
int beeyard_save_put(const char* name, const char* valuesJson, int strict);
int beeyard_save_stage_bytes(const char* name, const char* key, const char* bytes, int size);
void beeyard_save_copy_bytes(const char* name, const char* key, char* out);
int beeyard_save_set_aside(const char* name, const char* asideName);
}

namespace engine {
namespace {

enum SaveState { kNotAsked = 0, kReading = 1, kWritable = 2, kMemoryOnly = 3 };

bool IsStoredInteger(const nlohmann::json& value) {
  if (!value.is_number()) return false;
  double number = value.get<double>();
  return std::floor(number) == number && number >= std::numeric_limits<int32_t>::min() &&
         number <= std::numeric_limits<int32_t>::max();
}

}  // namespace

std::string DefaultSavePath() { return "beeyard/progress"; }

void PreloadSave(const std::string& path) { beeyard_save_preload(path.c_str()); }

bool SaveReady(const std::string& path) { return beeyard_save_state(path.c_str()) >= kWritable; }

Result<std::string> SetSaveAsideForNewGame(const std::string& path) {
  std::string aside = path + ".reset-" + std::to_string(static_cast<long long>(emscripten_date_now()));
  if (beeyard_save_set_aside(path.c_str(), aside.c_str())) return aside;
  return Failure{"the browser storage is not in use"};
}

struct Prefs::Impl {
  std::string path;
  SaveSync sync = SaveSync::Normal;
  std::map<std::string, int32_t, std::less<>> values;
  std::map<std::string, std::string, std::less<>> records;
  bool writable = false;
  bool failing = false;  // the last write could not be handed to the browser's storage
  std::function<void()> writeFailed;
  int batches = 0;                       // open Batches: Set only keeps its value until the last ends
  std::set<std::string> batched;         // the keys they set
  std::set<std::string> batchedRecords;  // the records they set or erased

  void Read();
  void ReadRecords(const nlohmann::json& sizes);
  bool Stage(const std::string& key);
  bool Put(const std::set<std::string>& keys);
};

// Hands a record's bytes (or its erasure) to the page, to go with the next Put.
bool Prefs::Impl::Stage(const std::string& key) {
  auto it = records.find(key);
  const bool erased = it == records.end();
  const char* bytes = erased ? nullptr : it->second.data();
  const int size = erased ? -1 : static_cast<int>(it->second.size());
  return beeyard_save_stage_bytes(path.c_str(), key.c_str(), bytes, size) != 0;
}

// The page lists each record's size; its bytes are then copied straight into place.
void Prefs::Impl::ReadRecords(const nlohmann::json& sizes) {
  if (!sizes.is_object()) return;
  for (const auto& item : sizes.items()) {
    if (!item.value().is_number_unsigned()) continue;
    std::string bytes(item.value().get<size_t>(), '\0');
    beeyard_save_copy_bytes(path.c_str(), item.key().c_str(), bytes.data());
    records[item.key()] = std::move(bytes);
  }
}

// The keys' values go to the browser's storage in one transaction.
bool Prefs::Impl::Put(const std::set<std::string>& keys) {
  nlohmann::json changed = nlohmann::json::object();
  for (const std::string& key : keys) changed[key] = values[key];
  const bool put = beeyard_save_put(path.c_str(), changed.dump().c_str(), sync == SaveSync::Full) != 0;
  if (!put && !failing && writeFailed) writeFailed();
  failing = !put;
  return put;
}

void Prefs::Impl::Read() {
  int state = beeyard_save_state(path.c_str());
  if (state == kNotAsked || state == kReading) {
    LogWarning("save " + path + " was opened before it was read" +
               (state == kNotAsked ? " (no browser storage here)" : "") + "; progress will not be saved this session");
    return;
  }
  char* text = beeyard_save_contents(path.c_str());
  nlohmann::json contents = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  std::string problem = contents.is_object() ? contents.value("problem", "") : "unreadable contents";
  const bool memoryOnly = state == kMemoryOnly || !contents.is_object();
  if (memoryOnly)
    LogWarning("cannot open save " + path + " (" + problem + "); progress will not be saved this session");
  if (!contents.is_object()) return;
  bool skipped = false;
  for (const auto& item : contents["values"].items()) {
    if (IsStoredInteger(item.value())) {
      values[item.key()] = item.value().get<int32_t>();
    } else {
      skipped = true;
    }
  }
  // Another program may have written the browser's storage; keys without a whole
  // number start from their defaults.
  if (skipped) LogWarning("save " + path + " holds values that are not whole numbers; those keys start afresh");
  ReadRecords(contents["bytes"]);
  // Values read by a tab that does not own the save are played from, never written.
  writable = !memoryOnly;
}

Prefs Prefs::Open(const std::string& path, SaveSync sync) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->sync = sync;
  impl->Read();
  return Prefs(std::move(impl));
}

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::Prefs(Prefs&&) noexcept = default;
Prefs& Prefs::operator=(Prefs&&) noexcept = default;
Prefs::~Prefs() = default;

// A second tab plays on, saving nothing (the lock in prefs_web.js): never refused.
const std::string& Prefs::RefusalReason() const {
  static const std::string kNone;
  return kNone;
}

bool Prefs::HasKey(std::string_view key) const { return impl_->values.count(key) > 0; }

int32_t Prefs::Get(std::string_view key, int32_t fallback) const {
  auto it = impl_->values.find(key);
  return it == impl_->values.end() ? fallback : it->second;
}

bool Prefs::Set(std::string_view key, int32_t value) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) it = impl_->values.emplace(std::string(key), value).first;
  it->second = value;
  if (!impl_->writable) return false;
  if (impl_->batches > 0) {
    impl_->batched.insert(it->first);
    return true;
  }
  return impl_->Put({it->first});
}

bool Prefs::HasBytes(std::string_view key) const { return impl_->records.count(key) > 0; }

std::string_view Prefs::GetBytes(std::string_view key) const {
  auto it = impl_->records.find(key);
  return it == impl_->records.end() ? std::string_view() : it->second;
}

bool Prefs::SetBytes(std::string_view key, std::string_view bytes) {
  auto it = impl_->records.find(key);
  if (it == impl_->records.end()) it = impl_->records.emplace(std::string(key), std::string()).first;
  it->second.assign(bytes);
  if (!impl_->writable) return false;
  if (impl_->batches > 0) {
    impl_->batchedRecords.insert(it->first);
    return true;
  }
  return impl_->Stage(it->first) && impl_->Put({});
}

void Prefs::EraseBytes(std::string_view key) {
  auto it = impl_->records.find(key);
  if (it == impl_->records.end()) return;
  impl_->records.erase(it);
  std::string erased(key);
  if (!impl_->writable) return;
  if (impl_->batches > 0) {
    impl_->batchedRecords.insert(std::move(erased));
    return;
  }
  if (impl_->Stage(erased)) impl_->Put({});
}

// A save played from memory was never to be written.
void Prefs::OnWriteFailure(std::function<void()> failed) {
  impl_->writeFailed = std::move(failed);
  if (!impl_->writable && impl_->writeFailed) impl_->writeFailed();
}

Prefs::Batch::Batch(Prefs& prefs) : prefs_(prefs) { ++prefs_.impl_->batches; }

Prefs::Batch::~Batch() {
  Impl& impl = *prefs_.impl_;
  if (--impl.batches > 0 || (impl.batched.empty() && impl.batchedRecords.empty())) return;
  for (const std::string& key : impl.batchedRecords) impl.Stage(key);
  impl.Put(impl.batched);
  impl.batched.clear();
  impl.batchedRecords.clear();
}

}  // namespace engine
