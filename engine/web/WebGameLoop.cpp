// The browser's form of the windowed game (GameLoop.h): the page's canvas with a
// WebGL 2 context, mouse and touch taps, the page's text box for typing, OpenAL
// through the browser's audio, the page's visibility as the application's pause,
// and one frame per animation frame of the page. The browser owns the loop, so Run returns only when the page goes.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/components/Text.h"
#include "engine/gfx/FontFace.h"
#include "engine/gfx/FrameTarget.h"
#include "engine/gfx/GlApi.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/UiRenderer.h"
#include "engine/scene/RunSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTree.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebPointer.h"
#include "engine/web/WebStatus.h"
#include "engine/web/WebStorage.h"
#include "engine/web/WebTextEntry.h"
#include "engine/window/AssetWarmup.h"
#include "engine/window/GameLoop.h"

namespace eng {
namespace {

constexpr int kWindowFailed = 1;
constexpr int kSceneFailed = 3;
constexpr double kMaxFrameSeconds = 0.25;  // a longer gap (a tab in the background) is not caught up
constexpr double kTapHoldSeconds = 0.1;     // a press waits this long for a fixed step to see it
constexpr const char* kFontFile = "/fonts/ipag.ttf";  // packaged with the page's data

class WebSession {
public:
    explicit WebSession(const WindowOptions& options) : options_(options) {}

    int Start();

private:
    static void FrameThunk(void* self) { static_cast<WebSession*>(self)->Frame(); }
    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self);
    void Frame();
    void Warmup();
    void UpdateScreen();
    void Draw();

    WindowOptions options_;
    WebCanvas canvas_;
    std::unique_ptr<Engine> engine_;
    SceneRenderer scene_;
    UiRenderer uiRenderer_;
    FrameTarget frame_;
    FontFace font_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<TextLayout> layout_;
    std::unique_ptr<UiPainter> painter_;
    UiTree tree_;
    UiInput input_;
    UiDrawList drawList_;
    OpenAlBackend audio_;
    WebPointer pointer_;
    WebTextEntry entry_;
    std::string warmedScene_;
    double lastMs_ = 0.0;
    double pendingTap_ = -1.0;  // seconds a press has waited for a fixed step; <0: none
    uint64_t frames_ = 0;
    bool hidden_ = false;
};

// A hidden page's sound is held, and given back on its return if it was playing (the
// first touch had woken it).
EM_JS(void, HoldAudio, (int hold), {
    var ctx = typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (!ctx) return;
    if (hold) {
        Module.ballpusherAudioHeld = ctx.state === 'running';
        if (Module.ballpusherAudioHeld) ctx.suspend();
    } else if (Module.ballpusherAudioHeld) {
        Module.ballpusherAudioHeld = false;
        ctx.resume();
    }
});

// Hiding the page pauses the application: the game hears of it, the simulation
// stands still and the sound is held until the page shows again.
EM_BOOL WebSession::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& s = *static_cast<WebSession*>(self);
    const bool hidden = e->hidden != 0;
    if (hidden == s.hidden_) return EM_FALSE;
    s.hidden_ = hidden;
    if (hidden) s.pointer_.Cancel();
    HoldAudio(hidden ? 1 : 0);
    WebStatus::SetPaused(hidden);
    if (s.engine_) s.engine_->SetApplicationPaused(hidden);
    return EM_FALSE;
}

void WebSession::Warmup() {
    warmedScene_ = engine_->activeSceneName();
    const int count = AssetWarmup::Fill(engine_->scene(), scene_, audio_);
    Log::Info("scene " + warmedScene_ + ": " + std::to_string(count) + " assets loaded");
}

