// The runner's stand-in rules count what the game's controller would pay, so that
// the machine's measured return is the player's: get areas by the ball's colour,
// chance wins at their value times the colour the controller records (a ball of no
// colour wins as a blue one), jackpots at their grown value, a second ball in the
// JPC hole as pending black balls.
#include <gtest/gtest.h>

#include <string>

#include "HarnessedMachine.h"
#include "playfield/Ball.h"

namespace {

using game::Ball;
using E = Ball::EVENT;
using T = Ball::TYPE;

class HarnessRulesTest : public machinetest::HarnessedMachine {
protected:
    Ball& NewBall(T type) {
        eng::GameObject* g = mm->InstantBall(0.0f, 5.0f, 0.0f, type);
        EXPECT_NE(g, nullptr);
        return *g->GetComponent<Ball>();
    }

    const eng::GameObject& Zone(const std::string& path) {
        const eng::GameObject* zone = engine.scene().Find(path);
        EXPECT_NE(zone, nullptr) << path;
        return *zone;
    }

    void Report(Ball& ball, E e, const std::string& zonePath) { harness->OnBallEvent(ball, e, &Zone(zonePath)); }

    int64_t Won() const { return harness->stats().chanceWinValue; }
};

constexpr const char* kJPCWheel = "Machine/Chances/JPC_kuruunAssembly/JPC_kuruunTilt/JPC_kuruun/";

TEST_F(HarnessRulesTest, GetAreasPayTheBallsColourAndTenfoldPaysTenTimes) {
    Report(NewBall(T::Blue), E::Get, "Machine/Field/GetAreaL");
    Report(NewBall(T::Gold), E::Get, "Machine/Field/GetAreaR");
    Report(NewBall(T::Purple), E::Get10, "Machine/Field/GetArea10");
    Report(NewBall(T::Green), E::Get, "Machine/Field/GetAreaL");
    EXPECT_EQ(harness->stats().paid, 1 + 5 + 30 + 0);
}

TEST_F(HarnessRulesTest, ChanceWinsCountAtTheirValueTimesTheRecordedColour) {
    struct Case {
        T type;
        std::string zone;
        int64_t won;
    };
    const Case cases[] = {
        {T::Blue, std::string(kJPCWheel) + "JPC_Win100", 100},
        {T::Purple, std::string(kJPCWheel) + "JPC_Win100", 300},
        {T::Gold, std::string(kJPCWheel) + "Keep_3", 250},
        // The controller records a ball of no colour as blue; its win is not lost.
        {T::Fire, std::string(kJPCWheel) + "JPC_Win100", 100},
        {T::Skelton, std::string(kJPCWheel) + "Keep_4", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone + " type " + std::to_string(static_cast<int>(c.type)));
        const int64_t before = Won();
        harness->OnBallEvent(NewBall(c.type), E::JPC, &Zone(c.zone));
        EXPECT_EQ(Won() - before, c.won);
    }
}

TEST_F(HarnessRulesTest, TheJackpotIsWonAtTheValueLostBallsGrewItTo) {
    // Seventeen lost balls grow the JP (6 hundredths each) by one ball.
    for (int i = 0; i < 17; ++i) Report(NewBall(T::Blue), E::Delete, "Machine/Field/DeleteBack");
    Report(NewBall(T::Red), E::JPC, std::string(kJPCWheel) + "JPC_JP");
    EXPECT_EQ(Won(), 2 * 501);
    EXPECT_EQ(harness->stats().chanceResults.at("JPC_JP"), 1);
}

}  // namespace
