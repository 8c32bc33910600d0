#pragma once
// The source files the include check reads, by path from the repository root
// ("src/garden/plot.cpp"), with the include lines of each.
#include <map>
#include <string>
#include <vector>

namespace include_check {

struct Include {
  std::string target;   // as written: "platform/core/scene.h" or "vector"
  bool angled = false;  // <...> rather than "..."
  int line = 0;
};

struct SourceFile {
  std::vector<Include> includes;
  bool privateHeader = false;  // includes the engine's private-header marker
};

using SourceTree = std::map<std::string, SourceFile>;

SourceFile ParseSource(const std::string& text);
// Every .h and .cpp file below root/src, root/tests, root/bench and root/fuzz.
SourceTree ReadTree(const std::string& root);

}  // namespace include_check
