/*
 * Keeps objects, users and sessions in one SQLite file and answers queries, saves and log-ins with
 * a BackendStatus. The calls that start an operation run Open first, which opens the file on first
 * use and brings its tables up to date; the helpers Insert, Update, SessionUser and NewSession
 * rely on their caller having done so. Query conditions become SQL text with placeholders in
 * BuildSql, and Find and Count bind the values in the same order. Signing up and logging in end in
 * NewSession, which gives the caller a token and stores only its hash; later calls hash the token
 * again to find the session.
 */
#include "ranking/LocalStore.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/Application.h"
#include "engine/Platform.h"
#include "ranking/ParseReply.h"

namespace game {

namespace {

using nlohmann::json;

// Runs as a transaction commits, before its pages are written: the platform's copy
// of the data folder (a browser page's storage) starts only after the program has
// returned, when the file is whole again.
int Committed(void*) {
    eng::Application::DataWritten();
    return 0;  // the commit goes ahead
}

// On a desktop several copies of the game may read the folder while one writes (the
// write-ahead log lets them); a page is alone with its file, and its storage copies
// whole files, which the rollback journal leaves complete at every commit.
constexpr const char* kJournalMode = eng::Platform::kDesktop ? "PRAGMA journal_mode=WAL;" : "PRAGMA journal_mode=DELETE;";

// Runs at every open, so each statement has to accept a table that is already there. IF NOT EXISTS
// leaves an older table as it is: a column added here must also be added in Migrate. The tables
// keep their implicit rowid, which BuildSql uses as the default order.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS objects (
  class TEXT NOT NULL,
  objectId TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL,
  data TEXT NOT NULL,
  acl TEXT,
  PRIMARY KEY (class, objectId)
);
CREATE TABLE IF NOT EXISTS users (
  objectId TEXT PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  passwordHash TEXT NOT NULL,
  createdAt TEXT NOT NULL,
  anonymousId TEXT
);
CREATE TABLE IF NOT EXISTS sessions (
  tokenHash TEXT PRIMARY KEY,
  userId TEXT NOT NULL REFERENCES users(objectId) ON DELETE CASCADE,
  createdAt TEXT NOT NULL
);
)sql";

// These live in columns of their own, while other keys live inside the JSON text in `data`. A name
// listed here must be a real column of `objects`, since KeyExpression puts it into the SQL
// unchanged.
constexpr const char* kIdColumns[] = {"objectId", "createdAt", "updatedAt"};

// sodium_init gives 0 on the first success and 1 when the library is already running, so both
// count as ready. The static makes one attempt for the whole process; a failure is remembered.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Keys are spliced into SQL text, where no placeholder can stand for a column or for the order, so
// this check has to come before KeyExpression. Letters, digits and underscores cannot end the
// quoted JSON path; an empty key is refused.
bool ValidKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

bool IsIdColumn(std::string_view key) {
    return std::any_of(std::begin(kIdColumns), std::end(kIdColumns), [key](const char* c) { return key == c; });
}

// A key as an SQL expression over one row: the identity columns, or the JSON value.
std::string KeyExpression(const std::string& key) {
    // For example "createdAt" stays as it is, and "score" becomes json_extract(data, '$.score'),
    // which is NULL when the object has no such field.
    return IsIdColumn(key) ? key : "json_extract(data, '$." + key + "')";
}

std::string RandomText(size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out(length, 'A');
    // sizeof counts the closing zero of the alphabet, so one is taken off to leave 62 characters.
    // randombytes_uniform picks each of them with equal chance, which a plain remainder would not.
    for (char& c : out) c = kAlphabet[randombytes_uniform(sizeof(kAlphabet) - 1)];
    return out;
}

// The token is 32 random bytes written as 64 hex digits behind "l:", 66 characters in all. The
// extra byte in `hex` holds the zero that sodium_bin2hex writes at the end.
std::string NewSessionToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return std::string("l:") + hex;
}

// The hash has no salt or key, so the same token gives the same text every time and a session can
// be found with a plain equality on tokenHash. Changing the hash would orphan every stored
// session.
std::string TokenHash(const std::string& token) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

// UTC time with fixed-width, zero-padded fields, so that comparing or sorting the texts in SQL
// follows time. The remainder keeps only the milliseconds within the second: 5007 ms after the
// epoch ends in "05.007Z".
std::string Now() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return text;
}

