// The browser's form of the ranking's HTTP client (ranking/HttpClient.h): requests go
// through the browser (emscripten's fetch, so the server must answer CORS) and never
// block. A request is known by its method, URL, headers and body: the first Send of
// it starts it and answers `waiting`; once its answer is in, the next Send of the
// same request takes that answer. The browser follows redirects only within the
// same origin's rules and checks certificates itself.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "ranking/HttpClient.h"

namespace game {
namespace {

struct Exchange {
    emscripten_fetch_t* fetch = nullptr;
    bool done = false;
    HttpResponse response;
    // What the browser reads while the request runs: kept alive with it.
    std::string method;
    std::string body;
    std::vector<std::string> headerText;
    std::vector<const char*> headerPointers;
};

struct Requests {
    std::map<std::string, std::unique_ptr<Exchange>> byKey;
};

void Finished(emscripten_fetch_t* fetch, bool ok) {
    auto* exchange = static_cast<Exchange*>(fetch->userData);
    exchange->done = true;
    exchange->response.status = fetch->status;
    if (fetch->data && fetch->numBytes > 0)
        exchange->response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    // An HTTP answer other than 2xx is still an answer; status 0 is none at all.
    if (!ok && fetch->status == 0) exchange->response.transportError = "the browser could not reach the server";
    exchange->fetch = nullptr;
    emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) { Finished(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finished(fetch, false); }

// "Name: value" as the two strings the fetch API takes.
void SplitHeader(const std::string& line, std::vector<std::string>& out) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return;
    size_t value = colon + 1;
    while (value < line.size() && line[value] == ' ') ++value;
    out.push_back(line.substr(0, colon));
    out.push_back(line.substr(value));
}

EM_JS(int, ParseUrl, (const char* url, char* scheme, char* host, char* path, int size), {
    try {
        var u = new URL(UTF8ToString(url));
        var h = u.hostname.toLowerCase();
        if (h.charAt(0) == '[') h = h.substring(1, h.length - 1);
        stringToUTF8(u.protocol.slice(0, -1).toLowerCase(), scheme, size);
        stringToUTF8(h, host, size);
        stringToUTF8(u.pathname || '/', path, size);
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

HttpClient::HttpClient(const HttpSettings& settings) : settings_(settings), transport_(new Requests) {}

HttpClient::~HttpClient() {
    auto* requests = static_cast<Requests*>(transport_);
    for (auto& [key, exchange] : requests->byKey)
        if (exchange->fetch) emscripten_fetch_close(exchange->fetch);  // cancels it; no callback follows
    delete requests;
}

HttpResponse HttpClient::Send(std::string_view method, const std::string& url, const std::vector<std::string>& headers,
                              const std::string& body) {
    HttpResponse response;
    if (interrupted_) {
        response.transportError = "request cancelled";
        return response;
    }
    UrlParts parts;
    if (!SplitUrl(url, parts) || (parts.scheme != "http" && parts.scheme != "https")) {
        response.transportError = "not an http or https URL";
        return response;
    }
    auto& byKey = static_cast<Requests*>(transport_)->byKey;
    std::string key = std::string(method) + ' ' + url + '\n' + body;
    for (const std::string& h : headers) key += '\n' + h;
    auto found = byKey.find(key);
    if (found != byKey.end() && found->second->done) {
        response = std::move(found->second->response);
        byKey.erase(found);
        if (response.body.size() > static_cast<size_t>(settings_.maxResponseBytes)) {
            response = HttpResponse();
            response.transportError = "answer too large";
        }
        return response;
    }
    response.waiting = true;
    response.transportError = "waiting for the answer";
    waited_ = true;
    if (found != byKey.end()) return response;  // still under way

    auto exchange = std::make_unique<Exchange>();
    exchange->method = std::string(method);
    exchange->body = body;
    for (const std::string& h : headers) SplitHeader(h, exchange->headerText);
    for (const std::string& t : exchange->headerText) exchange->headerPointers.push_back(t.c_str());
    exchange->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const size_t methodLength = std::min(exchange->method.size(), sizeof(attr.requestMethod) - 1);
    std::copy_n(exchange->method.c_str(), methodLength, attr.requestMethod);
    attr.requestMethod[methodLength] = '\0';
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(settings_.requestTimeoutMs);
    attr.requestHeaders = exchange->headerPointers.data();
    if (!exchange->body.empty()) {
        attr.requestData = exchange->body.data();
        attr.requestDataSize = exchange->body.size();
    }
    attr.userData = exchange.get();
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    Exchange* started = exchange.get();
    byKey.emplace(std::move(key), std::move(exchange));
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!started->done) started->fetch = fetch;  // a request refused at once has already finished
    return response;
}

bool HttpClient::SplitUrl(const std::string& url, UrlParts& parts) {
    constexpr int kSize = 2048;
    std::string scheme(kSize, '\0'), host(kSize, '\0'), path(kSize, '\0');
    if (!ParseUrl(url.c_str(), scheme.data(), host.data(), path.data(), kSize)) return false;
    parts.scheme = scheme.c_str();
    parts.host = host.c_str();
    parts.path = path.c_str();
    return !parts.scheme.empty() && !parts.host.empty();
}

}  // namespace game
