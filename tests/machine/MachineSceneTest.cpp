// The machine scene holds every object, path, tag and layer the game looks up, each
// with the component the game needs of it, and the parts sit where the game expects
// them: the pending-ball drop point above the field, result holes that hold a ball,
// a wall over every Keep hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/runner/SimRunner.h"
#include "core/Constants.h"
#include "core/MainManager.h"
#include "core/StageSequences.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/components/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneLoader.h"
#include "playfield/Ball.h"
#include "playfield/BallCatcher.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"
#include "playfield/MoveLerpMng.h"
#include "playfield/Pusher.h"
#include "playfield/RotateLerpMng.h"
#include "playfield/Shooter.h"
#include "playfield/SimpleMoveLoopObj.h"
#include "playfield/SimpleRotateObj.h"

namespace {

namespace C = game::Constants;
using game::MainManager;

// BALLPUSHER_SOURCE_DIR has to be a string literal, because the path is formed by joining adjacent
// literals at compile time.
const std::string kMachineScene = BALLPUSHER_SOURCE_DIR "/scenes/machine.json";

// Every test gets its own engine with a freshly loaded scene, so what one test steps or changes
// cannot reach the next. Unless a test calls StepFrame itself, it sees the scene exactly as
// loading left it.
class MachineSceneTest : public ::testing::Test {
protected:
    // gtest runs this once, before the first SetUp of the suite, so the component types are
    // already registered when LoadFile reads the scene.
    static void SetUpTestSuite() { demo::SimRunner::RegisterAllComponents(); }

    void SetUp() override {
        load = eng::SceneLoader::LoadFile(engine.scene(), kMachineScene);
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests below
        // use mm without checking it for null again.
        ASSERT_TRUE(load.ok) << load.message();
        mm = engine.scene().FindObjectOfType<MainManager>(/*includeInactive=*/true);
        ASSERT_NE(mm, nullptr) << "the machine scene carries the controller's object";
    }

    eng::Scene& scene() { return engine.scene(); }

    // Every trigger zone of the scene, active or not, by tag.
    std::multimap<std::string, eng::GameObject*> ZonesByTag() {
        std::multimap<std::string, eng::GameObject*> out;
        std::vector<eng::Collider*> colliders;
        // One vector is handed to the call for every root, so this relies on
        // GetComponentsInChildren appending. Were it to clear the vector first, only the last
        // root's zones would be found.
        for (eng::GameObject* root : scene().roots()) root->GetComponentsInChildren(colliders, true);
        // The entries are made per collider, not per object: an object with two trigger colliders
        // appears twice under its tag. Solid colliders are left out even when their object is
        // tagged.
        for (eng::Collider* c : colliders)
            if (c->isTrigger) out.emplace(c->gameObject().tag(), &c->gameObject());
        return out;
    }