// The game's screen is the canvas's pixels; the page keeps the canvas clear of a
// phone's notch and gesture bar, so all of it is safe.
void WebSession::UpdateScreen() {
    const WebCanvas::Size size = canvas_.Fit();
    ScreenInfo& s = engine_->screen();
    s.width = size.width;
    s.height = size.height;
    s.dpi = size.dpi;
    s.safeArea = Rect{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
    frame_.Resize(s.width, s.height);
    pointer_.SetScreen(s.width, s.height);
}

void WebSession::Draw() {
    const Vec2 screen(static_cast<float>(frame_.width()), static_cast<float>(frame_.height()));
    scene_.Render(*engine_, frame_.framebuffer(), screen);
    tree_.Collect(engine_->scene());
    painter_->Paint(tree_, screen, &input_, static_cast<float>(engine_->unscaledTime()), drawList_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer());
    uiRenderer_.Draw(drawList_, *atlas_, scene_.textures(), screen);
    frame_.Present(0, Vec2(static_cast<float>(frame_.width()), static_cast<float>(frame_.height())));
}

void WebSession::Frame() {
    const double nowMs = emscripten_get_now();
    if (hidden_) {
        lastMs_ = nowMs;  // the time away is not played on the return
        return;
    }
    if (canvas_.Changed()) UpdateScreen();
    double dt = frames_ == 0 ? engine_->fixedDeltaTime() : (nowMs - lastMs_) / 1000.0;
    lastMs_ = nowMs;
    dt = std::min(dt, kMaxFrameSeconds);

    PointerState& pointer = engine_->pointer();
    if (pointer_.Take(pointer)) pendingTap_ = 0.0;
    // A press that came in a frame without a fixed step waits for the next one, so
    // that the game's step sees every tap.
    if (pendingTap_ >= 0.0 && !pointer.downThisFrame) pointer.downThisFrame = true;
    tree_.Collect(engine_->scene());
    if (input_.Process(tree_, pointer)) pendingTap_ = -1.0;
    entry_.Sync(input_);
    const uint64_t stepsBefore = engine_->fixedStepCount();
    const double engineStart = emscripten_get_now();
    engine_->Frame(dt);
    WebStatus::AddEngineMs(emscripten_get_now() - engineStart, engine_->fixedStepCount() - stepsBefore);
    if (pendingTap_ >= 0.0) {
        pendingTap_ += dt;
        if (engine_->fixedStepCount() != stepsBefore || pendingTap_ > kTapHoldSeconds) pendingTap_ = -1.0;
    }
    audio_.Update();
    if (engine_->activeSceneName() != warmedScene_) Warmup();  // the game loaded another scene
    Draw();
    ++frames_;
    WebStatus::FrameDrawn(*engine_);
}

int WebSession::Start() {
    std::string error;
    if (!canvas_.Open(error)) {
        std::fprintf(stderr, "ballpusher: %s\n", error.c_str());
        return kWindowFailed;
    }
    Log::Info("canvas: " + canvas_.description());
    if (!scene_.Init(ShaderDialect::Es30, error) || !uiRenderer_.Init(ShaderDialect::Es30, error)) {
        std::fprintf(stderr, "ballpusher: shaders: %s\n", error.c_str());
        return kWindowFailed;
    }
    if (!font_.Open(kFontFile, &error)) Log::Error("no font for texts: " + error);
    atlas_ = std::make_unique<GlyphAtlas>(font_);
    layout_ = std::make_unique<TextLayout>(font_);
    painter_ = std::make_unique<UiPainter>(*layout_, *atlas_);
    painter_->SetTextureSize([this](const std::shared_ptr<Texture>& t) {
        const GpuTexture& g = scene_.textures().Get(t);
        return Vec2(static_cast<float>(std::max(g.width, 1)), static_cast<float>(std::max(g.height, 1)));
    });
    if (font_.isOpen()) Text::SetMeasurer([this](const Text& t, float maxWidth) { return layout_->Measure(t, maxWidth); });
    // The browser keeps the audio silent until the page is touched; the pointer
    // wakes it on the first press.
    if (!options_.mute && audio_.Open()) AudioBackend::Set(&audio_);

    engine_ = std::make_unique<Engine>();
    UpdateScreen();
    SceneLoader::Install(*engine_);
    const std::string sceneName = options_.scene.empty() ? "game" : options_.scene;
    engine_->LoadScene(sceneName);
    if (!SceneLoader::LastInstalledLoad().ok) {
        std::fprintf(stderr, "ballpusher: scene %s did not load:\n%s\n", sceneName.c_str(),
                     SceneLoader::LastInstalledLoad().message().c_str());
        return kSceneFailed;
    }
    Warmup();
    pointer_.Listen(canvas_.selector());
    entry_.Install();
    pointer_.SetReleaseHook([this](const Vec2& at) { entry_.FocusIfOverField(tree_, at); });
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebSession::OnVisibility);
    // Never returns: the browser calls Frame once per animation frame from now on.
    emscripten_set_main_loop_arg(&WebSession::FrameThunk, this, 0, 1);
    return 0;
}

}  // namespace

int GameLoop::Run(const WindowOptions& options, std::chrono::steady_clock::time_point, PictureStager*) {
    Log::SetVerbose(options.verbose);
    Application::SetResourceRoot("/resources");
    Application::SetSceneRoot("/scenes");
    WebStatus::Install();
    WebStorage::Install();
    RunSettings::Reset();
    RunSettings::SetSeed(options.seed);
    RunSettings::SetAutoLevel(options.autoLevel);
    // Lives as long as the page: the browser's loop keeps calling into it.
    static WebSession* session = new WebSession(options);
    return session->Start();
}

}  // namespace eng
