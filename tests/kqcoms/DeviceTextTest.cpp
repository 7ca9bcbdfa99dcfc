// Device texts: valid UTF-8 is read as UTF-8, other bytes in the ANSI page
// (Windows-1252 here), from the bytes themselves, from an SNMP record that
// keeps them byte for byte, from a 1284 device id's model, and from an agent
// answering the identification.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "communications/commdll/DeviceText.h"
#include "communications/commdll/PrintingDevice.h"
#include "communications/commdll/USBDiscovery.h"
#include "platform/system/WinString.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"

namespace device_text_test {

namespace {

// Saves the page GetACP reports and puts it back on scope exit, so an ASSERT that returns early
// from a test cannot leave page 1252 set for the tests after it.
struct AnsiPage1252 {
    AnsiPage1252() : previous(GetACP()) { PlatformSetAnsiCodePage(1252); }
    ~AnsiPage1252() { PlatformSetAnsiCodePage(previous); }
    UINT previous;
};

}  // namespace

TEST(DeviceTextTest, Utf8WhenValidElseTheAnsiPage) {
    AnsiPage1252 page;
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    // The rows up to the one outside the BMP are valid UTF-8. The later non-empty ones are not and
    // are read byte by byte in page 1252: E2 82 becomes U+00E2 and U+201A, and the 80 between A
    // and Z becomes the euro sign U+20AC.
    const Case cases[] = {
        {"ASCII", "KQ-9000 Series", u"KQ-9000 Series"},
        {"UTF-8 model", "\xC3\x9C-9 \xCE\xA9mega", u"\u00DC-9 \u03A9mega"},
        {"UTF-8 outside the BMP", "Q\xF0\x9F\x96\xA8", u"Q\U0001F5A8"},
        {"Windows-1252 model", "\xDC-9 Dru\xE7k \x80", u"\u00DC-9 Dru\u00E7k \u20AC"},
        {"a lone continuation byte", "A\x80Z", u"A\u20ACZ"},
        {"an overlong NUL", "\xC0\x80", u"\u00C0\u20AC"},
        {"UTF-8 cut inside a character", "\xE2\x82", u"\u00E2\u201A"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
        {"an unassigned Windows-1252 byte", "\x81", u"\u0081"},
        {"nothing", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceText::ToWide(c.bytes.data(), c.bytes.size()), c.text);

        SimpleOID record{};
        DeviceText::Store(record, c.bytes.data(), c.bytes.size(), false);
        EXPECT_EQ(DeviceText::FromRecord(record), c.text);

        // The model runs from MDL: to the next semicolon, so no row may contain a semicolon. The
        // empty row gives "MDL:;", which must still be reported as a model, with empty text.
        const std::string id = "MFG:KQ;MDL:" + c.bytes + ";CMD:PCL;";
        CZString model;
        ASSERT_TRUE(USBDiscovery::ModelFromDeviceId(id.data(), static_cast<int>(id.size()), model));
        EXPECT_EQ(std::u16string(model.c_str()), c.text);
    }
}

TEST(DeviceTextTest, RecordsKeepEveryByteAndAtMost255Characters) {
    AnsiPage1252 page;
    // Every byte comes back from the record's characters unchanged.
    std::string all;
    // The counter is an int because a char could not reach 256. NUL is left out, and the remaining
    // 255 values fill a record exactly.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    SimpleOID record{};
    ASSERT_EQ(DeviceText::Store(record, all.data(), all.size(), false), 255);
    std::vector<char> back(255);
    // The explicit length of 255 converts without a terminator, so the buffer needs no extra byte.
    // Getting every value back shows that no two bytes share a character, unassigned ones such as
    // 0x81 included.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, record.value, 255, back.data(), 255, nullptr, nullptr), 255);
    EXPECT_EQ(std::string(back.begin(), back.end()), all);

    // A UTF-8 text longer than a record ends before the character it cut.
    std::string omegas;
    // 200 omegas take 400 bytes. The 255 that fit hold 127 whole ones (254 bytes) and a lone 0xCE,
    // which FromRecord must drop rather than send the whole text to the ANSI page.
    for (int i = 0; i < 200; ++i) omegas += "\xCE\xA9";
    EXPECT_EQ(DeviceText::Store(record, omegas.data(), omegas.size(), false), 255);
    EXPECT_EQ(DeviceText::FromRecord(record), std::u16string(127, u'\u03A9'));

    // The leading zero must not end the value, and C3 9C, valid UTF-8 for one letter, must stay
    // two characters when the last argument is true.
    const char address[] = {0, 0x1B, static_cast<char>(0xC3), static_cast<char>(0x9C), 7, 8};
    EXPECT_EQ(DeviceText::Store(record, address, sizeof address, true), 6);
    EXPECT_EQ(std::u16string(record.value, 6), (std::u16string{0, 0x1B, 0xC3, 0x9C, 7, 8}));
    // The omegas stored before left a non-zero character here, so this zero has to come from the
    // last Store.
    EXPECT_EQ(record.value[6], 0);
}

TEST(DeviceTextTest, IdentificationReadsUtf8AndAnsiTextsFromAnAgent) {
    KQ_REQUIRE_NET_NAMESPACE();
    AnsiPage1252 page;
    const int failed = kqtest::RunInNetNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SimulatedPrinter printer;
        printer.description.clear();
        // The first value is valid UTF-8 and the expected model stops before its semicolon,
        // without the F. In the second, FC cannot occur in UTF-8, so the location is read in page
        // 1252, where FC is U+00FC.
        printer.extra = kqtest::OverrideOctets("1.3.6.1.2.1.25.3.2.1.3.1",
                                               {0xC3, 0x9C, '-', '9', ' ', 0xCE, 0xA9, 'm', 'e', 'g', 'a', ';', 'F'}) +
                        kqtest::OverrideOctets("1.3.6.1.2.1.1.6.0", {'B', 0xFC, 'r', 'o'});
        kqtest::SnmpAgent agent;
        EXPECT_TRUE(agent.StartPrinter(folder.Path(), "a", "127.0.0.1", printer)) << agent.Error();
        PrintingDevice device;
        EXPECT_TRUE(device.GetIdentification(CZString(u"127.0.0.1"), false, false, false, CZString()));
        EXPECT_EQ(std::u16string(device.m_Model.c_str()), u"\u00DC-9 \u03A9mega");
        EXPECT_EQ(std::u16string(device.m_Location.c_str()), u"B\u00FCro");
        EXPECT_EQ(std::u16string(device.m_SystemName.c_str()), u"kqprinter");
        // Failures inside the body reach the outer test through this return value.
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(failed, 0);
}

}  // namespace device_text_test
