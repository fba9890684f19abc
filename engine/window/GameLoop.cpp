#include "engine/window/GameLoop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/components/Text.h"
#include "engine/gfx/FontFace.h"
#include "engine/gfx/FrameTarget.h"
#include "engine/gfx/GlApi.h"
#include "engine/gfx/PngImage.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/UiRenderer.h"
#include "engine/platform_sdl/SdlRumble.h"
#include "engine/scene/RunSettings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTree.h"
#include "engine/window/AssetWarmup.h"
#include "engine/window/GameWindow.h"
#include "engine/window/ProcessStats.h"
#include "engine/window/ScreenFit.h"

namespace eng {
namespace {

constexpr int kWindowFailed = 1;
constexpr int kSceneFailed = 3;
constexpr int kScreenshotFailed = 4;
constexpr int kPictureFailed = 5;
// Steps a staged moment may take to come about: three simulated minutes.
constexpr int kMaxStageSteps = 3 * 60 * 60;
constexpr double kMaxFrameSeconds = 0.25;  // a longer stall (a drag of the window) is not caught up
constexpr double kTapHoldSeconds = 0.1;     // a press waits this long for a fixed step to see it

std::string DefaultScene() {
    for (const char* name : {"main", "game", "machine", "demo"}) {
        const std::string path = SceneLoader::ScenePath(name);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return name;
    }
    return "demo";
}

// The first window: the game's pixels at the chosen scale, or shrunk to fit the desktop.
void WindowSizeFor(const WindowOptions& o, int& w, int& h) {
    const Vec2 game(static_cast<float>(o.width), static_cast<float>(o.height));
    Vec2 size = game;
    if (o.windowWidth > 0) size = Vec2(static_cast<float>(o.windowWidth), static_cast<float>(o.windowHeight));
    else if (o.windowScale > 0.0f) size = game * o.windowScale;
    else if (!o.hidden) size = ScreenFit::WindowFor(game, GameWindow::UsableDesktop());
    w = std::max(64, static_cast<int>(size.x));
    h = std::max(64, static_cast<int>(size.y));
}

class Session {
public:
    Session(const WindowOptions& options, std::chrono::steady_clock::time_point start, PictureStager* stager)
        : options_(options), start_(start), stager_(stager) {}
    ~Session() {
        // The scene goes first, while the sound and text it may call on still exist.
        engine_.reset();
        Text::SetMeasurer({});
        AudioBackend::Set(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int Run();

private:
    bool OpenWindow();
    bool OpenText();
    void Warmup();
    void UpdateScreen();
    void PollEvents();
    void RouteKey(const SDL_KeyboardEvent& key);
    // A pointer's window position in game pixels; none on the bars round the game.
    std::optional<Vec2> ToScreen(int windowX, int windowY) const;
    void Press(const std::optional<Vec2>& at);
    // Finds what the frame shows, while the renderer may still work on the last one;
    // Draw draws it and sets the renderer going; ShowFrame waits for it and shows it.
    Vec2 WorldSize() const;
    void Prepare();
    void Draw();
    void ShowFrame();
    bool WriteScreenshot();
    bool StagePicture();
    void PrintStats(double seconds) const;

    const WindowOptions& options_;
    std::chrono::steady_clock::time_point start_;
    PictureStager* stager_ = nullptr;
    GameWindow window_;
    std::unique_ptr<Engine> engine_;
    SceneRenderer scene_;
    UiRenderer uiRenderer_;
    FrameTarget frame_;
    FrameTarget world_;  // the world at fewer pixels, with --world-scale
    FontFace font_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<TextLayout> layout_;
    std::unique_ptr<UiPainter> painter_;
    UiTree tree_;
    UiInput input_;
    UiDrawList drawList_;
    OpenAlBackend audio_;
    bool quit_ = false;
    bool minimised_ = false;
    bool textInput_ = false;
    bool framePending_ = false;  // drawn, not yet shown
    bool screenChosen_ = false;  // the game's pixels, once taken from the first window
    double pendingTap_ = -1.0;  // seconds a press has waited for a fixed step; <0: none
    uint64_t frames_ = 0;
    std::string warmedScene_;
    double firstFrameSeconds_ = 0.0;
    double engineSeconds_ = 0.0;  // spent in Engine::Frame (game code and physics)
    double drawSeconds_ = 0.0;    // spent drawing and presenting
    double loopProcessorSeconds_ = 0.0;  // the process's processor time when the frames began
    // With BALLPUSHER_PROFILE set, each drawing phase waits for the GPU and is timed:
    // world, preparation (what the world and the UI show), UI drawing, presenting.
    bool softwareRenderer_ = false;
    bool profile_ = std::getenv("BALLPUSHER_PROFILE") != nullptr;
    double phaseSeconds_[4] = {};
    std::chrono::steady_clock::time_point phaseStart_;
};

bool Session::OpenWindow() {
    WindowSettings settings;
    WindowSizeFor(options_, settings.width, settings.height);
    settings.hidden = options_.hidden;
    settings.vsync = options_.vsync;
    settings.gles = options_.gles;
    settings.fullscreen = options_.fullscreen;
    std::string error;
    if (!window_.Open(settings, error)) {
        std::fprintf(stderr, "ballpusher: %s\n", error.c_str());
        return false;
    }
    Log::Info("window: " + window_.description());
    const Vec2 size = window_.windowSize(), at = window_.position(), desk = GameWindow::UsableDesktop();
    Log::Info("window " + std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) + " at " +
              std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) + " on a usable desktop of " +
              std::to_string(static_cast<int>(desk.x)) + "x" + std::to_string(static_cast<int>(desk.y)));
    softwareRenderer_ = window_.description().find("llvmpipe") != std::string::npos ||
                        window_.description().find("softpipe") != std::string::npos;
    if (!scene_.Init(window_.dialect(), error) || !uiRenderer_.Init(window_.dialect(), error)) {
        std::fprintf(stderr, "ballpusher: shaders: %s\n", error.c_str());
        return false;
    }
    scene_.SetKeepSettled(options_.keepSettled);
    return true;
}

bool Session::OpenText() {
    std::string error;
    if (!font_.Open(FontFace::FindJapaneseFont(), &error))
        Log::Error("no font for texts (install fonts-ipafont-gothic): " + error);
    atlas_ = std::make_unique<GlyphAtlas>(font_);
    layout_ = std::make_unique<TextLayout>(font_);
    painter_ = std::make_unique<UiPainter>(*layout_, *atlas_);
    painter_->SetTextureSize([this](const std::shared_ptr<Texture>& t) {
        const GpuTexture& g = scene_.textures().Get(t);
        return Vec2(static_cast<float>(std::max(g.width, 1)), static_cast<float>(std::max(g.height, 1)));
    });
    if (font_.isOpen()) Text::SetMeasurer([this](const Text& t, float maxWidth) { return layout_->Measure(t, maxWidth); });
    return true;
}

void Session::Warmup() {
    warmedScene_ = engine_->activeSceneName();
    const int count = AssetWarmup::Fill(engine_->scene(), scene_, audio_);
    Log::Info("scene " + warmedScene_ + ": " + std::to_string(count) + " assets loaded");
}

// The game's screen: the phone's pixels and safe area, or, without a phone, the
// portrait shape's largest size in the first window. It keeps that size for the
// session whatever becomes of the window (the layout was made for it); the frame is
// scaled into the window with bars round it.
void Session::UpdateScreen() {
    ScreenInfo& s = engine_->screen();
    if (options_.phone) {
        s.width = options_.width;
        s.height = options_.height;
    } else if (!screenChosen_) {
        const Vec2 game = ScreenFit::GameSizeIn(Vec2(static_cast<float>(options_.width), static_cast<float>(options_.height)),
                                                window_.drawableSize());
        s.width = static_cast<int>(game.x);
        s.height = static_cast<int>(game.y);
        screenChosen_ = true;
    }
    s.dpi = options_.dpi;
    const int top = options_.phone ? options_.safeTop : 0, bottom = options_.phone ? options_.safeBottom : 0;
    s.safeArea = Rect{0.0f, static_cast<float>(bottom), static_cast<float>(s.width), static_cast<float>(s.height - top - bottom)};
    frame_.Resize(s.width, s.height);
}

std::optional<Vec2> Session::ToScreen(int windowX, int windowY) const {
    return ScreenFit::ToGame(Vec2(static_cast<float>(windowX), static_cast<float>(windowY)), window_.windowSize(),
                             window_.drawableSize(), Vec2(static_cast<float>(frame_.width()), static_cast<float>(frame_.height())));
}

// A press on the bars round the game is nobody's tap.
void Session::Press(const std::optional<Vec2>& at) {
    if (!at) return;
    PointerState& p = engine_->pointer();
    p.position = *at;
    p.downThisFrame = true;
    p.held = true;
    pendingTap_ = 0.0;
}

void Session::RouteKey(const SDL_KeyboardEvent& key) {
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    switch (key.keysym.sym) {
        case SDLK_F11: window_.ToggleFullscreen(); break;
        case SDLK_BACKSPACE: input_.Backspace(); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (alt) window_.ToggleFullscreen();
            else input_.Submit();
            break;
        case SDLK_ESCAPE:
            // The game decides (close the panel that is open, or ask before quitting);
            // a scene that takes no back key ends.
            if (input_.wantsTextInput()) input_.Submit();
            else if (!engine_->SendBackKey()) quit_ = true;
            break;
        default: break;
    }
}

void Session::PollEvents() {
    PointerState& p = engine_->pointer();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // The close button, and SIGINT or SIGTERM (which SDL turns into this event).
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) minimised_ = false;
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
                break;
            case SDL_APP_WILLENTERBACKGROUND: engine_->SetApplicationPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine_->SetApplicationPaused(false); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) Press(ToScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release on a bar ends the press where the pointer last was in the game.
                if (e.button.button == SDL_BUTTON_LEFT && p.held) {
                    p.position = ToScreen(e.button.x, e.button.y).value_or(p.position);
                    p.held = false;
                    p.upThisFrame = true;
                }
                break;
            case SDL_MOUSEMOTION:
                if (p.held) p.position = ToScreen(e.motion.x, e.motion.y).value_or(p.position);
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                if (const std::optional<Vec2> at = ToScreen(x, y)) input_.Scroll(tree_, *at, static_cast<float>(e.wheel.y));
                break;
            }
            case SDL_TEXTINPUT: input_.TypeText(e.text.text); break;
            case SDL_KEYDOWN: RouteKey(e.key); break;
            default: break;
        }
    }
}

