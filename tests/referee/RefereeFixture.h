/*
 * Drives the game scene frame by frame and lets a referee look at it after each one. Watch() comes
 * first: it starts the scene, creates the referee and connects it to ball events and shots. A test
 * then starts a payout, runs it with Step() or PlayUntil(), and reads the referee's counts.
 */
#pragma once
// The game scene watched by a referee, stepped and played as the headless runner
// plays it: prompts answered two seconds after they appear.
#include <functional>
#include <optional>
#include <string_view>

#include "app/referee/Referee.h"
#include "core/Constants.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/GameSceneFixture.h"

namespace refereetest {

using demo::Referee;
using demo::RefereeSettings;
using gametest::GS;
using Kind = Referee::Kind;
using E = game::Ball::EVENT;
using T = game::Ball::TYPE;

class RefereeTest : public gametest::GameScene {
public:
    void Watch(const RefereeSettings& settings = {}) {
        Start();
        referee.emplace(*mm, settings);
        // The observer is a plain function with an untyped pointer, so the lambda captures nothing
        // and gets the referee as its argument. That pointer has to stay valid until TearDown()
        // disconnects it.
        mm->SetBallEventObserver(
            [](void* r, const game::Ball& b, E e, const eng::GameObject* z) { static_cast<Referee*>(r)->OnBallEvent(b, e, z); },
            &*referee);
        mm->SetShotObserver([](void* r, bool fromPool) { static_cast<Referee*>(r)->OnShot(fromPool); }, &*referee);
        Step(1);
    }
    void TearDown() override {
        // Observers go before the referee, since they hold its raw address.
        if (mm) {
            mm->SetBallEventObserver(nullptr, nullptr);
            mm->SetShotObserver(nullptr, nullptr);
        }
        referee.reset();
        GameScene::TearDown();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->StepFrame();
            referee->AfterStep(engine->fixedTime());
        }
    }
    // Steps until `done`, answering the game's prompts two seconds after each
    // appears, as the headless runner does; false when `seconds` ran out first.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        // Counts frames with a prompt showing: 120 are two seconds at 60 frames a second. It
        // starts at zero in each call, so a prompt already open gets the full wait again.
        int waited = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            Step(1);
            // Order is priority: only the first visible prompt is considered in a frame.
            const std::pair<const char*, eng::GameObject*> prompts[] = {{"StartRobotWinPusher", mm->m_objBtnDonutPush},
                                                                         {"OnClickJPResultBack", mm->m_objPanelJPResult},
                                                                         {"OnClickJPRankingBack", mm->m_objPanelJPRanking}};
            bool any = false;
            for (const auto& [handler, shownBy] : prompts) {
                if (!shownBy || !shownBy->activeInHierarchy()) continue;
                any = true;
                if (++waited >= 120) {
                    Click(handler);
                    waited = 0;
                }
                break;
            }
            if (!any) waited = 0;
        }
        // The last step may have met the condition after the loop's final check.
        return done();
    }
    bool In(GS g) const { return mm->m_nGameState == g; }
    void BeginDonut(int32_t win) {
        // Win and ball type are in place before the state change that starts the payout.
        mm->g_nJPCWin = win;
        mm->WinBallType = static_cast<int32_t>(T::Blue);
        mm->SetGameState(GS::GO_DONUT);
    }
    void BeginSplash(int32_t win) {
        mm->g_nJPCWin = win;
        mm->WinBallType = static_cast<int32_t>(T::Blue);
        mm->JPWinType = game::Constants::Value::WinType::JP;
        mm->SetGameState(GS::GO_SPLASH);
    }
    eng::GameObject* Zone(std::string_view tag) const {
        const auto zones = engine->scene().FindGameObjectsWithTag(tag, true);
        return zones.empty() ? nullptr : zones.front();
    }
    game::Ball* NewBall(float x, float y, float z) {
        eng::GameObject* obj = mm->InstantBall(x, y, z, T::Blue);
        // Null when no ball object could be had, which callers can use to fill the machine.
        return obj ? obj->GetComponent<game::Ball>() : nullptr;
    }

    std::optional<Referee> referee;
};

}  // namespace refereetest
