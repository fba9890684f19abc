#include "services/WebBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <thread>

#include "engine/Log.h"
#include "engine/Platform.h"

extern char** environ;

namespace game {

namespace {

WebBrowser::Opener& InstalledOpener() {
    static WebBrowser::Opener opener;
    return opener;
}

WebBrowser::Spawner& InstalledSpawner() {
    static WebBrowser::Spawner spawner;
    return spawner;
}

// The program runs on its own: some openers return at once, others only when the
// browser they started closes, so the game must not wait. A small thread collects
// the exit status so that no finished child lingers.
[[maybe_unused]] bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    pointers.reserve(args.size() + 1);
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, pointers.data(), environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

void OpenWithDesktop(const std::string& url) {
    const std::vector<std::string> argv = {WebBrowser::kDesktopOpener, url};
    const WebBrowser::Spawner& spawner = InstalledSpawner();
    bool started = false;
    if (spawner) started = spawner(argv);
    else if constexpr (eng::Platform::kDesktop) started = SpawnDetached(argv);
    if (!started) eng::Log::Info("WebBrowser: no desktop opener for " + url);
}

}  // namespace

void WebBrowser::SetOpener(Opener opener) { InstalledOpener() = std::move(opener); }

void WebBrowser::SetSpawner(Spawner spawner) { InstalledSpawner() = std::move(spawner); }

bool WebBrowser::IsWebAddress(std::string_view url) {
    static constexpr std::array<std::string_view, 2> kSchemes = {"http://", "https://"};
    bool web = false;
    for (std::string_view scheme : kSchemes)
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size() && url[scheme.size()] != '/') web = true;
    if (!web) return false;
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

void WebBrowser::OpenURL(const std::string& url) {
    // The refused address is not echoed: it may carry line breaks into the log.
    if (!IsWebAddress(url)) {
        eng::Log::Info("OpenURL refused: not an http or https address");
        return;
    }
    eng::Log::Info("OpenURL " + url);
    if (const Opener& opener = InstalledOpener()) opener(url);
    else OpenWithDesktop(url);
}

}  // namespace game
