// The readers of the Parse Server's answers on any bytes: the first byte picks the
// request the answer is read for (a page, a count, a save, a batch item, a sign-in,
// an error), the rest is the body. Each must end with a status, never a crash, and
// what it accepts must hold only values the game can use.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "ranking/ParseReply.h"
#include "ranking/QuickRanking.h"

namespace {

using game::BackendObject;
using game::BackendStatus;
using game::ParseReply;

void ReadPage(const nlohmann::json& reply) {
    std::vector<BackendObject> results;
    const BackendStatus status = ParseReply::Objects(reply, 500, results);
    FUZZ_CHECK(status.ok() || results.empty());
    for (const BackendObject& object : results) {
        FUZZ_CHECK(ParseReply::ValidId(object.objectId));
        FUZZ_CHECK(object.fields.is_object());
        std::string why;
        const std::optional<game::RankingData> record = game::QuickRanking::ToRankingData(object, 1, &why);
        FUZZ_CHECK(record.has_value() == why.empty());
        if (record) {
            FUZZ_CHECK(record->doubleupDigit >= 0 && record->doubleupDigit <= game::QuickRanking::kMaxDigit);
            FUZZ_CHECK(record->doubleupBase >= 0.0f && record->doubleupBase < 10000.0f);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t reader = data[0] % 6;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (reader == 5) {
        const BackendStatus error = ParseReply::Error(500, body);
        FUZZ_CHECK(!error.ok() && !error.message.empty());
        FUZZ_CHECK(error.message.size() <= ParseReply::kMaxMessageLength);
        return 0;
    }
    nlohmann::json reply;
    const BackendStatus parsed = ParseReply::Parse(body, reply);
    if (!parsed.ok()) {
        FUZZ_CHECK(!parsed.message.empty());
        return 0;
    }
    switch (reader) {
        case 0: ReadPage(reply); break;
        case 1: {
            int64_t count = -1;
            const BackendStatus status = ParseReply::Count(reply, count);
            FUZZ_CHECK(count >= 0 && (status.ok() || count == 0));
            break;
        }
        case 2: {
            BackendObject object;
            if (ParseReply::Saved(reply, true, object).ok()) FUZZ_CHECK(ParseReply::ValidId(object.objectId));
            break;
        }
        case 3: {
            BackendObject object;
            if (reply.is_array() && !reply.empty()) {
                const BackendStatus status = ParseReply::BatchItem(reply[0], true, object);
                FUZZ_CHECK(status.ok() ? ParseReply::ValidId(object.objectId) : status.code != BackendStatus::kOk);
            }
            break;
        }
        default: {
            game::BackendUser user;
            if (ParseReply::User(reply, true, user).ok()) {
                FUZZ_CHECK(ParseReply::ValidId(user.objectId));
                FUZZ_CHECK(!user.sessionToken.empty());
            }
            break;
        }
    }
    return 0;
}
