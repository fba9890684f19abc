// The ranking client against both backends: saving the player's record, counting,
// paging, defaults of missing keys, the init-done event and the no-network paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "RankingTestSupport.h"
#include "engine/Scene.h"
#include "ranking/QuickRanking.h"
#include "ranking/RankingData.h"

namespace rankingtest {
namespace {

using game::QuickRanking;
using game::RankingData;

// A client component in a scene of its own, over one backend.
class ClientFixture {
public:
    // The client must be in place before the component exists, so the store is wrapped and
    // installed first. One frame then runs, so tests get a component that has already been through
    // the engine's loop.
    ClientFixture(std::unique_ptr<BackendStore> store, const std::string& className) {
        auto scripted = std::make_unique<ScriptedStore>(std::move(store));
        scripted->networked = true;
        // The raw pointer is taken before the wrapper is moved into the client, which owns it from
        // then on. It lets a test script failures in a store that it no longer holds.
        script = scripted.get();
        BackendClient::SetInstance(std::make_unique<BackendClient>(std::move(scripted)));
        eng::GameObject& object = engine.scene().CreateObject("QuickRanking");
        ranking = &object.AddComponent<QuickRanking>();
        ranking->rankingClassName = className;
        engine.StepFrame();
    }
    // This body runs before the members are destroyed, so the client is gone while the engine and
    // component still exist. `script` points to nothing valid after it.
    ~ClientFixture() { BackendClient::SetInstance(nullptr); }
    ClientFixture(const ClientFixture&) = delete;
    ClientFixture& operator=(const ClientFixture&) = delete;

    BackendClient& client() { return BackendClient::Instance(); }
    // Runs frames until the init-done event was raised `times` more times.
    bool AwaitEvents(int times = 1) {
        // The target counts from the events seen so far: with raised at 2 and times at 1 it waits
        // for 3. An event raised during the call under test is already counted and would not
        // satisfy this wait, so such paths check `raised` directly.
        const int target = raised + times;
        return PumpUntil(engine, client(), [&] { return raised >= target; });
    }
    // Call it before the request whose event is awaited, because AwaitEvents counts what this
    // listener has seen.
    void Listen() {
        ranking->AddListenerToInitDone([this] { ++raised; });
    }
    // Reads back through the client's own queue, so it also works as a check of what really
    // reached the store. The default filter is an empty object, which sets no condition on any
    // field.
    std::vector<BackendObject> Stored(const std::string& className, const nlohmann::json& equalTo = nlohmann::json::object()) {
        std::vector<BackendObject> out;
        BackendQuery q;
        q.className = className;
        q.equalTo = equalTo;
        // Caps the read at 1000 records; the tests that call this expect two at most.
        q.limit = 1000;
        bool done = false;
        client().FindObjects(q, [&](const BackendStatus& s, std::vector<BackendObject>& found) {
            EXPECT_TRUE(s.ok()) << s.message;
            out = found;
            done = true;
        });
        // The callback writes to locals of this function, so it has to run before the return; the
        // pump gives it the frames it needs.
        PumpUntil(engine, client(), [&] { return done; });
        return out;
    }
    void Seed(const std::string& className, std::vector<BackendObject> objects) {
        bool done = false;
        client().SaveObjects(className, std::move(objects), [&](const BackendStatus& s) {
            // A fatal assertion in a lambda leaves only the lambda. `done` then stays false, the
            // pump below uses up its rounds, and the second assertion reports the failure from
            // Seed itself.
            ASSERT_TRUE(s.ok()) << s.message;
            done = true;
        });
        ASSERT_TRUE(PumpUntil(engine, client(), [&] { return done; }));
    }

