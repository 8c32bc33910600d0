// The desktop's POST on libcurl: one easy handle per request, on the calling worker thread.
// The library is opened when the clients first post, not when the game starts: most runs
// never post, and it brings two dozen libraries of its own to be loaded and linked first.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/clients/host_lookup.h"
#include "platform/clients/http_post.h"
#include "platform/clients/otlp_logs.h"

namespace engine {
namespace {

constexpr size_t kMaxAnswerBytes = 64 * 1024;
constexpr size_t kMaxRetryAfterBytes = 64;

// The calls the POST makes, found in the library once it is open.
struct Curl {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL* curl);
  CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
  const char* (*easy_strerror)(CURLcode code);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* curl);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* curl);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
  CURLMcode (*multi_cleanup)(CURLM* multi);
  CURLU* (*url)();
  void (*url_cleanup)(CURLU* url);
  CURLUcode (*url_set)(CURLU* url, CURLUPart part, const char* text, unsigned int flags);
  CURLUcode (*url_get)(const CURLU* url, CURLUPart part, char** text, unsigned int flags);
  void (*free)(void* text);
};

template <typename Call>
bool Find(void* library, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  return call != nullptr;
}

Curl Bound(void* library) {
  Curl c{};
  bool found =
      Find(library, "curl_global_init", c.global_init) && Find(library, "curl_easy_init", c.easy_init) &&
      Find(library, "curl_easy_cleanup", c.easy_cleanup) && Find(library, "curl_easy_setopt", c.easy_setopt) &&
      Find(library, "curl_easy_getinfo", c.easy_getinfo) && Find(library, "curl_easy_strerror", c.easy_strerror) &&
      Find(library, "curl_slist_append", c.slist_append) && Find(library, "curl_slist_free_all", c.slist_free_all) &&
      Find(library, "curl_multi_init", c.multi_init) && Find(library, "curl_multi_add_handle", c.multi_add_handle) &&
      Find(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
      Find(library, "curl_multi_perform", c.multi_perform) && Find(library, "curl_multi_poll", c.multi_poll) &&
      Find(library, "curl_multi_info_read", c.multi_info_read) &&
      Find(library, "curl_multi_cleanup", c.multi_cleanup) && Find(library, "curl_url", c.url) &&
      Find(library, "curl_url_cleanup", c.url_cleanup) && Find(library, "curl_url_set", c.url_set) &&
      Find(library, "curl_url_get", c.url_get) && Find(library, "curl_free", c.free);
  return found ? c : Curl{};
}

// Null when the library cannot be opened or started: then nothing is sent. Opened and
// started (curl_global_init, which is not thread-safe) once, by the first request.
const Curl* OpenCurl() {
  static const Curl curl = [] {
    void* library = dlopen(BEEYARD_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    Curl c = library ? Bound(library) : Curl{};
    return c.global_init && c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? c : Curl{};
  }();
  return curl.global_init ? &curl : nullptr;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { OpenCurl()->easy_cleanup(curl); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { OpenCurl()->slist_free_all(list); }
};

size_t KeepAnswer(char* data, size_t size, size_t count, void* answer) {
  std::string& text = *static_cast<std::string*>(answer);
  size_t bytes = size * count;
  text.append(data, std::min(bytes, kMaxAnswerBytes - std::min(kMaxAnswerBytes, text.size())));
  return bytes;
}

// Keeps the Retry-After header of the final answer (an interim "100 Continue" comes first
// with headers of its own).
size_t KeepRetryAfter(char* data, size_t size, size_t count, void* retryAfter) {
  std::string& kept = *static_cast<std::string*>(retryAfter);
  std::string_view line(data, size * count);
  constexpr std::string_view kName = "retry-after:";
  auto sameLetter = [](char name, char got) { return name == std::tolower(static_cast<unsigned char>(got)); };
  if (line.rfind("HTTP/", 0) == 0) {
    kept.clear();
  } else if (line.size() > kName.size() && std::equal(kName.begin(), kName.end(), line.begin(), sameLetter)) {
    std::string_view value = line.substr(kName.size());
    constexpr const char* kBlanks = " \t\r\n";
    size_t first = value.find_first_not_of(kBlanks);
    value = first == std::string_view::npos ? std::string_view()
                                            : value.substr(first, value.find_last_not_of(kBlanks) - first + 1);
    kept = value.substr(0, kMaxRetryAfterBytes);
  }
  return size * count;
}

struct MultiDeleter {
  void operator()(CURLM* multi) const { OpenCurl()->multi_cleanup(multi); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { OpenCurl()->url_cleanup(url); }
};

// The URL's host and port as the library reads them (the default port filled in).
struct Target {
  std::string host, port;
};

std::optional<Target> TargetOf(const Curl& api, const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(api.url());
  char* host = nullptr;
  char* port = nullptr;
  if (!parsed || api.url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      api.url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    return std::nullopt;
  }
  Target target{host, ""};
  api.free(host);
  if (api.url_get(parsed.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) != CURLUE_OK) return std::nullopt;
  target.port = port;
  api.free(port);
  return target;
}

bool IsAddress(const std::string& host) {
  unsigned char bytes[sizeof(in6_addr)];
  if (inet_pton(AF_INET, host.c_str(), bytes) == 1) return true;
  return host.size() > 2 && host.front() == '[' &&
         inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), bytes) == 1;
}

using ResolveEntries = std::unique_ptr<curl_slist, HeaderListDeleter>;

// The library's resolve list for the request's host ("host:port:addresses"), looked up
// here so that the library itself never looks the name up; none for a numeric host. Fails
// when the name has no addresses by `deadline`.
Result<ResolveEntries> ResolveList(const Curl& api, const std::string& url,
                                   std::chrono::steady_clock::time_point deadline, const std::atomic<bool>& cancel) {
  std::optional<Target> target = TargetOf(api, url);
  if (!target || IsAddress(target->host)) return ResolveEntries();  // the library says what is wrong with it
  Result<std::string> addresses = LookUpHost(target->host, deadline, cancel);
  if (!addresses) return Failure{addresses.Error()};
  std::string entry = target->host + ":" + target->port + ":" + *addresses;
  return ResolveEntries(api.slist_append(nullptr, entry.c_str()));
}

// How often a waiting request looks at its cancel flag: a game that quits or stops sharing
// must not wait for a server.
constexpr int kCancelCheckMs = 10;

// Runs the transfer to its end, or until `cancel`; the result of the transfer.
CURLcode Perform(const Curl& api, CURL* c, const std::atomic<bool>& cancel) {
  std::unique_ptr<CURLM, MultiDeleter> multi(api.multi_init());
  if (!multi || api.multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (running > 0 && !cancel.load()) {
    if (api.multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running > 0) api.multi_poll(multi.get(), nullptr, 0, kCancelCheckMs, nullptr);
  }
  int queued = 0;
  while (CURLMsg* message = api.multi_info_read(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }
  api.multi_remove_handle(multi.get(), c);
  return result;
}

}  // namespace

HttpAnswer PostAndWait(const HttpRequest& request, const std::atomic<bool>& cancel) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.timeoutMs);
  HttpAnswer answer;
  if (!IsPostableUrl(request.url)) {
    answer.error = "not an http or https address";
    return answer;
  }
  const Curl* api = OpenCurl();
  std::unique_ptr<CURL, CurlDeleter> curl(api ? api->easy_init() : nullptr);
  if (!curl) {
    answer.error = "the HTTP library could not start";
    return answer;
  }
  Result<ResolveEntries> resolve = ResolveList(*api, request.url, deadline, cancel);
  if (!resolve) {
    answer.error = resolve.Error();
    return answer;
  }
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  curl_slist* list = api->slist_append(nullptr, "Content-Type: application/json");
  for (const std::string& header : request.headers) list = api->slist_append(list, header.c_str());
  std::unique_ptr<curl_slist, HeaderListDeleter> headers(list);
  char error[CURL_ERROR_SIZE] = "";
  CURL* c = curl.get();
  api->easy_setopt(c, CURLOPT_URL, request.url.c_str());
  api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(c, CURLOPT_RESOLVE, resolve->get());
  // A proxy's name is still the library's to look up: where it can, it leaves that lookup
  // behind rather than wait for it when a request is given up.
  api->easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);
  api->easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  // Both services see which game and version asks; nothing of the player's.
  const std::string userAgent = GameUserAgent();
  api->easy_setopt(c, CURLOPT_USERAGENT, userAgent.c_str());
  api->easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
  api->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  api->easy_setopt(c, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(left.count())));
  api->easy_setopt(c, CURLOPT_WRITEFUNCTION, KeepAnswer);
  api->easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
  api->easy_setopt(c, CURLOPT_HEADERFUNCTION, KeepRetryAfter);
  api->easy_setopt(c, CURLOPT_HEADERDATA, &answer.retryAfter);
  api->easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  CURLcode result = Perform(*api, c, cancel);
  if (result != CURLE_OK) {
    answer.error = result == CURLE_ABORTED_BY_CALLBACK ? "given up" : error[0] ? error : api->easy_strerror(result);
    answer.body.clear();
    answer.retryAfter.clear();
    return answer;
  }
  api->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  return answer;
}

}  // namespace engine
