#pragma once
// The page's own means for what a desktop does with other programs and its network
// interfaces: opening an address in a new tab, and whether the browser is online.
#include <string>

namespace eng {

class WebPage {
public:
    // In a new tab, with no way back to this page (noopener).
    static void OpenUrl(const std::string& url);
    // The browser's own word (navigator.onLine): false means surely offline.
    static bool Online();
};

}  // namespace eng