    // Members are destroyed in reverse order, so the interface list declared here stays installed
    // until the engine is gone.
    Reachability network;
    eng::Engine engine;
    ScriptedStore* script = nullptr;
    QuickRanking* ranking = nullptr;
    int raised = 0;
};

// Runs each test once per backend. The members depend on each other in declaration order: the
// directory holds the embedded store's file, the backend names the class, and the fixture uses
// both.
class QuickRankingTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        backend_ = std::make_unique<TestBackend>(GetParam(), dir_.path);
        // The macro returns from SetUp when the backend is missing, so `f_` stays null and the
        // test body does not run. It has to come before MakeStore, which reads the server
        // settings.
        RANKING_REQUIRE_BACKEND(*backend_);
        f_ = std::make_unique<ClientFixture>(backend_->MakeStore(), backend_->className());
    }
    // The client goes first, before `backend_` drops the server class and `dir_` ends. After a
    // skipped SetUp this resets a null pointer, which does nothing.
    void TearDown() override { f_.reset(); }
    const std::string& Class() const { return backend_->className(); }

    ScratchDir dir_;
    std::unique_ptr<TestBackend> backend_;
    std::unique_ptr<ClientFixture> f_;
};

TEST_P(QuickRankingTest, CountsThenFetchesEveryRecordInPagesOf500) {
    f_->Seed(Class(), Records(1234, "page-"));
    QuickRanking& r = *f_->ranking;
    f_->Listen();
    r.CheckTotal();
    ASSERT_TRUE(f_->AwaitEvents());
    EXPECT_EQ(r.m_nSerchTotal, 1234);

    std::vector<int32_t> skips;
    std::vector<size_t> sizes;
    // The limit of five pages ends the loop if a fetch stops advancing `m_nSerchCnt`; the lists
    // compared below then show what went wrong.
    while (r.m_nSerchCnt < r.m_nSerchTotal && skips.size() < 5) {
        skips.push_back(r.m_nSerchCnt);
        const size_t before = r.rankingDataList.size();
        r.FetchRanking();
        ASSERT_TRUE(f_->AwaitEvents());
        ASSERT_TRUE(r.m_nRet);
        sizes.push_back(r.rankingDataList.size() - before);
    }
    // Each entry is the count before its fetch, so 1234 records give starts of 0, 500 and 1000,
    // and the last page holds 1234 - 1000 = 234.
    EXPECT_EQ(skips, (std::vector<int32_t>{0, 500, 1000}));
    EXPECT_EQ(sizes, (std::vector<size_t>{500, 500, 234}));
    EXPECT_EQ(r.m_nSerchCnt, 1234);
    EXPECT_TRUE(r.IsRankingDataValid());
    // Index 1000 is the first entry of the third page, hence 1. The last index, 1233, is the 234th
    // entry of that page.
    EXPECT_EQ(r.rankingDataList[1000].rankNum, 1);
    EXPECT_EQ(r.rankingDataList.back().rankNum, 234) << "rankNum restarts with every page";
    // Records gives each record its own mobileID, page-0 to page-1233, so a repeated or lost
    // record would make the set smaller than 1234.
    std::set<std::string> ids;
    for (const RankingData& d : r.rankingDataList) ids.insert(d.mobileID);
    EXPECT_EQ(ids.size(), 1234u) << "no record missed or read twice";
    // Records stores the text "1,0,0"; the first field ends up in the first cell without the test
    // calling the conversion.
    EXPECT_EQ(r.rankingDataList[0].m_nStandardRanking[0][0], 1) << "standard scores converted";
}

