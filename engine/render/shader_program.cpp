/*
 * Turns a pair of stage sources into one linked GL program and answers uniform lookups from a
 * cache. Build drops the previous program, cache and error first, then compiles the vertex stage,
 * compiles the fragment stage and links; the first step to fail stores its message and leaves
 * program_ at 0. Use and Uniform act on whatever the last Build left, so a successful Build has to
 * come before them.
 */
#include "engine/render/shader_program.h"

#include <string_view>

#include "engine/render/gl.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the closing NUL and is 0 without a log; the one zeroed byte kept then
    // still reads as an empty string.
    std::vector<char> text(std::size_t(std::max(length, 1)), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(GLenum stage, const std::string& text, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_)
        glDeleteProgram(program_);
}

bool ShaderProgram::Build(const ShaderSource& source, std::string_view versionLine) {
    if (program_)
        glDeleteProgram(program_);
    program_ = 0;
    // Locations belong to one linked program, so a rebuild must forget them.
    uniforms_.clear();
    error_.clear();
    const std::string head = std::string(versionLine) + "\n";
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + source.vertex, why);
    if (!vs) {
        error_ = std::string(source.name) + " vertex shader: " + why;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + source.fragment, why);
    if (!fs) {
        glDeleteShader(vs);
        error_ = std::string(source.name) + " fragment shader: " + why;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only marked here and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error_ = std::string(source.name) + " program: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(std::string_view(name));
    if (it != uniforms_.end())
        return it->second;
    const int location = glGetUniformLocation(program_, name);
    // A miss is stored too, as −1, so an absent name asks the driver only once.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine
