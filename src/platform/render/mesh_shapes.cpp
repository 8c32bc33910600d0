/*
 * Builds simple solids as triangle meshes centred on the origin, and reshapes finished ones. The
 * generators add vertices with outward normals through AddQuad, AddCap and AddRevolution, then
 * hand the mesh to Finish, which settles the triangles' winding and the bounds. The helpers can
 * therefore list corners in whichever direction is handy, as long as the normals are right.
 * TransformMesh and AddScaleShape work on a complete mesh, since blend shapes hold one offset per
 * vertex.
 */
#include "platform/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {
namespace {

constexpr float kPi = 3.14159265358979f;

// The angle of corner `step` of a circle of `segments` corners.
float AngleOf(int step, int segments) { return 2.0f * kPi * static_cast<float>(step) / static_cast<float>(segments); }

uint32_t AddVertex(Mesh& m, glm::vec3 position, glm::vec3 normal) {
  // The normal may have any length but zero.
  m.vertices.push_back({position, glm::normalize(normal)});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// A flat quad through four corners given in order around its edge.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
  // Each quad gets four vertices of its own, so neighbouring faces keep separate normals and the
  // edge between them looks sharp.
  uint32_t i = AddVertex(m, a, normal), j = AddVertex(m, b, normal), k = AddVertex(m, c, normal),
           l = AddVertex(m, d, normal);
  AddTriangle(m, i, j, k);
  AddTriangle(m, i, k, l);
}

// A flat disc of `segments` corners at height y, facing up (+1) or down (-1).
void AddCap(Mesh& m, float radius, float y, int segments, float facing) {
  glm::vec3 normal(0.0f, facing, 0.0f);
  uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, normal);
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i < segments; ++i) {
    float a = AngleOf(i, segments);
    AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, normal);
  }
  for (int i = 0; i < segments; ++i) {
    // The remainder closes the fan: with 6 segments the last triangle joins corners 5 and 0.
    AddTriangle(m, centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % segments));
  }
}

// Rings of a surface of revolution: ring r is a circle at height y[r] with radius rad[r];
// normals from `normalOf(ring, angle)`. Neighbouring rings are joined by quads.
template <class NormalOf>
void AddRevolution(Mesh& m, const std::vector<float>& y, const std::vector<float>& rad, int segments,
                   NormalOf normalOf) {
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  // One column more than there are segments: the last repeats the first one's place, so the quads
  // close the circle without wrapping the index.
  uint32_t columns = static_cast<uint32_t>(segments + 1);
  for (size_t r = 0; r < y.size(); ++r) {
    for (int s = 0; s <= segments; ++s) {
      float a = AngleOf(s, segments);
      AddVertex(m, {rad[r] * std::cos(a), y[r], rad[r] * std::sin(a)}, normalOf(r, a));
    }
  }
  for (uint32_t r = 0; r + 1 < y.size(); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // Corners a and b lie on ring r, c and d below them in the list on ring r + 1. With 4
      // segments, first 0, r 1 and s 2, they are 7, 8, 12 and 13.
      uint32_t a = first + r * columns + s, b = a + 1, c = a + columns, d = c + 1;
      AddTriangle(m, a, b, d);
      AddTriangle(m, a, d, c);
    }
  }
}

// Makes every triangle face the way its vertex normals point, and sets the bounds.
Mesh Finish(Mesh m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                     &c = m.vertices[m.indices[t + 2]];
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A negative product means the face looks against its normals; swapping two corners turns it
    // round. A triangle without area gives 0 and stays as it is.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
  m.RecalculateBounds();
  return m;
}

int AtLeast(int segments, int least) { return std::max(segments, least); }

}  // namespace

Mesh Box(glm::vec3 size) {
  Mesh m;
  glm::vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = side;
      // The face is spanned by the other two axes in turn: for y (axis 1) u is z and v is x.
      u[(axis + 1) % 3] = 1.0f;
      v[(axis + 2) % 3] = 1.0f;
      glm::vec3 c = n * h, du = u * h, dv = v * h;
      // Both sides list their corners in the same order, which faces outward only on the positive
      // side; Finish turns the triangles of the other.
      AddQuad(m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
  }
  return Finish(std::move(m));
}

