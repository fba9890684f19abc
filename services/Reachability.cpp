/*
 * Turns a list of interface addresses into one of three answers. The list comes from the installed
 * lister or, without one, from getifaddrs; Classify then skips entries that do not count and
 * prefers a local network to carrier data. Nothing is cached, so each query reads the list anew. A
 * failed or empty listing ends as NotReachable.
 */
#include "services/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <array>
#include <cstring>
#include <string_view>

#include "engine/Platform.h"

namespace game {

namespace {

// Built on first use, so a lister can be set even while other source files initialise their
// statics.
Reachability::Lister& InstalledLister() {
    static Reachability::Lister lister;
    return lister;
}

// Name prefixes of the interfaces that mobile modems bring up.
constexpr std::array<std::string_view, 5> kCarrierPrefixes = {"wwan", "rmnet", "ccmni", "ppp", "usb_modem"};

Reachability::Family FamilyOf(const sockaddr* address) {
    if (!address) return Reachability::Family::None;
    switch (address->sa_family) {
        case AF_INET: return Reachability::Family::IPv4;
        case AF_INET6: return Reachability::Family::IPv6;
        default: return Reachability::Family::Other;
    }
}

bool IsLinkLocal(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        in_addr a{};
        std::memcpy(&a, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, sizeof a);
        return (ntohl(a.s_addr) & 0xFFFF0000u) == 0xA9FE0000u;  // 169.254.0.0/16
    }
    if (address->sa_family == AF_INET6) {
        unsigned char b[16];
        std::memcpy(b, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, sizeof b);
        // The prefix ends two bits into the second byte, so that byte may run from 0x80 to 0xBF.
        return b[0] == 0xFE && (b[1] & 0xC0) == 0x80;  // fe80::/10
    }
    return false;
}

bool Counts(const Reachability::InterfaceAddress& a) {
    const bool networkAddress =
        a.family == Reachability::Family::IPv4 || a.family == Reachability::Family::IPv6;
    return a.up && !a.loopback && networkAddress && !a.linkLocal;
}

}  // namespace

void Reachability::SetLister(Lister lister) { InstalledLister() = std::move(lister); }

std::vector<Reachability::InterfaceAddress> Reachability::SystemInterfaces() {
    std::vector<InterfaceAddress> list;
    // A browser page lists no interfaces; its platform layer installs a lister.
    if constexpr (!eng::Platform::kDesktop) return list;
    ifaddrs* head = nullptr;
    if (getifaddrs(&head) != 0) return list;
    // An entry may carry no address; the helpers then give None and false, and Counts drops it.
    for (const ifaddrs* i = head; i; i = i->ifa_next) {
        InterfaceAddress a;
        a.name = i->ifa_name ? i->ifa_name : "";
        a.up = (i->ifa_flags & IFF_UP) != 0;
        a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        a.family = FamilyOf(i->ifa_addr);
        a.linkLocal = IsLinkLocal(i->ifa_addr);
        list.push_back(std::move(a));
    }
    freeifaddrs(head);
    return list;
}

NetworkReachability Reachability::internetReachability() {
    const Lister& lister = InstalledLister();
    return Classify(lister ? lister() : SystemInterfaces());
}

NetworkReachability Reachability::Classify(const std::vector<InterfaceAddress>& interfaces) {
    NetworkReachability best = NetworkReachability::NotReachable;
    for (const InterfaceAddress& a : interfaces) {
        if (!Counts(a)) continue;
        // A local network settles the answer at once, while carrier data is only remembered:
        // rmnet0 and wlan0 together give the local network in either order.
        if (!IsCarrierInterface(a.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        best = NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    return best;
}

bool Reachability::IsCarrierInterface(const std::string& name) {
    // substr stops at the end of a short name, so "ppp0" matches and "pp" does not.
    for (std::string_view prefix : kCarrierPrefixes)
        if (std::string_view(name).substr(0, prefix.size()) == prefix) return true;
    return false;
}

}  // namespace game
