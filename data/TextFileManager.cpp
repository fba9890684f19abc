/*
 * Opens, commits and sets aside text files through shared static slots; each Get empties its slot
 * first and records the outcome. A save goes from GetSaveFileWriter to CloseSaveFileWriter, which
 * commits it at once or hands it to the save thread's queue, guarded by one mutex. Save readers
 * and KeepAside wait for that queue before touching the same path. Failures on the save thread are
 * collected there and logged by ReportFailedSaves on the calling thread. The slots, g_keptAside
 * and g_refused have no lock, so their users belong on one thread.
 */
#include "data/TextFileManager.h"

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"

namespace game {

namespace {

// Builds texts such as "true:GetSaveFileReader(name)"; callers append the error detail after the
// closing bracket.
std::string Outcome(std::string_view head, std::string_view operation, std::string_view name) {
    std::string text(head);
    text += operation;
    text += '(';
    text += name;
    text += ')';
    return text;
}

bool IsTextResource(const std::string& file) {
    static constexpr std::array<std::string_view, 3> kTextExtensions = {".csv", ".txt", ".json"};
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    // A dot before the last slash belongs to a directory, so "a.b/News" counts as having no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return true;  // no extension
    const std::string_view ext = std::string_view(file).substr(dot);
    // The comparison is exact, so ".CSV" in capitals does not count as text.
    for (std::string_view known : kTextExtensions)
        if (ext == known) return true;
    return false;
}

void Record(std::string& outcome, std::string text) {
    outcome = std::move(text);
    eng::Log::Info(outcome);
}

void LogFailedCommit(const std::string& error) { eng::Log::Info("SaveFileWriter failed, old file kept: " + error); }

// Commits the handed-over writers one after another on a thread of its own. It never
// logs (the log is not shared between threads): failures wait for the game's thread
// to take them. Made on the first background save; at exit it finishes every text
// it holds before the process ends, so the last save lands.
class SaveThread {
public:
    static SaveThread& Get() {
        static SaveThread instance;
        return instance;
    }
    // Lets callers ask whether there is anything to wait for without creating the thread, which
    // Get would do.
    static bool started() { return started_; }

    ~SaveThread() {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex, so the thread cannot miss it between testing its condition and
            // going to sleep.
            stop_ = true;
        }
        wake_.notify_one();
        // Run returns only once the queue is empty, so this waits for every text still held.
        thread_.join();
    }
    SaveThread(const SaveThread&) = delete;
    SaveThread& operator=(const SaveThread&) = delete;

    void Hand(std::unique_ptr<AtomicTextFileWriter> writer) {
        {
            const std::lock_guard lock(mutex_);
            // Only the newest text of a file matters; one not yet begun gives way.
            std::erase_if(waiting_, [&](const std::unique_ptr<AtomicTextFileWriter>& waiting) {
                return waiting->path() == writer->path();
            });
            // The newer text goes to the back even when it took the place of a waiting one. A text
            // of the same path that is already being written is no longer in the queue; it
            // finishes first and is then replaced.
            waiting_.push_back(std::move(writer));
        }
        wake_.notify_one();
    }

    // Until no text of `path` waits or is being written; every path when empty.
    void WaitFor(const std::string& path) {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !Holds(path); });
    }

    std::vector<std::string> TakeFailures() {
        const std::lock_guard lock(mutex_);
        // Leaves an empty list behind, so each failure is reported once.
        return std::exchange(failures_, {});
    }

