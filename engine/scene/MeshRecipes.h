#pragma once
// The mesh generators by name, as a scene file's mesh table uses them:
//   "Wheel": {"generator": "holedDisc", "radius": 1.2, "holeCount": 5}
// Parameters left out keep the generator's defaults.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Assets.h"

namespace eng {

class MeshRecipes {
public:
    // Fills `out` from the recipe. Returns an empty string, or the problem with the
    // parameter it concerns.
    static std::string Build(const nlohmann::json& recipe, Mesh& out);
    static std::vector<std::string> GeneratorNames();
};

}  // namespace eng