Mesh Plane(glm::vec2 size) {
  Mesh m;
  float x = size.x * 0.5f, z = size.y * 0.5f;
  // In this order the triangles face down, and Finish turns them up to match the normal.
  AddQuad(m, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
  return Finish(std::move(m));
}

Mesh Sphere(float radius, int segments) {
  segments = AtLeast(segments, 4);
  // With 8 segments there are 4 steps from pole to pole, so five rings at 0, 45, 90, 135 and 180
  // degrees.
  int rings = std::max(2, segments / 2);
  std::vector<float> y, rad;
  std::vector<float> polar;
  for (int r = 0; r <= rings; ++r) {
    float p = kPi * static_cast<float>(r) / static_cast<float>(rings);
    polar.push_back(p);
    y.push_back(radius * std::cos(p));
    rad.push_back(radius * std::sin(p));
  }
  Mesh m;
  AddRevolution(m, y, rad, segments, [&](size_t r, float a) {
    // Taken from the angles instead of the positions, so the normal is a unit vector whatever the
    // radius.
    return glm::vec3(std::sin(polar[r]) * std::cos(a), std::cos(polar[r]), std::sin(polar[r]) * std::sin(a));
  });
  return Finish(std::move(m));
}

Mesh Cylinder(float radius, float height, int segments, bool smoothSides) {
  segments = AtLeast(segments, 3);
  float h = height * 0.5f;
  Mesh m;
  if (smoothSides) {
    // Both rings use the same horizontal normals, which rounds the side; the caps bring their own
    // vertices, so the rims stay sharp.
    AddRevolution(m, {h, -h}, {radius, radius}, segments,
                  [](size_t, float a) { return glm::vec3(std::cos(a), 0.0f, std::sin(a)); });
  } else {
    for (int s = 0; s < segments; ++s) {
      float a0 = AngleOf(s, segments), a1 = AngleOf(s + 1, segments);
      glm::vec3 p0(radius * std::cos(a0), 0.0f, radius * std::sin(a0)),
          p1(radius * std::cos(a1), 0.0f, radius * std::sin(a1));
      // The sum of the two corners points at the middle of the edge, straight out of the flat
      // side. With fewer than 3 segments it could cancel to zero.
      glm::vec3 n = glm::normalize(p0 + p1);
      glm::vec3 up(0.0f, h, 0.0f);
      AddQuad(m, p0 - up, p1 - up, p1 + up, p0 + up, n);
    }
  }
  AddCap(m, radius, h, segments, 1.0f);
  AddCap(m, radius, -h, segments, -1.0f);
  return Finish(std::move(m));
}

Mesh Cone(float radius, float height, int segments) {
  segments = AtLeast(segments, 3);
  float h = height * 0.5f;
  // For radius 1 and height 2 the side runs 1 out and 2 down, and the normal (1, 0.5) is at right
  // angles to it. The height must not be 0.
  float slope = radius / height;  // the side normal leans up by this much per unit outward
  Mesh m;
  // The tip is a whole ring of vertices in one place, each with the normal of its own direction,
  // so the shading runs on round the cone.
  AddRevolution(m, {h, -h}, {0.0f, radius}, segments,
                [slope](size_t, float a) { return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a))); });
  AddCap(m, radius, -h, segments, -1.0f);
  return Finish(std::move(m));
}

