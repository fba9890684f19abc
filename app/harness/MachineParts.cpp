/*
 * Collects pointers to the controller, shooter, camera, walls and wheels of a loaded scene in one
 * pass. The result is a snapshot that owns nothing, so it holds only as long as those scene
 * objects do. DebugSource then reads through the stored controller.
 */
#include "app/harness/MachineParts.h"

#include <algorithm>
#include <string_view>

#include "core/Constants.h"
#include "core/MainManager.h"
#include "engine/Scene.h"
#include "engine/components/Camera.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"
#include "playfield/Shooter.h"

namespace demo {

namespace Names = game::Constants::Objname::Kuruun;

game::MainManager* MachineParts::FindController(eng::Scene& scene) {
    return scene.FindObjectOfType<game::MainManager>(/*includeInactive=*/true);
}

MachineParts MachineParts::Find(eng::Scene& scene, game::MainManager& mm) {
    MachineParts p;
    p.mm = &mm;
    if (mm.m_objShooter) p.shooter = mm.m_objShooter->GetComponent<game::Shooter>();
    if (eng::GameObject* cam = scene.FindWithTag("MainCamera")) p.camera = cam->GetComponent<eng::Camera>();
    p.lotBlock = mm.m_objLotBlock;
    p.walls = mm.m_objJPCWall;
    static constexpr std::string_view kFeed[] = {Names::LiftGate, Names::BallLift, Names::Lot1, Names::Lot2,
                                                 Names::LotColorBall};
    for (eng::GameObject* o : scene.FindGameObjectsWithTag("Kuruun")) {
        auto* wheel = o->GetComponent<game::Kuruun>();
        // Objects that carry the tag but no wheel component are skipped, so neither list holds a
        // null.
        if (!wheel) continue;
        p.wheels.push_back(wheel);
        // Feed wheels are picked by exact object name and stay in wheels as well; a renamed one
        // would drop out of feedWheels only.
        if (std::find(std::begin(kFeed), std::end(kFeed), o->name()) != std::end(kFeed)) p.feedWheels.push_back(wheel);
    }
    return p;
}

game::BallSource* MachineParts::DebugSource(const std::string& chance) const {
    const std::pair<std::string_view, eng::GameObject* game::MainManager::*> kSources[] = {
        {"JPC", &game::MainManager::JPCBallSource},
        {"SJPC", &game::MainManager::SJPCBallSource},
        {"SJPCStep2", &game::MainManager::SJPCStep2BallSource},
        {"EXJPC", &game::MainManager::EXJPCBallSource},
    };
    // A matching name whose source is unset falls through to null. Once a name matches, mm is
    // dereferenced, so it must be set by then.
    for (const auto& [name, field] : kSources)
        if (chance == name && mm->*field) return (mm->*field)->GetComponent<game::BallSource>();
    return nullptr;
}

}  // namespace demo
