// Procedural meshes: closed, consistently wound outward, the size asked for; blend shapes
// mix in by weight.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "platform/math/math.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_shapes.h"

namespace {
using namespace engine;

// Vertices at the same place count as one (seams and caps have their own copies).
int Weld(const Mesh& m, uint32_t index, std::map<std::tuple<int, int, int>, int>& ids) {
  // Rounds positions to steps of 0.0001, so copies that differ by float noise usually share a key:
  // a y of 0.15 becomes 1500.
  glm::vec3 p = m.vertices[index].position * 1e4f;
  auto key = std::make_tuple(int(std::lround(p.x)), int(std::lround(p.y)), int(std::lround(p.z)));
  // An already known place keeps its first number, as emplace leaves existing entries alone; a new
  // one gets the next number. All calls for one mesh must share the same map.
  return ids.emplace(key, static_cast<int>(ids.size())).first->second;
}

struct Shape {
  const char* name;
  Mesh mesh;
  glm::vec3 size;
  float volume;
  float volumeTolerance;  // share of the volume: faceted shapes are smaller than round ones
};

// Expected volumes are exact for the flat-sided shapes and those of the ideal round shape for the
// rest. A circle drawn with 24 sides has about 1.1% less area, which the cylinder's 2% allows for.
// The capsule's height of 2 includes its caps, leaving a straight part of 1.
std::vector<Shape> EveryShape() {
  const float pi = 3.14159265f;
  return {
      {"box", shapes::Box({1, 2, 3}), {1, 2, 3}, 6.0f, 1e-4f},
      {"sphere", shapes::Sphere(0.5f, 24), {1, 1, 1}, 4.0f / 3.0f * pi * 0.125f, 0.05f},
      {"cylinder", shapes::Cylinder(0.5f, 2.0f, 24), {1, 2, 1}, pi * 0.25f * 2.0f, 0.02f},
      {"faceted cylinder", shapes::Cylinder(0.5f, 1.0f, 8, false), {1, 1, 1}, 2.0f * std::sqrt(2.0f) * 0.25f, 1e-3f},
      {"cone", shapes::Cone(0.5f, 1.0f, 24), {1, 1, 1}, pi * 0.25f / 3.0f, 0.02f},
      {"capsule", shapes::Capsule(0.5f, 2.0f, 24), {1, 2, 1}, pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f, 0.05f},
      {"hex prism",
       shapes::HexPrism(0.5f, 0.4f),
       {std::sqrt(3.0f) * 0.5f, 0.4f, 1.0f},
       1.5f * std::sqrt(3.0f) * 0.25f * 0.4f,
       1e-3f},
  };
}

TEST(MeshShapes, ClosedOutwardAndOfTheirSize) {
  for (const Shape& s : EveryShape()) {
    SCOPED_TRACE(s.name);
    const Mesh& m = s.mesh;
    ASSERT_EQ(m.indices.size() % 3, 0u);
    std::map<std::tuple<int, int, int>, int> ids;
    std::map<std::pair<int, int>, int> directed;
    float volume = 0.0f;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                c = m.vertices[m.indices[t + 2]].position;
      // Adds the signed volume of the tetrahedron from the origin to the triangle. Over a closed
      // mesh the parts outside cancel out, and inward winding would turn the sum negative.
      volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
      // Triangles without area have corners that weld together, which would add edges from a point
      // to itself and upset the counts.
      if (glm::length(glm::cross(b - a, c - a)) < 1e-7f) continue;  // pole triangles
      int w[3] = {Weld(m, m.indices[t], ids), Weld(m, m.indices[t + 1], ids), Weld(m, m.indices[t + 2], ids)};
      for (int e = 0; e < 3; ++e) ++directed[{w[e], w[(e + 1) % 3]}];
    }
    // Closed and consistently wound: each edge is walked once each way.
    for (const auto& [edge, count] : directed) {
      // A second walk in the same direction means two faces disagree on winding or overlap; a
      // missing opposite walk means a hole.
      EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
      EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << "edge " << edge.first << "-" << edge.second;
    }
    // Outward winding gives a positive volume.
    EXPECT_NEAR(volume, s.volume, s.volume * s.volumeTolerance);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(m.bounds().size()[axis], s.size[axis], 1e-3f) << "axis " << axis;
    EXPECT_NEAR(glm::length(m.bounds().center()), 0.0f, 1e-3f);
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
}

TEST(MeshShapes, TransformMovesVerticesNormalsAndBoundsAndKeepsMirroredMeshesOutward) {
  Mesh m = shapes::Box({1, 1, 1});
  // The mirrored x scale of -2 makes the box 2 wide, and the quarter turn about y brings that
  // width onto z.
  shapes::TransformMesh(m, {-2, 1, 1}, math::Euler({0, 90, 0}), {0, 3, 0});
  EXPECT_NEAR(m.bounds().size().z, 2.0f, 1e-5f);
  EXPECT_NEAR(m.bounds().center().y, 3.0f, 1e-5f);
  float volume = 0.0f;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    glm::vec3 a = m.vertices[m.indices[t]].position - glm::vec3(0, 3, 0);
    glm::vec3 b = m.vertices[m.indices[t + 1]].position - glm::vec3(0, 3, 0);
    glm::vec3 c = m.vertices[m.indices[t + 2]].position - glm::vec3(0, 3, 0);
    volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
  }
  // Mirroring alone reverses the winding and would give -2, so the triangles must have been turned
  // round again.
  EXPECT_NEAR(volume, 2.0f, 1e-4f);
}

TEST(BlendShapes, WeightsMixTheShapeInClampedToAHundred) {
  Mesh m = shapes::HexPrism(0.3f, 0.3f);
  shapes::AddScaleShape(m, "scrape", {1, 0.1f, 1}, {0, -0.1f, 0});
  ASSERT_EQ(m.FindBlendShape("scrape"), 0);
  EXPECT_EQ(m.FindBlendShape("bulge"), -1);
  std::vector<MeshVertex> out;
  struct Case {
    float weight, topY;
  };
  // The top (y 0.15) goes to 0.15 * 0.1 - 0.1 = -0.085 at full weight.
  for (Case c : {Case{0, 0.15f}, Case{50, 0.0325f}, Case{100, -0.085f}, Case{250, -0.085f}, Case{-20, 0.15f}}) {
    // The same output vector serves every case, so each blend must replace what the last one left.
    // Weight 50 lands halfway: (0.15 - 0.085) / 2 = 0.0325.
    m.Blend(std::vector<float>{c.weight}, out);
    float top = -1.0f;
    for (const MeshVertex& v : out) top = std::max(top, v.position.y);
    EXPECT_NEAR(top, c.topY, 1e-5f) << "weight " << c.weight;
  }
  m.Blend({}, out);
  EXPECT_EQ(out.size(), m.vertices.size()) << "missing weights count as 0";
}

}  // namespace
