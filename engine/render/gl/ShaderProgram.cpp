/*
 * Builds a GL program from two sources and sets its uniforms by name. The constructor compiles
 * both stages, links them and throws with the log on failure; afterwards every Set goes through
 * Location, which caches lookups. glUniform calls act on the program in use, so Use must come
 * before Set.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace engine::gl {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so an empty log still reads as an empty string.
  std::vector<char> log(static_cast<size_t>(std::max(1, length)));
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

GLuint Compile(const char* name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Read before the shader is deleted, since the log goes with it.
    std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader '") + name + "' (" +
                             (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             ") does not compile: " + log);
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs;
  try {
    fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // The destructor does not run when a constructor throws, so each failure path frees what was
    // created so far.
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Deleting an attached shader only marks it; GL frees it once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(program_, true);
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shader '") + name + "' does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() {
  glDeleteProgram(program_);
}

GLint ShaderProgram::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  // A name without an active uniform gives -1, which is cached too; glUniform calls ignore -1, so
  // setting a uniform the driver dropped does nothing.
  GLint location = glGetUniformLocation(program_, name);
  locations_.emplace(name, location);
  return location;
}

void ShaderProgram::Set(const char* name, int v) {
  glUniform1i(Location(name), v);
}
void ShaderProgram::Set(const char* name, float v) {
  glUniform1f(Location(name), v);
}
void ShaderProgram::Set(const char* name, Vec2 v) {
  glUniform2f(Location(name), v.x, v.y);
}
void ShaderProgram::Set(const char* name, Vec3 v) {
  glUniform3f(Location(name), v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* name, Vec4 v) {
  glUniform4f(Location(name), v.x, v.y, v.z, v.w);
}
void ShaderProgram::Set(const char* name, Color c) {
  glUniform4f(Location(name), c.r, c.g, c.b, c.a);
}
void ShaderProgram::Set(const char* name, const Mat4& m) {
  // GL_FALSE makes GL read the 16 floats column by column.
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.m);
}

}  // namespace engine::gl
