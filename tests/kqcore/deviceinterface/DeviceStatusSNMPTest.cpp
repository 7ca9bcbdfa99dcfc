// The SNMP status reader against Debian's snmpd playing printers in a network
// namespace of the test's own (override lines), and against a scripted agent
// that never advances its GET-NEXT answers: toner layouts, alerts of every
// family, input trays, stored-job room and the directory server.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "deviceinterface/DeviceSnmp.h"
#include "deviceinterface/DeviceStatusSNMP.h"
#include "tests/kqcore/DeviceStatusTestSupport.h"
#include "platform/process/WinLibrary.h"
#include "platform/system/WinString.h"

namespace device_status_snmp_test {

namespace {

using statustest::Int;
using statustest::Octets;
using statustest::Oid;
using statustest::Text;
using TB = ThreadedBidi;
using Alert = DeviceStatus::_AlertInfo;
using Tray = DeviceStatus::_TrayState;

// Both the private objects the agents serve and, in the alerts test, part of an index are built
// from this prefix, so it carries no trailing dot and each use adds its own.
const std::string kPrivate = "1.3.6.1.4.1.32473";

// A reader for the queue's product at address, cache only: Update is called by the test.
class Reader {
public:
    // With the default flags Update goes on to alerts, toner and trays by itself. Most tests pass
    // 0 instead, so that Update does only its basic part and the test can call one further reading
    // method and check that result alone.
    Reader(statustest::StatusMachine& machine, const std::string& queue, const char16_t* address,
           ULONGLONG flags = DeviceStatus::kQueryAlertsTonerAndTrays)
        : m_source(machine.Product(queue).GetAssociatedPrinterHandle(), CZString(u"1.3.6.1.4.1.32473.1.5"),
                   CZString(u"public"), flags) {
        // The handle and the product both come from the machine, which is why each test declares
        // its StatusMachine before its readers and lets it outlive them.
        m_source.Initialize(TB::TERMINATION_MODE_1, CZString(address), &machine.Product(queue));
    }
    DeviceStatusSNMP* operator->() { return &m_source; }

private:
    DeviceStatusSNMP m_source;
};

// Builds the Printer MIB supply rows, numbered from 1, with column 8 as the capacity and column 9
// as the level. A capacity of 0 means that the agent gives no capacity row at all, not that it
// answers zero.
std::string Supplies(const std::vector<std::pair<int, int>>& capacityAndLevel) {
    std::string lines;
    int n = 1;
    for (const auto& supply : capacityAndLevel) {
        if (supply.first != 0) lines += Int("1.3.6.1.2.1.43.11.1.1.8.1." + std::to_string(n), supply.first);
        lines += Int("1.3.6.1.2.1.43.11.1.1.9.1." + std::to_string(n), supply.second);
        // The number advances even where the capacity was left out, so a level keeps its place.
        // From {0, 0}, {0, -3}, {1000, 50}, {0, -1} come levels 1 to 4 and a single capacity, for
        // supply 3.
        ++n;
    }
    return lines;
}

// The arguments run black, cyan, magenta, yellow, but the object numbers do not: black is the last
// one, 5210, after cyan at 5207. Swapping two of them would still compile and would shift the
// expected colours.
std::string Remaining(int black, int cyan, int magenta, int yellow) {
    const std::string base = kPrivate + ".8.53.13.2.1.6.1.251.";
    return Int(base + "5210", black) + Int(base + "5207", cyan) + Int(base + "5208", magenta) +
           Int(base + "5209", yellow);
}

// The same supplies are read through different layouts, so every expected row is a matter of which
// supply goes to which colour. Agent a gives 25, 50, 75, 10 and 0 percent. KYMC takes yellow from
// supply 2 and cyan from supply 4; KKCMY averages the first two for black, (25 + 50) / 2 = 37, and
// Double averages supplies 3 and 4, (75 + 10) / 2 = 42.
TEST(DeviceStatusSNMPTest, TonerLayoutsAndFamiliesReadTheirSupplies) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        // Each agent gets its own loopback address, so several devices answer at once and a case
        // picks its device by address alone.
        kqtest::SnmpAgent a, b, c;
        // Serves the stored-job part at the end of this test, where KCMY and Caldris give 8321
        // with this rating in place.
        const std::string rating = Int(kPrivate + ".8.74.6.2.1.7.22.600.348.1", 3);
        ASSERT_TRUE(statustest::StartAgent(
            a, folder.Path(), "a", "127.0.0.1",
            Supplies({{1000, 250}, {1000, 500}, {1000, 750}, {1000, 100}, {1000, 0}}) + Remaining(0, 0, 0, 0) + rating));
        // On-off levels; supply 3 has a capacity, supply 4 none.
        ASSERT_TRUE(statustest::StartAgent(b, folder.Path(), "b", "127.0.0.2",
                                           Supplies({{0, 0}, {0, -3}, {1000, 50}, {0, -1}})));
        // The supplies are all full while the private values differ, so the result shows which
        // source was used: Q31 gives 100 four times, Q35 gives 80, 60, 40, 20.
        ASSERT_TRUE(statustest::StartAgent(c, folder.Path(), "c", "127.0.0.3",
                                           Supplies({{1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}}) +
                                               Remaining(80, 60, 40, 20)));
        statustest::StatusMachine machine;

