#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/components/Canvas.h"
#include "engine/components/RectTransform.h"
#include "engine/components/Selectable.h"
#include "engine/components/Text.h"
#include "engine/gfx/FontFace.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTree.h"
#include "menus/PanelBallPusher.h"
#include "tests/game/GameSceneFixture.h"

// Every panel of the game scene, every control and label in it, on every screen the
// game supports: nothing outside the screen or its safe area, nothing under the
// banner advert, no text running out of its box. Panels are shown one at a time with
// all their parts (the ones the game shows only now and then included); the
// collection is walked page by page with its own buttons.
namespace {

struct Screen {
    const char* name;
    int width, height;  // pixels
    int safeTop, safeBottom;
};

// The phone presets of the windowed game, and a landscape desktop window, where the
// portrait game stands pillarboxed at the window's height.
const Screen kScreens[] = {
    {"hd", 720, 1280, 0, 0},          {"fhd", 1080, 1920, 0, 0},     {"notch", 1080, 2340, 90, 0},
    {"tall", 1080, 2400, 110, 63},    {"tablet", 1536, 2048, 0, 0},  {"small", 480, 854, 0, 0},
    {"landscape 1280x720", 405, 720, 0, 0},
};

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

INSTANTIATE_TEST_SUITE_P(Screens, LayoutLint, ::testing::ValuesIn(kScreens), [](const auto& param) {
    std::string name = param.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
