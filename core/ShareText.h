#pragma once
// The texts the player shares on the social network and the share links that carry
// them: the share-intent address with the text as its `text` query value, escaped
// from its UTF-8 bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class ShareText {
public:
    ShareText() = delete;

    static constexpr std::string_view kHashtag = "#Zendavia";
    static constexpr std::string_view kAppId = "com.Kestrune.Varnobix";
    static constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details";
    static constexpr std::string_view kShareIntent = "https://twitter.com/intent/tweet";
    static constexpr std::string_view kGeneralSentence = "フィールドからJPまで継ぎ目なしのガチ抽選！";

    // The application's page in the app store.
    static std::string StoreLink();
    // Hashtag line, the sentence, the store link (no line break before it).
    static std::string General();
    // Hashtag line, "BIGWIN! " with the balls gained and "球獲得!", a line break and
    // the store link.
    static std::string JackpotWin(int64_t ballsGained);
    // Hashtag line and the store link: the share text of the ranking boards.
    static std::string Plain();

    // The share-intent address that opens `text` for posting.
    static std::string ShareLink(std::string_view text);
    // `text` as a URL query value: unreserved characters stay, every other byte of
    // its UTF-8 form becomes %XX (upper-case hex), a space included.
    static std::string EscapeQueryValue(std::string_view text);
};

}  // namespace game
