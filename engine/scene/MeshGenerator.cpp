/*
 * Turns shape definitions into triangle meshes centred on the origin. Problem() returns the first
 * thing wrong with a definition, or an empty string; the generators do not call it, so they rely
 * on a definition that has been checked. Round shapes take their points from Directions, and
 * LoopWall, Band or a shape's own loops pass them to a MeshBuilder, which shares equal vertices
 * and settles the winding from an outward hint. Ring, Chute, Funnel and a HoledDisc with holes
 * also store convex pieces for physics.
 */
#include "engine/scene/MeshGenerator.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/MeshBuilder.h"

namespace eng {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;
constexpr int kMaxSegments = 4096;  // keeps a typo from allocating gigabytes

// Unit directions around the y axis, in the xz plane. Seams index this table
// modulo its size, so the first and the last point of a loop are the same floats.
std::vector<Vec2> Directions(int count) {
    // Angles are computed in double and rounded once, at the end. A count of 4 gives directions at
    // 0, 90, 180 and 270 degrees; the full turn is left out because it would repeat the first.
    std::vector<Vec2> dirs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double a = kTau * i / count;
        dirs[static_cast<size_t>(i)] = Vec2(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
    }
    return dirs;
}

// The second component of a Vec2 becomes z, here and in Radial.
Vec3 At(const Vec2& xz, float y) { return {xz.x, y, xz.y}; }
Vec3 Radial(const Vec2& dir) { return {dir.x, 0.0f, dir.y}; }
float Ratio(int i, int n) { return static_cast<float>(i) / static_cast<float>(n); }

// NaN fails the comparison and infinity fails isfinite, so both are reported like a zero or
// negative size.
std::string Positive(const char* name, float value) {
    return value > 0.0f && std::isfinite(value) ? std::string() : std::string(name) + " must be above 0";
}

std::string SegmentsProblem(const char* name, int value, int minimum) {
    if (value < minimum) return std::string(name) + " must be at least " + std::to_string(minimum);
    if (value > kMaxSegments) return std::string(name) + " must be at most " + std::to_string(kMaxSegments);
    return {};
}

// Keeps the first non-empty message in argument order. All the checks have already run by then, as
// they are ordinary arguments, so none may depend on an earlier one having passed.
template <class... Problems>
std::string FirstOf(Problems... problems) {
    std::string found;
    ((found.empty() ? void(found = problems) : void()), ...);
    return found;
}

// A vertical wall through the points of a closed loop, from y0 to y1, with the
// given unit normal per point (smooth shading).
void LoopWall(MeshBuilder& b, const std::vector<Vec2>& loop, const std::vector<Vec2>& normals, float y0, float y1) {
    const int n = static_cast<int>(loop.size());
    for (int i = 0; i < n; ++i) {
        // Wraps to the first point, closing the loop.
        const int k = (i + 1) % n;
        // u1 is taken from i + 1 and not from k, so the last quad ends at u = 1 and not back at 0.
        // The seam therefore has two vertices at one position, differing only in uv.
        const float u0 = Ratio(i, n), u1 = Ratio(i + 1, n);
        const uint32_t a = b.Vertex(At(loop[i], y0), Radial(normals[i]), {u0, 0});
        const uint32_t c = b.Vertex(At(loop[k], y0), Radial(normals[k]), {u1, 0});
        const uint32_t d = b.Vertex(At(loop[k], y1), Radial(normals[k]), {u1, 1});
        const uint32_t e = b.Vertex(At(loop[i], y1), Radial(normals[i]), {u0, 1});
        // The sum of the two normals points out of the middle of the quad. It needs neighbours
        // less than half a turn apart, which the minimum of 3 segments ensures; two opposite
        // normals would cancel to zero.
        b.QuadFacing(a, c, d, e, Radial(normals[i] + normals[k]));
    }
}

// Top and bottom faces of the band between two loops of equal length (point i of
// one faces point i of the other), plus one convex prism per band cell.
void Band(MeshBuilder& b, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, float y0, float y1,
          float uvScale) {
    const int n = static_cast<int>(outer.size());
    // With uvScale = 0.5 / radius the disc fills the unit square: for radius 2 the scale is 0.25,
    // so x = -2 maps to 0 and x = 2 maps to 1.
    auto uv = [uvScale](const Vec2& p) { return Vec2(p.x * uvScale + 0.5f, p.y * uvScale + 0.5f); };
    for (int i = 0; i < n; ++i) {
        const int k = (i + 1) % n;
        for (float y : {y0, y1}) {
            // The exact comparison works because y is a copy of y0 or y1, not a computed value.
            const Vec3 normal(0.0f, y == y1 ? 1.0f : -1.0f, 0.0f);
            b.QuadFacing(b.Vertex(At(outer[i], y), normal, uv(outer[i])), b.Vertex(At(outer[k], y), normal, uv(outer[k])),
                         b.Vertex(At(inner[k], y), normal, uv(inner[k])), b.Vertex(At(inner[i], y), normal, uv(inner[i])),
                         normal);
        }
        // The same eight corners as the visible cell. Pieces are convex, so a hole can only stay
        // open for physics if the band around it is split up like this.
        b.ConvexPiece({At(outer[i], y0), At(outer[k], y0), At(inner[k], y0), At(inner[i], y0), At(outer[i], y1),
                       At(outer[k], y1), At(inner[k], y1), At(inner[i], y1)});
    }
}

std::vector<Vec2> Scaled(const std::vector<Vec2>& dirs, float radius) {
    std::vector<Vec2> points;
    points.reserve(dirs.size());
    for (const Vec2& d : dirs) points.push_back(d * radius);
    return points;
}

std::vector<Vec2> Negated(const std::vector<Vec2>& dirs) {
    std::vector<Vec2> out;
    out.reserve(dirs.size());
    for (const Vec2& d : dirs) out.push_back(-d);
    return out;
}

// Radii along a sector edge of a holed disc, chosen so that seen from the hole
// centre consecutive points are at most `maxStep` radians apart. The edge is the
// +x axis and `centre` lies above it; every edge of the disc uses the same radii,
// which is what makes neighbouring sectors meet exactly.
std::vector<float> EdgeRadii(const Vec2& centre, float radius, double maxStep) {
    // Since the centre lies above the axis, both angles fall between -pi and 0. The span between
    // them never crosses the jump of atan2, and sin(phi) below is not zero.
    const double startAngle = std::atan2(-centre.y, -centre.x);
    const double endAngle = std::atan2(-centre.y, radius - centre.x);
    const double span = endAngle - startAngle;
    // For a centre at (0, 0.5), radius 1 and a step of 11.25 degrees, the edge is seen from -90 to
    // about -26.6 degrees. That is 63.4 degrees, or 5.6 steps, rounded up to 6, which gives 7
    // radii.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(span) / maxStep)));
    std::vector<float> radii{0.0f};
    for (int e = 1; e < steps; ++e) {
        const double phi = startAngle + span * e / steps;
        // Distance along the ray at angle phi from the centre down to y = 0; the next line takes
        // the x of that crossing.
        const double s = -centre.y / std::sin(phi);
        radii.push_back(static_cast<float>(centre.x + s * std::cos(phi)));
    }
    // The two ends are set exactly instead of computed, so that edges meet at the disc centre and
    // on the rim without rounding gaps.
    radii.push_back(radius);
    return radii;
}

}  // namespace

