#pragma once
// Procedural low-poly meshes, centred on the origin, y up. Round shapes take a segment
// count around their axis; caps and box faces have their own vertices so edges stay crisp.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/mesh.h"

namespace engine::shapes {

Mesh Box(glm::vec3 size);
Mesh Plane(glm::vec2 size);  // in x and z, facing +y
Mesh Sphere(float radius, int segments);
// Axis y, from -height/2 to +height/2. Smooth sides look round; flat sides show facets.
Mesh Cylinder(float radius, float height, int segments, bool smoothSides = true);
Mesh Cone(float radius, float height, int segments);  // base at -height/2, tip at +height/2
// Axis y; `height` includes the two half-sphere ends (at least 2 x radius).
Mesh Capsule(float radius, float height, int segments);
// Six flat sides with corners at +z and -z, axis y; `radius` is the corner distance, so the
// prism is sqrt(3) x radius wide across x.
Mesh HexPrism(float radius, float height);

// Moves a mesh: scale, then rotate, then offset, applied to vertices, normals and blend shapes.
void TransformMesh(Mesh& mesh, glm::vec3 scale, glm::quat rotation, glm::vec3 offset);

// Appends a blend shape whose full-weight form is every vertex at position * scale + offset.
void AddScaleShape(Mesh& mesh, const std::string& name, glm::vec3 scale, glm::vec3 offset);

}  // namespace engine::shapes
