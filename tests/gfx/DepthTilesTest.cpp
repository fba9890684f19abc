#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/DepthTiles.h"

// What the renderer may leave out behind its kept picture: only what lies behind it
// in every pixel the thing could cover, never what may show through a gap, in front
// of it, or beside it.
namespace {

using eng::DepthTiles;
using eng::Vec3;

constexpr int kWidth = 160, kHeight = 160;

// A camera at the origin looking down −z at a wall 10 away that fills its view, but
// for a gap of 16 pixels round the picture's centre column, through which the far
// plane shows.
struct Wall {
    eng::Mat4 viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 1.0f, 100.0f) *
                               glm::lookAt(Vec3(0.0f), Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 1.0f, 0.0f));
    std::vector<const void*> keys{&kWidth};
    DepthTiles tiles;

    Wall() {
        const eng::Vec4 clip = viewProjection * eng::Vec4(0.0f, 0.0f, -10.0f, 1.0f);
        const float wallDepth = clip.z / clip.w * 0.5f + 0.5f;
        std::vector<float> depths(static_cast<size_t>(kWidth) * kHeight, wallDepth);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 72; x < 88; ++x) depths[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = 1.0f;
        tiles.Fill(depths, kWidth, kHeight, viewProjection, keys);
    }
};

TEST(DepthTilesTest, OnlyWhatLiesBehindThePictureInAllItCoversIsHidden) {
    const struct {
        const char* what;
        Vec3 centre;
        float radius;
        bool hidden;
    } cases[] = {
        {"behind the wall, off the gap", Vec3(-6.0f, 0.0f, -20.0f), 1.0f, true},
        {"behind the wall, partly off the picture's edge", Vec3(-12.0f, 0.0f, -20.0f), 1.0f, true},
        {"behind the wall, in line with the gap", Vec3(0.0f, 0.0f, -20.0f), 1.0f, false},
        {"behind the wall, its outline reaching the gap", Vec3(-2.0f, 3.0f, -20.0f), 1.0f, false},
        {"in front of the wall", Vec3(-3.0f, 0.0f, -5.0f), 0.5f, false},
        {"through the wall", Vec3(-3.0f, 0.0f, -10.5f), 1.0f, false},
        {"round the eye", Vec3(-0.5f, 0.0f, -0.5f), 2.0f, false},
        {"behind the eye", Vec3(0.0f, 0.0f, 20.0f), 1.0f, false},
        {"of no size (a sprite)", Vec3(-6.0f, 0.0f, -20.0f), 0.0f, false},
    };
    const Wall wall;
    for (const auto& c : cases) EXPECT_EQ(wall.tiles.Hides(c.centre, c.radius), c.hidden) << c.what;
}

TEST(DepthTilesTest, TheTilesStandOnlyForThePictureOfTheirViewAndSettledThings) {
    const Wall wall;
    const int otherKey = 0;
    EXPECT_TRUE(wall.tiles.Matches(wall.viewProjection, kWidth, kHeight, wall.keys));
    EXPECT_FALSE(wall.tiles.Matches(glm::translate(wall.viewProjection, Vec3(0.0f, 0.0f, 0.01f)), kWidth, kHeight, wall.keys))
        << "the view moved";
    EXPECT_FALSE(wall.tiles.Matches(wall.viewProjection, kWidth, kHeight + 1, wall.keys)) << "another size";
    EXPECT_FALSE(wall.tiles.Matches(wall.viewProjection, kWidth, kHeight, {&otherKey})) << "other settled things";
    DepthTiles empty;
    EXPECT_FALSE(empty.Matches(wall.viewProjection, 0, 0, {}));
    EXPECT_FALSE(empty.Hides(Vec3(-6.0f, 0.0f, -20.0f), 1.0f)) << "no picture read";
}

}  // namespace
