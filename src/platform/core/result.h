#pragma once
// What a fallible call returns when its caller handles the failure: the value, or one
// message saying what went wrong, ready to follow a path and a colon or to stand in a log
// line. Result<void> is for calls with nothing to return but success.
//
//   Result<std::string> Read(...) { if (bad) return Failure{"not a readable file"}; return text; }
//   if (Result<std::string> text = Read(...); !text) Warn(text.Error());
#include <optional>
#include <string>
#include <utility>

namespace engine {

// The failed form of any Result: `return Failure{"why"};`.
struct Failure {
  std::string message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}                    // NOLINT: a value converts, as a return
  Result(Failure failure) : error_(std::move(failure.message)) {}  // NOLINT: so does a failure

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  // Empty on success.
  const std::string& Error() const { return error_; }

  // Only on success.
  T& Value() & { return *value_; }
  const T& Value() const& { return *value_; }
  T&& Value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
  T ValueOr(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

 private:
  std::optional<T> value_;
  std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;                                                          // success: `return {};`
  Result(Failure failure) : ok_(false), error_(std::move(failure.message)) {}  // NOLINT

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& Error() const { return error_; }

 private:
  bool ok_ = true;
  std::string error_;
};

}  // namespace engine
