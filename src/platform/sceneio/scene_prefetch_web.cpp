// The web build has no threads: its loader reads every file itself.
#include "platform/sceneio/scene_prefetch.h"

#include "platform/sceneio/scene_files.h"

namespace engine {

struct ScenePrefetch::Impl {};

ScenePrefetch::ScenePrefetch(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ScenePrefetch::~ScenePrefetch() = default;

std::unique_ptr<ScenePrefetch> ScenePrefetch::Start(const std::string&) { return nullptr; }

std::unique_ptr<PrefetchedFile> ScenePrefetch::Take(const std::string&) { return nullptr; }

}  // namespace engine