    eng::Engine engine;
    eng::SceneLoadResult load;
    // Borrowed from the scene inside engine, so it is valid only as long as the engine member
    // lives and its object stays in the scene.
    MainManager* mm = nullptr;
};

// Checks the tag and the names against each other in both directions, then the component, body and
// speed of each named wheel.
TEST_F(MachineSceneTest, EveryWheelTheControllerNamesIsATurningKuruun) {
    struct Wheel {
        std::string_view name;
        float ySpeed;  // 0: the scene chooses
    };
    namespace N = C::Objname::Kuruun;
    namespace S = C::Value::Kuruunspd;
    // Thirteen wheels. The three with speed 0 (JPC_kuruun, SJPC_enterLift and EXJP_round) have no
    // fixed speed to match here, and only have to turn at all.
    const Wheel wheels[] = {
        {N::BallLift, S::Lift},         {N::LiftGate, S::LiftGate},      {N::Lot1, S::Lot1},
        {N::Lot2, S::Lot2},             {N::LotColorBall, S::LCB},       {N::JPC_kuruun, 0},
        {N::SJPC_enterLift, 0},         {N::SJPC_step1, S::SJPC1},       {N::SJPC_step2, S::SJPC2},
        {N::EXJP_exjp, S::EXJPC_EXJP},  {N::EXJP_win1000, S::EXJPC_1000}, {N::EXJP_win2000, S::EXJPC_2000},
        {N::EXJP_round, 0},
    };
    std::set<eng::GameObject*> tagged;
    for (eng::GameObject* o : scene().FindGameObjectsWithTag("Kuruun")) tagged.insert(o);
    // Equal counts alone would not show that the two groups match. Together with the
    // tagged.count(o) check in the loop they do: if thirteen objects are tagged and the thirteen
    // names find thirteen different ones among them, no tagged object is left over.
    EXPECT_EQ(tagged.size(), std::size(wheels)) << "every Kuruun-tagged object is one of the named wheels";
    for (const Wheel& w : wheels) {
        SCOPED_TRACE(std::string(w.name));
        eng::GameObject* o = scene().Find(w.name);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(tagged.count(o));
        auto* wheel = o->GetComponent<game::Kuruun>();
        ASSERT_NE(wheel, nullptr);
        auto* body = o->GetComponent<eng::RigidBody>();
        ASSERT_NE(body, nullptr) << "a wheel carries balls only as a kinematic body";
        EXPECT_TRUE(body->isKinematic);
        // A wheel turns about its y axis alone; a speed about x or z would tip its floor and holes
        // as it went round.
        EXPECT_EQ(wheel->m_spd.x, 0.0f);
        EXPECT_EQ(wheel->m_spd.z, 0.0f);
        // The speed is compared with its sign, so a wheel that turns at the right rate in the
        // wrong direction fails too.
        if (w.ySpeed != 0) EXPECT_FLOAT_EQ(wheel->m_spd.y, w.ySpeed);
        else EXPECT_NE(wheel->m_spd.y, 0.0f);
    }
}

// Goes through the controller's single references first and its lists afterwards. The null checks
// are fatal, so the later parts of the test can follow these pointers.
TEST_F(MachineSceneTest, ControllerReferencesCarryWhatTheControllerUses) {
    struct Ref {
        const char* field;
        // A pointer to member lets one loop read a different MainManager field for each row, as
        // mm->*r.member. A new reference needs only a new row.
        eng::GameObject* MainManager::*member;
        const eng::TypeInfo* needs;  // component the object must carry; none for plain objects
        bool activeAtStart;
    };
    // The lot block is the one object here that must start inactive; the others have to be active
    // from the first frame.
    const Ref refs[] = {
        {"m_objShooter", &MainManager::m_objShooter, &eng::TypeInfo::Of<game::Shooter>(), true},
        {"m_objLotBlock", &MainManager::m_objLotBlock, nullptr, false},
        {"m_objSkeltonWall1", &MainManager::m_objSkeltonWall1, nullptr, true},
        {"lot1RailMove", &MainManager::lot1RailMove, &eng::TypeInfo::Of<game::MoveLerpMng>(), true},
        {"lot1RailRotate", &MainManager::lot1RailRotate, &eng::TypeInfo::Of<game::RotateLerpMng>(), true},
        {"m_objRobotWin", &MainManager::m_objRobotWin, &eng::TypeInfo::Of<game::MoveLerpMng>(), true},
        {"m_objRobotWinPusher", &MainManager::m_objRobotWinPusher, &eng::TypeInfo::Of<game::MoveLerpMng>(), true},
        {"m_objSplashWin", &MainManager::m_objSplashWin, &eng::TypeInfo::Of<game::MoveLerpMng>(), true},
        {"JPCBallSource", &MainManager::JPCBallSource, &eng::TypeInfo::Of<game::BallSource>(), true},
        {"SJPCBallSource", &MainManager::SJPCBallSource, &eng::TypeInfo::Of<game::BallSource>(), true},
        {"SJPCStep2BallSource", &MainManager::SJPCStep2BallSource, &eng::TypeInfo::Of<game::BallSource>(), true},
        {"EXJPCBallSource", &MainManager::EXJPCBallSource, &eng::TypeInfo::Of<game::BallSource>(), true},
    };
    for (const Ref& r : refs) {
        SCOPED_TRACE(r.field);
        eng::GameObject* o = mm->*r.member;
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->activeSelf(), r.activeAtStart);
        if (r.needs) {
            EXPECT_NE(o->GetComponent(*r.needs), nullptr);
        }
    }
    auto* shooter = mm->m_objShooter->GetComponent<game::Shooter>();
    ASSERT_NE(shooter, nullptr);
    EXPECT_NE(shooter->defaultTarget, nullptr);
    // The shooter keeps its own pointer to a controller, which must be this very object and not
    // another one in the scene.
    EXPECT_EQ(shooter->mm, mm);
    // The devices hold what is mounted on them while they move.
    for (eng::GameObject* device : {mm->m_objRobotWin, mm->m_objSplashWin}) {
        auto* mover = device->GetComponent<game::MoveLerpMng>();
        ASSERT_NE(mover, nullptr);
        EXPECT_TRUE(mover->_hasChild);
    }

