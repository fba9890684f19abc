// The windowed game as a process: told to stop (SIGTERM, as the system does at log
// out) it saves before it goes; while it runs a second copy on its data folder is
// refused with a sentence saying why; killed outright, its lock is taken over.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/DataFolderLock.h"
#include "tests/support/ScratchDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Output {
    int status = -1;
    std::string text;
};

// Runs a command through the shell and collects what it printed.
Output Capture(const std::string& command) {
    Output out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) out.text += buf;
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

class QuitProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        data = folder.path / "data";
    }
    void TearDown() override {
        if (window > 0) {
            if (const pid_t game = GamePid(); game > 0) ::kill(game, SIGKILL);
            int status = 0;
            ::waitpid(window, &status, 0);
        }
    }

    // The game in a window of a virtual display, playing at the fastest fire.
    void OpenWindow() {
        const std::string command = "exec xvfb-run -a -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 '" BALLPUSHER_BINARY_DIR
                                    "/ballpusher' --scene game --mute --verbose --auto 7 --data-dir '" + data.string() + "' > '" +
                                    (folder.path / "window.log").string() + "' 2>&1";
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        ASSERT_EQ(::posix_spawn(&window, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    }
    // The game's own process, from the pid it writes into the data folder's lock.
    pid_t GamePid() const {
        std::ifstream in(data / eng::DataFolderLock::kFileName);
        long pid = 0;
        return in >> pid ? static_cast<pid_t>(pid) : 0;
    }
    bool WaitForGame() {
        for (int i = 0; i < 1200 && GamePid() <= 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return GamePid() > 0;
    }
    // Normal play has begun once the controller has collected the wheels.
    bool WaitForPlay() {
        for (int i = 0; i < 1200; ++i) {
            if (WindowLog().find("UpdateGameInit") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    int WaitForWindowToEnd() {
        int status = 0;
        for (int i = 0; i < 600; ++i) {
            if (::waitpid(window, &status, WNOHANG) == window) {
                window = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -2;
    }
    std::string WindowLog() const {
        std::ifstream in(folder.path / "window.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    Output Runner(const std::string& extra = "") const {
        return Capture("'" BALLPUSHER_BINARY_DIR "/ballpusher-sim' --scene game --seconds 1 --no-referee --json --data-dir '" +
                       data.string() + "' " + extra);
    }

    testsupport::ScratchDir folder;
    fs::path data;
    pid_t window = 0;
};

TEST_F(QuitProcessTest, StoppedItSavesAndWhileItRunsASecondCopyIsRefused) {
    OpenWindow();
    ASSERT_TRUE(WaitForGame()) << WindowLog();
    const Output second = Runner();
    EXPECT_EQ(second.status, 6) << second.text;
    EXPECT_NE(second.text.find("in use by another copy of the game"), std::string::npos) << second.text;
    ASSERT_TRUE(WaitForPlay()) << WindowLog();
    std::this_thread::sleep_for(std::chrono::seconds(3));  // some shots from the pool
    ASSERT_EQ(::kill(GamePid(), SIGTERM), 0);
    EXPECT_EQ(WaitForWindowToEnd(), 0) << WindowLog();
    // The next copy starts from what the window saved as it went.
    const Output next = Runner();
    ASSERT_EQ(next.status, 0) << next.text;
    const nlohmann::json report = nlohmann::json::parse(next.text.substr(next.text.find('{')));
    EXPECT_LT(report.value("ball_pool_at_start", 1000), 1000) << "the shots fired are saved";
}

TEST_F(QuitProcessTest, ALockLeftByAKilledGameIsTakenOver) {
    OpenWindow();
    ASSERT_TRUE(WaitForGame()) << WindowLog();
    ASSERT_EQ(::kill(GamePid(), SIGKILL), 0);
    WaitForWindowToEnd();
    const Output next = Runner();
    EXPECT_EQ(next.status, 0) << next.text;
}

}  // namespace
