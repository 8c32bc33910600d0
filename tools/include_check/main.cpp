// include_check ROOT [PROBE TREE_PATH]: checks the include lines of the sources below ROOT
// (see include_rules.h), with the file PROBE read as if it stood at TREE_PATH when given;
// prints each broken rule, file and line first, and exits 1 when there is one.
#include <cstdio>
#include <filesystem>

#include "include_rules.h"
#include "source_tree.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: include_check SOURCE_ROOT [PROBE_FILE TREE_PATH]\n");
    return 2;
  }
  include_check::SourceTree tree = include_check::ReadTree(argv[1]);
  if (tree.empty()) {
    std::fprintf(stderr, "include_check: no sources below %s\n", argv[1]);
    return 2;
  }
  if (argc == 4) {
    if (!std::filesystem::is_regular_file(argv[2])) {
      std::fprintf(stderr, "include_check: cannot read the probe %s\n", argv[2]);
      return 2;
    }
    tree[argv[3]] = include_check::ReadSource(argv[2]);
  }
  auto problems = include_check::CheckTree(tree);
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (!problems.empty()) {
    std::printf("include_check: %zu broken rule%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
  }
  std::printf("include_check: %zu files keep the engine's wall and layering\n", tree.size());
  return 0;
}
