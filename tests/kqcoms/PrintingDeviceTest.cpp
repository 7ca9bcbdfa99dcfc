// Identification and capability walks against Debian's snmpd playing
// printers on loopback addresses of a namespace of the test's own, and a
// scripted agent that does not advance.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CSNMPTransaction.h"
#include "communications/commdll/PrintingDevice.h"
#include "communications/commdll/SnmpWalk.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"

namespace printing_device_test {

namespace {

using kqtest::SimulatedPrinter;

std::string Text(const CZString& text) { return std::string(text.GetAsMultiByte().data()); }

TEST(PrintingDeviceTest, ArcComparisons) {
    struct Case {
        const char16_t* oid;
        const char16_t* column;
        bool under;
        bool after;  // oid after column
    } cases[] = {
        {u"1.3.6.1.2.1.25.3.2.1.2.1", u"1.3.6.1.2.1.25.3.2.1.2", true, true},
        {u"1.3.6.1.2.1.25.3.2.1.10.1", u"1.3.6.1.2.1.25.3.2.1.1", false, true},  // 10 is not under 1
        {u"1.3.6.1.2.1.25.3.2.1.2", u"1.3.6.1.2.1.25.3.2.1.2", false, false},
        {u"1.3.6.1.2.1.25.3.2.1.1.9", u"1.3.6.1.2.1.25.3.2.1.2", false, false},
        {u".1.3.6.1.2.1.43.5", u"1.3.6.1.2.1.43", true, true},
        {u"1.3.6.1.2.1.43.9", u"1.3.6.1.2.1.43.10", false, false},  // numbers, not text
        {u"1.3.x", u"1.3", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.under, PrintingDevice::IsUnder(c.oid, c.column)) << Text(CZString(c.oid));
        EXPECT_EQ(c.after, PrintingDevice::IsAfter(c.oid, c.column)) << Text(CZString(c.oid));
    }
}

TEST(PrintingDeviceTest, WalkSuffixesAndHostileNames) {
    using Arcs = std::vector<unsigned long>;
    EXPECT_EQ((Arcs{12, 1}), SnmpWalk::Suffix(u"1.3.6.1.2.1.43.5.12.1", u"1.3.6.1.2.1.43.5"));
    EXPECT_TRUE(SnmpWalk::Suffix(u"1.3.6.1.2.1.43.50.1", u"1.3.6.1.2.1.43.5").empty());
    Arcs arcs;
    EXPECT_FALSE(SnmpWalk::Arcs(u"1.3.99999999999999999999999999", arcs));  // does not fit
    EXPECT_FALSE(SnmpWalk::Arcs(u"1..3", arcs));
    EXPECT_FALSE(SnmpWalk::Arcs(u"1.3.", arcs));
    EXPECT_FALSE(SnmpWalk::Arcs(u"", arcs));
}

TEST(PrintingDeviceTest, RecordCopiesAndEquality) {
    PrintingDevice a;
    EXPECT_EQ(PrintingDevice::COLOR_UNKNOWN, a.m_Color);
    EXPECT_EQ(0, a.m_DiscoveryType);
    a.m_IPAddress = "10.0.0.1";
    a.m_SystemName = "one";
    a.m_CallerText3 = "note";
    PrintingDevice b(a);
    EXPECT_TRUE(a == b);
    EXPECT_EQ("note", Text(b.m_CallerText3));
    b.m_SystemName = "ONE";
    EXPECT_FALSE(a == b);
}

// Each body runs in a fresh namespace with the agents it starts.
int InNamespace(const std::function<void(const std::string&)>& body) {
    return kqtest::RunInNetNamespace([&] {
        kqtest::TempFolder folder;
        body(folder.Path());
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

TEST(PrintingDeviceTest, IdentificationAgainstSnmpd) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([](const std::string& folder) {
        SimulatedPrinter plain;  // "Zelor Model 9;FW 1.2", processor 1 and printer 2
        plain.deviceTypes = {{1, 3}, {2, 5}};
        plain.extra = "override .1.3.6.1.4.1.32473.8.64.4.2.1.7.1.22440000 octet_str \"255.255.255.224\"\n";
        SimulatedPrinter comma;
        comma.description = "Zelor C300, PCL;FW 7";
        SimulatedPrinter noDescription;
        noDescription.description.clear();
        kqtest::SnmpAgent a, b, c;
        ASSERT_TRUE(a.StartPrinter(folder, "a", "127.0.0.1", plain)) << a.Error();
        ASSERT_TRUE(b.StartPrinter(folder, "b", "127.0.0.2", comma)) << b.Error();
        ASSERT_TRUE(c.StartPrinter(folder, "c", "127.0.0.3", noDescription)) << c.Error();

        PrintingDevice device;
        EXPECT_TRUE(device.GetIdentification(CZString("127.0.0.1"), false, true, false, CZString()));
        EXPECT_EQ("Zelor Model 9", Text(device.m_Model));
        EXPECT_EQ("kqprinter", Text(device.m_SystemName));
        EXPECT_EQ("Lab", Text(device.m_Location));
        EXPECT_EQ("admin", Text(device.m_Contact));
        EXPECT_EQ("1.3.6.1.4.1.32473.1.5", Text(device.m_SysObjectID));
        EXPECT_EQ("255.255.255.224", Text(device.m_Subnet));

        PrintingDevice second;
        EXPECT_TRUE(second.GetIdentification(CZString("127.0.0.2"), false, false, false, CZString("public")));
        EXPECT_EQ("Zelor C300", Text(second.m_Model));
        EXPECT_TRUE(second.m_Subnet.IsEmpty());

        PrintingDevice third;
        EXPECT_FALSE(third.GetIdentification(CZString("127.0.0.3"), false, false, false, CZString()));
        EXPECT_EQ("1.3.6.1.4.1.32473.1.5", Text(third.m_SysObjectID));
        EXPECT_TRUE(third.m_SystemName.IsEmpty());
        EXPECT_TRUE(third.m_Model.IsEmpty());

        PrintingDevice blank;
        EXPECT_FALSE(blank.GetIdentification(false, false, false, CZString()));
    }));
}

TEST(PrintingDeviceTest, CapabilitiesAgainstSnmpd) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([](const std::string& folder) {
        // Processor 1 and printer 2: only index 2's rows count.
        SimulatedPrinter simplex;
        simplex.deviceTypes = {{1, 3}, {2, 5}};
        simplex.mediaPaths = {{1, 3}, {2, 1}};
        simplex.languages = {{1, 6}, {2, 3}};
        simplex.colorants = {"black"};
        SimulatedPrinter duplex;
        duplex.deviceTypes = {{1, 3}, {2, 5}};
        duplex.mediaPaths = {{2, 1}, {2, 4}};
        duplex.languages = {{2, 6}, {2, 47}};
        duplex.colorants = {"black", "cyan"};
        SimulatedPrinter notPrinter;
        notPrinter.printerMib = false;
        kqtest::SnmpAgent a, b, c;
        ASSERT_TRUE(a.StartPrinter(folder, "a", "127.0.0.1", simplex)) << a.Error();
        ASSERT_TRUE(b.StartPrinter(folder, "b", "127.0.0.2", duplex)) << b.Error();
        ASSERT_TRUE(c.StartPrinter(folder, "c", "127.0.0.3", notPrinter)) << c.Error();
        const CZString none;

        PrintingDevice first;
        first.m_IPAddress = "127.0.0.1";
        EXPECT_TRUE(first.IsPrinter(none));
        EXPECT_FALSE(first.CanDuplex(none));
        EXPECT_FALSE(first.SupportsColorPrinting(none));
        EXPECT_EQ(PrintingDevice::BLACK_AND_WHITE, first.m_Color);
        EXPECT_TRUE(first.SupportsPDL(PrintingDevice::PCL, none));
        EXPECT_TRUE(first.SupportsPDL(PrintingDevice::PCL_XL, none));
        EXPECT_FALSE(first.SupportsPDL(PrintingDevice::POSTSCRIPT, none));
        EXPECT_FALSE(first.SupportsPDL(PrintingDevice::ANY_PDL, none));

        PrintingDevice second;
        second.m_IPAddress = "127.0.0.2";
        EXPECT_TRUE(second.CanDuplex(none));
        EXPECT_TRUE(second.SupportsColorPrinting(none));
        EXPECT_EQ(PrintingDevice::COLOR, second.m_Color);
        EXPECT_TRUE(second.SupportsPDL(PrintingDevice::POSTSCRIPT, none));
        EXPECT_FALSE(second.SupportsPDL(PrintingDevice::PCL, none));

        PrintingDevice third;
        third.m_IPAddress = "127.0.0.3";
        EXPECT_FALSE(third.IsPrinter(none));
        EXPECT_FALSE(third.CanDuplex(none));
    }));
}

TEST(PrintingDeviceTest, WalkEndsWhenTheAgentDoesNotAdvance) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([](const std::string& folder) {
        kqtest::SnmpResponder responder;
        ASSERT_TRUE(responder.Start(folder, "fixed:1.3.6.1.2.1.25.3.2.1.2.7"));
        PrintingDevice device;
        device.m_IPAddress = "127.0.0.2";
        EXPECT_FALSE(device.CanDuplex(CZString()));
        // The walk of the device types: the first answer, the repeat that ends
        // it; then the one media path walk of index 7 (which answers out of
        // its column).
        EXPECT_LE(responder.CountOf("v1 a1"), 4);
    }));
}