        struct Case {
            const char* queue;
            const char16_t* address;
            // The expected return value of UpdateTonerLevels. It is separate from the levels:
            // NoToner succeeds with nothing to report, NoMore fails, and both leave -1 in all
            // four.
            bool read;
            // A value of -1 stands for a colour without a reading. For Q35 at agent a the private
            // values are all zero, so supplies 1 to 4 are taken as cyan, magenta, yellow and
            // black: black is 10, from supply 4, and cyan 25, from supply 1.
            INT32 black, cyan, magenta, yellow;
        } const cases[] = {
            {"KCMY", u"127.0.0.1", true, 25, 50, 75, 10},
            {"KYMC", u"127.0.0.1", true, 25, 10, 75, 50},
            {"KKCMY", u"127.0.0.1", true, 37, 75, 10, 0},
            {"Mono", u"127.0.0.1", true, 25, -1, -1, -1},
            {"Double", u"127.0.0.1", true, 42, -1, -1, -1},  // supplies 3 and 4
            {"Double", u"127.0.0.2", true, 5, -1, -1, -1},   // the second query fails: supply 3 alone
            {"ColorOnOff", u"127.0.0.2", true, 0, -3, 5001, 5001},
            {"MonoOnOff", u"127.0.0.2", true, 0, -1, -1, -1},
            {"NoToner", u"127.0.0.1", true, -1, -1, -1, -1},
            {"NoMore", u"127.0.0.1", false, -1, -1, -1, -1},
            {"Fennic", u"127.0.0.1", true, 25, 50, 75, 10},
            // Quenta: below platform 3.2, and with four zeros, the Printer MIB in the order C, M, Y, K.
            {"Q31", u"127.0.0.3", true, 100, 100, 100, 100},
            {"Q35", u"127.0.0.1", true, 10, 25, 50, 75},
            {"Q35", u"127.0.0.3", true, 80, 60, 40, 20},
            {"QBW", u"127.0.0.3", true, 80, -1, -1, -1},
        };
        for (const Case& t : cases) {
            SCOPED_TRACE(std::string(t.queue) + " at " + kqtest::N(t.address));
            Reader reader(machine, t.queue, t.address, 0);
            // Has to run before UpdateTonerLevels, which goes by the family found here to choose
            // the layout.
            reader->Update();  // the family
            EXPECT_EQ(reader->UpdateTonerLevels(), t.read);
            // Left without a value on purpose of the check below: GetLevels has to set all four,
            // also after a failed read such as that of NoMore.
            INT32 black, cyan, magenta, yellow;
            reader->GetLevels(black, cyan, magenta, yellow);
            // Comparing the four as one vector shows the whole set on a mismatch, which makes two
            // swapped colours easy to tell from a wrong percentage.
            EXPECT_EQ(std::vector<INT32>({black, cyan, magenta, yellow}),
                      std::vector<INT32>({t.black, t.cyan, t.magenta, t.yellow}));
        }

        // Stored-job room: Quenta always ample; QuillSP and Fennic never rated; the rest asks.
        const std::pair<const char*, int> rooms[] = {
            {"Q35", 8322}, {"QuillSP", 5001}, {"Fennic", 5001}, {"KCMY", 8321}, {"Caldris", 8321}};
        for (const auto& room : rooms) {
            Reader reader(machine, room.first, u"127.0.0.1", 0);
            // Flags of 0 are enough here: the stored-job state is already there after Update, with
            // no further call.
            EXPECT_TRUE(reader->Update()) << room.first;
            EXPECT_EQ(reader->GetSavedJobDiskState(), room.second) << room.first;
        }
    });
}

// The return value says whether the level may be stored, and the percentage counts only then. An
// ordinary level needs a positive capacity, 250 of 1000 giving 25. Of the negative levels, -2
// gives 0 even without a capacity, -3 passes through unchanged and -1 is refused.
TEST(DeviceStatusSNMPTest, TonerPercentagesStayWithinTheirRange) {
    struct Case {
        INT32 level, capacity;
        bool stored;
        INT32 percent;
    } const cases[] = {
        {250, 1000, true, 25},       {-2, 1000, true, 0},         {-2, 0, true, 0},
        {-3, 1000, true, -3},        {250, 0, false, 0},          {250, -2, false, 0},  // no false special values
        {-1, 1000, false, 0},        {2147483647, 1000, true, 100}, {2000, 1000, true, 100},  // no overflow, at most 100
        {0, 2147483647, true, 0},
    };
    for (const Case& c : cases) {
        // Starts at a number that no case expects, so a call that returns true without writing the
        // percentage is caught.
        INT32 percent = 12345;
        EXPECT_EQ(DeviceStatusSNMP::TonerPercent(c.level, c.capacity, percent), c.stored) << c.level << "/" << c.capacity;
        // For a refused level the 0 in the table is only a filler, and what happens to percent is
        // left open.
        if (c.stored) {
            EXPECT_EQ(percent, c.percent) << c.level << "/" << c.capacity;
        }
    }
}

