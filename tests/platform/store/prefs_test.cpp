#include "platform/store/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "save_fixture.h"
#include "support/scoped_env.h"

namespace {
namespace fs = std::filesystem;
using engine::Prefs;
using store_test::RunSql;
using store_test::Snapshot;
using store_test::WarningsDuring;
using testing::HasSubstr;
using testing_support::ReadFile;

void WriteSave(const std::string& path) {
  Prefs prefs = Prefs::Open(path);
  prefs.Set("money", 500);
  prefs.Set("bee_count", 4);
  prefs.Set("upgrade_level", 3);
}

void WriteSaveWithRecord(const std::string& path) {
  WriteSave(path);
  Prefs prefs = Prefs::Open(path);
  prefs.SetBytes("farm", std::string("plots\0cells", 11));
}

// A real save, then changed by another program.
std::function<void(const std::string&)> SaveChangedBy(std::string sql, bool keepLog = false) {
  return [sql, keepLog](const std::string& path) {
    WriteSave(path);
    RunSql(path, sql, keepLog);
  };
}

std::string RandomBytes(size_t count) {
  std::mt19937 random(7);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

uint32_t BigEndian(const std::string& bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = at; i < at + count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

// Overwrites the first page of the database's free list with random bytes. Reading the
// values never visits that page; the next save that grows would.
void BreakFirstFreePage(const std::string& path) {
  const std::string header = ReadFile(path).substr(0, 100);
  const uint32_t pageSize = BigEndian(header, 16, 2), freePage = BigEndian(header, 32, 4);
  ASSERT_GT(freePage, 0u);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(freePage - 1) * pageSize);
  file << RandomBytes(pageSize);
}

class PrefsTest : public store_test::SaveTest {
 protected:
  // Makes the test's folder hold the game's own data folder; returns the default save path.
  std::string InTheGamesFolder(testing_support::ScopedEnv& env) const {
    env.Set("XDG_DATA_HOME", dir_.Path());
    return engine::DefaultSavePath();
  }
};

TEST_F(PrefsTest, FirstLaunchCreatesTheSaveAndItsFoldersAndValuesSurviveReopening) {
  const std::string path = dir_.File("data/beeyard/progress.db");
  const std::pair<const char*, int32_t> stored[] = {
      {"money", 15}, {"bee_count", 0}, {"upgrade_level", 1}, {"lowest", INT32_MIN}, {"highest", INT32_MAX}};
  std::optional<Prefs> prefs;
  EXPECT_THAT(WarningsDuring([&] { prefs.emplace(Prefs::Open(path)); }), testing::IsEmpty());
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_FALSE(prefs->HasKey("money"));
  EXPECT_EQ(prefs->Get("money", 25), 25);
  EXPECT_TRUE(prefs->Set("money", 25));  // replaced by the table's value
  for (auto [key, value] : stored) EXPECT_TRUE(prefs->Set(key, value));
  prefs.reset();

  Prefs reopened = Prefs::Open(path);
  for (auto [key, value] : stored) {
    EXPECT_TRUE(reopened.HasKey(key)) << key;
    EXPECT_EQ(reopened.Get(key, 12345), value) << key;
  }
}

// A name from the command line stays a file name: read as a URI it would keep the save
// in memory and lose the progress.
TEST_F(PrefsTest, SavePathThatLooksLikeAUriIsAPlainFile) {
  const fs::path workingFolder = fs::current_path();
  fs::current_path(dir_.Path());
  const std::string name = "file:progress.db?mode=memory";
  Prefs::Open(name).Set("money", 40);
  EXPECT_EQ(Prefs::Open(name).Get("money", 0), 40);
  fs::current_path(workingFolder);
  EXPECT_TRUE(fs::is_regular_file(dir_.File(name)));
}

TEST_F(PrefsTest, DefaultSavePathFollowsTheDataHomeRules) {
  struct Case {
    const char* dataHome;  // nullptr: unset
    const char* expected;
  };
  const Case cases[] = {
      {"/srv/data", "/srv/data/beeyard/progress.db"},
      {nullptr, "/home/bee/.local/share/beeyard/progress.db"},
      {"", "/home/bee/.local/share/beeyard/progress.db"},
      {"relative/data", "/home/bee/.local/share/beeyard/progress.db"},  // only absolute paths count
  };
  testing_support::ScopedEnv env;
  env.Set("HOME", "/home/bee");
  for (const Case& c : cases) {
    if (c.dataHome) {
      env.Set("XDG_DATA_HOME", c.dataHome);
    } else {
      env.Unset("XDG_DATA_HOME");
    }
    EXPECT_EQ(engine::DefaultSavePath(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
  }
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedSaveTest : public store_test::SaveTest, public testing::WithParamInterface<DamageCase> {};

// A save of ours that cannot be read, wherever it is: the damaged file and its companions
// are moved aside byte for byte, one line says where, and play starts from an empty store
// whose save works.
TEST_P(DamagedSaveTest, IsMovedAsideUnchangedAndPlayStartsFresh) {
  const std::string path = SavePath();
  GetParam().make(path);
  std::map<std::string, std::string> before;  // suffix -> bytes
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (fs::exists(path + suffix)) before[suffix] = ReadFile(path + suffix);
  }

  std::optional<Prefs> prefs;
  std::vector<std::string> warnings = WarningsDuring([&] { prefs.emplace(Prefs::Open(path)); });

  std::vector<std::string> aside = SetAsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_THAT(aside[0], testing::MatchesRegex(".*/progress\\.db\\.broken-[0-9]{8}-[0-9]{6}"));
  for (const auto& [suffix, bytes] : before) EXPECT_EQ(ReadFile(aside[0] + suffix), bytes) << "file" << suffix;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr(path));
  EXPECT_THAT(warnings[0], HasSubstr(aside[0]));
  EXPECT_FALSE(prefs->HasKey("money"));

  EXPECT_TRUE(prefs->Set("money", 25));
  prefs.reset();
  EXPECT_THAT(WarningsDuring([&] { prefs.emplace(Prefs::Open(path)); }), testing::IsEmpty());
  EXPECT_EQ(prefs->Get("money", 0), 25);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSaveTest,
    testing::Values(
        DamageCase{"TruncatedSave",
                   [](const std::string& path) {
                     WriteSave(path);
                     fs::resize_file(path, fs::file_size(path) / 2 + 100);
                   }},
        DamageCase{"BrokenFreePage",
                   [](const std::string& path) {
                     SaveChangedBy(
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                         "INSERT INTO prefs SELECT printf('pad%04d-%s', i, hex(zeroblob(20))), i FROM n; "
                         "DELETE FROM prefs WHERE key LIKE 'pad%'")(path);
                     BreakFirstFreePage(path);
                   }},
        DamageCase{"SaveWithAnExtraTable", SaveChangedBy("CREATE TABLE extra(x)")},
        DamageCase{"TextValue", SaveChangedBy("UPDATE prefs SET value = 'lots' WHERE key = 'money'")},
        DamageCase{"FractionalValue", SaveChangedBy("UPDATE prefs SET value = 2.5 WHERE key = 'bee_count'")},
        DamageCase{"ValueBeyond32Bits", SaveChangedBy("UPDATE prefs SET value = 4294967296 WHERE key = 'money'")},
        DamageCase{"BlobKey", SaveChangedBy("INSERT INTO prefs VALUES(x'00ff', 1)")},
        DamageCase{"RecordThatIsNotBytes",
                   [](const std::string& path) {
                     WriteSaveWithRecord(path);
                     RunSql(path, "UPDATE records SET bytes = 'honey' WHERE key = 'farm'");
                   }},
        DamageCase{"BadValueOnlyInTheLog",
                   SaveChangedBy("UPDATE prefs SET value = 'lots' WHERE key = 'money'", /*keepLog=*/true)}),
    [](const testing::TestParamInfo<DamageCase>& param) { return std::string(param.param.name); });

TEST_F(PrefsTest, SetAsideFilesAreNeverOverwritten) {
  testing_support::ScopedEnv env;
  const std::string path = InTheGamesFolder(env), folder = fs::path(path).parent_path().string();
  fs::create_directories(folder);
  for (int i = 0; i < 3; ++i) {
    std::ofstream(path) << "not a save " << i;
    Prefs prefs = Prefs::Open(path);
  }
  std::vector<std::string> aside = SetAsideFiles(folder);
  ASSERT_EQ(aside.size(), 3u);
  std::set<std::string> contents;
  for (const std::string& file : aside) contents.insert(ReadFile(file));
  EXPECT_EQ(contents, (std::set<std::string>{"not a save 0", "not a save 1", "not a save 2"}));
}

// Holds a lock on the save as a second copy of the game would.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  }
  ~LockHolder() { sqlite3_close(db_); }  // rolls back: nothing was written

 private:
  sqlite3* db_ = nullptr;
};

struct UntouchableCase {
  const char* name;
  std::function<std::shared_ptr<void>(const std::string& path)> make;  // returns what holds it
};

void PrintTo(const UntouchableCase& c, std::ostream* out) { *out << c.name; }

class UntouchableSaveTest : public store_test::SaveTest, public testing::WithParamInterface<UntouchableCase> {};

// The save is in use by another program, past the store's wait: it is neither moved nor
// written, and the save is refused rather than played as a fresh game over it.
TEST_P(UntouchableSaveTest, IsLeftAloneAndRefused) {
  const std::string path = SavePath();
  std::shared_ptr<void> holder = GetParam().make(path);
  const std::string before = ReadFile(path);

  std::optional<Prefs> prefs;
  std::vector<std::string> warnings = WarningsDuring([&] {
    prefs.emplace(Prefs::Open(path));
    EXPECT_FALSE(prefs->Set("money", 30));
  });
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(prefs->RefusalReason(),
            path + " is in use by another program; close that program and start the game again");
  prefs.reset();
  holder.reset();

  EXPECT_TRUE(SetAsideFiles().empty());
  EXPECT_EQ(ReadFile(path), before);
}

INSTANTIATE_TEST_SUITE_P(Saves, UntouchableSaveTest,
                         testing::Values(UntouchableCase{"SaveInUse",
                                                         [](const std::string& path) {
                                                           WriteSave(path);
                                                           return std::make_shared<LockHolder>(path);
                                                         }},
                                         UntouchableCase{"EmptyFileInUse",
                                                         [](const std::string& path) {
                                                           std::ofstream{path};
                                                           return std::make_shared<LockHolder>(path);
                                                         }}),
                         [](const testing::TestParamInfo<UntouchableCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(PrefsTest, SaveFolderThatCannotBeMadeKeepsPlayingAndSavesOnceItCan) {
  const std::string blocker = dir_.File("data");
  std::ofstream(blocker) << "a file where the folder should be";
  const std::string path = blocker + "/beeyard/progress.db";

  std::optional<Prefs> prefs;
  std::vector<std::string> warnings = WarningsDuring([&] {
    prefs.emplace(Prefs::Open(path));
    EXPECT_FALSE(prefs->Set("money", 30));
    EXPECT_FALSE(prefs->Set("money", 40));
    EXPECT_FALSE(prefs->Set("bee_count", 2));
  });
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr(path));
  EXPECT_EQ(prefs->Get("money", 0), 40);

  fs::remove(blocker);
  warnings = WarningsDuring([&] { EXPECT_TRUE(prefs->Set("upgrade_level", 3)); });
  EXPECT_EQ(warnings.size(), 1u);  // saving works again
  prefs.reset();

  Prefs reopened = Prefs::Open(path);
  EXPECT_EQ(reopened.Get("money", 0), 40);
  EXPECT_EQ(reopened.Get("bee_count", 0), 2);
  EXPECT_EQ(reopened.Get("upgrade_level", 0), 3);
}

// Makes the save's writes fail, as a full disk does (root ignores folder permissions, a
// file size limit it does not): no file may reach past its first page, so not one commit
// fits in the log, nor can the log be folded back into the save.
class FullDisk {
 public:
  FullDisk() : oldSignal_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

TEST_F(PrefsTest, FailedWritesKeepValuesReportOnceAndLoseNothingStored) {
  const std::string path = SavePath();
  std::optional<Prefs> prefs = Prefs::Open(path);
  ASSERT_TRUE(prefs->Set("money", 25));
  std::vector<std::string> warnings;
  {
    FullDisk full;
    warnings = WarningsDuring([&] {
      for (int32_t money = 26; money <= 30; ++money) EXPECT_FALSE(prefs->Set("money", money));
      EXPECT_FALSE(prefs->Set("bee_count", 1));
    });
    EXPECT_EQ(prefs->Get("money", 0), 30);
    prefs.reset();  // the game ends while the disk is still full
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr(path));

  EXPECT_THAT(WarningsDuring([&] { prefs.emplace(Prefs::Open(path)); }), testing::IsEmpty());
  EXPECT_EQ(prefs->Get("money", 0), 25);  // the last commit, intact
  EXPECT_FALSE(prefs->HasKey("bee_count"));

  {
    FullDisk full;
    EXPECT_FALSE(prefs->Set("money", 31));
  }
  EXPECT_TRUE(prefs->Set("bee_count", 2));  // writes the value that failed, too
  prefs.reset();
  Prefs reopened = Prefs::Open(path);
  EXPECT_EQ(reopened.Get("money", 0), 31);
  EXPECT_EQ(reopened.Get("bee_count", 0), 2);
}

}  // namespace

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct ForeignCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

void PrintTo(const ForeignCase& c, std::ostream* out) { *out << c.name; }

const ForeignCase kForeignFiles[] = {
    {"Notes", [](const std::string& path) { WriteBytes(path, "shopping: honey, wax\n"); }},
    {"RandomBytes", [](const std::string& path) { WriteBytes(path, RandomBytes(10000)); }},
    {"DatabaseHeaderThenGarbage",
     [](const std::string& path) { WriteBytes(path, std::string("SQLite format 3", 16) + RandomBytes(8176)); }},
    {"AnotherProgramsDatabase",
     [](const std::string& path) {
       RunSql(path, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 3)");
     }},
    {"TablesLikeOursWithoutTheId",
     [](const std::string& path) {
       RunSql(path,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID; "
              "CREATE TABLE records(key TEXT PRIMARY KEY NOT NULL, bytes BLOB NOT NULL) WITHOUT ROWID");
     }},
    {"AnotherProgramsIdOnATableLikeOurs",
     [](const std::string& path) {
       RunSql(path,
              "PRAGMA application_id=305419896; "
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
     }},
};

class ForeignFileTest : public PrefsTest, public testing::WithParamInterface<ForeignCase> {};

// At a path the user gave, a file that is not a save of ours is somebody else's: the save
// is refused with one line naming it, and nothing in its folder changes.
TEST_P(ForeignFileTest, AtAGivenPathIsRefusedAndLeftByteForByte) {
  const std::string path = SavePath();
  GetParam().make(path);
  const auto before = Snapshot(dir_.Path());
  {
    std::optional<Prefs> prefs;
    EXPECT_THAT(WarningsDuring([&] { prefs.emplace(Prefs::Open(path)); }), testing::IsEmpty());
    EXPECT_EQ(prefs->RefusalReason(), path + " is not a save of this game; it is left as it is");
    EXPECT_FALSE(prefs->Set("money", 30));
  }
  EXPECT_EQ(Snapshot(dir_.Path()), before);
}

// In the game's own data folder nothing else belongs: such a file is a broken save, moved
// aside as one.
TEST_P(ForeignFileTest, InTheGamesFolderIsMovedAside) {
  testing_support::ScopedEnv env;
  const std::string path = InTheGamesFolder(env);
  fs::create_directories(fs::path(path).parent_path());
  GetParam().make(path);
  const std::string bytes = ReadFile(path);
  std::optional<Prefs> prefs;
  std::vector<std::string> warnings = WarningsDuring([&] { prefs.emplace(Prefs::Open(path)); });
  EXPECT_EQ(prefs->RefusalReason(), "");
  const std::vector<std::string> aside = SetAsideFiles(fs::path(path).parent_path().string());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), bytes);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("moved it to " + aside[0]));
  EXPECT_TRUE(prefs->Set("money", 25));
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignFileTest, testing::ValuesIn(kForeignFiles),
                         [](const testing::TestParamInfo<ForeignCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(PrefsTest, RefusesPathsWhereNoSaveCanBe) {
  const std::string folder = dir_.File("notes");
  fs::create_directory(folder);
  WriteBytes(folder + "/keep.txt", "mine");
  const std::string dangling = dir_.File("link.db");
  fs::create_symlink(dir_.File("elsewhere/target.db"), dangling);
  const std::pair<std::string, std::string> cases[] = {
      {folder, folder + " is not a save of this game (a folder, not a save file); it is left as it is"},
      {dir_.File("new") + "/", dir_.File("new") + "/ names a folder; a save is a file; it is left as it is"},
      {dangling, dangling + " is a link to a file that does not exist; it is left as it is"},
  };
  const auto before = Snapshot(dir_.Path());
  for (const auto& [path, refusal] : cases) {
    Prefs prefs = Prefs::Open(path);
    EXPECT_EQ(prefs.RefusalReason(), refusal);
    EXPECT_FALSE(prefs.Set("money", 30)) << path;
  }
  EXPECT_EQ(Snapshot(dir_.Path()), before) << "no folder made, nothing created where the link points";
}

// In the game's own folder a folder at the save path cannot be moved aside as a file
// would: it is left alone, and the game plays from memory, saying so once.
TEST_F(PrefsTest, AFolderAtTheDefaultSaveIsLeftAloneAndPlayGoesOnInMemory) {
  testing_support::ScopedEnv env;
  const std::string path = InTheGamesFolder(env);
  fs::create_directories(path);
  WriteBytes(path + "/keep.txt", "mine");
  std::vector<std::string> warnings = WarningsDuring([&] {
    Prefs prefs = Prefs::Open(path);
    EXPECT_EQ(prefs.RefusalReason(), "");
    EXPECT_FALSE(prefs.Set("money", 30));
    EXPECT_EQ(prefs.Get("money", 0), 30);
  });
  EXPECT_THAT(warnings, testing::ElementsAre("warning: cannot open save file " + path +
                                             " (it is a folder, not a save file); progress will not be saved this "
                                             "session"));
  EXPECT_EQ(ReadFile(path + "/keep.txt"), "mine");
}

// A save of ours from a newer version is that version's: refused even in the game's folder.
TEST_F(PrefsTest, ASaveFromANewerVersionIsRefusedEverywhere) {
  testing_support::ScopedEnv env;
  for (const std::string& path : {SavePath(), InTheGamesFolder(env)}) {
    SaveChangedBy("PRAGMA user_version=3")(path);
    const std::string bytes = ReadFile(path);
    {
      Prefs prefs = Prefs::Open(path);
      EXPECT_EQ(prefs.RefusalReason(), path + " was written by a newer version of the game; it is left as it is");
      EXPECT_FALSE(prefs.Set("money", 1));
    }
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_FALSE(fs::exists(path + "-wal"));
  }
}

// Saves written before the game stamped its id hold only its table: they stay ours.
TEST_F(PrefsTest, AnOlderSaveWithoutTheIdIsReadAndStamped) {
  const std::string path = SavePath();
  SaveChangedBy("PRAGMA application_id=0; PRAGMA user_version=0")(path);
  {
    Prefs prefs = Prefs::Open(path);
    EXPECT_EQ(prefs.RefusalReason(), "");
    EXPECT_EQ(prefs.Get("money", 0), 500);
    EXPECT_EQ(prefs.Get("upgrade_level", 0), 3);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &row, nullptr);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_NE(sqlite3_column_int64(row, 0), 0);
  sqlite3_finalize(row);
  sqlite3_close(db);
}

// One copy of the game owns a save: a second, by any path to the same file, is refused
// and writes nothing; once the first has ended, the save opens again.
TEST_F(PrefsTest, ASecondCopyOnTheSameSaveIsRefused) {
  const std::string path = SavePath(), link = dir_.File("link.db");
  std::optional<Prefs> first = Prefs::Open(path);
  ASSERT_TRUE(first->Set("money", 70));
  fs::create_symlink(path, link);
  for (const std::string& second : {path, link}) {
    Prefs other = Prefs::Open(second);
    EXPECT_EQ(other.RefusalReason(), second + " is in use by another copy of the game");
    EXPECT_FALSE(other.HasKey("money"));
    EXPECT_FALSE(other.Set("money", 5));
  }
  EXPECT_TRUE(first->Set("bee_count", 2));
  first.reset();
  Prefs again = Prefs::Open(path);
  EXPECT_EQ(again.RefusalReason(), "");
  EXPECT_EQ(again.Get("money", 0), 70);
}

// A player who took the write permission away: the stored progress is played, one line
// says it will not be saved, and not a byte is written (nor a log file made). The mode
// bits decide, so this holds for root too.
TEST_F(PrefsTest, AReadOnlySaveIsPlayedFromAndNeverWritten) {
  for (const bool folderReadOnly : {false, true}) {
    SCOPED_TRACE(folderReadOnly ? "folder 0555" : "file 0444");
    const std::string folder = dir_.File(folderReadOnly ? "locked" : "open"), path = folder + "/progress.db";
    fs::create_directory(folder);
    WriteSave(path);
    fs::permissions(folderReadOnly ? folder : path, fs::perms(folderReadOnly ? 0555 : 0444));
    const auto before = Snapshot(folder);
    std::vector<std::string> warnings = WarningsDuring([&] {
      Prefs prefs = Prefs::Open(path);
      EXPECT_EQ(prefs.RefusalReason(), "");
      EXPECT_EQ(prefs.Get("money", 0), 500);
      EXPECT_EQ(prefs.Get("bee_count", 0), 4);
      EXPECT_FALSE(prefs.Set("money", 600));
      EXPECT_FALSE(prefs.Set("money", 700));
      EXPECT_EQ(prefs.Get("money", 0), 700);
    });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "warning: save file " + path +
                               " cannot be written (it is read-only); playing from its progress, which will not be "
                               "saved this session");
    EXPECT_EQ(Snapshot(folder), before);
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(path, fs::perms(0644));
  }
}

// The schema version stored in the save's header.
int64_t UserVersion(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &row, nullptr);
  int64_t version = sqlite3_step(row) == SQLITE_ROW ? sqlite3_column_int64(row, 0) : -1;
  sqlite3_finalize(row);
  sqlite3_close(db);
  return version;
}

// Byte records round-trip whole, whatever they hold, beside the integers and apart from
// them: a key may name both.
TEST_F(PrefsTest, ByteRecordsSurviveReopeningBesideTheIntegers) {
  const std::string path = SavePath();
  struct Case {
    const char* key;
    std::string first, then;  // set in the first session, then in the second
  };
  const Case cases[] = {
      {"farm", RandomBytes(16 << 10), RandomBytes(300)},  // shrinks
      {"guide", "step 3", RandomBytes(40 << 10)},         // grows past a page
      {"zeros", std::string(5, '\0'), ""},                // emptied, yet stored
      {"money", "also bytes", "also bytes"},              // the integer of that name is apart
  };
  {
    Prefs prefs = Prefs::Open(path);
    ASSERT_TRUE(prefs.Set("money", 500));
    for (const Case& c : cases) ASSERT_TRUE(prefs.SetBytes(c.key, c.first)) << c.key;
    ASSERT_TRUE(prefs.SetBytes("gone", "soon"));
    prefs.EraseBytes("gone");
  }
  {
    Prefs prefs = Prefs::Open(path);
    EXPECT_EQ(prefs.Get("money", 0), 500);
    for (const Case& c : cases) {
      EXPECT_TRUE(prefs.HasBytes(c.key)) << c.key;
      EXPECT_EQ(prefs.GetBytes(c.key), c.first) << c.key;
      ASSERT_TRUE(prefs.SetBytes(c.key, c.then)) << c.key;
    }
    EXPECT_FALSE(prefs.HasBytes("gone"));
    EXPECT_FALSE(prefs.HasBytes("bee_count"));
    EXPECT_EQ(prefs.GetBytes("gone"), "");
    prefs.EraseBytes("never_set");
  }
  Prefs prefs = Prefs::Open(path);
  for (const Case& c : cases) {
    EXPECT_TRUE(prefs.HasBytes(c.key)) << c.key;
    EXPECT_EQ(prefs.GetBytes(c.key), c.then) << c.key;
  }
  EXPECT_FALSE(prefs.HasKey("guide"));
}

// A save from before byte records opens with its progress and takes them; it keeps the
// schema version an older game plays until its first record, and then carries the one
// that game refuses as newer, rather than taking the records' table for another program's.
TEST_F(PrefsTest, AnOlderSaveWithoutRecordsOpensAndTakesThem) {
  const std::string path = SavePath();
  WriteSave(path);
  ASSERT_EQ(UserVersion(path), 1);
  {
    Prefs prefs = Prefs::Open(path);
    EXPECT_EQ(prefs.RefusalReason(), "");
    EXPECT_EQ(prefs.Get("money", 0), 500);
    EXPECT_FALSE(prefs.HasBytes("farm"));
    EXPECT_TRUE(prefs.Set("money", 510));
    prefs.EraseBytes("farm");
  }
  EXPECT_EQ(UserVersion(path), 1);
  {
    Prefs prefs = Prefs::Open(path);
    EXPECT_TRUE(prefs.SetBytes("farm", "plots"));
  }
  EXPECT_EQ(UserVersion(path), 2);
  Prefs prefs = Prefs::Open(path);
  EXPECT_EQ(prefs.RefusalReason(), "");
  EXPECT_EQ(prefs.Get("money", 0), 510);
  EXPECT_EQ(prefs.GetBytes("farm"), "plots");
}

// As with Set: bytes that cannot be written are kept and played from, and reach the save
// with the next change or as the game ends, even when the first of them fails to make the
// records' table.
TEST_F(PrefsTest, BytesThatCannotBeWrittenAreKeptAndWrittenLater) {
  const std::string path = SavePath(), farm = RandomBytes(16 << 10);
  std::optional<Prefs> prefs = Prefs::Open(path);
  ASSERT_TRUE(prefs->Set("money", 25));
  {
    FullDisk full;
    EXPECT_EQ(WarningsDuring([&] { EXPECT_FALSE(prefs->SetBytes("farm", "first")); }).size(), 1u);
    EXPECT_EQ(prefs->GetBytes("farm"), "first");
    prefs.reset();  // the game ends while the disk is still full
  }
  prefs.emplace(Prefs::Open(path));
  EXPECT_FALSE(prefs->HasBytes("farm"));
  {
    FullDisk full;
    EXPECT_FALSE(prefs->SetBytes("farm", farm));
  }
  EXPECT_TRUE(prefs->Set("money", 26));  // writes the record that failed, too
  prefs.reset();
  prefs.emplace(Prefs::Open(path));
  EXPECT_EQ(prefs->GetBytes("farm"), farm);
  {
    FullDisk full;
    EXPECT_FALSE(prefs->SetBytes("farm", "last"));
    prefs->EraseBytes("farm");
    EXPECT_FALSE(prefs->HasBytes("farm"));
  }
  prefs.reset();  // the disk has room again as the game ends
  prefs.emplace(Prefs::Open(path));
  EXPECT_FALSE(prefs->HasBytes("farm"));
  EXPECT_EQ(prefs->Get("money", 0), 26);
}

// A save removed during play is made again with every record, and a read-only one gives
// its records to play from and is never written.
TEST_F(PrefsTest, RecordsFollowTheSavesFile) {
  const std::string path = SavePath();
  WriteSaveWithRecord(path);
  {
    Prefs prefs = Prefs::Open(path);
    fs::remove(path);
    EXPECT_TRUE(prefs.Set("money", 600));
  }
  fs::permissions(path, fs::perms(0444));
  const std::string bytes = ReadFile(path);
  {
    Prefs prefs = Prefs::Open(path);
    EXPECT_EQ(prefs.Get("money", 0), 600);
    EXPECT_EQ(prefs.GetBytes("farm"), std::string("plots\0cells", 11));
    EXPECT_FALSE(prefs.SetBytes("farm", "other"));
    EXPECT_EQ(prefs.GetBytes("farm"), "other");
  }
  EXPECT_EQ(ReadFile(path), bytes);
  fs::permissions(path, fs::perms(0644));
}

}  // namespace
