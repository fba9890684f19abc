/*
 * Hands out a text through one position that only moves forward: ReadLine and ReadToEnd advance
 * it, Peek does not.
 */
#include "data/TextLineReader.h"

#include <utility>

namespace game {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}

TextLineReader::TextLineReader(std::string text) : text_(std::move(text)) {
    if (std::string_view(text_).substr(0, kByteOrderMark.size()) == kByteOrderMark) pos_ = kByteOrderMark.size();
}

std::optional<std::string> TextLineReader::ReadLine() {
    if (AtEnd()) return std::nullopt;
    const size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        std::string line = text_.substr(pos_);
        pos_ = text_.size();
        return line;
    }
    std::string line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    // Takes "\r\n" as one line end, so "a\r\nb" gives "a" and "b" with no empty line between.
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return line;
}

// The unsigned cast keeps byte 0xFF at 255, apart from the -1 that marks the end.
int TextLineReader::Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(text_[pos_]); }

std::string TextLineReader::ReadToEnd() {
    std::string rest = AtEnd() ? std::string() : text_.substr(pos_);
    pos_ = text_.size();
    return rest;
}

}  // namespace game
