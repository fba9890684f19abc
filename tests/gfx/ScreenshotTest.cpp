#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include <unistd.h>

#include "engine/gfx/PngImage.h"
#include "tests/support/ScratchDir.h"

// Runs the windowed game under a virtual X display with Mesa's software OpenGL and
// looks at the picture it writes, as a player would: the scene is there and so are
// the canvas's texts.
namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// Writes the screenshot and returns its file; what the game printed goes to `output`.
std::string Shot(const std::string& name, const std::string& extra, std::string* output = nullptr) {
    // One folder per test program run, gone with it.
    static const struct Folder {
        std::filesystem::path path = testsupport::NewScratchFolder("ballpusher-shots");
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } scratch;
    const std::filesystem::path& folder = scratch.path;
    const std::string file = (folder / ("ballpusher_" + name + ".png")).string();
    const std::string log = (folder / ("ballpusher_" + name + ".log")).string();
    std::filesystem::remove(file);
    // Tests run side by side: each looks for a free display from its own number up.
    const std::string display = std::to_string(100 + getpid() % 800);
    const std::string command = "xvfb-run -a -n " + display + " -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 '" BALLPUSHER_BINARY_DIR
                                "/ballpusher' --mute --scene '" BALLPUSHER_SOURCE_DIR "/scenes/window_demo.json' --frames 90"
                                " --screenshot '" + file + "' " + extra + " > '" + log + "' 2>&1";
    int status = std::system(command.c_str());
    // xvfb-run can lose a race for a display number with another one starting.
    for (int retry = 0; retry < 2 && status != 0 && !std::filesystem::exists(file); ++retry) status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    if (output) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        *output = text.str();
    }
    return file;
}

struct Region {
    int bright = 0;  // every channel above 225
    int orange = 0;
    size_t colours = 0;
};

// Counts in the box (pixels, from the top left) of a picture scaled by `k`.
Region Look(const eng::PngImage& png, float k, int x0, int y0, int x1, int y1) {
    Region r;
    std::set<uint32_t> colours;
    for (int y = static_cast<int>(y0 * k); y < static_cast<int>(y1 * k); ++y)
        for (int x = static_cast<int>(x0 * k); x < static_cast<int>(x1 * k); ++x) {
            const uint8_t* p = png.Pixel(x, y);
            r.bright += p[0] > 225 && p[1] > 225 && p[2] > 225;
            r.orange += p[0] > 200 && p[1] > 90 && p[1] < 180 && p[2] < 90;
            colours.insert((uint32_t{p[0]} >> 3) << 10 | (uint32_t{p[1]} >> 3) << 5 | (uint32_t{p[2]} >> 3));
        }
    r.colours = colours.size();
    return r;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (HaveXvfb()) return;
        if (InCi()) FAIL() << "xvfb-run is missing: run tools/setup";
        GTEST_SKIP() << "xvfb-run is not installed";
    }
};

TEST_F(ScreenshotTest, DemoSceneShowsTheMachineAndTheCanvasTexts) {
    eng::PngImage png;
    std::string error;
    ASSERT_TRUE(png.Load(Shot("demo", ""), &error)) << error;
    ASSERT_EQ(png.width, 720);
    ASSERT_EQ(png.height, 1280);
    // The tray full of lit balls: many shades, many bright highlights.
    const Region field = Look(png, 1.0f, 40, 450, 680, 750);
    EXPECT_GT(field.colours, 300u);
    EXPECT_GT(field.bright, 2000);
    // The title (white text on the dark top bar).
    const Region title = Look(png, 1.0f, 60, 10, 660, 75);
    EXPECT_GT(title.bright, 400) << "the title's glyphs";
    EXPECT_LT(title.bright, 600 * 65 / 3) << "text, not a white box";
    // The button: an orange image with its white label.
    const Region button = Look(png, 1.0f, 40, 980, 310, 1060);
    EXPECT_GT(button.orange, 270 * 80 / 3);
    EXPECT_GT(button.bright, 300) << "the button's label";
}

