/*
 * Percent-encodes query values and recognises loopback hosts by their text alone, without asking a
 * name server.
 */
#include "ranking/HttpClient.h"

// The parts of the client that need no transport, shared by every build.
#include <algorithm>
#include <cctype>

namespace game {

std::string HttpClient::EscapeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            // Each byte is escaped by itself: a space, 0x20, gives %20, and a two-byte UTF-8
            // letter gives two escapes.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

bool HttpClient::IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    return host.size() > 4 && host.substr(0, 4) == "127." &&
           std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace game
