#pragma once
// The rules the engine's wall and layering keep, checked on the include lines alone:
//  - the game and the program (src/ outside src/platform/) include no private engine
//    header and no third-party header other than GLM, the engine's vector maths;
//  - the game's tests (tests/ outside tests/platform/) include no private engine header;
//  - a public engine header includes no private one and no third-party header but GLM;
//  - the engine's modules (src/platform/<module>/) include each other one way only.
// A header is private when it includes platform/private_header.h.
#include <string>
#include <vector>

#include "source_tree.h"

namespace include_check {

// One broken rule: "src/garden/plot.cpp:4: includes the private engine header ...".
std::vector<std::string> CheckTree(const SourceTree& tree);

}  // namespace include_check
