// Opening web addresses: only http and https, handed to the desktop's opener as
// one argument.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "services/WebBrowser.h"

namespace {

using game::WebBrowser;
using Argv = std::vector<std::string>;

class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds `this`, so it must not stay installed once the fixture is gone;
        // TearDown replaces it with an empty function.
        WebBrowser::SetSpawner([this](const Argv& argv) {
            spawned.push_back(argv);
            return spawnWorks;
        });
    }
    void TearDown() override {
        WebBrowser::SetSpawner({});
        // Cleared for the whole suite because one test installs an opener that refers to a local
        // vector.
        WebBrowser::SetOpener({});
    }
    std::vector<Argv> spawned;
    bool spawnWorks = true;
};

TEST_F(WebBrowserTest, WebAddressGoesToTheDesktopOpenerAsItsOneArgument) {
    // Full of characters that a shell would split on or run. The test expects the same bytes back
    // as a single argument, so no quoting or shell may come between.
    const std::string tricky = "https://example.com/a?q=x;rm%20-rf&b=$(id)'\"`|";
    for (const std::string& url : {std::string("http://example.com"), std::string("HTTPS://Example.com/path"), tricky}) {
        SCOPED_TRACE(url);
        spawned.clear();
        WebBrowser::OpenURL(url);
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0], (Argv{"xdg-open", url}));
    }
}

TEST_F(WebBrowserTest, AnythingButAnHttpOrHttpsAddressIsRefused) {
    std::vector<std::string> opened;
    // The list covers a missing or wrong scheme, text that reads like a command option, an address
    // without a host, and spaces or control characters inside an otherwise good address.
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "--help",
        "-https://example.com",
        "example.com",
        "https://",
        "https:///etc/passwd",
        "httpx://example.com",
        "https://example.com/a b",
        "https://example.com/\n--new-window",
        "https://example.com/\x7f",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        eng::LogCapture log;
        WebBrowser::OpenURL(url);
        EXPECT_TRUE(log.Contains("OpenURL refused"));
        EXPECT_FALSE(WebBrowser::IsWebAddress(url));
    }
    EXPECT_TRUE(spawned.empty());

    // A platform opener is held to the same rule.
    WebBrowser::SetOpener([&opened](const std::string& url) { opened.push_back(url); });
    // With an opener set, the accepted address goes there and not to the spawner, which is why
    // `spawned` stays empty to the end.
    WebBrowser::OpenURL("file:///etc/passwd");
    WebBrowser::OpenURL("https://example.com/");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/"});
    EXPECT_TRUE(spawned.empty());
}

TEST_F(WebBrowserTest, MissingOpenerIsLogged) {
    // The spawner now reports failure, as if the desktop's program could not be started.
    spawnWorks = false;
    eng::LogCapture log;
    WebBrowser::OpenURL("https://example.com/");
    EXPECT_TRUE(log.Contains("no desktop opener for https://example.com/"));
}

}  // namespace
