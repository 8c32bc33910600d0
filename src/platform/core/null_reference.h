#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when game code uses a reference to something that no longer exists (or was
// never set in the scene). The engine catches it around every callback, reports it and
// goes on, so one broken reference stops that callback only.
class NullReferenceError : public std::logic_error {
 public:
  explicit NullReferenceError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace engine
