// The share links of the menus and the ranking boards, byte for byte, and their
// way to the desktop's opener.
#include <gtest/gtest.h>

#include "core/ShareText.h"
#include "services/WebBrowser.h"

namespace {

using game::ShareText;

// Text is percent-encoded byte by byte in UTF-8. `#` becomes %23, as a bare one would begin the
// link's fragment, and a line break becomes %0A. The full-width exclamation mark takes three
// bytes, %EF%BC%81, and the store address follows it with no line break.
constexpr const char* kGeneralLink =
    "https://twitter.com/intent/tweet?text=%23Zendavia%0A"
    "%E3%83%95%E3%82%A3%E3%83%BC%E3%83%AB%E3%83%89%E3%81%8B%E3%82%89JP%E3%81%BE%E3%81%A7%E7%B6%99%E3%81%8E%E7%9B%AE"
    "%E3%81%AA%E3%81%97%E3%81%AE%E3%82%AC%E3%83%81%E6%8A%BD%E9%81%B8%EF%BC%81"
    "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.Kestrune.Varnobix";
constexpr const char* kJackpotLink =
    "https://twitter.com/intent/tweet?text=%23Zendavia%0ABIGWIN%21%201234%E7%90%83%E7%8D%B2%E5%BE%97%21%0A"
    "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.Kestrune.Varnobix";
constexpr const char* kRankingLink =
    "https://twitter.com/intent/tweet?text=%23Zendavia%0A"
    "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.Kestrune.Varnobix";

TEST(ShareLinkTest, LinksOfTheThreeShareTextsAreExact) {
    const struct {
        const char* what;
        std::string text;
        const char* link;
    } cases[] = {
        {"general", ShareText::General(), kGeneralLink},
        {"jackpot", ShareText::JackpotWin(1234), kJackpotLink},
        {"ranking", "#Zendavia\nhttps://play.google.com/store/apps/details?id=com.Kestrune.Varnobix", kRankingLink},
        {"ranking through its helper", ShareText::Plain(), kRankingLink},
    };
    std::vector<std::vector<std::string>> spawned;
    // Records the command instead of starting a program. It holds a reference to the local
    // `spawned`, so it must be removed before that list goes out of scope.
    game::WebBrowser::SetSpawner([&spawned](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string link = ShareText::ShareLink(c.text);
        EXPECT_EQ(link, c.link);
        spawned.clear();
        game::WebBrowser::OpenURL(link);
        ASSERT_EQ(spawned.size(), 1u);
        // The link is one argument of its own, unchanged, after the opener's name.
        EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.link}));
    }
    game::WebBrowser::SetSpawner({});
}

TEST(ShareLinkTest, JackpotTextCarriesTheBallsGainedInDecimal) {
    // The tag line "#Zendavia" and its line break take 10 bytes, so the win text starts at offset
    // 10; zero balls are still written out.
    EXPECT_EQ(ShareText::JackpotWin(0).find("BIGWIN! 0球獲得!\n"), 10u);
    // Larger than 32 bits can hold, so a narrower count would show up as a different number.
    EXPECT_NE(ShareText::ShareLink(ShareText::JackpotWin(9876543210)).find("BIGWIN%21%209876543210%E7%90%83"),
              std::string::npos);
}

}  // namespace
