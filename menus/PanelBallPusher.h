#pragma once
// The panel over the playfield during play: the ball pool in full-width digits,
// the collection view with its pages, and a share button. The controller finds it
// under the canvas, sizes it and its playing area, and writes its debug text.
#include <cstdint>
#include <string>

#include "engine/Object.h"

namespace eng {
class Text;
}

namespace game {

class MainManager;
class UserDataManager;

class PanelBallPusher : public eng::ComponentOf<PanelBallPusher> {
public:
    static constexpr const char* kTypeName = "PanelBallPusher";
    static void Describe(eng::Fields<PanelBallPusher>& f);

    static constexpr int32_t kBallPoolDigits = 11;
    static constexpr int32_t kFirstCollectionPage = 2;
    static constexpr int32_t kLastCollectionPage = 5;

    MainManager* mm = nullptr;
    UserDataManager* ud = nullptr;
    eng::GameObject* m_TextBallPool = nullptr;  // carries the Text of the ball pool
    eng::GameObject* m_objPanelMenu = nullptr;
    eng::GameObject* m_objPanelCollection = nullptr;
    eng::GameObject* m_objPanelPlaying = nullptr;  // sized by the controller at start
    eng::Text* m_TextDebug = nullptr;              // the controller writes the game state here

    void Init() { UpdateTextBallPool(); }
    // Rewrites the pool text when the pool changed since the last call.
    void UpdateTextBallPool();

    void OnTouchCollection();
    void OnTouchCollectionL();
    void OnTouchCollectionR();
    void OnTouchCollectionBack();
    void OnTouchTweet();
    void OnClick(int32_t /*id*/) {}
    void ShowMultipleHiScore() {}
    void ShowCollection() {}
    void OnTouchStart() {}

    // The handlers that scene controls may name (ControllerButton); none for an
    // unknown name.
    using Handler = void (PanelBallPusher::*)();
    static Handler FindHandler(std::string_view name);

private:
    const UserDataManager* SavedData() const;
    void RefreshCollection();
    int64_t shownPool_ = 0;
    bool poolShown_ = false;
    const eng::Text* poolText_ = nullptr;
};

}  // namespace game
