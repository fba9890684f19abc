#pragma once
// The game's backend client. Requests are queued to one worker thread that talks to
// the store (the Parse Server over REST, or the embedded store), one at a time and
// in the order they were made; each completion is handed back to the main thread
// and runs there at the next Dispatch, which the ranking and account components
// call from their per-frame update. So game code never blocks on the network and
// never sees another thread. Where the target has no threads (a browser page) the
// queued requests run at the start of Dispatch instead, still one at a time.
//
// The client also keeps the signed-in user with its session token. Only account
// requests carry the token; an answer that the session is no longer valid drops the
// kept user, so a stale session cannot wedge later requests.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ranking/BackendConfig.h"
#include "ranking/BackendStore.h"

namespace game {

class BackendClient {
public:
    using StatusDone = std::function<void(const BackendStatus&)>;
    using FindDone = std::function<void(const BackendStatus&, std::vector<BackendObject>& results)>;
    using CountDone = std::function<void(const BackendStatus&, int64_t count)>;
    using SaveDone = std::function<void(const BackendStatus&, const BackendObject& saved)>;

    explicit BackendClient(std::unique_ptr<BackendStore> store);
    // Ends the worker: a running request is interrupted, queued ones are dropped.
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // The game's client, made on first use from the settings in the persistent data
    // directory (BackendConfig): the REST store when a server is configured, else
    // the embedded store there.
    static BackendClient& Instance();
    // Replaces the game's client (tests); null: the next Instance() makes one anew.
    static void SetInstance(std::unique_ptr<BackendClient> client);
    static std::unique_ptr<BackendStore> MakeStore(const BackendConfig& config, const std::string& dataDirectory);

    // Keeps the signed-in user in `directory` (the session outlives the process, as
    // the platform SDKs keep it) and the installation's secret id there; empty: in
    // memory only, with a fresh id.
    void KeepStateIn(const std::string& directory);
    const std::string& installationId() const { return installationId_; }
    static constexpr const char* kUserFile = "backend-user.json";
    static constexpr const char* kInstallationFile = "backend-installation.id";

    // ---- requests; every `done` runs later on the main thread, from Dispatch ----
    void FindObjects(BackendQuery query, FindDone done);
    void CountObjects(BackendQuery query, CountDone done);
    // With the signed-in user's session: an update needs the user the object's ACL
    // lets write.
    void SaveObject(std::string className, BackendObject object, SaveDone done);
    // The same with the session of a user other than the signed-in one.
    void SaveObjectAs(std::string className, BackendObject object, std::string sessionToken, SaveDone done);
    void SaveObjects(std::string className, std::vector<BackendObject> objects, StatusDone done);
    // The password is handed to the store and wiped from the client's copy after use.
    // Signed in anonymously, the player's own account gets the name and password, and
    // keeps its records.
    void SignUp(std::string username, std::string password, StatusDone done);
    // Signs in the installation's own account when nobody is signed in; at once
    // (through Dispatch) when somebody is.
    void EnsureUser(StatusDone done);
    void LogIn(std::string username, std::string password, StatusDone done);
    void LogOut(StatusDone done);
    // Called on the main thread when a log-in replaced the installation's own account
    // (whose session still holds), so that its records can pass to the new account.
    using GuestReplaced = std::function<void(const BackendUser& guest)>;
    void SetGuestReplaced(GuestReplaced handler) { guestReplaced_ = std::move(handler); }

    // Asks the backend whether the kept session is still valid.
    void RefreshCurrentUser(StatusDone done);

    // The signed-in user, or none.
    const std::optional<BackendUser>& currentUser() const { return currentUser_; }

    // Runs the completions that have arrived, in order; answers how many ran.
    size_t Dispatch();
    // Blocks until every request made so far has finished on the worker (its
    // completion waiting for Dispatch), or the timeout passed; answers whether all
    // had. For tests and tools, never the game's frame.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Requests whose completion has not run yet.
    size_t pending() const;

    bool needsNetwork() const { return needsNetwork_; }
    const std::string& description() const { return description_; }

private:
    using Completion = std::function<void()>;
    using Job = std::function<Completion(BackendStore&)>;
    void Submit(Job job);
    void Run();
    // Takes the first queued job and runs it with the lock released; `lock` holds mutex_.
    void RunFirstJob(std::unique_lock<std::mutex>& lock);
    // Where there are no threads: the queued jobs, on the calling thread, up to one
    // that waits for an answer.
    void RunQueuedJobs();
    void Finish(const BackendStatus& status, const BackendUser* user, bool clearsUser);
    void StoreUser() const;

    std::unique_ptr<BackendStore> store_;
    std::string description_;
    bool needsNetwork_ = false;
    std::optional<BackendUser> currentUser_;
    std::string stateDirectory_;  // empty: nothing kept on disk
    GuestReplaced guestReplaced_;
    std::string installationId_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::deque<Completion> completions_;
    size_t running_ = 0;      // jobs taken by the worker and not yet finished
    size_t undispatched_ = 0;  // requests whose completion has not run
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace game