TEST_P(QuickRankingTest, PagesNeitherMissNorDoubleARecordWhileOthersSave) {
    f_->Seed(Class(), Records(2500, "old-"));
    // Another player's game, on a connection of its own.
    const std::unique_ptr<BackendStore> other = backend_->MakeStore();
    QuickRanking& r = *f_->ranking;
    f_->Listen();
    // No count is made here. Paging starts from the reset position and goes on until HasMorePages
    // says no, so it does not depend on a total that changes meanwhile.
    r.ResetSerch();
    int written = 0;
    int pages = 0;
    do {
        r.FetchRanking();
        ASSERT_TRUE(f_->AwaitEvents());
        ASSERT_TRUE(r.m_nRet);
        ++pages;
        // Between two pages others save records, whose ids fall before and after the
        // place the fetch has reached.
        if (written < 120) {
            // `written` goes 0, 40, 80, so 120 records arrive in the first three gaps. The number
            // in the prefix keeps their mobileIDs apart from each other and from the old ones.
            std::vector<BackendObject> fresh = Records(40, "new-" + std::to_string(written) + "-");
            ASSERT_TRUE(other->SaveAll(Class(), fresh).ok());
            written += 40;
        }
    } while (r.HasMorePages() && pages < 20);
    // Two separate checks: `ids` catches one stored object being read twice, while `seen` answers
    // which old records arrived. New records may or may not turn up, so nothing is asserted about
    // their number.
    std::map<std::string, int> seen;
    std::set<std::string> ids;
    for (const RankingData& d : r.rankingDataList) {
        ++seen[d.mobileID];
        EXPECT_TRUE(ids.insert(d.objectid).second) << "read twice: " << d.objectid;
    }
    int missing = 0;
    // Adds one for each old record that no page delivered.
    for (int i = 0; i < 2500; ++i) missing += seen.count("old-" + std::to_string(i)) ? 0 : 1;
    EXPECT_EQ(missing, 0) << "every record stored before the fetch is read";
    EXPECT_FALSE(r.HasMorePages()) << "the fetch ended with a short page";
}

TEST_P(QuickRankingTest, SavingTwiceForOneIdentifierUpdatesTheFirstRecord) {
    QuickRanking& r = *f_->ranking;
    f_->Listen();
    // The name is empty on purpose: the save replaces it with the default, which is checked below.
    r.SaveRanking("device-1", "", "3,1,4", 12.5f, 1, 7, 9);
    ASSERT_TRUE(f_->AwaitEvents());
    EXPECT_TRUE(r.m_nRet);
    EXPECT_EQ(r.m_strName, "No Name");
    // The id is waited for on its own, so the test does not assume that it is already set when the
    // event is raised.
    ASSERT_TRUE(PumpUntil(f_->engine, f_->client(), [&] { return !r.currentObjectid.empty(); }));
    const std::string firstId = r.currentObjectid;

    r.SaveRanking("device-1", "Hanako", "5,0", 3.25f, 2, 8, 10);
    ASSERT_TRUE(f_->AwaitEvents());
    // With no request pending, the update has ended before the class is read back.
    ASSERT_TRUE(PumpUntil(f_->engine, f_->client(), [&] { return f_->client().pending() == 0; }));
    const std::vector<BackendObject> stored = f_->Stored(Class(), {{"mobileID", "device-1"}});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].objectId, firstId);
    EXPECT_EQ(stored[0].fields.value("name", ""), "Hanako");
    EXPECT_EQ(stored[0].fields.value("strStandardScore", ""), "5,0");
    // 3.25 has an exact binary form, so the float passed in and the double read back are equal. A
    // value such as 0.1f would differ after widening.
    EXPECT_DOUBLE_EQ(stored[0].fields.value("doubleupBase", 0.0), 3.25);
    EXPECT_EQ(stored[0].fields.value("doubleupDigit", 0), 2);
    EXPECT_EQ(stored[0].fields.value("doubleupRoundNum", 0), 8);
    EXPECT_EQ(stored[0].fields.value("doubleupCollectionNum", 0), 10);
    EXPECT_EQ(r.m_nMobileID, "device-1");
    EXPECT_EQ(r.m_strName, "Hanako");

    // Two records under one identifier: only the first (oldest) changes.
    std::vector<BackendObject> twins = Records(2, "twin-");
    // Records made twin-0 and twin-1; renaming the second gives two stored objects with one
    // identifier.
    twins[1].fields["mobileID"] = "twin-0";
    f_->Seed(Class(), twins);
    r.SaveRanking("twin-0", "Changed", "1", 1.0f, 0, 1, 1);
    ASSERT_TRUE(f_->AwaitEvents());
    ASSERT_TRUE(PumpUntil(f_->engine, f_->client(), [&] { return f_->client().pending() == 0; }));
    std::vector<BackendObject> after = f_->Stored(Class(), {{"mobileID", "twin-0"}});
    ASSERT_EQ(after.size(), 2u);
    const auto changed = std::count_if(after.begin(), after.end(),
                                       [](const BackendObject& o) { return o.fields.value("name", "") == "Changed"; });
    EXPECT_EQ(changed, 1);
}

