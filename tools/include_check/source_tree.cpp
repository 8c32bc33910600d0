/*
 * Reads C++ sources from disk and reduces each to its include lines. ReadTree walks the top
 * folders and hands each file's text to ParseSource, which matches line by line without
 * preprocessing, so an include inside an #if block counts whatever the condition.
 */
#include "source_tree.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace include_check {
namespace {

constexpr const char* kPrivateMarker = "platform/private_header.h";

bool IsSource(const std::filesystem::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

}  // namespace

SourceFile ParseSource(const std::string& text) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  SourceFile file;
  std::istringstream lines(text);
  std::string line;
  // The count advances in the loop header, so lines skipped by continue are still numbered.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch m;
    if (!std::regex_search(line, m, includeLine)) continue;
    Include inc{m[2].str(), m[1].str() == "<", number};
    if (!inc.angled && inc.target == kPrivateMarker) file.privateHeader = true;
    file.includes.push_back(inc);
  }
  return file;
}

SourceTree ReadTree(const std::string& root) {
  namespace fs = std::filesystem;
  SourceTree tree;
  for (const char* top : {"src", "tests", "bench", "fuzz"}) {
    fs::path dir = fs::path(root) / top;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // generic_string gives forward slashes on each platform, which the path prefix tests in the
      // rules rely on.
      tree[fs::relative(entry.path(), root).generic_string()] = ParseSource(text.str());
    }
  }
  return tree;
}

}  // namespace include_check
