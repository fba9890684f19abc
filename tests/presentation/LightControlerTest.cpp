/*
 * These tests drive the cabinet lamp controller on a bare scene of nine lamp objects and read the
 * result back from the lamp materials and the static list ListLightInfo. The order matters: a
 * controller gets its lamp objects first, the next engine step then records one entry per lamp in
 * the list, and setMode and init work on those entries afterwards. Since the list outlives any one
 * controller, the fixture empties it around each test. Colours are compared exactly, both right
 * after a mode change and after a further frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/MeshRenderer.h"
#include "presentation/LightControler.h"

namespace {

using game::LightControler;
using Mode = LightControler::LightMode;

const eng::Color kBlack{0, 0, 0, 1};
const eng::Color kRed{1, 0, 0, 1};
const eng::Color kDarkRed{0.3f, 0, 0, 1};

// Builds nine lamps without a controller, so that each test decides how many controllers it adds
// and when the first frame runs.
class LightControlerTest : public ::testing::Test {
protected:
    eng::Engine engine;
    std::shared_ptr<eng::Material> glowing = std::make_shared<eng::Material>();
    // Indexed by LightKind as well as by lamp number, so lamps must be created in the order of
    // that enum: L is 0, U is 1, R is 2 and panel is 8.
    std::vector<eng::MeshRenderer*> lamps;

    LightControlerTest() {
        // The list is static and would otherwise carry entries over from a test run earlier in the
        // same process, which would upset the size checks.
        LightControler::ListLightInfo.clear();
        // Every lamp shares one material that glows in the scene.
        glowing->name = "LampGlow";
        glowing->emission = true;
        glowing->emissionColor = {1.0f, 0.8f, 0.2f, 1.0f};
        for (int i = 0; i < LightControler::DEF_LIGHT_NUM; ++i) {
            eng::GameObject& lamp = engine.scene().CreateObject("Lamp" + std::to_string(i));
            auto& r = lamp.AddComponent<eng::MeshRenderer>();
            r.SetSharedMaterial(glowing);
            lamps.push_back(&r);
        }
    }
    ~LightControlerTest() override { LightControler::ListLightInfo.clear(); }

    // The lamp objects are assigned after AddComponent, so the caller must run a frame before the
    // list holds their names. Calling this twice gives two controllers that point at the same nine
    // lamps.
    LightControler& MakeControler() {
        auto& lc = engine.scene().CreateObject("LightControler").AddComponent<LightControler>();
        for (int i = 0; i < LightControler::DEF_LIGHT_NUM; ++i) lc.m_objLight[static_cast<size_t>(i)] = &lamps[static_cast<size_t>(i)]->gameObject();
        return lc;
    }
    // Returns the lamp's own material, not the shared one, so a write through this reference
    // leaves the other lamps as they were.
    eng::Material& Lamp(LightControler::LightKind k) { return lamps[static_cast<size_t>(k)]->material(); }
};

TEST_F(LightControlerTest, EveryLampIsRecordedBlackAndDarkFromTheFirstFrame) {
    EXPECT_EQ(LightControler().m_objLight.size(), 9u);
    MakeControler();
    eng::LogCapture log;
    engine.StepFrame();
    ASSERT_EQ(LightControler::ListLightInfo.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const auto& info = LightControler::ListLightInfo[static_cast<size_t>(i)];
        EXPECT_EQ(info.m_nID, i);
        EXPECT_EQ(info.m_nMode, Mode::Black);
        EXPECT_EQ(info.m_strName, "Lamp" + std::to_string(i));
        EXPECT_TRUE(log.Contains(std::to_string(i) + " Lamp" + std::to_string(i)));
        const eng::Material& m = lamps[static_cast<size_t>(i)]->material();
        EXPECT_EQ(m.emissionColor, kBlack);
        EXPECT_TRUE(m.emission) << "the emission switch is not touched in Black";
    }
    EXPECT_EQ(glowing->emissionColor, (eng::Color{1.0f, 0.8f, 0.2f, 1.0f})) << "each lamp darkens its own copy";
}

TEST_F(LightControlerTest, SetModeColoursAndWhichModesTheFrameRewrites) {
    MakeControler();
    engine.StepFrame();
    // One row per mode, with the colour expected at once and the colour expected after a frame has
    // had the chance to rewrite it.
    struct Case {
        Mode mode;
        eng::Color setColor;    // right after setMode
        eng::Color frameColor;  // after the next frame
    };
    const Case cases[] = {
        {Mode::Black, kBlack, kBlack},
        {Mode::Red, kRed, kRed},
        {Mode::RedD, kDarkRed, kDarkRed},
        {Mode::Green, {0, 1, 0, 1}, {0, 1, 0, 1}},
        {Mode::Blue, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {Mode::Yellow, {0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 0, 1}},
        {Mode::Purple, {0.5f, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}},
        {Mode::White, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {Mode::BetWait, kDarkRed, kDarkRed},
        {static_cast<Mode>(12), kBlack, kBlack},
    };
    eng::Material& lamp = Lamp(LightControler::LightKind::panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        lamp.emission = false;
        lamp.emissionColor = {0.1f, 0.2f, 0.3f, 1.0f};
        auto& lc = *engine.scene().FindObjectOfType<LightControler>();
        lc.setMode(8, c.mode);
        EXPECT_EQ(LightControler::ListLightInfo[8].m_nMode, c.mode);
        EXPECT_TRUE(lamp.emission);
        EXPECT_EQ(lamp.emissionColor, c.setColor);
        engine.StepFrame();
        EXPECT_EQ(lamp.emissionColor, c.frameColor);
    }
    // The frame holds Black, Red and BetWait against outside changes, and only those.
    auto& lc = *engine.scene().FindObjectOfType<LightControler>();
    lc.setMode(0, Mode::Red);
    lc.setMode(1, Mode::Blue);
    // Both lamps are blackened behind the controller's back. L is in Red, so the next frame paints
    // it red again; U is in Blue, which the frame does not rewrite, so it stays black.
    Lamp(LightControler::LightKind::L).emissionColor = kBlack;
    Lamp(LightControler::LightKind::U).emissionColor = kBlack;
    engine.StepFrame();
    EXPECT_EQ(Lamp(LightControler::LightKind::L).emissionColor, kRed);
    EXPECT_EQ(Lamp(LightControler::LightKind::U).emissionColor, kBlack);
    lc.setMode(42, Mode::Red);  // no such lamp: nothing happens
    EXPECT_EQ(LightControler::ListLightInfo.size(), 9u);
}

TEST_F(LightControlerTest, InitLightsTheBetButtonAndDimsThePlayButtons) {
    LightControler& lc = MakeControler();
    // This frame records the entries, and init needs them there to change their modes.
    engine.StepFrame();
    lc.init();
    engine.StepFrame();
    using K = LightControler::LightKind;
    EXPECT_EQ(LightControler::ListLightInfo[static_cast<size_t>(K::btnBet)].m_nMode, Mode::BetWait);
    for (K k : {K::btnL, K::btnM, K::btnR}) {
        EXPECT_EQ(LightControler::ListLightInfo[static_cast<size_t>(k)].m_nMode, Mode::RedD);
        EXPECT_EQ(Lamp(k).emissionColor, kDarkRed);
    }
    EXPECT_EQ(Lamp(K::btnBet).emissionColor, kDarkRed);
    // Frame is not among the lamps init changes, so it keeps the black of the first frame.
    EXPECT_EQ(Lamp(K::Frame).emissionColor, kBlack);
}

TEST_F(LightControlerTest, ControlersShareOneListAndTakeTheirEntriesAlongWhenDestroyed) {
    MakeControler();
    LightControler& second = MakeControler();
    engine.StepFrame();
    // Two runs of nine entries in one list, in the order the controllers were made: 0 to 8 belong
    // to the first and 9 to 17 to the second.
    ASSERT_EQ(LightControler::ListLightInfo.size(), 18u);
    // setMode finds the first entry of an index: the first controller's.
    second.setMode(2, Mode::Red);
    EXPECT_EQ(LightControler::ListLightInfo[2].m_nMode, Mode::Red);
    // Position 11 is 9 + 2, the second controller's own entry for lamp 2. It stays Black although
    // the call was made on that controller.
    EXPECT_EQ(LightControler::ListLightInfo[11].m_nMode, Mode::Black);

    engine.scene().Destroy(second.gameObject());
    // The size is checked after a step has followed Destroy, and by then the second controller's
    // nine entries have gone with it.
    engine.StepFrame();
    EXPECT_EQ(LightControler::ListLightInfo.size(), 9u);
    engine.StepFrame();  // the remaining entries are still processed
    // R is lamp 2. The destroyed controller held a Black entry for this same lamp, so red here
    // shows that the surviving entry decides the colour.
    EXPECT_EQ(Lamp(LightControler::LightKind::R).emissionColor, kRed);
}

}  // namespace
