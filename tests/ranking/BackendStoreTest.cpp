// The two backends answer alike: objects with equality queries, stable windows,
// counts and updates; accounts with sessions. Each case runs against the embedded
// store and against a real Parse Server.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <set>
#include <sstream>

#include "RankingTestSupport.h"

namespace rankingtest {
namespace {

// Gives each case a fresh store handle, a signed-in anonymous player and a scratch directory.
// Cases that need a second player or device ask the backend for another store, which sees the same
// data.
class BackendStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        backend_ = std::make_unique<TestBackend>(GetParam(), dir_.path);
        RANKING_REQUIRE_BACKEND(*backend_);
        store_ = backend_->MakeStore();
        // The random installation id yields a new account per test, so ownership left by earlier
        // tests cannot influence the result.
        ASSERT_TRUE(store_->LogInAnonymously("install-" + RandomSuffix(), player_).ok());
    }

    // Without further settings the query matches every object of the backend's class. Exact totals
    // such as 12 hold only while that class contains nothing but the test's own records.
    BackendQuery Query() const {
        BackendQuery q;
        q.className = backend_->className();
        return q;
    }
    std::vector<std::string> Ids(const BackendQuery& q) {
        std::vector<BackendObject> found;
        // A failed search is reported but does not stop the test; the caller then compares
        // whatever list came back.
        EXPECT_TRUE(store_->Find(q, found).ok());
        std::vector<std::string> ids;
        // A record without a mobileID contributes an empty string, so the number of ids still
        // equals the number of objects found.
        for (const BackendObject& o : found) ids.push_back(o.fields.value("mobileID", std::string()));
        return ids;
    }

    ScratchDir dir_;
    std::unique_ptr<TestBackend> backend_;
    std::unique_ptr<BackendStore> store_;
    BackendUser player_;  // the installation's own account: updates need a session
};

TEST_P(BackendStoreTest, EqualityQueriesCountsAndStableWindows) {
    // The records are numbered from 0, so seed[3] and seed[7] are the ones found again as id-3 and
    // id-7.
    std::vector<BackendObject> seed = Records(12, "id-");
    seed[3].fields["name"] = "twin";
    seed[7].fields["name"] = "twin";
    ASSERT_TRUE(store_->SaveAll(backend_->className(), seed).ok());
    // SaveAll writes the new ids back into the passed objects; the updates further down depend on
    // them.
    for (const BackendObject& o : seed) EXPECT_FALSE(o.objectId.empty());

    BackendQuery twins = Query();
    twins.equalTo = {{"name", "twin"}};
    const std::vector<std::string> twinIds = Ids(twins);
    EXPECT_EQ((std::set<std::string>{"id-3", "id-7"}), std::set<std::string>(twinIds.begin(), twinIds.end()));
    // Starts at a value no count can have, so a call that reports success without setting it fails
    // the check.
    int64_t n = -1;
    ASSERT_TRUE(store_->Count(twins, n).ok());
    EXPECT_EQ(n, 2);
    BackendQuery numeric = Query();
    // The filter value is a JSON number, which checks that numbers are compared as well as the
    // text used above.
    numeric.equalTo = {{"doubleupDigit", 2}};
    ASSERT_TRUE(store_->Count(numeric, n).ok());
    EXPECT_EQ(n, 3) << "integers 2, 6 and 10 have digit 2";
    ASSERT_TRUE(store_->Count(Query(), n).ok());
    EXPECT_EQ(n, 12);

    // Windows over the object id order cover every object once, even when objects
    // are updated between two windows.
    BackendQuery window = Query();
    // Object ids do not change on an update, so this order stays the same while the records are
    // being rewritten. An order by update time would shuffle records between windows.
    window.order = "objectId";
    window.limit = 5;
    std::vector<std::string> seen = Ids(window);
    for (BackendObject& o : seed) {
        // Replacing the whole field set sends this one key only. The mobileID survives in the
        // store, and Ids relies on that afterwards.
        o.fields = {{"doubleupBase", 99.5}};
        ASSERT_TRUE(store_->Save(backend_->className(), o, player_.sessionToken).ok());
    }
    // The first window took 5 records; skipping 5 gives the next 5 and skipping 10 the last 2,
    // together 12.
    for (int skip : {5, 10}) {
        window.skip = skip;
        for (const std::string& id : Ids(window)) seen.push_back(id);
    }
    EXPECT_EQ(seen.size(), 12u);
    // The size alone could hide one record seen twice and another missed. Twelve distinct ids
    // among twelve entries rule that out.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 12u);
}

