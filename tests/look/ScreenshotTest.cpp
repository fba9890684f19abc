#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/gfx/PngImage.h"
#include "tests/support/ScratchDir.h"

// Takes the game's six staged pictures under a virtual X display with Mesa's software
// OpenGL and looks at them as a player would: what each moment is about must be on
// screen (the balls, the wheel, the push button, the panels), not a given pixel.
namespace {

namespace fs = std::filesystem;

// Software rendering is slow and the machine is shared: this many pictures at a time.
constexpr size_t kAtOnce = 3;

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// The tests sit in <build>/tests, the game in <build>.
fs::path BuildDir() { return fs::canonical("/proc/self/exe").parent_path().parent_path(); }

struct Rgb {
    int r, g, b;
};

// A picture as the screenshot mode wrote it, without its alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool Load(const fs::path& file) {
        eng::PngImage png;
        if (!png.Load(file.string())) return false;
        width = png.width;
        height = png.height;
        rgb.clear();
        rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        for (size_t i = 0; i < png.rgba.size(); i += 4) rgb.insert(rgb.end(), {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]});
        return true;
    }
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

using Kind = std::function<bool(const Rgb&)>;

// The colours the scene paints its moments with, loosely, so that lighting may shift them.
bool BallBlue(const Rgb& c) { return c.b > 150 && c.b > c.r + 80 && c.b > c.g + 40; }
bool Gold(const Rgb& c) { return c.r > 200 && c.g > 150 && c.g < 240 && c.b < 130; }
bool WheelRed(const Rgb& c) { return c.r > 120 && c.g < 55 && c.b < 55; }
bool CautionYellow(const Rgb& c) { return c.r > 200 && c.g > 180 && c.b < 70; }
bool PushRed(const Rgb& c) { return c.r > 190 && c.g > 50 && c.g < 120 && c.b < 110; }
bool Bright(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool NearWhite(const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool CellBlue(const Rgb& c) { return std::abs(c.r - 40) < 12 && std::abs(c.g - 50) < 12 && std::abs(c.b - 81) < 12; }

struct Box {
    int x0, y0, x1, y1;  // pixels of the 720 × 1280 picture, from the top left
    int Area() const { return (x1 - x0) * (y1 - y0); }
};

int Count(const Picture& p, const Box& box, const Kind& kind) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) n += kind(p.At(x, y));
    return n;
}

// Runs of at least `minRun` pixels of `kind` along one line of the box.
int Runs(const Picture& p, const Box& box, const Kind& kind, int minRun, bool horizontal, int line) {
    int runs = 0, length = 0;
    const int end = horizontal ? box.x1 : box.y1;
    for (int i = horizontal ? box.x0 : box.y0; i <= end; ++i) {
        const bool in = i < end && (horizontal ? kind(p.At(i, line)) : kind(p.At(line, i)));
        if (in) {
            ++length;
            continue;
        }
        runs += length >= minRun;
        length = 0;
    }
    return runs;
}

// The number of runs most lines across the box show (lines showing none left out):
// a grid of cells shows its column count on most rows, whatever crosses a few of them.
int UsualRuns(const Picture& p, const Box& box, const Kind& kind, int minRun, bool horizontal) {
    std::map<int, int> seen;
    const int from = horizontal ? box.y0 : box.x0, to = horizontal ? box.y1 : box.x1;
    for (int line = from; line < to; ++line) {
        const int runs = Runs(p, box, kind, minRun, horizontal, line);
        if (runs > 0) ++seen[runs];
    }
    const auto most = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == seen.end() ? 0 : most->first;
}

// Bands of consecutive rows that each hold at least `perRow` pixels of `kind`.
int Bands(const Picture& p, const Box& box, const Kind& kind, int perRow) {
    int bands = 0;
    bool inBand = false;
    for (int y = box.y0; y < box.y1; ++y) {
        const bool full = Count(p, {box.x0, y, box.x1, y + 1}, kind) >= perRow;
        bands += full && !inBand;
        inBand = full;
    }
    return bands;
}