Vec2 Session::WorldSize() const {
    const Vec2 screen(static_cast<float>(frame_.width()), static_cast<float>(frame_.height()));
    return options_.worldScale < 1.0f ? glm::max(glm::round(screen * options_.worldScale), Vec2(1.0f)) : screen;
}

void Session::Prepare() {
    const auto start = std::chrono::steady_clock::now();
    const Vec2 screen(static_cast<float>(frame_.width()), static_cast<float>(frame_.height()));
    scene_.Prepare(*engine_, WorldSize());
    tree_.Collect(engine_->scene());
    painter_->Paint(tree_, screen, &input_, static_cast<float>(engine_->unscaledTime()), drawList_);
    if (profile_) phaseSeconds_[1] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Session::Draw() {
    const Vec2 screen(static_cast<float>(frame_.width()), static_cast<float>(frame_.height()));
    auto mark = [this](int phase) {
        if (!profile_) return;
        gl::Finish();
        const auto now = std::chrono::steady_clock::now();
        phaseSeconds_[phase] += std::chrono::duration<double>(now - phaseStart_).count();
        phaseStart_ = now;
    };
    if (profile_) phaseStart_ = std::chrono::steady_clock::now();
    // The world may be drawn at fewer pixels and scaled up under the interface, which
    // keeps every pixel of its own: a software renderer's cost goes with the pixels.
    if (options_.worldScale < 1.0f) {
        const Vec2 reduced = WorldSize();
        world_.Resize(static_cast<int>(reduced.x), static_cast<int>(reduced.y));
        scene_.Draw(world_.framebuffer(), reduced);
        world_.CopyOver(frame_.framebuffer(), screen);
    } else {
        scene_.Draw(frame_.framebuffer(), screen);
    }
    mark(0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer());
    uiRenderer_.Draw(drawList_, *atlas_, scene_.textures(), screen);
    mark(2);
    // The renderer's threads start on the frame while the next fixed steps run. It is
    // copied into the window only when shown: the copy waits for the whole frame.
    gl::Flush();
    framePending_ = true;
}

void Session::ShowFrame() {
    if (!framePending_) return;
    framePending_ = false;
    if (profile_) phaseStart_ = std::chrono::steady_clock::now();
    frame_.Present(0, window_.drawableSize());
    if (profile_) {
        gl::Finish();
        phaseSeconds_[3] += std::chrono::duration<double>(std::chrono::steady_clock::now() - phaseStart_).count();
    }
    // Mesa's software renderer runs far slower when frames queue up behind the
    // swap (about a third of the speed with 1200 balls): let each frame finish.
    if (softwareRenderer_) gl::Finish();
    window_.Swap();
}

// Plays, undrawn and as fast as the machine allows, up to the moment the picture is
// about; the drawn frames of the screenshot mode follow.
bool Session::StagePicture() {
    if (!stager_) {
        std::fprintf(stderr, "ballpusher: this program stages no pictures\n");
        return false;
    }
    const double dt = engine_->fixedDeltaTime();
    engine_->Frame(dt);  // the scene's components start in the first frame
    std::string error;
    if (!stager_->Begin(options_.picture, engine_->scene(), error)) {
        std::fprintf(stderr, "ballpusher: picture %s: %s\n", options_.picture.c_str(), error.c_str());
        return false;
    }
    for (int step = 0; step < kMaxStageSteps; ++step) {
        if (stager_->Ready()) return true;
        engine_->Frame(dt);
    }
    std::fprintf(stderr, "ballpusher: picture %s: the moment did not come within %d steps\n", options_.picture.c_str(),
                 kMaxStageSteps);
    return false;
}

bool Session::WriteScreenshot() {
    // In a window of a given size the picture is the window as shown, bars and all.
    FrameTarget shown;
    const FrameTarget* picture = &frame_;
    if (options_.windowWidth > 0) {
        const Vec2 drawable = window_.drawableSize();
        shown.Resize(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
        frame_.Present(shown.framebuffer(), drawable);
        picture = &shown;
    }
    PngImage png(picture->width(), picture->height());
    picture->Read(png.rgba);
    for (size_t i = 3; i < png.rgba.size(); i += 4) png.rgba[i] = 255;
    std::string error;
    if (!png.Save(options_.screenshot, &error)) {
        std::fprintf(stderr, "ballpusher: %s\n", error.c_str());
        return false;
    }
    std::printf("ballpusher: wrote %s (%dx%d) with %s\n", options_.screenshot.c_str(), png.width, png.height,
                window_.description().c_str());
    return true;
}

void Session::PrintStats(double seconds) const {
    const RenderStats& r = scene_.stats();
    std::printf(
        "frames %llu in %.2f s: %.1f fps\n"
        "time per frame: engine %.2f ms, drawing %.2f ms; processor time per frame, all threads: %.2f ms\n"
        "first frame after %.3f s\n"
        "memory: resident %.1f MB, peak %.1f MB\n"
        "last frame: %d cameras, %d draw calls (+%d ui), %d meshes (%d from kept pictures), %d left out behind them, largest batch %d, %d shadows, "
        "%d particles\n"
        "last frame's preparation: gather %.2f ms, shadows %.2f ms, instances %.2f ms\n"
        "renderer: %s\n",
        static_cast<unsigned long long>(frames_), seconds, seconds > 0 ? static_cast<double>(frames_) / seconds : 0.0,
        frames_ ? engineSeconds_ * 1000.0 / static_cast<double>(frames_) : 0.0,
        frames_ ? drawSeconds_ * 1000.0 / static_cast<double>(frames_) : 0.0,
        frames_ ? (ProcessStats::processorSeconds() - loopProcessorSeconds_) * 1000.0 / static_cast<double>(frames_) : 0.0,
        firstFrameSeconds_,
        static_cast<double>(ProcessStats::residentBytes()) / 1048576.0,
        static_cast<double>(ProcessStats::peakResidentBytes()) / 1048576.0, r.cameras, r.drawCalls, uiRenderer_.drawCalls(),
        r.meshItems, r.keptMeshes, r.hiddenMeshes, r.largestBatch, r.shadows, r.particles, static_cast<double>(r.gatherMs),
        static_cast<double>(r.shadowMs), static_cast<double>(r.instanceMs), window_.description().c_str());
    if (profile_ && frames_)
        std::printf("phases per frame: world %.2f ms, preparation %.2f ms, ui drawing %.2f ms, present %.2f ms\n",
                    phaseSeconds_[0] * 1000.0 / static_cast<double>(frames_), phaseSeconds_[1] * 1000.0 / static_cast<double>(frames_),
                    phaseSeconds_[2] * 1000.0 / static_cast<double>(frames_), phaseSeconds_[3] * 1000.0 / static_cast<double>(frames_));
}

int Session::Run() {
    if (!OpenWindow()) return kWindowFailed;
    // Vibration reaches a rumble-capable game controller while the window lives.
    SdlRumble rumble;
    SDL_StopTextInput();  // the keyboard types into a text field only while one has focus
    OpenText();
    if (!options_.mute && audio_.Open()) AudioBackend::Set(&audio_);

    engine_ = std::make_unique<Engine>();
    UpdateScreen();
    SceneLoader::Install(*engine_);
    const std::string sceneName = options_.scene.empty() ? DefaultScene() : options_.scene;
    engine_->LoadScene(sceneName);
    if (!SceneLoader::LastInstalledLoad().ok) {
        std::fprintf(stderr, "ballpusher: scene %s did not load:\n%s\n", sceneName.c_str(),
                     SceneLoader::LastInstalledLoad().message().c_str());
        return kSceneFailed;
    }
    Warmup();

    const bool fixedPace = !options_.screenshot.empty();
    if (!options_.picture.empty() && !StagePicture()) return kPictureFailed;
    auto last = std::chrono::steady_clock::now();
    const auto loopStart = last;
    loopProcessorSeconds_ = ProcessStats::processorSeconds();
    while (!quit_) {
        PollEvents();
        const auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (fixedPace || frames_ == 0) dt = engine_->fixedDeltaTime();
        dt = std::min(dt, kMaxFrameSeconds);

        PointerState& pointer = engine_->pointer();
        // A press that came in a frame without a fixed step waits for the next one,
        // so that the game's step sees every tap.
        if (pendingTap_ >= 0.0 && !pointer.downThisFrame) pointer.downThisFrame = true;
        tree_.Collect(engine_->scene());
        if (input_.Process(tree_, pointer)) pendingTap_ = -1.0;
        if (input_.wantsTextInput() != textInput_) {
            textInput_ = input_.wantsTextInput();
            if (textInput_) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
        const uint64_t stepsBefore = engine_->fixedStepCount();
        const auto frameStart = std::chrono::steady_clock::now();
        engine_->Frame(dt);
        const auto frameEnd = std::chrono::steady_clock::now();
        engineSeconds_ += std::chrono::duration<double>(frameEnd - frameStart).count();
        if (pendingTap_ >= 0.0) {
            pendingTap_ += dt;
            if (engine_->fixedStepCount() != stepsBefore || pendingTap_ > kTapHoldSeconds) pendingTap_ = -1.0;
        }
        audio_.Update();
        if (engine_->activeSceneName() != warmedScene_) Warmup();  // the game loaded another scene

        // The last frame drawn is shown only now, once this frame's steps ran and what
        // it shows was found while it was being rasterised; the steps are the same either way.
        const auto drawStart = std::chrono::steady_clock::now();
        const bool drawn = !minimised_ || fixedPace;
        if (drawn) Prepare();
        ShowFrame();
        if (drawn) {
            Draw();
            drawSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));  // nothing to show; keep time running
        }
        if (++frames_ == 1) firstFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (fixedPace && static_cast<int>(frames_) >= options_.frames) {
            ShowFrame();
            if (!WriteScreenshot()) return kScreenshotFailed;
            quit_ = true;
        }
        if (options_.seconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count() >= options_.seconds)
            quit_ = true;
        if (Application::quitRequested()) quit_ = true;
    }
    ShowFrame();
    // However the game ends, it saves first.
    engine_->SendApplicationQuit();
    if (options_.stats) PrintStats(std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count());
    return 0;
}

}  // namespace

int GameLoop::Run(const WindowOptions& options, std::chrono::steady_clock::time_point processStart,
                  PictureStager* stager) {
    Log::SetVerbose(options.verbose);
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    RunSettings::Reset();
    RunSettings::SetSeed(options.seed);
    RunSettings::SetAutoLevel(options.autoLevel);
    if (options.debug) RunSettings::SetDebugScreen(true);
    Application::ResetQuit();
    int status = 0;
    {
        Session session(options, processStart, stager);
        status = session.Run();
    }
    SDL_Quit();
    return status;
}

}  // namespace eng
