/*
 * Checks the simulator at three levels: parsing its command line, running scenes inside the test
 * process, and starting the built program through a shell. The parsing tests look at the options
 * or at the error text. The in-process tests fill a SimOptions directly and compare the fields of
 * the returned report, some of them across two runs to show that equal seeds give equal results.
 * The last test checks the exit codes and standard output that a script would see.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <sys/wait.h>

#include "app/runner/SimOptions.h"
#include "app/runner/SimRunner.h"
#include "engine/Log.h"
#include "tests/support/ScratchDir.h"

namespace {

using demo::SimOptions;
using nlohmann::json;

// Puts a program name in front because Parse takes arguments in the form main receives them. An
// empty list therefore still gives a count of 1. The strings are not copied here, so they must
// outlive the call.
SimOptions::Parsed ParseLine(const std::vector<const char*>& args) {
    std::vector<const char*> argv{"ballpusher-sim"};
    argv.insert(argv.end(), args.begin(), args.end());
    return SimOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(SimOptionsTest, ReadsEveryOption) {
    // Mixes the two spellings, a separate value and one joined by an equals sign. The taps are
    // given latest first, 1.5 and then 0.5, so the order checks below fail unless parsing sorts
    // them.
    const auto p = ParseLine({"--scene", "scenes/other.json", "--seconds", "2.5", "--tap", "1.5:10:20", "--tap=0.5:1:2",
                              "--auto", "3", "--seed=42", "--data-dir", "/tmp/x", "--json", "--verbose", "--walls", "0,5,17"});
    ASSERT_TRUE(p.ok()) << p.error;
    const SimOptions& o = p.options;
    EXPECT_EQ(o.scene, "scenes/other.json");
    EXPECT_EQ(o.seconds, 2.5);
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_EQ(o.taps[0].time, 0.5) << "taps are kept in time order";
    EXPECT_EQ(o.taps[1].x, 10.0f);
    EXPECT_EQ(o.taps[1].y, 20.0f);
    EXPECT_EQ(o.autoLevel, 3);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.closedWalls, (std::vector<int32_t>{0, 5, 17}));
    EXPECT_TRUE(o.json && o.verbose && !o.help);
    // An empty optional differs from level 0, which is a level in its own right and stops the demo
    // source.
    EXPECT_FALSE(ParseLine({}).options.autoLevel.has_value()) << "no --auto leaves the scene's own rate";
}

TEST(SimOptionsTest, BadOptionsAreNamed) {
    // Pairs each bad command line with text its error must contain. Some sit just past a limit:
    // wall 18 is refused while 17 is accepted above, and level 8 is refused while the runs below
    // use 7.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--seconds", "abc"}, "--seconds"},     {{"--seconds", "-1"}, "--seconds"},
        {{"--auto", "8"}, "--auto"},             {{"--tap", "1:2"}, "--tap"},
        {{"--tap", "1:9999:0"}, "outside"},      {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--scene"}, "--scene needs a value"},  {{"--json=1"}, "--json takes no value"},
        {{"--seed", "x1"}, "--seed"},            {{"--taps", "/nonexistent/taps.txt"}, "cannot open"},
        {{"--walls", "18"}, "--walls"},          {{"--walls", "1,,x"}, "--walls"},
    };
    for (const auto& [args, mention] : cases) {
        const auto p = ParseLine(args);
        EXPECT_FALSE(p.ok()) << args[0];
        EXPECT_NE(p.error.find(mention), std::string::npos) << p.error;
    }
}

TEST(SimOptionsTest, TapFileKeepsCommentsOutAndNamesTheBadLine) {
    const auto path = std::filesystem::temp_directory_path() / "ballpusher-taps.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Parse opens it. Of the four lines, the comment and the blank one give nothing,
    // leaving two taps.
    std::ofstream(path) << "# time x y\n0.5 100 200\n\n2 300 400  # second\n";
    auto p = ParseLine({"--taps", path.c_str()});
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.options.taps.size(), 2u);
    EXPECT_EQ(p.options.taps[1].time, 2.0);
    // Reopening truncates the old content. The first line is valid, so the reported number must be
    // that of the failing line, 2.
    std::ofstream(path) << "0.5 100 200\n1 two 3\n";
    p = ParseLine({"--taps", path.c_str()});
    EXPECT_NE(p.error.find(":2:"), std::string::npos) << p.error;
    std::filesystem::remove(path);
}

const std::string kDemoScene = BALLPUSHER_SOURCE_DIR "/scenes/demo.json";

// Every run gets one tap half a second in, so a run must last longer than that for the tap to
// count. Leaving autoLevel empty keeps the scene's own rate.
demo::SimReport RunDemo(double seconds, uint64_t seed = 1, std::optional<int> autoLevel = std::nullopt) {
    SimOptions o;
    o.scene = kDemoScene;
    o.seconds = seconds;
    o.seed = seed;
    o.autoLevel = autoLevel;
    o.taps = {{0.5, 360.0f, 640.0f}};
    return demo::SimRunner::Run(o);
}

TEST(SimRunnerTest, ReportCarriesTheRequiredFigures) {
    const demo::SimReport r = RunDemo(3.0);
    ASSERT_TRUE(r.ok) << r.error;
    const json j = r.ToJson();
    for (const char* key : {"simulated_seconds", "wall_seconds", "steps", "balls_in_play", "events"})
        EXPECT_TRUE(j.contains(key)) << key;
    // Three simulated seconds at 60 steps each. The time itself is compared with a tolerance,
    // since a sum of step lengths need not be exactly 3.
    EXPECT_EQ(j["steps"], 180);
    EXPECT_NEAR(j["simulated_seconds"].get<double>(), 3.0, 1e-5);
    EXPECT_TRUE(j["events"].is_object());
    EXPECT_EQ(r.tapsDelivered, 1);
    EXPECT_GT(r.ballsInPlay, 0) << "the source drops balls from the start";
}

TEST(SimRunnerTest, DemoMachinePushesBallsIntoTheGetAreaAndLosesNone) {
    const demo::SimReport r = RunDemo(60.0);
    ASSERT_TRUE(r.ok) << r.error;
    // An event that never happened may have no entry, and at would throw on it, so absence is read
    // as zero.
    const auto count = [&](const char* e) { return r.events.count(e) ? r.events.at(e) : 0; };
    EXPECT_GT(count("Get"), 20);
    // Bounds losses relative to gains: 21 Get events allow at most 5 Delete events, since 4 * 5 =
    // 20 is below 21 but 4 * 6 = 24 is not.
    EXPECT_GT(count("Get"), 4 * count("Delete"));
    // Every ball dropped is either still on the field or was counted once leaving it.
    EXPECT_EQ(static_cast<int64_t>(r.gauges.at("balls_dropped")), r.ballsInPlay + count("Get") + count("Delete"));
}

TEST(SimRunnerTest, SameSeedSameRun) {
    const demo::SimReport a = RunDemo(10.0, 7, 7), b = RunDemo(10.0, 7, 7);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.ballsInPlay, b.ballsInPlay);
    EXPECT_EQ(a.gauges, b.gauges);
}

// The game itself, twice in one process on fresh data folders of its own: the second
// run finds its memory at other addresses (the first one's freed blocks, and blocks
// held here in between), so an order taken from addresses would show as another game.
TEST(SimRunnerTest, TheGameWithTheSameSeedPlaysTheSameGameTwice) {
    const auto play = [](const testsupport::ScratchDir& folder) {
        SimOptions o;
        o.scene = BALLPUSHER_SOURCE_DIR "/scenes/game.json";
        o.seconds = 90.0;
        o.seed = 3;
        o.autoLevel = 7;
        o.dataDir = folder.path.string();
        return demo::SimRunner::Run(o);
    };
    // Separate folders keep anything the first run saves from becoming the second run's starting
    // state.
    const testsupport::ScratchDir firstFolder, secondFolder;
    const demo::SimReport a = play(firstFolder);
    std::vector<std::unique_ptr<char[]>> held;
    // Blocks of 24 to 12000 bytes, about 3 MB together, stay allocated until the test ends, so the
    // second run cannot be given their addresses.
    for (size_t i = 1; i <= 500; ++i) held.push_back(std::make_unique<char[]>(i * 24));
    const demo::SimReport b = play(secondFolder);
    ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
    // Guards the comparisons below from passing on two games in which nothing happened. A missing
    // entry counts as 0 and fails here.
    ASSERT_GT(a.referee.value("shots", 0), 100) << "the game fired";
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.ballsInPlay, b.ballsInPlay);
    EXPECT_EQ(a.machine, b.machine);
    EXPECT_EQ(a.referee, b.referee);
    EXPECT_EQ(a.gauges, b.gauges);
}

TEST(SimRunnerTest, AutoLevelZeroStopsTheDemoSource) {
    // The 0 arrives as a set optional, so it overrides the scene's rate instead of leaving it
    // alone.
    const demo::SimReport r = RunDemo(2.0, 1, 0);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.ballsInPlay, 1) << "only the tapped ball";
}

TEST(SimRunnerTest, SceneErrorsFailTheRun) {
    eng::LogCapture quiet;
    SimOptions o;
    o.scene = "/nonexistent/machine.json";
    const demo::SimReport r = demo::SimRunner::Run(o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("/nonexistent/machine.json"), std::string::npos) << r.error;
}

// The binary itself, as scripts call it; tests run in the build folder.
struct Command {
    int status;
    std::string out;
};

// The program is looked up in the current folder. Its error output is discarded, so out holds
// standard output alone, and args passes through the shell, which splits it at spaces.
Command RunBinary(const std::string& args) {
    Command c{-1, {}};
    FILE* pipe = popen(("./ballpusher-sim " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return c;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) c.out.append(buffer, n);
    // pclose waits for the process and returns an encoded wait status, not the exit code, so the
    // code has to be extracted before it can be compared with 2 or 3.
    const int raw = pclose(pipe);
    c.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return c;
}

TEST(SimBinaryTest, JsonModePrintsOneObjectAndBadInputFails) {
    if (!std::filesystem::exists("ballpusher-sim")) GTEST_SKIP() << "not run from the build folder";
    const Command ok = RunBinary("--scene " + kDemoScene + " --seconds 1 --json");
    ASSERT_EQ(ok.status, 0) << ok.out;
    const json j = json::parse(ok.out);  // throws unless stdout is exactly one JSON document
    EXPECT_TRUE(j.is_object());
    EXPECT_EQ(j["steps"], 60);
    // A command line that cannot be parsed exits with 2 and a scene that cannot be loaded with 3,
    // so callers can tell the two apart.
    EXPECT_EQ(RunBinary("--seconds soon").status, 2);
    EXPECT_EQ(RunBinary("--scene /nonexistent/x.json").status, 3);
    const Command help = RunBinary("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--taps FILE"), std::string::npos);
}

}  // namespace
