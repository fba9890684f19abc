#include <gtest/gtest.h>

#include "engine/gfx/MeshCache.h"
#include "engine/scene/MeshGenerator.h"

namespace {

// Only true spheres may be drawn as per-pixel spheres: a box's corners are all
// equally far from its centre too, and drawing the machine's boxes as balls once
// covered the whole screen.
TEST(MeshCacheTest, OnlyRealSpheresAreTakenForSpheres) {
    using G = eng::MeshGenerator;
    EXPECT_TRUE(eng::MeshCache::LooksLikeSphere(G::Sphere({0.1f, 16, 10})));
    EXPECT_TRUE(eng::MeshCache::LooksLikeSphere(G::Sphere({2.0f, 8, 6})));
    EXPECT_FALSE(eng::MeshCache::LooksLikeSphere(G::Box({eng::Vec3(1.0f)})));
    EXPECT_FALSE(eng::MeshCache::LooksLikeSphere(G::Cylinder({0.5f, 1.0f, 48})));
    EXPECT_FALSE(eng::MeshCache::LooksLikeSphere(G::HoledDisc({})));
    eng::Mesh noNormals = G::Sphere({0.1f, 16, 10});
    noNormals.normals.clear();
    EXPECT_FALSE(eng::MeshCache::LooksLikeSphere(noNormals));
}

}  // namespace
