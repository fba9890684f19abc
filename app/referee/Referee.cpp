/*
 * Judges a running game from outside by comparing the controller's public state, after each fixed
 * step, with a tally kept from reported shots and ball events. Events arrive between two AfterStep
 * calls and only add to the tallies, apart from a fall into the catch-all, which is reported at
 * once. AfterStep binds to the game the first time it sees normal play, then runs the watches in a
 * fixed order, because later ones read what earlier ones set. Lasting faults pass through
 * LatchCheck and single happenings through Report; both end in Record, whose counts and kept
 * entries ToJson writes out.
 */
#include "app/referee/Referee.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/BallEventRules.h"
#include "engine/Scene.h"
#include "engine/components/Text.h"
#include "engine/physics/Collider.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"
#include "playfield/MoveLerpMng.h"
#include "playfield/Pusher.h"
#include "playfield/RotateLerpMng.h"

namespace demo {

namespace {

using GS = game::MainManager::GAME_STATE;
using Kind = Referee::Kind;

// Indexed by Kind, so the order must follow the enum. A kind added to the enum without a name here
// still compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, Referee::kKindCount> kKindNames = {
    "state_too_long", "payout_short", "payout_over",    "pay_label",       "payout_ball_waiting",
    "device_out",     "push_button",  "pool_mismatch",  "ball_out_of_bounds", "ball_escaped",
    "ball_stuck",     "pending_negative", "too_many_balls", "result_mismatch", "history_mismatch"};

// Used twice: FindBounds looks the object up by this name, and OnBallEvent compares it with the
// zone of a Delete event.
constexpr const char* kCatchAll = "Abyss";

// Depends on the order of the GAME_STATE enumerators: a state inserted between two bounds becomes
// part of that payout.
bool InRange(GS g, GS first, GS last) { return g >= first && g <= last; }
bool DonutRunning(GS g) { return InRange(g, GS::DONUT_GEN, GS::DONUT_UP); }
bool SplashRunning(GS g) { return InRange(g, GS::SPLASH_PAY, GS::SPLASH_UP); }
// States in which "Pay:" counts down what is left of a payout.
bool ShowsPay(GS g) { return InRange(g, GS::DONUT_GEN, GS::DONUT_PUSH) || g == GS::SPLASH_PAY; }

// A device sent out and not yet on its way home.
bool IsOut(const eng::GameObject* device) {
    if (!device) return false;
    // The mover decides alone when there is one; the turner is looked at only on a device without
    // a mover. A null device counts as home.
    if (const auto* mover = device->GetComponent<game::MoveLerpMng>())
        return mover->s == game::MoveLerpMng::state::go || mover->s == game::MoveLerpMng::state::goal;
    if (const auto* turner = device->GetComponent<game::RotateLerpMng>())
        return turner->s == game::RotateLerpMng::state::go || turner->s == game::RotateLerpMng::state::goal;
    return false;
}

bool Shown(const eng::GameObject* obj) { return obj && obj->activeSelf(); }

// Negative limits count as zero, so limits of 3 and -2 give 3 and one source cannot hide what
// another still has to release.
int64_t Pending(const std::vector<game::BallSource*>& sources) {
    int64_t n = 0;
    for (const game::BallSource* s : sources) n += s && s->genLimit > 0 ? s->genLimit : 0;
    return n;
}

// The number a text shows after `prefix`; false when it shows none.
bool NumberAfter(const eng::Text* text, std::string_view prefix, int64_t& out) {
    if (!text) return false;
    const std::string_view shown = text->text;
    if (shown.substr(0, prefix.size()) != prefix) return false;
    const char* first = shown.data() + prefix.size();
    const char* last = shown.data() + shown.size();
    // The whole rest of the text must be the number: "Pay:12" gives 12, while "Pay:", "Pay: 12"
    // and "Pay:12x" all give false, since from_chars skips no spaces and `end` must reach the end.
    const auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}

}  // namespace

std::string_view Referee::KindName(Kind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : "?";
}

Referee::Referee(game::MainManager& mm, const RefereeSettings& settings) : mm_(mm), settings_(settings) {
    stuckSettings_.stuckSeconds = settings_.stuckSeconds;
    stuckStats_.stuckAt.reserve(kKeptViolations);
}

