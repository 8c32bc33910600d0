// include_check ROOT: checks the include lines of the sources below ROOT (see
// include_rules.h); prints each broken rule and exits 1 when there is one.
#include <cstdio>

#include "include_rules.h"
#include "source_tree.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: include_check SOURCE_ROOT\n");
    return 2;
  }
  include_check::SourceTree tree = include_check::ReadTree(argv[1]);
  if (tree.empty()) {
    std::fprintf(stderr, "include_check: no sources below %s\n", argv[1]);
    return 2;
  }
  auto problems = include_check::CheckTree(tree);
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (!problems.empty()) return 1;
  std::printf("include_check: %zu files keep the engine's wall and layering\n", tree.size());
  return 0;
}
