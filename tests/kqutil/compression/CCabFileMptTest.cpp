// Extracting a cabinet file on disk into a folder: product-style cabinets,
// the overwrite modes, the single-entry form and names that would leave the
// destination folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "utilities/compression/CCabFileMpt.h"
#include "tests/kqutil/ProductCabinetWriter.h"
#include "tests/support/TestSupport.h"
#include "platform/setup/WinCabinet.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/system/WinTime.h"

namespace c_cab_file_mpt_test {

namespace {

using kqtest::W;
using productcab::MakeCabinet;
// Name as stored in the cabinet, content. Every entry carries the DOS date
// 0x5A21 and time 0x6000: 2025-01-01 12:00:00 local.
using Entry = productcab::Entries::value_type;

// ---- Files, by Windows path --------------------------------------------------------------------
using kqtest::GetFile;
using kqtest::PutFile;
bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

ULONGLONG TicksOf(const SYSTEMTIME& fields) {
    FILETIME time{};
    EXPECT_TRUE(SystemTimeToFileTime(&fields, &time));
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
void SetLastWrite(const std::u16string& path, ULONGLONG ticks) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

class CCabFileMptTest : public testing::Test {
protected:
    void SetUp() override {
        // Three hours east of UTC all year: the entries' 12:00 local is 09:00 UTC.
        setenv("TZ", "XYZ-3", 1);
        tzset();
        std::filesystem::remove_all(kqtest::LinuxPath(Root()));
    }
    static std::u16string Root() { return u"C:\\cabx"; }
    static std::u16string Path(const char* relative) { return Root() + u"\\" + W(relative); }
    std::u16string WriteCabinet(const std::vector<Entry>& entries) {
        const std::u16string path = Path("in\\made.cab");
        PutFile(path, MakeCabinet(entries));
        return path;
    }
    static const ULONGLONG kEntryUtc;

    CCabFileMpt cab;
    DWORD result = 0xDEAD;
};
const ULONGLONG CCabFileMptTest::kEntryUtc = TicksOf(SYSTEMTIME{2025, 1, 3, 1, 9, 0, 0, 0});

const std::vector<Entry> kProductCabinet = {
    {"ModelMappings.xml", "<mappings/>"},
    {"pdl\\Instructions.xml", std::string(70000, 'p')},
    {"texts\\en\\Strings.txt", "hello"},
};

TEST_F(CCabFileMptTest, UnpacksAProductCabinetIntoANewFolderWithItsSubfolders) {
    const std::u16string cabinet = WriteCabinet(kProductCabinet);
    ASSERT_TRUE(
        cab.ExtractCabFile(cabinet.c_str(), Path("product\\model").c_str(), result, CAB_OverwriteIfDifferentTime));
    EXPECT_EQ(result, CCabFileMpt::kResultExtracted);
    for (const auto& [name, content] : kProductCabinet) {
        const std::u16string target = Path(("product\\model\\" + name).c_str());
        EXPECT_EQ(GetFile(target), content) << name;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ASSERT_TRUE(GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(
            (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime,
            kEntryUtc);
    }
    // A second run over the unchanged files keeps them.
    ASSERT_TRUE(
        cab.ExtractCabFile(cabinet.c_str(), Path("product\\model").c_str(), result, CAB_OverwriteIfDifferentTime));
    EXPECT_EQ(result, CCabFileMpt::kResultSkippedUnchanged);
}

// A changed byte of the last data block fails its checksum: the extraction
// fails as a damaged cabinet's, whatever files came before it.
TEST_F(CCabFileMptTest, AByteChangedInTheLastBlockFailsAsDamaged) {
    const std::u16string cabinet = WriteCabinet(kProductCabinet);
    std::string bytes = GetFile(cabinet);
    bytes.back() = static_cast<char>(bytes.back() ^ 0x20);
    PutFile(cabinet, bytes);
    EXPECT_FALSE(
        cab.ExtractCabFile(cabinet.c_str(), Path("product\\model").c_str(), result, CAB_OverwriteIfDifferentTime));
    EXPECT_EQ(result, static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(CCabFileMptTest, OverwriteModesDecideOnExistingTargets) {
    const std::u16string cabinet = WriteCabinet({{"a.txt", "new"}});
    constexpr LONGLONG kSecond = 10000000;
    struct Case {
        const char* label;
        _CAB_OverwriteFlags mode;
        LONGLONG offset;  // of the existing file's last-write time from the entry's
        bool replaced;
        DWORD result;
    } cases[] = {
        {"never", CAB_OverwriteNever, 3600 * kSecond, false, CCabFileMpt::kResultExtracted},
        {"always, same time", CAB_OverwriteAlways, 0, true, CCabFileMpt::kResultExtracted},
        {"same time", CAB_OverwriteIfDifferentTime, 0, false, CCabFileMpt::kResultSkippedUnchanged},
        {"within the DOS two seconds", CAB_OverwriteIfDifferentTime, kSecond, false,
         CCabFileMpt::kResultSkippedUnchanged},
        {"two seconds later", CAB_OverwriteIfDifferentTime, 2 * kSecond, true, CCabFileMpt::kResultExtracted},
        {"a second earlier", CAB_OverwriteIfDifferentTime, -kSecond, true, CCabFileMpt::kResultExtracted},
        {"whole hours apart", CAB_OverwriteIfDifferentTime, 3 * 3600 * kSecond, true, CCabFileMpt::kResultExtracted},
        {"a day apart", CAB_OverwriteIfDifferentTime, -86400 * kSecond, true, CCabFileMpt::kResultExtracted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::u16string target = Path("out\\a.txt");
        PutFile(target, "old");
        SetLastWrite(target, kEntryUtc + c.offset);
        ASSERT_TRUE(cab.ExtractCabFile(cabinet.c_str(), Path("out").c_str(), result, c.mode));
        EXPECT_EQ(GetFile(target), c.replaced ? "new" : "old");
        EXPECT_EQ(result, c.result);
    }
    // Never: existing targets stay, missing ones are written.
    const std::u16string two = WriteCabinet({{"a.txt", "new"}, {"b.txt", "bee"}});
    PutFile(Path("never\\a.txt"), "old");
    ASSERT_TRUE(cab.ExtractCabFile(two.c_str(), Path("never").c_str(), result, CAB_OverwriteNever));
    EXPECT_EQ(GetFile(Path("never\\a.txt")), "old");
    EXPECT_EQ(GetFile(Path("never\\b.txt")), "bee");
}

TEST_F(CCabFileMptTest, EntriesThatWouldLeaveTheFolderExtractNothing) {
    const char* names[] = {"..\\escaped.txt",          "\\escaped.txt",  "C:escaped.txt",
                           "sub\\..\\..\\escaped.txt", "../escaped.txt", "sub\\.\\escaped.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::u16string cabinet = WriteCabinet({{"ok.txt", "fine"}, {name, "evil"}});
        EXPECT_FALSE(cab.ExtractCabFile(cabinet.c_str(), Path("jail\\inner").c_str(), result, CAB_OverwriteAlways));
        EXPECT_EQ(result, static_cast<DWORD>(ERROR_INVALID_DATA));
        EXPECT_FALSE(Exists(Path("jail\\escaped.txt")));
        EXPECT_FALSE(Exists(Path("jail\\inner\\ok.txt")));
        EXPECT_FALSE(Exists(u"C:\\escaped.txt"));
        EXPECT_FALSE(Exists(u"C:\\cabx\\escaped.txt"));
    }
}

TEST_F(CCabFileMptTest, PathsThatCannotBeUsedWholeAndUnwritableTargetsFail) {
    const std::u16string cabinet = WriteCabinet({{"a.txt", "x"}});
    // An empty folder makes the target "\a.txt", whose folder cannot be made.
    EXPECT_FALSE(cab.ExtractCabFile(cabinet.c_str(), CZString(), result, CAB_OverwriteAlways));
    EXPECT_FALSE(Exists(u"C:\\a.txt"));

    const std::u16string deep = Path("deep\\") + std::u16string(200 - Path("deep\\").size(), u'f');
    ASSERT_EQ(deep.size(), 200u);
    ASSERT_TRUE(cab.ExtractCabFile(cabinet.c_str(), deep.c_str(), result, CAB_OverwriteAlways));
    EXPECT_EQ(GetFile(deep + u"\\a.txt"), "x");

    const std::u16string tooLong = Path("long\\") + std::u16string(MAX_PATH, u'g');
    EXPECT_FALSE(cab.ExtractCabFile(cabinet.c_str(), tooLong.c_str(), result, CAB_OverwriteAlways));
    EXPECT_EQ(result, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_FALSE(Exists(Path("long")));

    // A target path that does not fit is not cut to another name.
    const std::string longName = std::string(150, 'n') + ".txt.bak";
    const std::u16string folder = Path("cut\\") + std::u16string(110, u'c');
    const std::u16string named = WriteCabinet({{longName, "y"}});
    EXPECT_FALSE(cab.ExtractCabFile(named.c_str(), folder.c_str(), result, CAB_OverwriteAlways));
    EXPECT_EQ(result, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_TRUE(!Exists(folder) || std::filesystem::is_empty(kqtest::LinuxPath(folder)));

    // A target that cannot be written fails the call; the other entries are written.
    const std::u16string pair = WriteCabinet({{"locked.txt", "new"}, {"free.txt", "new"}});
    PutFile(Path("ro\\locked.txt"), "old");
    ASSERT_TRUE(SetFileAttributesW(Path("ro\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(cab.ExtractCabFile(pair.c_str(), Path("ro").c_str(), result, CAB_OverwriteAlways));
    EXPECT_EQ(result, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetFile(Path("ro\\locked.txt")), "old");
    EXPECT_EQ(GetFile(Path("ro\\free.txt")), "new");

    EXPECT_FALSE(cab.ExtractCabFile(Path("in\\none.cab").c_str(), Path("out").c_str(), result, CAB_OverwriteAlways));
    EXPECT_EQ(result, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(CCabFileMptTest, SingleEntryFormExtractsTheFirstMatchOnly) {
    const std::u16string cabinet = WriteCabinet(kProductCabinet);
    ASSERT_TRUE(
        cab.ExtractCabFile(cabinet.c_str(), Path("one").c_str(), u"PDL\\instructions", result, CAB_OverwriteAlways));
    EXPECT_EQ(result, CCabFileMpt::kResultExtracted);
    EXPECT_EQ(GetFile(Path("one\\pdl\\Instructions.xml")), kProductCabinet[1].second);
    EXPECT_FALSE(Exists(Path("one\\ModelMappings.xml")));
    EXPECT_FALSE(Exists(Path("one\\texts")));

    EXPECT_FALSE(cab.ExtractCabFile(cabinet.c_str(), Path("two").c_str(), u"absent.txt", result, CAB_OverwriteAlways));
    EXPECT_EQ(result, CCabFileMpt::kResultNoEntryMatched);
    EXPECT_FALSE(Exists(Path("two")));
}

TEST_F(CCabFileMptTest, CreateDirectoryMakesTheFolderOfAFilePath) {
    struct Case {
        const char16_t* path;
        int answer;
        const char16_t* made;
    } cases[] = {
        {u"C:\\cabx\\dirs\\a\\b\\file.txt", 1, u"C:\\cabx\\dirs\\a\\b"},
        {u"C:\\cabx\\dirs\\a\\b\\file.txt", 1, u"C:\\cabx\\dirs\\a\\b"},  // already there
        {u"file.txt", 0, nullptr},
        {u"\\file.txt", 0, nullptr},
        {u"", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kqtest::N(c.path));
        EXPECT_EQ(CCabFileMpt::CreateDirectoryW(c.path), c.answer);
        if (c.made) {
            EXPECT_EQ(GetFileAttributesW(c.made) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
        }
    }
}

}  // namespace

}  // namespace c_cab_file_mpt_test
