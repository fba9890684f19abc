// Replies of a server that is broken, hostile or of another version: each one a
// failed request with a reason, never a crash or a half-read result.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "ranking/ParseReply.h"
#include "ranking/QuickRanking.h"

namespace {

using game::BackendObject;
using game::BackendStatus;
using game::BackendUser;
using game::ParseReply;
using nlohmann::json;

// One value for each kind of answer, as they differ in what they require: a created object must
// bring its id, an updated one need not; a login must bring a session token, the query for the
// current user need not.
enum class Reader { Find, Count, Create, Update, Batch, LogIn, Me };

// Reads `body` as the answer to `reader`'s request; the status it ends with.
BackendStatus Read(Reader reader, const std::string& body) {
    json reply;
    BackendStatus status = ParseReply::Parse(body, reply);
    // Text that isn't JSON ends here, so the readers below meet only parsed values, though of any
    // type.
    if (!status.ok()) return status;
    switch (reader) {
        case Reader::Find: {
            std::vector<BackendObject> results;
            status = ParseReply::Objects(reply, 500, results);
            // Runs even when the status is a failure: whatever was put into the list must have a
            // valid id and must convert to a ranking record, however odd its fields are.
            for (const BackendObject& o : results) {
                EXPECT_TRUE(ParseReply::ValidId(o.objectId));
                (void)game::QuickRanking::ToRankingData(o, 1);
            }
            return status;
        }
        case Reader::Count: {
            // Starts at -1, so the check after it shows that Count leaves a usable number behind
            // even when it fails.
            int64_t count = -1;
            status = ParseReply::Count(reply, count);
            EXPECT_GE(count, 0);
            return status;
        }
        case Reader::Create:
        case Reader::Update: {
            BackendObject o;
            // An update already knows its object, so the id is given beforehand. A created object
            // starts without one and must take it from the reply.
            o.objectId = reader == Reader::Update ? "abc" : "";
            return ParseReply::Saved(reply, reader == Reader::Create, o);
        }
        case Reader::Batch: {
            // Checked before indexing: an answer that is not an array, or has no items, offers no
            // first item to read.
            if (!reply.is_array() || reply.empty()) return BackendStatus::Error(BackendStatus::kInvalidJson, "not a batch");
            BackendObject o;
            return ParseReply::BatchItem(reply[0], true, o);
        }
        case Reader::LogIn:
        case Reader::Me: {
            BackendUser user;
            return ParseReply::User(reply, reader == Reader::LogIn, user);
        }
    }
    // Each case above returns, so this is reached only with a value outside the enum.
    return status;
}

TEST(ParseReplyTest, AnswersOfTheWrongShapeFailTheRequest) {
    struct Case {
        Reader reader;
        std::string body;
    };
    // Every bracket is closed, so this is well formed and only its depth is extreme. It has to be
    // refused without exhausting the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Most bodies are valid JSON with one thing wrong, such as an id that is a number, empty,
    // contains a space or has 65 characters. 18446744073709551615 is the largest unsigned 64-bit
    // number and doesn't fit the signed count. The batch error with code 0 must still come out as
    // a failure.
    const Case cases[] = {
        {Reader::Find, R"({"results":[{"objectId":42}]})"},
        {Reader::Find, R"({"results":[{"objectId":"a","createdAt":1700000000}]})"},
        {Reader::Find, R"({"results":[{"objectId":"a b"}]})"},
        {Reader::Find, R"({"results":[{"objectId":""}]})"},
        {Reader::Find, R"({"results":[{"objectId":")" + std::string(65, 'a') + R"("}]})"},
        {Reader::Find, R"({"results":[7]})"},
        {Reader::Find, R"({"results":{"objectId":"a"}})"},
        {Reader::Find, R"({"results":[{"objectId":"a"})"},  // cut short
        {Reader::Find, R"(["not","an","object"])"},
        {Reader::Find, "{\"results\":[" + deep + "]}"},
        {Reader::Find, "\xff\xfe{}"},
        {Reader::Find, ""},
        {Reader::Count, R"({"count":"12"})"},
        {Reader::Count, R"({"count":-1})"},
        {Reader::Count, R"({"count":1.5})"},
        {Reader::Count, R"({"count":18446744073709551615})"},
        {Reader::Create, R"(["not","an","object"])"},
        {Reader::Create, R"({"createdAt":"2024-01-01T00:00:00.000Z"})"},
        {Reader::Create, R"({"objectId":7,"createdAt":"2024-01-01T00:00:00.000Z"})"},
        {Reader::Create, R"({"objectId":"abc","createdAt":1700000000})"},
        {Reader::Update, R"({"updatedAt":{"iso":"x"}})"},
        {Reader::Update, R"(null)"},
        {Reader::Batch, R"([{"error":"no"}])"},
        {Reader::Batch, R"([{"error":{"code":0,"error":"looks like success"}}])"},
        {Reader::Batch, R"([{"success":[1]}])"},
        {Reader::Batch, R"([{}])"},
        {Reader::LogIn, R"({"objectId":7})"},
        {Reader::LogIn, R"({"objectId":"u1"})"},
        {Reader::LogIn, R"({"objectId":"u1","sessionToken":""})"},
        {Reader::LogIn, R"({"objectId":"u1","sessionToken":"r:x","username":["a"]})"},
        {Reader::Me, R"({"username":"someone"})"},
    };
    for (const Case& c : cases) {
        const BackendStatus status = Read(c.reader, c.body);
        EXPECT_FALSE(status.ok()) << c.body.substr(0, 120);
        // Code and text are checked as well as ok(): a failure that carries the success code, or
        // no message, would leave callers with nothing to show.
        EXPECT_NE(status.code, BackendStatus::kOk) << c.body.substr(0, 120);
        EXPECT_FALSE(status.message.empty()) << c.body.substr(0, 120);
    }
}

// The counterpart to the refusals: ids may contain capitals, digits, "_" and "-", and one result
// is accepted where one was asked for.
TEST(ParseReplyTest, WellFormedAnswersAreRead) {
    json reply;
    ASSERT_TRUE(ParseReply::Parse(R"({"results":[{"objectId":"Ab9_-","createdAt":"t1","ACL":{"*":{"read":true}},
        "name":"n"}]})", reply).ok());
    std::vector<BackendObject> results;
    ASSERT_TRUE(ParseReply::Objects(reply, 1, results).ok());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].objectId, "Ab9_-");
    // The reply has no updatedAt, so the creation time is used in its place.
    EXPECT_EQ(results[0].updatedAt, "t1");
    EXPECT_EQ(results[0].fields, json({{"name", "n"}})) << "identity keys are not fields";
    EXPECT_FALSE(ParseReply::Objects(reply, 0, results).ok()) << "more results than asked for";

    BackendUser user;
    // Parse replaces the earlier content of reply, so the object can be reused.
    ASSERT_TRUE(ParseReply::Parse(R"({"objectId":"u1","sessionToken":"r:abc","username":"hanako"})", reply).ok());
    ASSERT_TRUE(ParseReply::User(reply, true, user).ok());
    EXPECT_EQ(user.username, "hanako");
    EXPECT_EQ(user.sessionToken, "r:abc");
}

