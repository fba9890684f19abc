#pragma once
// The renderer's shaders. Each is written once in the common subset of GLSL 3.30
// and GLSL ES 3.00 and gets its version line (and, for ES, default precisions) when
// composed, so that the desktop build and an OpenGL ES 3.0 port share every line.
#include <string>

namespace eng {

enum class ShaderDialect { Gl33, Es30 };
enum class ShaderStage { Vertex, Fragment };

struct ShaderPair {
    const char* name;
    const char* vertex;    // body without a version line
    const char* fragment;  // body without a version line
};

class ShaderSource {
public:
    static std::string Compose(const char* body, ShaderDialect dialect, ShaderStage stage);

    static const ShaderPair& Lit();       // meshes and sprites, instanced
    static const ShaderPair& Sphere();    // many copies of one sphere, as camera-facing squares
    static const ShaderPair& SpherePlain();  // the same for balls of one colour
    static const ShaderPair& Sky();       // full-screen sky behind everything
    static const ShaderPair& Blob();      // soft round shadows under balls
    static const ShaderPair& Particle();  // camera-facing soft dots
    static const ShaderPair& Ui();        // pictures and text of the canvases
    static const ShaderPair& UiPlain();   // the canvases' batches of plain colour
    static const ShaderPair& Depth();     // the opaque meshes' depths, nothing shaded
    static const ShaderPair* All(int& count);
};

}  // namespace eng
