// The machine runs by physics alone: the same scene, taps and seed give the same
// zone events step for step; automatic fire feeds the field, the get areas and the
// lottery without losing a ball out of the machine; each debug source's ball reaches
// a result hole of its wheel. The field holds its balls at rest for the pusher, and
// the chance wheels carry a ball round before it drops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/runner/SimOptions.h"
#include "app/runner/SimRunner.h"

namespace {

const std::string kMachineScene = BALLPUSHER_SOURCE_DIR "/scenes/machine.json";

demo::SimOptions MachineOptions(double seconds) {
    demo::SimOptions o;
    o.scene = kMachineScene;
    o.seconds = seconds;
    return o;
}

demo::SimReport RunOk(const demo::SimOptions& o) {
    demo::SimReport r = demo::SimRunner::Run(o);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.controller, "harness");
    EXPECT_TRUE(r.machine.is_object());
    return r;
}

// Trials that drop their ball at `at` (world), each followed until its timeout.
demo::SimOptions ProbeOptions(const float (&at)[3], int trials) {
    demo::SimOptions o = MachineOptions(1.0);
    o.probe = true;
    for (int i = 0; i < 3; ++i) o.probeAt[i] = at[i];
    o.trials = trials;
    return o;
}

// Where the run's one probe ball was when its trial ended ("lost at (x, y, z)").
void WhereTheOneTrialEnded(const demo::SimReport& r, float& x, float& y, float& z) {
    ASSERT_EQ(r.machine["lost"].size(), 1u) << r.machine.dump();
    ASSERT_EQ(std::sscanf(r.machine["lost"][0].get<std::string>().c_str(), "lost at (%f, %f, %f)", &x, &y, &z), 3);
}

int64_t Zone(const demo::SimReport& r, const std::string& tag) {
    const auto& zones = r.machine["zones"];
    return zones.contains(tag) ? zones[tag].get<int64_t>() : 0;
}

TEST(MachineRunTest, SameSceneTapsAndSeedGiveTheSameZoneEvents) {
    demo::SimOptions o = MachineOptions(60.0);
    o.seed = 11;
    o.autoLevel = 7;
    // A few taps on the target panel as well, left, centre and right of the screen.
    o.taps = {{1.0, 100.0f, 300.0f}, {1.5, 360.0f, 300.0f}, {2.0, 620.0f, 300.0f}};
    const demo::SimReport a = RunOk(o);
    const demo::SimReport b = RunOk(o);
    ASSERT_GT(a.machine["event_count"].get<int64_t>(), 50) << "the run had zone events to compare";
    EXPECT_EQ(a.machine["event_count"], b.machine["event_count"]);
    EXPECT_EQ(a.machine["event_hash"], b.machine["event_hash"]);
    EXPECT_EQ(a.machine["zones"], b.machine["zones"]);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.ballsInPlay, b.ballsInPlay);
}

TEST(MachineRunTest, AutomaticFireFeedsFieldGetAreasAndLift) {
    demo::SimOptions o = MachineOptions(150.0);
    o.seed = 2;
    o.autoLevel = 7;
    const demo::SimReport r = RunOk(o);
    EXPECT_GT(r.machine["shots"].get<int64_t>(), 200);
    EXPECT_GT(Zone(r, "GetArea"), 0);
    EXPECT_GT(Zone(r, "DeleteArea"), 0);
    EXPECT_GT(Zone(r, "ball_lift_exit"), 0) << "balls came up the lift";
    EXPECT_EQ(r.machine["escaped"].get<int64_t>(), 0) << r.machine["escaped_paths"].dump();
    EXPECT_EQ(r.machine["stuck"].get<int64_t>(), 0) << r.machine["stuck_at"].dump();
    // Nothing in the machine throws a ball faster than the walls are built to hold.
    EXPECT_LT(r.machine["max_ball_speed"].get<double>(), 20.0);
}