TEST_P(QuickRankingTest, ARecordAnotherAccountOwnsIsLeftAloneAndTheGameWritesItsOwn) {
    // Another installation saved a record under this device's identifier.
    const std::unique_ptr<BackendStore> other = backend_->MakeStore();
    // Logging in with a random install id gives an account other than the client's, with the
    // session token needed for a save in its name.
    BackendUser stranger;
    ASSERT_TRUE(other->LogInAnonymously("install-" + RandomSuffix(), stranger).ok());
    BackendObject theirs;
    theirs.fields = {{"mobileID", "shared-id"}, {"name", "theirs"}, {"doubleupRoundNum", 1}};
    // The access list names the stranger as owner, so the client's account finds this record by
    // its mobileID but may not write to it.
    theirs.acl = BackendObject::OwnedBy(stranger.objectId);
    ASSERT_TRUE(other->Save(Class(), theirs, stranger.sessionToken).ok());

    QuickRanking& r = *f_->ranking;
    f_->Listen();
    // The first round must create a record beside the refused one. The second must come back to
    // that record: with a new one per save there would be three at the end.
    for (const char* name : {"mine", "mine again"}) {
        r.SaveRanking("shared-id", name, "1", 2.0f, 1, 3, 4);
        ASSERT_TRUE(f_->AwaitEvents());
        ASSERT_TRUE(r.m_nRet) << r.lastFailure().message;
    }
    const std::vector<BackendObject> stored = f_->Stored(Class(), {{"mobileID", "shared-id"}});
    ASSERT_EQ(stored.size(), 2u) << "the other's record and one of the game's own";
    for (const BackendObject& o : stored) {
        if (o.objectId == theirs.objectId) {
            EXPECT_EQ(o.fields.value("name", ""), "theirs");
        } else {
            EXPECT_EQ(o.objectId, r.currentObjectid);
            EXPECT_EQ(o.fields.value("name", ""), "mine again") << "the game updates its own record";
            // Checked before the dereference below, since the client may have no user.
            ASSERT_TRUE(f_->client().currentUser());
            EXPECT_TRUE(o.Writable(f_->client().currentUser()->objectId));
            EXPECT_FALSE(o.Writable(stranger.objectId)) << "and nobody else may";
        }
    }
}

TEST_P(QuickRankingTest, LoggingInToANamedAccountTakesTheGuestsRecordAlong) {
    QuickRanking& r = *f_->ranking;
    f_->Listen();
    r.SaveRanking("handover-id", "guest", "1", 2.0f, 1, 3, 4);
    ASSERT_TRUE(f_->AwaitEvents());
    ASSERT_TRUE(r.m_nRet) << r.lastFailure().message;
    const std::string guestRecord = r.currentObjectid;
    // Copied now, because after the login `currentUser()` is the named account and the guest's id
    // could no longer be read from it.
    const std::string guestId = f_->client().currentUser()->objectId;

    const std::string name = "named_" + RandomSuffix();
    BackendUser elsewhere;
    // The account is created over a separate store, so the client stays signed in as the guest
    // until its own LogIn.
    ASSERT_TRUE(backend_->MakeStore()->SignUp(name, "a long enough password", elsewhere).ok());
    bool loggedIn = false;
    f_->client().LogIn(name, "a long enough password", [&](const BackendStatus& s) { loggedIn = s.ok(); });
    // Waits for the queue to empty as well as for the login callback, so work that follows the
    // login is finished before the next save. A refused login leaves `loggedIn` false and the wait
    // fails.
    ASSERT_TRUE(PumpUntil(f_->engine, f_->client(), [&] { return loggedIn && f_->client().pending() == 0; }));

    r.SaveRanking("handover-id", "named", "1", 3.0f, 1, 4, 5);
    ASSERT_TRUE(f_->AwaitEvents());
    ASSERT_TRUE(r.m_nRet) << r.lastFailure().message;
    const std::vector<BackendObject> stored = f_->Stored(Class(), {{"mobileID", "handover-id"}});
    ASSERT_EQ(stored.size(), 1u) << "one record for the player, not a second one";
    EXPECT_EQ(stored[0].objectId, guestRecord);
    EXPECT_EQ(stored[0].fields.value("name", ""), "named");
    // Ownership has moved, not been shared: the named account may write the record and the guest's
    // may not.
    EXPECT_TRUE(stored[0].Writable(elsewhere.objectId));
    EXPECT_FALSE(stored[0].Writable(guestId));
}

