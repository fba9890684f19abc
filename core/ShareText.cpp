/*
 * Puts together the texts a player can share, each a hashtag line, an optional message and the
 * store link, and turns a finished text into a link that carries it. The builders return the text
 * as it is read; ShareLink escapes all of it in one pass, so a text must not be escaped
 * beforehand.
 */
#include "core/ShareText.h"

namespace game {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

std::string HashtagLine() {
    std::string text(ShareText::kHashtag);
    text += '\n';
    return text;
}

}  // namespace

std::string ShareText::StoreLink() {
    std::string link(kStorePage);
    link += "?id=";
    link += EscapeQueryValue(kAppId);
    return link;
}

std::string ShareText::General() { return HashtagLine() + std::string(kGeneralSentence) + StoreLink(); }

std::string ShareText::JackpotWin(int64_t ballsGained) {
    return HashtagLine() + "BIGWIN! " + std::to_string(ballsGained) + "球獲得!\n" + StoreLink();
}

std::string ShareText::Plain() { return HashtagLine() + StoreLink(); }

std::string ShareText::ShareLink(std::string_view text) {
    std::string link(kShareIntent);
    link += "?text=";
    link += EscapeQueryValue(text);
    return link;
}

std::string ShareText::EscapeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // A char may be signed, and a negative value would index before kHex. As unsigned, byte
        // 0xE7 gives 14 and 7, hence "%E7".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

}  // namespace game
