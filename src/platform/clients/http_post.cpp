/*
 * Decides which addresses may be posted to and words a failed answer.
 */
#include "platform/clients/http_post.h"

namespace engine {

bool IsPostableUrl(const std::string& url) {
  for (const char* scheme : {"http://", "https://"}) {
    std::string_view prefix(scheme);
    if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0 && url[prefix.size()] != '/') {
      return true;
    }
  }
  return false;
}

std::string HttpAnswer::Failure() const {
  if (status == 0) return "no answer: " + error;
  return "the service answered HTTP " + std::to_string(status);
}

}  // namespace engine
