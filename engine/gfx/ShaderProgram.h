#pragma once
// A linked GLSL program made from one ShaderPair, with its uniforms looked up once.
#include <string>

#include "engine/gfx/ShaderSource.h"

namespace eng {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error`.
    bool Build(const ShaderPair& pair, ShaderDialect dialect, std::string& error);
    void Use() const;
    unsigned id() const { return program_; }
    // Location of a uniform; -1 when the program has none by that name.
    int Uniform(const char* name) const;

private:
    unsigned program_ = 0;
};

}  // namespace eng