TEST(PrintingDeviceTest, PingFirstToAnUnreachableAddressSendsNoSnmp) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([](const std::string&) {
        ASSERT_EQ(0, kqtest::RunCommand("ip link add d0 type veth peer name d1 && ip addr add 10.99.0.1/24 dev d0 && "
                                        "ip link set d0 up && ip link set d1 up"));
        PrintingDevice device;
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(device.GetIdentification(CZString("10.99.0.5"), true, false, false, CZString()));
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_GE(elapsed.count(), 250);
        EXPECT_LT(elapsed.count(), 1500);  // no SNMP wait of 2 s followed
        EXPECT_TRUE(device.m_SysObjectID.IsEmpty());
    }));
}

// A failed identification leaves its own reason as the thread's last error:
// an agent's error status is an answer (14000), not a time-out; a device
// that does not answer the ping leaves no older reason behind.
TEST(PrintingDeviceTest, AFailedIdentificationLeavesItsReason) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InNamespace([](const std::string& folder) {
        ASSERT_EQ(0, kqtest::RunCommand("ip link add d0 type veth peer name d1 && ip addr add 10.99.0.1/24 dev d0 && "
                                        "ip link set d0 up && ip link set d1 up"));
        kqtest::SnmpResponder responder;
        ASSERT_TRUE(responder.Start(folder, "error2"));
        const struct {
            const char* name;
            const char* address;
            bool pingFirst;
            DWORD reason;
        } cases[] = {
            {"an error status", "127.0.0.2", false, ZLR_SNMP_NO_USABLE_RESPONSE},
            {"an error status after the ping", "127.0.0.2", true, ZLR_SNMP_NO_USABLE_RESPONSE},
            {"no answer to the ping", "10.99.0.5", true, 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            CErrorMap::GetInstance()->SetErrorCode(ZLR_SNMP_TIMEOUT);  // an older exchange's
            PrintingDevice device;
            EXPECT_FALSE(device.GetIdentification(CZString(c.address), c.pingFirst, false, false, CZString()));
            EXPECT_TRUE(device.m_SysObjectID.IsEmpty());
            SXError error;
            CSNMPTransaction::GetLastError(error);
            EXPECT_EQ(error.code, c.reason);
        }
        // One request each: the error status ended the exchange, no SNMPv3.
        EXPECT_EQ(responder.Log().size(), 2u);
    }));
}

}  // namespace

}  // namespace printing_device_test
