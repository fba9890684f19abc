#pragma once
// Where the game keeps its files: the per-user persistent data directory and the
// packaged resource root. Both are plain settings that the runner and tests set.
#include <string>

namespace eng {

class Application {
public:
    // Directory for save files, created on first use. Resolution order: the value
    // set by SetPersistentDataPath (command-line option), the environment variable
    // BALLPUSHER_DATA_DIR, $XDG_DATA_HOME/ballpusher, ~/.local/share/ballpusher.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // The same folder, resolved but not created.
    static const std::string& persistentDataPathSetting();
    // A file in the data directory was written in full. Where the platform keeps the
    // directory apart from the files the program sees (a browser page's storage), the
    // hook carries the change there; elsewhere there is none. Called on the writing thread.
    static void DataWritten();
    static void SetDataWrittenHook(void (*hook)());

    // Root folder of the packaged resources ("CSVData/News" lives under it): the
    // variable BALLPUSHER_RESOURCES, else an installed game's share/ballpusher/resources
    // beside its bin/, else the build's own.
    static const std::string& resourceRoot();
    static void SetResourceRoot(const std::string& path);

    // Folder holding the scene files ("scenes/<name>.json"): an installed game's
    // share/ballpusher/scenes, else the source tree's.
    static const std::string& sceneRoot();
    static void SetSceneRoot(const std::string& path);

    // The game asks to end; the window loop ends at the end of the frame.
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();

    // False when saves cannot be written to the persistent data folder (found at
    // start-up by whoever takes the folder's lock); the game says so on screen.
    static bool savesWritable();
    static void SetSavesWritable(bool writable);
};

}  // namespace eng
