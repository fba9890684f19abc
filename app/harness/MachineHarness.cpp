/*
 * Drives the machine one fixed step at a time and gathers its statistics. Bind has to succeed
 * first: it points the playfield classes at the controller, installs the ball event observer and
 * builds the helpers, which share stats_; until then FixedUpdate does nothing. Each step updates
 * balls and wheels, then the rules, the trials and the watchers. Zone entries come in through the
 * observer instead, where they are counted and hashed before the rules and then the trials act on
 * them.
 */
#include "app/harness/MachineHarness.h"

#include <algorithm>

#include "app/harness/ZoneProbe.h"
#include "core/MainManager.h"
#include "data/UserDataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"
#include "playfield/Pusher.h"
#include "playfield/Shooter.h"

namespace demo {

namespace {

// The context must be the harness that Bind registered together with this function; OnDestroy
// takes both away again.
void ObserveBallEvent(void* context, const game::Ball& ball, game::Ball::EVENT e, const eng::GameObject* zone) {
    static_cast<MachineHarness*>(context)->OnBallEvent(ball, e, zone);
}

// Where the prefill drops balls: over the field in front of the back wall, in layers.
constexpr float kPrefillX = 2.75f;
constexpr float kPrefillZ0 = -1.35f, kPrefillZ1 = 0.75f;
constexpr float kPrefillY = 0.4f;
constexpr float kPrefillSpacing = 0.215f;

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Feeds the value in byte by byte, lowest first, by shifts rather than from memory, so the result
// does not depend on the machine's byte order.
uint64_t Mix(uint64_t h, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xffu;
        h *= kFnvPrime;
    }
    return h;
}

}  // namespace

// Only the settings are copied. The copy has no parts, helpers or statistics of the original and
// needs its own Bind.
MachineHarness::MachineHarness(const MachineHarness& other) : ComponentOf<MachineHarness>(other), settings(other.settings) {}

MachineHarness::~MachineHarness() {
    // Cleared only if it still points here, since another harness may have bound itself in the
    // meantime.
    if (ZoneProbe::harness == this) ZoneProbe::harness = nullptr;
}

void MachineHarness::OnDestroy() {
    // The scene tells every component before it frees any, so the controller is
    // still there, whichever of the two was made first.
    if (ZoneProbe::harness == this) ZoneProbe::harness = nullptr;
    // The observer holds a raw pointer to this harness, so it has to go before the harness is
    // freed.
    if (bound_ && parts_.mm) parts_.mm->SetBallEventObserver(nullptr, nullptr);
    bound_ = false;
}

bool MachineHarness::Bind(game::MainManager& mm) {
    eng::Scene& scene = gameObject().scene();
    // Tested before anything is touched, so a failed Bind leaves the controller as it was.
    if (mm.m_pBallPrefab.empty() || !mm.m_pBallPrefab[0]) {
        eng::Log::Error("MachineHarness: the controller has no ball template");
        return false;
    }
    parts_ = MachineParts::Find(scene, mm);
    game::Ball::mm = &mm;
    game::Kuruun::mm = &mm;
    game::BallSource::mm = &mm;
    auto* saved = mm.GetComponent<game::UserDataManager>();
    if (!saved) saved = &mm.gameObject().AddComponent<game::UserDataManager>();
    saved->m_nBallPool = settings.ballPool;
    // Kept as the base from which FixedUpdate works out the shots.
    poolAtStart_ = saved->m_nBallPool;
    mm.m_UserDataManager = saved;
    mm.m_nPlayerState = game::MainManager::PLAYER_STATE::Game;
    mm.m_nGameState = game::MainManager::GAME_STATE::Nomal;
    mm.SetBallEventObserver(&ObserveBallEvent, this);
    ZoneProbe::harness = this;
    // Every ball object carries a probe for the zones balls do not report.
    eng::GameObject& prefab = *mm.m_pBallPrefab[0];
    // Added to the template ahead of InitBalls, so that the balls made from it have the probe too.
    if (!prefab.GetComponent<ZoneProbe>()) prefab.AddComponent<ZoneProbe>();
    mm.InitBalls();
    // A ball's place in the list serves as its identity in the event hash, because addresses
    // differ from one run to the next.
    for (uint32_t i = 0; i < mm.m_ListBallObj.size(); ++i) ballIndex_[mm.m_ListBallObj[i]] = i;
    // The order matters: the trials take a reference to the rules, and the stuck watch is later
    // given the field watch.
    rules_ = std::make_unique<HarnessRules>(parts_, stats_, settings);
    trials_ = std::make_unique<DebugTrials>(parts_, stats_, settings, *rules_);
    stuck_ = std::make_unique<StuckWatch>(stats_, settings);
    eng::PhysicsWorld* physics = gameObject().scene().physics();
    if (physics && settings.watchPasses)
        pass_ = std::make_unique<PassWatch>(stats_, *physics, prefab.layer());
    if (auto* pusher = scene.FindObjectOfType<game::Pusher>()) {
        field_ = std::make_unique<FieldWatch>(stats_, pusher->gameObject());
        stuck_->SetField(field_.get());
    }
    if (parts_.shooter) {
        // Clamped before it is used as an index into the interval table.
        const int level = std::clamp(settings.autoLevel, 0, mm.g_AutoLevelLimit);
        mm.g_AutoLevel = level;
        parts_.shooter->nAutoGenInterval = static_cast<float>(mm.AUTO_INTERVAL[static_cast<size_t>(level)]);
    }
    for (const int32_t i : settings.closedWalls)
        if (i >= 0 && static_cast<size_t>(i) < parts_.walls.size() && parts_.walls[static_cast<size_t>(i)])
            parts_.walls[static_cast<size_t>(i)]->SetActive(true);
    bound_ = true;
    if (settings.lotteryClosed && parts_.lotBlock) parts_.lotBlock->SetActive(true);
    // Taken after the starting walls and the lot block are set, so the first step does not mistake
    // them for a change.
    shownParts_ = ShownParts();
    Prefill();
    return true;
}

