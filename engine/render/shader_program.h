// A compiled and linked GLSL ES 3.00 program with its uniform locations looked
// up by name once. Compile and link errors are logged with the program's name.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False (and logged) when a stage does not compile or the program does not link.
  bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  bool valid() const { return program_ != 0; }
  void use() const;
  // -1 when the program has no such uniform (optimised away).
  int uniform(const char* name);
  uint32_t id() const { return program_; }

 private:
  uint32_t program_ = 0;
  std::string name_;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
