#include "data/TextFileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <exception>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {

namespace {

std::string Outcome(std::string_view head, std::string_view operation, std::string_view name) {
    std::string text(head);
    text += operation;
    text += '(';
    text += name;
    text += ')';
    return text;
}

// Whole file as bytes; throws std::system_error naming the path and the cause.
std::string ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    std::string text;
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw std::system_error(err, std::generic_category(), "cannot read " + path);
        }
        if (n == 0) break;
        text.append(chunk.data(), static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

bool IsTextResource(const std::string& file) {
    static constexpr std::array<std::string_view, 3> kTextExtensions = {".csv", ".txt", ".json"};
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return true;  // no extension
    const std::string_view ext = std::string_view(file).substr(dot);
    for (std::string_view known : kTextExtensions)
        if (ext == known) return true;
    return false;
}

void Record(std::string& outcome, std::string text) {
    outcome = std::move(text);
    eng::Log::Info(outcome);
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
    try {
        SaveFileReader = std::make_unique<TextLineReader>(ReadWholeFile(SaveFilePath(strSaveFileName)));
        Record(strLoadError, Outcome("true:", "GetSaveFileReader", strSaveFileName));
        return true;
    } catch (const std::exception& e) {
        Record(strLoadError, Outcome("Exception:", "GetSaveFileReader", strSaveFileName) + e.what());
        return false;
    }
}

void TextFileManager::CloseSaveFileReader() {
    if (!SaveFileReader) return;
    SaveFileReader.reset();
    eng::Log::Info("Close SaveFileReader");
}

bool TextFileManager::GetSaveFileWriter(std::string_view strSaveFileName) {
    // A writer left open by a caller is dropped, never committed half-built.
    SaveFileWriter.reset();
    try {
        SaveFileWriter = std::make_unique<AtomicTextFileWriter>(SaveFilePath(strSaveFileName));
        Record(strSaveError, Outcome("true:", "GetSaveFileWriter", strSaveFileName));
        return true;
    } catch (const std::exception& e) {
        Record(strSaveError, Outcome("Exception:", "GetSaveFileWriter", strSaveFileName) + e.what());
        return false;
    }
}

bool TextFileManager::CloseSaveFileWriter() {
    if (!SaveFileWriter) return false;
    const bool committed = SaveFileWriter->Commit();
    if (!committed) eng::Log::Info("SaveFileWriter failed, old file kept: " + SaveFileWriter->error());
    SaveFileWriter.reset();
    eng::Log::Info("Close SaveFileWriter");
    return committed;
}

void TextFileManager::Start() {
    AssetFileReader.reset();
    SaveFileReader.reset();
    SaveFileWriter.reset();
}

}  // namespace game