TEST_F(ScreenshotTest, PhoneScreenIsDrawnAtItsOwnPixels) {
    eng::PngImage png;
    std::string error;
    ASSERT_TRUE(png.Load(Shot("phone", "--phone 1080x2340 --safe-top 90"), &error)) << error;
    ASSERT_EQ(png.width, 1080);
    ASSERT_EQ(png.height, 2340);
    // The canvas is 720 units wide on every screen: the title scales by 1.5.
    const Region title = Look(png, 1.5f, 60, 10, 660, 75);
    EXPECT_GT(title.bright, 400);
}

TEST_F(ScreenshotTest, LandscapeWindowShowsThePortraitGameBetweenBars) {
    eng::PngImage png;
    std::string error;
    ASSERT_TRUE(png.Load(Shot("landscape", "--window 1280x720"), &error)) << error;
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 720);
    // The game, 405 × 720, in the middle: its canvas scaled to fit, not stretched.
    const float k = 720.0f / 1280.0f;
    const int left = (1280 - 405) / 2;
    auto look = [&](int x0, int y0, int x1, int y1) {
        return Look(png, 1.0f, left + static_cast<int>(x0 * k), static_cast<int>(y0 * k), left + static_cast<int>(x1 * k),
                    static_cast<int>(y1 * k));
    };
    EXPECT_GT(look(40, 450, 680, 750).colours, 150u) << "the tray of balls";
    EXPECT_GT(look(60, 10, 660, 75).bright, 400 * k * k) << "the title";
    // Plain bars on both sides, nothing of the game on them.
    for (const auto& bar : {Look(png, 1.0f, 0, 0, left - 2, 720), Look(png, 1.0f, left + 407, 0, 1280, 720)}) {
        EXPECT_LE(bar.colours, 2u);
        EXPECT_EQ(bar.bright, 0);
    }
}

TEST_F(ScreenshotTest, WorldAtFewerPixelsKeepsTheFrameAndTheTextsSharp) {
    eng::PngImage png;
    std::string error;
    ASSERT_TRUE(png.Load(Shot("worldscale", "--world-scale 0.5"), &error)) << error;
    ASSERT_EQ(png.width, 720) << "the frame keeps the game's pixels";
    ASSERT_EQ(png.height, 1280);
    EXPECT_GT(Look(png, 1.0f, 40, 450, 680, 750).colours, 150u) << "the tray of balls, scaled up";
    const Region title = Look(png, 1.0f, 60, 10, 660, 75);
    EXPECT_GT(title.bright, 400) << "the title, drawn at the frame's own pixels";
    EXPECT_LT(title.bright, 600 * 65 / 3);
}

// A visible window opened on a desktop smaller than the game: it must fit whole.
TEST_F(ScreenshotTest, FirstWindowFitsTheUsableDesktop) {
    const auto folder = std::filesystem::temp_directory_path();
    const std::string log = (folder / "ballpusher_fit.log").string();
    const std::string display = std::to_string(100 + (getpid() + 7) % 800);
    const std::string command = "xvfb-run -a -n " + display + " -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 '" BALLPUSHER_BINARY_DIR
                                "/ballpusher' --mute --verbose --seconds 0.5 --scene '" BALLPUSHER_SOURCE_DIR
                                "/scenes/window_demo.json' > '" + log + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(log);
    std::string line;
    int w = 0, h = 0, x = 0, y = 0, dw = 0, dh = 0;
    bool found = false;
    while (std::getline(in, line))
        if (std::sscanf(line.c_str(), "window %dx%d at %d,%d on a usable desktop of %dx%d", &w, &h, &x, &y, &dw, &dh) == 6) found = true;
    ASSERT_TRUE(found) << "no window line in " << log;
    EXPECT_EQ(dw, 1280);
    EXPECT_EQ(dh, 1024);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, dw);
    EXPECT_LE(y + h, dh);
    EXPECT_NEAR(static_cast<double>(h) / w, 1280.0 / 720.0, 0.01) << "the game's shape";
}

