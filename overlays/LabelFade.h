#pragma once
// The fade shared by the win label and the jackpot logo: fade in, hold for the life
// time (or for ever below −9999), fade out.
namespace game {

class LabelFade {
public:
    LabelFade() = delete;

    static constexpr float kUnlimitedBelow = -9999.0f;  // life times below this never run out

    // One frame of dt seconds. `fade` may leave 0..1 by one frame's change; the
    // caller shows it clamped. `exist` turns false one frame after `fade` went
    // below 0.
    static void Advance(bool& exist, float& lifeTime, float& fade, float fadeInSpd, float dt);
};

}  // namespace game
