/*
 * Both functions run inline JavaScript in the page; the URL crosses as a C string.
 */
#include "engine/web/WebPage.h"

#include <emscripten.h>

namespace eng {

void WebPage::OpenUrl(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}

bool WebPage::Online() { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; }

}  // namespace eng