TEST(DeviceStatusSNMPTest, ConvertersOfTrayMediaAndColourNames) {
    // Numbered trays count up from 7153 for tray 1, so Tray 3 is 7155 and Tray 9 is 7161; bare
    // feeders count from 9480, so Feeder 8 is 9487. A bypass remark wins over the number: Tray 4
    // (bypass) is 7151. Feeder 3 Tray lacks its tray number and gives 5001, as do blank and
    // unknown names.
    const std::pair<const char16_t*, int> trays[] = {
        {u"Tray 3", 7155},          {u"Feeder 1 Tray2", 9451},  {u"Feeder 2", 9481},       {u"Feeder 3 Tray", 5001},
        {u"Feeder 8", 9487},        {u"Inserter B tray4", 9465}, {u"Inserter A", 9488},    {u"MP Tray", 7151},
        {u"mp tray", 7151},         {u"mP TrAy", 7151},         {u"Envelope Feeder", 7125}, {u"Tray 1 (Bypass)", 7151},
        {u"Tray 4 (bypass)", 7151}, {u"Tray 9", 7161},          {u"feeder5", 9484},        {u"   ", 5001},
        {u"Drawer", 5001},
    };
    for (const auto& t : trays) EXPECT_EQ(DeviceStatusSNMP::TrayIdFor(CZString(t.first)), t.second) << kqtest::N(t.first);

    // The text alone does not settle the type. CardStock changes with the product id, 6822 for
    // DS48 and 6823 for OBYC, while coated changes with the family, 6820 for 8431 and 6856 for
    // 8433. Custom types take the number found in the text, 4 giving 6843 and 7 giving 6846,
    // whatever stands around it.
    struct Type {
        const char16_t* text;
        const char16_t* productId;
        int family;
        int value;
    } const types[] = {
        {u"bond", u"OBYC", 8431, 6808},          {u"CardStock", u"DS48", 8431, 6822},
        {u"CardStock", u"OBYC", 8431, 6823},     {u"Tabs", u"DS83", 8431, 6802},
        {u"Tabs", u"OBYC", 8431, 6803},          {u"coated", u"OBYC", 8433, 6856},
        {u"coated", u"OBYC", 8431, 6820},        {u"Heavyweight", u"OBYC", 8430, 6807},
        {u"heavyweight", u"OBYC", 8431, 6823},   {u"customPaper4()", u"OBYC", 8431, 6843},
        {u"Custom Type 7", u"OBYC", 8431, 6846}, {u"Unknown", u"OBYC", 8431, 5001},
        {u"", u"OBYC", 8431, 5001},
    };
    for (const Type& t : types)
        EXPECT_EQ(DeviceStatusSNMP::TrayTypeFor(CZString(t.text), CZString(t.productId), t.family), t.value)
            << kqtest::N(t.text) << " " << kqtest::N(t.productId);
    // Product 2923 reads light glossy card stock as glossy card stock.
    DeviceStatusSNMP::TrayColumns columns;
    // The same columns go into both calls below, so the product id alone accounts for the
    // difference between 6820 and 6856.
    columns.level = 80;
    columns.mediaType = u"lightglossy";
    EXPECT_EQ(DeviceStatusSNMP::QuentaTray(columns, CZString(u"2923"), 8430).mediaType, 6820);
    EXPECT_EQ(DeviceStatusSNMP::QuentaTray(columns, CZString(u"OBYC"), 8430).mediaType, 6856);

    // Case does not matter, two names may share a value, as TRANSPARENT and clear do, and a name
    // that is unknown or empty gives 5001.
    const std::pair<const char16_t*, int> colours[] = {{u"System-Default", 6775}, {u"TRANSPARENT", 6750},
                                                      {u"clear", 6750},          {u"custom7", 6770},
                                                      {u"Blue", 6754},           {u"mauve", 5001},
                                                      {u"", 5001}};
    for (const auto& c : colours) EXPECT_EQ(DeviceStatusSNMP::TrayColorFor(CZString(c.first)), c.second) << kqtest::N(c.first);

    // An ordinary level becomes a whole percentage of the capacity, here 60 * 100 / 500 = 12.
    // Unlike TonerPercent, this function has no way to refuse, so a capacity of zero or below
    // gives -2 as the answer.
    EXPECT_EQ(DeviceStatusSNMP::TrayLevel(60, 500), 12);
    EXPECT_EQ(DeviceStatusSNMP::TrayLevel(60, 0), -2);
    EXPECT_EQ(DeviceStatusSNMP::TrayLevel(60, -3), -2);
    // The level -3 has to be let through before any division. Scaled like the others, -3 * 100 /
    // 500 would come to 0 and look like an empty tray.
    EXPECT_EQ(DeviceStatusSNMP::TrayLevel(-3, 500), -3);
    EXPECT_EQ(DeviceStatusSNMP::TrayLevel(-1, 500), -2);
    EXPECT_EQ(DeviceStatusSNMP::TrayLevel(2147483647, 1), 100);  // no overflow
}

