#pragma once
// Brings a running game to a moment worth a picture: the screenshot mode of the
// windowed game and the runner use it to show a chance, a payout or a panel on
// demand. A chance is started by the debug source, whose ball finds its own hole;
// the later moments (a payout, a result panel) are staged through the same ball
// events the machine would report, because waiting for the physics to produce a
// given result would take hours of play.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/window/PictureStager.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace game {
class MainManager;
}

namespace demo {

class PictureStage : public eng::PictureStager {
public:
    // False, with the reason in `error`, for an unknown name or a scene without a
    // controller. The moment is set up by Ready, once the controller runs.
    bool Begin(std::string_view name, eng::Scene& scene, std::string& error) override;
    // Once a frame; true once the moment is on screen and settled.
    bool Ready() override;

    // Every moment by name, in the order the README and the tools list them.
    static std::vector<std::string_view> Names();

    struct Moment;

private:
    static std::span<const Moment> Moments();
    bool ClearStartPanels();
    bool WorldRankingShown() const;
    void ReportChance(int ballType, const char* resultZone);
    void PutCautionAway();
    eng::GameObject* FindZone(const char* name) const;
    eng::GameObject* Find(const char* path) const;

    const Moment* moment_ = nullptr;
    eng::Scene* scene_ = nullptr;
    game::MainManager* mm_ = nullptr;
    int settleFrames_ = 0;  // frames still to wait once the state is reached
    int actStep_ = 0;       // how far a moment of several steps has come
    bool acted_ = false;
};

}  // namespace demo