TEST_P(BackendStoreTest, UpdateSetsTheGivenKeysAndKeepsTheOthers) {
    BackendObject object;
    object.fields = {{"mobileID", "m1"}, {"name", "before"}, {"doubleupRoundNum", 3}};
    // With an empty objectId, Save creates the object and fills in the id.
    ASSERT_TRUE(store_->Save(backend_->className(), object, player_.sessionToken).ok());
    const std::string id = object.objectId;
    ASSERT_FALSE(id.empty());

    BackendObject change;
    // Setting the id turns the same call into an update of that object.
    change.objectId = id;
    change.fields = {{"name", "after"}};
    ASSERT_TRUE(store_->Save(backend_->className(), change, player_.sessionToken).ok());

    BackendQuery q = Query();
    q.equalTo = {{"objectId", id}};
    std::vector<BackendObject> found;
    ASSERT_TRUE(store_->Find(q, found).ok());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].fields.value("name", ""), "after");
    EXPECT_EQ(found[0].fields.value("doubleupRoundNum", 0), 3);
    EXPECT_EQ(found[0].fields.value("mobileID", ""), "m1");

    BackendObject missing;
    missing.objectId = "NoSuchId00";
    missing.fields = {{"name", "x"}};
    // An update to an unknown id must fail and not quietly create a record under that id.
    EXPECT_EQ(store_->Save(backend_->className(), missing, player_.sessionToken).code, BackendStatus::kObjectNotFound);
}

// Another player holds the same client key (it ships with the game): records carry
// an owner, and only the owner changes them; nobody deletes them.
TEST_P(BackendStoreTest, OnlyTheOwnerChangesARecordAndNobodyDeletesIt) {
    const std::string klass = backend_->className();
    BackendObject mine;
    mine.fields = {{"mobileID", "me"}, {"name", "mine"}};
    // The access list is part of the object and is set when it is created, so ownership applies
    // from the first save.
    mine.acl = BackendObject::OwnedBy(player_.objectId);
    ASSERT_TRUE(store_->Save(klass, mine, player_.sessionToken).ok());

    const std::unique_ptr<BackendStore> other = backend_->MakeStore();
    BackendUser intruder;
    ASSERT_TRUE(other->LogInAnonymously("install-" + RandomSuffix(), intruder).ok());
    EXPECT_NE(intruder.objectId, player_.objectId);
    // One row per forbidden action: the session it is tried with and whether it is a delete or an
    // update.
    struct Attempt {
        const char* what;
        std::string session;
        bool remove;
    };
    // The owner's own delete is in the list too, because records are meant to outlast even their
    // owner's request.
    const Attempt attempts[] = {{"update with another's session", intruder.sessionToken, false},
                                {"update without a session", "", false},
                                {"delete with another's session", intruder.sessionToken, true},
                                {"delete by the owner", player_.sessionToken, true},
                                {"delete without a session", "", true}};
    for (const Attempt& a : attempts) {
        BackendObject change;
        change.objectId = mine.objectId;
        change.fields = {{"name", "WINNER"}};
        // The change also tries to open the record to everybody, so it would hand over the rights
        // along with the name if it went through.
        change.acl = nlohmann::json{{"*", {{"read", true}, {"write", true}}}};
        // All attempts go through the other store, even the one with the owner's session: the
        // token passed in decides who is asking, not the store object.
        const BackendStatus status = a.remove ? other->Delete(klass, mine.objectId, a.session)
                                              : other->Save(klass, change, a.session);
        EXPECT_FALSE(status.ok()) << a.what;
        // Three refusals are accepted, since the code may differ with the backend and the kind of
        // attempt. Any other error, such as a lost connection, would prove nothing about
        // ownership.
        EXPECT_TRUE(status.code == BackendStatus::kObjectNotFound || status.code == BackendStatus::kOperationForbidden ||
                    status.code == BackendStatus::kSessionMissing)
            << a.what << ": " << status.code << " " << status.message;
    }
    BackendObject update;
    update.objectId = mine.objectId;
    // No access list is sent this time; the Writable checks at the end show that the stored one
    // was kept.
    update.fields = {{"name", "still mine"}};
    ASSERT_TRUE(store_->Save(klass, update, player_.sessionToken).ok()) << "the owner still updates it";

    BackendQuery q = Query();
    q.equalTo = {{"objectId", mine.objectId}};
    std::vector<BackendObject> found;
    ASSERT_TRUE(other->Find(q, found).ok()) << "everyone reads it";
    ASSERT_EQ(found.size(), 1u);
    // Reading the name back shows that none of the attempts changed it and that the owner's update
    // did arrive.
    EXPECT_EQ(found[0].fields.value("name", ""), "still mine");
    EXPECT_TRUE(found[0].Writable(player_.objectId));
    EXPECT_FALSE(found[0].Writable(intruder.objectId));
}

