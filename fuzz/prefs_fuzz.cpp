// Any bytes as the save file, opened by the store in a fresh folder, then read, written and
// read again after a reopen. The folder is the game's own data folder (the save is the
// default one), where a file that is not a save is moved aside rather than refused, so the
// store gets past it. The folder goes at the end of each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/prefs.h"

#include "fresh_folder.h"

namespace {
namespace fs = std::filesystem;

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshFolder folder;
  setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
  const std::string save = engine::DefaultSavePath();
  fs::create_directories(fs::path(save).parent_path());
  Write(save, data, size);
  bool written = false;
  {
    engine::Prefs prefs = engine::Prefs::Open(save);
    // A missing key reads as the fallback.
    if (!prefs.HasKey("bee_count") && prefs.Get("bee_count", -7) != -7) __builtin_trap();
    written = prefs.Set("money", 1234) && prefs.Set("upgrade_level", 3);
    // Written or kept in memory, a set value reads back.
    if (prefs.Get("money", 0) != 1234) __builtin_trap();
  }
  // A Set that reported success is on the disk.
  engine::Prefs reopened = engine::Prefs::Open(save);
  if (written && reopened.Get("upgrade_level", 0) != 3) __builtin_trap();
  return 0;
}
