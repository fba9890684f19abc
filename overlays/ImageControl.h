#pragma once
// Grows a picture from a start scale towards a target scale each time it is shown.
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class ImageControl : public eng::ComponentOf<ImageControl> {
public:
    static constexpr const char* kTypeName = "ImageControl";
    static void Describe(eng::Fields<ImageControl>& f);

    eng::GameObject* g = nullptr;
    eng::Transform* ts = nullptr;
    eng::Vec3 sourceSize{1.0f};  // scale at start
    float spd = 1.0f;            // approach rate per second
    float rate = 0.0f;           // current scale factor
    float startRate = 0.0f;
    float targetRate = 1.0f;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void ApplyScale();
};

}  // namespace game
