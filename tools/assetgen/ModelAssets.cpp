#include "tools/assetgen/ModelAssets.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <array>
#include <list>

namespace assetgen {
namespace {

// Collects what the GLU tessellator makes of a glyph's filled area: triangles, or
// with boundaryOnly the outline of the area with overlaps merged.
struct Tessellation {
    std::list<std::array<double, 3>> points;  // stable addresses for the tessellator
    std::vector<const double*> triangleCorners;
    std::vector<std::vector<eng::OutlinePoint>> loops;
    bool boundaryOnly = false;
};

void TessVertex(void* vertex, void* user) {
    auto& t = *static_cast<Tessellation*>(user);
    const auto* v = static_cast<const double*>(vertex);
    if (t.boundaryOnly) t.loops.back().push_back({static_cast<float>(v[0]), static_cast<float>(v[1])});
    else t.triangleCorners.push_back(v);
}

void TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user) {
    auto& t = *static_cast<Tessellation*>(user);
    t.points.push_back({coords[0], coords[1], coords[2]});
    *out = t.points.back().data();
}

// Having an edge-flag callback makes the tessellator emit separate triangles only.
void TessEdgeFlag(GLboolean, void*) {}
void TessBegin(GLenum, void* user) {
    auto& t = *static_cast<Tessellation*>(user);
    if (t.boundaryOnly) t.loops.emplace_back();
}
void TessEnd(void*) {}

using TessCallback = void (*)();

void Tessellate(const std::vector<std::vector<eng::OutlinePoint>>& contours, Tessellation& tess) {
    GLUtesselator* tesselator = gluNewTess();
    gluTessCallback(tesselator, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(TessBegin));
    gluTessCallback(tesselator, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(TessVertex));
    gluTessCallback(tesselator, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(TessCombine));
    if (!tess.boundaryOnly) gluTessCallback(tesselator, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessCallback>(TessEdgeFlag));
    gluTessCallback(tesselator, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(TessEnd));
    gluTessProperty(tesselator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessProperty(tesselator, GLU_TESS_BOUNDARY_ONLY, tess.boundaryOnly ? GL_TRUE : GL_FALSE);
    gluTessNormal(tesselator, 0, 0, 1);
    gluTessBeginPolygon(tesselator, &tess);
    for (const auto& k : contours) {
        gluTessBeginContour(tesselator);
        for (const auto& p : k) {
            tess.points.push_back({p.x, p.y, 0.0});
            gluTessVertex(tesselator, tess.points.back().data(), tess.points.back().data());
        }
        gluTessEndContour(tesselator);
    }
    gluTessEndPolygon(tesselator);
    gluDeleteTess(tesselator);
}

// Non-zero winding test of a point (in ems) against the glyph's contours.
bool Filled(const std::vector<std::vector<eng::OutlinePoint>>& contours, float x, float y) {
    int winding = 0;
    for (const auto& k : contours)
        for (size_t i = 0; i < k.size(); ++i) {
            const auto& a = k[i];
            const auto& b = k[(i + 1) % k.size()];
            if ((a.y <= y) != (b.y <= y)) {
                const float cross = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
                if (cross > x) winding += b.y > a.y ? 1 : -1;
            }
        }
    return winding != 0;
}

}  // namespace

bool ModelAssets::ExtrudeGlyph(eng::FontFace& font, char32_t codePoint, float scale, float depth, SolidMesh& mesh) {
    std::vector<std::vector<eng::OutlinePoint>> contours;
    if (!font.Outline(codePoint, contours, 6)) return false;

    // Centre: half the advance across, half the ink height up.
    float minY = contours[0][0].y, maxY = minY;
    for (const auto& k : contours)
        for (const auto& p : k) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const float cx = font.Advance(codePoint) / 2.0f, cy = (minY + maxY) / 2.0f;

    // Strokes of a glyph may overlap: merge them into one outline first, so that the
    // walls follow only the outside and meet the caps edge to edge.
    for (auto& k : contours)
        for (auto& p : k) p = {(p.x - cx) * scale, (p.y - cy) * scale};
    Tessellation boundary;
    boundary.boundaryOnly = true;
    Tessellate(contours, boundary);
    contours = boundary.loops;
    std::erase_if(contours, [](const std::vector<eng::OutlinePoint>& k) { return k.size() < 3; });
    if (contours.empty()) return false;
    Tessellation tess;
    Tessellate(contours, tess);

    mesh = {};
    auto vertex = [&mesh](float x, float y, float z, float nx, float ny, float nz) {
        mesh.positions.insert(mesh.positions.end(), {x, y, z});
        mesh.normals.insert(mesh.normals.end(), {nx, ny, nz});
        return static_cast<unsigned>(mesh.positions.size() / 3 - 1);
    };
    const float front = -depth / 2.0f, back = depth / 2.0f;
    // Caps: the front faces −z, the back +z; each triangle wound to face out.
    for (size_t i = 0; i + 2 < tess.triangleCorners.size() + 0; i += 3) {
        const double* a = tess.triangleCorners[i];
        const double* b = tess.triangleCorners[i + 1];
        const double* c = tess.triangleCorners[i + 2];
        const double area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        const double* p[3] = {a, b, c};
        // The tessellator winds counter-clockwise about +z; slivers along straight
        // edges stay in, or the walls along those edges would meet no cap.
        if (area < -1e-12) std::swap(p[1], p[2]);
        unsigned f[3], k[3];
        for (int j = 0; j < 3; ++j) {
            f[j] = vertex(static_cast<float>(p[j][0]), static_cast<float>(p[j][1]), front, 0, 0, -1);
            k[j] = vertex(static_cast<float>(p[j][0]), static_cast<float>(p[j][1]), back, 0, 0, 1);
        }
        mesh.indices.insert(mesh.indices.end(), {k[0], k[1], k[2]});  // seen from +z: counter-clockwise
        mesh.indices.insert(mesh.indices.end(), {f[0], f[2], f[1]});  // seen from −z: counter-clockwise
    }
    // Walls: one flat quad per outline edge, facing away from the filled side.
    for (const auto& k : contours) {
        for (size_t i = 0; i < k.size(); ++i) {
            const auto& pa = k[i];
            const auto& pb = k[(i + 1) % k.size()];
            const float ax = pa.x, ay = pa.y;
            const float bx = pb.x, by = pb.y;
            float nx = by - ay, ny = -(bx - ax);  // right of the edge direction
            const float len = std::sqrt(nx * nx + ny * ny);
            if (len < 1e-7f) continue;
            nx /= len, ny /= len;
            // Fonts disagree on which way outer contours run, so ask the filled area:
            // a point just to the right of the edge's middle is either inside or not.
            const float probe = 1e-3f * scale;
            const float mx = (pa.x + pb.x) / 2.0f + nx * probe, my = (pa.y + pb.y) / 2.0f + ny * probe;
            if (Filled(contours, mx, my)) nx = -nx, ny = -ny;
            const unsigned a0 = vertex(ax, ay, front, nx, ny, 0), b0 = vertex(bx, by, front, nx, ny, 0);
            const unsigned b1 = vertex(bx, by, back, nx, ny, 0), a1 = vertex(ax, ay, back, nx, ny, 0);
            // Orient the quad so that its face normal follows (nx, ny, 0).
            const float ex = bx - ax, ey = by - ay;  // edge along the contour; depth runs along +z
            const float crossX = ey * depth, crossY = -ex * depth;  // (edge) × (0,0,depth)
            if (crossX * nx + crossY * ny > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {a0, b0, b1, a0, b1, a1});
            } else {
                mesh.indices.insert(mesh.indices.end(), {a0, b1, b0, a0, a1, b1});
            }
        }
    }
    return !mesh.indices.empty();
}

