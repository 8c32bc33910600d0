/*
 * Turns a host name into a comma-separated list of numeric addresses by running the blocking
 * getaddrinfo on a detached thread. The caller polls for the outcome, its cancel flag and its
 * deadline. Both sides meet in one reference-counted state, whose mutex guards the result and the
 * flag that announces it.
 */
#include "platform/clients/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting request looks at its cancel flag.
constexpr auto kCancelCheck = std::chrono::milliseconds(10);

// Shared by the request and the lookup's thread, so that whichever is last frees it.
struct Lookup {
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  Result<std::string> found = Failure{""};
};

std::string Numeric(const addrinfo& entry) {
  char text[INET6_ADDRSTRLEN] = "";
  if (entry.ai_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry.ai_addr)->sin_addr, text, sizeof text);
    return text;
  }
  inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(entry.ai_addr)->sin6_addr, text, sizeof text);
  return "[" + std::string(text) + "]";
}

Result<std::string> Resolve(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once per type, which would put
  // duplicates in the result.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* entries = nullptr;
  std::string addresses;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &entries) == 0) {
    for (const addrinfo* entry = entries; entry; entry = entry->ai_next) {
      if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
      addresses += (addresses.empty() ? "" : ",") + Numeric(*entry);
    }
    freeaddrinfo(entries);
  }
  if (addresses.empty()) return Failure{"Could not resolve host: " + host};
  return addresses;
}

}  // namespace

Result<std::string> LookUpHost(const std::string& host, Clock::time_point deadline, const std::atomic<bool>& cancel) {
  auto lookup = std::make_shared<Lookup>();
  Clock::time_point start = Clock::now();
  try {
    // Captures copies, since the caller may have returned, and its `host` be gone, while this
    // thread still resolves.
    std::thread([lookup, host] {
      Result<std::string> found = Resolve(host);
      // Locked only after Resolve returns; held during it, the lock would keep the caller from
      // checking `cancel` and `deadline`.
      std::lock_guard<std::mutex> held(lookup->lock);
      lookup->found = std::move(found);
      lookup->done = true;
      lookup->ended.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return Failure{"the host name could not be looked up (no thread)"};
  }
  std::unique_lock<std::mutex> held(lookup->lock);
  // `done` is tested first, so a finished lookup wins over a cancel or deadline noticed at the
  // same moment.
  while (!lookup->done) {
    Clock::time_point now = Clock::now();
    if (cancel.load()) return Failure{"given up"};
    if (now >= deadline) {
      auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
      return Failure{"Resolving timed out after " + std::to_string(waited) + " milliseconds"};
    }
    // Releases the lock while waiting, so the thread can store its result. With 3 ms left it waits
    // 3 ms, not 10.
    lookup->ended.wait_for(held, std::min<Clock::duration>(kCancelCheck, deadline - now));
  }
  return lookup->found;
}

}  // namespace engine
