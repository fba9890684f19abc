/*
 * Answers with a device identifier from the installed source or, failing that, from a file that
 * holds a random one. ReadId accepts only a well-formed identifier, so a missing and a damaged
 * file lead to the same path: make a new one, write it, read it back. A failure to store comes
 * back as an empty optional.
 */
#include "services/DeviceInfo.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/Application.h"
#include "engine/BoundedFile.h"
#include "engine/Log.h"

namespace game {

namespace {

DeviceInfo::Source& InstalledSource() {
    static DeviceInfo::Source source;
    return source;
}

// Exact length and lower-case hex digits only: 31 digits, or 32 followed by a carriage return,
// count as damaged and lead to a new identifier.
bool IsInstallationId(const std::string& text) {
    if (text.size() != DeviceInfo::kInstallationIdLength) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewInstallationId() {
    std::random_device entropy;
    std::string id;
    id.reserve(DeviceInfo::kInstallationIdLength);
    static constexpr char kHex[] = "0123456789abcdef";
    while (id.size() < DeviceInfo::kInstallationIdLength) {
        // One draw of 32 bits gives eight digits, lowest four bits first, so four draws fill the
        // 32: bits ending in 0x1A add 'a', then '1'.
        uint32_t bits = entropy();
        for (int i = 0; i < 8 && id.size() < DeviceInfo::kInstallationIdLength; ++i, bits >>= 4)
            id += kHex[bits & 0xF];
    }
    return id;
}

std::optional<std::string> ReadId(const std::filesystem::path& path) {
    const eng::BoundedFile::Result file = eng::BoundedFile::Read(path.string(), eng::BoundedFile::kSaveLimit);
    if (!file.bytes) return std::nullopt;
    // Without a newline find gives npos, and substr then keeps the whole text.
    std::string text = file.bytes->substr(0, file.bytes->find('\n'));
    if (!IsInstallationId(text)) return std::nullopt;
    return text;
}

// Written beside the final file and renamed over it, so a crash never leaves half
// an identifier behind.
bool WriteId(const std::filesystem::path& path, const std::string& id) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        // Pushes buffered bytes out so that a failed write shows in the check below.
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The inner block has closed the stream by now; some systems refuse to rename an open file.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

void DeviceInfo::SetSource(Source source) { InstalledSource() = std::move(source); }

std::optional<std::string> DeviceInfo::DeviceId() {
    if (const Source& source = InstalledSource()) {
        if (std::optional<std::string> id = source(); id && !id->empty()) return id;
        eng::Log::Info("DeviceInfo: the platform gave no device identifier");
    }
    return InstallationId(eng::Application::persistentDataPath());
}

std::optional<std::string> DeviceInfo::InstallationId(const std::string& directory) {
    const std::filesystem::path path = std::filesystem::path(directory) / kInstallationIdFile;
    if (std::optional<std::string> kept = ReadId(path)) return kept;
    const std::string id = NewInstallationId();
    if (!WriteId(path, id)) {
        eng::Log::Info("DeviceInfo: cannot store an installation identifier in " + directory);
        return std::nullopt;
    }
    // Read back, so that two starts racing each other agree on the one that stayed.
    return ReadId(path);
}

}  // namespace game
