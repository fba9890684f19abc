/*
 * Carries out account and object requests without holding up the game. A request is queued by
 * Submit as a job, which runs against the store on the worker thread, or inside Dispatch where
 * there are no threads. The job returns a completion, and Dispatch runs it on its caller's thread.
 * currentUser_ is therefore read when a request is made and changed in completions, not in jobs,
 * and has no lock. mutex_ guards the queues, the counters and the stop flag.
 */
#include "ranking/BackendClient.h"

#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "ranking/LocalStore.h"
#include "ranking/ParseReply.h"
#include "ranking/ParseRestStore.h"

namespace game {

namespace {

std::unique_ptr<BackendClient>& InstanceSlot() {
    static std::unique_ptr<BackendClient> client;
    return client;
}

// A store call whose exception (a bug, or memory running out) fails the request
// instead of ending the game on the worker thread.
template <typename Call>
BackendStatus Guarded(Call&& call) {
    // An exception leaving a job on the worker thread would end the process, so it becomes a
    // status that the caller's callback receives.
    try {
        return call();
    } catch (const std::exception& e) {
        return BackendStatus::Error(BackendStatus::kOtherCause, std::string("backend request failed: ") + e.what());
    }
}

// 32 random bytes in hex: the proof of the installation's own account, so it must
// not be guessable, nor be the device identifier that every record shows.
std::string NewInstallationId() {
    // An empty result means that libsodium could not be initialised.
    if (sodium_init() < 0) return {};
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // Two digits for each of the 32 bytes and one closing zero: 65 characters, of which 64 are the
    // id.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// A small private file: written aside and moved over, readable by the owner only.
void WritePrivate(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path aside = path.string() + ".new";
    {
        // The stream lives in a block of its own so that it is closed, and its buffer flushed,
        // before the rename.
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        if (!out) return;
        // Access is narrowed while the file is still empty, before the text goes in.
        std::filesystem::permissions(aside, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        out << text;
        if (!out) return;
    }
    std::error_code error;
    std::filesystem::rename(aside, path, error);
    if (!error) eng::Application::DataWritten();
}

// Reads at most 4096 bytes. A missing file gives an empty string, because a read on a stream that
// failed to open counts zero characters.
std::string ReadSmall(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(4096, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

void Wipe(std::string& secret) {
    // sodium_memzero is used because a compiler may drop a plain fill of memory that is not read
    // again.
    if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

// The worker starts last, once the members set here are ready. The random id made here serves
// until KeepStateIn replaces it; a client without a state directory has a new one at each start.
BackendClient::BackendClient(std::unique_ptr<BackendStore> store) : store_(std::move(store)) {
    installationId_ = NewInstallationId();
    // Copied now so that later questions about the store need not touch it while the worker is
    // using it.
    description_ = store_->Describe();
    needsNetwork_ = store_->needsNetwork();
    // Without threads the requests run on the game's thread, one Dispatch after another.
    if constexpr (eng::Platform::kThreads) worker_ = std::thread([this] { Run(); });
}

BackendClient::~BackendClient() {
    {
        // The flag is set under the lock, so the worker cannot miss the wake-up between testing
        // its condition and going to sleep. Jobs still queued are dropped, and their callbacks are
        // not called.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    // Called from this thread while the worker may be inside a store call, which join would
    // otherwise wait out. The jobs use `this`, so the worker must have ended before the members
    // go.
    store_->Interrupt();
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Builds the client on the first call, unless SetInstance has put one in place before.
BackendClient& BackendClient::Instance() {
    std::unique_ptr<BackendClient>& slot = InstanceSlot();
    if (!slot) {
        const std::string& directory = eng::Application::persistentDataPath();
        const BackendConfig config = BackendConfig::Load(directory);
        slot = std::make_unique<BackendClient>(MakeStore(config, directory));
        slot->KeepStateIn(directory);
        eng::Log::Info("backend: " + slot->description());
    }
    return *slot;
}

void BackendClient::KeepStateIn(const std::string& directory) {
    stateDirectory_ = directory;
    if (directory.empty()) return;
    const std::filesystem::path dir(directory);
    std::string id = ReadSmall(dir / kInstallationFile);
    // Only 64 lower-case hex digits are accepted. An id cut to 63, or an empty one from a missing
    // file, is replaced by a new one and written back; the installation then logs in with that new
    // id.
    if (id.size() != 64 || id.find_first_not_of("0123456789abcdef") != std::string::npos) {
        id = NewInstallationId();
        WritePrivate(dir / kInstallationFile, id);
    }
    installationId_ = id;
    // The kept user, read as warily as an answer: a damaged file only signs nobody in.
    nlohmann::json kept;
    BackendUser user;
    if (ParseReply::Parse(ReadSmall(dir / kUserFile), kept).ok() && ParseReply::User(kept, true, user).ok()) {
        // A file without this key counts as a player signed in by name.
        user.anonymous = kept.value("anonymous", false) == true;
        currentUser_ = user;
    }
}

void BackendClient::StoreUser() const {
    if (stateDirectory_.empty()) return;
    const std::filesystem::path file = std::filesystem::path(stateDirectory_) / kUserFile;
    if (!currentUser_) {
        std::error_code ignored;
        // remove returns false when there was no file, so DataWritten is called only after a real
        // deletion.
        if (std::filesystem::remove(file, ignored)) eng::Application::DataWritten();
        return;
    }
    const nlohmann::json kept = {{"objectId", currentUser_->objectId}, {"username", currentUser_->username},
                                 {"sessionToken", currentUser_->sessionToken}, {"anonymous", currentUser_->anonymous}};
    WritePrivate(file, kept.dump());
}

// The old client is destroyed here, which waits for its worker, and references obtained from
// Instance() end with it. After a null client the next Instance() builds a fresh one.
void BackendClient::SetInstance(std::unique_ptr<BackendClient> client) { InstanceSlot() = std::move(client); }

std::unique_ptr<BackendStore> BackendClient::MakeStore(const BackendConfig& config, const std::string& dataDirectory) {
    // The local file is used only for a usable configuration that is not remote; an unusable one
    // also gets the REST store and does not fall back to local data.
    if (config.remote() || !config.usable()) return std::make_unique<ParseRestStore>(config);
    return std::make_unique<LocalStore>((std::filesystem::path(dataDirectory) / LocalStore::kFileName).string());
}

void BackendClient::Submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Counts a request from here until Dispatch takes up its completion, so pending() also
        // covers running and finished requests.
        ++undispatched_;
    }
    wake_.notify_one();
}

void BackendClient::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition covers false wake-ups and jobs queued before the wait began.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        RunFirstJob(lock);
    }
}

void BackendClient::RunFirstJob(std::unique_lock<std::mutex>& lock) {
    // Must be entered with the lock held and a job in the queue, and returns with the lock held
    // again.
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Marks a job that has left the queue but is not finished; without it WaitIdle would take the
    // empty queue for idle.
    ++running_;
    // Released for the length of the request, so that the game can go on calling Submit and
    // Dispatch.
    lock.unlock();
    Completion completion = job(*store_);
    lock.lock();
    --running_;
    // Stored before the waiters are notified, so a Dispatch after a successful WaitIdle finds this
    // completion.
    completions_.push_back(std::move(completion));
    idle_.notify_all();
}

// A request whose answer is still on its way is made again at a later Dispatch, from
// a fresh copy of the job (its first try may have used up what it holds); the store
// hands back the answers that have come meanwhile, so nothing is sent twice.
void BackendClient::RunQueuedJobs() {
    std::unique_lock lock(mutex_);
    while (!stopping_ && !jobs_.empty()) {
        Job attempt = jobs_.front();
        lock.unlock();
        Completion completion = attempt(*store_);
        const bool waiting = store_->TakeWaiting();
        lock.lock();
        // The job stays at the front and this completion is thrown away, so later requests wait
        // behind it and keep their order.
        if (waiting) return;
        jobs_.pop_front();
        completions_.push_back(std::move(completion));
    }
}

size_t BackendClient::Dispatch() {
    if constexpr (!eng::Platform::kThreads) RunQueuedJobs();
    std::unique_lock taking(mutex_);
    // Called every frame and mostly nothing has come back: even an empty deque allocates.
    if (completions_.empty()) return 0;
    std::deque<Completion> ready;
    // Taking the whole queue lets the callbacks run without the lock, so they may submit new
    // requests. Completions that arrive meanwhile wait for the next call.
    ready.swap(completions_);
    taking.unlock();
    for (Completion& completion : ready) {
        {
            std::lock_guard lock(mutex_);
            // Lowered before the callback: with two completions ready and nothing else queued,
            // pending() gives 1 inside the first callback and 0 inside the second.
            --undispatched_;
        }
        if (completion) completion();
    }
    return ready.size();
}

// Waits for the store's work only; the callbacks still need a Dispatch. Returns false if the time
// runs out first.
bool BackendClient::WaitIdle(std::chrono::milliseconds timeout) {
    if constexpr (!eng::Platform::kThreads) RunQueuedJobs();
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && running_ == 0; });
}

size_t BackendClient::pending() const {
    std::lock_guard lock(mutex_);
    return undispatched_;
}

// ---- objects -----------------------------------------------------------------

void BackendClient::FindObjects(BackendQuery query, FindDone done) {
    Submit([query = std::move(query), done = std::move(done)](BackendStore& store) -> Completion {
        // Shared so that the job and its completion, which may be copied, refer to one result list
        // instead of copying it.
        auto results = std::make_shared<std::vector<BackendObject>>();
        BackendStatus status = Guarded([&] { return store.Find(query, *results); });
        return [status = std::move(status), results, done] {
            if (done) done(status, *results);
        };
    });
}

void BackendClient::CountObjects(BackendQuery query, CountDone done) {
    Submit([query = std::move(query), done = std::move(done)](BackendStore& store) -> Completion {
        int64_t count = 0;
        BackendStatus status = Guarded([&] { return store.Count(query, count); });
        return [status = std::move(status), count, done] {
            if (done) done(status, count);
        };
    });
}

void BackendClient::SaveObject(std::string className, BackendObject object, SaveDone done) {
    // Read when the request is made, so a save belongs to the player of that moment even if
    // another signs in before it runs. It is empty when nobody is signed in.
    std::string token = currentUser_ ? currentUser_->sessionToken : std::string();
    SaveObjectAs(std::move(className), std::move(object), std::move(token), std::move(done));
}

void BackendClient::SaveObjectAs(std::string className, BackendObject object, std::string token, SaveDone done) {
    Submit([this, className = std::move(className), object = std::move(object), token = std::move(token),
            done = std::move(done)](BackendStore& store) mutable -> Completion {
        BackendStatus status = Guarded([&] { return store.Save(className, object, token); });
        // The object travels back to the callback with whatever the store changed in it. The token
        // goes along for the comparison below: a late refusal of an old session must not sign out
        // a player who has a newer one.
        return [this, status = std::move(status), object = std::move(object), token, done] {
            // A kept session the backend no longer knows (ended elsewhere, or kept for
            // another backend) is dropped, so that the next request signs in anew.
            if (status.code == BackendStatus::kInvalidSessionToken && currentUser_ && currentUser_->sessionToken == token)
                Finish(status, nullptr, false);
            if (done) done(status, object);
        };
    });
}

void BackendClient::SaveObjects(std::string className, std::vector<BackendObject> objects, StatusDone done) {
    Submit([className = std::move(className), objects = std::move(objects),
            done = std::move(done)](BackendStore& store) mutable -> Completion {
        BackendStatus status = Guarded([&] { return store.SaveAll(className, objects); });
        return [status = std::move(status), done] {
            if (done) done(status);
        };
    });
}

// ---- accounts ----------------------------------------------------------------

void BackendClient::Finish(const BackendStatus& status, const BackendUser* user, bool clearsUser) {
    // The earlier user is kept for comparison, so the file is rewritten only after a real change.
    // A status of kInvalidSessionToken drops the user whatever clearsUser says; other failures
    // leave the user as is.
    const std::optional<BackendUser> before = currentUser_;
    if (status.ok() && user) currentUser_ = *user;
    if ((status.ok() && clearsUser) || status.code == BackendStatus::kInvalidSessionToken) currentUser_.reset();
    const bool changed = before.has_value() != currentUser_.has_value() ||
                         (before && (before->sessionToken != currentUser_->sessionToken ||
                                     before->username != currentUser_->username ||
                                     before->anonymous != currentUser_->anonymous));
    if (changed) StoreUser();
}

void BackendClient::EnsureUser(StatusDone done) {
    // Even with a user at hand the answer goes through the queue, so the callback always comes
    // from Dispatch and never from inside this call.
    if (currentUser_) {
        Submit([done = std::move(done)](BackendStore&) -> Completion {
            return [done] {
                if (done) done(BackendStatus::Ok());
            };
        });
        return;
    }
    Submit([this, id = installationId_, done = std::move(done)](BackendStore& store) -> Completion {
        BackendUser user;
        BackendStatus status = Guarded([&] { return store.LogInAnonymously(id, user); });
        return [this, status = std::move(status), user = std::move(user), done] {
            // A request of a player who signed in meanwhile keeps that player.
            if (!currentUser_) Finish(status, &user, false);
            // Reports the login's own status, even when its user was not taken over.
            if (done) done(status);
        };
    });
}

void BackendClient::SignUp(std::string username, std::string password, StatusDone done) {
    // A guest's account is upgraded and so kept, while anyone else gets a new one. The choice is
    // made now, from the user at the time of the request, as the job must not read currentUser_.
    std::optional<BackendUser> anonymous = currentUser_ && currentUser_->anonymous ? currentUser_ : std::nullopt;
    Submit([this, username = std::move(username), password = std::move(password), anonymous = std::move(anonymous),
            done = std::move(done)](BackendStore& store) mutable -> Completion {
        BackendUser user = anonymous ? *anonymous : BackendUser{};
        BackendStatus status = Guarded([&] {
            return anonymous ? store.Upgrade(username, password, user) : store.SignUp(username, password, user);
        });
        Wipe(password);
        return [this, status = std::move(status), user = std::move(user), done] {
            Finish(status, &user, false);
            if (done) done(status);
        };
    });
}

void BackendClient::LogIn(std::string username, std::string password, StatusDone done) {
    Submit([this, username = std::move(username), password = std::move(password),
            done = std::move(done)](BackendStore& store) mutable -> Completion {
        BackendUser user;
        BackendStatus status = Guarded([&] { return store.LogIn(username, password, user); });
        Wipe(password);
        return [this, status = std::move(status), user = std::move(user), done] {
            // Copied before Finish overwrites it. guestReplaced_ is called only when a guest gives
            // way to a different account, and before the request's own callback.
            const std::optional<BackendUser> before = currentUser_;
            Finish(status, &user, false);
            if (status.ok() && before && before->anonymous && before->objectId != user.objectId && guestReplaced_)
                guestReplaced_(*before);
            if (done) done(status);
        };
    });
}

void BackendClient::LogOut(StatusDone done) {
    std::string token = currentUser_ ? currentUser_->sessionToken : std::string();
    Submit([this, token = std::move(token), done = std::move(done)](BackendStore& store) -> Completion {
        // With nobody signed in, or a session the backend already ended, there is no
        // session left to end: the user is signed out either way.
        BackendStatus status = token.empty() ? BackendStatus::Ok() : Guarded([&] { return store.LogOut(token); });
        // Any other failure, such as a lost connection, stays an error, and Finish then keeps the
        // player signed in.
        if (status.code == BackendStatus::kInvalidSessionToken) status = BackendStatus::Ok();
        return [this, status = std::move(status), done] {
            Finish(status, nullptr, true);
            if (done) done(status);
        };
    });
}

void BackendClient::RefreshCurrentUser(StatusDone done) {
    std::string token = currentUser_ ? currentUser_->sessionToken : std::string();
    Submit([this, token = std::move(token), done = std::move(done)](BackendStore& store) -> Completion {
        BackendUser user;
        // Without a token the store is not asked. This status, like the same one from the store,
        // makes Finish drop the kept user.
        BackendStatus status = token.empty()
                                   ? BackendStatus::Error(BackendStatus::kInvalidSessionToken, "nobody is signed in")
                                   : Guarded([&] { return store.CurrentUser(token, user); });
        return [this, status = std::move(status), user = std::move(user), done] {
            Finish(status, &user, false);
            if (done) done(status);
        };
    });
}

}  // namespace game
