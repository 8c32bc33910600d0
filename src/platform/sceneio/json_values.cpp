/*
 * Checks the JSON type of a value before converting it, and throws a LoadError at the given
 * pointer on a mismatch. The vector and colour readers build on ReadFloat, so its range limit
 * holds for each of their numbers. Callers extend the pointer with Child as they descend, which
 * keeps error locations exact.
 */
#include "platform/sceneio/json_values.h"

#include <cmath>
#include <limits>

#include "platform/sceneio/load_error.h"

namespace engine::json_values {
namespace {
// Far beyond any size, speed or place in the game, and small enough that arithmetic on a
// few such values stays finite (3.4e38, a float's limit, gave the player a NaN position).
constexpr double kMaxMagnitude = 1e6;

[[noreturn]] void Fail(const std::string& pointer, const std::string& problem) { throw LoadError{pointer, problem}; }

std::string TypeName(const json& value) { return value.type_name(); }

template <int N>
glm::vec<N, float> ReadVector(const json& value, const std::string& pointer) {
  if (!value.is_array() || value.size() != N) {
    Fail(pointer, "expected an array of " + std::to_string(N) + " numbers, found " + TypeName(value));
  }
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = ReadFloat(value[static_cast<size_t>(i)], Child(pointer, std::to_string(i)));
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

glm::vec4 ReadHexColor(const std::string& text, const std::string& pointer) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    Fail(pointer, "a colour text must read #rrggbb or #rrggbbaa");
  glm::vec4 color(1.0f);
  // Channel c uses the digits at 2c+1 and 2c+2: in "#ff8000" they give 255, 128 and 0, each
  // divided by 255. With seven characters the loop stops after three channels, so alpha keeps its
  // initial 1.
  for (size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
    int hi = HexDigit(text[channel * 2 + 1]), lo = HexDigit(text[channel * 2 + 2]);
    if (hi < 0 || lo < 0) Fail(pointer, "'" + text + "' is not a hexadecimal colour");
    color[static_cast<int>(channel)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return color;
}
}  // namespace

std::string EscapeKey(const std::string& key) {
  std::string out;
  // Each character is escaped once in a single pass, so the '~' that escaping adds is not escaped
  // again: "a/b~c" becomes "a~1b~0c".
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Child(const std::string& pointer, const std::string& key) { return pointer + "/" + EscapeKey(key); }

std::string RequireString(const json& object, const char* key, const std::string& pointer) {
  auto it = object.find(key);
  if (it == object.end()) Fail(pointer, std::string("missing '") + key + "'");
  return ReadString(*it, Child(pointer, key));
}

std::string ReadString(const json& value, const std::string& pointer) {
  if (!value.is_string()) Fail(pointer, "expected a text, found " + TypeName(value));
  return value.get<std::string>();
}

bool ReadBool(const json& value, const std::string& pointer) {
  if (!value.is_boolean()) Fail(pointer, "expected true or false, found " + TypeName(value));
  return value.get<bool>();
}

int32_t ReadInt(const json& value, const std::string& pointer) {
  // A number written as 1.0 is stored as floating point and is refused here, even though its value
  // is whole.
  if (!value.is_number_integer()) Fail(pointer, "expected a whole number, found " + TypeName(value));
  // The parser stores non-negative integers as unsigned. Those are compared as uint64_t, because a
  // value above the int64_t maximum would turn negative in a signed comparison and pass as in
  // range.
  bool inRange = value.is_number_unsigned()
                     ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                     : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                           value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
  if (!inRange) Fail(pointer, "the number does not fit in 32 bits");
  return static_cast<int32_t>(value.get<int64_t>());
}

float ReadFloat(const json& value, const std::string& pointer) {
  if (!value.is_number()) Fail(pointer, "expected a number, found " + TypeName(value));
  double d = value.get<double>();
  // NaN needs the isfinite test, since comparing it with the limit yields false.
  if (!std::isfinite(d) || std::abs(d) > kMaxMagnitude) Fail(pointer, "the number must be from -1000000 to 1000000");
  return static_cast<float>(d);
}

glm::vec2 ReadVec2(const json& value, const std::string& pointer) { return ReadVector<2>(value, pointer); }
glm::vec3 ReadVec3(const json& value, const std::string& pointer) { return ReadVector<3>(value, pointer); }

glm::vec4 ReadColor(const json& value, const std::string& pointer) {
  if (value.is_string()) return ReadHexColor(value.get<std::string>(), pointer);
  // Three numbers mean an opaque colour, so alpha is filled in as 1.
  if (value.is_array() && value.size() == 3) return glm::vec4(ReadVector<3>(value, pointer), 1.0f);
  if (value.is_array() && value.size() == 4) return ReadVector<4>(value, pointer);
  Fail(pointer, "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
}

}  // namespace engine::json_values
