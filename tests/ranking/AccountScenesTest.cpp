// The two account scenes as the player uses them, against both backends: sign-up,
// failed and successful log-in, the current user's label, log-out, and that the
// password never reaches the log or the screen.
#include <gtest/gtest.h>

#include "RankingTestSupport.h"
#include "engine/Scene.h"
#include "engine/components/Button.h"
#include "engine/components/EngineComponents.h"
#include "engine/components/InputField.h"
#include "engine/components/Text.h"
#include "engine/scene/SceneLoader.h"
#include <fstream>

#include "ranking/AccountScenes.h"
#include "ranking/Loginsignin.h"
#include "ranking/Logout.h"
#include "ranking/RankingComponents.h"

namespace rankingtest {
namespace {

// An unusual string, so that finding it in the log can only mean that the password itself was
// written there.
constexpr const char* kPassword = "pa55-w0rd-never-logged";

// Runs every case once per backend with the real scene files. The client is a process-wide
// instance that the scenes reach by themselves, so a test acts through buttons and fields and then
// reads labels, the log and the client's current user.
class AccountScenesTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Read first: TearDown restores it even when an unreachable backend ends SetUp early.
        previousSceneRoot_ = eng::Application::sceneRoot();
        backend_ = std::make_unique<TestBackend>(GetParam(), dir_.path);
        RANKING_REQUIRE_BACKEND(*backend_);
        // The component types must be registered and the client installed before LoadScene, since
        // the scene file names components that are created while it loads.
        eng::RegisterEngineComponents();
        game::RegisterRankingComponents();
        BackendClient::SetInstance(std::make_unique<BackendClient>(backend_->MakeStore()));
        eng::Application::SetSceneRoot((std::filesystem::path(BALLPUSHER_SOURCE_DIR) / "scenes").string());
        engine_ = std::make_unique<eng::Engine>();
        eng::SceneLoader::Install(*engine_);
        engine_->LoadScene("Loginsignin");
        ASSERT_TRUE(eng::SceneLoader::LastInstalledLoad().ok) << eng::SceneLoader::LastInstalledLoad().message();
        engine_->StepFrame();
        // A random name keeps runs apart on a server that still holds the accounts of earlier
        // runs.
        user_ = "player_" + RandomSuffix();
    }
    void TearDown() override {
        // The engine goes first, so its scene is gone before the client it talks to. After a SetUp
        // that ended early the pointer is still null and the reset does nothing.
        engine_.reset();
        BackendClient::SetInstance(nullptr);
        eng::Application::SetSceneRoot(previousSceneRoot_);
        // Placed here, the password check covers every test of the fixture, including the long
        // password that ends in the same string.
        for (const eng::LogEntry& e : log_.entries()) {
            EXPECT_EQ(e.text.find(kPassword), std::string::npos) << "the password reached the log: " << e.text;
        }
    }

    eng::GameObject* Object(const std::string& path) const { return engine_->scene().Find(path); }
    template <class T>
    T& Part(const std::string& path) const {
        eng::GameObject* o = Object(path);
        T* part = o ? o->GetComponent<T>() : nullptr;
        // Throwing makes the running test fail with the path in the message, where returning a
        // reference through a null pointer would be undefined behaviour.
        if (!part) throw std::logic_error("the scene lacks " + path);
        return *part;
    }
    std::string Text(const std::string& path) const {
        const eng::GameObject* o = Object(path);
        const eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        // The marker tells a missing object or component from a label that is merely empty.
        return t ? t->text : "<none>";
    }
    void Type(const std::string& name, const std::string& password) {
        Part<eng::InputField>("Canvas/PanelSignIn/UserName").SetText(name);
        Part<eng::InputField>("Canvas/PanelSignIn/PassWord").SetText(password);
    }
    // Presses a button and runs frames until the request's answer was handled.
    void Press(const std::string& path) {
        // A failed ASSERT leaves only this helper, not the calling test, so callers check the
        // active scene themselves before they rely on it.
        ASSERT_TRUE(Part<eng::Button>(path).Click()) << path;
        ASSERT_TRUE(PumpUntil(*engine_, BackendClient::Instance(), [] { return BackendClient::Instance().pending() == 0; }));
        engine_->StepFrame();  // a scene change takes effect at the end of the frame
        engine_->StepFrame();
    }

    // Members are destroyed in reverse order: the backend, which works inside this directory, goes
    // before the directory does.
    ScratchDir dir_;
    eng::LogCapture log_;
    std::unique_ptr<TestBackend> backend_;
    std::unique_ptr<eng::Engine> engine_;
    std::string previousSceneRoot_;
    std::string user_;
};

