/*
 * Puts balls into play in three ways: pending coloured balls dropped one at a time, taps on the
 * playfield, and the shooter's automatic interval. CheckTouch turns a pointer press into a ray,
 * and the object it hits decides between a shot at that x and a ball source's own ball. The tap
 * timer, pending counts, ball pool and levels are reached through MainManager, so this class keeps
 * no state of its own. Panels and components that are absent are skipped.
 */
#include "core/BallSupply.h"

#include <algorithm>
#include <limits>
#include <random>

#include "core/Constants.h"
#include "core/Saturating.h"
#include "data/UserDataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Text.h"
#include "engine/physics/PhysicsWorld.h"
#include "menus/PanelBallPusher.h"
#include "playfield/BallSource.h"
#include "playfield/Shooter.h"

namespace game {

namespace {

bool IsShown(const eng::GameObject* obj) { return obj && obj->activeSelf(); }

// Indexed by selectedBall, which is also cast to Ball::TYPE, so the names must stay in the enum's
// order.
constexpr std::array<const char*, 5> kColourNames = {"Blue", "Red", "Purple", "Black", "Gold"};

}  // namespace

void BallSupply::AddColorBalls() {
    for (const Ball::TYPE colour : kDropOrder) {
        int32_t* pending = mm_.PendingBalls(colour);
        if (!pending || *pending <= 0) continue;
        // Lets a drop through when the step counter is 0, 5, 10 and so on; on other steps the
        // pending count stays untouched.
        if (MainManager::g_nIntCounter % kDropEverySteps != 0) return;
        // Counted before the ball is asked for: with no ball object free it is gone.
        *pending -= 1;
        std::uniform_real_distribution<float> spread(-kDropSpread, kDropSpread);
        // Shifts x and z independently by up to 0.05, so x falls between -2.90 and -2.80 and the
        // drops vary in their starting point.
        const float r1 = spread(mm_.m_dropRandom);
        const float r2 = spread(mm_.m_dropRandom);
        const eng::Vec3 at = Constants::Value::ADD_POS_NOMAL_WIN;
        mm_.InstantBall(at.x + r1, at.y, at.z + r2, colour);
        return;
    }
}

bool BallSupply::TapsBlocked() const {
    return IsShown(mm_.m_objPanelMenu) || IsShown(mm_.m_objPanelJPRanking) || IsShown(mm_.m_objPanelJPResult) ||
           IsShown(mm_.m_objPanelWorldRanking) || IsShown(mm_.m_objPanelQuit);
}

void BallSupply::CheckTouch() {
    if (TapsBlocked() || !eng::Input::PointerDown() || mm_.g_TapTime < Constants::Value::TAP_INTERVAL) return;
    // Restarted before the ray is cast: a press that hits nothing still uses up the 0.06 second
    // interval, while one refused above leaves the timer alone.
    mm_.g_TapTime = 0.0f;
    if (!mm_.m_mainCameraView) return;
    eng::PhysicsWorld* physics = mm_.gameObject().scene().physics();
    if (!physics) return;
    const eng::Ray ray = mm_.m_mainCameraView->ScreenPointToRay(eng::Input::PointerPosition());
    eng::RaycastHit hit;
    // The ray has no length limit, but the mask holds only the HitPanel layer, so objects on other
    // layers do not catch the tap.
    if (!physics->Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                          eng::Layers::GetMask({kHitLayer}), hit) ||
        !hit.gameObject)
        return;
    eng::GameObject& target = *hit.gameObject;
    eng::Log::Info("name=" + target.name());
    // A shot needs normal play and no pause. The tag test below is separate, so a click-mode ball
    // source answers in other game states too.
    if (target.name() == kShooterTarget && mm_.m_nGameState == MainManager::GAME_STATE::Nomal &&
        !IsShown(mm_.m_objPanelMenu) && !mm_.m_nPause)
        Shoot(hit.point.x);
    if (target.CompareTag(kBallSourceTag))
        if (auto* source = target.GetComponent<BallSource>(); source && source->_mode == BallSource::Mode::click)
            source->InstBall();
}

void BallSupply::Shoot(float x) {
    if (UserDataManager* saved = mm_.m_UserDataManager) {
        // An empty pool still fires: the shot is the player's, the pool never goes below 0.
        const bool fromPool = saved->m_nBallPool > 0;
        // fromPool is fixed before the count drops: a pool of 1 goes to 0 and the shot is still
        // reported as coming from the pool.
        if (fromPool) saved->m_nBallPool -= 1;
        saved->m_nInBallTotal = Saturating::Add(saved->m_nInBallTotal, 1);
        mm_.NoticeShot(fromPool);
    }
    if (mm_.m_PanelBallPusher) mm_.m_PanelBallPusher->UpdateTextBallPool();
    if (Shooter* shooter = mm_.m_objShooter ? mm_.m_objShooter->GetComponent<Shooter>() : nullptr)
        shooter->ShotXParam(x);
}

void BallSupply::SetNextEffect(eng::GameObject* pBall) {
    if (!pBall || !mm_.NextEffect) return;
    eng::GameObject& effect = mm_.NextEffect->gameObject();
    // Moved before it is switched on and played, so the effect starts at the ball and not where it
    // was last shown.
    effect.transform().SetPosition(pBall->transform().position());
    effect.SetActive(true);
    mm_.NextEffect->Play();
}

void BallSupply::SetAutoLevel(int32_t level) {
    // The bound is the table's last index because the level picks an entry of AUTO_INTERVAL below;
    // g_AutoLevelLimit is applied by OnClickAuto.
    mm_.g_AutoLevel = std::clamp(level, 0, static_cast<int32_t>(mm_.AUTO_INTERVAL.size()) - 1);
    if (Shooter* shooter = mm_.m_objShooter ? mm_.m_objShooter->GetComponent<Shooter>() : nullptr)
        shooter->nAutoGenInterval = static_cast<float>(mm_.AUTO_INTERVAL[static_cast<size_t>(mm_.g_AutoLevel)]);
    if (mm_.m_TMPAutoLevel) mm_.m_TMPAutoLevel->text = "Auto" + std::to_string(mm_.g_AutoLevel);
}

// Steps up by one and wraps at the limit: with a limit of 3, clicks starting from 0 give 1, 2, 3,
// 0.
void BallSupply::OnClickAuto() { SetAutoLevel(mm_.g_AutoLevel < mm_.g_AutoLevelLimit ? mm_.g_AutoLevel + 1 : 0); }

void BallSupply::SelectDebugBall() {
    mm_.selectedBall = mm_.selectedBall < static_cast<int32_t>(Ball::TYPE::Gold) ? mm_.selectedBall + 1 : 0;
    if (mm_.textSelectedBall) mm_.textSelectedBall->text = kColourNames[static_cast<size_t>(mm_.selectedBall)];
    if (Shooter* shooter = mm_.m_objShooter ? mm_.m_objShooter->GetComponent<Shooter>() : nullptr)
        shooter->ballType = static_cast<Ball::TYPE>(mm_.selectedBall);
}

}  // namespace game
