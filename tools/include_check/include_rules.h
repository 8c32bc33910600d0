#pragma once
// The rules the engine's wall and layering keep, checked on the include lines alone. An
// include is followed to the file of the tree it reaches, as the compiler looks for it
// (beside the including file, then in src/, and in tests/ for the tests); one that reaches
// no file of the tree is the standard library's or a library's from outside.
//  - the game and the program (src/ outside src/platform/) include no private engine
//    header and no header from outside but the standard library's and GLM, the engine's
//    vector maths, however the include is spelled;
//  - the game's tests (tests/ outside tests/platform/) include no private engine header;
//  - a public engine header includes no private one and none from outside but GLM;
//  - the engine (src/platform/) and its tests (tests/platform/ and the test helpers they
//    include) include no header of the game or the program;
//  - no include leaves the tree by its path, or hides its header behind a macro;
//  - the engine's modules (src/platform/<module>/) include each other one way only;
//  - the game's folders (src/<folder>/ outside the engine, src/app/ too) stand in layers
//    and include only their own layer and those below; every folder has a layer, and the
//    folders of one layer include each other one way only: no loop among them.
// A header is private when it includes platform/private_header.h.
#include <string>
#include <vector>

#include "source_tree.h"

namespace include_check {

// The game's folders by layer, from the bottom up (the table docs/ARCHITECTURE.md shows).
using GameLayerTable = std::vector<std::vector<std::string>>;
const GameLayerTable& GameLayers();

// One broken rule: "src/garden/plot.cpp:4: includes the private engine header ...".
std::vector<std::string> CheckTree(const SourceTree& tree);
// The same with other layers for the game's folders.
std::vector<std::string> CheckTree(const SourceTree& tree, const GameLayerTable& layers);

}  // namespace include_check
