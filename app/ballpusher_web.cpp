// The game in a browser page: the same scene and controller as the windowed game,
// with the page's canvas, pointer and audio. The page (and its tests) can read the
// state of play through the engine's status answer.
#include <chrono>
#include <cstdio>

#include "app/runner/SimRunner.h"
#include "core/MainManager.h"
#include "data/UserDataManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/web/WebPage.h"
#include "engine/web/WebStatus.h"
#include "engine/window/GameLoop.h"
#include "engine/window/WindowOptions.h"
#include "ranking/QuickRanking.h"
#include "services/Reachability.h"
#include "services/WebBrowser.h"

namespace {

void AddPlay(eng::Engine& engine, nlohmann::json& status) {
    const game::MainManager* mm = engine.scene().FindObjectOfType<game::MainManager>();
    if (!mm) return;
    int64_t balls = 0;
    for (const eng::GameObject* o : mm->m_ListBallObj) balls += o && o->activeSelf() ? 1 : 0;
    status["game_state"] = std::string(game::MainManager::GameStateName(mm->m_nGameState));
    status["menu_open"] = mm->m_objPanelMenu && mm->m_objPanelMenu->activeInHierarchy();
    status["balls_in_play"] = balls;
    status["auto_level"] = mm->g_AutoLevel;
    if (const game::UserDataManager* saved = mm->m_UserDataManager) {
        status["ball_pool"] = saved->m_nBallPool;
        status["in_ball_total"] = saved->m_nInBallTotal;
        status["get_ball_total"] = saved->m_nGetBallTotal;
    }
    if (const game::QuickRanking* ranking = game::QuickRanking::Instance) {
        status["ranking_counted"] = ranking->m_nSerchTotal;
        status["ranking_fetched"] = ranking->rankingDataList.size();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const eng::WindowOptions::Parsed parsed = eng::WindowOptions::Parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "ballpusher: %s\n", parsed.error.c_str());
        return 2;
    }
    demo::SimRunner::RegisterAllComponents();
    eng::WebStatus::SetProvider(&AddPlay);
    game::WebBrowser::SetOpener(&eng::WebPage::OpenUrl);
    // The browser's own word on being online stands for the network interfaces.
    game::Reachability::SetLister([] {
        std::vector<game::Reachability::InterfaceAddress> list;
        if (eng::WebPage::Online())
            list.push_back({"browser", true, false, game::Reachability::Family::IPv4, false});
        return list;
    });
    // Saves are written as they close (a page has one thread) and the browser copies
    // them to its storage afterwards, so a frame waits for no disk either way.
    return eng::GameLoop::Run(parsed.options, start);
}