// ---- definitions ---------------------------------------------------------------

std::string BoxMeshDef::Problem() const {
    return FirstOf(Positive("size.x", size.x), Positive("size.y", size.y), Positive("size.z", size.z));
}

std::string SphereMeshDef::Problem() const {
    return FirstOf(Positive("radius", radius), SegmentsProblem("segments", segments, 3),
                   SegmentsProblem("rings", rings, 2));
}

std::string CylinderMeshDef::Problem() const {
    return FirstOf(Positive("radius", radius), Positive("height", height), SegmentsProblem("segments", segments, 3));
}

std::string PlaneMeshDef::Problem() const {
    return FirstOf(Positive("size[0]", size.x), Positive("size[1]", size.y),
                   SegmentsProblem("subdivisions", subdivisions, 1));
}

std::string HoledDiscMeshDef::Problem() const {
    std::string p = FirstOf(Positive("radius", radius), Positive("thickness", thickness),
                            SegmentsProblem("segments", segments, 3));
    // The checks below compare against the radius, so they wait until it is known to be valid.
    if (!p.empty()) return p;
    if (holeCount < 0 || holeCount > 256) return "holeCount must be between 0 and 256";
    if (holeCount == 0) return {};
    // Written as a negated comparison so that NaN is refused too; the checks below do the same.
    if (!(holeRadius > 0.0f)) return "holeRadius must be above 0";
    if (!(holeRingRadius >= 0.0f)) return "holeRingRadius must not be negative";
    if (!(holeRingRadius + holeRadius < radius * 0.999f)) return "holes must lie inside the disc (holeRingRadius + holeRadius < radius)";
    // Neighbouring hole centres are 2 * holeRingRadius * sin(pi / holeCount) apart, so half of
    // that is the limit for the radius. It is also the distance from a centre to its wedge's
    // edges, so each hole stays inside its wedge. Four holes on a ring of radius 1 must stay below
    // about 0.706. The check also rules out a ring radius of 0 for several holes, which EdgeRadii
    // relies on.
    if (holeCount >= 2 && !(holeRadius < holeRingRadius * std::sin(std::numbers::pi_v<float> / holeCount) * 0.999f))
        return "holes overlap each other (holeRadius must stay below holeRingRadius * sin(180/holeCount))";
    return {};
}

