#include "engine/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace eng {

namespace {

#ifndef __EMSCRIPTEN__
// The holder writes its process id into the file, for the refusal's message.
std::string HolderOf(const std::string& path) {
    std::ifstream in(path);
    std::string pid;
    in >> pid;
    return pid;
}
#endif

}  // namespace

DataFolderLock::Outcome DataFolderLock::Acquire(const std::string& folder) {
    Release();
    message_.clear();
#ifdef __EMSCRIPTEN__
    // The browser's storage belongs to one page at a time.
    (void)folder;
    return Outcome::Held;
#else
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        message_ = "the data folder " + folder + " cannot be written (" + std::strerror(errno) +
                   "): the game runs, but nothing it earns is saved";
        return Outcome::Unwritable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) {
            message_ = "the data folder " + folder + " cannot be locked (" + std::strerror(err) + ")";
            return Outcome::InUse;
        }
        const std::string holder = HolderOf(path);
        message_ = "the data folder " + folder + " is in use by another copy of the game" +
                   (holder.empty() ? std::string() : " (process " + holder + ")") +
                   "; close it first, or give this one another folder with --data-dir";
        return Outcome::InUse;
    }
    fd_ = fd;
    // The lock file may be there from before while the folder refuses writes (a
    // full disk, a folder made read-only since): write into it and a save file.
    const std::string pid = std::to_string(::getpid()) + "\n";
    int err = 0;
    if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size())) err = errno;
    const std::string probe = (std::filesystem::path(folder) / ".ballpusher-write-test").string();
    if (err == 0) {
        const int p = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (p < 0 || ::write(p, "ok\n", 3) != 3) err = errno;
        if (p >= 0) ::close(p);
        ::unlink(probe.c_str());
    }
    if (err != 0) {
        message_ = "the data folder " + folder + " cannot be written (" + std::strerror(err) +
                   "): the game runs, but nothing it earns is saved";
        return Outcome::Unwritable;
    }
    return Outcome::Held;
#endif
}

void DataFolderLock::Release() {
#ifndef __EMSCRIPTEN__
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the lock; the file stays for the next holder
    fd_ = -1;
#endif
}

}  // namespace eng