TEST(DeviceStatusSNMPTest, DeviceValuesOfLanguagesAddressesAndKinds) {
    // Three-letter Windows language names go in and the two-letter codes compared with the
    // device's language rows come out. KOR and an empty name fall back to EN, so there is always a
    // code to look for.
    const std::pair<const char16_t*, const char*> languages[] = {
        {u"DEU", "DE"}, {u"JPN", "JA"}, {u"PTB", "PT"}, {u"ENU", "EN"}, {u"KOR", "EN"}, {u"", "EN"}};
    for (const auto& l : languages)
        EXPECT_EQ(kqtest::N(DeviceStatusSNMP::DeviceLanguageCode(CZString(l.first)).c_str()), l.second);

    INT32 arc = 0;
    EXPECT_TRUE(DeviceStatusSNMP::LastArc(u"1.3.6.1.4.1.32473.8.51.4.1.1.5.1.12", arc));
    EXPECT_EQ(arc, 12);  // the whole last arc, not its last digit
    // One case for each way to fail: no dot at all, nothing after the last dot, a last arc that is
    // not a number, and one too large for 32 bits.
    for (const char16_t* bad : {u"12", u"1.3.", u"1.3.x", u"1.3.99999999999"})
        EXPECT_FALSE(DeviceStatusSNMP::LastArc(bad, arc)) << kqtest::N(bad);

    // The last number is the port and those before it, four or eight, are the address. An address
    // of nothing but zeros is still read, with an empty address and its port kept: 0.0.0.0.636
    // gives port 636. Numbers above 255 in the address, ports above 65535 and host names are
    // refused.
    struct Address {
        const char16_t* value;
        bool read;
        const char* address;
        INT32 port;
    } const addresses[] = {
        {u"10.0.0.5.389", true, "10.0.0.5", 389},
        {u"0.0.0.0.636", true, "", 636},
        {u"0.0.0.0.0.0.0.0.389", true, "", 389},
        {u"32.1.13.184.0.0.0.1.636", true, "32.1.13.184.0.0.0.1", 636},
        {u"10.0.0.5", false, "", 0},
        {u"10.0.0.300.389", false, "", 0},
        {u"10.0.0.5.70000", false, "", 0},
        {u"ldap.example.389", false, "", 0},
    };
    for (const Address& a : addresses) {
        CZString address;
        // Refused values expect port 0, so starting from -1 shows that a refusal also resets the
        // port and does not just leave it alone.
        INT32 port = -1;
        EXPECT_EQ(DeviceStatusSNMP::SplitAddressAndPort(CZString(a.value), address, port), a.read) << kqtest::N(a.value);
        EXPECT_EQ(kqtest::N(address.c_str()), a.address) << kqtest::N(a.value);
        EXPECT_EQ(port, a.port) << kqtest::N(a.value);
    }
    // NetWare and NDS are two names for the same kind, 3. An empty name gives 5, the same as
    // openldap, and case is ignored.
    const std::pair<const char16_t*, INT32> kinds[] = {{u"ADS", 0}, {u"Netscape", 1}, {u"domino", 2}, {u"NetWare", 3},
                                                      {u"NDS", 3}, {u"exchange", 4}, {u"openldap", 5}, {u"", 5}};
    for (const auto& k : kinds) EXPECT_EQ(DeviceStatusSNMP::ServerKindFor(CZString(k.first)), k.second);
}

std::string Utf8(const CZString& text) {
    // WideCharToMultiByte fails on a length of zero, so empty text is answered before the call.
    if (text.IsEmpty()) return std::string();
    char bytes[1024] = {};
    // The explicit length keeps a terminating null out of the count, so n is exactly the number of
    // text bytes. Text that needs more than 1024 bytes makes the call fail and comes back as an
    // empty string.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), text.GetLength(), bytes, sizeof bytes, nullptr, nullptr);
    return std::string(bytes, n > 0 ? static_cast<size_t>(n) : 0);
}

// Turns each record into one line of severity, text and detail, in the order of the list, so that
// a case can state its records as strings and a missing or extra one shows in the failure output.
std::vector<std::string> Describe(const std::vector<Alert>& alerts) {
    std::vector<std::string> out;
    for (const Alert& a : alerts)
        out.push_back(std::to_string(a.severity) + " [" + Utf8(a.text) + "] [" + Utf8(a.detail) + "]");
    return out;
}

