#pragma once
// What the headless runner asks of the scene it drives: the automatic fire level,
// the random seed and whether developer read-outs (the game state's name) are drawn. Components read these at start; a value left unset means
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
    // Developer read-outs on screen: on in debug builds, otherwise only when asked for.
    static bool debugScreen() { return debugScreen_; }
    static void SetDebugScreen(bool on) { debugScreen_ = on; }
    static void Reset() {
        autoLevel_.reset();
        seed_ = kDefaultSeed;
        debugScreen_ = kDebugBuild;
    }

    static constexpr uint64_t kDefaultSeed = 1;
#ifdef NDEBUG
    static constexpr bool kDebugBuild = false;
#else
    static constexpr bool kDebugBuild = true;
#endif

private:
    static inline std::optional<int> autoLevel_;
    static inline uint64_t seed_ = kDefaultSeed;
    static inline bool debugScreen_ = kDebugBuild;
};

}  // namespace eng
