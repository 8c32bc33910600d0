#include "platform/gl/gl_program.h"

#include <vector>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, std::initializer_list<const char*> source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  std::vector<const char*> parts{kVersionLine};
  parts.insert(parts.end(), source.begin(), source.end());
  glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, std::initializer_list<const char*> vertex,
                    std::initializer_list<const char*> fragment, std::string& error) {
  std::string why;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, why);
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, why) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string(name) + " shader: " + why;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  error = std::string(name) + " program: " + InfoLog(id_, true);
  return false;
}

}  // namespace engine::gl