// Three saves in order: one that opens the session, one refused because the session has ended, and
// one that signs in again. The refused save is reported, not repeated behind the caller's back.
TEST_P(QuickRankingTest, AKeptSessionTheBackendNoLongerKnowsCostsOneSaveOnly) {
    QuickRanking& r = *f_->ranking;
    f_->Listen();
    r.SaveRanking("stale-id", "n", "1", 1.0f, 0, 1, 1);
    ASSERT_TRUE(f_->AwaitEvents());
    ASSERT_TRUE(r.m_nRet);
    // The session ends elsewhere; the next update is refused and the session dropped.
    ASSERT_TRUE(backend_->MakeStore()->LogOut(f_->client().currentUser()->sessionToken).ok());
    r.SaveRanking("stale-id", "n", "1", 2.0f, 0, 1, 1);
    ASSERT_TRUE(f_->AwaitEvents());
    EXPECT_FALSE(r.m_nRet);
    EXPECT_EQ(r.lastFailure().code, BackendStatus::kInvalidSessionToken);
    EXPECT_FALSE(f_->client().currentUser());
    r.SaveRanking("stale-id", "n", "1", 3.0f, 0, 1, 1);
    ASSERT_TRUE(f_->AwaitEvents());
    EXPECT_TRUE(r.m_nRet) << "signed in anew: " << r.lastFailure().message;
}

