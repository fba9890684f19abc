/*
 * Builds a complete, running panel for the ranking tests and gives them short ways to press its
 * buttons and read its texts. The constructor registers the component types, installs the client,
 * loads the layout, looks up the parts and wires them to the controller, in that order, because
 * each step uses the ones before. Tests then address objects by their path below the panel's root
 * and step the engine until a condition holds. The client is a process-wide instance, so only one
 * such scene can be in use at a time.
 */
#pragma once
// The world ranking panel loaded from its scene layout, with a ranking client over
// the embedded store (behind a scripted store) and an idle controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RankingTestSupport.h"
#include "core/CoreComponents.h"
#include "core/MainManager.h"
#include "engine/Scene.h"
#include "engine/components/Button.h"
#include "engine/components/EngineComponents.h"
#include "engine/components/InputField.h"
#include "engine/components/Text.h"
#include "engine/scene/SceneLoader.h"
#include "ranking/PanelWorldRanking.h"
#include "ranking/PanelWorldRankingMenu.h"
#include "ranking/PanelWorldRankingMultiple.h"
#include "ranking/PanelWorldRankingStandard.h"
#include "ranking/QuickRanking.h"
#include "ranking/RankMultipleItem.h"
#include "ranking/RankingComponents.h"

namespace rankingtest {

class PanelScene {
public:
    // Any part missing from the layout ends the construction with an exception, so a test never
    // runs on a half-wired panel.
    explicit PanelScene(const std::filesystem::path& dataDir) {
        eng::RegisterEngineComponents();
        game::RegisterCoreComponents();
        game::RegisterRankingComponents();
        auto store = std::make_unique<ScriptedStore>(
            std::make_unique<game::LocalStore>((dataDir / game::LocalStore::kFileName).string()));
        // Taken before the store is moved into the client. Moving a unique_ptr leaves the object
        // where it is, so the pointer stays valid as long as the client lives.
        script = store.get();
        BackendClient::SetInstance(std::make_unique<BackendClient>(std::move(store)));
        // Built from the source directory, so the tests can be started from any working directory.
        const eng::SceneLoadResult result = eng::SceneLoader::LoadFile(
            engine.scene(), (std::filesystem::path(BALLPUSHER_SOURCE_DIR) / "tests/ranking/world_ranking_panel.json").string());
        if (!result.ok) throw std::runtime_error(result.message());
        mm = Need(FindController(result));
        ranking = Need(Need(engine.scene().Find("QuickRanking"))->GetComponent<game::QuickRanking>());
        root = Need(engine.scene().Find("Canvas/PanelWorldRanking"));
        panel = Need(root->GetComponent<game::PanelWorldRanking>());
        menu = Need(panel->m_PanelWorldRankingMenu);
        multiple = Need(Need(Find("Menu/Multiple"))->GetComponent<game::PanelWorldRankingMultiple>());
        standard = Need(Need(Find("Menu/Standard"))->GetComponent<game::PanelWorldRankingStandard>());
        mm->m_nMobileID = "my-device";
        mm->m_QuickRanking = ranking;
        mm->m_PanelWorldRanking = panel;
        mm->m_objPanelWorldRanking = root;
        // The panel is still active during this first frame and is switched off only afterwards.
        engine.StepFrame();
        // What the controller does at start.
        root->SetActive(false);
        // The panel gets its controller before Init, which may then rely on it.
        panel->mm = mm;
        panel->Init();
        menu->Init();
    }
    // Destroys the client, and with it the store behind script, while the engine and its
    // components still exist.
    ~PanelScene() { BackendClient::SetInstance(nullptr); }
    PanelScene(const PanelScene&) = delete;
    PanelScene& operator=(const PanelScene&) = delete;

    // Throws because the ASSERT macros return from a void function and so can't be used in a
    // constructor.
    template <class T>
    static T* Need(T* p) {
        if (!p) throw std::logic_error("the panel scene lacks a part");
        return p;
    }

    // The path starts below the root, as in "Menu/Mode". Tests use it to switch on the hidden
    // "Menu", so it must reach inactive objects too.
    eng::GameObject* Find(const std::string& path) const {
        eng::Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // True only if every parent is active as well. A path that doesn't exist also counts as not
    // shown, so check the spelling when expecting false.
    bool Shown(const std::string& path) const {
        const eng::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // The placeholder makes a comparison fail with a readable value when the object or its text is
    // missing.
    std::string TextOf(const std::string& path) const {
        const eng::GameObject* o = Find(path);
        const eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // False when the object or its button is missing or the button refuses the click, which is why
    // tests assert the result.
    bool Click(const std::string& path) {
        eng::GameObject* o = Find(path);
        eng::Button* b = o ? o->GetComponent<eng::Button>() : nullptr;
        return b && b->Click();
    }
    bool Pump(const std::function<bool()>& done, int rounds = 600) {
        return PumpUntil(engine, BackendClient::Instance(), done, rounds);
    }
    bool WaitingFinished() {
        // The way back shows all along; the text tells when the waiting ended.
        return Pump([this] {
            return Shown("Menu") || (Shown("Wait") && TextOf("Wait/Text") != game::PanelWorldRanking::kTextWaiting);
        });
    }
    // Saves through the client under test and pumps until the answer has run, so the records are
    // stored before the test goes on. The saves pass through the scripted store; set failures for
    // a test after seeding.
    void Seed(std::vector<BackendObject> objects) {
        bool done = false;
        BackendClient::Instance().SaveObjects("Ranking", std::move(objects), [&](const BackendStatus& s) {
            EXPECT_TRUE(s.ok()) << s.message;
            done = true;
        });
        Pump([&] { return done; });
    }

    Reachability network;
    eng::Engine engine;
    // Owned by the client; the pointers below belong to the engine's scene. None of them may be
    // kept beyond this object.
    ScriptedStore* script = nullptr;
    game::MainManager* mm = nullptr;
    game::QuickRanking* ranking = nullptr;
    eng::GameObject* root = nullptr;
    game::PanelWorldRanking* panel = nullptr;
    game::PanelWorldRankingMenu* menu = nullptr;
    game::PanelWorldRankingMultiple* multiple = nullptr;
    game::PanelWorldRankingStandard* standard = nullptr;

private:
    // Gives null when the root object or its component is missing, which Need turns into the
    // exception.
    static game::MainManager* FindController(const eng::SceneLoadResult& result) {
        eng::GameObject* controller = result.Root("Controller");
        return controller ? controller->GetComponent<game::MainManager>() : nullptr;
    }
};

}  // namespace rankingtest
