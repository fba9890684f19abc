#pragma once
// Line-by-line reading over a text held in memory. A line ends at "\n", "\r\n" or
// "\r"; the line end is not part of the line.
#include <optional>
#include <string>
#include <string_view>

namespace game {

class TextLineReader {
public:
    // A leading UTF-8 byte-order mark is dropped.
    explicit TextLineReader(std::string text);

    // The next line, or nothing at the end of the text.
    std::optional<std::string> ReadLine();
    // The next character as 0 to 255, or -1 at the end of the text.
    int Peek() const;
    // Everything not read yet.
    std::string ReadToEnd();

    bool AtEnd() const { return pos_ >= text_.size(); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    size_t pos_ = 0;
};

}  // namespace game
