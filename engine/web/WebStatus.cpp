/*
 * Gathers running figures from the game loop and hands them to the page's scripts as JSON. Install
 * puts a function on Module that passes element names to ballpusher_status and parses its answer.
 * The loop feeds AddEngineMs, SetPaused and FrameDrawn, which write to one static Figures, while
 * audio, screen, scene and element positions are read at the moment of asking. Until the first
 * FrameDrawn no engine is known, so the answer holds only the figures and the audio state.
 */
#include "engine/web/WebStatus.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/components/Canvas.h"
#include "engine/ui/UiTree.h"

namespace eng {
namespace {

struct Figures {
    WebStatus::Provider provider;
    Engine* engine = nullptr;
    uint64_t frames = 0;
    uint64_t steps = 0;
    double engineMs = 0.0;
    // Stays -1 until a frame has been drawn.
    double firstFrameMs = -1.0;  // since the page began loading
    bool paused = false;         // the page is hidden
    std::string answer;
};

Figures& State() {
    static Figures figures;
    return figures;
}

// The browser's audio context as the game's OpenAL output plays into it: "none",
// "suspended" (until the first touch, or while the page is hidden) or "running".
EM_JS(int, AudioState, (char* out, int size), {
    var ctx = typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    stringToUTF8(ctx ? ctx.state : 'none', out, size);
    return 0;
});

// Where the canvas's top left is on the page, in CSS pixels.
EM_JS(void, CanvasOrigin, (double* x, double* y), {
    var r = document.getElementById('canvas').getBoundingClientRect();
    HEAPF64[x >> 3] = r.left;
    HEAPF64[y >> 3] = r.top;
});

}  // namespace

nlohmann::json ElementCentres(Engine& engine, std::string_view names) {
    nlohmann::json out = nlohmann::json::object();
    if (names.empty()) return out;
    UiTree tree;
    tree.Collect(engine.scene());
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    double left = 0.0, top = 0.0;
    CanvasOrigin(&left, &top);
    const ScreenInfo& screen = engine.screen();
    size_t start = 0;
    while (start <= names.size()) {
        // With no further comma, find gives npos, which is cut to the string's length; start then
        // passes the end and the loop stops. "a,,b" yields a and b, as empty names are skipped.
        const size_t comma = std::min(names.find(',', start), names.size());
        const std::string name(names.substr(start, comma - start));
        start = comma + 1;
        if (name.empty()) continue;
        // Set first, so that a name with no object, node or canvas still appears in the answer, as
        // null.
        out[name] = nullptr;
        const GameObject* object = engine.scene().Find(name);
        const UiNode* node = object ? tree.Find(object) : nullptr;
        if (!node || !node->canvas) continue;
        const float k = node->canvas->scaleFactor();
        const Vec2 centre((node->canvasRect.x + node->canvasRect.width * 0.5f) * k,
                          (node->canvasRect.y + node->canvasRect.height * 0.5f) * k);
        // The centre's fraction of the screen is scaled to the CSS size, and y is turned from
        // bottom-up to top-down. For a 1080 by 1920 screen shown at 360 by 640 CSS pixels from
        // (100, 0), centre (540, 480) becomes (280, 480).
        out[name] = {left + centre.x / static_cast<float>(screen.width) * cssWidth,
                     top + (1.0 - centre.y / static_cast<float>(screen.height)) * cssHeight};
    }
    return out;
}

void WebStatus::SetProvider(Provider provider) { State().provider = std::move(provider); }

void WebStatus::Install() {
    EM_ASM({
        Module.ballpusherStatus = function(names) {
            var text = (names || []).join(',');
            var length = lengthBytesUTF8(text) + 1;
            var buffer = _malloc(length);
            stringToUTF8(text, buffer, length);
            // Parsing makes page objects of the answer, so nothing refers to the module's memory
            // afterwards. Only the names buffer is freed; the answer's text stays with the module.
            var answer = JSON.parse(UTF8ToString(_ballpusher_status(buffer)));
            _free(buffer);
            return answer;
        };
    });
}

void WebStatus::AddEngineMs(double ms, uint64_t steps) {
    State().engineMs += ms;
    State().steps += steps;
}

void WebStatus::SetPaused(bool paused) { State().paused = paused; }

void WebStatus::FrameDrawn(Engine& engine) {
    Figures& f = State();
    f.engine = &engine;
    if (f.frames++ == 0) {
        f.firstFrameMs = EM_ASM_DOUBLE({ return performance.now(); });
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    }
}

}  // namespace eng

// `names`: user-interface elements, by name, whose centres the page wants to know
// (to tap them), comma separated. Each is reported in the page's CSS pixels from its
// top left, or null when it is not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ballpusher_status(const char* names) {
    using eng::State;
    nlohmann::json status = {{"frames", State().frames},
                             {"fixed_steps", State().steps},
                             {"engine_ms", State().engineMs},
                             {"first_frame_ms", State().firstFrameMs},
                             {"application_paused", State().paused}};
    char audio[16] = {};
    eng::AudioState(audio, sizeof(audio));
    status["audio"] = audio;
    if (State().engine) {
        status["pointer_held"] = State().engine->pointer().held;
        const eng::ScreenInfo& s = State().engine->screen();
        status["screen"] = {s.width, s.height};
        status["safe_area"] = {s.safeArea.x, s.safeArea.y, s.safeArea.width, s.safeArea.height};
        status["scene"] = State().engine->activeSceneName();
        status["elements"] = eng::ElementCentres(*State().engine, names ? names : "");
        // Called last, so the provider can add to or replace the fields set above.
        if (State().provider) State().provider(*State().engine, status);
    }
    // Kept in the static state so that the pointer outlives this call; the next call overwrites
    // the text.
    State().answer = status.dump();
    return State().answer.c_str();
}
