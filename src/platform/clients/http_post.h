#pragma once
#include "platform/private_header.h"
// One HTTP POST of a JSON body, the clients' only way out of the machine. Only http and
// https addresses are used, redirects are not followed (a key header must not travel on
// to another host), and an answer is read up to a small size.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
  std::string url;
  std::vector<std::string> headers;  // "Name: value"; the service keys travel only here
  std::string body;
  long timeoutMs = 10000;  // the whole exchange, connecting included
};

struct HttpAnswer {
  long status = 0;         // 0: no answer (error says why)
  std::string body;        // the answer's text
  std::string error;       // for a log line: what went wrong, never a header or the body sent
  std::string retryAfter;  // the answer's Retry-After header as sent, when it has one
  bool Delivered() const { return status >= 200 && status < 300; }
  // A failure worth the same request later: no answer, or a service that is busy (429) or
  // down for now (502, 503, 504). Any other answer the same request would get again.
  bool Retryable() const { return status == 0 || status == 429 || (status >= 502 && status <= 504); }
  // What went wrong, for a failure callback or a warning.
  std::string Failure() const;
};

// True for the addresses the clients may post to: http:// or https:// and a host.
bool IsPostableUrl(const std::string& url);

#ifdef __EMSCRIPTEN__
// The web's POST (the browser's fetch): returns at once; `done` runs between frames with
// the answer. Only the first header is sent besides the JSON content type.
void PostInBackground(const HttpRequest& request, std::function<void(const HttpAnswer&)> done);
#else
// The desktop's blocking POST (libcurl), for the clients' worker threads only: waits for the
// answer at most request.timeoutMs and gives up at once when `cancel` turns true.
HttpAnswer PostAndWait(const HttpRequest& request, const std::atomic<bool>& cancel);
#endif

}  // namespace engine
