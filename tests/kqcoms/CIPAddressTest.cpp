/*
 * Pins down how addresses are validated, calculated with, resolved and pinged, and how datagram
 * sockets report success and failure. Validation and subnet arithmetic run directly, as they need
 * nothing from the machine. The tests that depend on interfaces, name look-up, firewall or ports
 * pass their bodies through KQ_IN_NAMESPACE to InNamespace, which runs them in a network namespace
 * and hands back 1 if an expectation failed. Such bodies can add links and firewall rules freely.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/CZSocket.h"
#include "communications/commdll/CZlrSNMPV3.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"
#include "platform/network/WinSock.h"

namespace cip_address_test {

namespace {

using kqtest::N;

// The body is a plain function pointer, so only a lambda without captures fits and it can't use
// locals of the surrounding test. HasFailure covers both EXPECT and ASSERT failures, and the
// returned number carries them to the caller.
int InNamespace(void (*body)()) {
    return kqtest::RunInNetNamespace([body] {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

// The body is taken as variadic arguments because commas outside parentheses, as in braced
// initialisers, would otherwise split it into several parameters. The macro declares
// namespaceResult, so it can be used once per scope.
#define KQ_IN_NAMESPACE(...)                                     \
    KQ_REQUIRE_NET_NAMESPACE();                                  \
    const int namespaceResult = InNamespace([] { __VA_ARGS__ }); \
    EXPECT_EQ(0, namespaceResult) << "the body's failures are printed above"

// Network order stores the first octet at the lowest address, so reading the bytes in memory order
// needs no swap on any machine. The bytes 7F 00 00 01 give 127.0.0.1.
std::string Dotted(ULONG networkOrder) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&networkOrder);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

TEST(CIPAddressTest, ValidatesDottedIPv4) {
    struct Case {
        const char16_t* text;
        bool allowZero;
        bool valid;
    } cases[] = {{u"192.168.1.0", false, false}, {u"192.168.1.0", true, true}, {u"0.1.2.3", true, false},
                 {u"1..2.3", true, false},        {u"1.2.3", true, false},      {u"256.1.1.1", true, false},
                 {u"1.2.3.4.5", true, false},     {u"10.0.0.1", false, true},   {u"", true, false},
                 {u"1.2.3.255", false, true},     {u"1.2.3.256", false, false}, {u"a.b.c.d", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.valid, CIPAddress::ValidateIPFormat(c.text, CIPAddress::IPV_4, c.allowZero)) << N(c.text);
    }
}

TEST(CIPAddressTest, SubnetArithmetic) {
    EXPECT_EQ(u"10.1.255.255", std::u16string(CIPAddress::CreateBroadcastOrMulticast(u"10.1.2.3", u"255.255.0.0")));
    EXPECT_EQ(u"", std::u16string(CIPAddress::CreateBroadcastOrMulticast(u"10.1.2.3", u"")));
    EXPECT_EQ(u"", std::u16string(CIPAddress::CreateBroadcastOrMulticast(u"", u"255.0.0.0")));
    ULONG first = 0, last = 0;
    // The range runs from the network address plus one to the broadcast address minus one, here .0
    // + 1 and .255 - 1. Both ends come back in network order, so they need converting before they
    // are compared or counted.
    ASSERT_TRUE(CIPAddress::GetBroadcastSweepRange(u"192.168.1.77", u"255.255.255.0", first, last));
    EXPECT_EQ("192.168.1.1", Dotted(first));
    EXPECT_EQ("192.168.1.254", Dotted(last));
    ASSERT_TRUE(CIPAddress::GetBroadcastSweepRange(u"10.0.0.5", u"255.255.255.255", first, last));
    EXPECT_EQ("10.0.0.6", Dotted(first));
    EXPECT_EQ("10.0.0.4", Dotted(last));
    EXPECT_FALSE(CIPAddress::GetBroadcastSweepRange(u"", u"255.0.0.0", first, last));
    EXPECT_EQ(0u, CIPAddress::GetLong(u""));
}

// Inside a namespace: only loopback, so zone numbers stay numbers and the
// machine is IPv6-capable.
TEST(CIPAddressTest, AddressesInANamespace) {
    KQ_IN_NAMESPACE({
        CIPAddress any{CZString()};
        EXPECT_EQ(CIPAddress::IPV_6, any.GetIPVer());
        EXPECT_EQ(u"::", std::u16string(any.GetAddrStr()));
        CIPAddress v4any(CZString(), true);
        EXPECT_EQ(u"0.0.0.0", std::u16string(v4any.GetAddrStr()));

        CIPAddress loopback(u"127.0.0.1");
        EXPECT_EQ(CIPAddress::IPV_4, loopback.GetIPVer());
        EXPECT_EQ(0x0100007Fu, loopback.GetLong());
        loopback.SetPortW(161);
        EXPECT_EQ(161, loopback.GetPort());
        alignas(8) unsigned char mapped[28] = {};
        std::memcpy(mapped, loopback.GetSockAddr(), 16);
        CIPAddress::ConvertToV4MappedAddressIfNeeded(reinterpret_cast<sockaddr*>(mapped));
        CIPAddress asMapped;
        asMapped.SetSockAddr(reinterpret_cast<sockaddr*>(mapped), true);
        EXPECT_TRUE(asMapped.IsV4Mapped());
        EXPECT_EQ(161, asMapped.GetPort());
        EXPECT_EQ(0x0100007Fu, asMapped.GetLong());
        EXPECT_EQ(u"::ffff:127.0.0.1", std::u16string(asMapped.GetText()));

        CZString url(u"http://fe80::1%4/status.xml");
        EXPECT_TRUE(CIPAddress::WrapIPv6URLIfNeeded(url));
        EXPECT_EQ(u"http://[fe80::1%254]/status.xml", std::u16string(url));
        CZString plain(u"https://localhost/x");
        EXPECT_FALSE(CIPAddress::WrapIPv6URLIfNeeded(plain));
        EXPECT_EQ(u"https://localhost/x", std::u16string(plain));
        CZString v4url(u"http://10.0.0.1/");
        EXPECT_FALSE(CIPAddress::WrapIPv6URLIfNeeded(v4url));

        EXPECT_EQ(u"udp6:[fe80::1%4]", std::u16string(CZlrSNMPV3::PeerName(u"fe80::1%4")));
        EXPECT_EQ(u"127.0.0.1", std::u16string(CZlrSNMPV3::PeerName(u"127.0.0.1")));
        EXPECT_EQ(u"ff02::1", std::u16string(CIPAddress::CreateBroadcastOrMulticast(u"fe80::1", u"")));
        EXPECT_EQ(u"192.168.255.255",
                  std::u16string(CIPAddress::CreateBroadcastOrMulticast(u"::ffff:192.168.1.2", u"::ffff:255.255.0.0")));
        EXPECT_TRUE(CIPAddress::ValidateIPFormat(u"::1", CIPAddress::IPV_6, false));
        EXPECT_FALSE(CIPAddress::ValidateIPFormat(u"no-such-host.invalid", CIPAddress::IPV_6, false));

        CZString numeric;
        EXPECT_TRUE(CIPAddress::ConvertDNSToIPAddress(u"localhost", numeric));
        EXPECT_EQ(u"127.0.0.1", std::u16string(numeric));
        CZString name;
        EXPECT_TRUE(CIPAddress::ConvertIPAddressToDNS(u"127.0.0.1", name));
        EXPECT_FALSE(name.IsEmpty());
        // Only loopback: no adapter to report.
        EXPECT_TRUE(CIPAddress::GetSingleIPv4HostInterface().IsEmpty());
    });
}

TEST(CIPAddressTest, WorksWithoutTheNewerResolver) {
    // Both entries are hidden before the first address is built. A failed look-up shows as a null
    // GetSockAddr(), so the IPv4 case asserts on that before reading its text.
    KQ_IN_NAMESPACE({
        PlatformHideBuiltInEntry("GetAddrInfoW", true);
        PlatformHideBuiltInEntry("GetNameInfoW", true);
        // On an IPv6-capable machine every address but an IPv4-only one needs
        // GetAddrInfoW; IPv4-only ones use the older look-ups.
        CIPAddress v6(u"::1");
        EXPECT_EQ(nullptr, v6.GetSockAddr());
        CIPAddress v4(u"127.0.0.1", true);
        ASSERT_NE(nullptr, v4.GetSockAddr());
        EXPECT_EQ(u"127.0.0.1", std::u16string(v4.GetAddrStr()));
        CIPAddress v4only(u"localhost", true);
        EXPECT_EQ(u"127.0.0.1", std::u16string(v4only.GetAddrStr()));
    });
}

TEST(CIPAddressTest, PingAnswersForALiveAddressOnly) {
    // The firewall rule comes last because it stays in force for the rest of the body and would
    // affect the earlier pings to 127.0.0.1.
    KQ_IN_NAMESPACE({
        CIPAddress live(u"127.0.0.1");
        EXPECT_TRUE(live.Ping(1000, 2));
        CIPAddress live6(u"::1");
        EXPECT_TRUE(live6.Ping(1000, 1));
        CIPAddress noRoute(u"10.99.0.1");  // no route inside the namespace
        EXPECT_FALSE(noRoute.Ping(300, 2));
        // A firewall that refuses the echo counts as an answer.
        ASSERT_EQ(0, kqtest::RunCommand("iptables -A OUTPUT -p icmp -j DROP"));
        EXPECT_TRUE(live.Ping(300, 1));
    });
}

TEST(CIPAddressTest, AdaptersAreListedWithoutLoopback) {
    // One adapter carries two addresses and the first one added is expected back. The link is
    // never brought up, so an adapter that is down still counts.
    KQ_IN_NAMESPACE({
        ASSERT_EQ(0, kqtest::RunCommand("ip link add kqveth0 type veth peer name kqveth1 && "
                                        "ip addr add 192.168.5.7/24 dev kqveth0 && ip addr add 192.168.6.9/24 dev kqveth0"));
        EXPECT_EQ(u"192.168.5.7", std::u16string(CIPAddress::GetSingleIPv4HostInterface()));
    });
}

// The return values differ by call: Initialize gives 1 on success, Bind gives 0, and SendTo and
// Bind give -1 on failure. 10048 is the Winsock code for an address already in use, caused by
// binding a second socket to the same port.
TEST(CZSocketTest, DatagramsAndErrors) {
    // The receiver is bound before anything is sent, so the datagram has a port to arrive at.
    // GetData writes a zero byte after the data: of the 0xEE filling, index 1472 becomes 0 and
    // 1473 stays, so a buffer needs room for one byte more than the data. The last select finds
    // nothing, as the single datagram has been read.
    KQ_IN_NAMESPACE({
        CZSocket unused;
        const BYTE byte = 1;
        EXPECT_EQ(-1, unused.SendTo(&byte, 1, 0, nullptr, 0));
        SXError error;
        unused.GetError(error);
        EXPECT_EQ(14001u, error.code);
        EXPECT_EQ(1, unused.VerifyIP("10.0.0.1"));
        EXPECT_EQ(1, unused.VerifyIP("1.2.3.x"));
        EXPECT_EQ(0, unused.VerifyIP("printer.example"));
        unused.GetError(error);
        EXPECT_EQ(14003u, error.code);

        CZSocket receiver, sender;
        ASSERT_EQ(1, receiver.Initialize(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
        ASSERT_EQ(0, receiver.Bind(u"127.0.0.1", 16161));
        CZSocket taken;
        ASSERT_EQ(1, taken.Initialize(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
        EXPECT_EQ(-1, taken.Bind(u"127.0.0.1", 16161));
        EXPECT_EQ(10048, taken.GetLastSocketError());
        ASSERT_EQ(1, sender.Initialize(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
        CIPAddress to(u"127.0.0.1");
        to.SetPortW(16161);
        std::vector<BYTE> datagram(1472, 0x5A);
        ASSERT_EQ(1472, sender.SendTo(datagram.data(), 1472, 0, to.GetSockAddr(), to.GetSizeOfSockAddr()));
        TIMEVAL wait{2, 0};
        ASSERT_EQ(1, receiver.SelectForRead(&wait));
        RecvFromInfo info;
        ASSERT_EQ(1472, receiver.RecvFrom(info));
        EXPECT_EQ(1472, info.GetDataLength());
        std::vector<BYTE> copy(1600, 0xEE);
        EXPECT_EQ(1472, info.GetData(copy.data(), 1500));  // more than held: only what is held
        EXPECT_EQ(0x5A, copy[1471]);
        EXPECT_EQ(0, copy[1472]);
        EXPECT_EQ(0xEE, copy[1473]);
        EXPECT_EQ(u"127.0.0.1", std::u16string(info.GetSender().GetText()));
        TIMEVAL none{0, 0};
        EXPECT_EQ(0, receiver.SelectForRead(&none));
    });
}

}  // namespace

}  // namespace cip_address_test

#undef KQ_IN_NAMESPACE
