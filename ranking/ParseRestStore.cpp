/*
 * Turns store calls into HTTP requests to a Parse Server and leaves the reading of the answers to
 * ParseReply. Class operations and Upgrade go straight to Request; the other account calls go
 * through UserRequest, which adds the session headers and reads the user out of the reply. Request
 * is where the application's headers are added and where transport failures, error statuses and
 * good replies part ways, so callers look at `reply` only after an ok status. Class operations
 * check the class name before any path is built from it. The addresses used by all of them are
 * worked out once, in the constructor.
 */
#include "ranking/ParseRestStore.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "ranking/ParseReply.h"

namespace game {

namespace {

using nlohmann::json;

}  // namespace

ParseRestStore::ParseRestStore(const BackendConfig& config, const HttpSettings& http) : config_(config), http_(http) {
    // Paths are appended with their own leading '/', so a slash left at the end here would double
    // it in each URL.
    base_ = config_.serverURL;
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
    HttpClient::UrlParts parts;
    // A URL that does not split leaves host_ and mountPath_ empty and loopback_ false, so
    // needsNetwork() then answers true.
    if (HttpClient::SplitUrl(base_, parts)) {
        host_ = parts.host;
        loopback_ = HttpClient::IsLoopbackHost(parts.host);
        // With a server path of /parse, a batch target reads /parse/classes/Name; plain requests
        // get the same prefix from base_.
        mountPath_ = parts.path;
        while (mountPath_.size() > 1 && mountPath_.back() == '/') mountPath_.pop_back();
        // A lone "/" would make batch targets begin with "//classes".
        if (mountPath_ == "/") mountPath_.clear();
    }
}

std::string ParseRestStore::Describe() const { return "Parse Server at " + host_; }

// The name goes into URL paths unescaped, so only ASCII-style names pass: a letter first, then
// letters, digits or '_'. "Score_2" passes; "", "2Score" and "_User" do not.
bool ParseRestStore::ValidClassName(const std::string& name) {
    // The cast matters: a negative char passed to isalpha is undefined behaviour. The empty test
    // has to come before name[0] is looked at.
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// `path` and `query` are put into the URL as they are, so the caller escapes them. A null `body`
// sends an empty one. `reply` is handed to the parser only for a 2xx status; on the other ways out
// it stays as the caller gave it.
BackendStatus ParseRestStore::Request(const char* method, const std::string& path, const std::string& query,
                                      const json* body, json& reply, const std::vector<std::string>& extraHeaders) {
    // Checked before anything is sent, so unusable settings are reported as their own problem and
    // not as a connection failure.
    if (!config_.usable())
        return BackendStatus::Error(BackendStatus::kOtherCause, "backend settings: " + config_.problem);
    std::vector<std::string> headers = {"X-Parse-Application-Id: " + config_.applicationId,
                                        "Content-Type: application/json", "Accept: application/json"};
    // The client key is optional; without one the header is left out instead of being sent empty.
    if (!config_.clientKey.empty()) headers.push_back("X-Parse-Client-Key: " + config_.clientKey);
    headers.insert(headers.end(), extraHeaders.begin(), extraHeaders.end());
    const std::string url = base_ + path + (query.empty() ? "" : "?" + query);
    const HttpResponse response = http_.Send(method, url, headers, body ? body->dump() : std::string());
    // No answer at all has no HTTP status to judge, so this must come before the status check.
    if (!response.answered())
        return BackendStatus::Error(BackendStatus::kConnectionFailed, "connection failed: " + response.transportError);
    if (response.status < 200 || response.status >= 300) return ParseReply::Error(response.status, response.body);
    return ParseReply::Parse(response.body, reply);
}

// Builds "key=value" pairs joined by '&', with only the values escaped because the keys are fixed
// words. A count uses the filter alone and ignores the query's limit, skip and order.
std::string ParseRestStore::QueryString(const BackendQuery& query, bool countOnly) const {
    std::string out;
    auto add = [&out](const char* key, const std::string& value) {
        if (!out.empty()) out += '&';
        out += key;
        out += '=';
        out += HttpClient::EscapeQueryValue(value);
    };
    // Both filters end up in one object: equalTo {"a":1} with greaterThan {"objectId":"x"} gives
    // {"a":1,"objectId":{"$gt":"x"}}. A key present in both keeps only the greater-than condition.
    json where = query.equalTo.is_object() ? query.equalTo : json::object();
    if (query.greaterThan.is_object())
        for (const auto& [key, value] : query.greaterThan.items()) where[key] = {{"$gt", value}};
    if (!where.empty()) add("where", where.dump());
    if (countOnly) {
        // count=1 with limit=0 asks for the number of matches without any of the records.
        add("count", "1");
        add("limit", "0");
        return out;
    }
    // A negative limit means "not set" and leaves the page size to the server; 0 is a real limit
    // and is sent.
    if (query.limit >= 0) add("limit", std::to_string(query.limit));
    if (query.skip > 0) add("skip", std::to_string(query.skip));
    if (!query.order.empty()) add("order", query.order);
    return out;
}

BackendStatus ParseRestStore::Find(const BackendQuery& query, std::vector<BackendObject>& results) {
    // Cleared first, so a failed request does not leave an earlier call's records behind.
    results.clear();
    if (!ValidClassName(query.className))
        return BackendStatus::Error(BackendStatus::kInvalidClassName, "invalid class name");
    json reply;
    BackendStatus status = Request("GET", "/classes/" + query.className, QueryString(query, false), nullptr, reply);
    if (!status.ok()) return status;
    // The same limit that was sent bounds what is accepted back; an unset one is taken as
    // kDefaultLimit.
    const size_t asked = static_cast<size_t>(query.limit >= 0 ? query.limit : BackendQuery::kDefaultLimit);
    return ParseReply::Objects(reply, asked, results);
}

BackendStatus ParseRestStore::Count(const BackendQuery& query, int64_t& count) {
    count = 0;
    if (!ValidClassName(query.className))
        return BackendStatus::Error(BackendStatus::kInvalidClassName, "invalid class name");
    json reply;
    BackendStatus status = Request("GET", "/classes/" + query.className, QueryString(query, true), nullptr, reply);
    if (!status.ok()) return status;
    return ParseReply::Count(reply, count);
}

// An empty token gives no header at all, so the request goes out without a session.
std::vector<std::string> ParseRestStore::SessionHeader(const std::string& sessionToken) {
    if (sessionToken.empty()) return {};
    return {"X-Parse-Session-Token: " + sessionToken};
}

BackendStatus ParseRestStore::Save(const std::string& className, BackendObject& object,
                                   const std::string& sessionToken) {
    if (!ValidClassName(className)) return BackendStatus::Error(BackendStatus::kInvalidClassName, "invalid class name");
    json reply;
    // An empty id means the object is new: POST to the class. Otherwise PUT to the object's own
    // path. Kept in a variable because the reply has to be read by the same choice.
    const bool create = object.objectId.empty();
    const std::string path = "/classes/" + className + (create ? "" : "/" + HttpClient::EscapeQueryValue(object.objectId));
    json body = object.fields;
    // The ACL travels as an ordinary key of the body. A null one is left out, so an update does
    // not touch the stored ACL.
    if (!object.acl.is_null()) body["ACL"] = object.acl;
    BackendStatus status = Request(create ? "POST" : "PUT", path, {}, &body, reply, SessionHeader(sessionToken));
    if (!status.ok()) return status;
    return ParseReply::Saved(reply, create, object);
}

// Sends the objects in groups of kBatchSize, one request after another and without a session
// token: 120 objects go as 50, 50 and 20. An empty list sends nothing and is ok. The first failure
// ends the call, and groups already accepted stay saved.
BackendStatus ParseRestStore::SaveAll(const std::string& className, std::vector<BackendObject>& objects) {
    if (!ValidClassName(className)) return BackendStatus::Error(BackendStatus::kInvalidClassName, "invalid class name");
    const std::string classPath = mountPath_ + "/classes/" + className;
    for (size_t first = 0; first < objects.size(); first += kBatchSize) {
        const size_t end = std::min(objects.size(), first + kBatchSize);
        json requests = json::array();
        for (size_t i = first; i < end; ++i) {
            const BackendObject& o = objects[i];
            json item = o.fields;
            if (!o.acl.is_null()) item["ACL"] = o.acl;
            // Each entry is a small request of its own, whose path is counted from the server's
            // root, hence classPath with the mount path in front.
            requests.push_back({{"method", o.objectId.empty() ? "POST" : "PUT"},
                                {"path", o.objectId.empty() ? classPath : classPath + "/" + o.objectId},
                                {"body", std::move(item)}});
        }
        const json body = {{"requests", std::move(requests)}};
        json reply;
        BackendStatus status = Request("POST", "/batch", {}, &body, reply);
        if (!status.ok()) return status;
        // Answers are matched to objects by position alone, so a reply of another length cannot be
        // assigned and is refused whole. This also keeps reply[i - first] in range.
        if (!reply.is_array() || reply.size() != end - first)
            return BackendStatus::Error(BackendStatus::kInvalidJson, "the server's batch answer does not match");
        for (size_t i = first; i < end; ++i) {
            // The id still has its value from before the request, so its emptiness tells a create
            // from an update once more.
            BackendStatus item = ParseReply::BatchItem(reply[i - first], objects[i].objectId.empty(), objects[i]);
            if (!item.ok()) return item;
        }
    }
    return BackendStatus::Ok();
}

BackendStatus ParseRestStore::Delete(const std::string& className, const std::string& objectId,
                                     const std::string& sessionToken) {
    if (!ValidClassName(className)) return BackendStatus::Error(BackendStatus::kInvalidClassName, "invalid class name");
    json reply;
    // The reply's content is not used, but it still has to parse as JSON for the delete to count
    // as ok.
    return Request("DELETE", "/classes/" + className + "/" + HttpClient::EscapeQueryValue(objectId), {}, nullptr, reply,
                   SessionHeader(sessionToken));
}

// The installation id is the anonymous identity: signing in again with the same one leads to the
// same account.
BackendStatus ParseRestStore::LogInAnonymously(const std::string& installationId, BackendUser& user) {
    const json body = {{"authData", {{"anonymous", {{"id", installationId}}}}}};
    user = BackendUser{};
    BackendStatus status = UserRequest("POST", "/users", &body, {}, user);
    // Set after the request because UserRequest works on a freshly reset user; a failure leaves it
    // false.
    user.anonymous = status.ok();
    return status;
}

// `user` must already hold the objectId and session token of the account to change. The answer is
// read into a copy, so on any failure `user` keeps its old state.
BackendStatus ParseRestStore::Upgrade(const std::string& username, const std::string& password, BackendUser& user) {
    // Unlinking the anonymous sign-in makes it an ordinary account.
    const json body = {{"username", username}, {"password", password}, {"authData", {{"anonymous", nullptr}}}};
    json reply;
    std::vector<std::string> headers = SessionHeader(user.sessionToken);
    BackendStatus status = Request("PUT", "/users/" + HttpClient::EscapeQueryValue(user.objectId), {}, &body, reply,
                                   headers);
    if (!status.ok()) return status;
    // A new password ends the account's sessions; the answer carries the one to go on with.
    BackendUser changed = user;
    // The token is not demanded here, since the account already has one to go on with.
    if (status = ParseReply::User(reply, false, changed); !status.ok()) return status;
    user = std::move(changed);
    user.username = username;
    user.anonymous = false;
    return status;
}

// An empty `sessionToken` marks a sign-up or log-in, whose answer must then carry a token. With a
// token given, the answer may omit it.
BackendStatus ParseRestStore::UserRequest(const char* method, const std::string& path, const json* body,
                                          const std::string& sessionToken, BackendUser& user, bool readsUser) {
    std::vector<std::string> headers = {"X-Parse-Revocable-Session: 1"};
    if (!sessionToken.empty()) headers.push_back("X-Parse-Session-Token: " + sessionToken);
    json reply;
    BackendStatus status = Request(method, path, {}, body, reply, headers);
    if (!status.ok() || !readsUser) return status;
    // Keeps the token the request was made with, so a user read back without one can still be used
    // for further requests.
    if (user.sessionToken.empty()) user.sessionToken = sessionToken;
    return ParseReply::User(reply, sessionToken.empty(), user);
}

BackendStatus ParseRestStore::SignUp(const std::string& username, const std::string& password, BackendUser& user) {
    const json body = {{"username", username}, {"password", password}};
    user = BackendUser{};
    user.username = username;
    return UserRequest("POST", "/users", &body, {}, user);
}

BackendStatus ParseRestStore::LogIn(const std::string& username, const std::string& password, BackendUser& user) {
    // In the body, not the query string: a URL may end up in a proxy's log.
    const json body = {{"username", username}, {"password", password}};
    user = BackendUser{};
    return UserRequest("POST", "/login", &body, {}, user);
}

// `user` is cleared before the token is read, so `sessionToken` must not refer to a string inside
// `user`.
BackendStatus ParseRestStore::CurrentUser(const std::string& sessionToken, BackendUser& user) {
    user = BackendUser{};
    return UserRequest("GET", "/users/me", nullptr, sessionToken, user);
}

BackendStatus ParseRestStore::LogOut(const std::string& sessionToken) {
    const json body = json::object();
    BackendUser ignored;
    // The last argument skips reading a user from the answer, so `ignored` stays empty and only
    // the status counts.
    return UserRequest("POST", "/logout", &body, sessionToken, ignored, false);
}

}  // namespace game
