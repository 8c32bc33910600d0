/*
 * Adds the kernel release only when uname succeeds; a failed call still leaves an object with the
 * type.
 */
#include "platform/clients/system_facts.h"

#include <sys/utsname.h>

#include <nlohmann/json.hpp>

namespace engine {

std::string SystemFactsJson() {
  nlohmann::json facts = {{"os.type", "linux"}};
  utsname system{};
  if (uname(&system) == 0) facts["os.version"] = system.release;
  return facts.dump();
}

}  // namespace engine
