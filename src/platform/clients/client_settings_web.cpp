/*
 * Copies the settings text fetched by the page into the settings file's path.
 * PreloadClientSettings begins the fetch, then ClientSettingsReady is polled until it returns
 * true.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/clients/client_settings.h"

extern "C" {
void beeyard_settings_preload();
int beeyard_settings_state();
char* beeyard_settings_text();
}

namespace engine {

void PreloadClientSettings() { beeyard_settings_preload(); }

bool ClientSettingsReady() {
  static bool written = false;
  if (beeyard_settings_state() != 2) return false;
  // Later polls skip the copy, so the file is written at most once per page load.
  if (!written) {
    written = true;
    char* text = beeyard_settings_text();
    // Empty text creates no file.
    if (text[0]) {
      std::filesystem::path path = SettingsFilePath();
      std::error_code ignored;
      std::filesystem::create_directories(path.parent_path(), ignored);
      std::ofstream(path, std::ios::binary) << text;
    }
    std::free(text);
  }
  return true;
}

}  // namespace engine
