/*
 * Runs a small HTTP server on the loopback address, so a test can see what a client sent and
 * choose what it gets back. One background thread accepts connections and handles them one after
 * another: it reads a whole request, parses and stores it, wakes waiting tests, then replies or
 * leaves the client hanging. The test's thread and the server's share the stored requests, the
 * mode and the prepared answer, all guarded by one mutex. Destruction stops the thread before
 * closing the sockets it uses.
 */
#include "support/http_receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace testing_support {
namespace {

std::string Lower(std::string text) {
  // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
  // char above 127 may be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Reads until the headers and the body of Content-Length are in; false when the peer left first.
bool ReadRequest(int connection, std::string& raw, size_t& headerEnd, size_t& bodyLength) {
  char buffer[4096];
  headerEnd = std::string::npos;
  while (true) {
    // Searches only until the blank line is found, so the length is parsed once. The 15 below
    // skips "content-length:"; without that header the body counts as empty.
    if (headerEnd == std::string::npos && (headerEnd = raw.find("\r\n\r\n")) != std::string::npos) {
      std::string head = Lower(raw.substr(0, headerEnd));
      size_t at = head.find("content-length:");
      bodyLength = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
    }
    // The 4 is the blank line's "\r\n\r\n": with headerEnd 80 and a body of 20, 104 bytes must be
    // in.
    if (headerEnd != std::string::npos && raw.size() >= headerEnd + 4 + bodyLength) return true;
    pollfd wait{connection, POLLIN, 0};
    // The two seconds limit each silence, not the whole request.
    if (poll(&wait, 1, 2000) <= 0) return false;
    ssize_t got = read(connection, buffer, sizeof buffer);
    if (got <= 0) return false;
    raw.append(buffer, static_cast<size_t>(got));
  }
}

HttpReceiver::Request Parse(const std::string& raw, size_t headerEnd, size_t bodyLength) {
  HttpReceiver::Request request;
  request.at = std::chrono::steady_clock::now();
  size_t lineEnd = raw.find("\r\n");
  std::string first = raw.substr(0, lineEnd);
  size_t space = first.find(' ');
  request.method = first.substr(0, space);
  // The target lies between the first and last space: in "POST /v1/logs HTTP/1.1" these are at 4
  // and 13, giving 8 characters from 5.
  request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
  for (size_t at = lineEnd + 2; at < headerEnd;) {
    size_t end = raw.find("\r\n", at);
    std::string line = raw.substr(at, end - at);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      size_t value = line.find_first_not_of(' ', colon + 1);
      // Names are stored in lower case, so tests look them up that way; a repeated header keeps
      // its last value.
      request.headers[Lower(line.substr(0, colon))] = value == std::string::npos ? "" : line.substr(value);
    }
    at = end + 2;
  }
  request.body = raw.substr(headerEnd + 4, bodyLength);
  return request;
}

// Port 0 lets the system pick a free one; getsockname then tells which, and `chosen` returns it.
int Listen(int port, int& chosen) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 16) != 0) {
    close(fd);
    throw std::runtime_error("the test receiver cannot listen on port " + std::to_string(port));
  }
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  chosen = ntohs(address.sin_port);
  return fd;
}

// Every logs body a test's collector gets joins the run's folder, which the otlp_schema
// test checks against OpenTelemetry's schema once every test is done.
void KeepLogsBody(const HttpReceiver::Request& request) {
  constexpr std::string_view kLogs = "/v1/logs";
  // The query is dropped first, and only the path's end is compared, so a prefix before /v1/logs
  // still matches.
  std::string_view path = std::string_view(request.target).substr(0, request.target.find('?'));
  if (request.method != "POST" || path.size() < kLogs.size() || path.substr(path.size() - kLogs.size()) != kLogs)
    return;
  // Atomic because each receiver calls this from its own thread. With the process id in the name,
  // test programs running side by side don't overwrite each other's files.
  static std::atomic<int> count{0};
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
  // Parameterized tests have '/' in their names, which would otherwise be taken for a folder.
  std::replace(name.begin(), name.end(), '/', '_');
  std::ofstream(std::string(BEEYARD_TEST_OTLP_BODIES) + "/" + name + "-" + std::to_string(getpid()) + "-" +
                std::to_string(count++) + ".json")
      << request.body;
}

}  // namespace

HttpReceiver::HttpReceiver(int port) {
  // The socket listens before the thread starts, so a client may connect as soon as the
  // constructor returns.
  listener_ = Listen(port, port_);
  thread_ = std::thread([this] { Serve(); });
}

HttpReceiver::~HttpReceiver() {
  {
    // The lock must be released before the join, as Serve takes it to see the flag. Afterwards the
    // thread is gone and held_ needs no lock.
    std::lock_guard<std::mutex> held(lock_);
    stopping_ = true;
  }
  thread_.join();
  for (int connection : held_) close(connection);
  close(listener_);
}

int HttpReceiver::UnusedPort() {
  int port = 0;
  // Closed at once, so nothing of this receiver listens on the returned port.
  close(Listen(0, port));
  return port;
}

void HttpReceiver::AnswerWith(int status, std::string body, std::vector<std::string> headers) {
  std::lock_guard<std::mutex> held(lock_);
  // Also ends Hang for later requests; connections already held stay unanswered.
  mode_ = Mode::Answer;
  status_ = status;
  answer_ = std::move(body);
  answerHeaders_ = std::move(headers);
}

void HttpReceiver::SetMode(Mode mode) {
  std::lock_guard<std::mutex> held(lock_);
  mode_ = mode;
}

std::vector<HttpReceiver::Request> HttpReceiver::Requests() {
  std::lock_guard<std::mutex> held(lock_);
  return requests_;
}

bool HttpReceiver::WaitFor(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> held(lock_);
  // Counts all requests since construction, so it returns at once if enough are already in, and
  // false when the limit passes first.
  return arrived_.wait_for(held, limit, [&] { return requests_.size() >= count; });
}

void HttpReceiver::Serve() {
  while (true) {
    {
      std::lock_guard<std::mutex> held(lock_);
      if (stopping_) return;
    }
    pollfd wait{listener_, POLLIN, 0};
    // Waking every 20 ms lets the loop notice stopping_ even when no client connects.
    if (poll(&wait, 1, 20) <= 0) continue;
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) Handle(connection);
  }
}

void HttpReceiver::Handle(int connection) {
  std::string raw;
  size_t headerEnd = 0, bodyLength = 0;
  if (!ReadRequest(connection, raw, headerEnd, bodyLength)) {
    close(connection);
    return;
  }
  std::unique_lock<std::mutex> held(lock_);
  requests_.push_back(Parse(raw, headerEnd, bodyLength));
  KeepLogsBody(requests_.back());
  // Waiters wake before the reply is sent, so a test may see the request before its client has the
  // answer.
  arrived_.notify_all();
  if (mode_ == Mode::Hang) {
    held_.push_back(connection);
    return;
  }
  std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Test\r\nContent-Type: application/json\r\n";
  for (const std::string& header : answerHeaders_) reply += header + "\r\n";
  reply += "Content-Length: " + std::to_string(answer_.size()) + "\r\nConnection: close\r\n\r\n" + answer_;
  // The reply is built under the lock but written without it, so a slow client doesn't block the
  // test's calls.
  held.unlock();
  ssize_t ignored = write(connection, reply.data(), reply.size());
  (void)ignored;
  close(connection);
}

}  // namespace testing_support