    struct List {
        const char* field;
        std::vector<eng::GameObject*> MainManager::*member;
        // Zero means that the number is left to the scene and the list merely must not be empty.
        // Otherwise the size must match exactly, as with the 18 wall entries that Keep zone
        // numbers index.
        size_t count;
        bool sources;
    };
    const List lists[] = {
        {"m_objRobotWinSource", &MainManager::m_objRobotWinSource, 10, true},
        {"m_objSplashWinSource", &MainManager::m_objSplashWinSource, 5, true},
        {"m_objJPCWall", &MainManager::m_objJPCWall, 18, false},
        {"m_objDonutsPayFinishCheckGate", &MainManager::m_objDonutsPayFinishCheckGate, 0, false},
        {"m_objSplashPayFinishCheckGate", &MainManager::m_objSplashPayFinishCheckGate, 0, false},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.field);
        const auto& objects = mm->*l.member;
        if (l.count) EXPECT_EQ(objects.size(), l.count);
        else EXPECT_FALSE(objects.empty());
        for (eng::GameObject* o : objects) {
            ASSERT_NE(o, nullptr);
            if (l.sources) {
                auto* source = o->GetComponent<game::BallSource>();
                ASSERT_NE(source, nullptr);
                EXPECT_EQ(source->_mode, game::BallSource::Mode::interval);
                EXPECT_EQ(source->genLimit, 0) << "a source that starts at -1 drops a ball by itself";
            }
        }
    }
    // The four chance sources are single objects rather than lists, so the loop above does not
    // reach them; the same rule of a zero limit at the start is checked here.
    for (auto* sources : {&mm->JPCBallSource, &mm->SJPCBallSource, &mm->SJPCStep2BallSource, &mm->EXJPCBallSource})
        EXPECT_EQ((*sources)->GetComponent<game::BallSource>()->genLimit, 0);
    for (auto gates : {mm->m_objDonutsPayFinishCheckGate, mm->m_objSplashPayFinishCheckGate})
        for (eng::GameObject* gate : gates) {
            EXPECT_FALSE(gate->activeSelf()) << gate->name() << " checks only during its payout";
            std::vector<eng::Collider*> zones;
            // The gate itself is inactive at this point, so the search has to include inactive
            // objects to see its zones. One trigger with the checker's tag anywhere under the gate
            // is enough.
            gate->GetComponentsInChildren(zones, true);
            EXPECT_TRUE(std::any_of(zones.begin(), zones.end(), [](eng::Collider* c) {
                return c->isTrigger && c->gameObject().CompareTag(C::ObjTag::PayFinishChecker);
            })) << gate->name();
        }
    EXPECT_NE(scene().Find("GoJPCBallSource"), nullptr) << "the daily bonus fires it";
}

// Two checks: at least one trigger zone exists for each listed tag, and the lottery and chance
// holes hang below a wheel in the hierarchy.
TEST_F(MachineSceneTest, EveryZoneTagTheBallsClassifyIsInTheScene) {
    namespace T = C::ObjTag;
    const std::string_view tags[] = {
        "GetArea", T::GetArea10, "DeleteArea", T::BallLiftExit, T::PayFinishChecker,
        T::LCB::Red, T::LCB::Purple, T::LCB::Black, T::LCB::Gold,
        T::Lot2::Red, T::Lot2::Purple, T::Lot2::Black, T::Lot2::Gold, T::Lot2::JPC,
        T::JPC::JP, T::JPC::SJPC, T::JPC::Keep, T::JPC::Win100,
        T::SJPC::SJP, T::SJPC::Step2, T::SJPC::EXJPC, T::SJPC::Win200, T::SJPC::Win300, T::SJPC::Win400,
        T::SJPC::Win500, T::EXJPC::EXJP, T::EXJPC::Win1000, T::EXJPC::Win2000,
        T::Splash::Red, T::Splash::Purple, T::Splash::Black, T::Splash::Gold,
    };
    const auto zones = ZonesByTag();
    for (std::string_view tag : tags) EXPECT_TRUE(zones.count(std::string(tag))) << tag;
    // Wheel holes ride with their wheel; the SJPC, Step2 and EXJPC ways are fixed so
    // that their debug sources can feed them.
    for (const auto& [tag, zone] : zones) {
        // The prefixes match from the start of the tag, so "JPC_" does not take in "SJPC_SJP"; the
        // shorter "SJP" does, along with "SJP_Win300". Tags outside these families, such as
        // "GetArea", are skipped.
        if (!tag.starts_with("Lot2_") && !tag.starts_with("LCB_") && !tag.starts_with("SJP") &&
            !tag.starts_with("EXJPC_") && !tag.starts_with("JPC_"))
            continue;
        // These four tags are exempt from the wheel check and may be fixed or turning.
        if (tag == T::Lot2::JPC || tag == T::JPC::SJPC || tag == T::SJPC::Step2 || tag == T::SJPC::EXJPC) continue;
        bool onWheel = false;
        // The walk starts at the parent, so a wheel component on the zone itself would not count;
        // any ancestor with one does, however many levels up.
        for (eng::Transform* t = zone->transform().parent(); t; t = t->parent())
            onWheel = onWheel || t->gameObject().GetComponent<game::Kuruun>() != nullptr;
        EXPECT_TRUE(onWheel) << zone->name() << " (" << tag << ") turns with its wheel";
    }
}