// The installation's account is the same on every sign-in with its id; signing up
// gives it a name and password (of any length the server takes) and keeps its records.
TEST_P(BackendStoreTest, TheInstallationsAccountIsUpgradedBySigningUp) {
    const std::string install = "install-" + RandomSuffix();
    // Two separate results for the same installation id, so that their object ids can be compared.
    BackendUser first;
    BackendUser again;
    ASSERT_TRUE(store_->LogInAnonymously(install, first).ok());
    ASSERT_TRUE(store_->LogInAnonymously(install, again).ok());
    EXPECT_EQ(first.objectId, again.objectId);
    EXPECT_TRUE(first.anonymous);

    BackendObject record;
    record.fields = {{"mobileID", "up"}, {"name", "before"}};
    record.acl = BackendObject::OwnedBy(first.objectId);
    ASSERT_TRUE(store_->Save(backend_->className(), record, first.sessionToken).ok());

    // Mixes Japanese and ASCII characters, so a limit counted in bytes or an encoding error would
    // show. The password is 200 letters plus 5 Japanese characters, 215 bytes in UTF-8.
    const std::string name = "名前" + std::string(150, 'n') + RandomSuffix();
    const std::string password = std::string(200, 'p') + "パスワード";
    // Upgrade takes the user as input and overwrites it with the result. Working on a copy keeps
    // the original id and token for comparison.
    BackendUser upgraded = first;
    ASSERT_TRUE(store_->Upgrade(name, password, upgraded).ok());
    EXPECT_EQ(upgraded.objectId, first.objectId);
    EXPECT_FALSE(upgraded.anonymous);
    BackendObject change;
    change.objectId = record.objectId;
    change.fields = {{"name", "after"}};
    // Uses the session left after the upgrade on a record saved before it: the player keeps both
    // the log-in and the right to change old records.
    const BackendStatus goesOn = store_->Save(backend_->className(), change, upgraded.sessionToken);
    EXPECT_TRUE(goesOn.ok()) << "the session goes on: " << goesOn.message;

    BackendUser named;
    ASSERT_TRUE(store_->LogIn(name, password, named).ok()) << "long names and passwords work whole";
    EXPECT_EQ(named.objectId, first.objectId);
    BackendUser cut;
    // The first 64 characters are a true prefix of the password, so this would succeed if either
    // side shortened what it stores or compares.
    EXPECT_FALSE(store_->LogIn(name, password.substr(0, 64), cut).ok()) << "no cut password signs in";
    EXPECT_TRUE(store_->Save(backend_->className(), change, named.sessionToken).ok()) << "the record stays the player's";

    BackendUser fresh;
    // The same installation id now leads to a new, separate account. Reaching the upgraded one
    // takes its name and password.
    ASSERT_TRUE(store_->LogInAnonymously(install, fresh).ok());
    EXPECT_NE(fresh.objectId, first.objectId) << "the upgraded account no longer opens with the installation id alone";
}