// The half step puts a hole in the middle of its wedge, whose edges lie at whole multiples of the
// angle: with 4 holes, hole 0 sits at 45 degrees between edges at 0 and 90. It divides by
// holeCount, so that must not be 0.
Vec2 HoledDiscMeshDef::HoleCentre(int index) const {
    const double a = kTau * (index + 0.5) / holeCount;
    return {static_cast<float>(holeRingRadius * std::cos(a)), static_cast<float>(holeRingRadius * std::sin(a))};
}

std::string RingMeshDef::Problem() const {
    std::string p = FirstOf(Positive("innerRadius", innerRadius), Positive("height", height),
                            SegmentsProblem("segments", segments, 3));
    if (p.empty() && !(outerRadius > innerRadius)) p = "outerRadius must be above innerRadius";
    return p;
}

std::string ChuteMeshDef::Problem() const {
    return FirstOf(Positive("length", length), Positive("width", width), Positive("wallHeight", wallHeight),
                   Positive("thickness", thickness));
}

std::string FunnelMeshDef::Problem() const {
    return FirstOf(Positive("topRadius", topRadius), Positive("bottomRadius", bottomRadius), Positive("height", height),
                   Positive("thickness", thickness), SegmentsProblem("segments", segments, 3));
}

// ---- shapes --------------------------------------------------------------------

Mesh MeshGenerator::Box(const BoxMeshDef& def) {
    Mesh mesh;
    MeshBuilder b(mesh);
    const Vec3 h = def.size * 0.5f;
    struct Face {
        Vec3 normal, u, v;
    };
    static const Face kFaces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : kFaces) {
        // Component-wise products pick one half extent each. For size (2, 4, 6) the first face has
        // its middle at (1, 0, 0) and reaches 3 along z and 2 along y.
        const Vec3 c = f.normal * h, pu = f.u * h, pv = f.v * h;
        b.FlatQuad(c - pu - pv, c + pu - pv, c + pu + pv, c - pu + pv, f.normal);
    }
    return mesh;
}