struct SourceCase {
    const char* source;
    int trials;
    std::set<std::string> results;  // the result tags of the wheel the source feeds
    double longest;                 // seconds: the slowest carried turns on the way to a result
};

class DebugSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(DebugSourceTest, EveryBallReachesAResultHoleOfItsWheel) {
    const SourceCase& c = GetParam();
    demo::SimOptions o = MachineOptions(1.0);
    o.debugSource = c.source;
    o.trials = c.trials;
    o.seed = 5;
    const demo::SimReport r = RunOk(o);
    EXPECT_EQ(r.machine["trials"].get<int>(), c.trials);
    EXPECT_EQ(r.machine["reached"].get<int>(), c.trials) << r.machine["lost"].dump();
    EXPECT_LT(r.machine["seconds_to_result_max"].get<double>(), c.longest);
    for (const auto& [tag, count] : r.machine["holes"].items()) {
        EXPECT_TRUE(c.results.count(tag)) << tag << " is not a result hole of the " << c.source << " wheel";
        EXPECT_GT(count.get<int64_t>(), 0);
    }
    EXPECT_EQ(r.machine["stuck"].get<int64_t>(), 0);
    EXPECT_EQ(r.machine["escaped"].get<int64_t>(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Machine, DebugSourceTest,
    ::testing::Values(SourceCase{"JPC", 8, {"JPC_JP", "JPC_SJPC", "JPC_Win100", "JPC_Keep"}, 60.0},
                      SourceCase{"SJPC", 2, {"SJP_Win200", "SJP_Win300", "SJP_Win400", "SJP_Win500", "SJP_Step2"}, 90.0},
                      SourceCase{"SJPCStep2", 8, {"SJPC_SJP", "SJP_EXJPC", "SJP_Win300", "SJP_Win400", "SJP_Win500"},
                                 60.0},
                      // More than a turn of the 1000 or 2000 wheel, then perhaps of the EXJP wheel.
                      SourceCase{"EXJPC", 4, {"EXJPC_Win1000", "EXJPC_Win2000", "EXJPC_EXJP"}, 200.0}),
    [](const ::testing::TestParamInfo<SourceCase>& p) { return std::string(p.param.source); });

// Balls that get behind the pusher (off the pocket chute, off the back of the table)
// must leave over the back: a floor behind its rear face would keep them for ever.
struct DropCase {
    const char* where;
    float at[3];
};

std::string WhereOf(const ::testing::TestParamInfo<DropCase>& p) { return p.param.where; }

class BehindThePusherTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(BehindThePusherTest, ABallDroppedThereIsLostOverTheBack) {
    const DropCase& c = GetParam();
    demo::SimOptions o = ProbeOptions(c.at, 2);
    const demo::SimReport r = RunOk(o);
    EXPECT_EQ(Zone(r, "DeleteArea"), 2) << r.machine["zones"].dump();
    EXPECT_EQ(r.machine["escaped"].get<int64_t>(), 0) << "lost into the back zone, not out of the machine";
}

INSTANTIATE_TEST_SUITE_P(Machine, BehindThePusherTest,
                         ::testing::Values(DropCase{"LeftCorner", {-2.85f, 0.15f, -2.05f}},
                                           DropCase{"Middle", {0.0f, 0.15f, -2.05f}},
                                           DropCase{"RightCornerUnderTheStage", {2.88f, 0.15f, -2.45f}}),
                         WhereOf);

// Beside a pocket the ball rolls down the stage on its own side, the rail turning it
// outwards: nothing under the stage may stand up through its top, where a ridge held
// balls back for good or turned them into the middle. Off the stage's front corners the
// ball falls past the corner wedges: a flat wedge top held one against the side wall.
// Between a pocket and the middle, downslope of the pocket, the ball meets the funnel
// rail and drops onto the table nearer the middle, so that a player's taps beside the
// middle feed the carpet where aimed fire does; the corner the funnel makes with the
// pocket's rail holds no ball.
struct StageCase {
    const char* where;
    float at[3];
    bool turnedIn;  // ends nearer the middle than it was dropped; else on its own side, beyond 1.4
};

class OnTheStageTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(OnTheStageTest, ABallDroppedThereRollsOffTheStage) {
    const StageCase& c = GetParam();
    demo::SimOptions o = ProbeOptions(c.at, 1);
    o.noLottery = true;
    const demo::SimReport r = RunOk(o);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    ASSERT_NO_FATAL_FAILURE(WhereTheOneTrialEnded(r, x, y, z));
    EXPECT_LT(y, 0.3f) << "the ball ended at (" << x << ", " << y << ", " << z << "), not on the field";
    const float outwards = x * (c.at[0] > 0.0f ? 1.0f : -1.0f);
    if (c.turnedIn)
        EXPECT_LT(outwards, std::abs(c.at[0]) - 0.1f) << "the ball ended at x " << x << ", not turned in";
    else
        EXPECT_GT(outwards, 1.4f) << "the ball ended at x " << x << ", nearer the middle";
}

INSTANTIATE_TEST_SUITE_P(Machine, OnTheStageTest,
                         ::testing::Values(StageCase{"BesideTheRightPocket", {1.5f, 0.95f, -2.2f}, false},
                                           StageCase{"BesideTheLeftPocket", {-1.5f, 0.95f, -2.2f}, false},
                                           StageCase{"OverTheChutesRightEnd", {1.62f, 0.95f, -1.99f}, false},
                                           StageCase{"InFrontOfTheRightRail", {1.45f, 0.95f, -2.3f}, false},
                                           StageCase{"OnTheLeftCornerWedge", {-2.9f, 0.9f, -1.4f}, false},
                                           StageCase{"OnTheRightCornerWedge", {2.9f, 0.9f, -1.4f}, false},
                                           StageCase{"DownslopeOfTheRightPocket", {1.3f, 0.95f, -1.75f}, true},
                                           StageCase{"DownslopeOfTheLeftPocket", {-1.3f, 0.95f, -1.75f}, true},
                                           StageCase{"InTheRightFunnelsCorner", {1.42f, 0.95f, -1.84f}, true}),
                         [](const ::testing::TestParamInfo<StageCase>& p) { return std::string(p.param.where); });

// The EXJPC round wheel's notch feeds a bin turned against its trough: a guard on that bin
// stood under the trough's end and held the chance ball against the trough's lip, so the
// chance never ended. A ball dropped at that spot goes on down the chute to the 1000 wheel.
TEST(ExjpcRoundOutletTest, ABallAtTheTroughsEndGoesOnDownTheChute) {
    const float at[3] = {6.958f, -1.30f, -10.832f};
    const demo::SimReport r = RunOk(ProbeOptions(at, 1));
    float x = 0.0f, y = 0.0f, z = 0.0f;
    ASSERT_NO_FATAL_FAILURE(WhereTheOneTrialEnded(r, x, y, z));
    EXPECT_LT(y, at[1] - 0.5f) << "the ball stayed at (" << x << ", " << y << ", " << z << ")";
}

// A run goes on from another's chance walls, as a player's next game does: the walls
// it was given stand closed, and the report says which stand closed at its end.
TEST(MachineRunTest, ARunStartsFromTheChanceWallsItIsGivenAndReportsThoseItEndsWith) {
    demo::SimOptions o = MachineOptions(1.0);
    o.closedWalls = {2, 3, 17};
    const demo::SimReport r = RunOk(o);
    EXPECT_EQ(r.machine["walls_closed"], nlohmann::json({2, 3, 17})) << r.machine.dump();
    EXPECT_EQ(RunOk(MachineOptions(1.0)).machine["walls_closed"], nlohmann::json::array()) << "a new game's walls are open";
}

// Where a ball dropped onto the field beyond the pusher's reach comes to rest on its
// own: mid-field, near a side wall, just past the stroke; dropped as high as a shot's
// fall off the table.
class FieldRestTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(FieldRestTest, ADroppedBallComesToRestWithinFiveSeconds) {
    const DropCase& c = GetParam();
    demo::SimOptions o = ProbeOptions(c.at, 2);
    o.seed = 3;
    const demo::SimReport r = RunOk(o);
    const auto& rest = r.machine["rest"];
    EXPECT_EQ(rest["rested"].get<int>(), 2) << rest.dump();
    EXPECT_LT(rest["seconds_to_rest_max"].get<double>(), 5.0) << rest.dump();
}

INSTANTIATE_TEST_SUITE_P(Machine, FieldRestTest,
                         ::testing::Values(DropCase{"FrontMiddle", {0.3f, 0.6f, 0.6f}},
                                           DropCase{"NearTheLeftWall", {-2.8f, 0.6f, 0.3f}},
                                           DropCase{"JustBeyondThePushersReach", {1.2f, 0.6f, 0.25f}}),
                         WhereOf);

TEST(MachineRunTest, TheCarpetRestsAtThePushersFrontDeadPoint) {
    demo::SimOptions o = MachineOptions(90.0);
    o.autoLevel = 3;
    o.prefill = 150;
    const demo::SimReport r = RunOk(o);
    const auto& field = r.machine["field_rest"];
    ASSERT_GT(field["dead_points"].get<int64_t>(), 10) << field.dump();
    EXPECT_GT(field["balls_mean"].get<double>(), 60.0) << "a carpet lies in front of the pusher: " << field.dump();
    EXPECT_GT(field["resting_fraction_mean"].get<double>(), 0.5) << field.dump();
    EXPECT_GT(Zone(r, "GetArea"), 0) << "the strokes push its front over the edge";
}

// A chance ball rides its wheel more than a whole turn before it drops, on every carrier:
// round the outer ring, then on in the inner one to the release window. A single ring
// can give no more than a turn less the window's width.
struct RideCase {
    const char* name;
    const char* source;
    uint64_t seed;
    int trials;
    std::vector<std::string> wheels;  // the wheels these trials' balls ride
    double shortest, longest;         // seconds on a wheel
};

class ChanceRideTest : public ::testing::TestWithParam<RideCase> {};

TEST_P(ChanceRideTest, TheBallRidesItsWheelRoundBeforeItDrops) {
    const RideCase& c = GetParam();
    demo::SimOptions o = MachineOptions(1.0);
    o.debugSource = c.source;
    o.trials = c.trials;
    o.seed = c.seed;
    const demo::SimReport r = RunOk(o);
    for (const std::string& name : c.wheels) {
        const auto& wheel = r.machine["by_wheel"][name];
        ASSERT_TRUE(wheel.is_object()) << name << ": " << r.machine["by_wheel"].dump();
        EXPECT_GT(wheel["turns_min"].get<double>(), 1.0) << name << ": " << wheel.dump();
        EXPECT_GE(wheel["seconds_on_wheel_min"].get<double>(), c.shortest) << name << ": " << wheel.dump();
        EXPECT_LE(wheel["seconds_on_wheel_max"].get<double>(), c.longest) << name << ": " << wheel.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Machine, ChanceRideTest,
    ::testing::Values(RideCase{"Jpc", "JPC", 2, 3, {"JPC_kuruun"}, 5.0, 20.0},
                      RideCase{"SjpcStep1", "SJPC", 5, 4, {"SJPC_step1"}, 20.0, 60.0},
                      RideCase{"SjpcStep2", "SJPCStep2", 2, 3, {"SJPC_step2"}, 10.0, 40.0},
                      // The EXJPC wheels turn slowly: a turn takes most of a minute.
                      RideCase{"Exjpc", "EXJPC", 2, 6,
                               {"EXJP_kuruun_win1000", "EXJP_kuruun_win2000", "EXJP_kuruun_EXJP"}, 20.0, 90.0}),
    [](const ::testing::TestParamInfo<RideCase>& p) { return std::string(p.param.name); });

}  // namespace
