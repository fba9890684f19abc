/*
 * Turns the server's JSON answers into status values and typed results, checking types, lengths
 * and ranges before anything is handed on. A body goes through Parse first, and the resulting
 * document then goes to the reader that fits the request; Error takes the raw body of a failed
 * request and parses it itself. Errors sent by the server keep their code where it is usable,
 * while answers of the wrong shape become kInvalidJson. When a reader fails, its output is either
 * emptied or left as it was.
 */
#include "ranking/ParseReply.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

namespace game {

namespace {

using nlohmann::json;

// These have members of their own in BackendObject, so they are taken out of its general fields.
constexpr const char* kIdentityKeys[] = {"objectId", "createdAt", "updatedAt", "ACL"};

BackendStatus Malformed(std::string what) {
    return BackendStatus::Error(BackendStatus::kInvalidJson, "malformed server answer: " + std::move(what));
}

// The text under `key` into `out` (left as it is when the key is absent or null);
// false when required and absent, or when anything but a short enough string.
bool ShortText(const json& object, const char* key, size_t maxLength, std::string& out, bool required) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return !required;
    if (!it->is_string()) return false;
    const std::string& text = it->get_ref<const std::string&>();
    // The length is in bytes, not characters, and is checked before copying; a text of exactly
    // maxLength passes.
    if (text.size() > maxLength) return false;
    out = text;
    return true;
}

// A server's text for the log: cut on a character boundary, control characters out.
std::string LogText(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), ParseReply::kMaxMessageLength));
    for (const char c : text) {
        if (out.size() >= ParseReply::kMaxMessageLength) break;
        // Without the cast, bytes of multi-byte characters could be negative where char is signed,
        // and would be blanked as control characters.
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7f ? ' ' : c;
    }
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
    return out;
}

BackendStatus ObjectFromJson(const json& item, BackendObject& object) {
    if (!item.is_object()) return Malformed("a result is not an object");
    // Absent optional texts leave the member unchanged, so this expects a freshly made object, as
    // Objects supplies.
    if (!ShortText(item, "objectId", ParseReply::kMaxIdLength, object.objectId, true) ||
        !ParseReply::ValidId(object.objectId))
        return Malformed("a result has no valid objectId");
    if (!ShortText(item, "createdAt", ParseReply::kMaxIdLength, object.createdAt, false) ||
        !ShortText(item, "updatedAt", ParseReply::kMaxIdLength, object.updatedAt, false))
        return Malformed("a result has an invalid time");
    // An object without an update time counts as last changed when it was created. Both stay empty
    // if the server sent neither.
    if (object.updatedAt.empty()) object.updatedAt = object.createdAt;
    // An ACL that is not an object is not an error; acl keeps its default, and the key is still
    // removed from the fields below.
    if (const auto acl = item.find("ACL"); acl != item.end() && acl->is_object()) object.acl = *acl;
    object.fields = item;
    for (const char* key : kIdentityKeys) object.fields.erase(key);
    return BackendStatus::Ok();
}

// An error object's code, when it is a real error code (zero or less would read as
// success or as one of our own codes), and its text.
BackendStatus ErrorFromObject(const json& reply, const std::string& fallback) {
    const auto error = reply.find("error");
    std::string message =
        error != reply.end() && error->is_string() ? LogText(error->get_ref<const std::string&>()) : fallback;
    if (message.empty()) message = fallback;  // a failure always says something in the log
    const auto code = reply.find("code");
    int64_t value = 0;
    // The unsigned case comes first because is_number_integer is true for unsigned numbers too.
    // Capping keeps a huge code from wrapping round to a negative or small value.
    if (code != reply.end() && code->is_number_unsigned())
        value = static_cast<int64_t>(std::min<uint64_t>(code->get<uint64_t>(), std::numeric_limits<int64_t>::max()));
    else if (code != reply.end() && code->is_number_integer())
        value = code->get<int64_t>();
    // Code 101 is kept. A missing code, 0, -1, the text "101" and 3000000000, which does not fit
    // 32 bits, all end up as kOtherCause.
    if (value <= 0 || value > std::numeric_limits<int32_t>::max()) value = BackendStatus::kOtherCause;
    return BackendStatus::Error(static_cast<int32_t>(value), message);
}

}  // namespace

bool ParseReply::ValidId(std::string_view id) {
    // The parameter is unsigned because std::isalnum is undefined for negative values other than
    // EOF.
    return !id.empty() && id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

BackendStatus ParseReply::Parse(std::string_view body, json& reply) {
    // Returning false from the callback drops only the part that is too deep, and parsing goes on.
    // The flag is what distinguishes such a trimmed document from a complete one.
    bool tooDeep = false;
    const json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t, json&) {
        if (depth <= static_cast<int>(kMaxDepth)) return true;
        tooDeep = true;
        return false;
    };
    // The last argument turns exceptions off, so a syntax error arrives as a discarded value.
    reply = json::parse(body.begin(), body.end(), limit, false);
    if (reply.is_discarded()) {
        reply = json();
        return BackendStatus::Error(BackendStatus::kInvalidJson, "the server's answer is not JSON");
    }
    if (tooDeep) {
        reply = json();
        return Malformed("nested too deeply");
    }
    return BackendStatus::Ok();
}

