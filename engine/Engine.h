#pragma once
// The engine core: one scene, its physics world, the clocks, delayed routines, the
// screen description and pointer input. Runs with no window, GPU or sound device;
// the window loop and the headless runner both drive it through Frame().
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace eng {

class PhysicsWorld;

struct ScreenInfo {
    int width = 720;         // pixels
    int height = 1280;       // pixels
    float dpi = 320.0f;
    Rect safeArea{0, 0, 720, 1280};  // pixels from the lower left
};

struct PointerState {
    bool downThisFrame = false;  // primary pointer went down during this frame
    bool held = false;
    bool upThisFrame = false;
    Vec2 position{0.0f};  // pixels from the lower left
};

struct EngineSettings {
    float fixedDeltaTime = 1.0f / 60.0f;  // seconds; must stay fixed
    int maxCatchUpSteps = 5;               // fixed steps one frame may run at most
};

class Engine {
public:
    explicit Engine(const EngineSettings& settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that static accessors (Time, Input, Screen) read. The newest live
    // engine is current; tests may switch.
    static Engine& Current();
    static bool HasCurrent();
    void MakeCurrent();

    Scene& scene() { return *scene_; }
    PhysicsWorld& physics() { return *physics_; }
    Scheduler& scheduler() { return scheduler_; }

    // Advances real time by `realSeconds`: runs the fixed steps the scaled time
    // allows (each: FixedUpdate, physics step, trigger calls), then the frame
    // (Update, due delayed routines, LateUpdate, end-of-frame destruction).
    void Frame(double realSeconds);
    // One frame holding exactly one fixed step at time scale 1 (the headless pace).
    void StepFrame() { Frame(settings_.fixedDeltaTime); }

    // ---- clocks ----
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }  // scaled seconds since start
    double fixedTime() const { return fixedTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return inFixedStep_ ? settings_.fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return settings_.fixedDeltaTime; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // ---- platform inputs set by the runner, the window loop or tests ----
    ScreenInfo& screen() { return screen_; }
    PointerState& pointer() { return pointer_; }
    // Whether the pointer went down, as code running now sees it: a slow frame runs
    // several fixed steps, and only the first of them sees the press, so that one
    // tap is one tap however long the frame.
    bool pointerDown() const { return pointer_.downThisFrame && !(inFixedStep_ && pressStepped_); }
    // Called by the window loop when the system pauses or resumes the application.
    void SetApplicationPaused(bool paused);
    // Called by the window loop before the application ends, and on the back key.
    void SendApplicationQuit();
    bool SendBackKey();  // true when the scene took it

    // ---- scenes ----
    using SceneLoaderFn = std::function<bool(Scene&, const std::string& name)>;
    void SetSceneLoader(SceneLoaderFn loader) { sceneLoader_ = std::move(loader); }
    // Takes effect at the end of the current frame (at once outside a frame).
    void LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return sceneName_; }

private:
    void DoLoadScene(const std::string& name);

    EngineSettings settings_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<PhysicsWorld> physics_;
    Scheduler scheduler_;
    ScreenInfo screen_;
    PointerState pointer_;
    SceneLoaderFn sceneLoader_;
    std::string sceneName_;
    std::string pendingScene_;
    double accumulator_ = 0.0;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
    uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    bool pressStepped_ = false;  // a fixed step of this frame has seen the press
    bool inFrame_ = false;
};

// Static views of the current engine, for component code.
struct Time {
    static float deltaTime() { return Engine::Current().deltaTime(); }
    static float fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
    static float time() { return static_cast<float>(Engine::Current().time()); }
    static float timeScale() { return Engine::Current().timeScale(); }
    static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
    static float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
    static uint64_t frameCount() { return Engine::Current().frameCount(); }
};

struct Input {
    static bool PointerDown() { return Engine::Current().pointerDown(); }
    static bool PointerHeld() { return Engine::Current().pointer().held; }
    static Vec2 PointerPosition() { return Engine::Current().pointer().position; }
};

struct Screen {
    static int width() { return Engine::Current().screen().width; }
    static int height() { return Engine::Current().screen().height; }
    static float dpi() { return Engine::Current().screen().dpi; }
    static Rect safeArea() { return Engine::Current().screen().safeArea; }
};

// Delayed routines on the current engine.
inline RoutineId StartDelayed(float seconds, std::function<void()> action, const GameObject* owner = nullptr) {
    return Engine::Current().scheduler().After(seconds, std::move(action), owner);
}

}  // namespace eng