class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HaveXvfb() || !fs::exists(BuildDir() / "ballpusher")) return;
        folder_ = testsupport::NewScratchFolder("ballpusher-look");
    }
    // Draws the pictures a test looks at (each test runs in a process of its own), a
    // few side by side: each run waits on its own software rendering.
    static void Take(const std::vector<std::string>& names) {
        for (size_t first = 0; first < names.size(); first += kAtOnce) {
            std::string batch;
            for (size_t i = first; i < std::min(first + kAtOnce, names.size()); ++i)
                if (!fs::exists(Png(names[i]))) batch += ShotCommand(names[i]) + " & ";
            if (!batch.empty()) std::system((batch + "wait").c_str());
        }
        // xvfb-run can lose a race for a display number with another one starting.
        for (const std::string& name : names)
            if (!fs::exists(Png(name))) std::system(ShotCommand(name).c_str());
    }
    static void TearDownTestSuite() {
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    void SetUp() override {
        if (!HaveXvfb()) {
            if (InCi()) FAIL() << "xvfb-run is missing: run tools/setup";
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        ASSERT_TRUE(fs::exists(BuildDir() / "ballpusher")) << "build the game first: " << BuildDir() / "ballpusher";
    }

    static fs::path Png(const std::string& name) { return folder_ / (name + ".png"); }

    static std::string ShotCommand(const std::string& name) {
        const fs::path data = folder_ / ("data_" + name);
        return "(mkdir -p '" + data.string() + "' && xvfb-run -a -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 '" +
               (BuildDir() / "ballpusher").string() + "' --scene game --data-dir '" + data.string() +
               "' --mute --frames 30 --picture " + name + " --screenshot '" + Png(name).string() + "' > '" +
               (folder_ / (name + ".log")).string() + "' 2>&1)";
    }

    // The staged picture, or a failure that names the game's own account of it.
    static Picture Shot(const std::string& name) {
        if (!folder_.empty()) Take({name});
        Picture picture;
        if (!fs::exists(Png(name)) || !picture.Load(Png(name))) {
            std::ifstream log(folder_ / (name + ".log"));
            std::stringstream text;
            text << log.rdbuf();
            ADD_FAILURE() << "no picture of '" << name << "':\n" << text.str();
            return {};
        }
        EXPECT_EQ(picture.width, 720);
        EXPECT_EQ(picture.height, 1280);
        return picture;
    }

    static inline fs::path folder_;
};

// The caution picture's band, under the top boards.
constexpr Box kCautionBand{40, 250, 680, 410};

TEST_F(ScreenshotTest, NormalPlayShowsBlueBallsOnTheFieldAndThePoolDigits) {
    const Picture p = Shot("play");
    if (p.width != 720) return;
    const Box field{0, 450, 720, 950};
    EXPECT_GT(Count(p, field, BallBlue), field.Area() / 20) << "the first balls lie on the field";
    const Box pool{130, 15, 590, 75};
    const int digits = Count(p, pool, Gold);
    EXPECT_GT(digits, 1500) << "the ball pool's eleven digits";
    EXPECT_LT(digits, pool.Area() / 3) << "digits, not a gold box";
    EXPECT_LT(Count(p, {130, 76, 590, 86}, Gold), 20) << "one line: nothing wraps below the pool's box";
    EXPECT_LT(Count(p, kCautionBand, CautionYellow), 300) << "no chance runs";
}

TEST_F(ScreenshotTest, JackpotChanceLooksDownOnTheWheelWhileTheCautionFlashes) {
    const Picture p = Shot("jpc");
    if (p.width != 720) return;
    // The wheel's red disc, whole and not filling the screen: the holes round it show.
    const Box wheel{0, 420, 720, 900};
    const int red = Count(p, wheel, WheelRed);
    EXPECT_GT(red, 60000) << "the JPC wheel";
    EXPECT_LT(red, wheel.Area() * 3 / 4) << "the camera stands back from the wheel";
    EXPECT_LT(Count(p, {0, 420, 90, 900}, WheelRed) + Count(p, {630, 420, 720, 900}, WheelRed), 500)
        << "the disc leaves room on both sides for the holes round it";
    EXPECT_GT(Count(p, kCautionBand, CautionYellow), 3000) << "the caution's stripes";
}

TEST_F(ScreenshotTest, DonutPayoutWaitsForThePushButtonWithTheCautionGone) {
    const Picture p = Shot("donut");
    if (p.width != 720) return;
    const Box button{210, 900, 510, 985};
    EXPECT_GT(Count(p, button, PushRed), button.Area() * 2 / 3) << "the push button";
    EXPECT_GT(Count(p, button, Bright), 200) << "the button's label";
    EXPECT_LT(Count(p, kCautionBand, CautionYellow), 300) << "the chance is over: its caution has gone";
}

// Mean of the brightest channel over the pixels of the box that are not `kind`.
double Lightness(const Picture& p, const Box& box, const Kind& kind) {
    double sum = 0.0;
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (const Rgb c = p.At(x, y); !kind(c)) sum += std::max({c.r, c.g, c.b}), ++n;
    return n ? sum / n : 0.0;
}

TEST_F(ScreenshotTest, SplashPayoutLightsTheFieldWithoutWashingOutTheBalls) {
    const Picture p = Shot("splash");
    if (p.width != 720) return;
    const Box field{0, 230, 720, 1080};
    EXPECT_GT(Count(p, field, BallBlue), field.Area() / 6) << "the paid balls keep their blue";
    EXPECT_LT(Count(p, field, NearWhite), field.Area() / 100) << "no surface burns out to white";
    // The same view with the lamp off averages about 70.
    EXPECT_GT(Lightness(p, field, BallBlue), 110.0) << "the payout's lamp lights the machine";
}

TEST_F(ScreenshotTest, JackpotResultShowsWinTypeBallAndAmounts) {
    const Picture p = Shot("jpresult");
    if (p.width != 720) return;
    const Box winType{140, 360, 340, 560};
    // The JP face: a warm disc, orange to red, in a white ring.
    const auto warm = [](const Rgb& c) { return c.r > 170 && c.g < 170 && c.b < 90; };
    EXPECT_GT(Count(p, winType, warm), 8000) << "the JP picture";
    EXPECT_GT(Count(p, winType, Bright), 1500) << "its white ring and letters";
    EXPECT_GT(Count(p, {420, 380, 580, 540}, BallBlue), 3000) << "the blue ball's picture";
    EXPECT_LT(Count(p, {425, 385, 445, 405}, BallBlue) + Count(p, {555, 515, 575, 535}, BallBlue), 40)
        << "a round ball, not a patch of the ball's surface pattern";
    EXPECT_GT(Count(p, {80, 590, 640, 730}, [](const Rgb& c) { return Bright(c) || Gold(c); }), 600)
        << "the win and the balls gained";
    EXPECT_GT(Count(p, {150, 280, 570, 340}, Gold), 800) << "the heading";
}

TEST_F(ScreenshotTest, DailyBonusBoardShowsThirtyCells) {
    const Picture p = Shot("dailybonus");
    if (p.width != 720) return;
    const Box grid{55, 330, 665, 930};
    EXPECT_EQ(UsualRuns(p, grid, CellBlue, 40, /*horizontal=*/true), 6) << "columns";
    EXPECT_EQ(UsualRuns(p, grid, CellBlue, 40, /*horizontal=*/false), 5) << "rows";
}

TEST_F(ScreenshotTest, OptionPanelShowsTheTwoVolumeSliders) {
    const Picture p = Shot("option");
    if (p.width != 720) return;
    // Both volumes start full: two long gold fills under the heading.
    EXPECT_EQ(Bands(p, {250, 410, 640, 620}, Gold, 250), 2);
}

// The band at the bottom that the banner advert covers on a 720-pixel-wide screen.
constexpr Box kBanner{0, 1182, 720, 1280};

// Within a few steps of a panel's own colour: anything drawn under the panel that
// shows through, even faintly, falls outside.
Kind Near(Rgb colour, int tolerance = 3) {
    return [=](const Rgb& c) {
        return std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
               std::abs(c.b - colour.b) <= tolerance;
    };
}
constexpr Rgb kFullPanel{8, 10, 23};  // the collection's and the fair-play view's background

bool ButtonBlue(const Rgb& c) { return c.b > 170 && c.b > c.r + 90 && c.g > 60 && c.g < 150; }

TEST_F(ScreenshotTest, CollectionPagesHideThePlayScreenAndKeepTheirButtonsAboveTheBanner) {
    const std::vector<std::string> pages = {"collection1", "collection2", "collection3", "collection4"};
    Take(pages);
    for (const std::string& page : pages) {
        const Picture p = Shot(page);
        if (p.width != 720) continue;
        // Left of the heading, where the pool's first digits would show through.
        const Box pool{140, 15, 230, 75};
        EXPECT_GT(Count(p, pool, Near(kFullPanel)), pool.Area() * 99 / 100) << page << ": the panel hides the ball pool";
        const Box left{20, 1060, 180, 1176}, right{540, 1060, 700, 1176}, back{230, 1060, 490, 1176};
        EXPECT_GT(Count(p, left, ButtonBlue), left.Area() / 2) << page << ": ＜ above the banner";
        EXPECT_GT(Count(p, right, ButtonBlue), right.Area() / 2) << page << ": ＞ above the banner";
        EXPECT_GT(Count(p, back, PushRed), back.Area() / 2) << page << ": もどる above the banner";
        EXPECT_LT(Count(p, kBanner, ButtonBlue) + Count(p, kBanner, PushRed), 50) << page << ": nothing under the banner";
    }
}

TEST_F(ScreenshotTest, FairPlayViewKeepsItsBackButtonAboveTheBanner) {
    const Picture p = Shot("fairplay");
    if (p.width != 720) return;
    const Box back{230, 1060, 490, 1176};
    EXPECT_GT(Count(p, back, PushRed), back.Area() / 2) << "もどる above the banner";
    EXPECT_LT(Count(p, kBanner, PushRed), 50);
    // Above the view's title, where the pool's digits would show through.
    const Box pool{150, 12, 560, 44};
    EXPECT_GT(Count(p, pool, Near(kFullPanel)), pool.Area() * 99 / 100) << "the view hides the ball pool";
}

TEST_F(ScreenshotTest, PauseDimsThePlayScreenUnderItsHeadingAndResumeButton) {
    const Picture p = Shot("pause");
    if (p.width != 720) return;
    EXPECT_GT(Count(p, {60, 422, 660, 518}, Gold), 2000) << "ポーズ中";
    const Box resume{210, 585, 510, 675};
    EXPECT_GT(Count(p, resume, PushRed), resume.Area() / 2) << "the big 再開 button";
    const Box fairPlay{270, 1095, 450, 1150};
    const auto playGreen = [](const Rgb& c) { return c.g > 130 && c.g > c.r + 60 && c.g > c.b + 30; };
    EXPECT_LT(Count(p, fairPlay, playGreen), fairPlay.Area() / 4) << "the play buttons lie under the overlay";
    // Every row above the banner is dimmed, the top bar's and the screen's very first.
    const Picture play = Shot("play");
    if (play.width != 720) return;
    const auto nothing = [](const Rgb&) { return false; };
    for (int y : {0, 1, 40, 100, 1170}) {
        const Box row{0, y, 720, y + 1};
        EXPECT_LT(Lightness(p, row, nothing), 0.6 * Lightness(play, row, nothing)) << "row " << y;
    }
}

TEST_F(ScreenshotTest, EmptyJackpotHistorySaysSoUnderItsHeadings) {
    const Picture p = Shot("jphistory");
    if (p.width != 720) return;
    const auto dimText = [](const Rgb& c) { return c.r > 140 && c.g > 140 && c.b > 160; };
    EXPECT_GT(Count(p, {80, 262, 640, 310}, dimText), 300) << "the column headings";
    EXPECT_GT(Count(p, {80, 470, 640, 590}, dimText), 1500) << "the empty history's message";
    // No rows of zeros: a row's panel colour across the list.
    const auto rowPanel = [](const Rgb& c) { return std::abs(c.r - 31) < 8 && std::abs(c.g - 36) < 8 && std::abs(c.b - 56) < 8; };
    EXPECT_LT(Count(p, {60, 320, 660, 860}, rowPanel), 2000);
}

TEST_F(ScreenshotTest, OptionPanelHidesTheMenuUnderIt) {
    const Picture p = Shot("option");
    if (p.width != 720) return;
    // Between the vibration row and the back button: the panel's own colour only,
    // where the menu's lower buttons lie underneath.
    const Box gap{80, 670, 640, 790};
    EXPECT_GT(Count(p, gap, Near({15, 18, 33})), gap.Area() * 99 / 100) << "nothing of the menu shows through";
}

}  // namespace

