// The analytics sender against a local receiver: batches as OpenTelemetry logs, the key in
// a header, retries spaced out, a refusal that ends sending, a server that never answers,
// and the sharing switch.
#include "platform/clients/log_sender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/clients/clients_session.h"
#include "platform/clients/frame_answers.h"
#include "platform/clients/otlp_logs.h"
#include "platform/clients/outbox.h"
#include "support/http_receiver.h"
#include "support/run_binary.h"

namespace {
using engine::LogSender;
using engine::OtlpLogRecord;
using testing_support::HttpReceiver;
using testing_support::TempDir;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The tests search for this text in request bodies, the outbox file and warnings, where it must
// not turn up.
constexpr const char* kKey = "K3YK3YK3YK3YK3YK3Y42";

class LogSenderTest : public testing::Test {
 protected:
  // The outbox belongs to the save file's path, so a temporary folder keeps the tests from seeing
  // each other's records.
  LogSenderTest() { engine::BeginClientsSession(dir_.File("save.db")); }
  // The notes of this test's senders wait for a frame: they run now, while the test is here.
  ~LogSenderTest() override { engine::RunFrameAnswers(); }

  // The default first retry is long enough that tests which are not about retries see no second
  // request. The receiver's address is filled in here, so each sender talks only to this test's
  // receiver.
  std::unique_ptr<LogSender> Sender(long firstRetryMs = 2000) {
    LogSender::Config config;
    config.url = receiver_.Url() + "/v1/logs";
    config.keyHeader = std::string("X-Api-Key: ") + kKey;
    config.timings.timeoutMs = 3000;
    config.timings.firstRetryMs = firstRetryMs;
    config.note = [this](bool warning, const std::string& line) { (warning ? warnings_ : notes_).push_back(line); };
    return std::make_unique<LogSender>(std::move(config));
  }

  // What the outbox holds once the sender has let go of it.
  size_t OutboxSize() {
    std::string warning;
    size_t size = engine::OpenClientsOutbox(warning)->Size();
    // An outbox that opened with a warning would make the size below meaningless.
    EXPECT_EQ(warning, "");
    return size;
  }

  static void AddEvents(LogSender& sender, int count) {
    for (int i = 0; i < count; ++i)
      sender.Add(
          OtlpLogRecord("test.event", {{"install.id", "test"}, {"session.id", "test"}, {"n", std::to_string(i)}}));
  }

  TempDir dir_;
  HttpReceiver receiver_;
  std::vector<std::string> notes_, warnings_;
};

// Checks the shape of each record on the way to the count. The at() calls throw on a missing
// field, so a malformed body fails the test instead of counting as zero. The time is expected as a
// string because OTLP's JSON form writes 64-bit integers that way.
size_t LogRecordsIn(const std::string& body) {
  nlohmann::json parsed = nlohmann::json::parse(body);
  size_t count = 0;
  for (const auto& resource : parsed.at("resourceLogs")) {
    EXPECT_EQ(resource.at("resource").at("attributes").at(0).at("value").at("stringValue"), "beeyard");
    for (const auto& scope : resource.at("scopeLogs")) {
      for (const auto& record : scope.at("logRecords")) {
        EXPECT_TRUE(record.at("timeUnixNano").is_string());
        EXPECT_TRUE(record.at("severityNumber").is_number_integer());
        EXPECT_EQ(record.at("body").at("stringValue"), "test.event");
        ++count;
      }
    }
  }
  return count;
}

TEST_F(LogSenderTest, DeliversTheRecordsAsOtlpLogsWithTheKeyOnlyInAHeader) {
  auto sender = Sender();
  AddEvents(*sender, 3);
  sender->Finish();
  std::vector<HttpReceiver::Request> requests = receiver_.Requests();
  ASSERT_FALSE(requests.empty());
  // The records may arrive in one batch or several, so they are summed over all requests.
  size_t records = 0;
  for (const HttpReceiver::Request& request : requests) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/v1/logs");
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    EXPECT_EQ(request.headers.at("x-api-key"), kKey);
    EXPECT_EQ(request.body.find(kKey), std::string::npos);
    records += LogRecordsIn(request.body);
  }
  EXPECT_EQ(records, 3u);
  // The sender must be gone before its outbox is opened again to be counted.
  sender.reset();
  EXPECT_EQ(OutboxSize(), 0u);
  EXPECT_EQ(testing_support::ReadFile(engine::OutboxPathFor(dir_.File("save.db"))).find(kKey), std::string::npos);
}

