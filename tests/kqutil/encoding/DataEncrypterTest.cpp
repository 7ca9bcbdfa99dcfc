#include <gtest/gtest.h>

#include <vector>
#include "utilities/utilitiesdll/encoding/DataEncrypter.h"
#include "utilities/ground/Exceptions.h"
#include "platform/security/WinCrypt.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"
#include "platform/process/WinThread.h"

namespace data_encrypter_test {

namespace {

class DataEncrypterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE)); }
    DataEncrypter m_encrypter;
};

// A text whose characters hold the bytes, zero bytes included.
CZString AsCharacters(const ByteBuffer& bytes) {
    std::vector<WCHAR> units(bytes.begin(), bytes.end());
    return CZString(units.data(), static_cast<int>(units.size()));
}

ByteBuffer LowBytes(const CZString& text) {
    ByteBuffer bytes;
    for (int i = 0; i < text.GetLength(); ++i) bytes.push_back(static_cast<unsigned char>(text[i] & 0xFF));
    return bytes;
}

TEST_F(DataEncrypterTest, ProtectedValuesRoundTrip) {
    const ByteBuffer byteCases[] = {ByteBuffer(), ByteBuffer::createFromHexBinaryString(u"00FF10"),
                                    ByteBuffer(3000, 0x42)};
    for (const ByteBuffer& clear : byteCases) {
        ByteBuffer blob = DataEncrypter::EncryptBytes(clear);
        EXPECT_FALSE(blob.empty());
        EXPECT_EQ(clear, DataEncrypter::DecryptBytes(blob));
    }
    for (const WCHAR* text : {u"", u"p", u"correct horse battery staple \u00e9\u4e2d"}) {
        EXPECT_EQ(CZString(text), DataEncrypter::DecryptString(DataEncrypter::EncryptString(text)));
    }
}

TEST_F(DataEncrypterTest, OnlyTheSameUserAndEntropyOpenABlob) {
    ByteBuffer blob = DataEncrypter::EncryptString(u"secret");

    // The library's entropy is bound to the blob: without it the system refuses.
    DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
    DATA_BLOB out{0, nullptr};
    EXPECT_FALSE(CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out));

    ByteBuffer tampered = blob;
    ASSERT_FALSE(tampered.empty());
    tampered.back() ^= 1;
    for (const ByteBuffer& bad : {tampered, ByteBuffer(), ByteBuffer(64, 7)})
        EXPECT_THROW(DataEncrypter::DecryptBytes(bad), ExceptionDataEncrypterFailure);

    ASSERT_TRUE(PlatformSetProcessIdentity(u"bob", nullptr, FALSE));
    EXPECT_THROW(DataEncrypter::DecryptString(blob), ExceptionDataEncrypterFailure);
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    EXPECT_EQ(CZString(u"secret"), DataEncrypter::DecryptString(blob));
}

TEST_F(DataEncrypterTest, EntropyOutlivesTheInstancesThatSetIt) {
    ByteBuffer blob;
    {
        DataEncrypter shortLived;
        blob = DataEncrypter::EncryptString(u"kept");
    }
    { DataEncrypter another; }
    EXPECT_EQ(CZString(u"kept"), DataEncrypter::DecryptString(blob));
}

TEST_F(DataEncrypterTest, Simple1KeepsThePeersFormat) {
    // The devices undo this with the same table: these bytes must not change.
    EXPECT_EQ(ByteBuffer::createFromHexBinaryString(u"1B7ED565A2"),
              DataEncrypter::EncryptStringWithZelorSimple1(u"ABCDE"));
    EXPECT_TRUE(DataEncrypter::EncryptStringWithZelorSimple1(u"").empty());
}

TEST_F(DataEncrypterTest, Simple1RoundTripsLongTextsAndZeroBytes) {
    CZString longText;
    for (int i = 0; i < 100; ++i) longText += static_cast<WCHAR>(u'a' + i % 26);
    const CZString cases[] = {
        u"1234",
        longText,
        // 'Z' is the first key byte and '<' the second: both scramble to zero.
        u"Z<tail",
        CZString(u"\u015AX"),  // only the low byte counts
    };
    for (const CZString& text : cases) {
        ByteBuffer scrambled = DataEncrypter::EncryptStringWithZelorSimple1(text);
        ASSERT_EQ(static_cast<size_t>(text.GetLength()), scrambled.size());
        EXPECT_EQ(LowBytes(text), DataEncrypter::DecryptStringWithZelorSimple1(AsCharacters(scrambled)));
    }
    ByteBuffer zeros = DataEncrypter::EncryptStringWithZelorSimple1(u"Z<tail");
    EXPECT_EQ(0, zeros[0]);
    EXPECT_EQ(0, zeros[1]);
    // Past the table the key repeats.
    ByteBuffer same = DataEncrypter::EncryptStringWithZelorSimple1(CZString(u'q', 61));
    EXPECT_EQ(same[0], same[30]);
    EXPECT_EQ(same[29], same[59]);
}

TEST_F(DataEncrypterTest, Simple1KeyComesFromTheMachineSetting) {
    // An administrator sets it; any user's scramble follows it.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"admin", nullptr, TRUE));
    const BYTE key[] = {0x01, 0x02};
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, DataEncrypter::kSimple1KeyPath, 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &handle, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(handle, DataEncrypter::kSimple1KeyValue, 0, REG_BINARY, key,
                                            sizeof(key)));
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    EXPECT_EQ(ByteBuffer::createFromHexBinaryString(u"404040"),
              DataEncrypter::EncryptStringWithZelorSimple1(u"ABA"));
    // An empty setting falls back to the built-in table.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(handle, DataEncrypter::kSimple1KeyValue, 0, REG_BINARY, key, 0));
    EXPECT_EQ(ByteBuffer::createFromHexBinaryString(u"1B7E"), DataEncrypter::EncryptStringWithZelorSimple1(u"AB"));
    RegCloseKey(handle);
}

}  // namespace

}  // namespace data_encrypter_test
