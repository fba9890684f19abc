/*
 * Looks up the lamp modes for the game state every frame and passes on only the changes. Start
 * sets the button lamps and notes their modes in shown_; Update then drives the field lamps and
 * the panel, and does not touch the buttons again. The lamp controller must have listed its lamps
 * before Start runs, since init skips unknown ids.
 */
#include "presentation/LampDirector.h"

#include <array>

#include "core/MainManager.h"
#include "engine/Engine.h"

namespace game {
namespace {

using GS = MainManager::GAME_STATE;
using Kind = LightControler::LightKind;
using Mode = LampDirector::Mode;

// Consecutive runs of states that share a look, by the state's number.
struct Span {
    // Both ends are inclusive, so renumbering or inserting states changes which ones a span
    // covers.
    GS first, last;
    LampDirector::Look look;
};
constexpr std::array kSpans = {
    Span{GS::JPC, GS::JPC_JP_GO_NOMAL, {Mode::Yellow, Mode::Yellow, Mode::Yellow}},
    Span{GS::GO_DONUT, GS::DONUT_UP, {Mode::White, Mode::Yellow, Mode::Yellow}},
    Span{GS::GO_SPLASH, GS::SPLASH_UP, {Mode::White, Mode::Purple, Mode::White}},
    Span{GS::JP_WIN_RESULT, GS::JP_WIN_TAPWAIT, {Mode::White, Mode::White, Mode::White}},
    Span{GS::SJPC, GS::SJPC_SJP_GO_NOMAL, {Mode::Purple, Mode::Purple, Mode::Purple}},
    Span{GS::EXJPC, GS::EXJPC_EXJP_GO_NOMAL, {Mode::Red, Mode::Yellow, Mode::Red}},
};
constexpr LampDirector::Look kCalm{Mode::Blue, Mode::Blue, Mode::Blue};
constexpr Kind kField[] = {Kind::L, Kind::U, Kind::R, Kind::Frame};

}  // namespace

void LampDirector::Describe(eng::Fields<LampDirector>& f) {
    f("lamps", &LampDirector::lamps)("mm", &LampDirector::mm)("flashSeconds", &LampDirector::flashSeconds);
}

LampDirector::Look LampDirector::LookOf(int32_t gameState) {
    for (const Span& s : kSpans)
        if (gameState >= static_cast<int32_t>(s.first) && gameState <= static_cast<int32_t>(s.last)) return s.look;
    return kCalm;
}

void LampDirector::Start() {
    if (!lamps) return;
    lamps->init();
    // Mirrors what init has just set, so that shown_ agrees with the lamps.
    for (Kind k : {Kind::btnL, Kind::btnM, Kind::btnR}) shown_[static_cast<int>(k)] = Mode::RedD;
    shown_[static_cast<int>(Kind::btnBet)] = Mode::BetWait;
    initialised_ = true;
}

void LampDirector::Set(Kind lamp, Mode mode) {
    Mode& shown = shown_[static_cast<int>(lamp)];
    // Spares the material and lighting updates setMode would otherwise do every frame.
    if (shown == mode) return;
    shown = mode;
    lamps->setMode(static_cast<int32_t>(lamp), mode);
}

void LampDirector::Update() {
    if (!lamps || !mm || !initialised_) return;
    clock_ += eng::Time::deltaTime();
    const Look look = LookOf(static_cast<int32_t>(mm->m_nGameState));
    // With 0.25 s, a clock of 0.3 gives 1, odd, so the second mode; 0.6 gives 2 and the first
    // again. Zero or less holds the first mode and avoids the division.
    const bool second = flashSeconds > 0.0f && static_cast<int64_t>(clock_ / flashSeconds) % 2 == 1;
    for (Kind k : kField) Set(k, second ? look.second : look.first);
    Set(Kind::panel, look.panel);
}

}  // namespace game