std::string ModelAssets::ToObj(const SolidMesh& mesh, const std::string& name) {
    std::string obj = "# " + name + "\no " + name + "\n";
    char line[96];
    for (size_t i = 0; i < mesh.positions.size(); i += 3) {
        std::snprintf(line, sizeof line, "v %.5f %.5f %.5f\n", static_cast<double>(mesh.positions[i]),
                      static_cast<double>(mesh.positions[i + 1]), static_cast<double>(mesh.positions[i + 2]));
        obj += line;
    }
    for (size_t i = 0; i < mesh.normals.size(); i += 3) {
        std::snprintf(line, sizeof line, "vn %.4f %.4f %.4f\n", static_cast<double>(mesh.normals[i]),
                      static_cast<double>(mesh.normals[i + 1]), static_cast<double>(mesh.normals[i + 2]));
        obj += line;
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const unsigned a = mesh.indices[i] + 1, b = mesh.indices[i + 1] + 1, c = mesh.indices[i + 2] + 1;
        std::snprintf(line, sizeof line, "f %u//%u %u//%u %u//%u\n", a, a, b, b, c, c);
        obj += line;
    }
    return obj;
}

void ModelAssets::Generate(AssetOutput& out) {
    struct Model {
        std::string name;
        char32_t glyph;
    };
    std::vector<Model> models;
    for (int d = 0; d < 10; ++d) models.push_back({"num" + std::to_string(d), static_cast<char32_t>(U'0' + d)});
    models.push_back({"numP", U'.'});
    // The large-number unit signs, unit 1 (ten thousand) to unit 11.
    const char32_t units[] = {U'万', U'億', U'兆', U'京', U'垓', U'杼', U'穣', U'溝', U'潤', U'正', U'載'};
    for (int u = 0; u < 11; ++u) models.push_back({"digit" + std::to_string(u + 1), units[u]});

    constexpr float kScale = 1.2f;  // units per em: digits about 0.85 high
    constexpr float kDepth = 0.16f;
    SolidMesh mesh;
    for (const Model& m : models) {
        if (!ExtrudeGlyph(out.font(), m.glyph, kScale, kDepth, mesh)) {
            out.Fail("no outline for model " + m.name);
            continue;
        }
        const std::string resource = "models/Number/" + m.name;
        std::ofstream(out.PathFor(resource, ".obj")) << ToObj(mesh, m.name);
        out.Record(resource, ".obj");
    }
}

}  // namespace assetgen
