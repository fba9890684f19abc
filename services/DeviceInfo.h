#pragma once
// The device's identifier for the online ranking. A platform layer that can read
// the system's own identifier (the Android secure-settings one) installs a source;
// without one, the desktop build uses an identifier of this installation: random,
// made once and kept in a small file of the persistent data directory.
#include <functional>
#include <optional>
#include <string>

namespace game {

class DeviceInfo {
public:
    DeviceInfo() = delete;

    // File of the installation identifier, inside the persistent data directory.
    static constexpr const char* kInstallationIdFile = "installation-id.txt";
    static constexpr size_t kInstallationIdLength = 32;  // hex digits, 128 random bits

    // The platform's identifier of this device; none when the platform has none.
    using Source = std::function<std::optional<std::string>()>;
    static void SetSource(Source source);  // empty: back to the installation identifier

    // The installed source's answer, else the installation identifier; none when
    // neither can be had (then the caller keeps its placeholder).
    static std::optional<std::string> DeviceId();

    // Reads the identifier kept in `directory`, making and storing a new one when
    // there is none or it is damaged. None when a new one cannot be stored, since an
    // identifier that changes at every start would not identify anything.
    static std::optional<std::string> InstallationId(const std::string& directory);
};

}  // namespace game