TEST_P(BackendStoreTest, AccountsAndSessions) {
    const std::string name = "user_" + RandomSuffix();
    BackendUser user;
    ASSERT_TRUE(store_->SignUp(name, "correct horse", user).ok());
    EXPECT_EQ(user.username, name);
    EXPECT_FALSE(user.sessionToken.empty());

    // Besides the normal path, each refusal has its own code, which lets the caller choose a
    // fitting message.
    EXPECT_EQ(store_->SignUp(name, "another", user).code, BackendStatus::kUsernameTaken);
    EXPECT_EQ(store_->SignUp("", "pw", user).code, BackendStatus::kUsernameMissing);
    // The altered name is not in use, so only the empty password can be the reason for the
    // refusal.
    EXPECT_EQ(store_->SignUp(name + "b", "", user).code, BackendStatus::kPasswordMissing);

    const BackendStatus wrong = store_->LogIn(name, "wrong horse", user);
    EXPECT_EQ(wrong.code, BackendStatus::kObjectNotFound);
    EXPECT_EQ(wrong.message, "Invalid username/password.");
    // Equal wording for both cases keeps the answer from revealing which user names exist.
    EXPECT_EQ(store_->LogIn("nobody_" + RandomSuffix(), "pw", user).message, "Invalid username/password.")
        << "an unknown name reads like a wrong password";

    BackendUser session;
    // The log-in result goes into a separate user, so the token tested below is certainly the one
    // from this session.
    ASSERT_TRUE(store_->LogIn(name, "correct horse", session).ok());
    BackendUser me;
    ASSERT_TRUE(store_->CurrentUser(session.sessionToken, me).ok());
    EXPECT_EQ(me.username, name);

    ASSERT_TRUE(store_->LogOut(session.sessionToken).ok());
    // The token must stop working at once on the backend, not merely be forgotten by the caller.
    EXPECT_EQ(store_->CurrentUser(session.sessionToken, me).code, BackendStatus::kInvalidSessionToken);
    // The store reports a second log-out as an error; treating it as success is left to the layer
    // above.
    EXPECT_EQ(store_->LogOut(session.sessionToken).code, BackendStatus::kInvalidSessionToken);
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendStoreTest, ::testing::Values(Backend::Embedded, Backend::ParseServer),
                         BackendName);

// ---- the embedded store's own guarantees --------------------------------------------

TEST(LocalStoreTest, KeepsPasswordsOnlyAsSlowSaltedHashesAndSessionsHashed) {
    ScratchDir dir;
    // Uses the store's own file name inside the scratch directory, which the search below reads in
    // full.
    const std::string path = (dir.path / game::LocalStore::kFileName).string();
    BackendUser a;
    BackendUser b;
    {
        // The inner scope closes the store before its files are read, so what it wrote is on disk
        // by then.
        game::LocalStore store(path);
        ASSERT_TRUE(store.SignUp("alice", "secret-pass-123", a).ok());
        ASSERT_TRUE(store.SignUp("bob", "secret-pass-123", b).ok());
    }
    std::string bytes;
    // Reads every file in the directory, not just the database, because SQLite can keep data in
    // journal files beside it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        bytes += all.str();
    }
    EXPECT_EQ(bytes.find("secret-pass-123"), std::string::npos);
    // A raw token in the file would let anyone who can read it take over the session, so only its
    // hash may be found there.
    EXPECT_EQ(bytes.find(a.sessionToken), std::string::npos);
    const size_t first = bytes.find("$argon2id$");
    ASSERT_NE(first, std::string::npos) << "libsodium's memory-hard hash";
    // The search starts one character later to find the second account's hash instead of the first
    // again.
    const size_t second = bytes.find("$argon2id$", first + 1);
    ASSERT_NE(second, std::string::npos);
    // Ninety characters reach past the algorithm name and its parameters, which are equal for
    // both, into the salt and the hash, which must differ.
    EXPECT_NE(bytes.substr(first, 90), bytes.substr(second, 90)) << "the same password is salted apart";

    game::LocalStore reopened(path);
    BackendUser again;
    EXPECT_TRUE(reopened.LogIn("alice", "secret-pass-123", again).ok()) << "accounts outlive the process";
    BackendUser me;
    // The token issued before the store was closed still works, so sessions are kept in the file
    // and not only in memory.
    EXPECT_TRUE(reopened.CurrentUser(a.sessionToken, me).ok());
}

