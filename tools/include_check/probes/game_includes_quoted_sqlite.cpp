// Game code opening the save itself: the quoted include finds SQLite's header in the
// system's folders and the program links SQLite, so this builds and runs. The include check
// refuses it (the test reads it as src/progress/save_probe.cpp).
#include "sqlite3.h"

namespace game {

bool SaveOpens(const char* path) {
  sqlite3* db = nullptr;
  bool opened = sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return opened;
}

}  // namespace game
