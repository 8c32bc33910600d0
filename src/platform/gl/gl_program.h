#pragma once
#include "platform/private_header.h"
// A linked GLSL program. Sources are written in the subset that GLSL 3.30 core and GLSL ES
// 3.00 share and carry no #version line: each backend puts its own in front (the desktop
// one "#version 330 core", the web one "#version 300 es").
#include <initializer_list>
#include <string>

#include "platform/core/result.h"
#include "platform/gl/gl_api.h"

namespace engine::gl {

// The line put before every shader.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kVersionLine = "#version 300 es\n";
#else
inline constexpr const char* kVersionLine = "#version 330 core\n";
#endif

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Fails with the compiler's log when a stage does not compile or link. Each stage's
  // source is its parts in order (defines and shared declarations first).
  Result<void> Build(const char* name, std::initializer_list<const char*> vertex,
                     std::initializer_list<const char*> fragment);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace engine::gl
