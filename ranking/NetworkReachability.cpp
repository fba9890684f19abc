/*
 * Answers from the installed source if there is one, else from a scan of the network interfaces on
 * desktop, else with NotReachable.
 */
#include "ranking/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/Platform.h"

namespace game {

namespace {

// Built on first use, so a source can be set even during static initialisation.
NetworkReachability::Source& InstalledSource() {
    static NetworkReachability::Source source;
    return source;
}

[[maybe_unused]] NetworkReachability::Kind ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::Kind::NotReachable;
    bool found = false;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address, and reading its family would
        // dereference null.
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        const unsigned flags = entry->ifa_flags;
        // An IPv4 loopback entry that is up and running still fails on the last test, so a machine
        // with only loopback counts as not reachable.
        found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found ? NetworkReachability::Kind::ViaLocalAreaNetwork : NetworkReachability::Kind::NotReachable;
}

}  // namespace

void NetworkReachability::SetSource(Source source) { InstalledSource() = std::move(source); }

NetworkReachability::Kind NetworkReachability::Current() {
    const Source& source = InstalledSource();
    if (source) return source();
    if constexpr (eng::Platform::kDesktop) return ProbeInterfaces();
    return Kind::NotReachable;
}

}  // namespace game
