#pragma once
// The 3-D digit models under "models/Number/": font glyphs extruded into solids and
// written as Wavefront OBJ files.
#include <string>
#include <vector>

#include "tools/assetgen/AssetOutput.h"

namespace assetgen {

struct SolidMesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per vertex
    std::vector<unsigned> indices;  // triangles, wound counter-clockwise seen from outside
};

class ModelAssets {
public:
    static void Generate(AssetOutput& out);
    // The glyph of `codePoint` as a solid `depth` deep, centred on the origin, its face
    // towards −z, `scale` model units per em. False when the font has no outline for it.
    static bool ExtrudeGlyph(eng::FontFace& font, char32_t codePoint, float scale, float depth, SolidMesh& mesh);
    static std::string ToObj(const SolidMesh& mesh, const std::string& name);
};

}  // namespace assetgen