// Called from AfterStep until it succeeds. It waits for Nomal so that no payout is half done when
// the pool is read; shots and ball events before that are ignored, and the pool read here already
// contains their effect.
void Referee::Start() {
    if (!mm_.m_UserDataManager || mm_.m_nGameState != GS::Nomal) return;
    started_ = true;
    // stateSince_ stays at 0, so this first stay is measured from time zero. That does no harm,
    // because Nomal has no limit and ToJson leaves it out.
    state_ = GS::Nomal;
    poolAtStart_ = mm_.m_UserDataManager->m_nBallPool;
    for (auto [watch, objects] : {std::pair{&donut_, &mm_.m_objRobotWinSource}, std::pair{&splash_, &mm_.m_objSplashWinSource}}) {
        // Null objects and objects without a source are dropped here, which lets WatchPayout use
        // the pointers unchecked.
        for (eng::GameObject* obj : *objects)
            if (auto* s = obj ? obj->GetComponent<game::BallSource>() : nullptr) watch->sources.push_back(s);
    }
    // One flag for each ball object present now; WatchBalls skips the bounds check for an index
    // beyond this size.
    escapedSeen_.assign(mm_.m_ListBallObj.size(), 0);
    FindBounds();
    if (auto* pusher = mm_.gameObject().scene().FindObjectOfType<game::Pusher>()) {
        field_.emplace(stuckStats_, pusher->gameObject());
        // The watch gets a pointer into field_, which stays valid because a Referee can be neither
        // copied nor moved.
        stuck_.SetField(&*field_);
    }
}

// A wheel stands still while a chance runs: the balls it and the wheels before it
// hold wait for the chance, and that time is not theirs.
bool Referee::WheelHeld() const {
    // One standing wheel is enough for true, and the answer goes to the stuck watch for the whole
    // machine, not for single balls.
    for (const game::Kuruun* wheel : mm_.m_ListKuruun)
        if (wheel && !wheel->m_nIsMoving) return true;
    return false;
}

// Replaces the bounds from the settings with the catch-all's box, taken as centred on the object's
// position: at x 0 with a width of 30, x runs from -15 to 15. The upper y bound keeps its setting,
// since the box lies below the machine. Without the object or its box, all the settings stand.
void Referee::FindBounds() {
    const eng::GameObject* abyss = mm_.gameObject().scene().Find(kCatchAll);
    const auto* box = abyss ? abyss->GetComponent<eng::BoxCollider>() : nullptr;
    if (!box) return;
    const eng::Vec3 at = abyss->transform().position();
    settings_.boundsMin[0] = at.x - box->size.x / 2.0f;
    settings_.boundsMax[0] = at.x + box->size.x / 2.0f;
    settings_.boundsMin[1] = at.y - box->size.y / 2.0f;
    settings_.boundsMin[2] = at.z - box->size.z / 2.0f;
    settings_.boundsMax[2] = at.z + box->size.z / 2.0f;
}

// Every shot is counted, but only those from the pool lower the pool that WatchPool expects.
void Referee::OnShot(bool fromPool) {
    if (!started_) return;
    ++shots_;
    if (fromPool) ++shotsFromPool_;
}