// A file written before records had owners: its records and accounts stay, and the
// new columns are added on first use.
TEST(LocalStoreTest, AFileFromBeforeOwnedRecordsIsTakenOver) {
    ScratchDir dir;
    const std::string path = (dir.path / game::LocalStore::kFileName).string();
    {
        // The old file is written with plain SQLite, since the store itself would create the
        // present tables. Its objects table has five columns and no place for an owner.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const char* old = R"sql(
CREATE TABLE objects (class TEXT NOT NULL, objectId TEXT NOT NULL, createdAt TEXT NOT NULL,
  updatedAt TEXT NOT NULL, data TEXT NOT NULL, PRIMARY KEY (class, objectId));
CREATE TABLE users (objectId TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE, passwordHash TEXT NOT NULL,
  createdAt TEXT NOT NULL);
CREATE TABLE sessions (tokenHash TEXT PRIMARY KEY, userId TEXT NOT NULL REFERENCES users(objectId) ON DELETE CASCADE,
  createdAt TEXT NOT NULL);
INSERT INTO objects VALUES ('Ranking', 'Old0000001', 't', 't', '{"mobileID":"m","name":"old"}');)sql";
        ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK);
        // The connection is closed before the store opens the same file, so no lock or open handle
        // gets in its way.
        sqlite3_close(db);
    }
    game::LocalStore store(path);
    BackendQuery q;
    q.className = "Ranking";
    std::vector<BackendObject> found;
    // The first query already has to cope with the old table; no separate conversion step is
    // called.
    ASSERT_TRUE(store.Find(q, found).ok());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].fields.value("name", ""), "old");
    EXPECT_TRUE(found[0].acl.is_null()) << "an old record has no owner: anyone signed in may update it";
    BackendUser guest;
    ASSERT_TRUE(store.LogInAnonymously("install-1", guest).ok());
    BackendObject change;
    change.objectId = "Old0000001";
    change.fields = {{"name", "taken over"}};
    // The first update brings an owner with it, which is how a record without one becomes owned by
    // the guest who saves it.
    change.acl = BackendObject::OwnedBy(guest.objectId);
    EXPECT_TRUE(store.Save("Ranking", change, guest.sessionToken).ok());
}

TEST(LocalStoreTest, RejectsKeysThatCouldReachTheSql) {
    ScratchDir dir;
    game::LocalStore store((dir.path / game::LocalStore::kFileName).string());
    BackendQuery q;
    q.className = "Ranking";
    // The hostile text stands in the key and not in the value: a key names a field and can end up
    // in the statement itself, where a value can be bound as a parameter.
    q.equalTo = {{"name') OR 1=1 --", "x"}};
    std::vector<BackendObject> found;
    // The query must be refused with its own code. An empty but successful answer would hide that
    // the key was rejected.
    EXPECT_EQ(store.Find(q, found).code, BackendStatus::kInvalidQuery);
    // Clearing the filter first makes the order text the only possible cause of the second
    // refusal.
    q.equalTo = nlohmann::json::object();
    q.order = "name;DROP";
    EXPECT_EQ(store.Find(q, found).code, BackendStatus::kInvalidQuery);
}

// ---- settings -----------------------------------------------------------------------

