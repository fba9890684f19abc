#include "services/WebBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/Log.h"

extern char** environ;

namespace game {

namespace {

WebBrowser::Opener& InstalledOpener() {
    static WebBrowser::Opener opener;
    return opener;
}

// The address goes to the opener as one argument, never through a shell, so no
// character of it can run a command.
void OpenWithDesktop(const std::string& url) {
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        eng::Log::Info("WebBrowser: no desktop opener for " + url);
        return;
    }
    // xdg-open hands the address over and returns at once.
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

void WebBrowser::SetOpener(Opener opener) { InstalledOpener() = std::move(opener); }

void WebBrowser::OpenURL(const std::string& url) {
    eng::Log::Info("OpenURL " + url);
    if (const Opener& opener = InstalledOpener()) opener(url);
    else OpenWithDesktop(url);
}

}  // namespace game
