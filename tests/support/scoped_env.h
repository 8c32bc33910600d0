/*
 * Records the state of each variable just before changing it, and the destructor plays the records
 * back. Set and Unset return the object, so calls chain.
 */
#pragma once
// Sets or clears environment variables for one test and puts the old values back after.
// Programs started with RunBeeyard inherit them.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  ~ScopedEnv() {
    // Backwards, for names changed twice: with A at first, setting B then C saves A and B, and
    // undoing puts back B, then A.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  ScopedEnv& Set(const std::string& name, const std::string& value) { return Change(name, value); }
  ScopedEnv& Unset(const std::string& name) { return Change(name, std::nullopt); }

 private:
  ScopedEnv& Change(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    // Copied before Apply, as setenv may invalidate getenv's pointer; nullopt means the variable
    // was not set.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    Apply(name, value);
    return *this;
  }
  static void Apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testing_support