void Referee::OnBallEvent(const game::Ball& ball, game::Ball::EVENT e, const eng::GameObject* zone) {
    // The rules ignore a stopped ball, and so does the count.
    if (!started_ || ball.isStopped) return;
    using E = game::Ball::EVENT;
    if (e == E::Get || e == E::Get10) {
        // A ball with multiplier 3 adds 3 on Get and 30 on Get10. This sum must equal what the
        // game adds to its pool, or WatchPool reports a mismatch.
        const int64_t n = int64_t{game::BallEventRules::Multiplier(ball.m_Type)} * (e == E::Get ? 1 : 10);
        paid_ += n;
        // Counted only while the splash pays. WatchState clears it on entering GO_SPLASH, and
        // WatchResult compares it with the panel later.
        if (mm_.m_nGameState == GS::SPLASH_PAY) splashGet_ += n;
    }
    if (e == E::Delete && zone && zone->name() == kCatchAll) {
        // Where it came from: the oldest of the stuck watch's looks at it.
        eng::Vec3 from{0.0f};
        const auto& balls = mm_.m_ListBall;
        const auto it = std::find(balls.begin(), balls.end(), &ball);
        // The ball's place in m_ListBall is also its index in the stuck watch. An unknown ball, or
        // one not looked at yet, is reported without a place.
        const bool known = it != balls.end() && stuck_.EarliestLook(static_cast<size_t>(it - balls.begin()), from);
        if (!known) Report(Kind::BallEscaped, escapeTime_, "a ball fell into %s", kCatchAll);
        else Report(Kind::BallEscaped, escapeTime_, "a ball fell into %s from about %.2f, %.2f, %.2f", kCatchAll,
                    static_cast<double>(from.x), static_cast<double>(from.y), static_cast<double>(from.z));
    }
}

void Referee::AfterStep(double now) {
    if (!started_) Start();
    if (!started_) return;
    // A paused frame runs no fixed step: nothing to judge until the next one.
    if (steps_ > 0 && now == lastStepTime_) return;
    lastStepTime_ = now;
    ++steps_;
    // WatchState must come first: it sets entered_, which WatchPayout reads, and clears
    // splashGet_. WatchPayout must come before WatchResult, which needs splashWin_.
    WatchState(now);
    WatchPayout(donut_, true, now);
    WatchPayout(splash_, false, now);
    WatchDevicesAtRest(now);
    WatchPool(now);
    WatchPending(now);
    WatchBalls(now);
    WatchResult(now);
    escapeTime_ = now;
}

// ---- states ----------------------------------------------------------------------

void Referee::WatchState(double now) {
    const GS g = mm_.m_nGameState;
    if (g != state_) {
        state_ = g;
        stateSince_ = now;
        entered_ = true;
        if (g == GS::GO_SPLASH) splashGet_ = 0;
    } else {
        entered_ = false;
    }
    const double stay = now - stateSince_;
    // A state value beyond the table is counted in its last slot instead of writing past the end.
    auto& longest = longest_[std::min(static_cast<size_t>(g), longest_.size() - 1)];
    longest = std::max(longest, stay);
    const double limit = g == GS::DONUT_PUSH || g == GS::SPLASH_PAY ? settings_.payLimit : settings_.stateLimit;
    // A change of state sets the stay to 0, which also clears the latch, so each overlong stay
    // counts once. With a limit of 180 s, a state entered at 100 s is reported at the first step
    // after 280 s.
    LatchCheck(Latch::State, g != GS::Nomal && stay > limit, Kind::StateTooLong, now, "longer than %.0f s", limit);
}

// ---- payouts ---------------------------------------------------------------------

void Referee::WatchPayout(PayoutWatch& payout, bool donut, double now) {
    // m_released is a running total over all payouts, so one payout is measured as the difference
    // from the total at its start.
    int64_t released = 0;
    float waited = 0.0f;
    for (const game::BallSource* s : payout.sources) {
        released += s->m_released;
        waited = std::max(waited, s->m_waited);
    }
    const GS g = mm_.m_nGameState;
    const bool running = donut ? DonutRunning(g) : SplashRunning(g);
    if (running && !payout.running) {
        // What the payout owes is fixed where its release starts; the releases of
        // this step already belong to it.
        payout.running = true;
        payout.promised = mm_.g_nJPCWin;
        // lastReleased still holds the total of the step before, which is why it must not be
        // updated until further down.
        payout.releasedAtStart = payout.lastReleased;
        if (!donut) splashWin_ = payout.promised;
    }
    // What was left before this step. With 50 promised, a start total of 200, 212 after the last
    // step and 215 now, `before` is 38 and the amount left is 35.
    const int64_t before = payout.promised - (payout.lastReleased - payout.releasedAtStart);
    // Checked even when no payout is running, so a source still waiting after the payout's states
    // have ended is noticed too.
    LatchCheck(donut ? Latch::DonutWait : Latch::SplashWait, waited > settings_.ballWaitLimit, Kind::PayoutBallWaiting,
               now, "a %s payout ball waited %.0f s for a free ball object", donut ? "donut" : "splash",
               static_cast<double>(waited));
    payout.lastReleased = released;
    if (!payout.running) return;
    const int64_t out = released - payout.releasedAtStart;
    if (out > payout.promised && !payout.overReported) {
        payout.overReported = true;
        Report(Kind::PayoutOver, now, "released %lld of %lld", static_cast<long long>(out),
               static_cast<long long>(payout.promised));
    }
    // The label is not judged in the step that enters a state.
    if (ShowsPay(g) && !entered_) WatchPayLabel(payout.promised - out, before, now);
    if (running) return;
    // Reached in the first step outside the payout's states. Releases up to and including this
    // step count, and only then is a shortfall final.
    payout.running = false;
    payout.overReported = false;
    if (out < payout.promised)
        Report(Kind::PayoutShort, now, "%s payout released %lld of %lld", donut ? "donut" : "splash",
               static_cast<long long>(out), static_cast<long long>(payout.promised));
}