// Codes below 1, or not whole numbers within 32 bits, become kOtherCause, and a missing or
// unusable text becomes the HTTP status. 4294967397 is 2^32 + 101: cut to 32 bits it would pass
// for the real code 101. Code and text are judged separately, so an empty text still keeps its
// 101.
TEST(ParseReplyTest, ErrorAnswersKeepRealCodesAndBoundedText) {
    struct Case {
        std::string body;
        int32_t code;
        std::string message;
    };
    const Case cases[] = {
        {R"({"code":101,"error":"Invalid username/password."})", 101, "Invalid username/password."},
        {R"({"code":0,"error":"zero"})", BackendStatus::kOtherCause, "zero"},
        {R"({"code":-5,"error":"negative"})", BackendStatus::kOtherCause, "negative"},
        {R"({"code":4294967397,"error":"wide"})", BackendStatus::kOtherCause, "wide"},
        {R"({"code":"101","error":7})", BackendStatus::kOtherCause, "HTTP 500"},
        {R"({"code":209,"error":"line\nbreak"})", 209, "line break"},
        {R"({"code":101,"error":""})", 101, "HTTP 500"},
        {"{\"code\":101,\"error\":\"\xe3\x81\"}", BackendStatus::kOtherCause, "HTTP 500"},  // not UTF-8: not JSON
        {"<html>Bad gateway</html>", BackendStatus::kOtherCause, "HTTP 500"},
        {R"({"code":1,"error":")" + std::string(5000, 'x') + R"("})", 1, std::string(ParseReply::kMaxMessageLength, 'x')},
    };
    for (const Case& c : cases) {
        // The status is 500 throughout, which is where the "HTTP 500" in the table comes from.
        const BackendStatus status = ParseReply::Error(500, c.body);
        EXPECT_EQ(status.code, c.code) << c.body.substr(0, 80);
        EXPECT_EQ(status.message, c.message) << c.body.substr(0, 80);
        EXPECT_FALSE(status.ok());
    }
}