TEST(BackendConfigTest, EndpointRules) {
    // A row holds the address, the application id and whether Validate should leave the settings
    // usable.
    struct Case {
        const char* url;
        const char* appId;
        bool usable;
    };
    const Case cases[] = {
        {"", "", true},  // the embedded store
        {"https://ranking.example.org/parse", "app", true},
        {"http://127.0.0.1:1337/parse", "app", true},
        {"http://localhost:1337/parse", "app", true},
        {"http://ranking.example.org/parse", "app", false},  // keys would travel readable
        {"ftp://ranking.example.org/parse", "app", false},
        {"not a url", "app", false},
        {"https://ranking.example.org/parse", "", false},
    };
    // Both loopback spellings pass with plain http while the same scheme on another host fails. An
    // https address without an application id fails as well, whereas an empty address needs none.
    for (const Case& c : cases) {
        game::BackendConfig config;
        config.serverURL = c.url;
        config.applicationId = c.appId;
        config.Validate();
        EXPECT_EQ(config.usable(), c.usable) << c.url << ": " << config.problem;
    }
}

TEST(BackendConfigTest, FileInTheDataDirectoryThenEnvironment) {
    ScratchDir dir;
    {
        // The stream lives in its own block so that the file is flushed and closed before Load
        // reads it.
        std::ofstream out(dir.path / game::BackendConfig::kFileName);
        out << R"({"serverURL": "https://a.example.org/parse", "applicationId": "fromFile", "clientKey": "k"})";
    }
    ::unsetenv(game::BackendConfig::kUrlVariable);
    ::unsetenv(game::BackendConfig::kAppIdVariable);
    ::unsetenv(game::BackendConfig::kClientKeyVariable);
    // The three variables were cleared above, so values from the machine's own environment cannot
    // mask those in the file.
    game::BackendConfig config = game::BackendConfig::Load(dir.path.string());
    EXPECT_EQ(config.serverURL, "https://a.example.org/parse");
    EXPECT_EQ(config.applicationId, "fromFile");
    EXPECT_TRUE(config.usable());

    ::setenv(game::BackendConfig::kAppIdVariable, "fromEnv", 1);
    // Only the application id is set in the environment. It wins over the file, while the client
    // key still comes from the file, so the override works per setting.
    config = game::BackendConfig::Load(dir.path.string());
    ::unsetenv(game::BackendConfig::kAppIdVariable);
    EXPECT_EQ(config.applicationId, "fromEnv");
    EXPECT_EQ(config.clientKey, "k");

    {
        // Overwrites the valid file from before, so the same directory now holds settings that
        // cannot be parsed.
        std::ofstream out(dir.path / game::BackendConfig::kFileName, std::ios::trunc);
        out << "{ not json";
    }
    eng::LogCapture log;
    config = game::BackendConfig::Load(dir.path.string());
    // Empty settings would count as usable and select the embedded store, so a broken file has to
    // be told apart from a missing one.
    EXPECT_FALSE(config.usable());
    EXPECT_TRUE(log.Contains("backend settings"));

    // A second, empty directory shows the other side: with no file and no variables the settings
    // name no server.
    ScratchDir empty;
    EXPECT_FALSE(game::BackendConfig::Load(empty.path.string()).remote()) << "no file: the embedded store";
}

TEST(BackendConfigTest, UnusableSettingsFailEveryRequestAndNeverFallBackSilently) {
    // Plain http to a host that is not loopback makes these settings unusable, although address,
    // id and key are all filled in.
    game::BackendConfig config;
    config.serverURL = "http://ranking.example.org/parse";
    config.applicationId = "app";
    config.clientKey = "very-secret-client-key";
    config.Validate();
    ASSERT_FALSE(config.usable());
    eng::LogCapture log;
    // The store can still be built from such settings; the refusal comes with the request, as a
    // status the caller can show.
    game::ParseRestStore store(config);
    BackendQuery q;
    q.className = "Ranking";
    int64_t n = 0;
    const BackendStatus status = store.Count(q, n);
    EXPECT_FALSE(status.ok());
    // The message has to name https, so whoever set up the address can see what is wrong with it.
    EXPECT_NE(status.message.find("https"), std::string::npos);
    // Searches everything logged during construction and the request, since an error text that
    // quotes the settings could carry the key along.
    for (const eng::LogEntry& e : log.entries()) {
        EXPECT_EQ(e.text.find("very-secret-client-key"), std::string::npos);
    }
}

}  // namespace
}  // namespace rankingtest
