#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/registry/RegistryKey.h"
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace registry_key_test {

namespace {

const WCHAR* const kTestPath = u"Software\\RegistryKeyTest";

struct RawValue {
    LONG status = ERROR_SUCCESS;
    DWORD type = 0;
    std::vector<unsigned char> bytes;
};

RawValue ReadRaw(HKEY key, const WCHAR* name) {
    RawValue raw;
    DWORD size = 0;
    raw.status = RegQueryValueExW(key, name, nullptr, &raw.type, nullptr, &size);
    if (raw.status != ERROR_SUCCESS) return raw;
    raw.bytes.resize(size);
    raw.status = RegQueryValueExW(key, name, nullptr, &raw.type, raw.bytes.data(), &size);
    return raw;
}

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kTestPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &m_raw, nullptr),
                  ERROR_SUCCESS);
        m_key = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kTestPath),
                                               KEY_ALL_ACCESS, m_error, false);
        ASSERT_TRUE(m_key);
    }
    void TearDown() override { RegCloseKey(m_raw); }

    HKEY m_raw = nullptr;
    CZString m_error;
    std::unique_ptr<RegistryKey> m_key;
};

TEST_F(RegistryKeyTest, TypedSettersStoreTheFixedBytesAndTypes) {
    struct Case {
        const char* name;
        std::function<void(RegistryKey&)> set;
        DWORD type;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"BoolTrue", [](RegistryKey& k) { k.SetBooleanValue(u"BoolTrue", true); }, REG_BINARY, {0x01}},
        {"BoolFalse", [](RegistryKey& k) { k.SetBooleanValue(u"BoolFalse", false); }, REG_BINARY, {0x00}},
        {"Long", [](RegistryKey& k) { k.SetLongValue(u"Long", -2); }, REG_DWORD, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"LongOrder", [](RegistryKey& k) { k.SetLongValue(u"LongOrder", 0x12345678); }, REG_DWORD,
         {0x78, 0x56, 0x34, 0x12}},
        {"Text", [](RegistryKey& k) { k.SetStringValue(u"Text", u"ab"); }, REG_SZ, {0x61, 0, 0x62, 0, 0, 0}},
        {"EmptyText", [](RegistryKey& k) { k.SetStringValue(u"EmptyText", CZString()); }, REG_SZ, {0, 0}},
        {"Bytes", [](RegistryKey& k) { k.SetBytesValue(u"Bytes", ByteBuffer::createFromHexBinaryString(u"00FF10")); },
         REG_BINARY, {0x00, 0xFF, 0x10}},
        {"NoBytes", [](RegistryKey& k) { k.SetBytesValue(u"NoBytes", ByteBuffer()); }, REG_BINARY, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*m_key);
        RawValue raw = ReadRaw(m_raw, kqtest::W(c.name).c_str());
        ASSERT_EQ(raw.status, ERROR_SUCCESS);
        EXPECT_EQ(raw.type, c.type);
        EXPECT_EQ(raw.bytes, c.bytes);
    }
}

