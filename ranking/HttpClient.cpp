/*
 * Sends blocking HTTP requests over one libcurl handle kept between calls, and splits URLs with
 * libcurl's parser. Send sets up the handle, and during the transfer OnBody gathers the answer in
 * `received_` while OnProgress watches `interrupted_`. The handle and the buffer are shared, so a
 * client can run one Send at a time. An HTTP error status still counts as an answer;
 * `transportError` is for requests that got none.
 */
#include "ranking/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace game {

namespace {

// Called by the constructor and by SplitUrl, since either may be the first to use libcurl.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl does not copy the list, so it has to live until the transfer is over; the destructor
// frees it on every return path.
struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
};

struct CurlUrl {
    CURLU* handle = curl_url();
    ~CurlUrl() { curl_url_cleanup(handle); }
    std::string Get(CURLUPart part) const {
        char* value = nullptr;
        if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || !value) return {};
        std::string out(value);
        curl_free(value);
        return out;
    }
};

// Asked by libcurl while a transfer runs; a non-zero answer aborts it.
int OnProgress(void* interrupted, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // The cast must match the type of `interrupted_`, whose address Send passes as the callback's
    // data.
    return static_cast<const std::atomic<bool>*>(interrupted)->load() ? 1 : 0;
}

// The unsigned char parameter matters: tolower is undefined for negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

HttpClient::HttpClient(const HttpSettings& settings) : settings_(settings) {
    GlobalInit();
    transport_ = curl_easy_init();
}

HttpClient::~HttpClient() {
    if (transport_) curl_easy_cleanup(static_cast<CURL*>(transport_));
}

// libcurl hands over the body in pieces. With a limit of 1000 and 900 bytes held, a piece of 100
// still fits, while one of 200 returns 0 and Send reports "response too large".
size_t HttpClient::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* client = static_cast<HttpClient*>(self);
    const size_t bytes = size * count;
    if (client->received_.size() + bytes > static_cast<size_t>(client->settings_.maxResponseBytes))
        return 0;  // aborts the transfer
    client->received_.append(data, bytes);
    return bytes;
}

HttpResponse HttpClient::Send(std::string_view method, const std::string& url, const std::vector<std::string>& headers,
                              const std::string& body) {
    HttpResponse response;
    if (!transport_) {
        response.transportError = "no HTTP client";
        return response;
    }
    // Send does not clear the flag, so while it stays set every later request ends here.
    if (interrupted_) {
        response.transportError = "request cancelled";
        return response;
    }
    CURL* curl = static_cast<CURL*>(transport_);
    // Drops the previous request's options but keeps open connections for reuse.
    curl_easy_reset(curl);

    HeaderList headerList;
    for (const std::string& line : headers) headerList.list = curl_slist_append(headerList.list, line.c_str());
    const std::string verb(method);

    received_.clear();

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as its 3xx status, so the request's headers are not sent on to another
    // address.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for timeouts, which would affect the whole process and its
    // other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings_.requestTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.list);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str());
    // A POST or PUT without a body still sets one of length 0. libcurl keeps only the pointer to
    // the body, and the explicit size lets it contain zero bytes.
    if (!body.empty() || verb == "POST" || verb == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Progress calls are off by default; without this line OnProgress would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &interrupted_);

    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode result = curl_easy_perform(curl);
    // The handle outlives `errorText` and `headerList`, so both pointers are taken back before any
    // return.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);

    if (result != CURLE_OK) {
        // Tested first, so a failure while the flag is set reads as a cancellation whatever code
        // libcurl gave.
        if (interrupted_) response.transportError = "request cancelled";
        else if (result == CURLE_WRITE_ERROR) response.transportError = "response too large";
        else response.transportError = errorText[0] ? errorText : curl_easy_strerror(result);
        return response;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(received_);
    received_.clear();
    return response;
}

bool HttpClient::SplitUrl(const std::string& url, UrlParts& parts) {
    GlobalInit();
    CurlUrl parsed;
    if (!parsed.handle || curl_url_set(parsed.handle, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    parts.scheme = Lower(parsed.Get(CURLUPART_SCHEME));
    parts.host = Lower(parsed.Get(CURLUPART_HOST));
    // An IPv6 host arrives in brackets: `[::1]` becomes `::1`.
    if (parts.host.size() >= 2 && parts.host.front() == '[' && parts.host.back() == ']')
        parts.host = parts.host.substr(1, parts.host.size() - 2);
    parts.path = parsed.Get(CURLUPART_PATH);
    if (parts.path.empty()) parts.path = "/";
    return !parts.scheme.empty() && !parts.host.empty();
}

}  // namespace game
