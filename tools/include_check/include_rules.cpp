#include "include_rules.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "standard_headers.h"

namespace include_check {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test must come first: with a longer suffix the unsigned subtraction would wrap and
  // substr would throw.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Headers from outside the tree a file outside the engine may include, with the reason.
bool IsAllowedOutsideEngine(const std::string& path, std::string_view header) {
  if (StartsWith(header, "glm/")) return true;  // the engine's API speaks GLM vectors
  // The web program's entry point is the browser's main loop and exports calls to the page.
  return StartsWith(path, "src/app/") && EndsWith(path, "_web.cpp") && StartsWith(header, "emscripten/");
}

bool IsEngineFile(std::string_view path) { return StartsWith(path, "src/platform/"); }
bool IsGameFile(std::string_view path) { return StartsWith(path, "src/") && !IsEngineFile(path); }

// The include as written: <sqlite3.h> or "sqlite3.h".
std::string Spelled(const Include& inc) { return inc.angled ? "<" + inc.target + ">" : "\"" + inc.target + "\""; }

std::string Where(const std::string& path, const Include& inc) { return path + ":" + std::to_string(inc.line); }

// The places the compiler looks for a header, as paths from the root: beside the including
// file first (quoted only), then the include folders: src/ for all, tests/ for the tests.
std::vector<std::string> SearchPlaces(const std::string& path, const Include& inc) {
  namespace fs = std::filesystem;
  std::vector<fs::path> places;
  if (!inc.angled) places.push_back(fs::path(path).parent_path() / inc.target);
  places.push_back(fs::path("src") / inc.target);
  if (StartsWith(path, "tests/")) places.push_back(fs::path("tests") / inc.target);
  std::vector<std::string> normal;
  for (const fs::path& p : places) normal.push_back(p.lexically_normal().generic_string());
  return normal;
}

// Where an include leads, looking where the compiler looks, in the same order.
struct Reach {
  std::string file;     // the file of the tree it finds; empty when it finds none
  bool leaves = false;  // it looks above the root or by an absolute path first: what it
                        // finds there is not the tree's to tell (the folders above the
                        // root could lead back into it)
};

Reach Follow(const SourceTree& tree, const std::string& path, const Include& inc) {
  if (inc.computed) return {};
  if (std::filesystem::path(inc.target).is_absolute()) return {"", true};
  for (const std::string& place : SearchPlaces(path, inc)) {
    if (StartsWith(place, "..")) return {"", true};
    if (tree.count(place)) return {place, false};
  }
  return {};
}

std::string Resolve(const SourceTree& tree, const std::string& path, const Include& inc) {
  return Follow(tree, path, inc).file;
}

// The engine's tests and the test helpers they include, directly or through another, each
// with the include that first brought it in ("" for the tests themselves).
std::map<std::string, std::string> EngineTestFiles(const SourceTree& tree) {
  std::map<std::string, std::string> broughtBy;
  std::deque<std::string> queue;
  for (const auto& [path, file] : tree) {
    if (!StartsWith(path, "tests/platform/")) continue;
    broughtBy[path] = "";
    queue.push_back(path);
  }
  while (!queue.empty()) {
    std::string path = queue.front();
    queue.pop_front();
    for (const Include& inc : tree.at(path).includes) {
      std::string reached = Resolve(tree, path, inc);
      if (StartsWith(reached, "tests/") && broughtBy.try_emplace(reached, Where(path, inc)).second)
        queue.push_back(reached);
    }
  }
  return broughtBy;
}

// "... in the engine", or where an engine test brought the helper in.
std::string EngineSide(const std::string& path, const std::map<std::string, std::string>& engineTests) {
  if (IsEngineFile(path)) return " in the engine";
  const std::string& broughtBy = engineTests.at(path);
  return broughtBy.empty() ? " in the engine's tests"
                           : " in a test helper the engine's tests include (" + broughtBy + ")";
}

// What a file is to the wall, which says what it may include.
struct Role {
  bool game = false;          // the game or the program
  bool gameTest = false;      // a test of the game, or a helper of the tests
  bool publicHeader = false;  // an engine header the game may include
  bool engineSide = false;    // the engine, its tests and the helpers they include
};

void CheckInclude(const SourceTree& tree, const std::string& path, const Role& role, const Include& inc,
                  const std::map<std::string, std::string>& engineTests, std::vector<std::string>& problems) {
  std::string where = Where(path, inc);
  if (inc.computed) {
    problems.push_back(where + ": includes a header named by the macro " + inc.target + ": name the header itself");
    return;
  }
  Reach reach = Follow(tree, path, inc);
  if (reach.leaves) {
    problems.push_back(where + ": includes " + Spelled(inc) + " by a path that leaves the source tree");
    return;
  }
  const std::string& reached = reach.file;
  if ((role.game || role.gameTest || role.publicHeader) && !reached.empty() && tree.at(reached).privateHeader &&
      inc.target != "platform/private_header.h")
    problems.push_back(where + ": includes the private engine header " + inc.target);
  if ((role.game || role.publicHeader) && reached.empty() && !IsStandardHeader(inc.target) &&
      !IsAllowedOutsideEngine(path, inc.target))
    problems.push_back(where + ": includes the third-party header " + Spelled(inc) +
                       (role.publicHeader ? " in a public engine header" : " outside the engine"));
  if (role.engineSide && IsGameFile(reached))
    problems.push_back(where + ": includes the game header " + reached + EngineSide(path, engineTests));
}

void CheckWall(const SourceTree& tree, std::vector<std::string>& problems) {
  std::map<std::string, std::string> engineTests = EngineTestFiles(tree);
  for (const auto& [path, file] : tree) {
    Role role;
    role.game = IsGameFile(path);
    role.gameTest = StartsWith(path, "tests/") && !StartsWith(path, "tests/platform/");
    role.publicHeader = IsEngineFile(path) && EndsWith(path, ".h") && !file.privateHeader;
    role.engineSide = IsEngineFile(path) || engineTests.count(path) > 0;
    for (const Include& inc : file.includes) CheckInclude(tree, path, role, inc, engineTests, problems);
  }
}

// "src/platform/render/camera.h" -> "render" for the engine's modules; "src/bees/bee.h" ->
// "bees" for the game's folders; "" for a file outside them.
std::string EngineModuleOf(std::string_view path) {
  if (!IsEngineFile(path)) return "";
  path.remove_prefix(std::string_view("src/platform/").size());
  size_t slash = path.find('/');
  return slash == std::string_view::npos ? "" : std::string(path.substr(0, slash));
}
std::string GameFolderOf(std::string_view path) {
  if (!IsGameFile(path)) return "";
  path.remove_prefix(std::string_view("src/").size());
  size_t slash = path.find('/');
  return slash == std::string_view::npos ? "" : std::string(path.substr(0, slash));
}

struct Edge {
  std::string from;  // the including file
  Include include;
};
using ModuleGraph = std::map<std::string, std::map<std::string, Edge>>;  // module -> module -> first include

ModuleGraph BuildGraph(const SourceTree& tree, std::string (*moduleOf)(std::string_view)) {
  ModuleGraph graph;
  for (const auto& [path, file] : tree) {
    std::string from = moduleOf(path);
    if (from.empty()) continue;
    for (const Include& inc : file.includes) {
      std::string to = moduleOf(Resolve(tree, path, inc));
      if (!to.empty() && to != from) graph[from].try_emplace(to, Edge{path, inc});
    }
  }
  return graph;
}

// The shortest way back to start, as the modules passed ({start, ..., start}); empty if none.
std::vector<std::string> ShortestCycle(const ModuleGraph& graph, const std::string& start) {
  // Maps each module reached to the one it was reached from, and doubles as the visited set that
  // lets the search end when start lies on no cycle.
  std::map<std::string, std::string> cameFrom;
  std::deque<std::string> queue{start};
  while (!queue.empty()) {
    std::string m = queue.front();
    queue.pop_front();
    auto out = graph.find(m);
    if (out == graph.end()) continue;
    for (const auto& [next, edge] : out->second) {
      if (next == start) {
        std::vector<std::string> cycle{start};
        // Walks back from m, inserting just after start so the order comes out forwards: for a ->
        // b -> c -> a, m is c and {a} grows to {a, c}, then {a, b, c}.
        for (std::string at = m; at != start; at = cameFrom[at]) cycle.insert(cycle.begin() + 1, at);
        cycle.push_back(start);
        return cycle;
      }
      if (cameFrom.try_emplace(next, m).second) queue.push_back(next);
    }
  }
  return {};
}

// One line per loop: "<what> include each other in a cycle: a.cpp:3 (x) includes y/b.h; ...".
std::vector<std::string> Cycles(const ModuleGraph& graph, const std::string& what) {
  std::vector<std::string> lines;
  std::set<std::string> reported;
  for (const auto& [module, out] : graph) {
    if (reported.count(module)) continue;
    std::vector<std::string> cycle = ShortestCycle(graph, module);
    if (cycle.empty()) continue;
    std::string text = what + " include each other in a cycle:";
    for (size_t i = 0; i + 1 < cycle.size(); ++i) {
      const Edge& e = graph.at(cycle[i]).at(cycle[i + 1]);
      text += " " + Where(e.from, e.include) + " (" + cycle[i] + ") includes " + e.include.target + ";";
      reported.insert(cycle[i]);
    }
    text.pop_back();
    lines.push_back(text);
  }
  return lines;
}

}  // namespace