Mesh MeshGenerator::Sphere(const SphereMeshDef& def) {
    Mesh mesh;
    MeshBuilder b(mesh);
    const auto dirs = Directions(def.segments);
    const int s = def.segments, rings = def.rings;
    auto vertex = [&](int i, int j) {
        const double theta = std::numbers::pi * i / rings;
        float y = static_cast<float>(def.radius * std::cos(theta));
        float ringRadius = static_cast<float>(def.radius * std::sin(theta));
        // In floating point sin(pi) is not exactly 0, which would scatter the lower pole's copies
        // around the axis. Both poles are set exactly.
        if (i == 0 || i == rings) {
            y = i == 0 ? def.radius : -def.radius;
            ringRadius = 0.0f;
        }
        // j runs up to s, one past the table: the position wraps to column 0 while u reaches 1, as
        // the texture seam needs.
        const Vec2 d = dirs[static_cast<size_t>(j % s)];
        const Vec3 p(d.x * ringRadius, y, d.y * ringRadius);
        return b.Vertex(p, p / def.radius, {Ratio(j, s), 1.0f - Ratio(i, rings)});
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < s; ++j) {
            const uint32_t a = vertex(i, j), c = vertex(i, j + 1), d = vertex(i + 1, j + 1), e = vertex(i + 1, j);
            // The sphere is centred on the origin, so the sum of the corners points outward.
            const Vec3 out = mesh.vertices[a] + mesh.vertices[c] + mesh.vertices[d] + mesh.vertices[e];
            // At a pole two corners of the cell coincide, so one triangle is enough and the empty
            // one is left out. At least 2 rings are needed so that no row touches both poles.
            if (i == 0) b.TriangleFacing(a, d, e, out);
            else if (i == rings - 1) b.TriangleFacing(a, c, e, out);
            else b.QuadFacing(a, c, d, e, out);
        }
    return mesh;
}

Mesh MeshGenerator::Cylinder(const CylinderMeshDef& def) {
    Mesh mesh;
    MeshBuilder b(mesh);
    const auto dirs = Directions(def.segments);
    const float top = def.height * 0.5f, bottom = -top;
    LoopWall(b, Scaled(dirs, def.radius), dirs, bottom, top);
    const float uvScale = 0.5f / def.radius;
    for (float y : {bottom, top}) {
        const Vec3 normal(0.0f, y == top ? 1.0f : -1.0f, 0.0f);
        // The caps do not share vertices with the wall, even at equal positions, because the
        // normals differ; this keeps the rim a sharp edge.
        const uint32_t centre = b.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
        for (int j = 0; j < def.segments; ++j) {
            const Vec2 p0 = dirs[static_cast<size_t>(j)] * def.radius;
            const Vec2 p1 = dirs[static_cast<size_t>((j + 1) % def.segments)] * def.radius;
            b.TriangleFacing(centre, b.Vertex(At(p0, y), normal, p0 * uvScale + 0.5f),
                             b.Vertex(At(p1, y), normal, p1 * uvScale + 0.5f), normal);
        }
    }
    return mesh;
}

Mesh MeshGenerator::Plane(const PlaneMeshDef& def) {
    Mesh mesh;
    MeshBuilder b(mesh);
    const int n = def.subdivisions;
    const Vec3 up(0, 1, 0);
    // size.y runs along z. With 2 subdivisions u is 0, 0.5 or 1, so x is minus half the size, 0 or
    // plus half; inner grid points are shared, giving 9 vertices for 8 triangles.
    auto vertex = [&](int i, int k) {
        const float u = Ratio(i, n), v = Ratio(k, n);
        return b.Vertex({(u - 0.5f) * def.size.x, 0.0f, (v - 0.5f) * def.size.y}, up, {u, v});
    };
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) b.QuadFacing(vertex(i, k), vertex(i + 1, k), vertex(i + 1, k + 1), vertex(i, k + 1), up);
    return mesh;
}

