#pragma once
#include "platform/private_header.h"
// The program that lights the scene's meshes, with its uniforms' locations: the fine
// lighting of the top quality steps or the plain one of the lower steps (see gl_shaders.cpp).
#include <string>

#include "platform/gl/gl_program.h"

namespace engine::gl {

struct LitUniforms {
  GLint viewProjection, lightViewProjection, shadowMap, toLight, lightColor, skyAmbient, groundAmbient, shadowStrength,
      shadowTexel, eye, hazeColor, hazeRange;
};

class LitProgram {
 public:
  // Fails with the compiler's log when the shaders do not build.
  Result<void> Build(bool plain);
  void Use() const { program_.Use(); }
  const LitUniforms& Uniforms() const { return u_; }

 private:
  Program program_;
  LitUniforms u_{};
};

}  // namespace engine::gl