TEST(DeviceStatusSNMPTest, AlertsOfQuentaAndOtherFamilies) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        // The last arc of a row in this table is the index of its language. That index then
        // selects the alert texts, so it must be read whole: 12 cut down to 2 would choose the
        // German texts.
        const std::string languages = kPrivate + ".8.51.4.1.1.5.1.";
        const std::string rows = kPrivate + ".8.53.17.2.1.3.1.";
        // The index of a text row contains an object identifier of its own, that of the alert
        // column, followed by the alert row and the language. Appending 3.12 therefore asks for
        // row 3 in language 12.
        const std::string texts = kPrivate + ".8.51.16.2.1.3.15." + kPrivate + ".8.53.17.2.1.10.1.";
        const std::string seconds = kPrivate + ".8.53.17.2.1.11.1.";
        // The octets of row 5 spell Toner, the three bytes of a euro sign, a space and FF. FF is
        // not valid UTF-8, so the expected text ends in the replacement character, bytes EF BF BD,
        // and the rest of the text survives.
        kqtest::SnmpAgent quenta, quentaEmpty, ostrelAlert, ostrelStates;
        // English at index 12: the texts of index 2 are another language's.
        ASSERT_TRUE(statustest::StartAgent(
            quenta, folder.Path(), "q1", "127.0.0.1",
            Text(languages + "1", "JA") + Text(languages + "2", "DE") + Text(languages + "12", "EN") +
                Int(rows + "3", 8) + Int(rows + "5", 2) + Int(rows + "7", 1) + Text(texts + "3.12", "Paper jam") +
                Text(texts + "3.2", "Papierstau") + Octets(texts + "5.12", "546F6E6572E282AC20FF") +
                Text(texts + "5.2", "Toner") + Text(seconds + "3", "E-101") + Text(seconds + "5", "W-7")));
        // A language but no alert rows: the reader is expected to give one 9942 record with an
        // empty text, not an empty list.
        ASSERT_TRUE(statustest::StartAgent(quentaEmpty, folder.Path(), "q2", "127.0.0.2", Text(languages + "1", "DE")));
        // Without the user's language: the texts of language 1.
        kqtest::SnmpAgent quentaOther;
        ASSERT_TRUE(statustest::StartAgent(quentaOther, folder.Path(), "q3", "127.0.0.5",
                                           Text(languages + "1", "DE") + Text(languages + "2", "FR") +
                                               Int(rows + "4", 8) + Text(texts + "4.1", "Papierstau") +
                                               Text(texts + "4.2", "Bourrage") + Text(seconds + "4", "E-9")));
        // In the Printer MIB alert table column 2 is the severity, where 3 is critical, and column
        // 8 the description. The rows below are indexed by device 1 and alert 7.
        const std::string alerts = "1.3.6.1.2.1.43.18.1.1.";
        ASSERT_TRUE(statustest::StartAgent(
            ostrelAlert, folder.Path(), "o1", "127.0.0.3",
            Int(alerts + "2.1.7", 3) + Int(alerts + "4.1.7", 6) + Int(alerts + "7.1.7", 13) +
                Text(alerts + "8.1.7", "Door open") + Int("1.3.6.1.2.1.25.3.2.1.5.1", 5) +
                Int("1.3.6.1.2.1.25.3.5.1.1.1", 3) + Octets("1.3.6.1.2.1.25.3.5.1.2.1", "0600")));
        // The same printer status and error bits as the agent before, but without an alert table,
        // so the Host Resources values must supply the records. In the octets 0600 the first byte
        // is binary 00000110, counted from the highest bit: bit 5 is jammed and bit 6 offline.
        ASSERT_TRUE(statustest::StartAgent(ostrelStates, folder.Path(), "o2", "127.0.0.4",
                                           Int("1.3.6.1.2.1.25.3.2.1.5.1", 2) + Int("1.3.6.1.2.1.25.3.5.1.1.1", 3) +
                                               Octets("1.3.6.1.2.1.25.3.5.1.2.1", "0600")));
        statustest::StatusMachine machine;

        // Quenta's row severities map to the record's severity: 8 gives 9940, 2 gives 9941 and 1
        // gives 9942. Row 7 has no text on the agent, yet its record reads Ready.
        struct Case {
            const char* queue;
            const char16_t* address;
            std::vector<std::string> alerts;
        } const cases[] = {
            {"Q35",
             u"127.0.0.1",
             {"9940 [Paper jam] [E-101]", "9941 [Toner\xE2\x82\xAC \xEF\xBF\xBD] [W-7]", "9942 [Ready] []"}},
            {"Q35", u"127.0.0.2", {"9942 [] [blank]"}},
            {"Q35", u"127.0.0.5", {"9940 [Papierstau] [E-9]"}},
            // One critical Printer MIB alert: no Host Resources records.
            {"KCMY", u"127.0.0.3", {"9940 [Door open] []"}},
            {"Fennic", u"127.0.0.3", {"9940 [Door open] []"}},
            // Running, offline and jammed.
            {"KCMY", u"127.0.0.4", {"9942 [] []", "9940 [] []", "9940 [] []"}},
        };
        for (const Case& t : cases) {
            SCOPED_TRACE(std::string(t.queue) + " at " + kqtest::N(t.address));
            Reader reader(machine, t.queue, t.address, 0);
            reader->Update();
            EXPECT_TRUE(reader->UpdateStatusString());
            EXPECT_EQ(Describe(reader->GetAlerts()), t.alerts);
        }
        // The rows are walked in the order 3, 5, 7 with severities 8, 2 and 1, so the 0 expected
        // below belongs to row 7 and not to the jam in row 3.
        Reader severity(machine, "Q35", u"127.0.0.1", 0);
        severity->Update();
        severity->UpdateStatusString();
        EXPECT_EQ(severity->GetStatusRowSeverity(), 0);  // of the last row
    });
}