TEST_F(RegistryKeyTest, GettersReadBackAndAnswerDefaultsForMissingOrEmptyValues) {
    m_key->SetBooleanValue(u"Bool", true);
    m_key->SetLongValue(u"Long", -123456);
    m_key->SetStringValue(u"Text", u"ab");
    m_key->SetBytesValue(u"Bytes", ByteBuffer::createFromHexBinaryString(u"0102"));
    EXPECT_TRUE(m_key->GetBooleanValue(u"Bool", false));
    EXPECT_EQ(m_key->GetLongValue(u"Long", 0), -123456);
    EXPECT_EQ(m_key->GetStringValue(u"Text", u"x"), CZString(u"ab"));
    EXPECT_EQ(m_key->GetBytesValue(u"Bytes", ByteBuffer()).getAsHexBinaryString(), CZString(u"0102"));

    // Missing values.
    const ByteBuffer defaultBytes = ByteBuffer::createFromHexBinaryString(u"AA");
    EXPECT_TRUE(m_key->GetBooleanValue(u"Missing", true));
    EXPECT_EQ(m_key->GetLongValue(u"Missing", 7), 7);
    EXPECT_EQ(m_key->GetStringValue(u"Missing", u"dflt"), CZString(u"dflt"));
    EXPECT_EQ(m_key->GetBytesValue(u"Missing", defaultBytes), defaultBytes);

    // Existing empty value: numbers fall back, text and bytes are empty.
    ASSERT_EQ(RegSetValueExW(m_raw, u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_TRUE(m_key->GetBooleanValue(u"Empty", true));
    EXPECT_EQ(m_key->GetLongValue(u"Empty", 9), 9);
    EXPECT_EQ(m_key->GetStringValue(u"Empty", u"dflt"), CZString());
    EXPECT_TRUE(m_key->GetBytesValue(u"Empty", defaultBytes).empty());

    // A text stored without terminator keeps all its characters.
    const unsigned char unterminated[] = {0x61, 0, 0x62, 0};
    ASSERT_EQ(RegSetValueExW(m_raw, u"Bare", 0, REG_SZ, unterminated, sizeof unterminated), ERROR_SUCCESS);
    EXPECT_EQ(m_key->GetStringValue(u"Bare", u""), CZString(u"ab"));
    EXPECT_TRUE(m_key->DoesValueExist(u"Bare"));
    EXPECT_FALSE(m_key->DoesValueExist(u"Missing"));
}

TEST_F(RegistryKeyTest, FailedRequestsRaiseRegistryRequestWhereTheKeyPromisesIt) {
    // A key opened for reading refuses writes.
    std::unique_ptr<RegistryKey> readOnly =
        RegistryKey::OpenRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kTestPath), KEY_READ);
    ASSERT_TRUE(readOnly);
    try {
        readOnly->SetLongValue(u"Long", 1);
        FAIL() << "no exception";
    } catch (const ExceptionRegistryRequest& e) {
        EXPECT_EQ(e.GetExceptionLocationFunctionName(), CZString(u"RegistryKey::SetValue"));
        // The message names the value, the key and the system's reason.
        EXPECT_EQ(e.GetExceptionMesage(),
                  CZString(u"cannot write the value \"Long\" of the registry key "
                           u"HKEY_CURRENT_USER\\Software\\RegistryKeyTest: Access is denied. (error 5)"));
    }

    // A missing subkey is none, without raising.
    EXPECT_FALSE(RegistryKey::OpenRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(u"Software\\Nope"),
                                              KEY_READ));

    // A non-administrator may neither open nor create machine keys for writing.
    RegistryKey machine(HKEY_LOCAL_MACHINE, false);
    EXPECT_THROW(RegistryKey::OpenRegistryKey(machine, CZString(u"SOFTWARE"), KEY_WRITE), ExceptionRegistryRequest);
    EXPECT_THROW(RegistryKey::CreateRegistryKey(machine, CZString(u"SOFTWARE\\Zelor\\X"), KEY_WRITE, false),
                 ExceptionRegistryRequest);
    CZString error(u"stale");
    EXPECT_FALSE(RegistryKey::CreateRegistryKey(machine, CZString(u"SOFTWARE\\Zelor\\X"), KEY_WRITE, error, false));
    const CZString prefix(u"RegCreateKeyEx(SOFTWARE\\Zelor\\X) failed! ");
    EXPECT_EQ(error.Left(prefix.GetLength()), prefix) << kqtest::N(error.c_str());
    EXPECT_GT(error.GetLength(), prefix.GetLength());
}

TEST_F(RegistryKeyTest, RenameValueKeepsTypeAndDataAndStoresTheNewSpelling) {
    struct Case {
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{"Name", "NAME"}, Case{"Old", "New"}}) {
        SCOPED_TRACE(c.from);
        const std::u16string from = kqtest::W(c.from);
        const std::u16string to = kqtest::W(c.to);
        m_key->SetLongValue(from.c_str(), 42);
        EXPECT_TRUE(m_key->RenameValue(from.c_str(), to.c_str()));
        RawValue raw = ReadRaw(m_raw, to.c_str());
        EXPECT_EQ(raw.type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(m_key->GetLongValue(to.c_str(), 0), 42);
        std::vector<CZString> names;
        m_key->EnumValueNames(names);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0], CZString(to.c_str()));
        EXPECT_EQ(m_key->DeleteValue(to.c_str()), ERROR_SUCCESS);
    }
    EXPECT_FALSE(m_key->RenameValue(u"Missing", u"Other"));
    EXPECT_FALSE(m_key->DoesValueExist(u"Other"));

    // A key that may not write answers false and loses nothing.
    m_key->SetLongValue(u"Kept", 1);
    std::unique_ptr<RegistryKey> readOnly =
        RegistryKey::OpenRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kTestPath), KEY_READ);
    ASSERT_TRUE(readOnly);
    EXPECT_FALSE(readOnly->RenameValue(u"Kept", u"KEPT"));
    EXPECT_EQ(m_key->GetLongValue(u"Kept", 0), 1);
}

TEST_F(RegistryKeyTest, EnumerationListsNamesAndCounts) {
    EXPECT_EQ(m_key->GetCountOfValues(), 0u);
    EXPECT_FALSE(m_key->AnySubKeysExist());
    m_key->SetLongValue(u"First", 1);
    m_key->SetLongValue(u"Second", 2);
    // Longer than the 520-character enumeration buffer: still listed.
    const std::u16string longName(600, u'v');
    m_key->SetLongValue(longName.c_str(), 3);
    for (const WCHAR* sub : {u"Beta", u"Alpha"}) {
        RegistryKey::CreateRegistryKey(*m_key, CZString(sub), KEY_READ, false);
    }

    EXPECT_EQ(m_key->GetCountOfValues(), 3u);
    EXPECT_EQ(m_key->GetCountOfSubKeys(), 2u);
    EXPECT_TRUE(m_key->AnySubKeysExist());
    std::vector<CZString> names{CZString(u"stale")};
    m_key->EnumValueNames(names);
    EXPECT_EQ(names, (std::vector<CZString>{u"First", u"Second", longName.c_str()}));
    m_key->EnumKeyNames(names);
    EXPECT_EQ(names, (std::vector<CZString>{u"Alpha", u"Beta"}));

    EXPECT_EQ(m_key->DeleteKey(u"Alpha"), ERROR_SUCCESS);
    EXPECT_EQ(m_key->GetCountOfSubKeys(), 1u);

    RegistryKey none(nullptr, false);
    EXPECT_FALSE(none.IsKeyValid());
    EXPECT_EQ(none.GetCountOfValues(), 0u);
    EXPECT_EQ(none.GetCountOfSubKeys(), 0u);
    EXPECT_FALSE(none.AnySubKeysExist());
    none.EnumValueNames(names);
    EXPECT_TRUE(names.empty());
}