// "Pay:" is written in the controller's step, before the sources release in the
// same frame: it shows what was left either before or after this step's releases.
void Referee::WatchPayLabel(int64_t left, int64_t leftBefore, double now) {
    int64_t shown = 0;
    const bool hasNumber = NumberAfter(mm_.m_TMPWinRem, "Pay:", shown);
    // A text without a number is accepted only if nothing was left before or after this step. With
    // 2 left before and 0 after, "Pay:2", "Pay:0" and a blank text all pass.
    const bool ok = hasNumber ? shown == left || shown == leftBefore : (left == 0 || leftBefore == 0);

    LatchCheck(Latch::PayLabel, !ok, Kind::PayLabel, now, "shows %lld with %lld left", static_cast<long long>(shown),
               static_cast<long long>(left));
}

// ---- devices -----------------------------------------------------------------------

void Referee::WatchDevicesAtRest(double now) {
    const bool nomal = mm_.m_nGameState == GS::Nomal;
    LatchCheck(Latch::Button, Shown(mm_.m_objBtnDonutPush) && mm_.m_nGameState != GS::DONUT_READY, Kind::PushButton,
               now, "push button shown");
    const char* out = nullptr;
    // The first device found out names the fault. All of them share one latch, so a second device
    // going out while the first is still out adds no count.
    if (nomal) {
        if (IsOut(mm_.m_objRobotWin)) out = "donut device";
        else if (IsOut(mm_.m_objRobotWinPusher)) out = "donut pusher";
        else if (IsOut(mm_.m_objSplashWin)) out = "splash device";
        else if (mm_.m_objSkeltonWall1 && !Shown(mm_.m_objSkeltonWall1)) out = "skeleton wall hidden";
        else if (Pending(donut_.sources) > 0) out = "donut release";
        else if (Pending(splash_.sources) > 0) out = "splash release";
    }
    LatchCheck(Latch::Device, out != nullptr, Kind::DeviceOut, now, "%s in Nomal", out ? out : "");
}

// ---- balls ------------------------------------------------------------------------------

void Referee::WatchPool(double now) {
    const int64_t pool = mm_.m_UserDataManager->m_nBallPool;
    // Starting from 100, 5 shots from the pool and 8 balls paid give 103. Both sides must move in
    // the same step, so shots and payments have to be reported before that step's AfterStep.
    const int64_t expected = poolAtStart_ - shotsFromPool_ + paid_;
    LatchCheck(Latch::Pool, pool != expected, Kind::PoolMismatch, now, "pool %lld, expected %lld",
               static_cast<long long>(pool), static_cast<long long>(expected));
}

void Referee::WatchPending(double now) {
    const int32_t counts[] = {mm_.g_nLeftBallCntBlue, mm_.g_nLeftBallCntRed,  mm_.g_nLeftBallCntPurple,
                              mm_.g_nLeftBallCntBlack, mm_.g_nLeftBallCntGold, mm_.payrem,
                              mm_.g_nJPCWinSub};
    // Starts at 0, so only a negative count can lower it. The counts share one latch, and the
    // report gives the lowest value.
    int32_t lowest = 0;
    for (const int32_t c : counts) lowest = std::min(lowest, c);
    LatchCheck(Latch::Pending, lowest < 0, Kind::PendingNegative, now, "a pending count at %lld",
               static_cast<long long>(lowest));
}