// Gives one row of the Printer MIB input table. Unit 4 is micrometres and 3 is ten-thousandths of
// an inch, so 215900 by 279400 in unit 4 is 8.5 by 11 inches. Width comes before length in the
// parameters, though length is the lower column, 6 against 7.
std::string TrayColumns(int t, const std::string& name, const std::string& description, int capacity, int level,
                        int status, const std::string& type, const std::string& colour, int width, int length,
                        int unit = 4, int weight = 0) {
    const std::string c = "1.3.6.1.2.1.43.8.2.1.";
    // Every cell is named by column, then device 1, then tray number. The lambda holds references
    // to c and t and is used only within this call.
    auto at = [&](int column) { return c + std::to_string(column) + ".1." + std::to_string(t); };
    return Int(at(3), unit) + Int(at(6), length) + Int(at(7), width) + Int(at(9), capacity) + Int(at(10), level) +
           Int(at(11), status) + Text(at(13), name) + Text(at(18), description) + Int(at(20), weight) +
           Text(at(21), type) + Text(at(22), colour);
}

std::vector<std::string> Describe(const std::vector<Tray>& trays) {
    std::vector<std::string> out;
    for (const Tray& t : trays)
        out.push_back(std::to_string(t.tray) + " status " + std::to_string(t.status) + " level " +
                      std::to_string(t.level) + " size " + std::to_string(t.mediaSize) + " type " +
                      std::to_string(t.mediaType) + " [" + kqtest::N(t.mediaName.c_str()) + "] colour " +
                      std::to_string(t.mediaColor) + " weight " + std::to_string(t.weight) + " unit " +
                      std::to_string(t.unit));
    return out;
}

