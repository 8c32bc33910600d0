#include "source_tree.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace include_check {
namespace {

constexpr const char* kPrivateMarker = "platform/private_header.h";

bool IsSource(const std::filesystem::path& p) {
  static const std::set<std::string> extensions{".h",   ".hh", ".hpp", ".hxx", ".inc",
                                                ".ipp", ".c",  ".cc",  ".cpp", ".cxx"};
  return extensions.count(p.extension().string()) > 0;
}

struct LogicalLine {
  std::string text;
  int line = 0;  // where it starts
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits the text into the lines a directive is read from: a backslash at the end of a line
// continues it, a comment reads as one space (a block comment may span lines), and string
// literals, raw ones too, are kept whole so nothing inside them reads as a comment or a line.
class LineSplitter {
 public:
  explicit LineSplitter(const std::string& text) : text_(text) {}

  std::vector<LogicalLine> Split() {
    while (at_ < text_.size()) Step();
    EndLine();
    return lines_;
  }

 private:
  char Peek(size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

  // Consumes one character; a newline counts a line.
  char Take() {
    char c = text_[at_++];
    if (c == '\n') ++physical_;
    return c;
  }

  bool SkipSplice() {
    if (Peek() == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) {
      at_ += Peek(1) == '\r' ? 2 : 1;
      Take();
      return true;
    }
    return false;
  }

  void EndLine() {
    lines_.push_back({current_, start_});
    current_.clear();
    start_ = physical_;
  }

  void Step() {
    if (SkipSplice()) return;
    char c = Peek();
    if (c == '\n') {
      Take();
      EndLine();
    } else if (c == '/' && Peek(1) == '*') {
      at_ += 2;
      while (at_ < text_.size() && !(Peek() == '*' && Peek(1) == '/')) Take();
      at_ = std::min(at_ + 2, text_.size());
      current_ += ' ';
    } else if (c == '/' && Peek(1) == '/') {
      while (at_ < text_.size() && Peek() != '\n') {
        if (!SkipSplice()) Take();
      }
    } else if (c == 'R' && Peek(1) == '"' && StartsRawString()) {
      RawString();
    } else if (c == '"' || (c == '\'' && (current_.empty() || !IsWordChar(current_.back())))) {
      Quoted(c);
    } else {
      current_ += Take();
    }
  }

  // An R before a quote opens a raw string when it starts a word, or follows an encoding
  // prefix (u8R"(...)").
  bool StartsRawString() const {
    size_t word = current_.size();
    while (word > 0 && IsWordChar(current_[word - 1])) --word;
    std::string prefix = current_.substr(word);
    return prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
  }

  // R"delim(...)delim": its lines stay inside the line it starts on.
  void RawString() {
    size_t open = text_.find('(', at_ + 2);
    if (open == std::string::npos) {
      current_ += Take();
      return;
    }
    std::string close = ")" + text_.substr(at_ + 2, open - at_ - 2) + "\"";
    size_t end = text_.find(close, open);
    end = end == std::string::npos ? text_.size() : end + close.size();
    while (at_ < end) {
      char c = Take();
      current_ += c == '\n' ? ' ' : c;
    }
  }

  // "..." or '...', up to the closing quote or the end of the line.
  void Quoted(char quote) {
    current_ += Take();
    while (at_ < text_.size() && Peek() != '\n') {
      if (SkipSplice()) continue;
      char c = Take();
      current_ += c;
      if (c == '\\' && at_ < text_.size() && Peek() != '\n') {
        current_ += Take();
      } else if (c == quote) {
        return;
      }
    }
  }

  const std::string& text_;
  size_t at_ = 0;
  int physical_ = 1;
  int start_ = 1;
  std::string current_;
  std::vector<LogicalLine> lines_;
};

}  // namespace

SourceFile ParseSource(const std::string& text) {
  // #include (or its digraph %:include), and the extensions that include too.
  static const std::regex directive(R"(^\s*(#|%:)\s*(include|include_next|import)\b\s*(.*?)\s*$)");
  static const std::regex headerName(R"re(^(<([^>]*)>|"([^"]*)"))re");
  SourceFile file;
  for (const LogicalLine& logical : LineSplitter(text).Split()) {
    size_t first = logical.text.find_first_not_of(" \t\r\f\v");
    if (first == std::string::npos || (logical.text[first] != '#' && logical.text[first] != '%')) continue;
    std::smatch m;
    if (!std::regex_search(logical.text, m, directive)) continue;
    std::string operand = m[3].str();
    std::smatch name;
    Include inc;
    inc.line = logical.line;
    if (std::regex_search(operand, name, headerName)) {
      inc.angled = name[2].matched;
      inc.target = inc.angled ? name[2].str() : name[3].str();
    } else {
      inc.computed = true;
      inc.target = operand;
    }
    if (!inc.angled && !inc.computed && inc.target == kPrivateMarker) file.privateHeader = true;
    file.includes.push_back(inc);
  }
  return file;
}

SourceFile ReadSource(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return ParseSource(text.str());
}

SourceTree ReadTree(const std::string& root) {
  namespace fs = std::filesystem;
  SourceTree tree;
  for (const char* top : {"src", "tests", "bench", "fuzz"}) {
    fs::path dir = fs::path(root) / top;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      tree[fs::relative(entry.path(), root).generic_string()] = ReadSource(entry.path().string());
    }
  }
  return tree;
}

}  // namespace include_check