private:
    SaveThread() : thread_([this] { Run(); }) { started_ = true; }

    // The caller must hold mutex_, as both the queue and writing_ are read here.
    bool Holds(const std::string& path) const {
        if (path.empty()) return !waiting_.empty() || !writing_.empty();
        if (writing_ == path) return true;
        for (const auto& waiting : waiting_)
            if (waiting->path() == path) return true;
        return false;
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            // Tests the queue and not stop_, so a stop request with texts still waiting goes on
            // writing them.
            if (waiting_.empty()) return;  // stopping with nothing left
            std::unique_ptr<AtomicTextFileWriter> writer = std::move(waiting_.front());
            waiting_.pop_front();
            // Set before the mutex is released: the path passes from the queue to writing_ with no
            // gap in which WaitFor could think it finished.
            writing_ = writer->path();
            // The commit runs unlocked, so Hand does not have to wait for the disk.
            lock.unlock();
            const bool committed = writer->Commit();
            lock.lock();
            // Recorded under the same lock that clears writing_, so whoever wakes from WaitFor
            // already finds the failure in the list.
            if (!committed) failures_.push_back(writer->error());
            writing_.clear();
            idle_.notify_all();
        }
    }

    static inline bool started_ = false;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::unique_ptr<AtomicTextFileWriter>> waiting_;
    std::string writing_;  // path of the file being written; empty: none
    std::vector<std::string> failures_;
    bool stop_ = false;
    // Stays the last member: members are built in declaration order, and Run uses the ones above
    // as soon as the thread starts.
    std::thread thread_;
};

bool g_backgroundSaves = false;
std::vector<std::string> g_keptAside;  // names given to kept-aside files, not yet taken
std::set<std::string> g_refused;       // paths no writer may replace this run

// "20261226-140512", the device's local time.
std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    std::array<char, 32> text{};
    const size_t n = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &t);
    return std::string(text.data(), n);
}

// Logs what the save thread could not write; true when there was nothing.
bool ReportFailedSaves() {
    if (!SaveThread::started()) return true;
    const std::vector<std::string> failures = SaveThread::Get().TakeFailures();
    for (const std::string& error : failures) LogFailedCommit(error);
    return failures.empty();
}

}  // namespace

std::string TextFileManager::SaveFilePath(std::string_view strSaveFileName) {
    return eng::Application::persistentDataPath() + "/" + std::string(strSaveFileName);
}

bool TextFileManager::GetAssetFileReader(std::string_view strAssetFileName) {
    AssetFileReader.reset();
    try {
        const std::string file = eng::Resources::Find(strAssetFileName);
        std::optional<std::string> text;
        // A resource that is found but is not a text type ends up like a missing one.
        if (!file.empty() && IsTextResource(file)) text = eng::Resources::LoadText(strAssetFileName);
        if (!text) {
            Record(strLoadError, Outcome("Resource.Load>null:", "GetAssetFileReader", strAssetFileName));
            return false;
        }
        AssetFileReader = std::make_unique<TextLineReader>(std::move(*text));
        Record(strLoadError, Outcome("true:", "GetAssetFileReader", strAssetFileName));
        return true;
    } catch (const std::exception& e) {
        Record(strLoadError, Outcome("Exception:", "GetAssetFileReader", strAssetFileName) + e.what());
        return false;
    }
}

void TextFileManager::CloseAssetFileReader() {
    if (!AssetFileReader) return;
    AssetFileReader.reset();
    eng::Log::Info("Close AssetFileReader");
}

bool TextFileManager::GetSaveFileReader(std::string_view strSaveFileName) {
    SaveFileReader.reset();
    // A text still on its way to this file is what a reader must see.
    if (SaveThread::started()) SaveThread::Get().WaitFor(SaveFilePath(strSaveFileName));
    eng::BoundedFile::Result file = eng::BoundedFile::Read(SaveFilePath(strSaveFileName), eng::BoundedFile::kSaveLimit);
    // Taken from every read, successful or not, so the reason of an earlier failure does not
    // linger.
    loadProblem = file.problem;
    if (!file.bytes) {
        // A file that is simply not there is also recorded with this "Exception:" text; callers
        // tell the cases apart by loadProblem.
        Record(strLoadError, Outcome("Exception:", "GetSaveFileReader", strSaveFileName) + file.error);
        return false;
    }
    SaveFileReader = std::make_unique<TextLineReader>(std::move(*file.bytes));
    Record(strLoadError, Outcome("true:", "GetSaveFileReader", strSaveFileName));
    return true;
}