TEST(DeviceStatusSNMPTest, InputTraysOfBothWalkers) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpAgent shared, quenta, silent;
        // Six rows but five records. Tray 4 has a name without a usable number and no description,
        // so it is dropped; tray 5 has the same name and is found through its description, as
        // 7157. Tray 2 holds 60 of 500, which is level 12 and status 7564, and tray 6 has no
        // capacity, which gives level -2.
        ASSERT_TRUE(statustest::StartAgent(
            shared, folder.Path(), "shared", "127.0.0.1",
            TrayColumns(1, "MP TRAY", "", 100, 100, 0, "Plain", "white", 215900, 279400, 4, 90) +
                TrayColumns(2, "Tray 3", "", 500, 60, 0, "Bond", "Goldenrod", 2794000, 4318000, 3) +
                TrayColumns(3, "Feeder 1 Tray2", "", 500, 0, 0, "Unknown", "", 0, 279400) +
                TrayColumns(4, "Feeder 3 Tray", "", 500, 250, 0, "", "", 215900, 279400) +
                TrayColumns(5, "Feeder 3 Tray", "Tray 5", 100, 100, 20, "coated", "", 215900, 279400) +
                TrayColumns(6, "Tray 6", "", 0, 10, 3, "Plain", "", -2, -2)));
        // No row has a capacity, so the level column is not scaled as in the shared walker: 50
        // gives level -5 with status 7564, and 80 gives -3 with 7569. Statuses 20 and 9 give 7567
        // and level 0 in spite of the 80.
        ASSERT_TRUE(statustest::StartAgent(
            quenta, folder.Path(), "quenta", "127.0.0.2",
            TrayColumns(1, "Tray 1", "", 0, 50, 0, "Bond", "", 215900, 279400) +
                TrayColumns(2, "Tray 2", "", 0, 0, 0, "unknown", "", -3, -3) +
                TrayColumns(3, "Tray 3", "", 0, 80, 20, "Heavyweight", "", 215900, 279400) +
                TrayColumns(4, "Tray 4", "", 0, 80, 9, "Plain", "", -2, 279400) +
                TrayColumns(5, "Tray 5", "", 0, 80, 0, "Plain", "", 2100000, 297000, 3)));
        // No input table: tray 1 does not answer the probe.
        ASSERT_TRUE(statustest::StartAgent(silent, folder.Path(), "none", "127.0.0.3", ""));
        statustest::StatusMachine machine;

        struct Case {
            const char* queue;
            const char16_t* address;
            bool read;
            // Weight and media name are part of every line even where a family does not fill them,
            // so a KCMY reader that began to report the 90 of tray 1 would fail here.
            std::vector<std::string> trays;
        } const cases[] = {
            {"KCMY",
             u"127.0.0.1",
             true,
             {"7151 status 7569 level 100 size 6430 type 6800 [] colour 6751 weight 0 unit 0",
              "7155 status 7564 level 12 size 5001 type 6808 [] colour 6757 weight 0 unit 1",
              "9451 status 7561 level 0 size 5001 type 5001 [] colour 5001 weight 0 unit 0",
              "7157 status 7567 level 100 size 6430 type 6820 [] colour 5001 weight 0 unit 0",
              "7158 status 7569 level -2 size 5001 type 6800 [] colour 5001 weight 0 unit 0"}},
            // Caldris judges status 20 by the level; Fennic reads coated as its own.
            {"Caldris",
             u"127.0.0.1",
             true,
             {"7151 status 7569 level 100 size 6430 type 6800 [] colour 6751 weight 0 unit 0",
              "7155 status 7564 level 12 size 5001 type 6808 [] colour 6757 weight 0 unit 1",
              "9451 status 7561 level 0 size 5001 type 5001 [] colour 5001 weight 0 unit 0",
              "7157 status 7569 level 100 size 6430 type 6820 [] colour 5001 weight 0 unit 0",
              "7158 status 7569 level -2 size 5001 type 6800 [] colour 5001 weight 0 unit 0"}},
            // QuillSP: weights, media names, statuses 2 to 4 not ready.
            {"QuillSP",
             u"127.0.0.1",
             true,
             {"7151 status 7569 level 100 size 6430 type 6800 [Plain] colour 6751 weight 90 unit 0",
              "7155 status 7564 level 12 size 5001 type 6808 [Bond] colour 6757 weight 0 unit 1",
              "9451 status 7561 level 0 size 5001 type 5001 [] colour 5001 weight 0 unit 0",
              "7157 status 7569 level 100 size 6430 type 6820 [coated] colour 5001 weight 0 unit 0",
              "7158 status 7567 level -2 size 5001 type 6800 [Plain] colour 5001 weight 0 unit 0"}},
            {"Q35",
             u"127.0.0.2",
             true,
             {"7153 status 7564 level -5 size 6430 type 6808 [Bond] colour 5001 weight 0 unit 0",
              "7154 status 7561 level 0 size 5001 type 5001 [] colour 5001 weight 0 unit 0",
              "7155 status 7567 level 0 size 6430 type 6807 [Heavyweight] colour 5001 weight 0 unit 0",
              "7156 status 7567 level 0 size 5001 type 6800 [Plain] colour 5001 weight 0 unit 0",
              "7157 status 7569 level -3 size 5001 type 6800 [Plain] colour 5001 weight 0 unit 1"}},
            {"KCMY", u"127.0.0.3", false, {}},
        };
        for (const Case& t : cases) {
            SCOPED_TRACE(std::string(t.queue) + " at " + kqtest::N(t.address));
            Reader reader(machine, t.queue, t.address, 0);
            reader->Update();
            EXPECT_EQ(reader->UpdateTrayStatus(), t.read);
            EXPECT_EQ(Describe(reader->GetTrays()), t.trays);
            // The same trays again change nothing.
            if (t.read) {
                // A copy, because the next call works on the reader's own list. Trays appended a
                // second time instead of replaced or matched would make the two differ.
                const std::vector<Tray> before = reader->GetTrays();
                reader->UpdateTrayStatus();
                EXPECT_EQ(reader->GetTrays(), before);
            }
        }
    });
}

