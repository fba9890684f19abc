#include "ranking/BackendClient.h"

#include <sodium.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "ranking/LocalStore.h"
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
    try {
        return call();
    } catch (const std::exception& e) {
        return BackendStatus::Error(BackendStatus::kOtherCause, std::string("backend request failed: ") + e.what());
    }
}

void Wipe(std::string& secret) {
    if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

BackendClient::BackendClient(std::unique_ptr<BackendStore> store) : store_(std::move(store)) {
    description_ = store_->Describe();
    needsNetwork_ = store_->needsNetwork();
    worker_ = std::thread([this] { Run(); });
}

BackendClient::~BackendClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    store_->Interrupt();
    wake_.notify_all();
    worker_.join();
}

BackendClient& BackendClient::Instance() {
    std::unique_ptr<BackendClient>& slot = InstanceSlot();
    if (!slot) {
        const std::string& directory = eng::Application::persistentDataPath();
        const BackendConfig config = BackendConfig::Load(directory);
        slot = std::make_unique<BackendClient>(MakeStore(config, directory));
        eng::Log::Info("backend: " + slot->description());
    }
    return *slot;
}

void BackendClient::SetInstance(std::unique_ptr<BackendClient> client) { InstanceSlot() = std::move(client); }

std::unique_ptr<BackendStore> BackendClient::MakeStore(const BackendConfig& config, const std::string& dataDirectory) {
    if (config.remote() || !config.usable()) return std::make_unique<ParseRestStore>(config);
    return std::make_unique<LocalStore>((std::filesystem::path(dataDirectory) / LocalStore::kFileName).string());
}

void BackendClient::Submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++undispatched_;
    }
    wake_.notify_one();
}

void BackendClient::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        lock.unlock();
        Completion completion = job(*store_);
        lock.lock();
        --running_;
        completions_.push_back(std::move(completion));
        idle_.notify_all();
    }
}

size_t BackendClient::Dispatch() {
    std::unique_lock taking(mutex_);
    // Called every frame and mostly nothing has come back: even an empty deque allocates.
    if (completions_.empty()) return 0;
    std::deque<Completion> ready;
    ready.swap(completions_);
    taking.unlock();
    for (Completion& completion : ready) {
        {
            std::lock_guard lock(mutex_);
            --undispatched_;
        }
        if (completion) completion();
    }
    return ready.size();
}

bool BackendClient::WaitIdle(std::chrono::milliseconds timeout) {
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
    Submit([className = std::move(className), object = std::move(object),
            done = std::move(done)](BackendStore& store) mutable -> Completion {
        BackendStatus status = Guarded([&] { return store.Save(className, object); });
        return [status = std::move(status), object = std::move(object), done] {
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
    if (status.ok() && user) currentUser_ = *user;
    if ((status.ok() && clearsUser) || status.code == BackendStatus::kInvalidSessionToken) currentUser_.reset();
}

void BackendClient::SignUp(std::string username, std::string password, StatusDone done) {
    Submit([this, username = std::move(username), password = std::move(password),
            done = std::move(done)](BackendStore& store) mutable -> Completion {
        BackendUser user;
        BackendStatus status = Guarded([&] { return store.SignUp(username, password, user); });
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
            Finish(status, &user, false);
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
