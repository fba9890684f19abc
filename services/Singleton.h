#pragma once
// Keeps the scene object that carries it alive across scene loads, and lets only
// the first such object exist: any object carrying a Singleton that arrives later,
// in the same scene or with another one, removes itself when it wakes.
#include "engine/Object.h"

namespace game {

class Singleton : public eng::ComponentOf<Singleton> {
public:
    static constexpr const char* kTypeName = "Singleton";

    // Set when the first Singleton wakes; never cleared while the game runs.
    static inline bool existsInstance = false;

    void Awake() override;

    // Forgets the kept object, for tests that build one game after another.
    static void ForgetInstanceForTesting() { existsInstance = false; }
};

}  // namespace game
