/*
 * Collects values into one JSON tree that a report shares with the reports Append returns. Each
 * report has a prefix, Pointer joins it with a dotted key into a JSON pointer, and At finds or
 * creates that place in the tree.
 */
#include "platform/sceneio/report.h"

#include <nlohmann/json.hpp>

#include "platform/sceneio/json_values.h"

namespace engine {

struct Report::Tree {
  nlohmann::json root = nlohmann::json::object();
};

Report::Report() : tree_(std::make_shared<Tree>()) {}
Report::Report(std::shared_ptr<Tree> tree, std::string prefix) : tree_(std::move(tree)), prefix_(std::move(prefix)) {}
Report::~Report() = default;
Report::Report(Report&&) noexcept = default;

std::string Report::Pointer(std::string_view key) const {
  std::string pointer = prefix_;
  size_t start = 0;
  // For "joystick.horizontal" the dot at 8 ends the first part and the second starts at 9, giving
  // "/joystick/horizontal". The `<=` lets an empty key or a trailing dot yield one empty part.
  while (start <= key.size()) {
    size_t dot = key.find('.', start);
    std::string part(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    pointer = json_values::Child(pointer, part);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return pointer;
}

namespace {
nlohmann::json& At(nlohmann::json& root, const std::string& pointer) {
  // Indexing by pointer creates the missing levels on the way.
  return root[nlohmann::json::json_pointer(pointer)];
}
}  // namespace

void Report::Set(std::string_view key, double value) { At(tree_->root, Pointer(key)) = value; }
void Report::Set(std::string_view key, int64_t value) { At(tree_->root, Pointer(key)) = value; }
void Report::Set(std::string_view key, bool value) { At(tree_->root, Pointer(key)) = value; }
void Report::Set(std::string_view key, const std::string& value) { At(tree_->root, Pointer(key)) = value; }
void Report::Set(std::string_view key, glm::vec2 v) { At(tree_->root, Pointer(key)) = {v.x, v.y}; }
void Report::Set(std::string_view key, glm::vec3 v) { At(tree_->root, Pointer(key)) = {v.x, v.y, v.z}; }
void Report::SetEmptyList(std::string_view key) { At(tree_->root, Pointer(key)) = nlohmann::json::array(); }

Report Report::Append(std::string_view key) {
  std::string pointer = Pointer(key);
  nlohmann::json& list = At(tree_->root, pointer);
  // A value at this key that is not a list is replaced by an empty one.
  if (!list.is_array()) list = nlohmann::json::array();
  list.push_back(nlohmann::json::object());
  // The new entry is last, so its index is the size minus one.
  return Report(tree_, pointer + "/" + std::to_string(list.size() - 1));
}

std::string Report::Dump() const { return tree_->root.dump(2) + "\n"; }

}  // namespace engine
