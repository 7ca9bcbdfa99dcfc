/*
 * Checks how debug message settings travel between the registry and memory, and how category names
 * map to bits of a 64-bit mask. Constructing a DebugMessageConfiguration reads the stored values
 * and writes defaults when there is no key yet; setters then change memory alone until
 * SaveConfigurationInformation. The tests therefore prepare the registry first, construct
 * afterwards, and read the raw values back where the stored form matters. The timing tests cover
 * the per-level bookkeeping the same class keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>
#include "tests/kqutil/DebugConfigRegistry.h"
#include "utilities/debuggingandexceptions/DebugMessageCategoryHelper.h"
#include "utilities/debuggingandexceptions/DebugMessageConfiguration.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace debug_message_configuration_test {

namespace {
// The write helpers go by this name and ReadRegistryValue by the full path below, so the two have
// to be changed together.
const char16_t kConfigName[] = u"TestDebugConfig";
const char16_t kConfigPath[] = u"SOFTWARE\\Zelor\\TestDebugConfig";

void SetRegistryString(const char16_t* name, const std::u16string& text) {
    debugtest::SetString(kConfigName, name, text);
}
void SetRegistryDword(const char16_t* name, DWORD value) { debugtest::SetDword(kConfigName, name, value); }
void SetRegistryBool(const char16_t* name, bool value) { debugtest::SetBool(kConfigName, name, value); }

// The exists flag tells a value that is absent from one that is stored but empty.
struct StoredValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    bool exists = false;
};
StoredValue ReadRegistryValue(const char16_t* name) {
    StoredValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kConfigPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
    DWORD size = 0;
    // The first query fetches type and size without data, and the second fills a buffer of exactly
    // that size. A missing key or value leaves exists false.
    if (RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.bytes.resize(size);
        value.exists = RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return value;
}

// The capacity counts the whole buffer, including the start text and the terminator. The start
// text has to be shorter than the capacity, because the copy does not check.
std::u16string CategoryText(UINT64 mask, size_t capacity = 256, const char16_t* start = u"") {
    std::vector<WCHAR> buffer(capacity, u'\0');
    std::u16string initial(start);
    std::copy(initial.begin(), initial.end(), buffer.begin());
    DebugMessageCategoryHelper::AddCategoryStringsToBuffer(DebugMessageCategories(mask), buffer.data(), capacity);
    return std::u16string(buffer.data());
}
}  // namespace

class DebugMessageConfigurationTest : public ::testing::Test {
protected:
    // Deleting before the test as well as after it keeps values left by an aborted run from being
    // taken for stored settings.
    void SetUp() override { debugtest::DeleteConfiguration(kConfigName); }
    void TearDown() override { debugtest::DeleteConfiguration(kConfigName); }
};

TEST(DebugMessageCategoryHelperTest, NamesAndMasksMatchExactly) {
    struct Case {
        const char16_t* name;
        UINT64 mask;
    } cases[] = {
        {u"errors", 1},
        {u"Errors", 0},
        {u"all", ~UINT64(0)},
        {u"observer", UINT64(1) << 28},
        {u"compress", UINT64(1) << 45},
        {u"transactions", UINT64(1) << 47},
        {u"wfobycdll", UINT64(1) << 50},
        {u"pclxlemitter", UINT64(1) << 59},
        {u"lanfax", UINT64(1) << 16},
        {u"nosuchcategory", 0},
        {u"", 0},
    };
    // Names are case sensitive: "errors" gives bit 0, "Errors" gives 0 like any unknown name.
    for (const Case& c : cases) {
        EXPECT_EQ(DebugMessageCategoryHelper::GetCategoryFromString(CZString(c.name)), c.mask)
            << kqtest::N(c.name);
        // A mask of 0 is not mapped back, as several inputs in the table lead to it.
        if (c.mask != 0) {
            EXPECT_EQ(DebugMessageCategoryHelper::GetCategoryString(c.mask), CZString(c.name));
        }
    }
}

TEST(DebugMessageCategoryHelperTest, EveryBitButFortySixUpToFiftyNineHasOneName) {
    int named = 0;
    for (int bit = 0; bit < 64; ++bit) {
        UINT64 mask = UINT64(1) << bit;
        const CZString& name = DebugMessageCategoryHelper::GetCategoryString(mask);
        // Bits 0 to 59 are sixty, and leaving out bit 46 gives the 59 names counted at the end. A
        // new category has to change both this condition and that count.
        bool shouldHaveName = bit <= 59 && bit != 46;
        EXPECT_EQ(!name.IsEmpty(), shouldHaveName) << "bit " << bit;
        if (!name.IsEmpty()) {
            EXPECT_EQ(DebugMessageCategoryHelper::GetCategoryFromString(name), mask) << "bit " << bit;
            ++named;
        }
    }
    EXPECT_EQ(named, 59);
    // A mask of two bits has no name of its own, even though each of the bits has one.
    EXPECT_TRUE(DebugMessageCategoryHelper::GetCategoryString(DebugCategory::Errors | DebugCategory::Observer)
                    .IsEmpty());
}

TEST(DebugMessageCategoryHelperTest, CategoryListIsInNameOrderAndNeverOverflows) {
    EXPECT_EQ(CategoryText(DebugCategory::Observer | DebugCategory::Errors), u"[ errors observer ] ");
    EXPECT_EQ(CategoryText(0), u"[ ] ");
    EXPECT_EQ(CategoryText(DebugCategory::Perf, 256, u"x"), u"x[ perf ] ");
    // "all" takes part in no list; every named bit does.
    std::u16string everything = CategoryText(DebugCategory::All, 2048);
    EXPECT_EQ(everything.find(u" all "), std::u16string::npos);
    // The list starts with "apwdll" although "errors" has the lowest bit, which shows that the
    // order is by name and not by bit.
    EXPECT_EQ(everything.compare(0, 13, u"[ apwdll asyn"), 0);
    // Cut to the capacity, terminated.
    EXPECT_EQ(CategoryText(DebugCategory::Observer | DebugCategory::Errors, 8), u"[ error");
    EXPECT_EQ(CategoryText(DebugCategory::Errors, 1), u"");
}

TEST_F(DebugMessageConfigurationTest, FirstConfigurationWritesEveryDefaultWithItsType) {
    DebugMessageConfiguration configuration{CZString(kConfigName)};
    // The status text still reads this way after a construction that met no failure.
    EXPECT_EQ(configuration.GetStatusText(), CZString(u"Not initialized"));
    struct Case {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> bytes;
    } cases[] = {
        {u"PerfSessionStartTime", REG_DWORD, {0, 0, 0, 0}},
        {u"MessagesEnabled", REG_BINARY, {0}},
        {u"PerfShowDurationOfZero", REG_BINARY, {1}},
        {u"PerfSessionTimeOut", REG_DWORD, {0xD0, 0x07, 0, 0}},
        {u"PerfGapSinceLastOpWithoutWarning", REG_DWORD, {50, 0, 0, 0}},
        {u"MinFilenameWidth", REG_DWORD, {24, 0, 0, 0}},
        {u"MaxMethodWidth", REG_DWORD, {40, 0, 0, 0}},
        {u"SeverityLevelFilter", REG_DWORD, {4, 0, 0, 0}},
        {u"LogFileName", REG_SZ, {0, 0}},
        {u"IncludedMsgCategories", REG_SZ, {0, 0}},
        {u"CapValIncludeReportInMessageBox", REG_BINARY, {1}},
        {u"ReportPossibleConstraintProblems", REG_BINARY, {0}},
    };
    // The expected bytes show the stored forms. Numbers are little-endian, so D0 07 00 00 is
    // 0x07D0 or 2000; a bool is one byte of REG_BINARY; an empty string is still the two zero
    // bytes of its terminator.
    for (const Case& c : cases) {
        StoredValue stored = ReadRegistryValue(c.name);
        ASSERT_TRUE(stored.exists) << kqtest::N(c.name);
        EXPECT_EQ(stored.type, c.type) << kqtest::N(c.name);
        EXPECT_EQ(stored.bytes, c.bytes) << kqtest::N(c.name);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kConfigPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Twelve values are compared in detail above, and this total guards the rest: adding or
    // dropping a setting changes it.
    EXPECT_EQ(values, 56u);
    // Nothing included: nothing allowed.
    EXPECT_EQ(configuration.GetAllowedMessageCategories().GetMask(), 0u);
}

// The lists are split at commas, blanks around a name are dropped, and empty or unknown names add
// nothing. Excluded bits are then taken away from the included ones, so "all" without "perf"
// leaves every other bit set, and an excluded name that was never included changes nothing.
TEST_F(DebugMessageConfigurationTest, AllowedCategoriesComeFromTheIncludedAndExcludedLists) {
    struct Case {
        const char16_t* included;
        const char16_t* excluded;
        UINT64 allowed;
    } cases[] = {
        {u" observer , constraint,,", u"", DebugCategory::Observer | DebugCategory::Constraint},
        {u"all", u"perf", ~DebugCategory::Perf},
        {u"errors,Observer,bogus", u"", DebugCategory::Errors},
        {u"errors, registry", u"registry", DebugCategory::Errors},
        {u"", u"errors", 0},
    };
    for (const Case& c : cases) {
        SetRegistryString(u"IncludedMsgCategories", c.included);
        SetRegistryString(u"ExcludedMsgCategories", c.excluded);
        // The lists have to be in the registry before this line, because the constructor reads
        // them.
        DebugMessageConfiguration configuration{CZString(kConfigName)};
        EXPECT_EQ(configuration.GetAllowedMessageCategories().GetMask(), c.allowed) << kqtest::N(c.included);
    }
}

TEST_F(DebugMessageConfigurationTest, StoredValuesOfTheRightTypeReplaceTheDefaults) {
    SetRegistryBool(u"ShowFileName", true);
    SetRegistryDword(u"MinFilenameWidth", 10);
    SetRegistryString(u"LogFileName", u"C:\\logs\\debug.log");
    SetRegistryDword(u"UseLogFile", 1);           // a bool stored as a number is ignored
    SetRegistryString(u"MaxMethodWidth", u"12");  // a number stored as text too
    // Tracing is on by default, so only a stored false can show that the stored value wins.
    SetRegistryBool(u"TracingEnabled", false);
    DebugMessageConfiguration configuration{CZString(kConfigName)};
    EXPECT_TRUE(configuration.IsShowFileName());
    EXPECT_EQ(configuration.GetMinFilenameWidth(), 10);
    EXPECT_EQ(configuration.GetLogFileName(), CZString(u"C:\\logs\\debug.log"));
    EXPECT_FALSE(configuration.IsUseLogFile());
    // The default of 40 stays, since the text "12" is not converted to a number.
    EXPECT_EQ(configuration.GetMaxMethodWidth(), 40);
    EXPECT_FALSE(configuration.IsTracingEnabled());
    // Values of the wrong type are left as they are for the administrator.
    EXPECT_EQ(ReadRegistryValue(u"UseLogFile").type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(DebugMessageConfigurationTest, SettersChangeMemoryUntilSaved) {
    DebugMessageConfiguration configuration{CZString(kConfigName)};
    configuration.SetShowMethod(true);
    configuration.SetMaxMessageWidth(77);
    configuration.SetLogFileName(CZString(u"C:\\x.log"));
    // The 0 read here is the default that the constructor wrote. The setter has not reached the
    // registry yet.
    EXPECT_EQ(ReadRegistryValue(u"ShowMethod").bytes, std::vector<BYTE>{0});
    configuration.SaveConfigurationInformation();
    EXPECT_EQ(ReadRegistryValue(u"ShowMethod").bytes, std::vector<BYTE>{1});
    EXPECT_EQ(ReadRegistryValue(u"MaxMessageWidth").bytes, (std::vector<BYTE>{77, 0, 0, 0}));

    // A second object has nothing but the registry to go by, so it proves that the save was
    // complete enough to be read back.
    DebugMessageConfiguration reread{CZString(kConfigName)};
    EXPECT_TRUE(reread.IsShowMethod());
    EXPECT_EQ(reread.GetMaxMessageWidth(), 77);
    EXPECT_EQ(reread.GetLogFileName(), CZString(u"C:\\x.log"));
}

TEST_F(DebugMessageConfigurationTest, LevelZeroTimingComesFromTheRegistry) {
    SetRegistryDword(u"PerfSessionStartTime", 1000);
    SetRegistryDword(u"PerfLastOperationTime", 1234);
    SetRegistryDword(u"PerfAccountedForTime", 0);
    DebugMessageConfiguration configuration{CZString(kConfigName)};
    EXPECT_EQ(configuration.GetDriverSessionStartTime(), 1000u);
    // Starting from true makes the false below evidence that the call wrote the flag.
    bool warned = true;
    EXPECT_EQ(configuration.GetTickCountOfLastOperationAtLevel(warned, 0), 1234u);
    EXPECT_FALSE(warned);
}

TEST_F(DebugMessageConfigurationTest, TimingBookkeepingPerLevel) {
    DebugMessageConfiguration configuration{CZString(kConfigName)};
    bool warned = true;
    EXPECT_EQ(configuration.GetTickCountOfLastOperationAtLevel(warned, 5), 0u);
    EXPECT_TRUE(warned);  // unknown level: the flag is left alone
    DWORD measured = 0;
    // With nothing recorded below level 0 the call answers false.
    EXPECT_FALSE(configuration.GetMeasuredTimeAtLowerLevels(0, measured));

    configuration.SetLastOperationTimeAndAccountedForTime(500, 40, 3);
    // A second operation at the same level replaces the time of the last one, 500 by 600, but adds
    // to the accounted time: 40 + 60 = 100, as measured from level 2 below.
    configuration.SetLastOperationTimeAndAccountedForTime(600, 60, 3);
    // Level -1 stands for no fixed level. Here it answers with level 3, the one just recorded, and
    // after the operation at level 0 it answers with that one.
    EXPECT_EQ(configuration.GetTickCountOfLastOperationAtLevel(warned, -1), 600u);
    EXPECT_FALSE(warned);
    EXPECT_TRUE(configuration.GetMeasuredTimeAtLowerLevels(2, measured));
    EXPECT_EQ(measured, 100u);
    configuration.SetAlreadyWarnedForTickCountOfLastOperationAtLevel(-1);
    // The warning was set through -1 and is read back through 3, so both reach the same entry.
    configuration.GetTickCountOfLastOperationAtLevel(warned, 3);
    EXPECT_TRUE(warned);

    // Ending at level 0 forgets the deeper levels.
    configuration.SetLastOperationTimeAndAccountedForTime(700, 10, 0);
    EXPECT_EQ(configuration.GetTickCountOfLastOperationAtLevel(warned, -1), 700u);
    EXPECT_FALSE(configuration.GetMeasuredTimeAtLowerLevels(0, measured));
    // Level 3 is unknown again, so its time is 0 as it was for level 5 at the start.
    EXPECT_EQ(configuration.GetTickCountOfLastOperationAtLevel(warned, 3), 0u);

    // Other threads do not change the bookkeeping.
    std::thread other([&] {
        configuration.SetLastOperationTimeAndAccountedForTime(900, 10, 2);
        configuration.SetAlreadyWarnedForTickCountOfLastOperationAtLevel(-1);
    });
    // The other thread has to be finished before the values are read, or the check could pass
    // merely because it had not run yet.
    other.join();
    EXPECT_EQ(configuration.GetTickCountOfLastOperationAtLevel(warned, -1), 700u);
    EXPECT_FALSE(warned);
}

TEST_F(DebugMessageConfigurationTest, WithoutWriteAccessTheDefaultsStayAndNothingThrows) {
    // The identity holds for the whole process, so it is tied to a block. The destructor puts it
    // back before later registry writes and before TearDown deletes the key.
    struct Identity {
        Identity() { PlatformSetProcessIdentity(u"alice", nullptr, FALSE); }
        ~Identity() { PlatformSetProcessIdentity(nullptr, nullptr, FALSE); }
    };
    const std::u16string denied = u"RegCreateKeyEx(SOFTWARE\\Zelor\\TestDebugConfig) failed! ";
    PlatformResetMessageBoxes();
    {
        // No key, and no right to create it: the defaults, without a word.
        Identity alice;
        DebugMessageConfiguration configuration{CZString(kConfigName)};
        std::u16string status(configuration.GetStatusText().c_str());
        // Only the fixed beginning is compared, as more text may follow it.
        EXPECT_EQ(status.compare(0, denied.size(), denied), 0) << kqtest::N(status.c_str());
        EXPECT_TRUE(configuration.IsTracingEnabled());
        EXPECT_EQ(configuration.GetMinMethodWidth(), 40);
        EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    }
    // A key an administrator left incomplete cannot be read as a whole: the
    // failure is shown and the defaults stay.
    SetRegistryBool(u"ShowFileName", true);
    {
        Identity alice;
        DebugMessageConfiguration configuration{CZString(kConfigName)};
        // The stored true could be found in the key, yet the default false stays: an incomplete
        // configuration is not taken over in part.
        EXPECT_FALSE(configuration.IsShowFileName());
        std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        // Unlike the missing key above, which is noted in the status text without a message box,
        // this failure brings up exactly one box.
        EXPECT_EQ(boxes.size(), 1u);
    }
    PlatformResetMessageBoxes();
}

}  // namespace debug_message_configuration_test