void Referee::WatchBalls(double now) {
    const auto& balls = mm_.m_ListBallObj;
    int64_t inPlay = 0;
    for (size_t i = 0; i < balls.size(); ++i) {
        const eng::GameObject* ball = balls[i];
        if (!ball || !ball->activeSelf()) {
            // The object will be used again for another ball, so its flag is cleared once it
            // leaves play and a later escape is reported anew.
            if (i < escapedSeen_.size()) escapedSeen_[i] = 0;
            continue;
        }
        ++inPlay;
        const eng::Vec3 p = ball->transform().position();
        const bool inside = p.x >= settings_.boundsMin[0] && p.x <= settings_.boundsMax[0] && p.y >= settings_.boundsMin[1] &&
                            p.y <= settings_.boundsMax[1] && p.z >= settings_.boundsMin[2] && p.z <= settings_.boundsMax[2];
        if (inside || i >= escapedSeen_.size() || escapedSeen_[i]) continue;
        escapedSeen_[i] = 1;
        Report(Kind::BallOutOfBounds, now, "a ball at %.1f, %.1f, %.1f", static_cast<double>(p.x),
               static_cast<double>(p.y), static_cast<double>(p.z));
    }
    peakBalls_ = std::max(peakBalls_, inPlay);
    // Using up every ball object counts as full even below the allowed maximum. The test for at
    // least one ball keeps an empty list, where 0 >= 0 holds, from being reported.
    const bool full = inPlay > settings_.maxBallsInPlay ||
                      (inPlay > 0 && inPlay >= static_cast<int64_t>(balls.size()));
    LatchCheck(Latch::Balls, full, Kind::TooManyBalls, now, "%lld balls in play", static_cast<long long>(inPlay));
    if (steps_ % StuckWatch::kEverySteps != 0) return;
    stuck_.Watch(balls, mm_.m_ListBall, now, WheelHeld());
    // Reports each ball the stuck watch has added since the last look: a count going from 2 to 4
    // gives records 2 and 3. Balls counted beyond the kept places are reported without a position.
    for (; stuckSeen_ < stuckStats_.stuck; ++stuckSeen_) {
        const size_t i = static_cast<size_t>(stuckSeen_);
        if (i < stuckStats_.stuckAt.size()) {
            const StuckRecord& r = stuckStats_.stuckAt[i];
            Report(Kind::BallStuck, now, "a ball still at %.2f, %.2f, %.2f", static_cast<double>(r.x),
                   static_cast<double>(r.y), static_cast<double>(r.z));
        } else {
            Report(Kind::BallStuck, now, "a ball still");
        }
    }
}

// ---- jackpot result and history ---------------------------------------------------------

void Referee::WatchResult(double now) {
    const bool shown = Shown(mm_.m_objPanelJPResult);
    const game::UserDataManager& saved = *mm_.m_UserDataManager;
    if (shown && !resultShown_) {
        // Taken as the panel appears and compared when it goes away, so the game's entry has to be
        // written in between.
        historyBefore_ = saved.m_pListJPRankingData;
        int64_t win = 0, get = 0;
        // The empty prefix makes the whole text the number; a text that is not a plain number
        // fails the check.
        const bool winOk = NumberAfter(mm_.m_textJPResultWin, "", win) && win == splashWin_;
        const bool getOk = NumberAfter(mm_.m_textJPResultGet, "", get) && get == splashGet_;
        if (!winOk || !getOk)
            Report(Kind::ResultMismatch, now, "shows %lld won, %lld got; paid %lld, got %lld", static_cast<long long>(win),
                   static_cast<long long>(get), static_cast<long long>(splashWin_), static_cast<long long>(splashGet_));
    }
    if (!shown && resultShown_) {
        const auto& history = saved.m_pListJPRankingData;
        const auto matches = [&](const game::UserDataManager::JPRanking& list) {
            // Counting equal entries, rather than looking for one, still proves a new entry when
            // an identical result was already in the list: one match before must become at least
            // two.
            return std::count_if(list.begin(), list.end(), [&](const game::JPRankingInfo& e) {
                return e.m_nWin == splashWin_ && e.m_nGet == splashGet_ && e.m_nWinType == mm_.JPWinType;
            });
        };
        const bool changed = history != historyBefore_;
        // A gain enters the history when it beats an entry; otherwise the history stays.
        const bool beatsOne = std::any_of(historyBefore_.begin(), historyBefore_.end(),
                                          [&](const game::JPRankingInfo& e) { return e.m_nGet < splashGet_; });
        // With gains of 500, 300 and 100 in the history, 200 must change it and add a matching
        // entry, while 50 must leave it alone. A gain of 100 only ties, so an unchanged history is
        // accepted.
        const bool ok = changed ? matches(history) > matches(historyBefore_) : !beatsOne;
        if (!ok)
            Report(Kind::HistoryMismatch, now, "history %s after a gain of %lld on %lld", changed ? "changed" : "kept",
                   static_cast<long long>(splashGet_), static_cast<long long>(splashWin_));
    }
    resultShown_ = shown;
}