// A hash made once, so that a log-in for an unknown name costs as much as one for a
// known name and does not tell which names exist.
const std::string& DecoyHash() {
    static const std::string hash = [] {
        char out[crypto_pwhash_STRBYTES] = {};
        const std::string decoy = RandomText(16);
        if (crypto_pwhash_str(out, decoy.data(), decoy.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            return std::string();  // verifying against an empty hash fails, as it should
        return std::string(out);
    }();
    return hash;
}

// The stored text carries its own salt and cost settings, so nothing else is needed to check a
// password. Text that is no valid hash, the empty one included, gives false.
bool VerifyPassword(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace

// One prepared statement, finalized with its scope.
class LocalStore::Statement {
public:
    // A failed prepare leaves stmt_ null. Callers test ok() before they bind or step, and turn a
    // failure into SqlError at once, while the connection still holds the message.
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    // Placeholders count from 1, result columns from 0. SQLITE_TRANSIENT makes SQLite take its own
    // copy of the text, so callers may pass temporaries such as TokenHash(token).
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    // A JSON scalar as SQLite compares it with json_extract's results.
    void BindJson(int index, const json& value) {
        // The type bound matters, because SQLite never finds a number equal to a text here. A JSON
        // true is bound as 1, which is what json_extract returns for it.
        if (value.is_string()) Bind(index, value.get<std::string>());
        else if (value.is_boolean()) Bind(index, static_cast<int64_t>(value.get<bool>()));
        else if (value.is_number_integer()) Bind(index, value.get<int64_t>());
        else if (value.is_number()) sqlite3_bind_double(stmt_, index, value.get<double>());
        else if (value.is_null()) sqlite3_bind_null(stmt_, index);
        else Bind(index, value.dump());
    }
    int Step() { return sqlite3_step(stmt_); }
    // The length comes from SQLite and not from a closing zero, so text with zero bytes inside
    // stays whole. A NULL column gives an empty string; call Null to tell the two apart.
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool Null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    void BindNull(int index) { sqlite3_bind_null(stmt_, index); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Only remembers the path; the file is opened, or created, by the first operation that needs it.
LocalStore::LocalStore(std::string path) : path_(std::move(path)) {}

LocalStore::~LocalStore() {
    if (db_) sqlite3_close_v2(db_);
}

// Reads the message of the latest failure on the connection, so call it before any other SQLite
// call and before the connection is closed.
BackendStatus LocalStore::SqlError(const char* what) const {
    return BackendStatus::Error(BackendStatus::kInternalServerError,
                                std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
}

BackendStatus LocalStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return BackendStatus::Ok();
    // SQLite allocates the message, so it is freed only after the status has been built from it.
    // It can be null, hence the fallback text.
    BackendStatus status = BackendStatus::Error(BackendStatus::kInternalServerError, error ? error : "SQL failed");
    sqlite3_free(error);
    return status;
}

// db_ is non-null only once everything below has succeeded, which is why the first line may take
// it as proof of a usable store. Each failure closes the connection and resets db_, so the next
// operation tries again from the start.
BackendStatus LocalStore::Open() {
    if (db_) return BackendStatus::Ok();
    if (!SodiumReady()) return BackendStatus::Error(BackendStatus::kInternalServerError, "libsodium did not start");
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. The message is read from
        // it first, and it still has to be closed.
        BackendStatus status = SqlError("cannot open the embedded store");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return status;
    }
    // Waits up to five seconds for another copy of the game to release its lock before a statement
    // fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_commit_hook(db_, &Committed, nullptr);
    // SQLite keeps the foreign key setting per connection, so it is turned on at each open;
    // without it the cascade from users to sessions would not happen. The schema comes last, and
    // Migrate needs its tables to exist.
    for (const char* sql : {kJournalMode, "PRAGMA foreign_keys=ON;", kSchema}) {
        if (BackendStatus status = Exec(sql); !status.ok()) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return status;
        }
    }
    if (BackendStatus status = Migrate(); !status.ok()) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return status;
    }
    return BackendStatus::Ok();
}

// Files written before records had owners lack the columns for them.
BackendStatus LocalStore::Migrate() {
    const std::pair<const char*, const char*> columns[] = {{"objects", "acl"}, {"users", "anonymousId"}};
    for (const auto& [table, column] : columns) {
        // A table name cannot be a bound value here, so it is joined into the text; it comes from
        // the fixed list above, not from a caller. A row in the answer means the column is
        // present.
        Statement info(db_, std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?");
        if (!info.ok()) return SqlError("cannot read the embedded store's layout");
        info.Bind(1, std::string(column));
        if (info.Step() == SQLITE_ROW) continue;
        const std::string alter = std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " TEXT;";
        if (BackendStatus status = Exec(alter.c_str()); !status.ok()) return status;
    }
    // Has to follow the loop, since an older file gains anonymousId only there. A unique index in
    // SQLite lets many rows hold NULL, so accounts without an installation id do not collide,
    // while one id belongs to at most one account.
    return Exec("CREATE UNIQUE INDEX IF NOT EXISTS users_anonymous ON users(anonymousId);");
}

namespace {

// The WHERE and ORDER BY clauses of a query, with the values to bind in order.
struct SqlQuery {
    std::string where = " WHERE class = ?";
    // Points into the BackendQuery given to BuildSql, which must stay alive and unchanged until
    // the values are bound. Each pointer matches one placeholder, in the order they appear in
    // `where`, after the one for the class.
    std::vector<const json*> values;
    std::string order;
    // Why the query was refused; callers test it before using the other fields, which may be half
    // built.
    std::string problem;
};

// Builds clauses from checked key names and leaves the values to placeholders. With equalTo
// {"level": 3} and greaterThan {"score": 100} the text ends in "AND json_extract(data, '$.level')
// = ? AND json_extract(data, '$.score') > ?", and `values` holds 3, then 100.
SqlQuery BuildSql(const BackendQuery& query) {
    SqlQuery sql;
    if (!query.equalTo.is_object()) {
        sql.problem = "conditions must be an object";
        return sql;
    }
    for (const auto& [key, value] : query.equalTo.items()) {
        if (!ValidKey(key)) {
            sql.problem = "invalid key name: " + key;
            return sql;
        }
        // In SQL nothing equals NULL, so a null condition needs IS NULL. It matches objects where
        // the field is missing as well as those where it is null, and adds no value to bind.
        if (value.is_null()) {
            sql.where += " AND " + KeyExpression(key) + " IS NULL";
        } else if (value.is_structured()) {
            sql.problem = "only equality with a plain value is supported: " + key;
            return sql;
        } else {
            sql.where += " AND " + KeyExpression(key) + " = ?";
            sql.values.push_back(&value);
        }
    }
    if (!query.greaterThan.is_object()) {
        sql.problem = "conditions must be an object";
        return sql;
    }
    for (const auto& [key, value] : query.greaterThan.items()) {
        if (!ValidKey(key) || value.is_structured() || value.is_null()) {
            sql.problem = "invalid condition on " + key;
            return sql;
        }
        sql.where += " AND " + KeyExpression(key) + " > ?";
        sql.values.push_back(&value);
    }
    // Takes one key at a time off a comma-separated list, where a leading '-' means descending.
    // "-score,createdAt" gives " ORDER BY json_extract(data, '$.score') DESC, createdAt ASC,
    // objectId ASC", the last key being added below. An empty key between two commas is refused.
    std::string keys = query.order;
    bool byId = false;
    while (!keys.empty()) {
        const size_t comma = keys.find(',');
        std::string key = keys.substr(0, comma);
        keys = comma == std::string::npos ? std::string() : keys.substr(comma + 1);
        const bool descending = !key.empty() && key[0] == '-';
        if (descending) key.erase(0, 1);
        if (!ValidKey(key)) {
            sql.problem = "invalid order key: " + key;
            return sql;
        }
        byId = byId || key == "objectId";
        sql.order += (sql.order.empty() ? " ORDER BY " : ", ") + KeyExpression(key) + (descending ? " DESC" : " ASC");
    }
    // Without an order the objects come as they were stored; with one, the object id
    // settles ties, so that windows of the same order never overlap.
    if (sql.order.empty()) sql.order = " ORDER BY rowid ASC";
    else if (!byId) sql.order += ", objectId ASC";
    return sql;
}

}  // namespace

BackendStatus LocalStore::Find(const BackendQuery& query, std::vector<BackendObject>& results) {
    results.clear();
    if (BackendStatus status = Open(); !status.ok()) return status;
    const SqlQuery sql = BuildSql(query);
    if (!sql.problem.empty()) return BackendStatus::Error(BackendStatus::kInvalidQuery, sql.problem);
    // A negative limit stands for the default, while 0 is kept and returns no objects. A negative
    // skip is treated as 0 below.
    const int64_t limit = query.limit >= 0 ? query.limit : BackendQuery::kDefaultLimit;
    Statement find(db_, "SELECT objectId, createdAt, updatedAt, data, acl FROM objects" + sql.where + sql.order +
                            " LIMIT ? OFFSET ?");
    if (!find.ok()) return SqlError("query failed");
    int index = 1;
    // The binding order follows the SQL text: class, condition values, limit, offset. A new
    // placeholder must be bound at the matching place.
    find.Bind(index++, query.className);
    for (const json* value : sql.values) find.BindJson(index++, *value);
    find.Bind(index++, limit);
    find.Bind(index++, static_cast<int64_t>(std::max(query.skip, 0)));
    int rc;
    while ((rc = find.Step()) == SQLITE_ROW) {
        BackendObject object;
        object.objectId = find.Text(0);
        object.createdAt = find.Text(1);
        object.updatedAt = find.Text(2);
        // The file is the player's to edit: what it holds is read as warily as a server's answer.
        const BackendStatus parsed = ParseReply::Parse(find.Text(3), object.fields);
        // One damaged row fails the whole query and empties the results, so the caller never
        // mistakes a partial list for a full one.
        if (!parsed.ok() || !object.fields.is_object() || !ParseReply::ValidId(object.objectId)) {
            results.clear();
            return BackendStatus::Error(BackendStatus::kInvalidJson, "a stored object is damaged: " + object.objectId);
        }
        // A NULL column means the object was stored without an ACL, and object.acl is then left as
        // it was constructed.
        if (!find.Null(4) && (!ParseReply::Parse(find.Text(4), object.acl).ok() || !object.acl.is_object())) {
            results.clear();
            return BackendStatus::Error(BackendStatus::kInvalidJson, "a stored object is damaged: " + object.objectId);
        }
        results.push_back(std::move(object));
    }
    // The loop also stops on errors, such as a lock held too long; only SQLITE_DONE says that the
    // rows ran out.
    return rc == SQLITE_DONE ? BackendStatus::Ok() : SqlError("query failed");
}

// Counts every object that meets the conditions. The query's limit, skip and order play no part,
// so the result is the total behind a page that Find returns.
BackendStatus LocalStore::Count(const BackendQuery& query, int64_t& count) {
    count = 0;
    if (BackendStatus status = Open(); !status.ok()) return status;
    const SqlQuery sql = BuildSql(query);
    if (!sql.problem.empty()) return BackendStatus::Error(BackendStatus::kInvalidQuery, sql.problem);
    Statement select(db_, "SELECT COUNT(*) FROM objects" + sql.where);
    if (!select.ok()) return SqlError("count failed");
    int index = 1;
    select.Bind(index++, query.className);
    for (const json* value : sql.values) select.BindJson(index++, *value);
    if (select.Step() != SQLITE_ROW) return SqlError("count failed");
    count = select.Int(0);
    return BackendStatus::Ok();
}

BackendStatus LocalStore::Insert(const std::string& className, BackendObject& object) {
    const std::string now = Now();
    Statement insert(db_, "INSERT INTO objects (class, objectId, createdAt, updatedAt, data, acl) VALUES (?, ?, ?, ?, ?, ?)");
    if (!insert.ok()) return SqlError("save failed");
    // Should the random id already exist in the class, the primary key makes the insert fail
    // instead of replacing the other object.
    const std::string id = RandomText(10);
    insert.Bind(1, className);
    insert.Bind(2, id);
    insert.Bind(3, now);
    insert.Bind(4, now);
    insert.Bind(5, object.fields.dump());
    // A missing ACL is stored as SQL NULL and not as the JSON text "null", which Find would report
    // as damage.
    if (object.acl.is_null()) insert.BindNull(6);
    else insert.Bind(6, object.acl.dump());
    if (insert.Step() != SQLITE_DONE) return SqlError("save failed");
    // Id and times reach the caller's object only after the row is written, so a failed insert
    // leaves it without an id.
    object.objectId = id;
    object.createdAt = now;
    object.updatedAt = now;
    return BackendStatus::Ok();
}

BackendStatus LocalStore::Update(const std::string& className, BackendObject& object, const std::string& sessionToken) {
    // As the server's class permissions have it: updates only by a signed-in user,
    // and only of objects whose ACL lets that user write.
    if (sessionToken.empty())
        return BackendStatus::Error(BackendStatus::kOperationForbidden, "Permission denied, user needs to be authenticated.");
    std::string userId;
    if (BackendStatus status = SessionUser(sessionToken, userId); !status.ok()) return status;
    Statement select(db_, "SELECT data, createdAt, acl FROM objects WHERE class = ? AND objectId = ?");
    if (!select.ok()) return SqlError("save failed");
    select.Bind(1, className);
    select.Bind(2, object.objectId);
    if (select.Step() != SQLITE_ROW)
        return BackendStatus::Error(BackendStatus::kObjectNotFound, "Object not found.");
    BackendObject current;
    // With exceptions switched off, unreadable text gives a discarded value. The test below
    // refuses that as it does an ACL without write access, with the same answer as for an object
    // that does not exist.
    if (!select.Null(2)) current.acl = json::parse(select.Text(2), nullptr, false);
    if (current.acl.is_discarded() || !current.Writable(userId))
        return BackendStatus::Error(BackendStatus::kObjectNotFound, "Object not found.");
    json stored = json::parse(select.Text(0), nullptr, false);
    if (!stored.is_object()) stored = json::object();
    const std::string createdAt = select.Text(1);
    // An update that brings no ACL keeps the stored one.
    const json acl = object.acl.is_null() ? current.acl : object.acl;
    // Merges at the top level: stored {"a":1,"b":2} updated with {"b":3} becomes {"a":1,"b":3}.
    // Nested objects are replaced whole. The caller's object is not given the merged fields, only
    // the times.
    for (const auto& [key, value] : object.fields.items()) stored[key] = value;
    const std::string now = Now();
    Statement update(db_, "UPDATE objects SET data = ?, updatedAt = ?, acl = ? WHERE class = ? AND objectId = ?");
    if (!update.ok()) return SqlError("save failed");
    update.Bind(1, stored.dump());
    update.Bind(2, now);
    if (acl.is_null()) update.BindNull(3);
    else update.Bind(3, acl.dump());
    update.Bind(4, className);
    update.Bind(5, object.objectId);
    if (update.Step() != SQLITE_DONE) return SqlError("save failed");
    object.createdAt = createdAt;
    object.updatedAt = now;
    return BackendStatus::Ok();
}

// An empty objectId means a new object, which needs no session; one with an id goes to Update,
// which does. Checking the top-level field names here means that whatever is saved can later be
// named in a query.
BackendStatus LocalStore::Save(const std::string& className, BackendObject& object, const std::string& sessionToken) {
    if (BackendStatus status = Open(); !status.ok()) return status;
    if (!ValidKey(className)) return BackendStatus::Error(BackendStatus::kInvalidClassName, "invalid class name");
    for (const auto& item : object.fields.items())
        if (!ValidKey(item.key())) return BackendStatus::Error(BackendStatus::kInvalidQuery, "invalid key name: " + item.key());
    return object.objectId.empty() ? Insert(className, object) : Update(className, object, sessionToken);
}

// Refuses every deletion, whatever the object or session; only a failure to open the store is
// reported ahead of that.
BackendStatus LocalStore::Delete(const std::string& className, const std::string&, const std::string&) {
    if (BackendStatus status = Open(); !status.ok()) return status;
    return BackendStatus::Error(BackendStatus::kOperationForbidden, "Permission denied for action delete on class " + className + ".");
}

// Finds who a token belongs to. userId is written only on success, and an unknown or empty token
// gives kInvalidSessionToken.
BackendStatus LocalStore::SessionUser(const std::string& sessionToken, std::string& userId) {
    Statement select(db_, "SELECT userId FROM sessions WHERE tokenHash = ?");
    if (!select.ok()) return SqlError("session lookup failed");
    select.Bind(1, TokenHash(sessionToken));
    if (select.Step() != SQLITE_ROW)
        return BackendStatus::Error(BackendStatus::kInvalidSessionToken, "Invalid session token");
    userId = select.Text(0);
    return BackendStatus::Ok();
}

// Stores all the objects or none, and is meant for new ones: Save gets no session token, so an
// object that already has an id is refused by Update and the whole batch is rolled back.
BackendStatus LocalStore::SaveAll(const std::string& className, std::vector<BackendObject>& objects) {
    if (BackendStatus status = Open(); !status.ok()) return status;
    // IMMEDIATE takes the write lock at the start, so any wait for another writer happens here and
    // not halfway through the batch.
    if (BackendStatus status = Exec("BEGIN IMMEDIATE;"); !status.ok()) return status;
    for (BackendObject& object : objects) {
        if (BackendStatus status = Save(className, object, {}); !status.ok()) {
            Exec("ROLLBACK;");
            return status;
        }
    }
    return Exec("COMMIT;");
}

// The plain token goes into `user` alone and cannot be read back from the file. Earlier sessions
// stay valid, so one user may have several. The caller fills in the other fields of `user`.
BackendStatus LocalStore::NewSession(const std::string& userId, BackendUser& user) {
    const std::string token = NewSessionToken();
    Statement insert(db_, "INSERT INTO sessions (tokenHash, userId, createdAt) VALUES (?, ?, ?)");
    if (!insert.ok()) return SqlError("session failed");
    insert.Bind(1, TokenHash(token));
    insert.Bind(2, userId);
    insert.Bind(3, Now());
    if (insert.Step() != SQLITE_DONE) return SqlError("session failed");
    user.sessionToken = token;
    return BackendStatus::Ok();
}

BackendStatus LocalStore::SignUp(const std::string& username, const std::string& password, BackendUser& user) {
    user = BackendUser{};
    if (BackendStatus status = Open(); !status.ok()) return status;
    if (username.empty()) return BackendStatus::Error(BackendStatus::kUsernameMissing, "bad or missing username");
    if (password.empty()) return BackendStatus::Error(BackendStatus::kPasswordMissing, "password is required");
    std::string hash;
    if (BackendStatus status = PasswordHash(password, hash); !status.ok()) return status;
    const std::string id = RandomText(10);
    Statement insert(db_, "INSERT INTO users (objectId, username, passwordHash, createdAt) VALUES (?, ?, ?, ?)");
    if (!insert.ok()) return SqlError("sign-up failed");
    insert.Bind(1, id);
    insert.Bind(2, username);
    insert.Bind(3, hash);
    insert.Bind(4, Now());
    const int rc = insert.Step();
    // The UNIQUE constraint decides whether the name is free. Asking first with a SELECT would let
    // another copy of the game take the name in between.
    if (rc == SQLITE_CONSTRAINT)
        return BackendStatus::Error(BackendStatus::kUsernameTaken, "Account already exists for this username.");
    if (rc != SQLITE_DONE) return SqlError("sign-up failed");
    user.objectId = id;
    user.username = username;
    return NewSession(id, user);
}

// The result is text ending in a zero that includes a fresh salt, so hashing the same password
// twice gives different texts; compare with VerifyPassword, never with equality.
BackendStatus LocalStore::PasswordHash(const std::string& password, std::string& hash) const {
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return BackendStatus::Error(BackendStatus::kInternalServerError, "password hashing ran out of memory");
    hash = out;
    return BackendStatus::Ok();
}

// The first call with an installation id creates an account with random names, and later calls
// with the same id find that account again. Each call opens a new session.
BackendStatus LocalStore::LogInAnonymously(const std::string& installationId, BackendUser& user) {
    user = BackendUser{};
    if (BackendStatus status = Open(); !status.ok()) return status;
    if (installationId.empty() || installationId.size() > 256)
        return BackendStatus::Error(BackendStatus::kOtherCause, "invalid installation id");
    Statement select(db_, "SELECT objectId, username FROM users WHERE anonymousId = ?");
    if (!select.ok()) return SqlError("log-in failed");
    select.Bind(1, installationId);
    if (select.Step() == SQLITE_ROW) {
        user.objectId = select.Text(0);
        user.username = select.Text(1);
    } else {
        // No password: an empty hash never verifies, so the account opens only this way.
        user.objectId = RandomText(10);
        user.username = RandomText(25);
        Statement insert(db_, "INSERT INTO users (objectId, username, passwordHash, createdAt, anonymousId) "
                              "VALUES (?, ?, '', ?, ?)");
        if (!insert.ok()) return SqlError("sign-up failed");
        insert.Bind(1, user.objectId);
        insert.Bind(2, user.username);
        insert.Bind(3, Now());
        insert.Bind(4, installationId);
        if (insert.Step() != SQLITE_DONE) return SqlError("sign-up failed");
    }
    user.anonymous = true;
    return NewSession(user.objectId, user);
}

BackendStatus LocalStore::Upgrade(const std::string& username, const std::string& password, BackendUser& user) {
    if (BackendStatus status = Open(); !status.ok()) return status;
    std::string userId;
    if (BackendStatus status = SessionUser(user.sessionToken, userId); !status.ok()) return status;
    // The token decides whose account changes; the id in `user` only has to agree with it.
    if (userId != user.objectId)
        return BackendStatus::Error(BackendStatus::kOperationForbidden, "Cannot modify user " + user.objectId + ".");
    if (username.empty()) return BackendStatus::Error(BackendStatus::kUsernameMissing, "bad or missing username");
    if (password.empty()) return BackendStatus::Error(BackendStatus::kPasswordMissing, "password is required");
    std::string hash;
    if (BackendStatus status = PasswordHash(password, hash); !status.ok()) return status;
    // The account keeps its objectId, so ACLs and sessions that refer to it still hold. Clearing
    // anonymousId ends access by installation id: the next LogInAnonymously with that id creates a
    // new account.
    Statement update(db_, "UPDATE users SET username = ?, passwordHash = ?, anonymousId = NULL WHERE objectId = ?");
    if (!update.ok()) return SqlError("sign-up failed");
    update.Bind(1, username);
    update.Bind(2, hash);
    update.Bind(3, userId);
    const int rc = update.Step();
    if (rc == SQLITE_CONSTRAINT)
        return BackendStatus::Error(BackendStatus::kUsernameTaken, "Account already exists for this username.");
    if (rc != SQLITE_DONE) return SqlError("sign-up failed");
    user.username = username;
    user.anonymous = false;
    return BackendStatus::Ok();
}

BackendStatus LocalStore::LogIn(const std::string& username, const std::string& password, BackendUser& user) {
    user = BackendUser{};
    if (BackendStatus status = Open(); !status.ok()) return status;
    if (username.empty()) return BackendStatus::Error(BackendStatus::kUsernameMissing, "username/email is required.");
    if (password.empty()) return BackendStatus::Error(BackendStatus::kPasswordMissing, "password is required.");
    Statement select(db_, "SELECT objectId, passwordHash FROM users WHERE username = ?");
    if (!select.ok()) return SqlError("log-in failed");
    select.Bind(1, username);
    const bool known = select.Step() == SQLITE_ROW;
    const std::string hash = known ? select.Text(1) : DecoyHash();
    // The password check stands first so that it also runs for an unknown name, against the decoy.
    // With the operands swapped, `||` would skip the costly part and the decoy would serve no
    // purpose. Both failures give the same answer.
    if (!VerifyPassword(hash, password) || !known)
        return BackendStatus::Error(BackendStatus::kObjectNotFound, "Invalid username/password.");
    user.objectId = select.Text(0);
    user.username = username;
    return NewSession(user.objectId, user);
}

BackendStatus LocalStore::CurrentUser(const std::string& sessionToken, BackendUser& user) {
    user = BackendUser{};
    if (BackendStatus status = Open(); !status.ok()) return status;
    // Whether the account is anonymous is not stored as a flag but follows from anonymousId, which
    // Upgrade clears.
    Statement select(db_,
                     "SELECT users.objectId, users.username, users.anonymousId IS NOT NULL FROM sessions "
                     "JOIN users ON users.objectId = sessions.userId "
                     "WHERE sessions.tokenHash = ?");
    if (!select.ok()) return SqlError("session lookup failed");
    select.Bind(1, TokenHash(sessionToken));
    if (select.Step() != SQLITE_ROW)
        return BackendStatus::Error(BackendStatus::kInvalidSessionToken, "Invalid session token");
    user.objectId = select.Text(0);
    user.username = select.Text(1);
    user.anonymous = select.Int(2) != 0;
    user.sessionToken = sessionToken;
    return BackendStatus::Ok();
}

BackendStatus LocalStore::LogOut(const std::string& sessionToken) {
    if (BackendStatus status = Open(); !status.ok()) return status;
    Statement remove(db_, "DELETE FROM sessions WHERE tokenHash = ?");
    if (!remove.ok()) return SqlError("log-out failed");
    remove.Bind(1, TokenHash(sessionToken));
    if (remove.Step() != SQLITE_DONE) return SqlError("log-out failed");
    // Deleting nothing is no error in SQLite, so the number of removed rows tells whether the
    // session existed. A second log-out with the same token therefore gets kInvalidSessionToken.
    if (sqlite3_changes(db_) == 0)
        return BackendStatus::Error(BackendStatus::kInvalidSessionToken, "Invalid session token");
    return BackendStatus::Ok();
}

}  // namespace game
