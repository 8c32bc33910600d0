/*
 * Posts a request through the page's script and brings the answer back to the frame.
 * PostInBackground stores the callback in Waiting() under a fresh id and passes that id to
 * beeyard_http_post; beeyard_http_answer is called with the same id, takes the callback out and
 * queues it with PostToFrame.
 */
#include <emscripten/emscripten.h>

#include <map>

#include "platform/clients/frame_answers.h"
#include "platform/clients/http_post.h"

extern "C" void beeyard_http_post(int id, const char* url, const char* header, const char* value, const char* body,
                                  int timeoutMs);

namespace engine {
namespace {

std::map<int, std::function<void(const HttpAnswer&)>>& Waiting() {
  static std::map<int, std::function<void(const HttpAnswer&)>> waiting;
  return waiting;
}

}  // namespace

void PostInBackground(const HttpRequest& request, std::function<void(const HttpAnswer&)> done) {
  static int lastId = 0;
  int id = ++lastId;
  if (!IsPostableUrl(request.url)) {
    HttpAnswer refused;
    refused.error = "not an http or https address";
    PostToFrame([done = std::move(done), refused] { done(refused); });
    return;
  }
  std::string header = request.headers.empty() ? "X-Beeyard: 1" : request.headers.front();
  size_t colon = header.find(": ");
  // Cut at the first ": ", so "A: b: c" gives the name "A" and the value "b: c"; without a
  // separator the whole text is the name and the value is empty.
  std::string name = header.substr(0, colon), value = colon == std::string::npos ? "" : header.substr(colon + 2);
  Waiting()[id] = std::move(done);
  beeyard_http_post(id, request.url.c_str(), name.c_str(), value.c_str(), request.body.c_str(),
                    static_cast<int>(request.timeoutMs));
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void beeyard_http_answer(int id, int status, const char* body, const char* error,
                                                         const char* retryAfter) {
  auto& waiting = engine::Waiting();
  auto found = waiting.find(id);
  if (found == waiting.end()) return;
  engine::HttpAnswer answer{status, body, error, retryAfter};
  std::function<void(const engine::HttpAnswer&)> done = std::move(found->second);
  // The entry goes before the callback is queued, so a second answer for the same id finds nothing
  // and is ignored.
  waiting.erase(found);
  engine::PostToFrame([done = std::move(done), answer] { done(answer); });
}