TEST_F(RegistryKeyTest, SubtreesAreCopiedAndDeleted) {
    RegistryKey source = RegistryKey::CreateRegistryKey(*m_key, CZString(u"Source\\Inner"), KEY_ALL_ACCESS, false);
    source.SetStringValue(u"Text", u"deep");
    RegistryKey target = RegistryKey::CreateRegistryKey(*m_key, CZString(u"Target"), KEY_ALL_ACCESS, false);
    EXPECT_EQ(target.CopyKeyAndSubkeysFrom(m_raw, u"Source"), ERROR_SUCCESS);
    std::unique_ptr<RegistryKey> copied = RegistryKey::OpenRegistryKey(target, CZString(u"Inner"), KEY_READ);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetStringValue(u"Text", u""), CZString(u"deep"));

    EXPECT_NE(m_key->DeleteKey(u"Source"), ERROR_SUCCESS);  // it still has a subkey
    EXPECT_EQ(m_key->DeleteKeyAndSubkeys(u"Source"), ERROR_SUCCESS);
    EXPECT_FALSE(RegistryKey::OpenRegistryKey(*m_key, CZString(u"Source"), KEY_READ));
}

TEST_F(RegistryKeyTest, CopiesAndAssignmentsHandTheCloseDutyOn) {
    HKEY first = nullptr;
    HKEY second = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kTestPath, 0, KEY_READ, &first), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kTestPath, 0, KEY_READ, &second), ERROR_SUCCESS);
    m_key->SetLongValue(u"Value", 5);
    auto works = [](HKEY key) { return ReadRaw(key, u"Value").status == ERROR_SUCCESS; };
    {
        RegistryKey last(second, true);
        {
            RegistryKey original(first, true);
            RegistryKey copy(original);  // takes first's close duty
            EXPECT_EQ(original.GetLongValue(u"Value", 0), 5);  // the source still reads
            last = copy;  // closes second, takes first
            EXPECT_FALSE(works(second));
        }
        EXPECT_TRUE(works(first));  // neither copy nor original closed it
        EXPECT_EQ(last.GetLongValue(u"Value", 0), 5);
    }
    EXPECT_FALSE(works(first));
}

TEST_F(RegistryKeyTest, CurrentUserKeyBuiltWhileImpersonatingStaysWithThatUser) {
    HANDLE bob = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"bob", nullptr, &bob));
    ASSERT_TRUE(ImpersonateLoggedOnUser(bob));
    RegistryKey bobsHive(HKEY_CURRENT_USER, false);
    ASSERT_TRUE(RevertToSelf());
    // The handle keeps addressing bob's hive, with the rights it was opened with.
    bobsHive.SetStringValue(u"Owner", u"bob");
    EXPECT_EQ(bobsHive.GetStringValue(u"Owner", u"none"), CZString(u"bob"));

    EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER, false).GetStringValue(u"Owner", u"none"), CZString(u"none"));
    ASSERT_TRUE(ImpersonateLoggedOnUser(bob));
    EXPECT_EQ(RegistryKey(HKEY_CURRENT_USER, false).GetStringValue(u"Owner", u"none"), CZString(u"bob"));
    RevertToSelf();
    CloseHandle(bob);
}

TEST_F(RegistryKeyTest, HiveChecksOfTheCurrentUser) {
    EXPECT_TRUE(RegistryKey::DoesThreadHavePermissiontoWriteToHkcu());
    EXPECT_FALSE(RegistryKey::IsHkcuRegistryHiveHkuDotDefault());
    RegistryKey versioned = RegistryKey::CreateRegistryKey(
        RegistryKey(HKEY_CURRENT_USER, false), CZString(u"Software\\Zelor\\PrinterDriver\\V5.0"), KEY_ALL_ACCESS,
        false);
    versioned.SetStringValue(u"Hive", u".DEFAULT");
    EXPECT_FALSE(RegistryKey::IsHkcuRegistryHiveHkuDotDefault());  // the comparison keeps case
    versioned.SetStringValue(u"Hive", u".default");
    EXPECT_TRUE(RegistryKey::IsHkcuRegistryHiveHkuDotDefault());
}

}  // namespace

}  // namespace registry_key_test
