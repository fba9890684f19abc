#pragma once
// Procedural shapes of the machine, so that tuning a part means changing numbers,
// not vertices. Every shape is centred on its local origin with y up; the solids
// are closed and wound outwards. Shapes with holes or hollows also carry convex
// pieces whose union is the solid, for physics.
#include <string>

#include "engine/Assets.h"

namespace eng {

struct BoxMeshDef {
    Vec3 size{1.0f, 1.0f, 1.0f};  // full extents, units
    std::string Problem() const;
};

struct SphereMeshDef {
    float radius = 0.5f;  // units
    int segments = 24;    // around the y axis
    int rings = 16;       // from pole to pole
    std::string Problem() const;
};

struct CylinderMeshDef {
    float radius = 0.5f;  // units
    float height = 1.0f;  // units, along y
    int segments = 24;
    std::string Problem() const;
};

// A single upward face in the xz plane; the only open shape.
struct PlaneMeshDef {
    Vec2 size{1.0f, 1.0f};  // x and z extents, units
    int subdivisions = 1;   // cells per side
    std::string Problem() const;
};

// A turntable: a disc with round holes through it, evenly spaced on a ring. The
// first hole sits at angle 180/holeCount degrees from +x towards +z.
struct HoledDiscMeshDef {
    float radius = 1.0f;          // units
    float thickness = 0.1f;       // units, along y
    int holeCount = 4;
    float holeRadius = 0.15f;     // units
    float holeRingRadius = 0.6f;  // distance of the hole centres from the axis, units
    int segments = 64;            // around the rim, rounded up to a multiple of holeCount
    std::string Problem() const;
    // Centre of hole `index` in the xz plane.
    Vec2 HoleCentre(int index) const;
};

struct RingMeshDef {
    float outerRadius = 1.0f;  // units
    float innerRadius = 0.8f;  // units
    float height = 0.1f;       // units, along y
    int segments = 48;
    std::string Problem() const;
};

// A U-shaped channel running along z: the floor's upper face is at y = 0, the walls
// rise `wallHeight` above it.
struct ChuteMeshDef {
    float length = 2.0f;      // along z, units
    float width = 0.5f;       // inside, between the walls, units
    float wallHeight = 0.2f;  // above the floor, units
    float thickness = 0.05f;  // of floor and walls, units
    std::string Problem() const;
};

// A conical shell open at both ends; radii are those of the inner surface.
struct FunnelMeshDef {
    float topRadius = 1.0f;     // at y = +height/2, units
    float bottomRadius = 0.2f;  // at y = -height/2, units
    float height = 0.5f;        // units
    float thickness = 0.05f;    // of the wall, measured horizontally, units
    int segments = 32;
    std::string Problem() const;
};

class MeshGenerator {
public:
    // Each expects a definition whose Problem() is empty.
    static Mesh Box(const BoxMeshDef& def);
    static Mesh Sphere(const SphereMeshDef& def);
    static Mesh Cylinder(const CylinderMeshDef& def);
    static Mesh Plane(const PlaneMeshDef& def);
    static Mesh HoledDisc(const HoledDiscMeshDef& def);
    static Mesh Ring(const RingMeshDef& def);
    static Mesh Chute(const ChuteMeshDef& def);
    static Mesh Funnel(const FunnelMeshDef& def);
};

}  // namespace eng
