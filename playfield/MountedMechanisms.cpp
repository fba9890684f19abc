/*
 * Sets the running flag of each mechanism found on a device's children and grandchildren. It
 * changes nothing but the flags, so a held mechanism keeps its pose and its progress.
 */
#include "playfield/MountedMechanisms.h"

#include "engine/Log.h"
#include "playfield/Kuruun.h"
#include "playfield/Pusher.h"
#include "playfield/SimpleMoveLoopObj.h"

namespace game {
namespace {

// The three lookups are independent: an object carrying several mechanisms has them all switched,
// and one with none is only logged.
void SetRunning(eng::GameObject& mounted, bool running) {
    eng::Log::Info(mounted.name());
    if (auto* loop = mounted.GetComponent<SimpleMoveLoopObj>()) loop->isMoving = running;
    if (auto* pusher = mounted.GetComponent<Pusher>()) pusher->m_nIsMoving = running;
    if (auto* wheel = mounted.GetComponent<Kuruun>()) wheel->m_nIsMoving = running;
}

}  // namespace

void SetMountedMechanismsRunning(const eng::Transform& device, bool running) {
    for (eng::Transform* child : device.children()) {
        for (eng::Transform* grandchild : child->children()) SetRunning(grandchild->gameObject(), running);
        SetRunning(child->gameObject(), running);
    }
}

}  // namespace game
