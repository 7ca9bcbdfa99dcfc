#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/registry/RegistryDataMap.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/registry/RegistryMultiValueOperations.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace registry_multi_value_operations_test {

namespace {

class RegistryMultiValueOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        m_key = std::make_unique<RegistryKey>(RegistryKey::CreateRegistryKey(
            RegistryKey(HKEY_CURRENT_USER, false), CZString(u"Software\\MultiValueTest"), KEY_ALL_ACCESS, false));
        m_values.AddBooleanValueToOperateOn(u"Flag", &m_flag);
        m_values.AddLongValueToOperateOn(u"Level", &m_level);
        m_values.AddStringValueToOperateOn(u"Name", &m_name);
        m_values.AddBytesValueToOperateOn(u"Blob", &m_blob);
    }

    std::unique_ptr<RegistryKey> m_key;
    bool m_flag = true;
    LONG m_level = 3;
    CZString m_name = u"start";
    ByteBuffer m_blob = ByteBuffer::createFromHexBinaryString(u"0A0B");
    RegistryMultiValueOperations m_values;
};

TEST_F(RegistryMultiValueOperationsTest, StartValuesBecomeDefaultsAndAreReadBack) {
    // Before the values exist the query fails as a whole and nothing changes.
    EXPECT_THROW(m_values.ReadAllFromRegistry(*m_key), ExceptionRegistryRequest);
    EXPECT_EQ(m_level, 3);

    m_key->SetLongValue(u"Level", 8);  // an existing value is kept
    m_values.EnsureAllValuesExist(*m_key);
    EXPECT_TRUE(m_key->GetBooleanValue(u"Flag", false));
    EXPECT_EQ(m_key->GetLongValue(u"Level", 0), 8);
    EXPECT_EQ(m_key->GetStringValue(u"Name", u""), CZString(u"start"));
    EXPECT_EQ(m_key->GetBytesValue(u"Blob", ByteBuffer()).getAsHexBinaryString(), CZString(u"0A0B"));

    m_flag = false;
    m_name = u"changed";
    m_blob.clear();
    m_values.ReadAllFromRegistry(*m_key);
    EXPECT_TRUE(m_flag);
    EXPECT_EQ(m_level, 8);
    EXPECT_EQ(m_name, CZString(u"start"));
    EXPECT_EQ(m_blob.getAsHexBinaryString(), CZString(u"0A0B"));
}

TEST_F(RegistryMultiValueOperationsTest, WriteAllStoresEveryVariable) {
    m_flag = false;
    m_level = -5;
    m_name = CZString();
    m_blob = ByteBuffer::createFromHexBinaryString(u"FF");
    m_values.WriteAllToRegistry(*m_key);
    m_flag = true;
    m_level = 0;
    m_name = u"x";
    m_blob.clear();
    m_values.ReadAllFromRegistry(*m_key);
    EXPECT_FALSE(m_flag);
    EXPECT_EQ(m_level, -5);
    EXPECT_EQ(m_name, CZString());
    EXPECT_EQ(m_blob.getAsHexBinaryString(), CZString(u"FF"));
}

TEST_F(RegistryMultiValueOperationsTest, AValueOfAnotherTypeLeavesItsVariable) {
    m_values.WriteAllToRegistry(*m_key);
    // Each value replaced by one of a type its map does not read.
    m_key->SetStringValue(u"Flag", u"true");
    m_key->SetStringValue(u"Level", u"12");
    m_key->SetLongValue(u"Name", 12);
    m_key->SetLongValue(u"Blob", 12);
    m_flag = false;
    m_level = 1;
    m_name = u"kept";
    m_blob.clear();
    m_values.ReadAllFromRegistry(*m_key);
    EXPECT_FALSE(m_flag);
    EXPECT_EQ(m_level, 1);
    EXPECT_EQ(m_name, CZString(u"kept"));
    EXPECT_TRUE(m_blob.empty());

    // A text without terminator ends with its data.
    const unsigned char bare[] = {'o', 0, 'k', 0};
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\MultiValueTest", 0, KEY_ALL_ACCESS, &raw), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(raw, u"Name", 0, REG_SZ, bare, sizeof bare), ERROR_SUCCESS);
    RegCloseKey(raw);
    m_values.ReadAllFromRegistry(*m_key);
    EXPECT_EQ(m_name, CZString(u"ok"));
}

TEST(RegistryMultiValueOperationsSizeTest, NullVariablesAddNothingAndManyValuesStayBound) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    RegistryKey key = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                     CZString(u"Software\\MultiValueTest"), KEY_ALL_ACCESS, false);
    RegistryMultiValueOperations empty;
    empty.AddBooleanValueToOperateOn(u"A", nullptr);
    empty.AddLongValueToOperateOn(u"B", nullptr);
    empty.AddStringValueToOperateOn(u"C", nullptr);
    empty.AddBytesValueToOperateOn(u"D", nullptr);
    empty.EnsureAllValuesExist(key);
    empty.ReadAllFromRegistry(key);  // nothing to query: no failure
    EXPECT_EQ(key.GetCountOfValues(), 0u);

    // More values than the reserved room of 100.
    std::vector<LONG> numbers(250);
    std::vector<std::u16string> names;
    RegistryMultiValueOperations many;
    for (size_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = static_cast<LONG>(i) * 3;
        names.push_back(u"Value" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                        std::u16string(i / 26 + 1, u'x'));
        many.AddLongValueToOperateOn(names.back().c_str(), &numbers[i]);
    }
    many.EnsureAllValuesExist(key);
    for (LONG& number : numbers) number = -1;
    many.ReadAllFromRegistry(key);
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<LONG>(i) * 3) << i;
}

TEST(RegistryDataMapTest, ValueEntryDebugStrings) {
    const unsigned char text[] = {'h', 0, 'i', 0, 0, 0};
    const unsigned char one[] = {1};
    const unsigned char number[] = {0xFE, 0xFF, 0xFF, 0xFF};
    const unsigned char eight[] = {1, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        DWORD type;
        const unsigned char* data;
        DWORD length;
        const WCHAR* expected;
    };
    const Case cases[] = {
        {REG_SZ, text, sizeof text, u"name:V type:REG_SZ len:6 data:hi"},
        {REG_BINARY, one, sizeof one, u"name:V type:REG_BINARY len:1 data:true"},
        {REG_DWORD, number, sizeof number, u"name:V type:REG_DWORD len:4 data:-2"},
        {REG_QWORD, eight, sizeof eight, u"name:V type:REG_QWORD len:8 data:<Interpretation not implemented!>"},
        {99, one, sizeof one, u"name:V type:<Unknown Type!> len:1 data:<Interpretation not implemented!>"},
    };
    for (const Case& c : cases) {
        value_entW entry{};
        entry.ve_valuename = const_cast<LPWSTR>(u"V");
        entry.ve_type = c.type;
        entry.ve_valuelen = c.length;
        entry.ve_valueptr = reinterpret_cast<DWORD_PTR>(c.data);
        EXPECT_EQ(RegistryDataMap::GetValueEntryDebugString(entry), CZString(c.expected));
    }
}

}  // namespace

}  // namespace registry_multi_value_operations_test
