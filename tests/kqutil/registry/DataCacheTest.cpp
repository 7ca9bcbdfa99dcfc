// The registry data cache: block layout, typed blocks, compression, the CRC
// check that empties a cache whose seed or key changed, time stamps and the
// hive chosen by the driver context.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/compression/CabCompressedBuffer.h"
#include "utilities/utilitiesdll/encoding/Crc32.h"
#include "utilities/registry/DataCache.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "utilities/ground/Exceptions.h"
#include "environment/Printer.h"
#include "utilities/registry/RegistryKey.h"
#include "platform/system/HostContext.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinTime.h"

namespace data_cache_test {

namespace {

const WCHAR kBase[] = u"Software\\Zelor\\PrinterDriver\\V5.0\\";

ByteBuffer Bytes(const std::string& text) {
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size()));
}

ByteBuffer Noise(std::size_t size) {
    std::mt19937 random(11);
    ByteBuffer out;
    for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<unsigned char>(random()));
    return out;
}

ULONGLONG Ticks(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

DWORD ReadDword(const ByteBuffer& bytes, std::size_t at) {
    return static_cast<DWORD>(bytes[at]) | static_cast<DWORD>(bytes[at + 1]) << 8 |
           static_cast<DWORD>(bytes[at + 2]) << 16 | static_cast<DWORD>(bytes[at + 3]) << 24;
}

// The stored value as it is in the registry; empty when missing.
ByteBuffer RawBlock(HKEY hive, const CZString& key, const CZString& value) {
    std::unique_ptr<RegistryKey> opened =
        RegistryKey::OpenRegistryKey(RegistryKey(hive, false), CZString(kBase) + key, KEY_READ);
    return opened ? opened->GetBytesValue(value, ByteBuffer()) : ByteBuffer();
}

void PutRawBlock(HKEY hive, const CZString& key, const CZString& value, const ByteBuffer& bytes) {
    RegistryKey opened =
        RegistryKey::CreateRegistryKey(RegistryKey(hive, false), CZString(kBase) + key, KEY_READ | KEY_WRITE, false);
    opened.SetBytesValue(value, bytes);
}

// The CRC a cache over key with seed starts from: the key's UTF-16 units and terminator.
ULONG KeyCrc(const std::u16string& key, ULONG seed) {
    ByteBuffer bytes;
    for (char16_t unit : key) {
        bytes.push_back(static_cast<unsigned char>(unit));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return Crc32::GetCrc(bytes.data(), static_cast<unsigned long>(bytes.size()), seed);
}

TEST(DataCacheTest, StoresPayloadTimeAndCrcUnderTheVersionedUserPath) {
    DataCache cache(u"Caches\\Groups\\", 0x1234u, false);
    EXPECT_EQ(cache.GetCurrentCRC(), KeyCrc(u"Caches\\Groups", 0x1234u));

    FILETIME before{}, after{};
    GetSystemTimeAsFileTime(&before);
    ASSERT_TRUE(cache.SetCachedValue(u"Members", Bytes("hello world"), false));
    GetSystemTimeAsFileTime(&after);

    const ByteBuffer raw = RawBlock(HKEY_CURRENT_USER, u"Caches\\Groups", u"Members");
    ASSERT_EQ(raw.size(), 11u + 12u);
    EXPECT_TRUE(ByteBuffer(raw.begin(), raw.begin() + 11) == Bytes("hello world"));
    const ULONGLONG stored = (static_cast<ULONGLONG>(ReadDword(raw, 15)) << 32) | ReadDword(raw, 11);
    EXPECT_GE(stored, Ticks(before));
    EXPECT_LE(stored, Ticks(after));
    EXPECT_EQ(ReadDword(raw, 19), Crc32::GetCrc(raw.data(), 11, cache.GetCurrentCRC()));

    ByteBuffer out;
    FILETIME time{};
    cache.GetCachedBytesValue(u"Members", out, &time);
    EXPECT_TRUE(out == Bytes("hello world"));
    EXPECT_EQ(Ticks(time), stored);

    // The same key without the backslash is the same cache.
    DataCache same(u"Caches\\Groups", 0x1234u, false);
    EXPECT_EQ(same.GetCachedStringValue(u"Other", u"none"), CZString(u"none"));
    ByteBuffer again;
    same.GetCachedBytesValue(u"Members", again);
    EXPECT_TRUE(again == Bytes("hello world"));
}

TEST(DataCacheTest, TypedBlocksRoundTripAndAbsentOnesGiveTheDefault) {
    DataCache cache(u"Typed", 0, false);
    ASSERT_TRUE(cache.SetCachedValue(u"Flag", true, false));
    ASSERT_TRUE(cache.SetCachedValue(u"Off", false, false));
    ASSERT_TRUE(cache.SetCachedValue(u"Number", static_cast<LONG>(-123456), false));
    ASSERT_TRUE(cache.SetCachedValue(u"Text", CZString(u"abc"), false));
    ASSERT_TRUE(cache.SetCachedValue(u"Literal", u"xyz", false));

    EXPECT_TRUE(cache.GetCachedBoolValue(u"Flag", false));
    EXPECT_FALSE(cache.GetCachedBoolValue(u"Off", true));
    EXPECT_EQ(cache.GetCachedLongValue(u"Number", 7), -123456);
    EXPECT_EQ(cache.GetCachedStringValue(u"Text", u"default"), CZString(u"abc"));
    EXPECT_EQ(cache.GetCachedStringValue(u"Literal", u"default"), CZString(u"xyz"));
    EXPECT_EQ(cache.GetCachedStringValue(u"Missing", u"default"), CZString(u"default"));
    EXPECT_TRUE(cache.GetCachedBoolValue(u"Missing", true));
    EXPECT_EQ(cache.GetCachedLongValue(u"Missing", 42), 42);
    EXPECT_EQ(cache.GetCachedLongValue(u"Flag", 42), 42);  // one byte is no number

    struct Layout {
        const WCHAR* value;
        ByteBuffer payload;
    } layouts[] = {
        {u"Flag", ByteBuffer(1, 1)},
        {u"Number", ByteBuffer::createFromLongValue(-123456)},
        {u"Text", Bytes(std::string("a\0b\0c\0", 6))},
    };
    for (const Layout& l : layouts) {
        const ByteBuffer raw = RawBlock(HKEY_CURRENT_USER, u"Typed", l.value);
        ASSERT_EQ(raw.size(), l.payload.size() + 12);
        EXPECT_TRUE(ByteBuffer(raw.begin(), raw.end() - 12) == l.payload);
    }

    // Nothing to store, or nowhere: nothing is written.
    EXPECT_FALSE(cache.SetCachedValue(u"Empty", ByteBuffer(), false));
    EXPECT_FALSE(cache.SetCachedValue(u"EmptyText", CZString(), false));
    EXPECT_FALSE(cache.SetCachedValue(nullptr, true, false));
    EXPECT_FALSE(cache.DoesCacheExist(u"Empty"));
    EXPECT_FALSE(cache.DoesCacheExist(nullptr));
}

TEST(DataCacheTest, LongBlocksAreCompressedOnlyWhenAskedAndWorthIt) {
    struct Case {
        const char* label;
        ByteBuffer bytes;
        bool compress;
        bool storedCompressed;
    } cases[] = {
        {"300 repeated bytes", ByteBuffer(300, 'A'), true, true},
        {"300 repeated bytes, flag clear", ByteBuffer(300, 'A'), false, false},
        {"256 bytes", ByteBuffer(256, 'A'), true, false},
        {"300 incompressible bytes", Noise(300), true, false},
        {"70000 bytes", ByteBuffer(70000, 'z'), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DataCache cache(u"Packed", 5, c.compress);
        ASSERT_TRUE(cache.SetCachedValue(u"Block", c.bytes, false));
        const ByteBuffer raw = RawBlock(HKEY_CURRENT_USER, u"Packed", u"Block");
        ASSERT_GE(raw.size(), 16u);
        const std::string signature(raw.end() - 16, raw.end() - 12);
        EXPECT_EQ(signature == "COM5", c.storedCompressed);
        EXPECT_EQ(raw.size() < c.bytes.size() + 12, c.storedCompressed);
        ByteBuffer out;
        cache.GetCachedBytesValue(u"Block", out);
        EXPECT_TRUE(out == c.bytes);
    }
}

TEST(DataCacheTest, BlocksFailingTheirCheckReadAsEmpty) {
    DataCache writer(u"Checked", 1, false);
    ASSERT_TRUE(writer.SetCachedValue(u"Block", Bytes("payload bytes"), false));
    FILETIME stored{};
    ByteBuffer good;
    writer.GetCachedBytesValue(u"Block", good, &stored);
    ASSERT_TRUE(good == Bytes("payload bytes"));
    const ByteBuffer raw = RawBlock(HKEY_CURRENT_USER, u"Checked", u"Block");

    // Another seed: the value is there, its check fails, its time is still given.
    DataCache otherSeed(u"Checked", 2, false);
    EXPECT_TRUE(otherSeed.DoesCacheExist(u"Block"));
    ByteBuffer out = Bytes("stale");
    FILETIME time{};
    otherSeed.GetCachedBytesValue(u"Block", out, &time);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Ticks(time), Ticks(stored));
    EXPECT_EQ(otherSeed.GetCachedStringValue(u"Block", u"default"), CZString(u"default"));

    struct Damage {
        const char* label;
        ByteBuffer block;
    } damages[] = {
        {"payload byte changed",
         [&] {
             ByteBuffer b = raw;
             b[0] ^= 1;
             return b;
         }()},
        {"crc changed",
         [&] {
             ByteBuffer b = raw;
             b[b.size() - 1] ^= 0x80;
             return b;
         }()},
        {"cut to 11 bytes", ByteBuffer(raw.begin(), raw.begin() + 11)},
        {"empty value", ByteBuffer()},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.label);
        PutRawBlock(HKEY_CURRENT_USER, u"Checked", u"Block", d.block);
        ByteBuffer read = Bytes("stale");
        writer.GetCachedBytesValue(u"Block", read);
        EXPECT_TRUE(read.empty());
    }

    // A missing block leaves the output as it was.
    ByteBuffer untouched = Bytes("kept");
    writer.GetCachedBytesValue(u"Absent", untouched);
    EXPECT_TRUE(untouched == Bytes("kept"));
}

TEST(DataCacheTest, PayloadsLookingLikeCompressedStatesAreOnlyExpandedWhenValid) {
    DataCache cache(u"Footers", 3, false);
    const auto footer = [](unsigned char format, LONG size) {
        ByteBuffer b = Bytes("some bytes before");
        b.push_back(format);
        for (int i = 0; i < 4; ++i) b.push_back(0xFF);
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(size >> shift));
        b.appendLpbyte(reinterpret_cast<const unsigned char*>("COM5"), 4);
        return b;
    };
    const auto Tail = [](std::initializer_list<unsigned char> fields, const char* signature) {
        ByteBuffer b = Bytes("older tail");
        for (unsigned char x : fields) b.push_back(x);
        b.appendLpbyte(reinterpret_cast<const unsigned char*>(signature), 4);
        return b;
    };
    struct Case {
        const char* label;
        ByteBuffer payload;
    } cases[] = {
        {"unknown format", footer(3, 10)},
        {"huge stated size", footer(2, 0x7FFFFFFF)},
        {"stated size without a cabinet", footer(2, 100)},
        {"COM4 tail", Tail({0, 0, 0, 6, 0, 1, 0, 0}, "COM4")},
        {"COMP tail", Tail({0, 0, 0x10, 0}, "COMP")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(cache.SetCachedValue(u"Block", c.payload, false));
        ByteBuffer out;
        cache.GetCachedBytesValue(u"Block", out);
        EXPECT_TRUE(out == c.payload);
    }
    // A valid state stored as it is reads back as its original data; one whose
    // stated size is not what its cabinet holds reads back as stored.
    CabCompressedBuffer compressed;
    compressed.Store(ByteBuffer(40, 'q'));
    const ByteBuffer state = compressed.GetCompressedBufferState();
    ASSERT_TRUE(cache.SetCachedValue(u"State", state, false));
    ByteBuffer out;
    cache.GetCachedBytesValue(u"State", out);
    EXPECT_TRUE(out == ByteBuffer(40, 'q'));
    for (unsigned char statedSize : {39, 41, 200}) {
        ByteBuffer wrong = state;
        wrong[wrong.size() - 5] = statedSize;  // low byte of the big-endian original size
        ASSERT_TRUE(cache.SetCachedValue(u"Wrong", wrong, false));
        ByteBuffer read;
        cache.GetCachedBytesValue(u"Wrong", read);
        EXPECT_TRUE(read == wrong) << int(statedSize);
    }
}

TEST(DataCacheTest, HiveIsTheCurrentUsersOutsideTheSpoolerAndTheMachinesInside) {
    PlatformSetHostContext(PlatformHostContext::Application);
    DataCache user(u"Hive", 0, false);
    ASSERT_TRUE(user.SetCachedValue(u"Where", u"user", false));
    EXPECT_FALSE(RawBlock(HKEY_CURRENT_USER, u"Hive", u"Where").empty());
    EXPECT_TRUE(RawBlock(HKEY_LOCAL_MACHINE, u"Hive", u"Where").empty());

    DataCache machine(HKEY_LOCAL_MACHINE, u"Hive", 0, false);
    EXPECT_FALSE(machine.DoesCacheExist(u"Where"));
    ASSERT_TRUE(machine.SetCachedValue(u"Where", u"machine", false));
    EXPECT_EQ(machine.GetCachedStringValue(u"Where", u""), CZString(u"machine"));
    EXPECT_EQ(user.GetCachedStringValue(u"Where", u""), CZString(u"user"));

    // The same cache moved to the machine hive reads the machine's block.
    user.SetHKEY(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(user.GetCachedStringValue(u"Where", u""), CZString(u"machine"));

    PlatformSetHostContext(PlatformHostContext::Spooler);
    DataCache spooler(u"Hive", 0, false);
    EXPECT_EQ(spooler.GetCachedStringValue(u"Where", u""), CZString(u"machine"));
    PlatformResetHostContext();
}

TEST(DataCacheTest, DeletesValuesAndKeyAndRefusesAnEmptyKeyName) {
    DataCache cache(u"Doomed", 0, false);
    ASSERT_TRUE(cache.SetCachedValue(u"A", true, false));
    ASSERT_TRUE(cache.SetCachedValue(u"B", true, false));
    cache.DeleteCache(u"A", false);
    EXPECT_FALSE(cache.DoesCacheExist(u"A"));
    EXPECT_TRUE(cache.DoesCacheExist(u"B"));
    cache.DeleteCache(u"B", true);
    EXPECT_FALSE(cache.DoesCacheExist(u"B"));
    EXPECT_EQ(
        RegistryKey::OpenRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kBase) + u"Doomed", KEY_READ),
        nullptr);
    cache.DeleteCache(u"Never", true);  // nothing there: no failure

    for (const WCHAR* name : {u"", u"\\"}) {
        EXPECT_THROW(DataCache(CZString(name), 0, false), ExceptionDataCacheFailure);
        EXPECT_THROW(DataCache(HKEY_CURRENT_USER, CZString(name), 0, false), ExceptionDataCacheFailure);
    }
}

