#pragma once
// What the headless runner asks of the scene it drives: the automatic fire level
// and the random seed. Components read these at start; a value left unset means
// the scene's own set-up stands.
#include <cstdint>
#include <optional>

namespace eng {

class RunSettings {
public:
    static std::optional<int> autoLevel() { return autoLevel_; }  // 0 (off) to 7
    static void SetAutoLevel(std::optional<int> level) { autoLevel_ = level; }
    static uint64_t seed() { return seed_; }
    static void SetSeed(uint64_t seed) { seed_ = seed; }
    static void Reset() {
        autoLevel_.reset();
        seed_ = kDefaultSeed;
    }

    static constexpr uint64_t kDefaultSeed = 1;

private:
    static inline std::optional<int> autoLevel_;
    static inline uint64_t seed_ = kDefaultSeed;
};

}  // namespace eng
