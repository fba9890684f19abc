#pragma once
// Whether the device can reach a network at all, as the platform reports it. A
// platform layer (or a test) installs its own source; the desktop build looks for
// a network interface other than loopback that is up.
#include <functional>

namespace game {

class NetworkReachability {
public:
    enum class Kind { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

    NetworkReachability() = delete;

    using Source = std::function<Kind()>;
    static void SetSource(Source source);  // empty: back to the desktop probe
    static Kind Current();
};

}  // namespace game
