#pragma once
// The look of the scene as a whole: sky box and ambient light. A scene declares
// them with one object carrying this component; the static accessors reach the
// settings of the current engine's scene, so loading another scene replaces them
// and a scene without such an object has no sky box.
#include <memory>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {

class RenderSettings : public ComponentOf<RenderSettings> {
public:
    static constexpr const char* kTypeName = "RenderSettings";
    static void Describe(Fields<RenderSettings>& f);

    RenderSettings() = default;
    RenderSettings(const RenderSettings&) = default;
    ~RenderSettings() override;

    std::shared_ptr<Material> skyboxMaterial;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

    // Settings of the current engine's scene (the newest enabled ones when several
    // exist); none without an enabled RenderSettings.
    static RenderSettings* current();
    static std::shared_ptr<Material> skybox();
    // False (and nothing changes) when the scene has no RenderSettings.
    static bool SetSkybox(std::shared_ptr<Material> material);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