TEST_P(QuickRankingTest, MissingKeysTakeTheirDefaults) {
    BackendObject bare;
    // One field is enough to make a record; the other fields are absent, so what the fetch shows
    // for them comes from the client.
    bare.fields = {{"doubleupRoundNum", 4}};
    f_->Seed(Class(), {bare});
    QuickRanking& r = *f_->ranking;
    f_->Listen();
    r.FetchRanking();
    ASSERT_TRUE(f_->AwaitEvents());
    ASSERT_EQ(r.rankingDataList.size(), 1u);
    const RankingData& d = r.rankingDataList[0];
    EXPECT_EQ(d.name, "No Name");
    EXPECT_EQ(d.mobileID, "OrvaneEditorID");
    EXPECT_EQ(d.strStandardScore, QuickRanking::kDefaultStandardScore);
    // The default score text goes through the same conversion as a stored one, and its first field
    // is 2.
    EXPECT_EQ(d.m_nStandardRanking[0][0], 2);
    EXPECT_EQ(d.doubleupBase, 0.0f);
    EXPECT_EQ(d.doubleupDigit, 0);
    EXPECT_EQ(d.doubleupRoundNum, 4);
    EXPECT_FALSE(d.objectid.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, QuickRankingTest, ::testing::Values(Backend::Embedded, Backend::ParseServer),
                         BackendName);

// ---- behaviour that does not depend on the backend -----------------------------------

class QuickRankingLocalTest : public ::testing::Test {
protected:
    // The store is a local file, yet the fixture's wrapper claims to need a network, so the
    // offline paths can be tested without a server.
    void SetUp() override {
        f_ = std::make_unique<ClientFixture>(
            std::make_unique<game::LocalStore>((dir_.path / game::LocalStore::kFileName).string()), "Ranking");
    }
    void TearDown() override { f_.reset(); }
    ScratchDir dir_;
    std::unique_ptr<ClientFixture> f_;
};

TEST_F(QuickRankingLocalTest, WithoutNetworkSaveFailsLoudlyWhileCountAndPageOnlyCallBack) {
    QuickRanking& r = *f_->ranking;
    f_->network.Set(false);
    f_->Listen();
    // Set to true beforehand, so the false below can only come from the failed save.
    r.m_nRet = true;
    int callbacks = 0;
    eng::LogCapture log;
    // No frame is run before the checks: offline, the callback and the event both come during the
    // call itself.
    r.SaveRanking("d", "n", "1", 1.0f, 0, 1, 1, [&] { ++callbacks; });
    EXPECT_FALSE(r.m_nRet);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(f_->raised, 1);
    EXPECT_TRUE(log.Contains("ネットワーク接続がありません。"));

    r.m_nRet = true;
    r.CheckTotal([&] { ++callbacks; });
    r.FetchRanking([&] { ++callbacks; });
    // One callback from the save, one from the count and one from the page.
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(f_->raised, 1) << "count and page raise nothing without a network";
    EXPECT_TRUE(r.m_nRet) << "and leave the flag as it was";
    EXPECT_EQ(f_->client().pending(), 0u) << "no request left";
}

TEST_F(QuickRankingLocalTest, FailedSearchStoresNothingAndStillRaisesTheEvent) {
    QuickRanking& r = *f_->ranking;
    f_->Listen();
    r.m_nRet = true;
    // The single scripted failure is used up by the search that the save makes first. A failed
    // search must not be taken for "no record yet", which would add a duplicate; Stored below then
    // reads normally.
    f_->script->failFinds = 1;
    r.SaveRanking("d", "n", "1", 1.0f, 0, 1, 1);
    ASSERT_TRUE(f_->AwaitEvents());
    EXPECT_FALSE(r.m_nRet);
    EXPECT_TRUE(f_->Stored("Ranking").empty());
    EXPECT_TRUE(r.currentObjectid.empty());

    f_->script->failCounts = 1;
    r.m_nRet = true;
    // Set by hand so that the failed count has something to clear.
    r.SetIsRankingDataValid(true);
    r.CheckTotal();
    ASSERT_TRUE(f_->AwaitEvents());
    EXPECT_FALSE(r.m_nRet);
    EXPECT_FALSE(r.IsRankingDataValid());

    // A successful count keeps the flag of the step before it.
    r.CheckTotal();
    ASSERT_TRUE(f_->AwaitEvents());
    EXPECT_FALSE(r.m_nRet);
    // The save above stopped at its search, so the class is still empty and the successful count
    // is 0.
    EXPECT_EQ(r.m_nSerchTotal, 0);
}

TEST_F(QuickRankingLocalTest, RemovingOneListenerDropsTheWholeEvent) {
    QuickRanking& r = *f_->ranking;
    int first = 0;
    int second = 0;
    const eng::ListenerId id = r.AddListenerToInitDone([&] { ++first; });
    r.AddListenerToInitDone([&] { ++second; });
    r.RemoveListenerFromInitDone(id);
    // Removing by id clears the event itself, so the second listener goes too although its id was
    // never passed.
    EXPECT_EQ(r.m_nOnInitDone, nullptr);
    r.SaveRanking("d", "n", "1", 1.0f, 0, 1, 1);  // raises when it ends
    // There is no listener left to count events, so the end of the save is recognised by the empty
    // queue.
    ASSERT_TRUE(PumpUntil(f_->engine, f_->client(), [&] { return f_->client().pending() == 0; }));
    EXPECT_EQ(first + second, 0) << "neither the named listener nor the other one";
}

TEST(QuickRankingSingleTest, OnlyTheFirstClientLivesAndItSurvivesSceneLoads) {
    ScratchDir dir;
    BackendClient::SetInstance(std::make_unique<BackendClient>(
        std::make_unique<game::LocalStore>((dir.path / game::LocalStore::kFileName).string())));
    {
        eng::Engine engine;
        QuickRanking& first = engine.scene().CreateObject("A").AddComponent<QuickRanking>();
        engine.StepFrame();
        EXPECT_EQ(QuickRanking::Instance, &first);
        eng::GameObject& second = engine.scene().CreateObject("B");
        second.AddComponent<QuickRanking>();
        // The duplicate is dealt with while this frame runs; before it, object B still exists.
        engine.StepFrame();
        EXPECT_EQ(QuickRanking::Instance, &first);
        EXPECT_EQ(engine.scene().Find("B"), nullptr) << "the second client removes its own object";
        // A stays findable after the scene is cleared, so the pointer in `Instance` remains usable
        // across loads.
        engine.scene().ClearForLoad();
        EXPECT_NE(engine.scene().Find("A"), nullptr);
    }
    // The engine was destroyed at the end of the block, and the component's end must reset the
    // static pointer, or the next engine's client would count as the second one.
    EXPECT_EQ(QuickRanking::Instance, nullptr);
    BackendClient::SetInstance(nullptr);
}

TEST(RankingDataTest, StandardScoreConversion) {
    struct Case {
        const char* text;
        int32_t cell;
    };
    // The first comma-separated field must be a whole int32 number, with an optional sign.
    // Trailing letters, a leading space, an empty field or a value beyond 2147483647 give 0
    // instead of a partial result: "12x,3" is 0, not 12.
    const Case cases[] = {
        {"2,0,0", 2}, {"17", 17}, {"+5,1", 5}, {"-3,1", -3}, {"", 0}, {"abc,1", 0},
        {"12x,3", 0}, {" 4,1", 0}, {"99999999999,1", 0}, {",5", 0},
    };
    for (const Case& c : cases) {
        RankingData d("m", "n", 1, c.text, 0.0f, 0, 0, 0, "id");
        d.ConvStandardScore();
        EXPECT_EQ(d.m_nStandardRanking[0][0], c.cell) << '"' << c.text << '"';
    }
    RankingData d("m", "n", 1, "2", 0.0f, 0, 0, 0, "id");
    EXPECT_EQ(d.m_nStandardRanking.size(), 3u);
    EXPECT_EQ(d.StandardCell(3, 1), 0) << "rows 1 and 2 are empty";
    // Reading a cell that the conversion did not fill gives 0.
    EXPECT_EQ(d.StandardCell(2, 2), 0);
}

TEST(RankingDataTest, FetchedValuesOfOddTypesAreConvertedSafely) {
    BackendObject o;
    o.objectId = "x";
    // The base is divided by 10000 until it is below that, and each step raises the digit:
    // 123456789 becomes 12345.6789, then 1.23456789, so digit 1 becomes 3. A null counts as a
    // missing key, a number is accepted as a name, and numeric text as a number.
    o.fields = {{"name", 42}, {"doubleupBase", 123456789.0}, {"doubleupDigit", 1}, {"doubleupRoundNum", "7"},
                {"doubleupCollectionNum", 1e12}, {"mobileID", nullptr}};
    const std::optional<RankingData> d = QuickRanking::ToRankingData(o, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "42");
    EXPECT_EQ(d->mobileID, "OrvaneEditorID");
    EXPECT_NEAR(d->doubleupBase, 1.2345679f, 1e-6f) << "a base of 10000 or more moves to the larger units";
    EXPECT_EQ(d->doubleupDigit, 3);
    EXPECT_EQ(d->doubleupRoundNum, 7);
    EXPECT_EQ(d->doubleupCollectionNum, 2147483647) << "saturates instead of overflowing";
}

TEST(RankingDataTest, RecordsNoGameWritesAreRefused) {
    struct Case {
        const char* what;
        nlohmann::json fields;
    };
    // A wrong value refuses the whole record instead of being clamped. The base and digit are
    // judged together: 10000 at unit 12 would have to move to unit 13, which does not exist. The
    // fields a case leaves out take defaults, so the listed ones decide.
    const Case refused[] = {
        {"unit above 12", {{"doubleupDigit", 13}, {"doubleupBase", 1.0}}},
        {"unit 2^53", {{"doubleupDigit", 9007199254740992.0}}},
        {"negative unit", {{"doubleupDigit", -5}}},
        {"fractional unit", {{"doubleupDigit", 3.5}}},
        {"unit as text beyond range", {{"doubleupDigit", "99"}}},
        {"base beyond the largest unit", {{"doubleupBase", 1e308}}},
        {"base at the largest unit too large", {{"doubleupBase", 10000.0}, {"doubleupDigit", 12}}},
        {"negative base", {{"doubleupBase", -1.0}}},
        {"nan as text", {{"doubleupBase", "nan"}}},
        {"inf as text", {{"doubleupRoundNum", "inf"}}},
        {"-inf as text", {{"doubleupCollectionNum", "-infinity"}}},
        {"unreadable number text", {{"doubleupRoundNum", "7 rounds"}}},
        {"number as object", {{"doubleupBase", {{"$numberDouble", "1"}}}}},
        {"number as array", {{"doubleupDigit", {1}}}},
        {"name as object", {{"name", {{"x", 1}}}}},
        {"overlong name", {{"name", std::string(5000, 'a')}}},
        {"mobileID as bool", {{"mobileID", true}}},
    };
    for (const Case& c : refused) {
        BackendObject o;
        o.objectId = "x";
        o.fields = c.fields;
        std::string why;
        EXPECT_FALSE(QuickRanking::ToRankingData(o, 1, &why)) << c.what;
        // A refusal must also give its reason through the optional third argument.
        EXPECT_FALSE(why.empty()) << c.what;
    }
    struct Kept {
        const char* what;
        nlohmann::json fields;
        float base;
        int32_t digit;
    };
    // The accepted side of the same limits: 9999.5 is just under 10000 and stays at unit 12, while
    // 20000 at unit 11 moves up once to 2.0 at unit 12.
    const Kept kept[] = {
        {"unit 12", {{"doubleupDigit", 12}, {"doubleupBase", 9999.5}}, 9999.5f, 12},
        {"unit as text", {{"doubleupDigit", "2"}, {"doubleupBase", "3.5"}}, 3.5f, 2},
        {"carry into the last unit", {{"doubleupDigit", 11}, {"doubleupBase", 20000.0}}, 2.0f, 12},
        {"round and collection at the sentinel", {{"doubleupRoundNum", 9999999}, {"doubleupCollectionNum", 9999999}},
         0.0f, 0},
    };
    for (const Kept& c : kept) {
        BackendObject o;
        o.objectId = "x";
        o.fields = c.fields;
        const std::optional<RankingData> d = QuickRanking::ToRankingData(o, 1);
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(d) << c.what;
        EXPECT_FLOAT_EQ(d->doubleupBase, c.base) << c.what;
        EXPECT_EQ(d->doubleupDigit, c.digit) << c.what;
    }
}

TEST(RankingDataTest, NamesArePlainBoundedText) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    // Names show at most 24 characters; a longer one keeps 23 and gets an ellipsis. The limit is
    // not in bytes, as that result takes 26. Newlines and tabs become spaces, while other control
    // characters, direction marks and invalid UTF-8 are dropped; if nothing remains, the default
    // is used. Markup stays as text. The split literal stops the "e" of "evil" from being read as
    // part of the hex escape.
    const Case cases[] = {
        {"<size=400><color=red>WINNER</color></size>", "<size=400><color=red>WI…"},
        {"Ha\nna\tko\x01\x7f", "Ha na ko"},
        {"\xe2\x80\xae" "evil\xe2\x80\xac", "evil"},  // right-to-left override and pop
        {"bad\xff\xfe utf8\xc0\xaf", "bad utf8"},
        {"\x1b[31m", "[31m"},
        {"", "No Name"},
        {"\x01\x02", "No Name"},
        {"たろう", "たろう"},
        {std::string(24, 'x'), std::string(24, 'x')},
        {std::string(25, 'x'), std::string(23, 'x') + "…"},
    };
    for (const Case& c : cases) {
        BackendObject o;
        o.objectId = "x";
        o.fields = {{"name", c.stored}};
        // Bytes the parser would refuse are stored as they came by the embedded store.
        const std::optional<RankingData> d = QuickRanking::ToRankingData(o, 1);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->name, c.shown);
    }
}

}  // namespace
}  // namespace rankingtest