// The meshes that stay as they are come from a picture kept from an earlier frame;
// the moving ones are drawn over it, in front of it or behind its surfaces.
TEST_F(ScreenshotTest, KeptPictureOfTheStillMeshesLooksAsDrawingEverything) {
    // The game saves as it quits: each of its runs starts from a fresh folder of its own.
    const std::filesystem::path data = testsupport::NewScratchFolder("ballpusher-kept");
    const struct {
        const char* name;
        const char* options;
        bool saves;
        bool hides;  // moving things lie wholly behind the kept picture
    } scenes[] = {
        {"demo", "", false, false},
        {"game", "--scene game --picture play", true, true},
        // The chance's view: the sky round the wheel, turning parts behind its walls.
        {"jpc", "--scene game --picture jpc --frames 150", true, true},
    };
    auto fromKept = [](const std::string& log) {
        const size_t at = log.find(" from kept pictures)");
        const size_t open = at == std::string::npos ? at : log.rfind('(', at);
        return open == std::string::npos ? -1 : std::atoi(log.c_str() + open + 1);
    };
    auto leftOut = [](const std::string& log) {
        const size_t at = log.find(" left out behind them");
        const size_t space = at == std::string::npos ? at : log.rfind(' ', at - 1);
        return space == std::string::npos ? -1 : std::atoi(log.c_str() + space + 1);
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        auto shot = [&](const std::string& how, std::string& log) {
            const std::string name = std::string(scene.name) + "_" + how;
            std::string options = std::string(scene.options) + " --stats";
            if (scene.saves) options += " --data-dir '" + (data / name).string() + "'";
            if (how == "whole") options += " --redraw-all";
            return Shot(name, options, &log);
        };
        eng::PngImage kept, whole;
        std::string error, keptLog, wholeLog;
        ASSERT_TRUE(kept.Load(shot("kept", keptLog), &error)) << error;
        ASSERT_TRUE(whole.Load(shot("whole", wholeLog), &error)) << error;
        EXPECT_GT(fromKept(keptLog), 0) << keptLog;
        EXPECT_EQ(fromKept(wholeLog), 0) << wholeLog;
        if (scene.hides) {
            EXPECT_GT(leftOut(keptLog), 0) << keptLog;
        }
        EXPECT_EQ(leftOut(wholeLog), 0) << wholeLog;
        ASSERT_EQ(kept.width, whole.width);
        ASSERT_EQ(kept.height, whole.height);
        int differing = 0;
        for (int y = 0; y < kept.height; ++y)
            for (int x = 0; x < kept.width; ++x)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(kept.Pixel(x, y)[c] - whole.Pixel(x, y)[c]) > 8) {
                        ++differing;
                        break;
                    }
        EXPECT_LE(differing, kept.width * kept.height / 1000) << "pixels unlike those of the whole drawing";
        EXPECT_GT(Look(kept, 1.0f, 40, 450, 680, 750).colours, 150u) << "the field, drawn over the kept picture";
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

TEST_F(ScreenshotTest, OpenGlEsContextDrawsTheSameScene) {
    eng::PngImage png;
    std::string error;
    std::string output;
    ASSERT_TRUE(png.Load(Shot("gles", "--gles", &output), &error)) << error;
    EXPECT_NE(output.find("OpenGL ES 3.0"), std::string::npos) << output;
    const Region title = Look(png, 1.0f, 60, 10, 660, 75);
    EXPECT_GT(title.bright, 400) << "the shaders compile as GLSL ES 3.00 too";
    EXPECT_GT(Look(png, 1.0f, 40, 450, 680, 750).colours, 300u);
}

}  // namespace
