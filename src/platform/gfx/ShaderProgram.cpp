/*
 * Compiles two shader stages and links them into one program that the object owns and deletes. All
 * calls, the destructor's included, need the GL context to be current.
 */
#include "platform/gfx/ShaderProgram.h"

#include "platform/gfx/GlApi.h"

namespace platform {
using namespace gl;
namespace {
// Returns 0 on failure, with the shader deleted and `error` naming the stage; GL never gives 0 to
// a real shader.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // An attached shader is only marked for deletion, and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(m_program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(m_program);
        // Zero tells the destructor there is nothing left to delete.
        m_program = 0;
        return false;
    }
    return true;
}

void ShaderProgram::Use() const { glUseProgram(m_program); }
// Gives -1 for a name that is not an active uniform.
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(m_program, name); }

}  // namespace platform