TEST_P(AccountScenesTest, SignUpLogInCurrentUserAndLogOut) {
    EXPECT_EQ(Part<eng::InputField>("Canvas/PanelSignIn/PassWord").contentType,
              eng::InputContentType::Password);
    Type(user_, kPassword);
    // Reads the child text that the field displays, not the field's own value, which must remain
    // the real password.
    EXPECT_EQ(Text("Canvas/PanelSignIn/PassWord/Text").find(kPassword), std::string::npos) << "shown masked";

    Press("Canvas/PanelSignIn/BtnSignin");
    EXPECT_EQ(Text("Canvas/PanelSignIn/DebugText"), "新規登録に成功");
    EXPECT_EQ(engine_->activeSceneName(), "Loginsignin") << "a sign-up stays";

    // The fields still hold the same name, so pressing again asks for an account that now exists
    // and must be refused.
    Press("Canvas/PanelSignIn/BtnSignin");
    EXPECT_EQ(Text("Canvas/PanelSignIn/DebugText"), "新規登録に失敗: このユーザー名はすでに使われています。");

    Type(user_, "not the password");
    Press("Canvas/PanelSignIn/BtnLogin");
    EXPECT_EQ(Text("Canvas/PanelSignIn/DebugText"), "ログインに失敗: ユーザー名またはパスワードが正しくありません。");
    // The English server message is looked for in the log, while the label above shows the
    // translated one.
    EXPECT_TRUE(log_.Contains("Invalid username/password.")) << "the server's words go to the log";
    EXPECT_EQ(engine_->activeSceneName(), "Loginsignin");
    EXPECT_EQ(Part<eng::InputField>("Canvas/PanelSignIn/UserName").text(), user_)
        << "the fields keep their contents";

    Type(user_, kPassword);
    Press("Canvas/PanelSignIn/BtnLogin");
    // Fatal on purpose: the label and the log-out button checked next exist only in the LogOut
    // scene.
    ASSERT_EQ(engine_->activeSceneName(), "LogOut");
    EXPECT_TRUE(log_.Contains("ログインに成功！"));
    EXPECT_TRUE(log_.Contains("ログイン中のユーザー: " + user_));
    EXPECT_EQ(Text("Canvas/PanelSignedIn/CurrentUserText"), "CurrentUser:" + user_);

    Press("Canvas/PanelSignedIn/BtnLogout");
    EXPECT_TRUE(log_.Contains("ログアウトに成功"));
    ASSERT_EQ(engine_->activeSceneName(), "Loginsignin");
    EXPECT_FALSE(BackendClient::Instance().currentUser().has_value());
}

TEST_P(AccountScenesTest, NobodySignedIn) {
    // The scene is loaded directly, without a log-in, so it starts with no current user and has to
    // show its fallback text.
    engine_->LoadScene("LogOut");
    engine_->StepFrame();
    EXPECT_TRUE(log_.Contains("未ログインまたは取得に失敗"));
    EXPECT_EQ(Text("Canvas/PanelSignedIn/CurrentUserText"), "CurrentUser: nothing");
}

TEST_P(AccountScenesTest, AnEndedSessionSignsTheUserOutInsteadOfWedgingRequests) {
    Type(user_, kPassword);
    Press("Canvas/PanelSignIn/BtnSignin");
    ASSERT_TRUE(BackendClient::Instance().currentUser().has_value());
    // The session ends elsewhere (another device logs it out).
    auto other = backend_->MakeStore();
    ASSERT_TRUE(other->LogOut(BackendClient::Instance().currentUser()->sessionToken).ok());

    // The callback writes to these locals by reference, so the test must wait for the answer
    // before it leaves the scope.
    bool refreshed = false;
    BackendStatus answer;
    BackendClient::Instance().RefreshCurrentUser([&](const BackendStatus& s) {
        answer = s;
        refreshed = true;
    });
    ASSERT_TRUE(PumpUntil(*engine_, BackendClient::Instance(), [&] { return refreshed; }));
    EXPECT_EQ(answer.code, BackendStatus::kInvalidSessionToken);
    // Dropping the user along with the dead token lets the log-in below start afresh.
    EXPECT_FALSE(BackendClient::Instance().currentUser().has_value());

    // Log-out of a session the backend already ended succeeds: the user is out.
    Type(user_, kPassword);
    Press("Canvas/PanelSignIn/BtnLogin");
    ASSERT_EQ(engine_->activeSceneName(), "LogOut");
    ASSERT_TRUE(other->LogOut(BackendClient::Instance().currentUser()->sessionToken).ok());
    Press("Canvas/PanelSignedIn/BtnLogout");
    EXPECT_EQ(engine_->activeSceneName(), "Loginsignin");
}

