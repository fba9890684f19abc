#pragma once
// One 3-D character of a number display: takes the digit model for what it shows
// when it starts and removes itself after two seconds of unpaused play.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Object.h"

namespace game {

class MainManager;

class Number : public eng::ComponentOf<Number> {
public:
    static constexpr const char* kTypeName = "Number";
    static void Describe(eng::Fields<Number>& f);

    static constexpr const char* DEF_MESH_PATH = "models/Number/";
    static constexpr int32_t kLifeSteps = 120;  // fixed steps a digit lives
    static constexpr int32_t kPoint = -100;     // m_nNo of the decimal point

    static MainManager* mm;

    int32_t m_nNo = 0;    // digit 0..9, −n unit sign n, kPoint the point
    int32_t m_nTime = 0;  // fixed steps lived
    std::shared_ptr<eng::Mesh> m_pMesh;

    void Start() override;
    void FixedUpdate() override;

    // Model name for what a character shows, e.g. "num7", "digit3", "numP".
    static std::string ModelName(int32_t no);
};

}  // namespace game
