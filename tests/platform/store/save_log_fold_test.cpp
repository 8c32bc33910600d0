// The save's log is folded back into the file off the thread that commits: a commit in the
// write-ahead log does not wait for the disk, a fold does, and a frame must not. Seen through
// SQLite's file layer, which records the thread of every disk sync.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/prefs.h"
#include "save_fixture.h"

namespace {
namespace fs = std::filesystem;
using engine::Prefs;

// The default file layer, with every sync's thread written down.
class SyncWatch {
 public:
  SyncWatch() : real_(sqlite3_vfs_find(nullptr)) {
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "sync_watch";
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int dirSync) {
      return Real(v)->xDelete(Real(v), name, dirSync);
    };
    vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
      return Real(v)->xAccess(Real(v), name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
      return Real(v)->xFullPathname(Real(v), name, n, out);
    };
    vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return Real(v)->xRandomness(Real(v), n, out); };
    vfs_.xSleep = [](sqlite3_vfs* v, int us) { return Real(v)->xSleep(Real(v), us); };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) { return Real(v)->xCurrentTime(Real(v), out); };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return Real(v)->xGetLastError(Real(v), n, out); };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
      return Real(v)->xCurrentTimeInt64(Real(v), out);
    };
    sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
  }
  ~SyncWatch() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }

  void Forget() {
    std::lock_guard<std::mutex> held(lock_);
    syncs_.clear();
  }
  std::vector<std::thread::id> Syncs() {
    std::lock_guard<std::mutex> held(lock_);
    return syncs_;
  }

 private:
  struct File {
    sqlite3_file base;
    SyncWatch* watch;
    sqlite3_file* real;  // right after this struct, in the same allocation
  };
  static sqlite3_vfs* Real(sqlite3_vfs* v) { return static_cast<SyncWatch*>(v->pAppData)->real_; }
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->watch = static_cast<SyncWatch*>(v->pAppData);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = Real(v)->xOpen(Real(v), name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
  }

  static int Sync(sqlite3_file* f, int flags) {
    auto* file = reinterpret_cast<File*>(f);
    {
      std::lock_guard<std::mutex> held(file->watch->lock_);
      file->watch->syncs_.push_back(std::this_thread::get_id());
    }
    return file->real->pMethods->xSync(file->real, flags);
  }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
      [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), out, n, at); },
      [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xWrite(Real(f), in, n, at);
      },
      [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
      &Sync,
      [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
      [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
      [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
      },
      [](sqlite3_file* f, int at, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), at, n, flags); },
      [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
      [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
      [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
      },
      [](sqlite3_file* f, sqlite3_int64 at, void* page) { return Real(f)->pMethods->xUnfetch(Real(f), at, page); },
  };

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
  std::mutex lock_;
  std::vector<std::thread::id> syncs_;
};

struct PlayCase {
  const char* name;
  std::chrono::milliseconds between;  // between commits: a frame or more apart, or none
};
void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

class SaveLogFold : public store_test::SaveTest, public testing::WithParamInterface<PlayCase> {};

// Commits the size of play's (the farm's record and a coin count): the log grows, is folded
// back again and again, and never grows past its length however fast the commits come; every
// change is there at the next launch. Paced like frames, the committing thread never waits
// for the disk.
TEST_P(SaveLogFold, PlaySizedCommitsKeepTheLogShort) {
  const std::string path = SavePath();
  constexpr int kCommits = 120;
  // The log's length when it is folded back (32 pages), one commit more, and its header.
  constexpr std::uintmax_t kLogBound = (32 + 4) * (4096 + 24) + 32;
  SyncWatch watch;
  std::uintmax_t longestLog = 0;
  {
    Prefs prefs = Prefs::Open(path);
    watch.Forget();  // making the save syncs, before play
    std::string farm(900, 'f');
    for (int i = 0; i < kCommits; ++i) {
      farm[static_cast<size_t>(i) % farm.size()] = static_cast<char>('a' + i % 26);
      {
        Prefs::Batch frame(prefs);
        ASSERT_TRUE(prefs.SetBytes("farm", farm));
        ASSERT_TRUE(prefs.Set("money", i));
      }
      std::error_code error;
      longestLog = std::max(longestLog, fs::file_size(path + "-wal", error));
      std::this_thread::sleep_for(GetParam().between);
    }
    const std::vector<std::thread::id> syncs = watch.Syncs();
    EXPECT_GE(syncs.size(), 4u) << "the log was folded back";
    if (GetParam().between.count() > 0) {
      EXPECT_EQ(std::count(syncs.begin(), syncs.end(), std::this_thread::get_id()), 0)
          << "syncs on the committing thread, of " << syncs.size();
    }
  }
  EXPECT_LE(longestLog, kLogBound);
  EXPECT_FALSE(fs::exists(path + "-wal")) << "folded back at the end";
  Prefs reopened = Prefs::Open(path);
  EXPECT_EQ(reopened.Get("money", -1), kCommits - 1);
}

INSTANTIATE_TEST_SUITE_P(Play, SaveLogFold,
                         testing::Values(PlayCase{"FramesApart", std::chrono::milliseconds(10)},
                                         PlayCase{"BackToBack", std::chrono::milliseconds(0)}),
                         [](const testing::TestParamInfo<PlayCase>& param) { return std::string(param.param.name); });

}  // namespace
