/*
 * Builds meshes with known dimensions and judges them as solids instead of comparing vertex lists.
 * ExpectConsistent looks at the arrays and at each triangle, Weld merges coincident vertices so
 * that edges can be matched between neighbouring faces, and SignedVolume compares the enclosed
 * space with a formula. The consistency check belongs first, because the helpers index vertices
 * without checking the range. Further tests cover the convex pieces of a holed disc, the open
 * plane, and recipes that turn JSON into a mesh or an error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/scene/MeshGenerator.h"
#include "engine/scene/MeshRecipes.h"

namespace {

using eng::Mesh;
using eng::Vec3;
constexpr float kPi = std::numbers::pi_v<float>;

// Vertices at the same place are one point of the surface, whatever their normal
// or uv; the surface is judged on those points.
struct Surface {
    // Holds -1 for a vertex that Weld has not yet placed; once Weld returns, each entry is a
    // number from 0 to points - 1.
    std::vector<int> pointOf;  // vertex index -> point index
    int points = 0;
    // Direction matters: two neighbouring triangles with the same winding run along their shared
    // edge in opposite ways. A closed surface therefore has (a, b) once and (b, a) once, a flipped
    // triangle shows up as a count of 2, and a gap as a missing reverse edge.
    std::map<std::pair<int, int>, int> directedEdges;  // (from, to) -> uses
};

// Sorts vertex indices by x, then lets the first unplaced vertex of a group stand for the point
// and collects the others within 1e-5 of it. Distance is measured from that first vertex, not from
// neighbour to neighbour, so a chain of close vertices cannot grow into one point.
Surface Weld(const Mesh& m) {
    Surface s;
    std::vector<size_t> order(m.vertices.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m.vertices[a].x < m.vertices[b].x; });
    s.pointOf.assign(m.vertices.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t v = order[i];
        if (s.pointOf[v] >= 0) continue;
        s.pointOf[v] = s.points;
        // Since the order is by x, the scan can stop at the first vertex whose x is 1e-5 or more
        // further on; no later one can be close enough. The full 3D distance still decides, as
        // equal x alone says little.
        for (size_t k = i + 1; k < order.size() && m.vertices[order[k]].x - m.vertices[v].x < 1e-5f; ++k)
            if (s.pointOf[order[k]] < 0 && glm::length(m.vertices[order[k]] - m.vertices[v]) < 1e-5f) s.pointOf[order[k]] = s.points;
        ++s.points;
    }
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            // The modulo closes the triangle: its edges run from corner 0 to 1, 1 to 2 and 2 back
            // to 0.
            const int a = s.pointOf[m.indices[t + e]], b = s.pointOf[m.indices[t + (e + 1) % 3]];
            ++s.directedEdges[{a, b}];
        }
    return s;
}

// Left unnormalised on purpose of its uses here: the length is twice the triangle's area, which
// serves the sliver check, and the direction follows the winding, which serves the comparisons of
// sign.
Vec3 FaceNormal(const Mesh& m, size_t t) {
    const Vec3& a = m.vertices[m.indices[t]];
    return glm::cross(m.vertices[m.indices[t + 1]] - a, m.vertices[m.indices[t + 2]] - a);
}

// Adds up the signed tetrahedra between the origin and each triangle, a sixth of the triple
// product each. For a closed mesh the parts outside the solid cancel, so the origin may lie
// anywhere, and the sum is positive when the winding faces outwards.
double SignedVolume(const Mesh& m) {
    double v = 0.0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        v += glm::dot(m.vertices[m.indices[t]], glm::cross(m.vertices[m.indices[t + 1]], m.vertices[m.indices[t + 2]])) / 6.0;
    return v;
}

// Checks every mesh must pass: sizes agree, indices in range, unit normals that
// lean the way the triangle faces, no slivers of zero area.
void ExpectConsistent(const Mesh& m) {
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uvs.size(), m.vertices.size());
    // Has to precede the triangle loop, which uses these indices to read vertices and normals. A
    // failed ASSERT leaves this helper but not the test that called it.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 face = FaceNormal(m, t);
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t / 3;
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(m.normals[m.indices[t + k]], face), 0.0f) << "normal against winding, triangle " << t / 3;
    }
}

struct ClosedCase {
    const char* name;
    Mesh mesh;
    int holes;             // handles of the closed surface
    double volume;         // of the ideal shape
    double volumeTolerance;  // relative
    bool hasPieces;
};

TEST(MeshGeneratorTest, SolidsAreClosedOutwardAndOfTheRightShape) {
    const float r = 1.0f, t = 0.1f, rh = 0.15f;
    // The volumes come from the ideal shapes. The disc with four holes gives pi * (1 - 4 * 0.0225)
    // * 0.1, about 0.286; the funnel is an outer cone frustum with radii 1.05 and 0.25 less an
    // inner one with 1.0 and 0.2. Round shapes get a wider tolerance because flat facets only
    // approximate a circle.
    const ClosedCase cases[] = {
        {"box", eng::MeshGenerator::Box({{1, 2, 3}}), 0, 6.0, 1e-6, false},
        {"sphere", eng::MeshGenerator::Sphere({0.5f, 32, 16}), 0, 4.0 / 3.0 * kPi * 0.125, 0.03, false},
        {"cylinder", eng::MeshGenerator::Cylinder({0.5f, 1.0f, 48}), 0, kPi * 0.25, 0.01, false},
        {"disc, 4 holes", eng::MeshGenerator::HoledDisc({r, t, 4, rh, 0.6f, 64}), 4, kPi * (1 - 4 * rh * rh) * t, 0.02, true},
        {"disc, 1 hole", eng::MeshGenerator::HoledDisc({r, t, 1, 0.2f, 0.3f, 48}), 1, kPi * (1 - 0.04) * t, 0.02, true},
        {"disc, 2 holes", eng::MeshGenerator::HoledDisc({r, t, 2, 0.3f, 0.5f, 40}), 2, kPi * (1 - 2 * 0.09) * t, 0.02, true},
        {"disc, 7 holes", eng::MeshGenerator::HoledDisc({r, t, 7, 0.1f, 0.7f, 30}), 7, kPi * (1 - 7 * 0.01) * t, 0.02, true},
        {"disc, no hole", eng::MeshGenerator::HoledDisc({r, t, 0, rh, 0.6f, 64}), 0, kPi * t, 0.01, false},
        {"ring", eng::MeshGenerator::Ring({1.0f, 0.8f, 0.1f, 64}), 1, kPi * (1 - 0.64) * 0.1, 0.01, true},
        {"chute", eng::MeshGenerator::Chute({2.0f, 0.5f, 0.2f, 0.05f}), 0, 2.0 * (0.6 * 0.05 + 2 * 0.05 * 0.2), 1e-5, true},
        {"funnel", eng::MeshGenerator::Funnel({1.0f, 0.2f, 0.5f, 0.05f, 64}), 1,
         kPi * 0.5 / 3.0 * ((1.1025 + 1.05 * 0.25 + 0.0625) - (1.0 + 0.2 + 0.04)), 0.01, true},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectConsistent(c.mesh);
        const Surface s = Weld(c.mesh);
        for (const auto& [edge, uses] : s.directedEdges) {
            ASSERT_EQ(uses, 1) << "edge used twice the same way: inconsistent winding";
            const auto back = s.directedEdges.find({edge.second, edge.first});
            ASSERT_TRUE(back != s.directedEdges.end()) << "open edge " << edge.first << "-" << edge.second;
        }
        const long faces = static_cast<long>(c.mesh.indices.size() / 3);
        // The loop above has shown that each directed edge has its reverse, so half the map's size
        // is the number of real edges.
        const long edges = static_cast<long>(s.directedEdges.size() / 2);
        const long euler = s.points - edges + faces;
        // For one connected closed surface, points - edges + faces equals 2 - 2 * holes. A box of
        // 8 points, 18 edges and 12 triangles gives 2 and so no hole; a disc with four holes must
        // give -6, and (2 + 6) / 2 = 4.
        EXPECT_EQ((2 - euler) / 2, c.holes) << "Euler characteristic " << euler;
        const double volume = SignedVolume(c.mesh);
        EXPECT_GT(volume, 0.0) << "faces must point outwards";
        EXPECT_NEAR(volume, c.volume, c.volume * c.volumeTolerance);
        EXPECT_EQ(!c.mesh.convexPieces.empty(), c.hasPieces);
    }
}

// Shoelace formula over the first four points, seen from above: y is ignored, and the absolute
// value makes the direction of travel irrelevant. The four points must go round the quad in order
// and belong to one face of the piece.
double QuadArea(const std::vector<Vec3>& p) {
    double a = 0.0;
    for (int i = 0; i < 4; ++i) a += p[i].x * p[(i + 1) % 4].z - p[(i + 1) % 4].x * p[i].z;
    return std::abs(a) * 0.5;
}

TEST(MeshGeneratorTest, HoledDiscPiecesTileTheSolidAndKeepTheHolesFree) {
    const eng::HoledDiscMeshDef def{1.2f, 0.08f, 5, 0.18f, 0.75f, 60};
    const Mesh m = eng::MeshGenerator::HoledDisc(def);
    double area = 0.0;
    for (const auto& piece : m.convexPieces) {
        ASSERT_EQ(piece.size(), 8u);
        area += QuadArea(piece);
        for (const Vec3& p : piece) {
            EXPECT_LE(std::hypot(p.x, p.z), def.radius + 1e-5f);
            EXPECT_NEAR(std::abs(p.y), def.thickness / 2, 1e-6f);
            for (int k = 0; k < def.holeCount; ++k) {
                const eng::Vec2 c = def.HoleCentre(k);
                EXPECT_GE(std::hypot(p.x - c.x, p.z - c.y), def.holeRadius - 1e-5f) << "a piece reaches into hole " << k;
            }
        }
    }
    // Overlapping pieces would raise the sum and gaps would lower it. The comparison is with the
    // volume of the mesh itself, not of a true disc, so the facets of the round edges do not
    // disturb it.
    EXPECT_NEAR(area * def.thickness, SignedVolume(m), 1e-4) << "pieces cover exactly the solid";
}

TEST(MeshGeneratorTest, PlaneIsOneUpwardGrid) {
    // Three divisions a side give 4 * 4 = 16 vertices and 3 * 3 cells of two triangles, hence 9 *
    // 6 indices. The plane is open, so the edge and volume checks for solids do not apply.
    const Mesh m = eng::MeshGenerator::Plane({{2.0f, 4.0f}, 3});
    ExpectConsistent(m);
    EXPECT_EQ(m.vertices.size(), 16u);
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    for (size_t t = 0; t < m.indices.size(); t += 3) EXPECT_GT(FaceNormal(m, t).y, 0.0f);
}

TEST(MeshGeneratorTest, RecipesReadParametersAndRejectBadOnes) {
    // Build reports through its return value: an empty string means success, otherwise it is the
    // error text that the table below searches for the offending parameter. The radius measured
    // from the vertices shows that the given 0.9 really reached the generator.
    Mesh m;
    ASSERT_EQ(eng::MeshRecipes::Build(nlohmann::json::parse(R"({"generator": "holedDisc", "holeCount": 6,
        "holeRadius": 0.1, "holeRingRadius": 0.5, "radius": 0.9})"), m), "");
    EXPECT_FALSE(m.convexPieces.empty());
    float maxRadius = 0.0f;
    for (const Vec3& v : m.vertices) maxRadius = std::max(maxRadius, std::hypot(v.x, v.z));
    EXPECT_NEAR(maxRadius, 0.9f, 1e-5f);

    const std::pair<const char*, const char*> bad[] = {
        {R"({"generator": "box", "size": [1, 0, 1]})", "size.y"},
        {R"({"generator": "box", "sise": [1, 1, 1]})", "unknown parameter 'sise'"},
        {R"({"generator": "sphere", "segments": 2.5})", "'segments'"},
        {R"({"generator": "holedDisc", "holeCount": 12, "holeRadius": 0.3})", "overlap"},
        {R"({"generator": "ring", "innerRadius": 2})", "outerRadius"},
        {R"({"generator": "cylinder", "segments": 100000})", "at most"},
        {R"({"radius": 1})", "missing \"generator\""},
    };
    for (const auto& [recipe, mention] : bad) {
        Mesh out;
        const std::string e = eng::MeshRecipes::Build(nlohmann::json::parse(recipe), out);
        EXPECT_NE(e.find(mention), std::string::npos) << recipe << " -> " << e;
    }
}

}  // namespace
