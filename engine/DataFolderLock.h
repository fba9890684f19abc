#pragma once
// Keeps one copy of the game on a data folder: a lock on a file in the folder, held
// for as long as this object lives. The system releases it however the process ends,
// so a lock left by a killed process is simply taken over.
#include <string>

namespace eng {

class DataFolderLock {
public:
    enum class Outcome {
        Held,        // this process has the folder
        InUse,       // another live process holds it
        Unwritable,  // the folder cannot be written: no lock, and no saves either
    };
    static constexpr const char* kFileName = "ballpusher.lock";

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Creates the folder when missing. `message` says what went wrong in a sentence
    // the player can act on (empty when held).
    Outcome Acquire(const std::string& folder);
    void Release();
    const std::string& message() const { return message_; }

private:
    int fd_ = -1;
    std::string message_;
};

}  // namespace eng