// The indices are those of settings.closedWalls, so the list can serve as the starting walls of
// another run.
std::vector<int32_t> MachineHarness::ClosedWalls() const {
    std::vector<int32_t> closed;
    for (size_t i = 0; i < parts_.walls.size(); ++i)
        if (parts_.walls[i] && parts_.walls[i]->activeSelf()) closed.push_back(static_cast<int32_t>(i));
    return closed;
}

// Fills row by row along x, then z, then upwards: 26 balls to a row and 10 rows make 260 to a
// layer, so a prefill of 300 puts 40 into the second layer. Heights stay below 3.0, which caps it
// at 13 layers, and the first refused ball ends it.
void MachineHarness::Prefill() {
    int left = settings.prefill;
    for (float y = kPrefillY; left > 0 && y < 3.0f; y += kPrefillSpacing)
        for (float z = kPrefillZ0; left > 0 && z <= kPrefillZ1; z += kPrefillSpacing)
            for (float x = -kPrefillX; left > 0 && x <= kPrefillX; x += kPrefillSpacing) {
                if (!parts_.mm->InstantBall(x, y, z, game::Ball::TYPE::Blue)) return;
                --left;
            }
}

void MachineHarness::FixedUpdate() {
    if (!bound_) return;
    ++step_;
    // Multiplied from the step count rather than summed up, so rounding errors do not pile up over
    // a long run.
    now_ = static_cast<double>(step_) * eng::Time::fixedDeltaTime();
    game::MainManager& mm = *parts_.mm;
    HandleTap();
    // As the controller's loop: every ball, then every wheel, in list order.
    for (game::Ball* ball : mm.m_ListBall)
        if (ball) ball->MyUpdate();
    for (game::Kuruun* wheel : parts_.wheels) wheel->MyUpdate();
    rules_->Step(step_, now_);
    int64_t inPlay = 0;
    // Counted after the rules have had their step, as they may drop or delete balls; the trials
    // judge a quiet machine by this number.
    for (const eng::GameObject* ball : mm.m_ListBallObj) inPlay += ball->activeSelf() ? 1 : 0;
    stats_.ballsInPlay = inPlay;
    stats_.peakBallsInPlay = std::max(stats_.peakBallsInPlay, inPlay);
    trials_->Step(now_, inPlay);
    if (step_ % StuckWatch::kEverySteps == 0) stuck_->Watch(mm.m_ListBallObj, mm.m_ListBall, now_, rules_->chanceRunning());
    if (field_) field_->Watch(mm.m_ListBallObj);
    if (pass_) {
        const uint64_t shown = ShownParts();
        // A wall or the lot block that appears or vanishes changes the solids, so the pass watch
        // is rebased before it looks at this step's balls.
        if (shown != shownParts_) pass_->Rebase();
        shownParts_ = shown;
        pass_->Watch(mm.m_ListBallObj, static_cast<float>(eng::Time::fixedDeltaTime()));
    }
    // Shots are read off the pool: 1000 balls at the start and 997 now make 3.
    if (mm.m_UserDataManager) stats_.shots = poolAtStart_ - mm.m_UserDataManager->m_nBallPool;
}

