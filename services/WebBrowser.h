#pragma once
// Opens a web address in the device's browser (or the application that handles
// it). Only http and https addresses are opened: anything else (a file, a custom
// scheme, an argument in disguise) is refused. The desktop build hands the address
// to the desktop's opener as its one argument, never through a shell; a platform
// layer or a test installs its own opener, or only its own way of starting the
// desktop opener.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class WebBrowser {
public:
    WebBrowser() = delete;

    // The desktop's opener, looked up on the program search path.
    static constexpr const char* kDesktopOpener = "xdg-open";

    using Opener = std::function<void(const std::string& url)>;
    static void SetOpener(Opener opener);  // empty: back to the desktop opener

    // Starts the program argv[0] with the arguments argv (argv[0] included), without
    // a shell and without waiting for it; false when it could not be started.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetSpawner(Spawner spawner);  // empty: back to starting the process

    // An http or https address with a host after the "//", free of spaces and
    // control characters.
    static bool IsWebAddress(std::string_view url);

    static void OpenURL(const std::string& url);
};

}  // namespace game
