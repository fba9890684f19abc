#pragma once
// Writes objects back in the scene-file format: hierarchy, transform and every
// declared field. References become paths from the written roots ("@A/B",
// "@A/B:Type"), assets their names. Used to dump a running scene and to check that
// what the loader reads is what the file says.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/Object.h"

namespace eng {

class SceneWriter {
public:
    // {"objects": [...], "templates": [...]}; asset tables and layers are the
    // caller's to add.
    static nlohmann::json Write(const std::vector<GameObject*>& roots, const std::vector<GameObject*>& templates);
    static nlohmann::json WriteObject(const GameObject& object);
    static nlohmann::json WriteComponent(const Component& component);
};

}  // namespace eng
