// A game that dies in a frame, of an uncaught exception or a bad memory access, leaves a
// report whose record names the engine functions it died in.
#include "platform/clients/crash_reports.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/component_type.h"
#include "platform/core/log.h"
#include "support/run_binary.h"
#include "support/scene_fixture.h"
#include "support/scoped_env.h"

namespace {
using testing_support::TempDir;

// What a component that goes wrong in its update does: a `kind` of "throw" throws what
// no callback guard catches, "fault" writes through a null pointer.
class GoesWrong : public engine::Component {
 public:
  std::string kind;
  void Update() override {
    engine::Log("about to go wrong: " + kind);
    if (kind == "throw") throw 42;
    *static_cast<volatile int*>(nullptr) = 1;
  }
  static void Reflect(engine::Fields<GoesWrong>& f) { f.Field("kind", &GoesWrong::kind); }
};
BEEYARD_COMPONENT(GoesWrong);

void* RunFrames(void* kind) {
  testing_support::SceneFixture fixture;
  fixture.Load(R"({"objects": [{"name": "Bad", "components": [{"type": "GoesWrong", "kind": ")" +
               *static_cast<std::string*>(kind) + R"("}]}]})");
  fixture.Step(3);
  return nullptr;
}

// Runs frames of a scene holding one GoesWrong in a child process; its wait status. The
// frames run on a thread of their own, where no test framework catches what they throw.
int DieInAFrame(const std::string& folder, std::string kind) {
  pid_t pid = fork();
  if (pid == 0) {
    engine::InstallCrashReports(folder, "5e5510a1d0000001");
    pthread_t thread;
    pthread_create(&thread, nullptr, RunFrames, &kind);
    pthread_join(thread, nullptr);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::map<std::string, std::string> RecordAttributes(const std::string& report) {
  nlohmann::json record = nlohmann::json::parse(engine::CrashRecord(report));
  EXPECT_EQ(record["severityText"], "FATAL");
  std::map<std::string, std::string> found;
  for (const auto& a : record["attributes"]) found[a["key"]] = a["value"]["stringValue"];
  return found;
}

TEST(CrashReports, ADeathInAFrameLeavesAReportNamingTheEngineFunctions) {
  struct Case {
    const char* kind;
    int signal;
    const char* what;
  };
  const Case cases[] = {
      {"throw", SIGABRT, "uncaught exception int"},
      {"fault", SIGSEGV, "signal SIGSEGV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    int status = DieInAFrame(dir.Path(), c.kind);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    std::vector<std::string> reports = engine::TakeCrashReports(dir.Path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(engine::TakeCrashReports(dir.Path()).empty());
    std::map<std::string, std::string> crash = RecordAttributes(reports[0]);
    EXPECT_EQ(crash["crash.what"], c.what);
    EXPECT_EQ(crash["crash.frame"], "1");
    EXPECT_EQ(crash["session.id"], "5e5510a1d0000001");
    EXPECT_NE(crash["exception.stacktrace"].find("engine::RunFrame(engine::Scene&"), std::string::npos)
        << crash["exception.stacktrace"];
    EXPECT_NE(crash["crash.log"].find(std::string("about to go wrong: ") + c.kind), std::string::npos)
        << crash["crash.log"];
  }
}

// A report as the handler writes it, from a program under a home folder with a blank in it.
TEST(CrashReports, TheRecordNamesNoFolderAndCarriesTheCrashsTime) {
  testing_support::ScopedEnv env;
  env.Set("HOME", "/home/Ann Smith/");
  const std::string report =
      "what: uncaught exception std::runtime_error: cannot open /home/Ann Smith/Games/notes.db\n"
      "time: 1767225600123456789\nsession: 00c0ffee00c0ffee\nbuild: 9a3f\n"
      "version: 1.2.0\nplatform: linux\nframe: 12\nbacktrace:\n"
      "/home/Ann Smith/Games/beeyard(_ZN6engine8RunFrameERNS_5SceneERKNS_11FrameStagesEf+0x3c) [0x5581]\n"
      "/lib/x86_64-linux-gnu/libc.so.6(+0x29d90) [0x7f12]\n"
      "[0x7ffd]\n"
      "last log lines:\n"
      "warning: outbox /mnt/data/ann/save-outbox.db is not used (another copy of the game has it open)\n"
      "warning: /home/Ann Smith/.config/beeyard/settings.conf: a folder, not a file\n"
      "beeyard: --save=~/farm/progress.db, 1/60 s a frame, see https://example.org/help/crash\n";
  nlohmann::json record = nlohmann::json::parse(engine::CrashRecord(report));
  EXPECT_EQ(record["timeUnixNano"], "1767225600123456789");
  std::map<std::string, std::string> crash = RecordAttributes(report);
  EXPECT_EQ(crash["crash.what"], "uncaught exception std::runtime_error: cannot open notes.db");
  EXPECT_EQ(crash["session.id"], "00c0ffee00c0ffee");
  EXPECT_EQ(crash["app.build_id"], "9a3f");
  EXPECT_EQ(crash["exception.stacktrace"],
            "beeyard(engine::RunFrame(engine::Scene&, engine::FrameStages const&, float)+0x3c) [0x5581]\n"
            "libc.so.6(+0x29d90) [0x7f12]\n[0x7ffd]\n");
  EXPECT_EQ(crash["crash.log"],
            "warning: outbox save-outbox.db is not used (another copy of the game has it open)\n"
            "warning: settings.conf: a folder, not a file\n"
            "beeyard: --save=progress.db, 1/60 s a frame, see https://example.org/help/crash\n");
}

TEST(CrashReports, OnlyTheNewestFewAreKept) {
  TempDir dir;
  for (int i = 10; i < 17; ++i)
    dir.Write("crash-17000000" + std::to_string(i) + "-1.txt", "what: report " + std::to_string(i));
  dir.Write("notes.txt", "not a report");
  std::vector<std::string> reports = engine::TakeCrashReports(dir.Path());
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports.front(), "what: report 16");
  EXPECT_EQ(reports.back(), "what: report 12");
  EXPECT_TRUE(engine::TakeCrashReports(dir.Path()).empty());
  EXPECT_EQ(testing_support::ReadFile(dir.File("notes.txt")), "not a report");
}

}  // namespace
