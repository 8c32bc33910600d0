#include "platform/sceneio/scene_prefetch.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/regular_file.h"
#include "platform/sceneio/scene_files.h"

namespace engine {

struct ScenePrefetch::Impl {
  std::mutex lock;
  std::condition_variable published;
  std::map<std::string, std::unique_ptr<PrefetchedFile>> files;  // null: read and failed
  bool done = false;
  std::atomic<bool> stop{false};
  std::set<std::string> seen;  // the thread's own
  size_t bytes = 0;            // the thread's own
  std::thread thread;

  void Publish(const std::string& path, std::unique_ptr<PrefetchedFile> file) {
    std::lock_guard<std::mutex> hold(lock);
    files.emplace(path, std::move(file));
    published.notify_all();
  }

  // The loader's order: a file, then each file it includes with the files those include.
  void Read(const std::string& path, int depth) {
    if (stop || depth > kMaxIncludeDepth || !seen.insert(path).second) return;
    std::unique_ptr<PrefetchedFile> file = Parse(path);
    if (file) bytes += file->bytes;
    if (!file || bytes > kMaxSceneBytes) return Publish(path, nullptr);
    std::vector<std::string> includes = Includes(path, file->root);
    Publish(path, std::move(file));
    for (const std::string& included : includes) Read(included, depth + 1);
  }

  // Null for a file that is not a readable, parsable scene file: the loader says what is wrong.
  static std::unique_ptr<PrefetchedFile> Parse(const std::string& path) {
    Result<std::string> text = ReadRegularFile(path, kMaxSceneBytes);
    if (!text) return nullptr;
    auto file = std::make_unique<PrefetchedFile>();
    file->bytes = text->size();
    file->root = nlohmann::json::parse(*text, nullptr, false);
    return file->root.is_discarded() ? nullptr : std::move(file);
  }

  // The includes the loader will follow; it refuses the others itself.
  static std::vector<std::string> Includes(const std::string& path, const nlohmann::json& root) {
    std::vector<std::string> out;
    auto it = root.is_object() ? root.find("include") : root.end();
    if (it == root.end() || !it->is_array()) return out;
    for (const nlohmann::json& name : *it) {
      if (!name.is_string()) break;
      std::optional<std::string> included = IncludedPath(path, name.get<std::string>());
      if (!included) break;
      out.push_back(*included);
    }
    return out;
  }

  void Run(const std::string& path) {
    try {
      Read(path, 0);
    } catch (...) {
      // Out of memory or the like: the loader reads what is left and meets the problem itself.
    }
    std::lock_guard<std::mutex> hold(lock);
    done = true;
    published.notify_all();
  }
};

ScenePrefetch::ScenePrefetch(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ScenePrefetch::~ScenePrefetch() {
  impl_->stop = true;
  impl_->thread.join();
}

std::unique_ptr<ScenePrefetch> ScenePrefetch::Start(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  Impl& started = *impl;
  try {
    started.thread = std::thread([&started, path] { started.Run(path); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return std::unique_ptr<ScenePrefetch>(new ScenePrefetch(std::move(impl)));
}

std::unique_ptr<PrefetchedFile> ScenePrefetch::Take(const std::string& path) {
  std::unique_lock<std::mutex> hold(impl_->lock);
  impl_->published.wait(hold, [&] { return impl_->done || impl_->files.count(path) > 0; });
  auto it = impl_->files.find(path);
  if (it == impl_->files.end()) return nullptr;
  std::unique_ptr<PrefetchedFile> file = std::move(it->second);
  impl_->files.erase(it);
  return file;
}

}  // namespace engine
