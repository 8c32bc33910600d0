/*
 * Builds the scene's lighting program in its fine or plain form and looks up its uniform locations
 * once.
 */
#include "platform/gl/gl_lit_program.h"

#include "platform/gl/gl_shaders.h"

namespace engine::gl {

Result<void> LitProgram::Build(bool plain) {
  using namespace shaders;
  const char* define = plain ? kPlainLighting : "";
  Result<void> built = program_.Build(plain ? "scene (plain lighting)" : "scene",
                                      {define, kInstanceInputs, kSceneVertex}, {define, kSceneFragment});
  if (!built) return built;
  const Program& p = program_;
  // Filled by position, so the order must match LitUniforms; all fields are GLint, and a swap
  // would still compile. A uniform the linked program does not use gets -1, which glUniform calls
  // ignore.
  u_ = {p.Uniform("uViewProjection"), p.Uniform("uLightViewProjection"),
        p.Uniform("uShadowMap"),      p.Uniform("uToLight"),
        p.Uniform("uLightColor"),     p.Uniform("uSkyAmbient"),
        p.Uniform("uGroundAmbient"),  p.Uniform("uShadowStrength"),
        p.Uniform("uShadowTexel"),    p.Uniform("uEye"),
        p.Uniform("uHazeColor"),      p.Uniform("uHazeRange")};
  return {};
}

}  // namespace engine::gl