TEST(DeviceStatusSNMPTest, DirectoryServerFromTheDevice) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        // Under this prefix the agent gives address and port as one dotted value, the host names,
        // the search root and the server kind. The attribute names follow in a column of their
        // own.
        const std::string b = kPrivate + ".8.74.6.2.1.9.7.155.";
        std::string lines = Text(b + "114.11", "10.0.0.5.389") + Text(b + "114.21", "0.0.0.0.636") +
                            Text(b + "113.11", "ldap.example") + Text(b + "113.21", "") +
                            Text(b + "118.1", "o=Zelor") + Text(b + "382.11", "NDS") +
                            Int(kPrivate + ".8.53.13.2.1.6.3.170.1", 64);
        // The NDS column: objects 61 to 72; names and fax numbers left empty.
        for (int row : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
            // Rows 1 and 12 are present but empty, which is what makes the reader fall back to cn
            // and facsimileTelephoneNumber below. Row 3 is not served at all.
            const std::string value = row == 1 || row == 12 ? "" : row == 2 ? "mail" : "attr" + std::to_string(row);
            lines += Text(b + "384." + std::to_string(60 + row), value);
        }
        kqtest::SnmpAgent agent;
        ASSERT_TRUE(statustest::StartAgent(agent, folder.Path(), "ldap", "127.0.0.1", lines, {{1, 5}, {3, 14}}));
        statustest::StatusMachine machine;

        Reader reader(machine, "KCMY", u"127.0.0.1", 0);
        reader->Update();
        // Flags of 0 leave the directory server out of Update, so it is asked for here. The checks
        // after it mean nothing without a record, hence the assertion that ends the test body.
        ASSERT_TRUE(reader->GetLDAPServerData());
        EXPECT_TRUE(reader->IsDirectoryDataRead());
        const DeviceStatus::_LDAPServerData data = reader->GetLDAPServerRecord();
        EXPECT_EQ(data.serverKind, 3);
        EXPECT_EQ(kqtest::N(data.primaryAddress.c_str()), "10.0.0.5");
        EXPECT_EQ(data.primaryPort, 389);
        EXPECT_TRUE(data.backupAddress.IsEmpty());  // all zeros: not given
        // The port is kept although the address beside it counts as not given, as in the all-zero
        // cases of SplitAddressAndPort.
        EXPECT_EQ(data.backupPort, 636);
        EXPECT_EQ(data.serverFlags, 4 | 1);
        EXPECT_EQ(kqtest::N(data.primaryHost.c_str()), "ldap.example");
        EXPECT_EQ(kqtest::N(data.searchRoot.c_str()), "o=Zelor");
        EXPECT_EQ(kqtest::N(data.nameAttribute.c_str()), "cn");
        EXPECT_EQ(kqtest::N(data.faxNumberAttribute.c_str()), "facsimileTelephoneNumber");
        EXPECT_EQ(kqtest::N(data.emailAttribute.c_str()), "mail");
        EXPECT_EQ(kqtest::N(data.attribute11.c_str()), "attr11");
        // The array starts at attribute 4, so index 6 is attribute 10, served as object 70.
        EXPECT_EQ(kqtest::N(data.attributes4To10[6].c_str()), "attr10");
        EXPECT_EQ(data.faxMemory, 64);

        // The agent still serves all the directory objects, so the refusal comes from the product
        // and not from a lack of answers.
        for (const char* queue : {"Q35", "QuillSP"}) {
            Reader none(machine, queue, u"127.0.0.1", 0);
            none->Update();
            EXPECT_FALSE(none->GetLDAPServerData()) << queue;
        }
        // An empty address must fail by itself, without an Update before it.
        Reader noPort(machine, "KCMY", u"", 0);
        EXPECT_FALSE(noPort->GetLDAPServerData());
    });
}

TEST(DeviceStatusSNMPTest, WalksOfAnAgentThatDoesNotAdvanceEnd) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpResponder language, alerts;
        // The fixed name lies inside the table being walked, so the first answer looks like a real
        // row. Only when the same name comes back can the reader tell that the walk makes no
        // progress, and it has to stop there.
        ASSERT_TRUE(language.Start(folder.Path(), "fixed:1.3.6.1.4.1.32473.8.51.4.1.1.5.1.1", "127.0.0.2"));
        ASSERT_TRUE(alerts.Start(folder.Path(), "fixed:1.3.6.1.2.1.43.18.1.1.2.1.1", "127.0.0.3"));
        statustest::StatusMachine machine;
        const auto start = std::chrono::steady_clock::now();
        Reader quenta(machine, "Q35", u"127.0.0.2", 0);
        quenta->Update();
        // A walk cut short this way is not a failure for Quenta; the status is still reported as
        // read.
        EXPECT_TRUE(quenta->UpdateStatusString());
        Reader ostrel(machine, "KCMY", u"127.0.0.3", 0);
        ostrel->Update();
        ostrel->UpdateStatusString();
        // The time limit catches a walk that runs on, and the counts below catch one that ends
        // only after many repeated requests. The log names a request by version and PDU tag, a1
        // being GET-NEXT.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_LE(language.CountOf("v1 a1"), 4);  // GET-NEXT requests
        EXPECT_LE(alerts.CountOf("v1 a1"), 2);
    });
}

TEST(DeviceStatusSNMPTest, AStopWhileTheStatusIsReadEndsTheUpdate) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpResponder silent;
        ASSERT_TRUE(silent.Start(folder.Path(), "silent", "127.0.0.2"));
        statustest::StatusMachine machine;
        // Uses the default flags, so Update would go on to toner and trays if the stop did not end
        // it.
        Reader reader(machine, "KCMY", u"127.0.0.2");
        // Waiting for the first logged request places the stop while that request is unanswered,
        // not before Update has begun. The signal has to come from a second thread because Update
        // is blocking this one.
        std::thread stopper([&] {
            while (silent.Log().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            reader->SignalStopEvent();
        });
        EXPECT_FALSE(reader->Update());
        // The thread uses the reader and the responder by reference, so it is joined before either
        // is destroyed.
        stopper.join();
        // Nothing after the status: one GET-NEXT of the alert walk, no toner question.
        EXPECT_EQ(silent.Log(), std::vector<std::string>({"v1 a1"}));
    });
}

}  // namespace

}  // namespace device_status_snmp_test