// ---- Caches of a printer ---------------------------------------------------------------

class DataCachePrinterTest : public envtest::EnvironmentTest {};

// Two queues on one driver: one CRC, one key each.
TEST_F(DataCachePrinterTest, APrintersCacheLivesUnderItsKeyWithItsDriversCrc) {
    Printer office(CZString(u"Office"), false);
    Printer lobby(CZString(u"Lobby"), false);
    DataCache officeCache(office.GetPrinterHandle(false), CZString(u"Status\\"), 5, false);
    DataCache lobbyCache(lobby.GetPrinterHandle(false), CZString(u"Status"), 5, false);
    EXPECT_EQ(officeCache.GetCurrentCRC(), lobbyCache.GetCurrentCRC());
    EXPECT_NE(officeCache.GetCurrentCRC(), DataCache(CZString(u"Office\\Status"), 5, false).GetCurrentCRC());
    EXPECT_EQ(officeCache.GetCurrentCRC(), officeCache.GenerateNewCRC(office.GetPrinterHandle(false), 5));
    EXPECT_NE(officeCache.GenerateNewCRC(office.GetPrinterHandle(false), 6), lobbyCache.GetCurrentCRC());

    ASSERT_TRUE(lobbyCache.SetCachedValue(u"Value", CZString(u"lobby"), false));
    EXPECT_TRUE(RegistryKey::OpenRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                             CZString(kBase) + u"Lobby\\Status", KEY_READ) != nullptr);
    // By name, the same cache.
    EXPECT_EQ(DataCache(CZString(u"Lobby"), CZString(u"Status"), 5, false).GetCachedStringValue(u"Value", u""),
              CZString(u"lobby"));
    // The handle alone: the printer's key itself.
    DataCache whole(office.GetPrinterHandle(false), HKEY_CURRENT_USER, 5, false);
    ASSERT_TRUE(whole.SetCachedValue(u"Top", true, false));
    EXPECT_TRUE(RegistryKey::OpenRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kBase) + u"Office",
                                             KEY_READ)
                    ->DoesValueExist(u"Top"));
    EXPECT_TRUE(DataCache(CZString(u"Office"), HKEY_CURRENT_USER, 5, false).GetCachedBoolValue(u"Top", false));
}

