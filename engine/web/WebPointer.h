#pragma once
// Mouse and touch on the canvas as the game's one pointer: the first finger down is
// the pointer until it lifts, further fingers are ignored, so a second finger never
// moves or releases a tap. Events arrive between frames; each frame takes what came.
// The first taps also wake the page's audio, which browsers keep silent until then.
#include <functional>

#include "engine/Math.h"

namespace eng {

struct PointerState;

class WebPointer {
public:
    void Listen(const char* canvasSelector);
    // The game's screen size in pixels, which the canvas's CSS pixels scale to.
    void SetScreen(int width, int height);
    // Moves what arrived since the last frame into `pointer`; true when a press did.
    bool Take(PointerState& pointer);

    // From the event callbacks; positions in the canvas's CSS pixels from its top left.
    void Press(double x, double y);
    void Move(double x, double y);
    void Release(double x, double y);
    // Lets go of a finger or button held as the page went away: its end never comes.
    void Cancel();
    // Called from the input's own handler as the pointer lifts, with where (game pixels).
    void SetReleaseHook(std::function<void(const Vec2&)> hook) { releaseHook_ = std::move(hook); }
    static constexpr long kNoTouch = -1;
    long touch = kNoTouch;  // identifier of the finger that is the pointer
    bool mouseHeld = false;

private:
    Vec2 ToScreen(double x, double y) const;
    void WakeAudio();

    const char* selector_ = "#canvas";
    int width_ = 720;
    int height_ = 1280;
    bool pressed_ = false;   // went down since the last frame
    bool released_ = false;  // went up since the last frame
    bool held_ = false;
    bool audioWoken_ = false;
    Vec2 position_{0.0f};
    std::function<void(const Vec2&)> releaseHook_;
};

}  // namespace eng