// Bit 0 is the lot block and bit i + 1 is wall i, so the block with wall 2 gives 1 + 8 = 9. The
// limit of 63 walls keeps the shift within 64 bits.
uint64_t MachineHarness::ShownParts() const {
    uint64_t bits = parts_.lotBlock && parts_.lotBlock->activeInHierarchy() ? 1u : 0u;
    for (size_t i = 0; i < parts_.walls.size() && i < 63; ++i)
        if (parts_.walls[i] && parts_.walls[i]->activeInHierarchy()) bits |= uint64_t{1} << (i + 1);
    return bits;
}

void MachineHarness::HandleTap() {
    if (!eng::Input::PointerDown() || !parts_.camera || !parts_.shooter) return;
    eng::PhysicsWorld* physics = gameObject().scene().physics();
    if (!physics) return;
    const eng::Ray ray = parts_.camera->ScreenPointToRay(eng::Input::PointerPosition());
    eng::RaycastHit hit;
    // The ray meets only the HitPanel layer, so balls and walls in front of the panel do not
    // swallow the tap.
    if (!physics->Raycast(ray.origin, ray.direction, 1000.0f, eng::Layers::GetMask({"HitPanel"}), hit)) return;
    // Taps are dropped during a chance, when the shooter is meant to stand still.
    if (hit.gameObject->name() != "ShooterTargetPanel" || rules_->chanceRunning()) return;
    game::MainManager& mm = *parts_.mm;
    if (mm.m_UserDataManager && mm.m_UserDataManager->m_nBallPool > 0) --mm.m_UserDataManager->m_nBallPool;
    parts_.shooter->ShotXParam(hit.point.x);
}

void MachineHarness::OnBallEvent(const game::Ball& ball, game::Ball::EVENT e, const eng::GameObject* zone) {
    if (!zone) return;
    ++stats_.zones[zone->tag()];
    // Holes can share a tag, so result holes are counted by name as well to tell them apart.
    if (HarnessRules::IsResultTag(zone->tag())) ++stats_.zonesByName[zone->name()];
    if (e == game::Ball::EVENT::Get || e == game::Ball::EVENT::Get10 || e == game::Ball::EVENT::Delete)
        ++stats_.fieldZones[zone->name()];
    Record(ball.gameObject(), static_cast<int32_t>(e), *zone);
    // Only the first twelve escapes keep their path, which bounds the report. This runs before the
    // rules, which delete the ball.
    if (e == game::Ball::EVENT::Delete && zone->name() == "Abyss" && stats_.escapedPaths.size() < 12) {
        const auto it = ballIndex_.find(&ball.gameObject());
        std::vector<StuckRecord> path;
        if (it != ballIndex_.end())
            for (const eng::Vec3& p : stuck_->Path(it->second)) path.push_back({now_, p.x, p.y, p.z});
        stats_.escapedPaths.push_back(std::move(path));
    }
    // The observer sees a const ball; the rules act on it as the controller would.
    auto& b = const_cast<game::Ball&>(ball);
    const eng::GameObject& ballObject = ball.gameObject();
    // The rules go first, so a result is already counted when the trials see the entry and may end
    // the chance.
    rules_->OnBallEvent(b, e, *zone, now_);
    trials_->OnZone(ballObject, *zone, now_);
}

// Only counts: such an entry reaches neither the rules nor the event hash.
void MachineHarness::CountZone(const eng::GameObject& zone) { ++stats_.zones[zone.tag()]; }

// Chains step, ball, event and zone name into one running hash, so two runs match only if the same
// events came in the same order, barring a collision. A ball not in the index is hashed as
// UINT64_MAX.
void MachineHarness::Record(const eng::GameObject& ball, int32_t event, const eng::GameObject& zone) {
    uint64_t h = stats_.eventCount == 0 ? kFnvOffset : stats_.eventHash;
    const auto it = ballIndex_.find(&ball);
    h = Mix(h, step_);
    h = Mix(h, it == ballIndex_.end() ? UINT64_MAX : it->second);
    h = Mix(h, static_cast<uint64_t>(event));
    // The cast to an unsigned byte avoids sign extension, which would make the hash depend on
    // whether char is signed.
    for (char c : zone.name()) h = Mix(h, static_cast<uint8_t>(c));
    stats_.eventHash = h;
    ++stats_.eventCount;
}

}  // namespace demo
