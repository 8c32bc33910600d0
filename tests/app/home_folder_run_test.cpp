// Where the game keeps its files when HOME does not say: under the account's home from the
// password database, never in the folder it was started from; with no home at all it
// does not start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/scoped_env.h"

namespace {
using testing_support::RunBeeyardWith;
using testing_support::RunResult;
using testing_support::ScopedEnv;
using testing_support::TempDir;

constexpr uid_t kNobody = 65534;     // home /nonexistent in the password database
constexpr uid_t kNoAccount = 54321;  // no entry there at all

// The game started from `folder` (open to everyone) as the user `uid`.
RunResult RunAs(uid_t uid, const std::string& folder) {
  return RunBeeyardWith({"--headless", "--frames", "5"},
                        {[uid, folder] {
                           if (chdir(folder.c_str()) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(126);
                         },
                         {}});
}

TEST(HomeFolderRun, WithoutHomeTheAccountsHomeIsUsedOrTheGameDoesNotStart) {
  if (geteuid() != 0) GTEST_SKIP() << "runs the game as other users, which takes root";
  TempDir dir;
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  ScopedEnv env;
  env.Unset("XDG_DATA_HOME").Unset("XDG_STATE_HOME").Unset("XDG_CONFIG_HOME");
  for (const char* home : {static_cast<const char*>(nullptr), "relative/home"}) {
    SCOPED_TRACE(home ? std::string("HOME=") + home : "HOME unset");
    if (home) {
      env.Set("HOME", home);
    } else {
      env.Unset("HOME");
    }
    RunResult played = RunAs(kNobody, dir.Path());
    EXPECT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(played.err.find("/nonexistent/.config/beeyard/settings.conf"), std::string::npos) << played.err;
    EXPECT_NE(played.err.find("/nonexistent/.local/share/beeyard"), std::string::npos) << played.err;

    RunResult refused = RunAs(kNoAccount, dir.Path());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err,
              "beeyard: HOME is unset or not an absolute path, and the password database gives this account no home "
              "folder; set HOME to the folder the game may keep its files under\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "nothing is made where the game was started";
  }
}

}  // namespace
