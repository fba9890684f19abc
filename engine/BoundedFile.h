#pragma once
// Whole-file reads of files the game did not necessarily write itself (saves,
// scenes, packaged texts, settings): only a regular file is read, and only up to a
// size limit, so that a FIFO cannot block the start and a link to a device cannot
// fill the memory.
#include <cstddef>
#include <optional>
#include <string>

namespace eng {

class BoundedFile {
public:
    static constexpr size_t kDocumentLimit = size_t{64} << 20;  // bytes: scenes, packaged texts, settings (the machine scene is about 2 MB)
    static constexpr size_t kSaveLimit = size_t{1} << 20;    // bytes; a save file is well under 1 KB

    enum class Problem {
        None,
        Missing,     // no entry of that name (or a link to nothing)
        Unreadable,  // there, but cannot be opened or read (permissions, input errors)
        NotRegular,  // a directory, FIFO, socket or device
        TooLarge,
    };

    struct Result {
        std::optional<std::string> bytes;
        Problem problem = Problem::None;
        std::string error;  // names the path and the cause; empty when read
    };

    static Result Read(const std::string& path, size_t limit);
};

}  // namespace eng
