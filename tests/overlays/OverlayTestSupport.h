/*
 * Every test gets an engine of its own, but the resource root and the PackagedAssets cache belong
 * to the whole process. The constructor therefore redirects the one and clears the other, and the
 * destructor puts both back in order. The helpers build objects under the canvas, write files into
 * the folder and advance the engine.
 */
#pragma once
// Shared set-up of the overlay tests: an engine with a user-interface canvas and an
// empty resource folder, so that no packaged picture or model is found unless a
// test writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/components/Canvas.h"
#include "engine/components/CanvasGroup.h"
#include "engine/components/Image.h"
#include "engine/components/RectTransform.h"
#include "overlays/PackagedAssets.h"

namespace overlays_test {

class OverlayTest : public ::testing::Test {
protected:
    // The old root is saved in the initialiser, before the body replaces it. The cache is cleared
    // after the switch, so that nothing loaded from another root is handed out.
    OverlayTest() : previousRoot(eng::Application::resourceRoot()) {
        resourceDir = std::filesystem::temp_directory_path() /
                      ("overlays_test_" + std::to_string(::getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(resourceDir);
        std::filesystem::create_directories(resourceDir);
        eng::Application::SetResourceRoot(resourceDir.string());
        game::PackagedAssets::Clear();
        canvas = &engine.scene().CreateObject("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
    }
    // The engine is a member and so is still alive while this body runs; the root is restored
    // before its folder is deleted.
    ~OverlayTest() override {
        game::PackagedAssets::Clear();
        eng::Application::SetResourceRoot(previousRoot);
        std::filesystem::remove_all(resourceDir);
    }

    // Without a parent the object goes directly under the canvas.
    eng::GameObject& UiObject(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject& o = engine.scene().CreateObject(name, parent ? parent : canvas);
        o.AddComponent<eng::RectTransform>();
        return o;
    }
    eng::Image& Picture(const std::string& name, eng::GameObject* parent = nullptr) {
        return UiObject(name, parent).AddComponent<eng::Image>();
    }
    // Creates the folders on the way; the temporary stream closes the file before the function
    // returns.
    void WriteResource(const std::string& path, const std::string& content) {
        const auto file = resourceDir / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // The tests count 60 of these steps as one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFrame();
    }

    eng::Engine engine;
    eng::GameObject* canvas = nullptr;
    std::filesystem::path resourceDir;
    std::string previousRoot;
};

}  // namespace overlays_test