// The game's folders in layers from the bottom up, as docs/ARCHITECTURE.md states them: a
// folder includes its own layer and the layers below, and tells those above by events.
// Folders that shared a layer would include each other one way only; each layer holds one.
const GameLayerTable& GameLayers() {
  static const GameLayerTable layers = {
      {"common"},     // tags, layers, keys, names, the farm by name
      {"analytics"},  // usage events
      {"garden"},     // the plots, their cells, the flowers
      {"player"},     // the player, its stick, the camera
      {"harvest"},    // the scraping tool, the honey flow, the jar pickup
      {"progress"},   // the game manager and the player's stats
      {"ui"},         // the interface, told by the farm's events below it
      {"bees"},       // the hive, its bees, the comb, the shop
      {"guide"},      // the first-loop guide
      {"resume"},     // the farm kept across launches
      {"app"},        // the program
  };
  return layers;
}

namespace {

int LayerOf(const GameLayerTable& layers, const std::string& folder) {
  for (size_t i = 0; i < layers.size(); ++i)
    if (std::find(layers[i].begin(), layers[i].end(), folder) != layers[i].end()) return static_cast<int>(i);
  return -1;
}

void CheckGameLayers(const SourceTree& tree, const GameLayerTable& layers, std::vector<std::string>& problems) {
  std::set<std::string> unplaced;
  for (const auto& [path, file] : tree) {
    std::string from = GameFolderOf(path);
    if (from.empty()) continue;
    int fromLayer = LayerOf(layers, from);
    if (fromLayer < 0) {
      if (unplaced.insert(from).second)
        problems.push_back(path + ": src/" + from + "/ has no place among the game's layers (include_rules.cpp)");
      continue;
    }
    for (const Include& inc : file.includes) {
      std::string to = GameFolderOf(Resolve(tree, path, inc));
      if (!to.empty() && LayerOf(layers, to) > fromLayer)
        problems.push_back(Where(path, inc) + ": includes " + inc.target + ", a layer above " + from + "/");
    }
  }
}

// A loop that crosses layers climbs one, and is refused there; this keeps the loops among the
// folders of one layer.
ModuleGraph WithinLayers(ModuleGraph graph, const GameLayerTable& layers) {
  for (auto& [from, out] : graph)
    std::erase_if(out, [&](const auto& edge) { return LayerOf(layers, edge.first) != LayerOf(layers, from); });
  return graph;
}

}  // namespace

std::vector<std::string> CheckTree(const SourceTree& tree) { return CheckTree(tree, GameLayers()); }

std::vector<std::string> CheckTree(const SourceTree& tree, const GameLayerTable& layers) {
  std::vector<std::string> problems;
  CheckWall(tree, problems);
  CheckGameLayers(tree, layers, problems);
  for (std::string& cycle : Cycles(BuildGraph(tree, EngineModuleOf), "engine modules"))
    problems.push_back(std::move(cycle));
  for (std::string& cycle : Cycles(WithinLayers(BuildGraph(tree, GameFolderOf), layers), "game folders"))
    problems.push_back(std::move(cycle));
  return problems;
}

}  // namespace include_check
