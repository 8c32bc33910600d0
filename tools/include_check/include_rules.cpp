/*
 * Turns a parsed source tree into a list of messages about broken include rules. The first pass
 * takes each file by itself: its path decides which rules apply, and its includes are tested
 * against them. The second pass condenses the engine's files into a graph of modules and searches
 * it for cycles. Both append to one vector, and since tree and graph are ordered maps, the same
 * sources give the same messages in the same order.
 */
#include "include_rules.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string_view>

namespace include_check {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test must come first: with a longer suffix the unsigned subtraction would wrap and
  // substr would throw.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The standard library's headers carry no extension and no folder (<experimental/...>
// aside, which the web toolchain needs for coroutines).
bool IsStandard(std::string_view header) {
  if (StartsWith(header, "experimental/")) return true;
  // <vector> passes, while <math.h> fails on its dot and so counts as third-party.
  return header.find('.') == std::string_view::npos && header.find('/') == std::string_view::npos;
}

// Third-party headers a file outside the engine may include, with the reason.
bool IsAllowedOutsideEngine(const std::string& path, std::string_view header) {
  if (StartsWith(header, "glm/")) return true;  // the engine's API speaks GLM vectors
  // The web program's entry point is the browser's main loop and exports calls to the page.
  return StartsWith(path, "src/app/") && EndsWith(path, "_web.cpp") && StartsWith(header, "emscripten/");
}

bool IsEngineFile(const std::string& path) { return StartsWith(path, "src/platform/"); }

// Resolves a quoted include from src/, so "platform/core/scene.h" is looked up as
// "src/platform/core/scene.h". Null means an angled include, a target outside platform/ or a file
// not in the tree.
const SourceFile* EngineHeader(const SourceTree& tree, const Include& inc) {
  if (inc.angled || !StartsWith(inc.target, "platform/")) return nullptr;
  auto it = tree.find("src/" + inc.target);
  return it == tree.end() ? nullptr : &it->second;
}

std::string Where(const std::string& path, const Include& inc) { return path + ":" + std::to_string(inc.line); }

void CheckWall(const SourceTree& tree, std::vector<std::string>& problems) {
  for (const auto& [path, file] : tree) {
    bool game = StartsWith(path, "src/") && !IsEngineFile(path);
    bool gameTest = StartsWith(path, "tests/") && !StartsWith(path, "tests/platform/");
    bool publicHeader = IsEngineFile(path) && EndsWith(path, ".h") && !file.privateHeader;
    // Engine .cpp files, private engine headers, engine tests and files under bench/ or fuzz/
    // match none of the three and are skipped.
    if (!game && !gameTest && !publicHeader) continue;
    for (const Include& inc : file.includes) {
      const SourceFile* header = EngineHeader(tree, inc);
      if (header && header->privateHeader && inc.target != "platform/private_header.h")
        problems.push_back(Where(path, inc) + ": includes the private engine header " + inc.target);
      bool thirdParty = inc.angled && !IsStandard(inc.target);
      // Game tests are absent from this condition, so they may include third-party headers.
      if ((game || publicHeader) && thirdParty && !IsAllowedOutsideEngine(path, inc.target))
        problems.push_back(Where(path, inc) + ": includes the third-party header <" + inc.target + ">" +
                           (publicHeader ? " in a public engine header" : " outside the engine"));
    }
  }
}

// "src/platform/render/camera.h" -> "render"; "" outside the engine's modules.
std::string ModuleOfPath(std::string_view path) {
  if (!StartsWith(path, "src/")) return "";
  path.remove_prefix(4);
  if (!StartsWith(path, "platform/")) return "";
  path.remove_prefix(9);
  size_t slash = path.find('/');
  return slash == std::string_view::npos ? "" : std::string(path.substr(0, slash));
}

struct Edge {
  std::string from;  // the including file
  Include include;
};
using ModuleGraph = std::map<std::string, std::map<std::string, Edge>>;  // module -> module -> first include

ModuleGraph BuildModuleGraph(const SourceTree& tree) {
  ModuleGraph graph;
  for (const auto& [path, file] : tree) {
    std::string from = ModuleOfPath(path);
    if (from.empty()) continue;
    for (const Include& inc : file.includes) {
      if (inc.angled) continue;
      // The module comes from the include's text alone; a header directly in src/platform/ gives
      // "" and adds no edge.
      std::string to = ModuleOfPath("src/" + inc.target);
      // try_emplace keeps the first edge found, from the first including file in path order.
      // Leaving out to == from means a cycle has at least two modules.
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

void CheckCycles(const SourceTree& tree, std::vector<std::string>& problems) {
  ModuleGraph graph = BuildModuleGraph(tree);
  std::set<std::string> reported;
  for (const auto& [module, out] : graph) {
    // A module named in an earlier message starts no search, so a pair a <-> b is reported once,
    // from a.
    if (reported.count(module)) continue;
    std::vector<std::string> cycle = ShortestCycle(graph, module);
    if (cycle.empty()) continue;
    std::string text = "engine modules include each other in a cycle:";
    for (size_t i = 0; i + 1 < cycle.size(); ++i) {
      const Edge& e = graph.at(cycle[i]).at(cycle[i + 1]);
      text += " " + Where(e.from, e.include) + " (" + cycle[i] + ") includes " + e.include.target + ";";
      reported.insert(cycle[i]);
    }
    text.pop_back();
    problems.push_back(text);
  }
}

}  // namespace

std::vector<std::string> CheckTree(const SourceTree& tree) {
  std::vector<std::string> problems;
  CheckWall(tree, problems);
  CheckCycles(tree, problems);
  return problems;
}

}  // namespace include_check
