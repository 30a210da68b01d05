#pragma once
// A compiled and linked GLSL program (needs a current GL context). The sources come
// without a #version line; the version line given here is put in front of both stages.
// Uniform locations are looked up once by name and remembered.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/render_shaders.h"

namespace engine {

class ShaderProgram {
  public:
    // "#version 330 core" for desktop GL, "#version 300 es" for GLES 3.0.
    static constexpr const char* kDesktopVersion = "#version 330 core";
    static constexpr const char* kEsVersion = "#version 300 es";

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with a readable `error()` when the driver refuses.
    bool Build(const ShaderSource& source, std::string_view versionLine);
    const std::string& error() const { return error_; }
    bool valid() const { return program_ != 0; }
    uint32_t id() const { return program_; }

    void Use() const;
    // Location of a uniform (−1 when the program has none of that name).
    int Uniform(const char* name);

  private:
    uint32_t program_ = 0;                              // GL program object; 0 before Build
    std::string error_;                                 // see error()
    std::map<std::string, int, std::less<>> uniforms_;  // name → location (looked up by view)
};

}  // namespace engine
