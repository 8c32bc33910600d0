/*
 * Compiles a vertex and a fragment stage, links them and turns GL's info logs into Failure
 * messages. Build must succeed before Use or Uniform mean anything.
 */
#include "platform/gl/gl_program.h"

#include <vector>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so an empty log still reads as a valid empty string.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

Result<GLuint> Compile(GLenum stage, std::initializer_list<const char*> source) {
  GLuint shader = glCreateShader(stage);
  // GLSL wants #version ahead of everything else, so it leads the parts, which GL joins in order.
  std::vector<const char*> parts{kVersionLine};
  parts.insert(parts.end(), source.begin(), source.end());
  glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  // The log goes away with the shader, so it is copied first.
  Failure failure{InfoLog(shader, false)};
  glDeleteShader(shader);
  return failure;
}

}  // namespace

Program::~Program() {
  // A Program that was never built makes no GL call here.
  if (id_) glDeleteProgram(id_);
}

Result<void> Program::Build(const char* name, std::initializer_list<const char*> vertex,
                            std::initializer_list<const char*> fragment) {
  Result<GLuint> vs = Compile(GL_VERTEX_SHADER, vertex);
  if (!vs) return Failure{std::string(name) + " shader: " + vs.Error()};
  Result<GLuint> fs = Compile(GL_FRAGMENT_SHADER, fragment);
  if (!fs) {
    glDeleteShader(*vs);
    return Failure{std::string(name) + " shader: " + fs.Error()};
  }
  id_ = glCreateProgram();
  glAttachShader(id_, *vs);
  glAttachShader(id_, *fs);
  glLinkProgram(id_);
  // Still attached, so GL only flags the shaders and frees them together with the program.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return {};
  return Failure{std::string(name) + " program: " + InfoLog(id_, true)};
}

}  // namespace engine::gl
