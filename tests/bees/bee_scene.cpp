/*
 * Turns a YardOptions into scene JSON, loads it through the fixture and keeps plain pointers to
 * the hive, comb, gardens and flowers for the tests. Scene building and lookup meet only in object
 * names: the constructor searches for the same plot and flower names that YardScene writes, so
 * both must change together. Bees are not placed in the scene; AddBees has the hive restore them,
 * with the bee template named as its prefab. Loading, lookup and one frame all happen in the
 * constructor, so a test starts with a running yard.
 */
#include "bee_scene.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/mesh_renderer.h"

namespace bees_test {
namespace {
using nlohmann::json;

json Vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

// "Honey" is the only child and starts hidden; the bee tests read it as Child(0), so a new child
// must go after it. The collecting_anim name has to match the clip key in YardScene.
json BeeTemplate(const YardOptions& o) {
  return {{"name", "Bee"},
          {"rotation", Vec(o.beeRotation)},
          {"components",
           {{{"type", "Animator"}}, {{"type", "Bee"}, {"MoveSpeed", kBeeSpeed}, {"collecting_anim", "test_collect"}}}},
          {"children", {{{"name", "Honey"}, {"active", false}}}}};
}

// A flower as a cell plants it: sprout, grown and dry forms, its own animator.
json FlowerObject(const std::string& name, glm::vec3 at) {
  return {{"name", name},
          {"position", Vec(at)},
          {"components",
           {{{"type", "Animator"}}, {{"type", "Flower"}, {"Honey", "templates/HoneyUnit"}, {"animator", name}}}},
          {"children",
           {{{"name", "Sprout"}}, {{"name", "Grown"}, {"active", false}}, {{"name", "Dry"}, {"active", false}}}}};
}

// The plot's one ground cell, never planted: the plot stays in Planting, so the flowers the
// tests grow by hand are never withered away.
json GroundCell(const std::string& path, const std::string& flower) {
  return {
      {"name", "Cell"},
      {"components",
       {{{"type", "Animator"}},
        {{"type", "PointGround"},
         {"flower", flower},
         {"animator", path},
         {"DryMaterial", "dry"},
         {"wetMaterial", "wet"}}}},
      {"children",
       {{{"name", "Ground"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"material", "dry"}}}}}}}};
}

json YardScene(const YardOptions& o) {
  json objects = json::array();
  // The spawn point is a child, so its position adds to the hive's: with the defaults (-6, 0, 0) +
  // (0, 1, 0) puts new bees at (-6, 1, 0).
  objects.push_back({{"name", "Hive"},
                     {"position", Vec(o.hive)},
                     {"components", {{{"type", "BeeHive"}, {"BeePrefab", "templates/Bee"}}}},
                     {"children", {{{"name", "SpawnPoint"}, {"position", Vec(o.spawnPoint)}}}}});
  objects.push_back({{"name", "Comb"},
                     {"tag", "HoneyComb"},
                     {"components",
                      {{{"type", "HoneyComb"},
                        {"Rows", o.rows},
                        {"Columns", o.columns},
                        {"StartPoint", "Comb/Start"},
                        {"combObj", "templates/Cell"},
                        {"x_offset", 1},
                        {"y_offset", 0.9}}}},
                     {"children", {{{"name", "Start"}, {"position", {0, 0, 5}}}}}});
  // Names count from 1 while the options and accessors count from 0: flower(0, 1) is
  // "Plot_1_Flower_2". Flowers are root objects, not children of their plot, so the option
  // positions are world positions.
  for (size_t p = 0; p < o.plots.size(); ++p) {
    const std::string plot = "Plot_" + std::to_string(p + 1);
    objects.push_back({{"name", plot + "_Tag"}});
    objects.push_back(
        {{"name", plot},
         {"components", {{{"type", "Garden"}, {"Rows", 1}, {"Columns", 1}, {"currentTag", plot + "_Tag"}}}},
         {"children", {GroundCell(plot + "/Cell", plot + "_Flower_1")}}});
    for (size_t f = 0; f < o.plots[p].size(); ++f) {
      objects.push_back(FlowerObject(plot + "_Flower_" + std::to_string(f + 1), o.plots[p][f]));
    }
  }
  // The collecting clip has no curves, so its length is given outright; it moves nothing and
  // serves only to time the collecting.
  return {{"materials", {{"dry", {{"color", "#b88858"}}}, {"wet", {{"color", "#6e4a2c"}}}}},
          {"meshes", {{"Cube", {{"shape", "box"}, {"size", {1, 1, 1}}}}}},
          {"clips", {{"test_collect", {{"length", kCollectSeconds}, {"curves", json::array()}}}}},
          {"templates",
           {BeeTemplate(o),
            {{"name", "Cell"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "Cube"}}}}},
            {{"name", "HoneyUnit"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "Cube"}}}}}}},
          {"objects", objects}};
}

}  // namespace

BeeYard::BeeYard(const YardOptions& options) {
  // A failed load leaves hive_ and comb_ null and the lists empty, so the accessors must not be
  // used after it.
  if (!fixture_.Load(YardScene(options).dump())) return;
  hive_ = scene().FindObjectOfType<game::BeeHive>();
  comb_ = scene().FindObjectOfType<game::HoneyComb>();
  for (size_t p = 0; p < options.plots.size(); ++p) {
    const std::string plot = "Plot_" + std::to_string(p + 1);
    plots_.push_back(fixture_.Find(plot)->GetComponent<game::Garden>());
    flowers_.emplace_back();
    for (size_t f = 0; f < options.plots[p].size(); ++f) {
      game::Flower* flower = fixture_.Find(plot + "_Flower_" + std::to_string(f + 1))->GetComponent<game::Flower>();
      flower->garden = plots_.back();  // what the planting cell does
      flowers_.back().push_back(flower);
    }
  }
  Step();
}

void BeeYard::AddBees(int count) {
  hive_->RestoreBees(count);
  Step();
}

int BeeYard::HoneyUnits() {
  int units = 0;
  for (engine::MeshRenderer* r : scene().FindObjectsOfType<engine::MeshRenderer>()) {
    // Comb cells carry a MeshRenderer too, so units are told apart by object name.
    if (r->gameObject().Name() == "HoneyUnit") ++units;
  }
  return units;
}

}  // namespace bees_test
