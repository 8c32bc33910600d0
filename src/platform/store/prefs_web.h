#pragma once
// The web's store reads the browser's storage (IndexedDB) asynchronously, so a page reads
// its save before it opens the store: PreloadSave starts the read, SaveReady tells when
// Prefs::Open(path) will find the stored values. Opened any earlier, the store plays
// from memory and leaves the saved progress untouched.
#include <string>

namespace engine {

void PreloadSave(const std::string& path);
// True once the read has finished, whether or not the browser's storage could be used.
bool SaveReady(const std::string& path);

}  // namespace engine