Mesh Capsule(float radius, float height, int segments) {
  segments = AtLeast(segments, 4);
  int half = std::max(1, segments / 4);  // rings from a pole to the equator
  // The height includes both round ends: radius 0.5 and height 2 leave 0.5 above and below the
  // middle. A height under twice the radius gives a plain sphere.
  float straight = std::max(0.0f, height * 0.5f - radius);
  std::vector<float> y, rad, polar;
  for (int r = 0; r <= 2 * half + 1; ++r) {
    // Rings 0..half: upper half-sphere; half+1..2*half+1: lower one (the equator twice).
    bool upper = r <= half;
    // Stepping back by one repeats the equator. With half = 2 the steps are 0, 1, 2, 2, 3, 4, and
    // the quads between the two equal ones form the straight side.
    int step = upper ? r : r - 1;
    float p = kPi * 0.5f * static_cast<float>(step) / static_cast<float>(half);
    polar.push_back(p);
    y.push_back(radius * std::cos(p) + (upper ? straight : -straight));
    rad.push_back(radius * std::sin(p));
  }
  Mesh m;
  AddRevolution(m, y, rad, segments, [&](size_t r, float a) {
    return glm::vec3(std::sin(polar[r]) * std::cos(a), std::cos(polar[r]), std::sin(polar[r]) * std::sin(a));
  });
  return Finish(std::move(m));
}

Mesh HexPrism(float radius, float height) {
  // The radius reaches the corners, so radius 1 measures about 1.73 between opposite flat sides.
  Mesh m = Cylinder(radius, height, 6, false);
  // The cylinder's first corner is at +x; a sixth of a turn puts corners at +z and -z.
  TransformMesh(m, glm::vec3(1.0f), glm::angleAxis(kPi / 6.0f, glm::vec3(0, 1, 0)), glm::vec3(0.0f));
  return m;
}

void TransformMesh(Mesh& mesh, glm::vec3 scale, glm::quat rotation, glm::vec3 offset) {
  // Scales along the mesh's own axes first, then turns, then shifts.
  auto movePoint = [&](glm::vec3 p) { return rotation * (p * scale) + offset; };
  // Normals are divided by the scale so that they stay at right angles to a stretched surface; no
  // part of the scale may be 0.
  auto moveNormal = [&](glm::vec3 n) { return glm::normalize(rotation * (n / scale)); };
  // The offsets go first because they are worked out from the vertices' old places, which the next
  // loop overwrites.
  for (BlendShape& shape : mesh.blendShapes) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const MeshVertex& v = mesh.vertices[i];
      // The difference of two moved points drops the shift: a delta of (0, 1, 0) under scale 2
      // without rotation becomes (0, 2, 0), whatever the offset.
      shape.deltaPositions[i] = movePoint(v.position + shape.deltaPositions[i]) - movePoint(v.position);
      shape.deltaNormals[i] = moveNormal(v.normal + shape.deltaNormals[i]) - moveNormal(v.normal);
    }
  }
  for (MeshVertex& v : mesh.vertices) {
    v.position = movePoint(v.position);
    v.normal = moveNormal(v.normal);
  }
  // A mirroring scale turns triangles inside out; turn them back.
  if (scale.x * scale.y * scale.z < 0.0f) {
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
  }
  mesh.RecalculateBounds();
}

// Adds a shape that at full weight shows the mesh scaled about its origin and then shifted. It
// needs the final vertices, as Blend reads one delta for each of them.
void AddScaleShape(Mesh& mesh, const std::string& name, glm::vec3 scale, glm::vec3 offset) {
  BlendShape shape;
  shape.name = name;
  for (const MeshVertex& v : mesh.vertices) {
    // With scale 2 and no offset, a coordinate of 0.5 gets the delta 0.5 * 2 - 0.5 = 0.5.
    shape.deltaPositions.push_back(v.position * scale + offset - v.position);
    // The floor keeps the division finite when an axis is flattened to 0; a normal with some part
    // along that axis then turns almost wholly to it.
    glm::vec3 n = v.normal / glm::max(glm::abs(scale), glm::vec3(1e-3f));
    shape.deltaNormals.push_back(glm::normalize(n) - v.normal);
  }
  mesh.blendShapes.push_back(std::move(shape));
}

}  // namespace engine::shapes