TEST_F(LogSenderTest, NetworkErrorsAndABusyCollectorAreRetriedAfterGrowingWaits) {
  receiver_.AnswerWith(503);
  auto sender = Sender(40);
  AddEvents(*sender, 2);
  ASSERT_TRUE(receiver_.WaitFor(5));
  std::vector<HttpReceiver::Request> requests = receiver_.Requests();
  // Each wait is between half and the whole of a doubling time, so no wait is shorter
  // than the one before (a few milliseconds of scheduling aside).
  std::vector<double> gaps;
  for (size_t i = 1; i < 5; ++i)
    gaps.push_back(std::chrono::duration<double, std::milli>(requests[i].at - requests[i - 1].at).count());
  EXPECT_GE(gaps[0], 18.0);
  for (size_t i = 1; i < gaps.size(); ++i) EXPECT_GE(gaps[i], gaps[i - 1] - 8.0) << "gap " << i;
  EXPECT_GE(gaps.back(), 140.0);

  EXPECT_EQ(OutboxSize(), 2u);

  receiver_.AnswerWith(200);
  ASSERT_TRUE(receiver_.WaitFor(6, milliseconds(3000)));
  sender.reset();
  EXPECT_EQ(OutboxSize(), 0u);
  EXPECT_EQ(receiver_.Requests().size(), 6u);
}

TEST_F(LogSenderTest, ARefusalDropsThatBatchWithOneWarningAndEndsSending) {
  receiver_.AnswerWith(401, R"({"error":"unknown key"})");
  auto sender = Sender(20);
  AddEvents(*sender, 3);
  ASSERT_TRUE(receiver_.WaitFor(1));
  // With a first retry of 20 ms, a sender that tried again after the refusal would do so well
  // within these pauses.
  std::this_thread::sleep_for(milliseconds(100));
  AddEvents(*sender, 2);  // kept for the next launch, not sent into the same refusal
  std::this_thread::sleep_for(milliseconds(200));
  sender.reset();
  // Hands over the warning, which has been waiting for a frame.
  engine::RunFrameAnswers();
  EXPECT_EQ(receiver_.Requests().size(), 1u);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("HTTP 401"), std::string::npos) << warnings_[0];
  EXPECT_EQ(warnings_[0].find(kKey), std::string::npos);
  // The three refused records are gone; the two added afterwards remain.
  EXPECT_EQ(OutboxSize(), 2u);
}

// Held by the hung request, adding events or finishing would wait out its 3-second timeout;
// the bounds leave a busy machine room below that.
TEST_F(LogSenderTest, AServerThatNeverAnswersHoldsNeitherTheGameNorItsExit) {
  receiver_.HangUp();
  auto sender = Sender();
  AddEvents(*sender, 1);
  ASSERT_TRUE(receiver_.WaitFor(1));
  Clock::time_point start = Clock::now();
  AddEvents(*sender, 500);
  EXPECT_LT(Clock::now() - start, milliseconds(250));
  start = Clock::now();
  sender->Finish();
  auto exit = Clock::now() - start;
  EXPECT_GE(exit, milliseconds(450));
  EXPECT_LT(exit, milliseconds(1000));
  sender.reset();
  EXPECT_EQ(OutboxSize(), 501u);
}

TEST_F(LogSenderTest, SharingOffGivesUpTheRequestAndEmptiesTheOutbox) {
  receiver_.HangUp();
  auto sender = Sender();
  AddEvents(*sender, 4);
  ASSERT_TRUE(receiver_.WaitFor(1));
  Clock::time_point start = Clock::now();
  sender->SetSharing(false);
  AddEvents(*sender, 2);
  sender->Finish();
  // Well under the half second that Finish allows a hanging request, so the request must have been
  // dropped rather than waited for.
  EXPECT_LT(Clock::now() - start, milliseconds(200));
  sender.reset();
  // Both the four records stored before the switch and the two added after it are gone.
  EXPECT_EQ(OutboxSize(), 0u);
  EXPECT_EQ(receiver_.Requests().size(), 1u);
}

}  // namespace
