#pragma once
// The standard library's headers, C++ and C, by the names an include gives them.
#include <string_view>

namespace include_check {

// <vector>, <cstdio>, <stdint.h>, and <experimental/...>, which the web toolchain needs for
// coroutines; any other header from outside the tree is a library's (or the system's).
bool IsStandardHeader(std::string_view header);

}  // namespace include_check
