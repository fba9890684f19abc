#pragma once
// The objects of the machine scene that the harness drives or watches, found once
// after the scene is loaded.
#include <string>
#include <vector>

#include "engine/Object.h"

namespace eng {
class Camera;
class Scene;
}  // namespace eng

namespace game {
class MainManager;
class Kuruun;
class Shooter;
class BallSource;
}  // namespace game

namespace demo {

struct MachineParts {
    game::MainManager* mm = nullptr;
    game::Shooter* shooter = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* lotBlock = nullptr;
    std::vector<eng::GameObject*> walls;       // chance walls 1 to 18
    std::vector<game::Kuruun*> wheels;         // every "Kuruun"-tagged wheel, in scene order
    std::vector<game::Kuruun*> feedWheels;     // stopped while a chance runs

    // The controller lies inactive in the machine scene; none when the scene has none.
    static game::MainManager* FindController(eng::Scene& scene);
    // Fills everything from the controller's references and the scene.
    static MachineParts Find(eng::Scene& scene, game::MainManager& mm);
    // The debug source for "JPC", "SJPC", "SJPCStep2" or "EXJPC"; none otherwise.
    game::BallSource* DebugSource(const std::string& chance) const;
};

}  // namespace demo
