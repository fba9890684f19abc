/*
 * Hands the playfield behaviour types to the component registry, one template call per type, so
 * that a scene file can refer to them. It creates no objects and keeps no state of its own.
 */
#include "playfield/PlayfieldComponents.h"

#include "engine/Reflect.h"
#include "playfield/Ball.h"
#include "playfield/BallCatcher.h"
#include "playfield/BallSource.h"
#include "playfield/Kuruun.h"
#include "playfield/LiftGate.h"
#include "playfield/MoveLerpMng.h"
#include "playfield/Pusher.h"
#include "playfield/RotateLerpMng.h"
#include "playfield/Shooter.h"
#include "playfield/SimpleMoveLoopObj.h"
#include "playfield/SimpleRotateObj.h"

namespace game {

// Must run before a scene that names these types is loaded; a new playfield behaviour needs its
// own line here.
void RegisterPlayfieldComponents() {
    eng::ComponentRegistry::Register<Ball>();
    eng::ComponentRegistry::Register<Pusher>();
    eng::ComponentRegistry::Register<BallCatcher>();
    eng::ComponentRegistry::Register<LiftGate>();
    eng::ComponentRegistry::Register<Kuruun>();
    eng::ComponentRegistry::Register<BallSource>();
    eng::ComponentRegistry::Register<Shooter>();
    eng::ComponentRegistry::Register<MoveLerpMng>();
    eng::ComponentRegistry::Register<RotateLerpMng>();
    eng::ComponentRegistry::Register<SimpleMoveLoopObj>();
    eng::ComponentRegistry::Register<SimpleRotateObj>();
}

}  // namespace game
