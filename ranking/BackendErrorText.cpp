/*
 * Chooses the sentence for a failure by its code alone; the status message is not used. The one
 * code whose meaning depends on the context is settled first, then the table is searched, and a
 * general sentence showing the code covers the rest.
 */
#include "ranking/BackendErrorText.h"

#include <cstdint>

namespace game {

namespace {

// Holds a bare pointer, so `text` must outlive the table, as a string literal does.
struct CodeText {
    int32_t code;
    const char* text;
};

// By the codes of the Parse REST protocol, which both stores answer with.
constexpr CodeText kTexts[] = {
    {BackendStatus::kNoNetwork, "ネットワーク接続がありません。"},
    {BackendStatus::kOtherCause, "サーバーから正しい応答がありませんでした。"},
    {BackendStatus::kInternalServerError, "サーバーで問題が起きました。しばらくしてからお試し下さい。"},
    {BackendStatus::kConnectionFailed, "サーバーに接続できませんでした。通信環境の良い場所でお試し下さい。"},
    {BackendStatus::kObjectNotFound, "データが見つからないか、書き換える権限がありません。"},
    {BackendStatus::kInvalidQuery, "サーバーから正しい応答がありませんでした。"},
    {BackendStatus::kInvalidClassName, "サーバーから正しい応答がありませんでした。"},
    {BackendStatus::kInvalidJson, "サーバーから正しい応答がありませんでした。"},
    {BackendStatus::kOperationForbidden, "この操作は許可されていません。"},
    {BackendStatus::kTimeout, "サーバーの応答がありませんでした。しばらくしてからお試し下さい。"},
    {BackendStatus::kValidationError, "入力された内容は受け付けられませんでした。"},
    {BackendStatus::kRequestLimitExceeded, "混み合っています。しばらくしてからお試し下さい。"},
    {BackendStatus::kUsernameMissing, "ユーザー名を入力して下さい。"},
    {BackendStatus::kPasswordMissing, "パスワードを入力して下さい。"},
    {BackendStatus::kUsernameTaken, "このユーザー名はすでに使われています。"},
    {BackendStatus::kEmailTaken, "このメールアドレスはすでに使われています。"},
    {BackendStatus::kSessionMissing, "ログインし直して下さい。"},
    {BackendStatus::kInvalidSessionToken, "ログインの有効期限が切れました。もう一度ログインして下さい。"},
    {BackendStatus::kLinkedElsewhere, "このアカウントはほかの端末に結び付いています。"},
};

}  // namespace

// Meant for failures: kOk has no entry and would read as a communication error with code 0.
std::string BackendErrorText::Japanese(const BackendStatus& status, Context context) {
    // Must come before the search, since the table has 101 as well: Account gets the wrong name or
    // password sentence, Ranking the one about missing data.
    if (status.code == BackendStatus::kObjectNotFound && context == Context::Account)
        return "ユーザー名またはパスワードが正しくありません。";
    for (const CodeText& entry : kTexts)
        if (entry.code == status.code) return entry.text;
    return "通信エラーが起きました（コード" + std::to_string(status.code) + "）。";
}

}  // namespace game
