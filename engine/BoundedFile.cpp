/*
 * Reads one file whole into a string, or returns a Problem with a sentence naming the path. The
 * path is opened once and the type and size checks then run on that descriptor, so what was
 * examined is also what gets read. The limit is applied twice, first to the reported size and then
 * to the bytes as they arrive.
 */
#include "engine/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace eng {

namespace {

BoundedFile::Result Failure(BoundedFile::Problem problem, std::string error) {
    BoundedFile::Result r;
    r.problem = problem;
    r.error = std::move(error);
    return r;
}

std::string Cause(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// Owns the descriptor so that each early return closes it; copying is barred because two owners
// would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

BoundedFile::Result BoundedFile::Read(const std::string& path, size_t limit) {
    // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        // Saved at once, since building the message strings below may change errno.
        const int err = errno;
        return Failure(err == ENOENT || err == ENOTDIR ? Problem::Missing : Problem::Unreadable,
                       Cause("cannot open", path, err));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Failure(Problem::Unreadable, Cause("cannot examine", path, errno));
    if (!S_ISREG(st.st_mode)) return Failure(Problem::NotRegular, path + " is not a regular file");
    // Tested before the reserve, so an oversized file costs no allocation; a size of exactly limit
    // passes.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit)
        return Failure(Problem::TooLarge, path + " is larger than " + std::to_string(limit) + " bytes");
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    std::array<char, 16384> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        // A signal interrupted the read before data arrived, so try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure(Problem::Unreadable, Cause("cannot read", path, errno));
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<size_t>(n) > limit)
            return Failure(Problem::TooLarge, path + " is larger than " + std::to_string(limit) + " bytes");
        text.append(chunk.data(), static_cast<size_t>(n));
    }
    Result r;
    r.bytes = std::move(text);
    return r;
}

}  // namespace eng