// Mutations of real answers: flipped, cut, doubled and spliced bytes, values of the
// wrong type, deep nesting, huge numbers. Every reader must end with a status.
TEST(ParseReplyTest, HundredThousandMutatedAnswersNeverCrash) {
    // Covers the different shapes of answer: results, a count, a saved object, a batch, a user and
    // an error. One round count is a string on purpose, so odd field types reach the record
    // conversion as well.
    const std::vector<std::string> seeds = {
        R"({"results":[{"objectId":"a1","createdAt":"2024-01-01T00:00:00.000Z","name":"n","mobileID":"m",)"
        R"("doubleupBase":1.5,"doubleupDigit":2,"doubleupRoundNum":"3","doubleupCollectionNum":4}]})",
        R"({"count":1234,"results":[]})",
        R"({"objectId":"a1","createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-01T00:00:00.000Z"})",
        R"([{"success":{"objectId":"a1","createdAt":"t"}},{"error":{"code":137,"error":"dup"}}])",
        R"({"objectId":"u1","username":"hanako","sessionToken":"r:0123"})",
        R"({"code":101,"error":"Object not found."})",
    };
    // Fragments that break structure, types or ranges when inserted: brackets and quotes, numbers
    // too large for a double or for 64 bits, bytes that are not valid UTF-8, and ids that must be
    // refused.
    const std::vector<std::string> splices = {"[", "]", "{", "}", "\"", ",", ":", "null", "true", "-1e999", "1e308",
                                              "18446744073709551616", "\"nan\"", "\\u0000", "\xc0\xaf", "[[[[[[[[[[",
                                              "{\"objectId\":42}", "\"objectId\":\"\"", "NaN", "\"\xe2\x80\xae\""};
    // The seed is fixed and the numbers are taken with % instead of a library distribution, whose
    // results may differ between implementations. A failure therefore comes back on the next run.
    std::mt19937 random(20240613);
    const Reader readers[] = {Reader::Find, Reader::Count, Reader::Create, Reader::Update, Reader::Batch,
                              Reader::LogIn, Reader::Me};
    int rejected = 0;
    constexpr int kInputs = 100000;
    for (int n = 0; n < kInputs; ++n) {
        std::string body = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        // Stops once a cut or an erase has emptied the text, since the remainder by a size of 0 is
        // undefined.
        for (int e = 0; e < edits && !body.empty(); ++e) {
            const size_t at = random() % body.size();
            switch (random() % 5) {
                case 0: body[at] = static_cast<char>(random() % 256); break;
                case 1: body.resize(at); break;
                case 2: body.insert(at, splices[random() % splices.size()]); break;
                // Removes 1 to 8 bytes. Near the end fewer are left, and erase then simply stops
                // at the end.
                case 3: body.erase(at, 1 + random() % 8); break;
                default: body.insert(at, std::string(1 + random() % 64, '[')); break;
            }
        }
        // Chosen independently of the seed, so a login answer may well be read as a batch; that
        // mismatch is part of what is tested.
        const Reader reader = readers[random() % std::size(readers)];
        const BackendStatus status = Read(reader, body);
        // Success is allowed, as some edits leave a valid answer. A refusal must have a message,
        // and the failing body is printed so it can be replayed.
        if (!status.ok()) {
            ++rejected;
            ASSERT_FALSE(status.message.empty()) << body;
        }
        (void)ParseReply::Error(400, body);
    }
    // Guards the test itself: if most inputs were still accepted, the edits would be too mild to
    // show anything.
    EXPECT_GT(rejected, kInputs / 2) << "the mutations do break most answers";
}

}  // namespace
