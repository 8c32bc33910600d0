#pragma once
// A scene's files read and parsed on a thread of their own while the program does something
// slow first (a window opens meanwhile). The loader takes each file from here when it comes
// to it and builds the objects itself, in file order; a file the thread could not read or
// parse is read again by the loader, which reports the problem as it always does. The web
// build has no threads: there nothing is read ahead and the loader reads every file.
#include <memory>
#include <string>

namespace engine {

struct PrefetchedFile;  // a file's text, parsed (the loader's own)

class ScenePrefetch {
 public:
  // Starts reading the scene file at `path` and the files it includes. Null where no thread
  // can be started.
  static std::unique_ptr<ScenePrefetch> Start(const std::string& path);
  ~ScenePrefetch();  // waits for the thread, which stops after the file it is on
  ScenePrefetch(const ScenePrefetch&) = delete;
  ScenePrefetch& operator=(const ScenePrefetch&) = delete;

  // The file at `path` (spelt as the loader spells it), once the thread has come to it;
  // null when the thread does not read it or could not.
  std::unique_ptr<PrefetchedFile> Take(const std::string& path);

  struct Impl;

 private:
  explicit ScenePrefetch(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