namespace {

constexpr Rgb kModalPanel{15, 18, 33};  // the menu's, the news', the reward's and the counter's panel

// Each chance's caution has stripes of its own colour; another chance's would mean the
// wrong caution, or one left over.
struct ChanceLook {
    const char* picture;
    Rgb stripe;           // the caution's stripes
    Kind wheel;           // the floor of the wheel the chance is played on
    int wheelPixels;      // at least this much of it in view
    Kind mark;            // something the wheel carries: its faces, or the chance ball
    int markPixels;
    const char* markWhat;
};

bool SjpcPurple(const Rgb& c) { return c.r > 110 && c.r < 175 && c.g < 80 && c.b > 180; }
bool ExjpGold(const Rgb& c) { return c.r > 220 && c.g > 150 && c.g < 200 && c.b < 50; }
bool FaceGreen(const Rgb& c) { return c.g > 150 && c.g > c.r + 20 && c.g > c.b + 40; }

const Rgb kStripes[] = {{255, 216, 0}, {255, 100, 100}, {255, 0, 50}};  // JPC, SJPC, EXJPC

int Stripes(const Picture& p, Rgb colour) { return Count(p, {40, 250, 680, 272}, Near(colour, 12)); }

TEST_F(ScreenshotTest, EachJackpotChanceShowsItsOwnCautionOverItsOwnWheel) {
    const ChanceLook chances[] = {
        {"sjpc", kStripes[1], SjpcPurple, 30000, FaceGreen, 1500, "the green faces of its 200 and 300 holes"},
        {"exjpc", kStripes[2], ExjpGold, 15000, BallBlue, 1500, "the chance ball on the first wheel"},
    };
    Take({"sjpc", "exjpc"});
    for (const ChanceLook& c : chances) {
        const Picture p = Shot(c.picture);
        if (p.width != 720) continue;
        EXPECT_GT(Stripes(p, c.stripe), 3000) << c.picture << ": its caution's stripes";
        for (const Rgb& other : kStripes)
            if (&other != &c.stripe && (other.r != c.stripe.r || other.g != c.stripe.g))
                EXPECT_LT(Stripes(p, other), 200) << c.picture << ": no other chance's caution";
        const Box field{0, 450, 720, 1000};
        EXPECT_GT(Count(p, field, c.wheel), c.wheelPixels) << c.picture << ": the camera looks at the chance's wheel";
        EXPECT_GT(Count(p, field, c.mark), c.markPixels) << c.picture << ": " << c.markWhat;
    }
}

TEST_F(ScreenshotTest, KeepShowsItsWinOverTheWheelWithTheCautionGone) {
    const Picture p = Shot("keep");
    if (p.width != 720) return;
    const auto keepGreen = [](const Rgb& c) { return c.g > 200 && c.g > c.r + 50 && c.g > c.b + 50; };
    EXPECT_GT(Count(p, {260, 275, 460, 320}, keepGreen), 150) << "KEEP";
    EXPECT_GT(Count(p, {250, 322, 470, 378}, Gold), 600) << "WIN!";
    EXPECT_LT(Stripes(p, kStripes[0]), 200) << "the caution does not stand over the result";
    EXPECT_GT(Count(p, {0, 420, 720, 900}, WheelRed), 60000) << "the JPC wheel the ball kept its chance on";
}

// The panel's own colour over a box where the play screen or the panel under it lies.
void ExpectOpaque(const Picture& p, const Box& box, Rgb panel, const std::string& what) {
    EXPECT_GT(Count(p, box, Near(panel)), box.Area() * 99 / 100) << what << ": nothing shows through";
}

bool VideoOrange(const Rgb& c) { return c.r > 200 && c.g > 110 && c.g < 160 && c.b < 70; }

// A panel that tells the player something: its heading, its lines, its button, and
// nothing of what lies under it showing through.
struct MessagePanel {
    const char* picture;
    Box heading;
    int headingPixels;
    Box text;
    int lines;
    Box button;
    bool (*buttonColour)(const Rgb&);
    const char* buttonLabel;
    Box over;  // where the play screen or the panel under it lies, between text and button
    const char* overWhat;
};

TEST_F(ScreenshotTest, MessagePanelsShowHeadingLinesAndButtonOnAnOpaquePanel) {
    const MessagePanel panels[] = {
        {"news", {200, 300, 520, 350}, 800, {80, 370, 640, 560}, 5, {215, 805, 505, 868}, ButtonBlue, "ＯＫ",
         {80, 560, 640, 780}, "the field's balls"},
        {"reward", {240, 360, 480, 410}, 800, {150, 460, 570, 600}, 4, {190, 660, 530, 720}, VideoOrange, "動画を見る",
         {70, 600, 650, 645}, "the menu's buttons"},
    };
    Take({"news", "reward"});
    for (const MessagePanel& m : panels) {
        const Picture p = Shot(m.picture);
        if (p.width != 720) continue;
        EXPECT_GT(Count(p, m.heading, Gold), m.headingPixels) << m.picture << ": the heading";
        EXPECT_EQ(Bands(p, m.text, Bright, 3), m.lines) << m.picture << ": its lines";
        EXPECT_GT(Count(p, m.button, m.buttonColour), m.button.Area() / 2) << m.picture << ": " << m.buttonLabel;
        ExpectOpaque(p, m.over, kModalPanel, std::string(m.picture) + " over " + m.overWhat);
    }
}

TEST_F(ScreenshotTest, MenuListsItsEightButtonsOverAnOpaquePanel) {
    const Picture p = Shot("menu");
    if (p.width != 720) return;
    EXPECT_GT(Count(p, {200, 185, 520, 245}, Gold), 400) << "メニュー";
    EXPECT_EQ(Bands(p, {150, 250, 570, 830}, ButtonBlue, 300), 8) << "オプション to ほかのアプリ";
    const auto rowGreen = [](const Rgb& c) { return c.g > 110 && c.g > c.r + 50 && c.g > c.b + 10; };
    EXPECT_EQ(Bands(p, {150, 835, 570, 895}, rowGreen, 150), 1) << "ランキング and アカウント on one row";
    const auto backGrey = [](const Rgb& c) { return c.r > 95 && c.r < 130 && std::abs(c.r - c.b) < 25 && std::abs(c.r - c.g) < 10; };
    EXPECT_GT(Count(p, {220, 945, 500, 1000}, backGrey), 8000) << "もどる";
    ExpectOpaque(p, {60, 240, 140, 860}, kModalPanel, "the pool digits and the camera buttons lie under the menu");
}

TEST_F(ScreenshotTest, ChanceCounterListsEveryResultWithItsPictureInsideItsBox) {
    const Picture p = Shot("jpcounter");
    if (p.width != 720) return;
    const Rgb rowColour{28, 33, 52};
    // The first eight rows, 50 to 2000: each has its result's picture beside its line.
    for (int row = 0; row < 8; ++row) {
        const int y = 302 + 70 * row;
        EXPECT_GT(Count(p, {70, y - 20, 140, y + 20}, Near(rowColour, 4)), 2600) << "row " << row;
        const auto picture = [&](const Rgb& c) { return !Near(rowColour, 12)(c); };
        EXPECT_GT(Count(p, {152, y - 26, 204, y + 26}, picture), 1200) << "row " << row << ": the result's picture";
        EXPECT_GT(Count(p, {300, y - 18, 440, y + 18}, Bright), 250) << "row " << row << ": its count";
    }
    // The list scrolls: rows past its box are cut at its edge, above もどる and the banner.
    ExpectOpaque(p, {60, 852, 660, 880}, kModalPanel, "under the list");
    EXPECT_LT(Count(p, {60, 1020, 660, 1176}, Bright), 100) << "no row's line below the panel";
    const Box back{230, 890, 490, 940};
    const auto backGrey = [](const Rgb& c) { return c.r > 95 && c.r < 130 && std::abs(c.r - c.b) < 25; };
    EXPECT_GT(Count(p, back, backGrey), back.Area() / 2) << "もどる, not a row over it";
}

TEST_F(ScreenshotTest, RankingBoardHidesThePlayScreenAndLabelsItsButtonsOnOneLine) {
    const Picture p = Shot("ranking");
    if (p.width != 720) return;
    EXPECT_GT(Count(p, {40, 280, 680, 315}, Bright), 400) << "the player's own line";
    // Under the empty part of the list lie the field's balls.
    ExpectOpaque(p, {40, 340, 680, 1000}, {8, 11, 19}, "the list");
    ExpectOpaque(p, {0, 0, 720, 30}, {13, 18, 31}, "the pool digits lie under the board's top");
    const struct {
        const char* label;
        Box box;
    } buttons[] = {{"スコア", {20, 1045, 148, 1122}},       {"ラウンド", {156, 1045, 284, 1122}},
                   {"コレクション", {292, 1045, 452, 1122}}, {"ツイート", {460, 1045, 580, 1122}},
                   {"もどる", {588, 1045, 708, 1122}}};
    for (const auto& b : buttons) {
        EXPECT_GT(Count(p, b.box, ButtonBlue), b.box.Area() / 2) << b.label;
        EXPECT_EQ(Bands(p, b.box, Bright, 3), 1) << b.label << ": one line, no word broken";
    }
}

}  // namespace
