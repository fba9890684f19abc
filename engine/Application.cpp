/*
 * Keeps the process-wide settings: the folders for saves, resources and scenes, the quit request,
 * whether saves can be written, and a hook run through DataWritten. Each folder is worked out on
 * first request and then remembered; a setter replaces it, and setting an empty path makes the
 * next request work it out again.
 */
#include "engine/Application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace eng {
namespace {

std::string g_dataPath;
std::string g_resourceRoot;
std::string g_sceneRoot;
bool g_quitRequested = false;
bool g_savesWritable = true;
void (*g_dataWritten)() = nullptr;

// The first variable that is set and not empty wins. The last resort is a relative folder, which
// depends on the working directory.
std::string DefaultDataPath() {
    if (const char* env = std::getenv("BALLPUSHER_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ballpusher";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ballpusher";
    return "ballpusher-data";
}

// An installed game keeps its files in <prefix>/share/ballpusher beside
// <prefix>/bin: found from the running program, wherever the package was unpacked.
std::string InstalledDataFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // Going up twice drops the program name and bin: /opt/game/bin/ballpusher leads to
    // /opt/game/share/ballpusher.
    const std::filesystem::path share = exe.parent_path().parent_path() / "share" / "ballpusher";
    // Without a resources folder there, the result is empty and callers use the paths set at
    // compile time.
    return std::filesystem::is_directory(share / "resources", ec) ? share.string() : std::string();
}

#ifndef BALLPUSHER_SOURCE_DIR
#define BALLPUSHER_SOURCE_DIR "."
#endif
#ifndef BALLPUSHER_RESOURCE_DIR
#define BALLPUSHER_RESOURCE_DIR BALLPUSHER_SOURCE_DIR "/resources"
#endif

}  // namespace

// Gives the path without touching the disk, unlike persistentDataPath, which creates the folder.
const std::string& Application::persistentDataPathSetting() {
    if (g_dataPath.empty()) g_dataPath = DefaultDataPath();
    return g_dataPath;
}

const std::string& Application::persistentDataPath() {
    persistentDataPathSetting();
    std::error_code ec;
    std::filesystem::create_directories(g_dataPath, ec);
    // Said once, and not at all when the folder was found unwritable at start-up
    // (that was said then): every save asks again.
    static std::string reported;
    // Remembering the path, not just a flag, means a different folder that fails later is still
    // reported. The path is returned even after a failure.
    if (ec && g_savesWritable && reported != g_dataPath) {
        reported = g_dataPath;
        Log::Error("cannot create data directory " + g_dataPath + ": " + ec.message());
    }
    return g_dataPath;
}

void Application::SetPersistentDataPath(const std::string& path) { g_dataPath = path; }

void Application::DataWritten() {
    if (g_dataWritten) g_dataWritten();
}

// A null hook turns the notification off.
void Application::SetDataWrittenHook(void (*hook)()) { g_dataWritten = hook; }

const std::string& Application::resourceRoot() {
    if (g_resourceRoot.empty()) {
        const char* env = std::getenv("BALLPUSHER_RESOURCES");
        const std::string installed = InstalledDataFolder();
        // The environment variable comes before an installed package, and that before the
        // compiled-in folder.
        g_resourceRoot = env && *env ? env : !installed.empty() ? installed + "/resources" : BALLPUSHER_RESOURCE_DIR;
    }
    return g_resourceRoot;
}

void Application::SetResourceRoot(const std::string& path) { g_resourceRoot = path; }

const std::string& Application::sceneRoot() {
    if (g_sceneRoot.empty()) {
        const std::string installed = InstalledDataFolder();
        g_sceneRoot = !installed.empty() ? installed + "/scenes" : BALLPUSHER_SOURCE_DIR "/scenes";
    }
    return g_sceneRoot;
}

void Application::SetSceneRoot(const std::string& path) { g_sceneRoot = path; }

// Only records the request, which stays set until ResetQuit.
void Application::Quit() { g_quitRequested = true; }
bool Application::quitRequested() { return g_quitRequested; }
void Application::ResetQuit() { g_quitRequested = false; }

bool Application::savesWritable() { return g_savesWritable; }
void Application::SetSavesWritable(bool writable) { g_savesWritable = writable; }

}  // namespace eng