Mesh MeshGenerator::HoledDisc(const HoledDiscMeshDef& def) {
    const int holes = def.holeCount;
    if (holes == 0) return Cylinder({def.radius, def.thickness, def.segments});
    Mesh mesh;
    MeshBuilder b(mesh);
    const float top = def.thickness * 0.5f, bottom = -top;

    // The disc is cut into one wedge per hole; each wedge's outline is joined to its
    // hole's rim point by point along rays from the hole centre, which keeps every
    // band cell convex. One hole needs no wedge: the rim itself is the outline.
    const int perSector = holes == 1 ? std::max(def.segments, 8) : std::max(2, (def.segments + holes - 1) / holes);
    // Rounding up per sector makes the rim a whole multiple of the hole count, so sector edges
    // land exactly on rim directions. 32 segments and 5 holes give (32 + 4) / 5 = 7 steps per
    // sector and 35 in all.
    const int rimCount = holes * perSector;
    const auto rim = Directions(rimCount);
    const std::vector<float> radii =
        holes == 1 ? std::vector<float>{} : EdgeRadii(def.HoleCentre(0), def.radius, kTau / 32.0);
    // This is -1 for a single hole, where no sector edge is walked.
    const int edgeSteps = static_cast<int>(radii.size()) - 1;

    for (int k = 0; k < holes; ++k) {
        std::vector<Vec2> outline;
        if (holes == 1) {
            outline = Scaled(rim, def.radius);
        } else {
            // The two edge directions of the wedge; the last wedge wraps to direction 0, so it
            // meets the first on identical points.
            const Vec2 first = rim[static_cast<size_t>(k * perSector)];
            const Vec2 second = rim[static_cast<size_t>(((k + 1) * perSector) % rimCount)];
            // The outline runs from the disc centre out along the first edge, over the rim and
            // back along the second edge. Both edge loops leave out radius 0, as the centre is
            // already in, and the arc leaves out its ends, which the edges supply.
            outline.push_back({0.0f, 0.0f});
            for (int e = 1; e <= edgeSteps; ++e) outline.push_back(first * radii[static_cast<size_t>(e)]);
            for (int a = 1; a < perSector; ++a) outline.push_back(rim[static_cast<size_t>(k * perSector + a)] * def.radius);
            for (int e = edgeSteps; e >= 1; --e) outline.push_back(second * radii[static_cast<size_t>(e)]);
        }
        const Vec2 centre = def.HoleCentre(k);
        std::vector<Vec2> hole, holeNormals;
        for (const Vec2& p : outline) {
            // Each outline point is pulled straight towards the hole centre onto the hole's
            // circle, so the two loops match index by index as Band requires.
            const Vec2 dir = glm::normalize(p - centre);
            hole.push_back(centre + dir * def.holeRadius);
            // The hole's wall faces the empty space in the middle, hence the minus.
            holeNormals.push_back(-dir);
        }
        Band(b, outline, hole, bottom, top, 0.5f / def.radius);
        LoopWall(b, hole, holeNormals, bottom, top);
    }
    // The outer wall is built once for the whole disc, from the same rim points as the outlines.
    // Wedge edges get no wall, since they lie inside the solid.
    LoopWall(b, Scaled(rim, def.radius), rim, bottom, top);
    return mesh;
}

Mesh MeshGenerator::Ring(const RingMeshDef& def) {
    Mesh mesh;
    MeshBuilder b(mesh);
    const auto dirs = Directions(def.segments);
    const float top = def.height * 0.5f, bottom = -top;
    const auto outer = Scaled(dirs, def.outerRadius);
    const auto inner = Scaled(dirs, def.innerRadius);
    Band(b, outer, inner, bottom, top, 0.5f / def.outerRadius);
    LoopWall(b, outer, dirs, bottom, top);
    // Negated normals turn the inner wall towards the axis.
    LoopWall(b, inner, Negated(dirs), bottom, top);
    return mesh;
}

Mesh MeshGenerator::Chute(const ChuteMeshDef& def) {
    Mesh mesh;
    MeshBuilder b(mesh);
    const float a = def.width * 0.5f, t = def.thickness, h = def.wallHeight;
    const float z0 = -def.length * 0.5f, z1 = def.length * 0.5f;
    // Cross-section, counter-clockwise in the xy plane.
    const Vec2 p[8] = {{-a - t, -t}, {a + t, -t}, {a + t, h}, {a, h}, {a, 0}, {-a, 0}, {-a, h}, {-a - t, h}};
    auto at = [](const Vec2& q, float z) { return Vec3(q.x, q.y, z); };
    for (int i = 0; i < 8; ++i) {
        const Vec2 q0 = p[i], q1 = p[(i + 1) % 8];
        const Vec2 d = q1 - q0;
        // For a counter-clockwise outline, turning an edge a quarter clockwise points it outward:
        // the bottom edge runs along +x and gets (0, -1).
        const Vec3 normal = glm::normalize(Vec3(d.y, -d.x, 0.0f));
        b.FlatQuad(at(q0, z0), at(q1, z0), at(q1, z1), at(q0, z1), normal);
    }
    // The section splits into three convex quads: left wall, floor, right wall.
    static const int kParts[3][4] = {{0, 5, 6, 7}, {0, 1, 4, 5}, {1, 2, 3, 4}};
    // The cuts between parts run diagonally from an outer bottom corner to the inner corner. They
    // are interior, so only the two end faces are drawn, while each part also becomes a prism of
    // eight corners.
    for (const auto& part : kParts) {
        for (float z : {z0, z1})
            b.FlatQuad(at(p[part[0]], z), at(p[part[1]], z), at(p[part[2]], z), at(p[part[3]], z),
                       {0.0f, 0.0f, z == z1 ? 1.0f : -1.0f});
        std::vector<Vec3> piece;
        for (float z : {z0, z1})
            for (int i : part) piece.push_back(at(p[i], z));
        b.ConvexPiece(std::move(piece));
    }
    return mesh;
}

