#pragma once
// Blocking HTTP requests over libcurl for the backend client's worker thread. Only
// http and https are spoken, https with the peer's certificate and host name
// verified; redirects are not followed, so credentials never travel elsewhere.
// Every request is bounded in time and can be interrupted from another thread.
//
// In a browser page nothing may block: there Send starts the request through the
// browser and answers at once that the answer is on its way (`waiting`); the same
// request sent again once it has arrived gets that answer. The caller repeats its
// whole call until no request of it waits (BackendClient does).
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct HttpResponse {
    long status = 0;             // HTTP status; 0 when no answer arrived
    std::string body;
    std::string transportError;  // why no answer arrived; empty when one did
    bool waiting = false;        // not yet arrived (browser build): send the same request again later

    bool answered() const { return transportError.empty(); }
};

struct HttpSettings {
    long connectTimeoutMs = 5000;  // milliseconds to reach the server
    long requestTimeoutMs = 20000;  // milliseconds for the whole exchange
    long maxResponseBytes = 8L * 1024 * 1024;  // answers beyond this are cut off as failures (a full page is well below 1 MB)
};

class HttpClient {
public:
    explicit HttpClient(const HttpSettings& settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // `headers` are full header lines ("Name: value"). A non-empty body is sent as is.
    HttpResponse Send(std::string_view method, const std::string& url, const std::vector<std::string>& headers,
                      const std::string& body = {});

    // True when a Send since the last call answered `waiting`; clears the mark.
    bool TakeWaiting() { return std::exchange(waited_, false); }

    // Makes the running and every later request fail at once.
    void Interrupt() { interrupted_ = true; }
    bool interrupted() const { return interrupted_; }

    // `text` as a URL query value (RFC 3986 unreserved characters stay).
    static std::string EscapeQueryValue(std::string_view text);

    // The parts of an absolute URL; false when it is not one.
    struct UrlParts {
        std::string scheme;  // lower case
        std::string host;    // without brackets for IPv6
        std::string path;    // "/" when the URL has none
    };
    static bool SplitUrl(const std::string& url, UrlParts& parts);
    // True for hosts that name this machine (127.0.0.0/8, ::1, localhost).
    static bool IsLoopbackHost(std::string_view host);

private:
    // libcurl's sink for the answer; `self` is the client.
    static size_t OnBody(char* data, size_t size, size_t count, void* self);

    HttpSettings settings_;
    void* transport_ = nullptr;  // CURL*, or the browser's requests under way
    bool waited_ = false;
    std::atomic<bool> interrupted_{false};
    std::string received_;
};

}  // namespace game
