#pragma once
// What the target the program is built for offers, where code must adapt to it.
namespace eng {

struct Platform {
#ifdef __EMSCRIPTEN__
    // A browser page without shared memory runs the program on its one thread.
    static constexpr bool kThreads = false;
    // Nor can it start other programs or list network interfaces: the page's own
    // means stand in (engine/web).
    static constexpr bool kDesktop = false;
#else
    static constexpr bool kThreads = true;
    static constexpr bool kDesktop = true;
#endif
};

}  // namespace eng
