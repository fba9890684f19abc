// Network reachability read from the machine's interface list.
#include <gtest/gtest.h>

#include "services/Reachability.h"

namespace {

using game::NetworkReachability;
using game::Reachability;
using Family = Reachability::Family;
using List = std::vector<Reachability::InterfaceAddress>;

TEST(ReachabilityTest, OnlyAnInterfaceThatIsUpNotLoopbackAndAddressedCounts) {
    // After the name come up, loopback, address family and link-local. Each of the first six
    // entries misses at least one condition: loopback, not up, no address, a family that is not
    // IP, or link-local in IPv6 and IPv4.
    const Reachability::InterfaceAddress lo{"lo", true, true, Family::IPv4, false};
    const Reachability::InterfaceAddress down{"eth0", false, false, Family::IPv4, false};
    const Reachability::InterfaceAddress bare{"eth0", true, false, Family::None, false};
    const Reachability::InterfaceAddress link{"eth0", true, false, Family::Other, false};
    const Reachability::InterfaceAddress linkLocal6{"eth0", true, false, Family::IPv6, true};
    const Reachability::InterfaceAddress autoIp{"eth0", true, false, Family::IPv4, true};
    const Reachability::InterfaceAddress wifi{"wlp2s0", true, false, Family::IPv4, false};
    const Reachability::InterfaceAddress v6{"enp3s0", true, false, Family::IPv6, false};
    // Differs from `wifi` in its name alone, so the name is what marks a carrier connection.
    const Reachability::InterfaceAddress modem{"wwan0", true, false, Family::IPv4, false};
    const Reachability::InterfaceAddress ppp{"ppp0", true, false, Family::IPv6, false};

    const struct {
        const char* what;
        List list;
        NetworkReachability expected;
    } cases[] = {
        {"nothing", {}, NetworkReachability::NotReachable},
        {"loopback only", {lo}, NetworkReachability::NotReachable},
        {"down, unaddressed, link layer, link-local", {lo, down, bare, link, linkLocal6, autoIp},
         NetworkReachability::NotReachable},
        {"wifi", {lo, wifi}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"IPv6 only", {lo, linkLocal6, v6}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {"modem", {lo, modem}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"modem and point to point", {ppp, modem}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {"modem and wifi", {modem, wifi}, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    // The last case lists the modem first and still expects the local network: a local interface
    // wins over a carrier one wherever it stands in the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reachability::Classify(c.list), c.expected);
    }
}

TEST(ReachabilityTest, InstalledListReplacesTheSystemsAndLoopbackIsAlwaysListed) {
    Reachability::SetLister([] { return List{{"wwan0", true, false, Family::IPv4, false}}; });
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // The lister is static, so it is taken out again; otherwise later reads would still see the
    // modem.
    Reachability::SetLister({});

    // The machine's own list: whatever its networks, its loopback is there and up.
    bool loopback = false;
    // One entry that is loopback, up and addressed is enough; others, such as those without an
    // address, do not fail the test. The machine running it must have its loopback up.
    for (const Reachability::InterfaceAddress& a : Reachability::SystemInterfaces())
        loopback = loopback || (a.loopback && a.up && a.family != Family::None);
    EXPECT_TRUE(loopback);
}

}  // namespace
