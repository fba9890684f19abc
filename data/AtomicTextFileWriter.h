#pragma once
// Writes one text file so that a crash or a failure part-way never leaves a damaged
// or half-written file: the text goes to a temporary sibling, is flushed to the
// device, and only then renamed over the old file. Until Commit succeeds the old
// file stays as it was.
#include <string>
#include <string_view>

namespace game {

class AtomicTextFileWriter {
public:
    enum class Open {
        Now,       // the temporary file is made by the constructor
        AtCommit,  // by Commit: no file work until then (a save handed to another thread)
    };

    // Opens (creates or truncates) the temporary file next to `path` when `when` is
    // Now; throws std::system_error when it cannot be created. The text starts with
    // the UTF-8 byte-order mark.
    explicit AtomicTextFileWriter(std::string path, Open when = Open::Now);
    ~AtomicTextFileWriter();
    AtomicTextFileWriter(const AtomicTextFileWriter&) = delete;
    AtomicTextFileWriter& operator=(const AtomicTextFileWriter&) = delete;

    // Buffered; nothing reaches the disk before Commit.
    void Write(std::string_view text) { buffer_ += text; }
    void WriteLine(std::string_view text) {
        buffer_ += text;
        buffer_ += '\n';
    }

    // (Opens,) writes, flushes and renames into place. Answers false (and leaves the
    // old file and no temporary behind) when any step fails; error() then says why.
    bool Commit();
    // Drops the text and the temporary file; the old file stays.
    void Abort();

    const std::string& path() const { return path_; }
    const std::string& temporaryPath() const { return tempPath_; }
    const std::string& error() const { return error_; }
    static std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

private:
    bool OpenTemporary();
    void CloseAndRemoveTemporary();

    std::string path_;
    std::string tempPath_;
    std::string buffer_;
    std::string error_;
    int fd_ = -1;
    bool done_ = false;
};

}  // namespace game
