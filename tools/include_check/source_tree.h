#pragma once
// The source files the include check reads, by path from the repository root
// ("src/garden/plot.cpp"), with the include lines of each.
#include <map>
#include <string>
#include <vector>

namespace include_check {

struct Include {
  std::string target;     // as written: "platform/core/scene.h" or "vector"
  bool angled = false;    // <...> rather than "..."
  bool computed = false;  // named by a macro ("#include SOME_HEADER"): target is the macro
  int line = 0;
};

struct SourceFile {
  std::vector<Include> includes;
  bool privateHeader = false;  // includes the engine's private-header marker
};

using SourceTree = std::map<std::string, SourceFile>;

// The include directives as the compiler sees them: comments and continued lines too.
SourceFile ParseSource(const std::string& text);
SourceFile ReadSource(const std::string& file);
// Every C or C++ source and header below root/src, root/tests, root/bench and root/fuzz.
SourceTree ReadTree(const std::string& root);

}  // namespace include_check
