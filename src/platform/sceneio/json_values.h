#pragma once
#include "platform/private_header.h"
// Reading plain values out of scene data, each failing with a LoadError at its location.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine::json_values {

using json = nlohmann::json;

std::string EscapeKey(const std::string& key);  // for use inside a JSON pointer
std::string Child(const std::string& pointer, const std::string& key);

std::string RequireString(const json& object, const char* key, const std::string& pointer);
std::string ReadString(const json& value, const std::string& pointer);
bool ReadBool(const json& value, const std::string& pointer);
int32_t ReadInt(const json& value, const std::string& pointer);
float ReadFloat(const json& value, const std::string& pointer);
glm::vec2 ReadVec2(const json& value, const std::string& pointer);
glm::vec3 ReadVec3(const json& value, const std::string& pointer);
// [r, g, b], [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
glm::vec4 ReadColor(const json& value, const std::string& pointer);

}  // namespace engine::json_values
