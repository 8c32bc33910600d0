#pragma once
// A small HTTP server on 127.0.0.1 (an ephemeral port) for the clients' tests: it records
// every request it is sent and answers each the way the test asks.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class HttpReceiver {
 public:
  enum class Mode { Answer, Hang };  // Hang: read the request, never answer

  struct Request {
    std::string method;
    std::string target;                          // the path and query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::chrono::steady_clock::time_point at;
  };

  // Listens on `port`, or on a free one when 0.
  explicit HttpReceiver(int port = 0);
  ~HttpReceiver();
  HttpReceiver(const HttpReceiver&) = delete;
  HttpReceiver& operator=(const HttpReceiver&) = delete;

  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // `headers`: more lines of the answer's head, "Name: value" each.
  void AnswerWith(int status, std::string body = "{}", std::vector<std::string> headers = {});
  void HangUp() { SetMode(Mode::Hang); }

  std::vector<Request> Requests();
  // Waits until at least `count` requests came, at most `limit`; whether they did.
  bool WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

  // A port nobody listens on (as far as one can tell): a receiver that is down.
  static int UnusedPort();

 private:
  void SetMode(Mode mode);
  void Serve();
  void Handle(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::mutex lock_;
  std::condition_variable arrived_;
  Mode mode_ = Mode::Answer;
  int status_ = 200;
  std::string answer_ = "{}";
  std::vector<std::string> answerHeaders_;
  bool stopping_ = false;
  std::vector<Request> requests_;
  std::vector<int> held_;  // connections left hanging
  std::thread thread_;
};

}  // namespace testing_support
