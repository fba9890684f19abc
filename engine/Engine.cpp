/*
 * Drives the scene, physics and delayed routines one frame at a time, and tracks which live engine
 * is current. Frame adds scaled time to an accumulator, pays it out in fixed steps, then runs the
 * per-frame update. A scene load asked for during a frame waits until the frame has ended, so the
 * scene is not cleared while its own callbacks run.
 */
#include "engine/Engine.h"

#include <cassert>
#include <vector>

#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}
}

Engine::Engine(const EngineSettings& settings) : settings_(settings), scene_(std::make_unique<Scene>()) {
    LiveEngines().push_back(this);
    g_current = this;
    physics_ = std::make_unique<PhysicsWorld>(*scene_);
    scene_->SetPhysics(physics_.get());
    scene_->SetDestroyListener([this](GameObject& o) { scheduler_.ForgetOwner(o); });
}

Engine::~Engine() {
    // If another engine was current it is restored afterwards; otherwise the newest one left alive
    // takes over.
    Engine* other = g_current == this ? nullptr : g_current;
    g_current = this;  // components torn down below may ask for their engine
    // Goes before physics_, because the scene holds a pointer to it; scheduler_ is still alive
    // here for the destroy listener.
    scene_.reset();
    physics_.reset();
    auto& live = LiveEngines();
    std::erase(live, this);
    g_current = other ? other : (live.empty() ? nullptr : live.back());
}

Engine& Engine::Current() {
    assert(g_current && "no engine is alive");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::MakeCurrent() { g_current = this; }

void Engine::Frame(double realSeconds) {
    inFrame_ = true;
    const double scaled = realSeconds * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    unscaledTime_ += realSeconds;

    scene_->RunPendingStarts();
    accumulator_ += scaled;
    const double step = settings_.fixedDeltaTime;
    int steps = 0;
    // A small tolerance keeps one step per frame at scale 1 despite rounding.
    while (accumulator_ + 1e-7 >= step && steps < settings_.maxCatchUpSteps) {
        accumulator_ -= step;
        ++steps;
        ++fixedStepCount_;
        fixedTime_ += step;
        inFixedStep_ = true;
        scene_->RunFixedUpdate();
        physics_->Step(settings_.fixedDeltaTime);
        physics_->DispatchEvents();
        inFixedStep_ = false;
        // Later steps of this frame no longer see the press, while Update still does.
        pressStepped_ = pointer_.downThisFrame;
        scene_->RunPendingStarts();
    }
    // With the default settings and an empty accumulator, a 0.2 s frame holds 12 steps of 1/60 s:
    // 5 run and the other 7 (about 0.117 s) are dropped, so a backlog cannot grow from frame to
    // frame.
    if (steps == settings_.maxCatchUpSteps && accumulator_ > step) accumulator_ = 0.0;  // give up catching up
    // The tolerance above can leave a tiny negative remainder.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    ++frameCount_;
    scene_->RunUpdate();
    scheduler_.RunDue(time_);
    scene_->RunPendingStarts();
    scene_->RunLateUpdate();
    scene_->FlushDestroyed();
    pointer_.downThisFrame = false;
    pointer_.upThisFrame = false;
    pressStepped_ = false;
    inFrame_ = false;
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        DoLoadScene(name);
    }
}

void Engine::SetApplicationPaused(bool paused) { scene_->SendApplicationPause(paused); }
void Engine::SendApplicationQuit() { scene_->SendApplicationQuit(); }
bool Engine::SendBackKey() { return scene_->SendBackKey(); }

void Engine::LoadScene(const std::string& name) {
    // A later call in the same frame replaces an earlier one.
    if (inFrame_) pendingScene_ = name;
    else DoLoadScene(name);
}

void Engine::DoLoadScene(const std::string& name) {
    if (!sceneLoader_) {
        Log::Error("no scene loader set; cannot load scene " + name);
        return;
    }
    scene_->ClearForLoad();
    // Set before the loader runs and kept even if loading fails; with no loader, neither the scene
    // nor the name changes.
    sceneName_ = name;
    if (!sceneLoader_(*scene_, name)) Log::Error("scene " + name + " failed to load");
}

}  // namespace eng
