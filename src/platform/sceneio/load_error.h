#pragma once
#include <string>
#include "platform/private_header.h"

namespace engine {

// A problem in scene data at a JSON location (a JSON pointer such as /objects/2/name).
struct LoadError {
  std::string pointer;
  std::string problem;
};

}  // namespace engine
