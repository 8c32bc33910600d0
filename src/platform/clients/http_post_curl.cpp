// The desktop's POST on libcurl: one easy handle per request, on the calling worker thread.
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/clients/http_post.h"

namespace engine {
namespace {

constexpr size_t kMaxAnswerBytes = 64 * 1024;

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

size_t KeepAnswer(char* data, size_t size, size_t count, void* answer) {
  std::string& text = *static_cast<std::string*>(answer);
  size_t bytes = size * count;
  text.append(data, std::min(bytes, kMaxAnswerBytes - std::min(kMaxAnswerBytes, text.size())));
  return bytes;
}

struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// How often a waiting request looks at its cancel flag: a game that quits or stops sharing
// must not wait for a server.
constexpr int kCancelCheckMs = 10;

// Runs the transfer to its end, or until `cancel`; the result of the transfer.
CURLcode Perform(CURL* c, const std::atomic<bool>& cancel) {
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (running > 0 && !cancel.load()) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running > 0) curl_multi_poll(multi.get(), nullptr, 0, kCancelCheckMs, nullptr);
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }
  curl_multi_remove_handle(multi.get(), c);
  return result;
}

// curl_global_init is not thread-safe: the first request does it, under a lock.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpAnswer PostAndWait(const HttpRequest& request, const std::atomic<bool>& cancel) {
  HttpAnswer answer;
  if (!IsPostableUrl(request.url)) {
    answer.error = "not an http or https address";
    return answer;
  }
  InitCurlOnce();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    answer.error = "the HTTP library could not start";
    return answer;
  }
  curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
  for (const std::string& header : request.headers) list = curl_slist_append(list, header.c_str());
  std::unique_ptr<curl_slist, HeaderListDeleter> headers(list);
  char error[CURL_ERROR_SIZE] = "";
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, std::max(1L, request.timeoutMs));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, KeepAnswer);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  CURLcode result = Perform(c, cancel);
  if (result != CURLE_OK) {
    answer.error = result == CURLE_ABORTED_BY_CALLBACK ? "given up" : error[0] ? error : curl_easy_strerror(result);
    answer.body.clear();
    return answer;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  return answer;
}

}  // namespace engine
