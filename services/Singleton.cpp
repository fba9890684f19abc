/*
 * Lets one static flag decide whether a waking object is kept across scenes or destroyed.
 */
#include "services/Singleton.h"

#include "engine/Scene.h"

namespace game {

void Singleton::Awake() {
    eng::Scene& scene = gameObject().scene();
    if (existsInstance) {
        scene.Destroy(gameObject());
        return;
    }
    existsInstance = true;
    scene.DontDestroyOnLoad(gameObject());
}

}  // namespace game