// Pairs each Keep zone with a wall through the number in the zone's name, then compares where the
// two stand on the wheel.
TEST_F(MachineSceneTest, EveryKeepHoleHasItsOwnWallOverIt) {
    const auto zones = ZonesByTag();
    auto range = zones.equal_range(std::string(C::ObjTag::JPC::Keep));
    std::set<int32_t> walls;
    for (auto it = range.first; it != range.second; ++it) {
        eng::GameObject& zone = *it->second;
        const int32_t index = game::StageSequences::WallIndexOfKeepZone(zone.name());
        // This must stop the test before the index is used: cast to size_t, a negative number
        // would become a huge one and read far outside the wall list.
        ASSERT_GE(index, 0) << zone.name() << ": the controller reads the wall number from the name";
        EXPECT_TRUE(walls.insert(index).second) << zone.name() << " shares a wall";
        eng::GameObject* wall = mm->m_objJPCWall[static_cast<size_t>(index)];
        ASSERT_NE(wall, nullptr);
        EXPECT_FALSE(wall->activeSelf()) << "walls start hidden";
        // The shared parent is also what makes the position check below valid: both local
        // positions are then measured in the same frame, whatever angle the wheel stands at.
        EXPECT_EQ(wall->transform().parent(), zone.transform().parent()) << "the wall turns with the wheel";
        // The wall's plates lie over the hole: level with the floor, right above the zone.
        std::vector<eng::Transform*> plates;
        for (eng::Transform* p : wall->transform().children()) plates.push_back(p);
        ASSERT_FALSE(plates.empty());
        eng::Vec3 centre(0.0f);
        for (eng::Transform* p : plates) centre += p->localPosition();
        // The wall's place is the mean of its plates' local positions. The division is defined
        // because an empty list has already ended the test.
        centre /= static_cast<float>(plates.size());
        const eng::Vec3 hole = zone.transform().localPosition();
        // Only the horizontal offset is measured here, with the height checked on its own below. A
        // wall off by 0.03 in both x and z is 0.042 away and passes; off by 0.04 in both it is
        // 0.057 away and fails.
        EXPECT_LT(glm::distance(eng::Vec2(centre.x, centre.z), eng::Vec2(hole.x, hole.z)), 0.05f) << zone.name();
        EXPECT_GT(centre.y, hole.y) << zone.name();
    }
    // Counts distinct wall numbers, so with the 18 entries expected in m_objJPCWall no wall is
    // left without a hole.
    EXPECT_EQ(walls.size(), 18u);
}

