#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/Canvas.h"
#include "engine/components/RectTransform.h"
#include "engine/components/Selectable.h"
#include "engine/components/Text.h"
#include "engine/gfx/FontFace.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTree.h"
#include "engine/window/ScreenFit.h"
#include "engine/window/WindowOptions.h"
#include "menus/PanelBallPusher.h"
#include "tests/game/GameSceneFixture.h"

// Every panel of the game scene, every control and label in it, on every screen the
// game supports: nothing outside the screen or its safe area, nothing under the
// banner advert, no text running out of its box. Panels are shown one at a time with
// all their parts (the ones the game shows only now and then included); the
// collection is walked page by page with its own buttons.
namespace {

struct Screen {
    std::string name;
    int width, height;  // the game's pixels
    int safeTop, safeBottom;
    int windowWidth = 0, windowHeight = 0;  // a desktop window the game stands in, if any
};

// The phone presets of the windowed game, and desktop windows of the landscape shapes
// people use, where the game takes the screen the window fit gives it: the portrait
// game pillarboxed at the window's height.
std::vector<Screen> Screens() {
    std::vector<Screen> screens;
    for (const eng::PhonePreset& p : eng::WindowOptions::Presets())
        screens.push_back({p.name, p.width, p.height, p.safeTop, p.safeBottom});
    const eng::WindowOptions defaults;
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1366, 705}}) {
        const eng::Vec2 game = eng::ScreenFit::GameSizeIn(
            {static_cast<float>(defaults.width), static_cast<float>(defaults.height)},
            {static_cast<float>(w), static_cast<float>(h)});
        screens.push_back({"window " + std::to_string(w) + "x" + std::to_string(h), static_cast<int>(game.x),
                           static_cast<int>(game.y), 0, 0, w, h});
    }
    return screens;
}

// Texts the game writes during play, at their longest.
const std::map<std::string, std::string> kLongest = {
    {"WinRem", "Pay:10000"}, {"WinJPGet", "Get:999999"}, {"Win", "2000"}, {"Get", "9999999"},
};

class LayoutLint : public gametest::GameScene, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        GameScene::SetUp();
        ASSERT_TRUE(font.Open(eng::FontFace::FindJapaneseFont())) << "a Japanese font (fonts-ipafont-gothic) is needed";
    }

    static void ShowAll(eng::GameObject& o) {
        o.SetActive(true);
        for (eng::Transform* child : o.transform().children()) ShowAll(child->gameObject());
    }
    static std::string PathOf(const eng::GameObject& o) {
        std::string path = o.name();
        for (const eng::Transform* t = o.transform().parent(); t && !t->gameObject().GetComponent<eng::Canvas>(); t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }
    static bool Under(const eng::GameObject& o, const eng::GameObject& panel) {
        for (const eng::Transform* t = &o.transform(); t; t = t->parent())
            if (&t->gameObject() == &panel) return true;
        return false;
    }

    // The faults of what `panel` shows now, as "where: what" lines.
    void Check(eng::GameObject& panel, const std::string& what, std::vector<std::string>& faults) {
        tree.Collect(engine->scene());
        const Screen& s = GetParam();
        for (const eng::UiNode& n : tree.nodes()) {
            if (!Under(*n.object, panel) || n.clipped) continue;  // a scroll view's content is clipped by design
            auto* text = n.object->GetComponent<eng::Text>();
            const bool control = n.object->GetComponent<eng::Selectable>() != nullptr;
            if (text && text->text.empty()) {
                const auto longest = kLongest.find(n.object->name());
                if (longest != kLongest.end()) text->text = longest->second;
            }
            if (!control && !(text && !text->text.empty() && text->isActiveAndEnabled())) continue;
            const float scale = n.canvas->scaleFactor();  // pixels per canvas unit
            const eng::Rect area = n.canvas->area();
            const float banner = static_cast<float>((s.width / 320) * 50) / scale;
            const float safeTop = area.height - static_cast<float>(s.safeTop) / scale;
            const float safeBottom = static_cast<float>(s.safeBottom) / scale;
            const eng::Rect& r = n.canvasRect;
            const std::string where = what + " " + PathOf(*n.object);
            constexpr float kSlack = 0.5f;  // canvas units of rounding
            if (r.x < area.x - kSlack || r.x + r.width > area.x + area.width + kSlack || r.y < area.y - kSlack ||
                r.y + r.height > area.y + area.height + kSlack)
                faults.push_back(where + ": outside the screen");
            else if (r.y + r.height > safeTop + kSlack || r.y < safeBottom - kSlack)
                faults.push_back(where + ": outside the safe area");
            if (r.y < banner - kSlack) faults.push_back(where + ": under the banner (bottom at " + std::to_string(r.y) + ")");
            if (!text || text->text.empty()) continue;
            const eng::Vec2 box = n.rect ? n.rect->size() : eng::Vec2(r.width, r.height);
            const eng::Vec2 need = layout.Measure(*text, text->wrap ? box.x : std::numeric_limits<float>::infinity());
            if (need.x > box.x + 1.0f || need.y > box.y + 1.0f)
                faults.push_back(where + ": \"" + text->text + "\" needs " + std::to_string(static_cast<int>(std::ceil(need.x))) +
                                 "x" + std::to_string(static_cast<int>(std::ceil(need.y))) + " in " +
                                 std::to_string(static_cast<int>(box.x)) + "x" + std::to_string(static_cast<int>(box.y)));
        }
    }

    eng::FontFace font;
    eng::TextLayout layout{font};
    eng::UiTree tree;
};

TEST_P(LayoutLint, EveryPanelFitsTheScreenItsSafeAreaAndItsBoxes) {
    const Screen& s = GetParam();
    if (s.windowWidth > 0) {
        // What the window shows: the game at the window's full height, bars beside it.
        const eng::Vec2 window{static_cast<float>(s.windowWidth), static_cast<float>(s.windowHeight)};
        const eng::Rect placed = eng::ScreenFit::Placement({static_cast<float>(s.width), static_cast<float>(s.height)}, window);
        ASSERT_EQ(placed.height, window.y);
        ASSERT_GT(placed.x, 0.0f);
    }
    screen = eng::ScreenInfo{s.width, s.height, 320.0f,
                             {0, static_cast<float>(s.safeBottom), static_cast<float>(s.width),
                              static_cast<float>(s.height - s.safeTop - s.safeBottom)}};
    Start();
    eng::GameObject* canvas = Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<eng::GameObject*> panels;
    for (eng::Transform* child : canvas->transform().children())
        if (!child->children().empty()) panels.push_back(&child->gameObject());
    std::vector<std::string> faults;
    for (eng::GameObject* panel : panels) {
        for (eng::GameObject* other : panels) other->SetActive(false);
        if (panel->name() == "PanelCollection") {
            // Page by page, as the player turns them.
            auto* pusher = engine->scene().FindObjectOfType<game::PanelBallPusher>(true);
            ASSERT_NE(pusher, nullptr);
            pusher->OnTouchCollection();
            ShowAll(*panel);
            for (int page = game::PanelBallPusher::kFirstCollectionPage; page <= game::PanelBallPusher::kLastCollectionPage;
                 ++page) {
                Check(*panel, "page " + std::to_string(page), faults);
                pusher->OnTouchCollectionR();
            }
            continue;
        }
        ShowAll(*panel);
        Check(*panel, panel->name(), faults);
    }
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << s.name << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutLint, ::testing::ValuesIn(Screens()), [](const auto& param) {
    std::string name = param.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
