#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/SceneRenderer.h"

// The flat shape a ball is drawn on must cover the ball's whole outline (else its
// edge is cut off) and lie in the plane through its centre (else balls and the
// surfaces they touch are ordered wrongly by the depth test).
namespace {

using eng::SceneRenderer;

bool Inside(float px, float py, const float* a, const float* b, const float* c) {
    auto side = [&](const float* p, const float* q) { return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0]); };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    return (s1 >= -1e-6f && s2 >= -1e-6f && s3 >= -1e-6f) || (s1 <= 1e-6f && s2 <= 1e-6f && s3 <= 1e-6f);
}

TEST(SphereImpostorTest, CoversTheOutlineInTheCentrePlane) {
    const std::vector<float> v = SceneRenderer::ImpostorVertices();
    const std::vector<uint16_t> t = SceneRenderer::ImpostorTriangles();
    ASSERT_EQ(v.size() % 3, 0u);
    ASSERT_FALSE(t.empty());
    ASSERT_EQ(t.size() % 3, 0u);
    for (uint16_t i : t) ASSERT_LT(i * 3u, v.size());
    for (size_t i = 2; i < v.size(); i += 3) EXPECT_EQ(v[i], 0.0f) << "corner " << i / 3 << " off the centre plane";
    for (int step = 0; step < 720; ++step) {
        for (float r : {0.0f, 0.5f, 1.0f}) {
            const float a = static_cast<float>(step) * 3.14159265f / 360.0f;
            const float x = r * std::cos(a), y = r * std::sin(a);
            bool covered = false;
            for (size_t k = 0; k + 2 < t.size() && !covered; k += 3)
                covered = Inside(x, y, &v[t[k] * 3u], &v[t[k + 1] * 3u], &v[t[k + 2] * 3u]);
            EXPECT_TRUE(covered) << "outline point (" << x << ", " << y << ") is not drawn";
        }
    }
}

}  // namespace
