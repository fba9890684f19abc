/*
 * Loads generated pictures, sprite tables, models and sounds from the resource folder and measures
 * their content, so a file that exists but is blank, broken or a copy of another still fails.
 * Tests name a resource without its extension; File turns that into a path, and Picture decodes
 * the PNGs whose pixels Ink then counts. The model test goes through the game's own OBJ parser,
 * and the sound tests work on the raw samples of WAV files. The tests share no state and can run
 * in any order, but the resources must have been built first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Application.h"
#include "engine/audio/WavFile.h"
#include "engine/gfx/PngImage.h"
#include "overlays/PackagedAssets.h"

// The resources the build generates into the resource folder: pictures that show
// their labels, the digit sheet, item pictures, digit models and sounds.
namespace {

std::string File(const std::string& resource, const char* extension) {
    return eng::Application::resourceRoot() + "/" + resource + extension;
}

// A failed load is recorded with EXPECT, since ASSERT needs a function that returns void. The
// caller gets the picture object either way and goes on with it.
eng::PngImage Picture(const std::string& resource) {
    eng::PngImage png;
    std::string error;
    EXPECT_TRUE(png.Load(File(resource, ".png"), &error)) << error;
    return png;
}

// Pixels that are at least half opaque, and the distinct colours among them.
std::pair<int, size_t> Ink(const eng::PngImage& png, int x0 = 0, int y0 = 0, int w = -1, int h = -1) {
    // A negative w means the whole picture: h is overwritten too, while x0 and y0 stay as given
    // and so must be 0. The rectangle is not clamped; callers keep it inside the picture.
    if (w < 0) w = png.width, h = png.height;
    int opaque = 0;
    std::set<uint32_t> colours;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint8_t* p = png.Pixel(x, y);
            if (p[3] < 128) continue;
            ++opaque;
            // Keeps the top four bits of each channel so that near shades merge: (255, 128, 7)
            // becomes 15, 8, 0 and is stored as 0xF80.
            colours.insert((uint32_t{p[0]} >> 4) << 8 | (uint32_t{p[1]} >> 4) << 4 | (uint32_t{p[2]} >> 4));
        }
    return {opaque, colours.size()};
}

TEST(GeneratedAssetsTest, WheelFacesShowTheirLabelsAndTheBlankFaceIsClear) {
    const char* faces[] = {"END",    "NEXT",    "odd2",    "odd3",    "odd4",     "odd5", "odd10",
                           "odd50",  "odd100",  "odd200",  "odd500",  "odd1000",  "odd2000", "odd5000",
                           "odd10000", "JPC",   "SAFE",    "SJPC",    "EXJPC"};
    for (const char* face : faces) {
        const eng::PngImage png = Picture(std::string("Image/") + face);
        ASSERT_EQ(png.width, 256) << face;
        const auto [opaque, colours] = Ink(png, 64, 64, 128, 128);
        // The square starts 64 pixels in, away from the corners. In integers 128 * 128 * 9 / 10 is
        // 14745, so at least 14746 of its 16384 pixels must be opaque.
        EXPECT_GT(opaque, 128 * 128 * 9 / 10) << face << ": the face is filled";
        // A plain gradient has few colours at this grain; a drawn label adds its
        // fill, outline and shadow.
        EXPECT_GT(colours, 40u) << face << ": the label is drawn";
    }
    const eng::PngImage blank = Picture("Image/DMY");
    EXPECT_EQ(Ink(blank).first, 0) << "the blank face hides the hole's picture";
}

TEST(GeneratedAssetsTest, DigitSheetHasTenSpritesWithInk) {
    const eng::PngImage png = Picture("Image/Num0001");
    std::ifstream in(File("Image/Num0001", ".json"));
    ASSERT_TRUE(in);
    const nlohmann::json table = nlohmann::json::parse(in);
    const nlohmann::json& sprites = table.at("sprites");
    for (int d = 0; d < 10; ++d) {
        const std::string name = "Num" + std::to_string(d);
        ASSERT_TRUE(sprites.contains(name)) << name;
        const std::vector<int> r = sprites.at(name).get<std::vector<int>>();
        ASSERT_EQ(r.size(), 4u);
        // For a sheet 100 rows high, a rect with y 10 and h 30 starts at PNG row 100 - 10 - 30 =
        // 60.
        const int x = r[0], y = r[1], w = r[2], h = r[3];
        // Both limits are asserted before Ink reads pixels at these coordinates.
        ASSERT_LE(x + w, png.width);
        ASSERT_LE(y + h, png.height);
        // Rects count from the lower left; the PNG's rows from the top.
        EXPECT_GT(Ink(png, x, png.height - y - h, w, h).first, w * h / 8) << name;
    }
}

TEST(GeneratedAssetsTest, EveryCustomItemPictureExists) {
    const std::string colours[] = {"blue", "red", "purple", "black", "orange", "green"};
    std::vector<std::string> names;
    // Four pictures for each of six colours make 24; the two without a colour bring the list to
    // 26.
    for (const auto& c : colours) names.insert(names.end(), {"ball_" + c, "ball_" + c + "_L", "kuruun_" + c, "kuruun_" + c + "_metal"});
    names.insert(names.end(), {"ball_skelton", "kuruun_skelton"});
    ASSERT_EQ(names.size(), 26u);
    std::set<std::string> seen;
    for (const auto& n : names) {
        const eng::PngImage png = Picture("Image/CustomItem/item_" + n);
        EXPECT_EQ(png.width, 128) << n;
        // The pixel bytes themselves are the key, so two pictures count as one only when all their
        // pixel data is equal.
        seen.insert(std::string(png.rgba.begin(), png.rgba.end()));
    }
    EXPECT_EQ(seen.size(), names.size()) << "no two items share a picture";
}

TEST(GeneratedAssetsTest, DigitModelsAreClosedSolidsOfDigitSize) {
    std::vector<std::string> models = {"numP"};
    for (int i = 0; i < 10; ++i) models.push_back("num" + std::to_string(i));
    for (int i = 1; i <= 11; ++i) models.push_back("digit" + std::to_string(i));
    for (const auto& name : models) {
        std::ifstream in(File("models/Number/" + name, ".obj"));
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        eng::Mesh mesh;
        std::string error;
        ASSERT_TRUE(game::PackagedAssets::ParseObj(text.str(), mesh, error)) << name << ": " << error;
        // Closed: every edge, with corners welded by position, is used by two
        // triangles in opposite directions.
        std::map<std::tuple<float, float, float>, int> weld;
        // Gives each new position the next number, 0, 1, 2 and so on, and a known one its old
        // number: the size is read before emplace inserts. Positions match only if their floats
        // are equal, so corners that are merely close stay apart.
        auto id = [&](const eng::Vec3& p) { return weld.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<int>(weld.size())).first->second; };
        std::map<std::pair<int, int>, int> edges;
        // Starts inside out so that the first corner replaces both bounds. A mesh without
        // triangles would keep them, giving a size of -2e9 that fails the thickness check below.
        eng::Vec3 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < mesh.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                const eng::Vec3& a = mesh.vertices[mesh.indices[i + k]];
                // The remainder closes the triangle: k = 2 pairs the third corner with the first.
                const eng::Vec3& b = mesh.vertices[mesh.indices[i + (k + 1) % 3]];
                // The pair is ordered, so an edge walked from 3 to 7 is kept apart from one walked
                // from 7 to 3.
                ++edges[{id(a), id(b)}];
                lo = glm::min(lo, a), hi = glm::max(hi, a);
            }
        int open = 0;
        // An edge is open if no triangle walks it the other way: (3, 7) needs a (7, 3). A lone
        // triangle would give three open edges.
        for (const auto& [e, n] : edges) open += edges.count({e.second, e.first}) ? 0 : 1;
        EXPECT_EQ(open, 0) << name << " has holes";
        const eng::Vec3 size = hi - lo;
        EXPECT_LT(size.x, 1.5f) << name;
        EXPECT_LT(size.y, 1.3f) << name;
        EXPECT_NEAR(size.z, 0.16f, 1e-3f) << name;
        // numP has no lower limit on its height; the upper limits and the thickness above still
        // apply to it.
        if (name != "numP") {
            EXPECT_GT(size.y, 0.6f) << name;
        }
    }
}

TEST(GeneratedAssetsTest, SoundsAreDistinctAndTheMusicLoopsJoinSmoothly) {
    const char* effects[] = {"GET_NOMAL",    "GET_ColorBall", "GO_JPC",      "GO_JPC_WIN",    "GO_JPC_BLOCK",
                             "GO_JPC_JP",    "GO_JPC_SJPC",   "GO_SJPC_SJP", "GO_SJPC_EXJPC", "GO_EXJPC_EXJP"};
    const char* music[] = {"NOMAL", "JPC", "SJPC", "EXJPC", "JPCWinPay", "JPWinPay", "EXJPWinPay", "JPWinAni"};
    // Filled by both loops below, so an effect is compared with the music as well as with the
    // other effects.
    std::set<std::vector<int16_t>> distinct;
    auto load = [](const std::string& resource) {
        eng::WavFile wav;
        std::string error;
        EXPECT_TRUE(wav.Load(File(resource, ".wav"), &error)) << error;
        return wav;
    };
    for (const char* e : effects) {
        const eng::WavFile wav = load(std::string("Sound/SE/") + e);
        EXPECT_GT(wav.lengthSeconds(), 0.2f) << e;
        EXPECT_LT(wav.lengthSeconds(), 5.0f) << e;
        distinct.insert(wav.samples);
    }
    for (const char* m : music) {
        const eng::WavFile wav = load(std::string("Sound/BGM/") + m);
        EXPECT_GE(wav.lengthSeconds(), 5.0f) << m;
        EXPECT_LE(wav.lengthSeconds(), 60.0f) << m;
        // Stops before front() and back() are read, which need at least one sample.
        ASSERT_GT(wav.samples.size(), 1000u);
        // The jump from the last sample back to the first is no bigger than the
        // loudest step between neighbours inside the piece.
        int steepest = 0;
        // The samples are 16-bit but are subtracted as int, so even 32767 - (-32768) = 65535 does
        // not overflow.
        for (size_t i = 1; i < wav.samples.size(); ++i) steepest = std::max(steepest, std::abs(wav.samples[i] - wav.samples[i - 1]));
        EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), steepest) << m;
        distinct.insert(wav.samples);
    }
    // Ten effects and eight pieces of music; one repeated sound would leave 17.
    EXPECT_EQ(distinct.size(), 18u);
}

// What a player hears as a click: the step from a loop's last sample back to its
// first, and the level a one-shot effect starts and stops at.
TEST(GeneratedAssetsTest, MusicLoopsWithoutAJumpAndEffectsStartAndEndInSilence) {
    constexpr int kFullScale = 32768;
    auto load = [](const std::string& resource) {
        eng::WavFile wav;
        std::string error;
        EXPECT_TRUE(wav.Load(File(resource, ".wav"), &error)) << error;
        return wav;
    };
    for (const char* m : {"NOMAL", "JPC", "SJPC", "EXJPC", "JPCWinPay", "JPWinPay", "EXJPWinPay", "JPWinAni"}) {
        const eng::WavFile wav = load(std::string("Sound/BGM/") + m);
        ASSERT_GT(wav.samples.size(), 1000u) << m;
        std::vector<int> steps;
        for (size_t i = 1; i < wav.samples.size(); ++i) steps.push_back(std::abs(wav.samples[i] - wav.samples[i - 1]));
        // Puts in place the one step that a full sort would put at this index, with none larger
        // before it. For 1000 steps that is index 900. A few loud clicks inside a piece therefore
        // cannot raise the limit, as they could with the largest step.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 9 / 10), steps.end());
        const int ordinaryStep = steps[steps.size() * 9 / 10];
        const int jump = std::abs(wav.samples.front() - wav.samples.back());
        EXPECT_LE(jump, ordinaryStep) << m << ": the loop point is a step like nine in ten inside the piece";
        // A second, fixed limit for pieces whose ordinary steps are large: 32768 * 5 / 100 is 1638
        // in integers.
        EXPECT_LT(jump, kFullScale * 5 / 100) << m << ": the loop point jumps " << jump * 100.0 / kFullScale << " % of full scale";
    }
    for (const char* e : {"GET_NOMAL", "GET_ColorBall", "GO_JPC", "GO_JPC_WIN", "GO_JPC_BLOCK", "GO_JPC_JP", "GO_JPC_SJPC",
                          "GO_SJPC_SJP", "GO_SJPC_EXJPC", "GO_EXJPC_EXJP", "BallHit", "FieldHit", "Shot", "Drop"}) {
        // The first letter picks the folder: the GET_ and GO_ names are under SE, the other four
        // under Physical. A new name must fit this split or its file will not be found.
        const std::string resource = std::string(e[0] == 'G' ? "Sound/SE/" : "Sound/Physical/") + e;
        const eng::WavFile wav = load(resource);
        ASSERT_GT(wav.samples.size(), 100u) << e;
        // 32768 / 100 is 327 in integers, so the first and last samples must lie within 326 of
        // zero.
        EXPECT_LT(std::abs(wav.samples.front()), kFullScale / 100) << e << " starts at " << wav.samples.front();
        EXPECT_LT(std::abs(wav.samples.back()), kFullScale / 100) << e << " ends at " << wav.samples.back();
    }
}

}  // namespace
