#pragma once
// Draws a mesh with the renderer's materials, one per sub-mesh (a single one here).
#include <memory>

#include "engine/components/Renderer.h"

namespace eng {

class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void Describe(Fields<MeshRenderer>& f);

    std::shared_ptr<Mesh> mesh;
};

}  // namespace eng
