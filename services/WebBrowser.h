#pragma once
// Opens a web address in the device's browser (or the application that handles
// it). The desktop build hands it to the desktop's opener; a platform layer or a
// test installs its own.
#include <functional>
#include <string>

namespace game {

class WebBrowser {
public:
    WebBrowser() = delete;

    using Opener = std::function<void(const std::string& url)>;
    static void SetOpener(Opener opener);  // empty: back to the desktop opener
    static void OpenURL(const std::string& url);
};

}  // namespace game
