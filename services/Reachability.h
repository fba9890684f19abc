#pragma once
// Whether the device can reach a network, read from the machine's network
// interfaces: one that is up, is not the loopback and holds an address other than a
// link-local one counts. Interfaces of mobile modems count as carrier data, every
// other one as a local network. Nothing is sent; a network that is attached but has
// no way out still counts, as it does for the phone's own reachability.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Reachability {
public:
    Reachability() = delete;

    enum class Family : int32_t { None, IPv4, IPv6, Other };

    // One address of one interface, as the system lists them (an interface appears
    // once per address it holds, and once with no address when it holds none).
    struct InterfaceAddress {
        std::string name;
        bool up = false;
        bool loopback = false;
        Family family = Family::None;
        bool linkLocal = false;  // 169.254.0.0/16 or fe80::/10: made up by the host alone
    };

    using Lister = std::function<std::vector<InterfaceAddress>()>;
    static void SetLister(Lister lister);  // empty: back to the system's list
    // The system's list of interface addresses; empty when it cannot be read.
    static std::vector<InterfaceAddress> SystemInterfaces();

    static NetworkReachability internetReachability();
    static NetworkReachability Classify(const std::vector<InterfaceAddress>& interfaces);
    static bool IsCarrierInterface(const std::string& name);
};

}  // namespace game
