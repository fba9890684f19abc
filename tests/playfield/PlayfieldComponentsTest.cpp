/*
 * Checks the registry that turns type names into components: each listed name must be found,
 * create an object and know its listed fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Reflect.h"
#include "playfield/PlayfieldComponents.h"

namespace {

// Scene files name these types and fields; a renamed field silently loses its value.
TEST(PlayfieldComponentsTest, SceneFilesCanNameEveryBehaviourAndItsFields) {
    // Has to run before the lookups below, which search what it registers.
    game::RegisterPlayfieldComponents();
    struct Expected {
        const char* type;
        std::vector<const char*> fields;
    };
    const Expected expected[] = {
        {"Ball", {"m_nGravity", "m_Type"}},
        {"Pusher", {"m_nSpd", "m_ObjParent"}},
        {"BallCatcher", {}},
        {"LiftGate", {"m_nSpd"}},
        {"Kuruun", {"m_spd", "m_nType", "m_pImg", "m_pCenter", "m_pRound", "m_pMaterial"}},
        {"BallSource", {"genInterval", "genLimit", "ballType", "_mode"}},
        {"Shooter", {"shotSpd", "defaultTarget", "nAutoGenInterval", "mm", "ballType"}},
        {"MoveLerpMng", {"_targetPos", "speed", "_mode", "_hasChild", "_fadeoutTime"}},
        {"RotateLerpMng", {"_targetAngle", "speed", "_mode", "_hasChild", "_fadeoutTime"}},
        {"SimpleMoveLoopObj", {"_loopTime", "_posSpd", "m_ObjParent"}},
        {"SimpleRotateObj", {"_loopTime", "_angleSpd"}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.type);
        const eng::TypeInfo* info = eng::ComponentRegistry::Find(e.type);
        // Fatal, because the next lines dereference info; types later in the table then go
        // unchecked.
        ASSERT_NE(info, nullptr);
        EXPECT_NE(info->create(), nullptr);
        // Not fatal, so one run names each missing field of a type. An empty list, as for
        // BallCatcher, checks creation alone.
        for (const char* field : e.fields) EXPECT_NE(info->FindField(field), nullptr) << field;
    }
}

}  // namespace