TEST_F(MachineSceneTest, BallTemplateMaterialsAndTargetPanel) {
    ASSERT_FALSE(mm->m_pBallPrefab.empty());
    const eng::GameObject* ball = mm->m_pBallPrefab[0];
    ASSERT_NE(ball, nullptr);
    auto* body = ball->GetComponent<eng::RigidBody>();
    auto* sphere = ball->GetComponent<eng::SphereCollider>();
    ASSERT_TRUE(body && sphere && ball->GetComponent<eng::MeshRenderer>() && ball->GetComponent<game::Ball>());
    EXPECT_FALSE(body->isKinematic);
    // Any radius between 0.08 and 0.12 passes, which leaves room for small tuning of the ball.
    EXPECT_NEAR(sphere->radius, 0.1f, 0.02f);
    ASSERT_NE(mm->m_BallPhysicsMaterial, nullptr);
    // Compares pointers: the template must use the controller's own material instance, not an
    // equal copy.
    EXPECT_EQ(sphere->sharedMaterial(), mm->m_BallPhysicsMaterial) << "the shared ball surface";
    ASSERT_EQ(mm->m_BallMaterials.size(), static_cast<size_t>(game::Ball::kTypeCount));
    // The set holds addresses, so one material assigned to two ball types makes it smaller than
    // the list and fails the comparison below.
    std::set<const eng::Material*> distinct;
    for (const auto& m : mm->m_BallMaterials) {
        ASSERT_NE(m, nullptr);
        distinct.insert(m.get());
    }
    EXPECT_EQ(distinct.size(), mm->m_BallMaterials.size()) << "one look per ball type";

    eng::GameObject* panel = scene().Find("ShooterTargetPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->layer(), eng::Layers::NameToLayer("HitPanel"));
    EXPECT_NE(panel->GetComponent<eng::Collider>(), nullptr) << "taps are cast onto it";
    // The ignored pair concerns collisions between the Ball and HitPanel layers, which is why the
    // panel can keep a collider for taps and still let shots through.
    EXPECT_TRUE(engine.physics().GetIgnoreLayerCollision(eng::Layers::NameToLayer("Ball"),
                                                         eng::Layers::NameToLayer("HitPanel")))
        << "balls fly through the target panel";
    EXPECT_NE(scene().Find("Machine"), nullptr);
    for (const char* name : {"PusherMain", "BallCatcher"}) EXPECT_NE(scene().Find(name), nullptr) << name;
    EXPECT_NE(scene().Find("PusherMain")->GetComponent<game::Pusher>(), nullptr);
    EXPECT_NE(scene().Find("BallCatcher")->GetComponent<game::BallCatcher>(), nullptr);
    EXPECT_NE(scene().FindObjectOfType<game::SimpleRotateObj>(), nullptr);
    auto* slide = scene().FindObjectOfType<game::SimpleMoveLoopObj>();
    ASSERT_NE(slide, nullptr);
    EXPECT_NE(slide->m_ObjParent, nullptr) << "a slide loop needs its frame";
}

// Casts the same downward ray twice, first against the Field layer alone and then against nearly
// everything, and expects both to stop at the same depth.
TEST_F(MachineSceneTest, PendingBallsFallOntoTheField) {
    engine.StepFrame();
    const eng::Vec3 drop = C::Value::ADD_POS_NOMAL_WIN;
    eng::RaycastHit hit;
    ASSERT_TRUE(engine.physics().Raycast(drop, {0, -1, 0}, 5.0f, eng::Layers::GetMask({"Field"}), hit));
    // Both surfaces count as the field, so the test does not depend on which of them lies under
    // the drop point after the first step.
    EXPECT_TRUE(hit.gameObject->name() == "PusherMain" || hit.gameObject->name() == "Floor") << hit.gameObject->name();
    // Nothing stands in the way between the drop point and the field.
    eng::RaycastHit any;
    // The mask is every layer except HitPanel, which balls pass through. An obstacle 0.2 above the
    // field would make this hit 0.2 shorter than the first, far beyond the tolerance of 0.001.
    ASSERT_TRUE(engine.physics().Raycast(drop, {0, -1, 0}, 5.0f, ~0u & ~eng::Layers::GetMask({"HitPanel"}), any));
    EXPECT_NEAR(any.distance, hit.distance, 1e-3f) << "first hit: " << any.gameObject->name();
}

// Casts a short ray down from each final result hole and follows the object it hits up the
// hierarchy to a wheel.
TEST_F(MachineSceneTest, ResultHolesHoldTheirBall) {
    engine.StepFrame();
    const auto zones = ZonesByTag();
    for (const auto& [tag, zone] : zones) {
        // "SJP_Win" covers the 200 to 500 wins and "EXJPC_" the holes of the last chance. Ways
        // that lead on to another wheel, such as "JPC_SJPC" or "SJP_Step2", are left out, since a
        // ball is meant to pass through them.
        const bool result = tag == C::ObjTag::JPC::Keep || tag == C::ObjTag::JPC::Win100 || tag == C::ObjTag::JPC::JP ||
                            tag == C::ObjTag::SJPC::SJP || tag.starts_with("SJP_Win") || tag.starts_with("EXJPC_");
        if (!result) continue;
        // A floor of the wheel itself lies right under the zone.
        eng::RaycastHit hit;
        const eng::Vec3 from = zone->transform().position();
        // The floor has to be on the Field layer and within 0.3 below the zone's position. The
        // check is fatal because the hit is read right after it.
        ASSERT_TRUE(engine.physics().Raycast(from, {0, -1, 0}, 0.3f, eng::Layers::GetMask({"Field"}), hit))
            << zone->name();
        // The walk begins with the hit object itself and ends at null when neither it nor an
        // ancestor is a wheel, as with a fixed floor beneath the hole.
        eng::Transform* t = &hit.gameObject->transform();
        while (t && !t->gameObject().GetComponent<game::Kuruun>()) t = t->parent();
        EXPECT_NE(t, nullptr) << zone->name() << " lies over " << hit.gameObject->name();
    }
}

}  // namespace