Mesh MeshGenerator::Funnel(const FunnelMeshDef& def) {
    Mesh mesh;
    MeshBuilder b(mesh);
    const auto dirs = Directions(def.segments);
    const int n = def.segments;
    const float top = def.height * 0.5f, bottom = -top;
    // Negative when the funnel widens downwards; the normals below hold for that too.
    const float slope = def.topRadius - def.bottomRadius;
    const auto innerTop = Scaled(dirs, def.topRadius), innerBottom = Scaled(dirs, def.bottomRadius);
    const auto outerTop = Scaled(dirs, def.topRadius + def.thickness);
    const auto outerBottom = Scaled(dirs, def.bottomRadius + def.thickness);
    // Normal of the outer cone; the inner cone faces the other way.
    auto coneNormal = [&](int j) {
        const Vec2 d = dirs[static_cast<size_t>(j % n)];
        // Perpendicular to the wall line, which moves by `slope` outward while rising by `height`.
        // Top radius 3, bottom radius 1 and height 2 give (2, -2) before normalizing, so the outer
        // side looks outward and down at 45 degrees.
        return glm::normalize(Vec3(d.x * def.height, -slope, d.y * def.height));
    };
    for (int j = 0; j < n; ++j) {
        const int k = (j + 1) % n;
        const float u0 = Ratio(j, n), u1 = Ratio(j + 1, n);
        // The outer wall comes first, then the inner one with the normals reversed. Thickness is
        // measured horizontally, as both radii grow by it.
        for (float side : {1.0f, -1.0f}) {
            const auto& hi = side > 0 ? outerTop : innerTop;
            const auto& lo = side > 0 ? outerBottom : innerBottom;
            const Vec3 n0 = coneNormal(j) * side, n1 = coneNormal(k) * side;
            b.QuadFacing(b.Vertex(At(lo[j], bottom), n0, {u0, 0}), b.Vertex(At(lo[k], bottom), n1, {u1, 0}),
                         b.Vertex(At(hi[k], top), n1, {u1, 1}), b.Vertex(At(hi[j], top), n0, {u0, 1}), n0 + n1);
        }
        // Flat rings close the wall at both ends; their u follows the turn and v runs from the
        // inner to the outer edge.
        for (float y : {bottom, top}) {
            const auto& outer = y == top ? outerTop : outerBottom;
            const auto& inner = y == top ? innerTop : innerBottom;
            const Vec3 normal(0.0f, y == top ? 1.0f : -1.0f, 0.0f);
            b.QuadFacing(b.Vertex(At(outer[j], y), normal, {u0, 1}), b.Vertex(At(outer[k], y), normal, {u1, 1}),
                         b.Vertex(At(inner[k], y), normal, {u1, 0}), b.Vertex(At(inner[j], y), normal, {u0, 0}), normal);
        }
        // One piece per segment of the wall, so the passage through the middle stays open for
        // physics.
        b.ConvexPiece({At(innerBottom[j], bottom), At(innerBottom[k], bottom), At(outerBottom[j], bottom),
                       At(outerBottom[k], bottom), At(innerTop[j], top), At(innerTop[k], top), At(outerTop[j], top),
                       At(outerTop[k], top)});
    }
    return mesh;
}

}  // namespace eng
