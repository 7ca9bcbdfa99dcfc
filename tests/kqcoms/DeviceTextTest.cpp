// Device texts: valid UTF-8 is read as UTF-8, other bytes in the ANSI page
// (Windows-1252 here), in the SNMP records and in a 1284 device id's model.
#include <gtest/gtest.h>

#include <string>
#include "communications/commdll/DeviceText.h"
#include "communications/commdll/USBDiscovery.h"
#include "platform/WinString.h"

namespace {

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
    const Case cases[] = {
        {"ASCII", "KQ-9000 Series", u"KQ-9000 Series"},
        {"UTF-8 model", "\xC3\x9C-9 \xCE\xA9mega", u"\u00DC-9 \u03A9mega"},
        {"UTF-8 outside the BMP", "Q\xF0\x9F\x96\xA8", u"Q\U0001F5A8"},
        {"Windows-1252 model", "\xDC-9 Dru\xE7k \x80", u"\u00DC-9 Dru\u00E7k \u20AC"},
        {"a lone continuation byte", "A\x80Z", u"A\u20ACZ"},
        {"an overlong NUL", "\xC0\x80", u"\u00C0\u20AC"},
        {"UTF-8 cut inside a character", "\xE2\x82", u"\u00E2\u201A"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
        {"nothing", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceText::ToWide(c.bytes.data(), c.bytes.size()), c.text);

        SimpleOID record{};
        const int length = DeviceText::Store(record, c.bytes.data(), c.bytes.size(), false);
        EXPECT_EQ(std::u16string(record.value), c.text);
        EXPECT_EQ(length, static_cast<int>(c.text.size()));

        const std::string id = "MFG:KQ;MDL:" + c.bytes + ";CMD:PCL;";
        CZString model;
        ASSERT_TRUE(USBDiscovery::ModelFromDeviceId(id.data(), static_cast<int>(id.size()), model));
        EXPECT_EQ(std::u16string(model.c_str()), c.text);
    }
}

TEST(DeviceTextTest, RecordsHoldAtMost255CharactersAndBinaryBytesOneByOne) {
    std::string omegas;
    for (int i = 0; i < 300; ++i) omegas += "\xCE\xA9";
    SimpleOID record{};
    EXPECT_EQ(DeviceText::Store(record, omegas.data(), omegas.size(), false), 255);
    EXPECT_EQ(std::u16string(record.value), std::u16string(255, u'\u03A9'));

    const char address[] = {0, 0x1B, static_cast<char>(0xC3), static_cast<char>(0x9C), 7, 8};
    EXPECT_EQ(DeviceText::Store(record, address, sizeof address, true), 6);
    EXPECT_EQ(std::u16string(record.value, 6), (std::u16string{0, 0x1B, 0xC3, 0x9C, 7, 8}));
    EXPECT_EQ(record.value[6], 0);
}