bool TextFileManager::KeepAside(std::string_view strSaveFileName, std::string_view why) {
    const std::string path = SaveFilePath(strSaveFileName);
    // A commit still pending for this path could otherwise put a new file there around the rename,
    // and the wrong text would be set aside.
    if (SaveThread::started()) SaveThread::Get().WaitFor(path);
    const std::string base = std::string(strSaveFileName) + ".damaged-" + LocalStamp();
    // Tries the plain name first, then "-2" up to "-99"; when all are taken, the path is refused
    // below.
    for (int n = 1; n < 100; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        // A name already there (two keeps in one second) is never replaced.
        const auto there = std::filesystem::symlink_status(SaveFilePath(name), ec).type();
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        // The type none means the query itself failed; the rename is then tried and its result
        // decides.
        if (there != std::filesystem::file_type::not_found && there != std::filesystem::file_type::none) continue;
        if (::rename(path.c_str(), SaveFilePath(name).c_str()) == 0) {
            eng::Log::Info("Kept aside " + std::string(strSaveFileName) + " as " + name + ": " + std::string(why));
            g_keptAside.push_back(name);
            return true;
        }
        eng::Log::Error("Cannot keep aside " + path + " (" + std::strerror(errno) + "); it is not written this run: " +
                        std::string(why));
        // After a failed rename no further suffix is tried.
        break;
    }
    // Stored as the full path, the same form GetSaveFileWriter looks up.
    g_refused.insert(path);
    return false;
}

std::vector<std::string> TextFileManager::TakeKeptAside() { return std::exchange(g_keptAside, {}); }

void TextFileManager::ForgetKeptAside() {
    g_keptAside.clear();
    g_refused.clear();
}

void TextFileManager::CloseSaveFileReader() {
    if (!SaveFileReader) return;
    SaveFileReader.reset();
    eng::Log::Info("Close SaveFileReader");
}

bool TextFileManager::GetSaveFileWriter(std::string_view strSaveFileName) {
    // A writer left open by a caller is dropped, never committed half-built.
    SaveFileWriter.reset();
    if (g_refused.contains(SaveFilePath(strSaveFileName))) {
        Record(strSaveError, Outcome("Refused:", "GetSaveFileWriter", strSaveFileName) +
                                 "the unreadable file there could not be kept aside");
        return false;
    }
    try {
        // With background saves on, opening the file is put off until Commit, which then runs on
        // the save thread.
        SaveFileWriter = std::make_unique<AtomicTextFileWriter>(
            SaveFilePath(strSaveFileName), g_backgroundSaves ? AtomicTextFileWriter::Open::AtCommit : AtomicTextFileWriter::Open::Now);
        Record(strSaveError, Outcome("true:", "GetSaveFileWriter", strSaveFileName));
        return true;
    } catch (const std::exception& e) {
        Record(strSaveError, Outcome("Exception:", "GetSaveFileWriter", strSaveFileName) + e.what());
        return false;
    }
}

bool TextFileManager::CloseSaveFileWriter() {
    if (!SaveFileWriter) return false;
    if (g_backgroundSaves) {
        // Logs failures of earlier saves; the outcome of the text handed over next is not known
        // yet.
        ReportFailedSaves();
        // The move leaves the slot empty, so this path needs no reset.
        SaveThread::Get().Hand(std::move(SaveFileWriter));
        eng::Log::Info("Close SaveFileWriter");
        return true;
    }
    const bool committed = SaveFileWriter->Commit();
    // The error text belongs to the writer, so it is read before the reset destroys it.
    if (!committed) LogFailedCommit(SaveFileWriter->error());
    SaveFileWriter.reset();
    eng::Log::Info("Close SaveFileWriter");
    return committed;
}

void TextFileManager::SetBackgroundSaves(bool on) {
    // The queue is drained before the flag changes; otherwise an older waiting text could land on
    // top of a newer one written directly.
    if (!on) FinishSaves();
    // Without threads every save is written as it closes.
    g_backgroundSaves = on && eng::Platform::kThreads;
}

bool TextFileManager::backgroundSaves() { return g_backgroundSaves; }

bool TextFileManager::FinishSaves() {
    if (!SaveThread::started()) return true;
    SaveThread::Get().WaitFor({});
    return ReportFailedSaves();
}

// Empties all three slots; a writer still open is dropped without a commit.
void TextFileManager::Start() {
    AssetFileReader.reset();
    SaveFileReader.reset();
    SaveFileWriter.reset();
}

}  // namespace game