BackendStatus ParseReply::Error(long httpStatus, std::string_view body) {
    const std::string fallback = "HTTP " + std::to_string(httpStatus);
    json reply;
    // A body that is not a JSON object, such as a proxy's HTML page with status 502, gives
    // kOtherCause and the text "HTTP 502".
    if (!Parse(body, reply).ok() || !reply.is_object()) return BackendStatus::Error(BackendStatus::kOtherCause, fallback);
    return ErrorFromObject(reply, fallback);
}

BackendStatus ParseReply::Objects(const json& reply, size_t maxCount, std::vector<BackendObject>& results) {
    results.clear();
    if (!reply.is_object()) return Malformed("not an object");
    const auto found = reply.find("results");
    if (found == reply.end() || !found->is_array()) return Malformed("no results");
    // Checked before the vector is sized, so the answer cannot dictate how much is allocated.
    if (found->size() > maxCount) return Malformed("more results than asked for");
    // Read into a local list first: if the third of five entries is bad, the caller gets an empty
    // list, not two objects.
    std::vector<BackendObject> read(found->size());
    for (size_t i = 0; i < read.size(); ++i)
        if (BackendStatus status = ObjectFromJson((*found)[i], read[i]); !status.ok()) return status;
    results = std::move(read);
    return BackendStatus::Ok();
}

BackendStatus ParseReply::Count(const json& reply, int64_t& count) {
    count = 0;
    if (!reply.is_object()) return Malformed("not an object");
    const auto found = reply.find("count");
    if (found == reply.end() || !found->is_number_integer()) return Malformed("no count");
    // Each sign is tested in its own type, since converting a large unsigned value first would
    // make it negative. A count of 0 is valid; 5.0 is not an integer to the parser and was refused
    // above.
    if (found->is_number_unsigned() ? found->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                    : found->get<int64_t>() < 0)
        return Malformed("count out of range");
    count = found->get<int64_t>();
    return BackendStatus::Ok();
}

BackendStatus ParseReply::Saved(const json& reply, bool created, BackendObject& object) {
    if (!reply.is_object()) return Malformed("the answer to a save is not an object");
    // Collected in locals, so that a failed check leaves the caller's object untouched.
    std::string id;
    std::string createdAt;
    std::string updatedAt;
    // An id is required only after a creation. After an update it may be absent, and if present it
    // is checked for type and length but not copied.
    if (!ShortText(reply, "objectId", kMaxIdLength, id, created) || (created && !ValidId(id)))
        return Malformed("a created object has no valid objectId");
    // The required time switches with the request: createdAt for a creation, updatedAt for an
    // update.
    if (!ShortText(reply, "createdAt", kMaxIdLength, createdAt, created) ||
        !ShortText(reply, "updatedAt", kMaxIdLength, updatedAt, !created))
        return Malformed("a saved object has an invalid time");
    if (created) {
        object.objectId = id;
        object.createdAt = createdAt;
        // A new object takes its creation time here, even if the answer also carries an updatedAt.
        object.updatedAt = createdAt;
    } else {
        object.updatedAt = updatedAt;
    }
    return BackendStatus::Ok();
}

BackendStatus ParseReply::BatchItem(const json& item, bool created, BackendObject& object) {
    if (!item.is_object()) return Malformed("a batch answer is not an object");
    // Looked for first, so an item carrying both keys counts as failed.
    if (const auto error = item.find("error"); error != item.end()) {
        if (!error->is_object()) return Malformed("a batch error is not an object");
        return ErrorFromObject(*error, "batch request failed");
    }
    const auto success = item.find("success");
    if (success == item.end()) return Malformed("a batch answer has neither success nor error");
    return Saved(*success, created, object);
}

BackendStatus ParseReply::User(const json& reply, bool needsToken, BackendUser& user) {
    if (!reply.is_object()) return Malformed("the answer is not a user");
    // Starts from the known user, so an answer may omit what has not changed: an absent name keeps
    // the old one, and the id is required only when none is known yet.
    BackendUser read = user;
    if (!ShortText(reply, "objectId", kMaxIdLength, read.objectId, read.objectId.empty()) || !ValidId(read.objectId))
        return Malformed("a user has no valid objectId");
    if (!ShortText(reply, "username", kMaxUsernameLength, read.username, false))
        return Malformed("a user has an invalid name");
    // With needsToken the key itself must be present, so an old token in the copy cannot pass for
    // a new one; an empty token is refused as well.
    if (!ShortText(reply, "sessionToken", kMaxSessionLength, read.sessionToken, needsToken) ||
        (needsToken && read.sessionToken.empty()))
        return Malformed("a user has no valid session");
    user = std::move(read);
    return BackendStatus::Ok();
}

}  // namespace game