TEST_F(DataCachePrinterTest, BadPrintersAndKeysAreRefused) {
    Printer office(CZString(u"Office"), false);
    EXPECT_THROW(DataCache(INVALID_HANDLE_VALUE, CZString(u"Status"), 0, false), ExceptionDataCacheFailure);
    EXPECT_THROW(DataCache(INVALID_HANDLE_VALUE, 0, false), ExceptionDataCacheFailure);
    EXPECT_THROW(DataCache(office.GetPrinterHandle(false), CZString(), 0, false), ExceptionDataCacheFailure);
    EXPECT_THROW(DataCache(CZString(u"Nowhere"), CZString(u"Status"), 0, false), ExceptionDataCacheFailure);
    EXPECT_THROW(DataCache(CZString(), HKEY_CURRENT_USER, CZString(u"Status"), 0, false), ExceptionDataCacheFailure);
    // A driver that cannot be read leaves the seed.
    DataCache cache(office.GetPrinterHandle(false), CZString(u"Status"), 5, false);
    PlatformSpoolFailNextCall("GetPrinterDriverW", ERROR_ACCESS_DENIED);
    EXPECT_EQ(cache.GenerateNewCRC(office.GetPrinterHandle(false), 77), 77u);
}

}  // namespace

}  // namespace data_cache_test
