#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine::gl {

// A linked vertex + fragment program. Construction throws std::runtime_error with the driver's log
// when a stage does not compile or the program does not link.
class ShaderProgram {
 public:
  ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  GLuint Id() const { return program_; }
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, Vec2 v);
  void Set(const char* name, Vec3 v);
  void Set(const char* name, Vec4 v);
  void Set(const char* name, Color c);
  void Set(const char* name, const Mat4& m);

 private:
  GLint Location(const char* name);

  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
