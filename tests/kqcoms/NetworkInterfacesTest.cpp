// The adapter list inside a network namespace of the test's own, with veth
// links whose addresses the test sets.
#include <gtest/gtest.h>

#include <string>
#include "communications/commdll/NetworkInterfaces.h"
#include "environment/User.h"
#include "tests/support/NetNamespace.h"

namespace network_interfaces_test {

namespace {

std::string Text(const CZString& text) { return std::string(text.GetAsMultiByte().data()); }

TEST(NetworkInterfacesTest, ListsConfiguredAdaptersAndRefreshesOnDemand) {
    KQ_REQUIRE_NET_NAMESPACE();
    int code = kqtest::RunInNetNamespace([] {
        // d0 carries an address; its peer d1 is up without one (reported as 0.0.0.0).
        EXPECT_EQ(0, kqtest::RunCommand("ip link add d0 type veth peer name d1 && ip addr add 192.168.5.7/24 dev d0 && "
                                        "ip link set d0 up && ip link set d1 up"));
        std::vector<_NetworkAttributes> list = NetworkInterfaces::GetInterfaces();
        EXPECT_EQ(1u, list.size());
        if (list.size() == 1) {
            EXPECT_EQ("192.168.5.7", Text(list[0].m_Address));
            EXPECT_EQ("255.255.255.0", Text(list[0].m_Mask));
            EXPECT_TRUE(list[0].m_Unused1.IsEmpty());
        }
        CZString domain;
        User::GetCurrentUsersDomain(domain);
        std::vector<CZString> locations = NetworkInterfaces::GetLocations();
        EXPECT_EQ(1u, locations.size());
        if (!locations.empty()) {
            EXPECT_EQ(Text(domain) + "_192.168.5.0", Text(locations[0]));
        }

        EXPECT_EQ(0, kqtest::RunCommand("ip addr flush dev d0 && ip addr add 10.20.30.40/16 dev d0"));
        list = NetworkInterfaces::GetInterfaces();
        EXPECT_EQ(1u, list.size());
        if (!list.empty()) {
            EXPECT_EQ("192.168.5.7", Text(list[0].m_Address));  // kept
        }
        list = NetworkInterfaces::Refresh();
        EXPECT_EQ(1u, list.size());
        if (!list.empty()) {
            EXPECT_EQ("10.20.30.40", Text(list[0].m_Address));
            EXPECT_EQ("255.255.0.0", Text(list[0].m_Mask));
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, code);
}

}  // namespace

}  // namespace network_interfaces_test