TEST_P(AccountScenesTest, SigningUpGivesTheInstallationsAccountANameAndLongTextsWorkWhole) {
    // EnsureUser first creates the anonymous account; its id is kept to show that signing up names
    // this account and does not create a second one.
    bool ready = false;
    BackendClient::Instance().EnsureUser([&](const BackendStatus& s) { ready = s.ok(); });
    ASSERT_TRUE(PumpUntil(*engine_, BackendClient::Instance(), [&] { return ready; }));
    const std::string ownId = BackendClient::Instance().currentUser()->objectId;
    const std::string name = user_ + std::string(180, 'n');
    // 150 characters plus the 22 of kPassword give 172. A field that cut at 150 would lose exactly
    // the known ending.
    const std::string password = std::string(150, 'p') + kPassword;
    Type(name, password);
    EXPECT_EQ(Part<eng::InputField>("Canvas/PanelSignIn/UserName").text(), name) << "nothing cut off";
    EXPECT_EQ(Part<eng::InputField>("Canvas/PanelSignIn/PassWord").text(), password);
    Press("Canvas/PanelSignIn/BtnSignin");
    EXPECT_EQ(Text("Canvas/PanelSignIn/DebugText"), "新規登録に成功");
    ASSERT_TRUE(BackendClient::Instance().currentUser());
    EXPECT_EQ(BackendClient::Instance().currentUser()->objectId, ownId) << "the same account, now with a name";
    EXPECT_FALSE(BackendClient::Instance().currentUser()->anonymous);

    // Logging in through a separate store proves that the backend received the full name and
    // password, whatever the client holds in memory.
    auto other = backend_->MakeStore();
    BackendUser again;
    EXPECT_TRUE(other->LogIn(name, password, again).ok());
    EXPECT_EQ(again.objectId, ownId);
}

// The account scenes return to the scene they were opened from, also in the middle
// of a request that has not answered.
TEST_P(AccountScenesTest, BackReturnsToTheGameFromEitherSceneAndDuringARequest) {
    // A scene with a single object is enough to recognise the return. The active scene's name is
    // the path it was loaded with, hence the comparisons with home.string().
    const std::filesystem::path home = dir_.path / "home.json";
    std::ofstream(home) << R"({"objects": [{"name": "Home"}]})";
    for (const bool duringRequest : {false, true}) {
        engine_->LoadScene(home.string());
        engine_->StepFrame();
        game::AccountScenes::Open(nullptr);
        engine_->StepFrame();
        ASSERT_EQ(engine_->activeSceneName(), "Loginsignin");
        if (duringRequest) {
            Type(user_, kPassword);
            // Clicks directly because Press would wait for the answer, and here Back has to come
            // while the request is still out. This test never signs the name up, so the late
            // answer is a refusal.
            ASSERT_TRUE(Part<eng::Button>("Canvas/PanelSignIn/BtnLogin").Click());
        }
        ASSERT_TRUE(Part<eng::Button>("Canvas/PanelSignIn/BtnBack").Click());
        engine_->StepFrame();
        EXPECT_EQ(engine_->activeSceneName(), home.string());
        EXPECT_NE(Object("Home"), nullptr);
        // Waits until the request is really finished; otherwise the last check could pass simply
        // because the answer had not arrived yet.
        BackendClient::Instance().WaitIdle(std::chrono::seconds(30));
        engine_->StepFrame();  // the late answer finds no scene to change
        EXPECT_EQ(engine_->activeSceneName(), home.string());
    }
    // LogOut is entered here without another call to Open, and its Back button must still lead to
    // the same home scene.
    engine_->LoadScene("LogOut");
    engine_->StepFrame();
    ASSERT_TRUE(Part<eng::Button>("Canvas/PanelSignedIn/BtnBack").Click());
    engine_->StepFrame();
    EXPECT_EQ(engine_->activeSceneName(), home.string());
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountScenesTest, ::testing::Values(Backend::Embedded, Backend::ParseServer),
                         BackendName);

TEST(AccountFailureTest, AnUnreachableServerShowsTheClientsMessage) {
    ScratchDir dir;
    eng::RegisterEngineComponents();
    game::RegisterRankingComponents();
    game::BackendConfig config;
    // Plain http is accepted for a loopback address, so the settings are valid and the failure
    // comes from the connection itself.
    config.serverURL = "http://127.0.0.1:9/parse";  // the discard port: nothing listens
    config.applicationId = "app";
    config.Validate();
    BackendClient::SetInstance(std::make_unique<BackendClient>(std::make_unique<game::ParseRestStore>(config)));
    eng::Engine engine;
    // The component is wired by hand to bare objects, so this test needs neither a scene file nor
    // a running backend.
    eng::GameObject& panel = engine.scene().CreateObject("Panel");
    eng::GameObject& message = engine.scene().CreateObject("Message");
    eng::Text& messageText = message.AddComponent<eng::Text>();
    auto& name = engine.scene().CreateObject("Name").AddComponent<eng::InputField>();
    auto& password = engine.scene().CreateObject("Password").AddComponent<eng::InputField>();
    auto& login = panel.AddComponent<game::Loginsignin>();
    login.UserName = &name;
    login.PassWord = &password;
    login.Debug_Text = &message;
    name.SetText("someone");
    password.SetText("x");
    engine.StepFrame();
    login.Login();
    login.Login();  // a second press while the first is under way is ignored
    // One pending request shows that the second press was dropped, not queued behind the first.
    EXPECT_EQ(BackendClient::Instance().pending(), 1u);
    ASSERT_TRUE(PumpUntil(engine, BackendClient::Instance(), [&] { return !login.busy(); }));
    EXPECT_EQ(messageText.text, "ログインに失敗: サーバーに接続できませんでした。通信環境の良い場所でお試し下さい。");
    // The instance is shared by the whole process, so it is removed before other tests run.
    BackendClient::SetInstance(nullptr);
}

}  // namespace
}  // namespace rankingtest
