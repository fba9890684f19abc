/*
 * Checks the reading of packaged models and sprite sheets, from text held in the test up to files
 * in the fixture's empty resource folder. ParseObj is tested on strings alone; LoadMesh and the
 * win label's initTex go through files that the test writes first. Because the cache is cleared
 * around every test, the checks on sharing and on logging once begin from nothing.
 */
#include <string>

#include "OverlayTestSupport.h"
#include "engine/Log.h"
#include "overlays/PackagedAssets.h"
#include "overlays/PanelWinLabel.h"

namespace {

using game::PackagedAssets;
using overlays_test::OverlayTest;

using PackagedAssetsTest = OverlayTest;

// The four-cornered face is split as a fan from its first corner: 0 1 2 and 0 2 3. Negative
// indices count back from the last position, so with four of them -4, -2 and -1 mean corners 0, 2
// and 3. Their uv and normal match too, so no vertex is added.
TEST_F(PackagedAssetsTest, ObjFacesAreTriangulatedAndCornersWelded) {
    const std::string quad =
        "# a unit quad\n"
        "o Quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 -1\n"
        "s off\nf 1/1/1 2/2/1 3/3/1 4/4/1\nf -4/1/1 -2/3/1 -1/4/1\n";
    eng::Mesh mesh;
    std::string error;
    ASSERT_TRUE(PackagedAssets::ParseObj(quad, mesh, error)) << error;
    EXPECT_EQ(mesh.vertices.size(), 4u) << "shared corners are one vertex";
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 2, 3}));
    EXPECT_EQ(mesh.uvs[2], eng::Vec2(1.0f, 1.0f));
    EXPECT_EQ(mesh.normals[0], eng::Vec3(0.0f, 0.0f, -1.0f));

    // Positions with normals only, as the digit models are written.
    ASSERT_TRUE(PackagedAssets::ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", mesh, error)) << error;
    // The same mesh is parsed into again: three indices, not twelve, show that the old content is
    // replaced. Missing uvs are filled with zero to match the vertices.
    EXPECT_EQ(mesh.indices.size(), 3u);
    EXPECT_EQ(mesh.normals[2], eng::Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(mesh.uvs[2], eng::Vec2(0.0f));

    // In turn: a position with two coordinates, a face naming absent positions, a face of two
    // corners, empty text, and an index that is not a number.
    for (const char* bad : {"v 0 0\n", "v 0 0 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nf 1 2\n", "", "f 1/x 1 1\n"}) {
        EXPECT_FALSE(PackagedAssets::ParseObj(bad, mesh, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(PackagedAssetsTest, MissingModelIsLoggedOnceAndReadLater) {
    eng::LogCapture log;
    EXPECT_EQ(PackagedAssets::LoadMesh("models/Number/num3"), nullptr);
    EXPECT_EQ(PackagedAssets::LoadMesh("models/Number/num3"), nullptr);
    size_t lines = 0;
    // Each comparison adds 0 or 1, which counts the log lines that name the model.
    for (const auto& e : log.entries()) lines += e.text.find("num3") != std::string::npos;
    EXPECT_EQ(lines, 1u);

    WriteResource("models/Number/num4.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    auto mesh = PackagedAssets::LoadMesh("models/Number/num4");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "num4");
    EXPECT_EQ(PackagedAssets::LoadMesh("models/Number/num4"), mesh) << "loaded once, then shared";
}

TEST_F(PackagedAssetsTest, DigitSheetGivesTheWinLabelItsSprites) {
    // A 500 × 80 PNG header is all the loader reads of the picture.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\xf4\0\0\0\x50", 24);
    WriteResource("Image/Num0001.png", png);
    // Digit d gets the rectangle [d × 50, 0, 50, 80], so 7 starts at x = 350; a comma precedes
    // every entry but the first.
    std::string table = R"({"sprites": {)";
    for (int d = 0; d < 10; ++d)
        table += (d ? "," : "") + std::string("\"Num") + std::to_string(d) + "\": [" + std::to_string(d * 50) + ", 0, 50, 80]";
    table += "}}";
    WriteResource("Image/Num0001.json", table);

    eng::LogCapture log;
    // The sprites land in a static array, so the label object itself need not be kept.
    engine.scene().CreateObject("Label").AddComponent<game::PanelWinLabel>().initTex();
    EXPECT_FALSE(log.Contains("missing"));
    const auto& seven = game::PanelWinLabel::m_imgNumbers[7];
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->name, "Num7");
    EXPECT_EQ(seven->rect, (eng::Rect{350, 0, 50, 80}));
    ASSERT_NE(seven->texture, nullptr);
    EXPECT_EQ(seven->texture->width, 500);
    EXPECT_EQ(seven->texture->height, 80);
    EXPECT_EQ(seven->texture, game::PanelWinLabel::m_imgNumbers[0]->texture) << "one sheet";
}

}  // namespace
