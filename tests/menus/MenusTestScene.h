/*
 * Gives a test a running engine with the menus' JSON loaded into it, and separately a throwaway
 * resource folder. The fixture builds the host JSON, loads it into the scene of its own engine,
 * steps one frame, and only then looks up the components its pointers hold. Tests go on to address
 * objects by slash-separated scene paths. ScratchResources does not depend on the fixture: it
 * redirects the process-wide resource root for as long as it lives.
 */
#pragma once
// The menus' scene file taken in under a minimal canvas, beside the main play panel
// (with its playing area) and the menu panel that the game scene provides, with a
// controller that never starts (so the collection page is its constructor's).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/GameRegistry.h"
#include "core/MainManager.h"
#include "data/UserDataManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/components/Button.h"
#include "engine/components/Text.h"
#include "engine/scene/SceneLoader.h"
#include "menus/MenusComponents.h"
#include "menus/PanelBallPusher.h"

namespace menustest {

// The raw string is cut in two so that BALLPUSHER_SOURCE_DIR can be spliced into the include path.
// Canvas/PanelCollection is referred to but not declared among these objects, so it has to come
// from the included file, which is placed under Canvas. FairPlaySlot is part of the path in
// kFairPlayButton, so the two names must change together.
inline std::string HostScene() {
    return std::string(R"({
  "include": [{"file": ")") + BALLPUSHER_SOURCE_DIR + R"(/scenes/menus_collection.json", "under": "Canvas"}],
  "objects": [
    {"name": "MainManager", "active": false, "components": [{"type": "MainManager"}]},
    {"name": "UserDataManager", "components": [{"type": "UserDataManager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "PanelBallPusher", "components": [
        {"type": "RectTransform"},
        {"type": "PanelBallPusher", "mm": "@MainManager", "ud": "@UserDataManager",
         "m_objPanelMenu": "@Canvas/PanelMenu", "m_objPanelCollection": "@Canvas/PanelCollection",
         "m_objPanelPlaying": "@Canvas/PanelBallPusher/PanelPlaying"}],
       "children": [{"name": "PanelPlaying", "components": [{"type": "RectTransform"}],
                     "children": [{"name": "FairPlaySlot", "components": [{"type": "RectTransform"}]}]}]},
      {"name": "PanelMenu", "components": [{"type": "RectTransform"}]}]}
  ]
})";
}

// A folder of packaged resources for one test; the previous root comes back after.
class ScratchResources {
public:
    // Process id, counter and test name together keep parallel processes and nested folders apart.
    // It must run inside a test, because current_test_info() is null outside one.
    ScratchResources()
        : previous_(eng::Application::resourceRoot()),
          dir_(std::filesystem::temp_directory_path() /
               ("menus-res-" + std::to_string(::getpid()) + "-" + std::to_string(++count_) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::Application::SetResourceRoot(dir_.string());
    }
    // The root is put back before the folder goes, so it never points at a deleted one. The
    // error_code overload keeps a filesystem error from being thrown out of a destructor. Nested
    // folders must end in reverse order, since each restores the root it found.
    ~ScratchResources() {
        eng::Application::SetResourceRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would delete the same folder and reset the root a second time.
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;

    // The path must be relative, as the / operator drops dir_ in front of an absolute one. The
    // stream is a temporary, so the file is closed and readable once the statement ends.
    void Write(const std::string& path, const std::string& content) const {
        const std::filesystem::path file = dir_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // Removing a file that is not there is no error.
    void Remove(const std::string& path) const { std::filesystem::remove(dir_ / path); }
    // Keeps the relative path of the source; copy_file throws if the target already exists.
    void CopyFrom(const std::string& root, const std::string& path) const {
        const std::filesystem::path file = dir_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(std::filesystem::path(root) / path, file);
    }

private:
    static inline int count_ = 0;  // folders may nest within one test
    std::string previous_;
    std::filesystem::path dir_;
};

class MenusScene : public ::testing::Test {
protected:
    // The component types are registered first because the JSON names them as strings. A failed
    // ASSERT ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        game::RegisterComponents();
        game::RegisterMenusComponents();
        load = eng::SceneLoader::LoadText(engine.scene(), HostScene(), "menus-test-scene");
        ASSERT_TRUE(load.ok) << load.message();
        engine.StepFrame();
        mm = load.Root("MainManager")->GetComponent<game::MainManager>();
        saved = Find("UserDataManager")->GetComponent<game::UserDataManager>();
        panel = Find("Canvas/PanelBallPusher")->GetComponent<game::PanelBallPusher>();
        ASSERT_NE(mm, nullptr);
        ASSERT_NE(panel, nullptr);
    }

    static constexpr const char* kFairPlayButton = "Canvas/PanelBallPusher/PanelPlaying/FairPlaySlot/BtnFairPlay";

    // Records a failure but still returns null, so callers have to check the result.
    eng::GameObject* Find(const std::string& path) {
        eng::GameObject* found = engine.scene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // Throws because it must return a reference and gtest's ASSERT macros work only in void
    // functions; gtest reports the exception as a failure of the test.
    template <class T>
    T& Part(const std::string& path) {
        eng::GameObject* object = Find(path);
        T* part = object ? object->GetComponent<T>() : nullptr;
        if (!part) throw std::runtime_error(path + " has no such component");
        return *part;
    }
    bool Click(const std::string& path) { return Part<eng::Button>(path).Click(); }

    // Declared before the engine, so it is capturing before the engine is built and until after it
    // is destroyed.
    eng::LogCapture log;
    eng::Engine engine;
    eng::SceneLoadResult load;
    game::MainManager* mm = nullptr;
    game::UserDataManager* saved = nullptr;
    game::PanelBallPusher* panel = nullptr;
};

}  // namespace menustest
