#include "platform/gl/gl_shaders.h"

namespace engine::gl::shaders {

// Every mesh program's inputs: the vertex, and the instance's placement, colour and surface
// (gloss, and 1 when unlit).
const char* const kInstanceInputs = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec2 aSurface;
mat4 InstanceModel() { return mat4(aModel0, aModel1, aModel2, aModel3); }
)";

const char* const kPlainLighting = "#define PLAIN_LIGHTING\n";

// Normals follow the placement's rotation and undo its scale (placements have no shear).
const char* const kSceneVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vShadow;
flat out vec2 vSurface;
void main() {
  mat4 model = InstanceModel();
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 axes = mat3(model);
  vec3 scale2 = max(vec3(dot(axes[0], axes[0]), dot(axes[1], axes[1]), dot(axes[2], axes[2])), vec3(1e-8));
  vNormal = axes * (aNormal / scale2);
  vWorld = world.xyz;
  vColor = aColor;
  vSurface = aSurface;
  vShadow = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Sun with hemisphere ambient, soft shadow lookups, a highlight for glossy materials and
// a light haze toward the horizon colour with distance. The plain lighting of the lower
// quality steps takes one shadow lookup where the fine one takes four: each lookup already
// blends the four texels round it, so the edge is only a little harder.
const char* const kSceneFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vShadow;
flat in vec2 vSurface;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uEye;
uniform vec3 uHazeColor;
uniform vec2 uHazeRange;
out vec4 fragColor;

float Sunlight(float facing) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015 + 0.003 * (1.0 - facing);
#ifdef PLAIN_LIGHTING
  return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
  float lit = 0.0;
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
  lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
  return lit * 0.25;
#endif
}

void main() {
  vec3 base = vColor.rgb;
  float gloss = vSurface.x;
  if (vSurface.y > 0.5) {
    fragColor = vec4(base, vColor.a);
    return;
  }
  vec3 n = normalize(vNormal);
  float facing = dot(n, uToLight);
  float direct = max(facing, 0.0);
  float sun = direct > 0.0 ? mix(1.0, Sunlight(facing), uShadowStrength) : 1.0 - uShadowStrength;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + uLightColor * direct * sun);
  vec3 toEye = normalize(uEye - vWorld);
  float highlight = pow(max(dot(n, normalize(uToLight + toEye)), 0.0), 8.0 + 56.0 * gloss);
  color += uLightColor * highlight * gloss * sun * direct;
  float haze = clamp((distance(uEye, vWorld) - uHazeRange.x) / (uHazeRange.y - uHazeRange.x), 0.0, 1.0);
  fragColor = vec4(mix(color, uHazeColor, haze * haze), vColor.a);
}
)";

const char* const kShadowVertex = R"(
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (InstanceModel() * vec4(aPosition, 1.0)); }
)";

const char* const kShadowFragment = R"(
precision highp float;
void main() {}
)";

// One triangle over the screen; the colour runs from the horizon up to the zenith.
const char* const kSkyVertex = R"(
precision highp float;
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vNdc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 ray = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = clamp(ray.y, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, pow(up, 0.6)), 1.0);
}
)";

// The scene drawn at a lower resolution, stretched over the window (after kSkyVertex,
// which covers the window).
const char* const kStretchFragment = R"(
precision highp float;
in vec2 vNdc;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vNdc * 0.5 + 0.5).rgb, 1.0); }
)";

const char* const kUiVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
uniform bool uUpsideDown;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
  if (uUpsideDown) gl_Position.y = -gl_Position.y;
}
)";

// Shapes: a rounded rectangle's signed distance in pixels, smoothed over one pixel.
// Glyphs: the atlas's distance, smoothed over the width of a screen pixel, its edge moved
// out for an outline.
const char* const kUiFragment = R"(
precision highp float;
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float coverage;
  if (vShape.w > 0.5) {
    float d = texture(uAtlas, vLocal).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float edge = 0.5 - vShape.x;
    coverage = smoothstep(edge - w, edge + w, d);
  } else {
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    coverage = clamp(0.5 - d, 0.0, 1.0);
  }
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

}  // namespace engine::gl::shaders
