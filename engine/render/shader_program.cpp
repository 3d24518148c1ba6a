/*
 * Compiles two GLSL stages, links them into a program and remembers the uniform locations asked
 * for. A new program replaces the old one only once it has linked, so a failed build leaves the
 * previous program in use. Each of these calls goes to GL except a cached uniform lookup, so a
 * context must be current, in the destructor too when a program is held.
 */
#include "engine/render/shader_program.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

GLuint compile(const std::string& name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero and is 0 when there is no log; one zeroed byte at least
    // keeps text.data() a valid empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    log::error("shader \"%s\" (%s) does not compile: %s", name.c_str(),
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  name_ = name;
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Tested only after both stages were compiled, so one build logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Still attached, the shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    log::error("shader \"%s\" does not link: %s", name.c_str(), text.data());
    glDeleteProgram(program);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  // Locations belong to one linked program, so those of the old one must go.
  uniforms_.clear();
  return true;
}

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int location = glGetUniformLocation(program_, name);
  // A -1 is cached as well, so a missing name asks GL only once per build.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine
