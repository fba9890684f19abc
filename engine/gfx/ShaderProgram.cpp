/*
 * Turns a ShaderPair into a linked program: each stage is composed for the dialect and compiled,
 * then both are linked. The program held before is replaced only once the new one has linked, so a
 * failed Build leaves it usable. The calls need a current GL context.
 */
#include "engine/gfx/ShaderProgram.h"

#include "engine/gfx/GlApi.h"

namespace eng {
namespace {

// Returns 0 on failure, which GL never gives to a real shader, with the log in `error` cut to 2047
// characters.
unsigned Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint shader = gl::CreateShader(type);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // The entry point is null until GL is loaded, and an object may be destroyed before that.
    if (program_ && gl::DeleteProgram) gl::DeleteProgram(program_);
}

bool ShaderProgram::Build(const ShaderPair& pair, ShaderDialect dialect, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSource::Compose(pair.vertex, dialect, ShaderStage::Vertex), error);
    if (!vs) {
        error = std::string(pair.name) + " vertex shader: " + error;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSource::Compose(pair.fragment, dialect, ShaderStage::Fragment), error);
    if (!fs) {
        gl::DeleteShader(vs);
        error = std::string(pair.name) + " fragment shader: " + error;
        return false;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // A shader still attached is only marked here; GL frees it along with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string(pair.name) + " link: " + log;
        gl::DeleteProgram(program);
        return false;
    }
    if (program_) gl::DeleteProgram(program_);
    program_ = program;
    return true;
}

void ShaderProgram::Use() const { gl::UseProgram(program_); }

int ShaderProgram::Uniform(const char* name) const { return gl::GetUniformLocation(program_, name); }

}  // namespace eng
