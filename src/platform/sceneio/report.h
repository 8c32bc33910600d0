#pragma once
// The --report output: a JSON object of the game's observable state, built with dotted
// keys ("joystick.horizontal" -> {"joystick": {"horizontal": ...}}).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Report {
 public:
  Report();
  ~Report();
  Report(Report&&) noexcept;
  Report& operator=(Report&&) = delete;

  void Set(std::string_view key, double value);
  void Set(std::string_view key, int64_t value);
  void Set(std::string_view key, int value) { Set(key, static_cast<int64_t>(value)); }
  void Set(std::string_view key, bool value);
  void Set(std::string_view key, const char* value) { Set(key, std::string(value)); }
  void Set(std::string_view key, const std::string& value);
  void Set(std::string_view key, glm::vec2 value);
  void Set(std::string_view key, glm::vec3 value);
  void SetEmptyList(std::string_view key);
  // Appends an object to the list at `key`; what the returned report sets goes into it.
  Report Append(std::string_view key);

  std::string Dump() const;  // pretty-printed

 private:
  struct Tree;
  Report(std::shared_ptr<Tree> tree, std::string prefix);
  std::string Pointer(std::string_view key) const;
  std::shared_ptr<Tree> tree_;
  std::string prefix_;
};

}  // namespace engine
