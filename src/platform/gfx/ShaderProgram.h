#pragma once
// gfx-internal: a linked GLSL ES 3.00 program.
#include <string>

namespace platform {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false with `error` holding the driver's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned Id() const { return m_program; }

private:
    unsigned m_program = 0;
};

}  // namespace platform
