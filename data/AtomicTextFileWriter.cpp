/*
 * Collects the text in memory and, on Commit, puts it in place by writing a temporary file,
 * flushing it and renaming it over the target. A writer ends once, by Commit or Abort, and done_
 * marks that; if neither was called, the destructor aborts.
 */
#include "data/AtomicTextFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/Application.h"

namespace game {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "d/a" gives "d", "/a" gives "/", and a bare "a" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Describe(const char* step, const std::string& path, int error) {
    return std::string(step) + " " + path + ": " + std::strerror(error);
}

}  // namespace

AtomicTextFileWriter::AtomicTextFileWriter(std::string path, Open when)
    : path_(std::move(path)), tempPath_(TemporaryPathFor(path_)), buffer_(kByteOrderMark) {
    if (when == Open::Now && !OpenTemporary()) {
        // errno is copied first because building the message may change it.
        const int err = errno;
        throw std::system_error(err, std::generic_category(), "cannot create " + tempPath_);
    }
}

bool AtomicTextFileWriter::OpenTemporary() {
    // O_TRUNC empties a temporary file left behind by an earlier run.
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

AtomicTextFileWriter::~AtomicTextFileWriter() {
    if (!done_) Abort();
}

bool AtomicTextFileWriter::Commit() {
    if (done_) return error_.empty();
    done_ = true;
    if (fd_ < 0 && !OpenTemporary()) {
        error_ = Describe("cannot create", tempPath_, errno);
        return false;
    }
    const char* data = buffer_.data();
    size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        // A signal interrupted the write before any byte went out, so it is simply tried again. A
        // short write is normal too: the loop advances by n and sends the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = Describe("cannot write", tempPath_, n < 0 ? errno : EIO);
            CloseAndRemoveTemporary();
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The rename must not reach the disk before the data it points at.
    if (::fsync(fd_) != 0) {
        error_ = Describe("cannot flush", tempPath_, errno);
        CloseAndRemoveTemporary();
        return false;
    }
    // The member is cleared before closing, so no later cleanup closes the same descriptor number
    // again, which could by then belong to another file.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        error_ = Describe("cannot close", tempPath_, errno);
        ::unlink(tempPath_.c_str());
        return false;
    }
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        error_ = Describe("cannot replace", path_, errno);
        ::unlink(tempPath_.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    const int dir = ::open(DirectoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    eng::Application::DataWritten();
    return true;
}

void AtomicTextFileWriter::Abort() {
    done_ = true;
    buffer_.clear();
    CloseAndRemoveTemporary();
}

void AtomicTextFileWriter::CloseAndRemoveTemporary() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(tempPath_.c_str());
    }
}

}  // namespace game