// ---- reporting ----------------------------------------------------------------------------

void Referee::LatchCheck(Latch latch, bool bad, Kind kind, double now, const char* format, ...) {
    // Records on the first bad step, stays silent while the fault lasts, and is armed again by the
    // first good step. It must therefore be called on good steps too.
    bool& latched = latched_[static_cast<size_t>(latch)];
    if (!bad) {
        latched = false;
        return;
    }
    if (latched) return;
    latched = true;
    va_list args;
    va_start(args, format);
    Record(kind, now, format, args);
    va_end(args);
}

// Has no latch, so callers must make sure themselves that one happening is reported once, as
// escapedSeen_ and overReported do.
void Referee::Report(Kind kind, double now, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Record(kind, now, format, args);
    va_end(args);
}

void Referee::Record(Kind kind, double now, const char* format, va_list args) {
    ++counts_[static_cast<size_t>(kind)];
    ++total_;
    // Counting goes on after the kept entries are full; only the details of later violations are
    // dropped.
    if (keptCount_ >= kept_.size()) return;
    Violation& v = kept_[keptCount_++];
    v.kind = kind;
    v.time = now;
    v.state = mm_.m_nGameState;
    // Longer text is cut to fit and still ends in a null, which ToJson relies on when it builds a
    // string from it.
    std::vsnprintf(v.detail.data(), v.detail.size(), format, args);
}

nlohmann::json Referee::ToJson() const {
    nlohmann::json byKind = nlohmann::json::object();
    for (size_t k = 0; k < counts_.size(); ++k)
        if (counts_[k] > 0) byKind[std::string(kKindNames[k])] = counts_[k];
    nlohmann::json first = nlohmann::json::array();
    for (size_t i = 0; i < keptCount_; ++i) {
        const Violation& v = kept_[i];
        first.push_back({{"kind", std::string(KindName(v.kind))},
                         {"time", v.time},
                         {"state", std::string(game::MainManager::GameStateName(v.state))},
                         {"detail", std::string(v.detail.data())}});
    }
    // Nomal and states without a measured stay are left out. Times are rounded to a tenth: 12.34
    // becomes 123.4, then 123, then 12.3.
    nlohmann::json longest = nlohmann::json::object();
    for (size_t i = 0; i < longest_.size(); ++i)
        if (longest_[i] > 0.0 && static_cast<GS>(i) != GS::Nomal)
            longest[std::string(game::MainManager::GameStateName(static_cast<GS>(i)))] = std::round(longest_[i] * 10.0) / 10.0;
    return {{"violations", byKind},
            {"violations_total", total_},
            {"first", first},
            {"shots", shots_},
            {"shots_from_pool", shotsFromPool_},
            {"paid", paid_},
            {"peak_balls_in_play", peakBalls_},
            {"longest_stay_seconds", longest},
            {"state_limit_seconds", settings_.stateLimit},
            {"pay_limit_seconds", settings_.payLimit}};
}

}  // namespace demo
