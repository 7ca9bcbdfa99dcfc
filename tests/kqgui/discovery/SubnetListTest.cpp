// The subnets swept at every start: what is stored under the user's key,
// what a damaged or foreign value reads as, and the read-only list.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "uicomponent/discovery/CountedTextList.h"
#include "uicomponent/discovery/SubnetList.h"
#include "utilities/registry/RegistryKey.h"
#include "platform/registry/WinRegistry.h"

namespace subnet_list_test {

namespace {

const char16_t kKeyPath[] = u"Discovery\\Test";
const char16_t kFullPath[] = u"Software\\Zelor\\PrinterDriver\\V5.0\\Discovery\\Test";

RegistryKey StoreKey() {
    return RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kFullPath), KEY_ALL_ACCESS,
                                          false);
}

void Forget() { RegistryKey(HKEY_CURRENT_USER, false).DeleteKeyAndSubkeys(CZString(kFullPath)); }

bool Stored(ByteBuffer& bytes) {
    bytes = StoreKey().GetBytesValue(CZString(u"Subnets"), ByteBuffer(1, 0xEE));
    return bytes != ByteBuffer(1, 0xEE);
}

// The stored form of texts given as narrow strings, each byte a code unit.
ByteBuffer Entry(const std::string& text, int length = -1) {
    ByteBuffer bytes;
    const int said = length < 0 ? static_cast<int>(text.size() * 2) : length;
    bytes.push_back(static_cast<unsigned char>(said & 0xFF));
    bytes.push_back(static_cast<unsigned char>(said >> 8));
    for (char c : text) {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back(0);
    }
    return bytes;
}

ByteBuffer Count(uint32_t n) {
    ByteBuffer bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(n >> (8 * i)));
    return bytes;
}

ByteBuffer Join(std::vector<ByteBuffer> parts) {
    ByteBuffer out;
    for (const ByteBuffer& part : parts) out.append(part);
    return out;
}

std::vector<std::string> Narrow(const std::vector<CZString>& texts) {
    std::vector<std::string> out;
    for (const CZString& text : texts) out.push_back(kqtest::N(text.c_str()));
    return out;
}

}  // namespace

TEST(SubnetListTest, AddAndResetWriteTheWholeListInOrder) {
    Forget();
    SubnetList list(false);
    list.Initialize(CZString(kKeyPath));
    EXPECT_TRUE(list.GetSubnets().empty());
    list.AddSubnet(CZString(u"10.1.0.0 / 255.255.0.0"));
    list.AddSubnet(CZString(u"10.1.0.0 / 255.255.0.0"));
    // Exact comparison: case and spacing make a different entry.
    list.AddSubnet(CZString(u"10.1.0.0/255.255.0.0"));
    list.AddSubnet(CZString(u"FE80:: / FFFF::"));
    list.AddSubnet(CZString(u"fe80:: / ffff::"));
    const std::vector<std::string> expected{"10.1.0.0 / 255.255.0.0", "10.1.0.0/255.255.0.0", "FE80:: / FFFF::",
                                            "fe80:: / ffff::"};
    EXPECT_EQ(Narrow(list.GetSubnets()), expected);
    ByteBuffer bytes;
    ASSERT_TRUE(Stored(bytes));
    EXPECT_EQ(bytes, Join({Count(4), Entry(expected[0]), Entry(expected[1]), Entry(expected[2]),
                           Entry(expected[3])}));

    // A second list reads what the first wrote; a copy carries the key path.
    SubnetList again(false);
    again.Initialize(CZString(kKeyPath));
    EXPECT_EQ(Narrow(again.GetSubnets()), expected);
    SubnetList copy = again;
    copy.ResetSubnetList({});
    ASSERT_TRUE(Stored(bytes));
    EXPECT_EQ(bytes, Count(0));
    EXPECT_EQ(again.GetSubnets().size(), 4u);
}

TEST(SubnetListTest, ReadOnlyListTakesAdditionsInMemoryOnly) {
    Forget();
    StoreKey().SetBytesValue(CZString(u"Subnets"), Join({Count(1), Entry("10.2.0.0 / 255.255.255.0")}));
    SubnetList list(true);
    list.Initialize(CZString(kKeyPath));
    list.AddSubnet(CZString(u"10.3.0.0 / 255.255.255.0"));
    EXPECT_EQ(Narrow(list.GetSubnets()),
              (std::vector<std::string>{"10.2.0.0 / 255.255.255.0", "10.3.0.0 / 255.255.255.0"}));
    list.ResetSubnetList({});
    EXPECT_TRUE(list.GetSubnets().empty());
    ByteBuffer bytes;
    ASSERT_TRUE(Stored(bytes));
    EXPECT_EQ(bytes, Join({Count(1), Entry("10.2.0.0 / 255.255.255.0")}));
}

// Whatever another program or a damaged store left: only whole entries
// before the damage are read, never a byte past the value.
TEST(SubnetListTest, DamagedValuesGiveTheirWholeEntriesOnly) {
    const ByteBuffer a = Entry("10.0.0.0 / 255.0.0.0");
    const ByteBuffer b = Entry("10.4.0.0 / 255.255.0.0");
    // "10." said as 5 bytes: two whole code units and half of the third.
    ByteBuffer odd = Entry("10.", 5);
    odd.resize(2 + 5);
    const ByteBuffer oddValue = Join({Count(2), odd, a});
    const struct {
        const char* name;
        ByteBuffer bytes;
        std::vector<std::string> subnets;
    } cases[] = {
        {"a count of 5 with two entries", Join({Count(5), a, b}),
         {"10.0.0.0 / 255.0.0.0", "10.4.0.0 / 255.255.0.0"}},
        {"a count below the entries", Join({Count(1), a, b}), {"10.0.0.0 / 255.0.0.0"}},
        {"a length past the end", Join({Count(2), a, Entry("10.6.0.0 / 255.255.0.0", 400)}),
         {"10.0.0.0 / 255.0.0.0"}},
        {"a length cut after one byte", Join({Count(2), a, ByteBuffer(1, 9)}), {"10.0.0.0 / 255.0.0.0"}},
        {"an odd length", oddValue, {"10", "10.0.0.0 / 255.0.0.0"}},
        {"four bytes only", Count(3), {}},
        {"three bytes", ByteBuffer(3, 1), {}},
        {"empty", ByteBuffer(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Narrow(CountedTextList::Read(c.bytes)), c.subnets);
        Forget();
        StoreKey().SetBytesValue(CZString(u"Subnets"), c.bytes);
        SubnetList list(false);
        list.Initialize(CZString(kKeyPath));
        EXPECT_EQ(Narrow(list.GetSubnets()), c.subnets);
    }

    // A value of another type: a number is a count without entries, a text
    // gives no whole entry.
    Forget();
    StoreKey().SetLongValue(CZString(u"Subnets"), 7);
    SubnetList number(false);
    number.Initialize(CZString(kKeyPath));
    EXPECT_TRUE(number.GetSubnets().empty());
    Forget();
    StoreKey().SetStringValue(CZString(u"Subnets"), CZString(u"10.7.0.0 / 255.255.0.0"));
    SubnetList text(false);
    text.Initialize(CZString(kKeyPath));
    EXPECT_TRUE(text.GetSubnets().empty());
    Forget();
}

}  // namespace subnet_list_test
