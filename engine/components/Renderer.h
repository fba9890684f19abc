#pragma once
// Base of everything drawn in the world. Materials are shared between renderers
// unless one asks for its own: material() gives this renderer a private copy on
// first use, so that tinting one lamp or ball leaves every other user alone.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace eng {

class Renderer : public ComponentOf<Renderer> {
public:
    static constexpr const char* kTypeName = "Renderer";
    static void Describe(Fields<Renderer>& f);

    Renderer() = default;
    // A copy shares the original's materials, its own copy included, and makes its
    // own copy again on first use.
    Renderer(const Renderer& other);

    std::vector<std::shared_ptr<Material>> sharedMaterials;  // as assigned in the scene
    int32_t sortingOrder = 0;  // draw order among transparent renderers: higher later

    // The first shared material, or none.
    std::shared_ptr<Material> sharedMaterial() const;
    // Puts `material` in the first slot as a shared material (no copy is made).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own first material: on first use (and again after a new
    // shared material was put in) a copy of the shared one takes its slot.
    Material& material();
    bool ownsMaterial() const;

    // No baked lighting exists to refresh; kept for callers that ask after an
    // emission change.
    void UpdateGIMaterials() {}

private:
    std::shared_ptr<Material> instance_;  // the copy material() made, while still in slot 0
};

}  // namespace eng
