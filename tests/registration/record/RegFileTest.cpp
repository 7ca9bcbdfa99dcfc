// The data file: its records read and written, the read limit, the product
// lists, and the folder it lives in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/files/WinVersion.h"
#include "registration/record/RegFile.h"
#include "tests/registration/WizardScripts.h"

namespace reg_file_test {

namespace {

using Bytes = std::vector<BYTE>;

// Low byte first, as the record heads store their numbers: 256 becomes 00 01.
void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>(value >> 8));
}

// A record of the type with the body; size 0 counts it from the body.
Bytes Record(unsigned type, const std::string& body, unsigned size = 0) {
    Bytes out;
    Put16(out, type);
    // The size counts the four bytes of the head as well, so the body "NAMEAnn" gives 4 + 7 = 11.
    // A size passed in is written unchecked, which is how the tests make a head that does not fit
    // its body.
    Put16(out, size != 0 ? size : static_cast<unsigned>(4 + body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A type 6 record keeps the tag in single bytes and writes the value as two bytes a unit, low byte
// first. GREK with five units has a body of 4 + 10 bytes and a size of 18.
Bytes WideRecord(const char* tag, const std::u16string& value) {
    std::string body(tag, 4);
    for (char16_t c : value) {
        body.push_back(static_cast<char>(c & 0xFF));
        body.push_back(static_cast<char>(c >> 8));
    }
    return Record(6, body);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::u16string DataPath(const char16_t* name = u"Tamrel.dat") {
    bool writable = false;
    return GetProductDataFolder(writable).str() + u"\\" + name;
}

// Replaces the whole file, so a test starts from these bytes whatever an earlier one left. An
// empty list leaves an empty file.
void WriteFileBytes(const std::u16string& path, const Bytes& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(file);
}

Bytes ReadFileBytes(const std::u16string& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A missing file gives the same empty result as an empty one.
    if (file == INVALID_HANDLE_VALUE) return {};
    // Much larger than the 60000 bytes that a load takes in, so a file written too long shows its
    // real size.
    Bytes bytes(200000);
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

std::u16string Value(RegFile& file, const char* tag) { return file.GetFields().GetValue(FieldTag(tag)).str(); }

// The walk goes from head to head by the size in each. A last record that claims 40 bytes but has
// 14 is dropped. A type 1 record of 7 bytes cannot hold head and tag, which take 8, so it is
// skipped and the walk goes on. A size of 2 does not even cover the head and gives no next place
// to go, so the walk ends there and CITY is not read.
TEST(RegFileTest, RecordsReadAsTheWalkFindsThem) {
    const Bytes field = Record(1, "NAMEAnn");
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<std::pair<const char*, std::u16string>> expected;  // general list, in order
    } cases[] = {
        {"a Latin-1 field and a wide one", Join({Record(1, "CITYCr\xe9teil"), WideRecord("GREK", u"\u03a9mega")}),
         {{"CITY", u"Cr\u00e9teil"}, {"GREK", u"\u03a9mega"}}},
        {"a cut last record", Join({field, Record(1, "CITYParis", 40)}), {{"NAME", u"Ann"}}},
        {"type 7 and type 0 skipped", Join({Record(7, "NAMEBob"), Record(0, "xx"), field}), {{"NAME", u"Ann"}}},
        {"a field record shorter than its head", Join({Record(1, "NAM"), field}), {{"NAME", u"Ann"}}},
        {"a size below four ends the walk", Join({field, Record(1, "", 2), Record(1, "CITYRome")}),
         {{"NAME", u"Ann"}}},
        {"a repeated tag keeps the last value", Join({field, Record(1, "NAMEEve")}), {{"NAME", u"Eve"}}},
        {"an odd wide byte dropped", Join({Record(6, std::string("WIDEA\0B", 7))}), {{"WIDE", u"A"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(DataPath(), c.bytes);
        RegFile file(u"Tamrel.dat");
        file.Load();
        ASSERT_EQ(file.GetFields().GetCount(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // The list counts from 1 and the expected fields from 0.
            EXPECT_EQ(file.GetFields().GetAt(static_cast<int>(i) + 1)->GetTag(), FieldTag(c.expected[i].first));
            EXPECT_EQ(file.GetFields().GetAt(static_cast<int>(i) + 1)->str(), c.expected[i].second);
        }
    }
}

// A value whose characters all fit in one byte is written as type 1, others as type 6. U+00E9
// becomes the byte E9, while U+03A9 needs two bytes. The second RegFile shows that both forms come
// back as the same text.
TEST(RegFileTest, WritesLatinValuesNarrowAndOthersWide) {
    {
        WriteFileBytes(DataPath(), {});
        RegFile file(u"Tamrel.dat");
        file.Load();
        file.GetFields().SetValue(FieldTag("CITY"), PmString(u"Cr\u00e9teil"));
        file.GetFields().SetValue(FieldTag("GREK"), PmString(u"\u03a9"));
        file.Save();
    }
    const Bytes expected = Join({Record(2, std::string("\0\1", 2)), Record(5, std::string("????") + std::string(16, '\0')),
                                 Record(1, "CITYCr\xe9teil"), WideRecord("GREK", u"\u03a9")});
    EXPECT_EQ(ReadFileBytes(DataPath()), expected);
    RegFile again(u"Tamrel.dat");
    again.Load();
    EXPECT_EQ(again.GetVersion(), 256u);
    EXPECT_EQ(Value(again, "CITY"), u"Cr\u00e9teil");
    EXPECT_EQ(Value(again, "GREK"), u"\u03a9");
}

// The first record takes 12 bytes and each filler 1000, so the loop stops at 59012, where one more
// would pass 60000. The fillers have type 0, which the walk skips.
TEST(RegFileTest, ReadsOnlyTheFirst60000Bytes) {
    Bytes bytes = Record(1, "HEADhead");
    while (bytes.size() + 1000 <= 60000) {
        const Bytes filler = Record(0, std::string(996, 'x'));
        bytes.insert(bytes.end(), filler.begin(), filler.end());
    }
    // The record that starts below the limit and ends past it, and one past it.
    const Bytes across = Record(1, "ACRS" + std::string(60000 - bytes.size(), 'a'));
    // Its 8 bytes of head and tag and a value that alone would reach the limit make it end at
    // 60008: it starts inside the part that is read and is cut by the limit. A cut record is
    // dropped whole, so ACRS must be absent and not shortened.
    bytes.insert(bytes.end(), across.begin(), across.end());
    const Bytes past = Record(1, "PASTpast");
    bytes.insert(bytes.end(), past.begin(), past.end());
    ASSERT_GT(bytes.size(), 60000u);
    WriteFileBytes(DataPath(), bytes);
    RegFile file(u"Tamrel.dat");
    file.Load();
    EXPECT_EQ(Value(file, "HEAD"), u"head");
    EXPECT_EQ(file.GetFields().Find(FieldTag("ACRS")), nullptr);
    EXPECT_EQ(file.GetFields().Find(FieldTag("PAST")), nullptr);
}

// FindProductList returns the list of the two codes, adds it when there is none, and makes it the
// current one. ProductMatches then tells whether the file named that same product as its last.
// Each run loads what the run before saved, so PR02 is the last one in the file.
TEST(RegFileTest, TwoProductsKeepTheirListsAndTheLastOneMatches) {
    const struct {
        const char* manufacturer;
        const char* product;
        const char16_t* serial;
    } runs[] = {{"ZELR", "PR01", u"111"}, {"ZELR", "PR02", u"222"}};
    WriteFileBytes(DataPath(), {});
    for (const auto& run : runs) {
        RegFile file(u"Tamrel.dat");
        file.Load();
        FieldList& list = file.FindProductList(FieldTag(run.manufacturer), FieldTag(run.product));
        // False in both runs for different reasons: the first file is empty, and the second names
        // PR01.
        EXPECT_FALSE(file.ProductMatches()) << run.product << " was not the last product yet";
        list.SetValue(FieldTag("SRNM"), PmString(run.serial));
        file.Save();
    }
    RegFile file(u"Tamrel.dat");
    file.Load();
    EXPECT_EQ(file.GetProductListCount(), 2);
    EXPECT_EQ(file.FindProductList(FieldTag("ZELR"), FieldTag("PR01")).GetValue(FieldTag("SRNM")), u"111");
    EXPECT_FALSE(file.ProductMatches()) << "the file names PR02 last";
    EXPECT_EQ(file.FindProductList(FieldTag("ZELR"), FieldTag("PR02")).GetValue(FieldTag("SRNM")), u"222");
    EXPECT_TRUE(file.ProductMatches());
    EXPECT_EQ(file.GetProductListCount(), 2) << "found, not added";

    FieldList header;
    header.SetValue(FieldTag("MFGR"), PmString(u"ZELR"));
    header.SetValue(FieldTag("PROD"), PmString(u"PR01"));
    header.SetValue(FieldTag("VERS"), PmString(u"2.0"));
    // The MFGR and PROD of the header choose the list that takes the fields, so VERS goes to PR01
    // though PR02 was asked for last.
    file.MergeProductFields(header);
    EXPECT_EQ(file.FindProductList(FieldTag("ZELR"), FieldTag("PR01")).GetValue(FieldTag("VERS")), u"2.0");
    FieldList noProduct;
    noProduct.SetValue(FieldTag("MFGR"), PmString(u"ZELR"));
    file.MergeProductFields(noProduct);
    EXPECT_EQ(file.GetProductListCount(), 2) << "a list without PROD is not merged";
}

TEST(RegFileTest, AProductListKeepsItsCodes) {
    // A field inside a product list that would rename it is not taken, so
    // the list is found again under the codes it was written with.
    WriteFileBytes(DataPath(), Join({Record(3, "ZELRPR01"), Record(1, "MFGROTHR"), Record(1, "SRNM111"), Record(4, "")}));
    RegFile file(u"Tamrel.dat");
    file.Load();
    ASSERT_EQ(file.GetProductListCount(), 1);
    // The type 3 record opens the list with its two codes, and the fields up to the type 4 record
    // belong to it. Had MFGR been taken from the field, this call would find no match and add a
    // second list, which the last count would show.
    const FieldList& list = file.FindProductList(FieldTag("ZELR"), FieldTag("PR01"));
    EXPECT_EQ(list.GetValue(FieldTag("MFGR")), u"ZELR");
    EXPECT_EQ(list.GetValue(FieldTag("SRNM")), u"111");
    EXPECT_EQ(file.GetProductListCount(), 1);
}

// Load and Save each open the file and close it again, so two wizards can work with it at once.
// Both objects load the same state here, before either one saves.
TEST(RegFileTest, TheFileIsOpenOnlyWhileItIsReadOrWritten) {
    WriteFileBytes(DataPath(), Record(1, "NAMEAnn"));
    RegFile first(u"Tamrel.dat"), second(u"Tamrel.dat");
    first.Load();
    second.Load();
    // A share mode of 0 makes the call fail while another handle to the file is open, so success
    // proves that neither RegFile holds one.
    HANDLE exclusive =
        CreateFileW(DataPath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE) << "no wizard keeps the file open";
    CloseHandle(exclusive);
    first.GetFields().SetValue(FieldTag("CITY"), PmString(u"Paris"));
    first.Save();
    // This object still holds what it loaded before the first one saved. Its save must succeed all
    // the same and keep the NAME it had read.
    second.GetFields().SetValue(FieldTag("ZIPC"), PmString(u"75001"));
    second.Save();
    RegFile third(u"Tamrel.dat");
    third.Load();
    EXPECT_EQ(Value(third, "NAME"), u"Ann");
    EXPECT_EQ(Value(third, "ZIPC"), u"75001") << "the later wizard's write";
}

TEST(RegFileTest, AReadOnlyFileIsReadAndNeverWritten) {
    const Bytes bytes = Record(1, "NAMEAnn");
    WriteFileBytes(DataPath(), bytes);
    ASSERT_TRUE(SetFileAttributesW(DataPath().c_str(), FILE_ATTRIBUTE_READONLY));
    {
        RegFile file(u"Tamrel.dat");
        file.Load();
        // Known from the file before a save is tried. The change below stays in memory, and Save
        // returns without touching the file.
        EXPECT_FALSE(file.IsWritable());
        EXPECT_EQ(Value(file, "NAME"), u"Ann");
        file.GetFields().SetValue(FieldTag("NAME"), PmString(u"Bob"));
        file.Save();
    }
    EXPECT_EQ(ReadFileBytes(DataPath()), bytes);
    // Taken off again, as the attribute would make the next WriteFileBytes on this path fail.
    SetFileAttributesW(DataPath().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(RegFileTest, AMissingFileIsMadeEmptyInTheProductFolder) {
    bool writable = false;
    const std::u16string folder = GetProductDataFolder(writable).str();
    EXPECT_TRUE(writable);
    EXPECT_NE(folder.find(u"\\AppData\\Roaming\\Pelmartech\\Tamrelon"), std::u16string::npos) << std::string(folder.begin(), folder.end());
    RegFile file(u"Other.dat");
    EXPECT_EQ(file.GetFilePath().str(), folder + u"\\Other.dat");
    // Checked before Load: the constructor itself makes the empty file.
    EXPECT_NE(GetFileAttributesW(file.GetFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
    file.Load();
    EXPECT_EQ(file.GetFields().GetCount(), 0);
    EXPECT_EQ(file.GetProductListCount(), 0);
}

// Version 4.0 uses the Windows folder on either platform; 4.10 and 6.1 use the application data
// folder. The two 4.x rows on the same platform show that the minor number decides.
TEST(RegFileTest, ASystemWithAnOldShellKeepsTheFileInTheWindowsFolder) {
    const struct {
        DWORD major, minor, platform;
        bool windowsFolder;
    } cases[] = {{4, 0, VER_PLATFORM_WIN32_WINDOWS, true},
                 {4, 0, VER_PLATFORM_WIN32_NT, true},
                 {4, 10, VER_PLATFORM_WIN32_WINDOWS, false},
                 {6, 1, VER_PLATFORM_WIN32_NT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        // Set before the folder is asked for, since GetProductDataFolder answers by the version it
        // finds.
        PlatformSetWindowsVersion(c.major, c.minor, 1000, VER_NT_WORKSTATION, nullptr, PROCESSOR_ARCHITECTURE_INTEL);
        PlatformSetWindowsPlatform(c.platform, FALSE);
        WCHAR windows[MAX_PATH] = {};
        ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
        bool writable = false;
        const std::u16string folder = GetProductDataFolder(writable).str();
        EXPECT_TRUE(writable);
        if (c.windowsFolder) {
            EXPECT_EQ(folder, std::u16string(windows));
        } else {
            // The last two folder names with their backslashes take 11 + 9 = 20 characters.
            EXPECT_EQ(folder.substr(folder.size() - 20), u"\\Pelmartech\\Tamrelon");
        }
        RegFile file(u"Tamrel.dat");
        EXPECT_EQ(file.GetFilePath().str(), folder + u"\\Tamrel.dat");
        EXPECT_TRUE(file.Exists());
    }
    // The pretended version outlives the loop, so it is reset for the tests that follow.
    PlatformResetWindowsVersion();
}

TEST(RegFileTest, WithoutAnApplicationDataFolderNothingIsWritten) {
    // A file where the roaming folder's parent belongs stops the folder.
    WCHAR profile[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, 0, profile), S_OK);
    const std::u16string appData = std::u16string(profile) + u"\\AppData";
    // RemoveDirectoryW takes empty folders only, so the inner one has to go first. The file then
    // written under the parent's name keeps the folders from being made again.
    RemoveDirectoryW((appData + u"\\Roaming").c_str());
    RemoveDirectoryW(appData.c_str());
    WriteFileBytes(appData, {});
    // Starts as true, so the check below proves that the function cleared it.
    bool writable = true;
    EXPECT_TRUE(GetProductDataFolder(writable).IsEmpty());
    EXPECT_FALSE(writable);
    RegFile file(u"Tamrel.dat");
    EXPECT_FALSE(file.Exists());
    EXPECT_FALSE(file.IsWritable());
    // Without a file, Load and Save do nothing harmful to the record: the field set between them
    // is still there at the end.
    file.Load();
    file.GetFields().SetValue(FieldTag("NAME"), PmString(u"Ann"));
    file.Save();
    EXPECT_EQ(file.GetFields().GetCount(), 1);
}

// A save must stay within what a load can read, so something has to give way. The general list and
// the current product are kept, then the latest of the other products. A single value too long for
// its record is cut instead of dropped.
TEST(RegFileTest, ALongFileKeepsTheGeneralListWhole) {
    const std::u16string longWide(40000, u'\u03a9'), longNarrow(70000, u'e');
    WriteFileBytes(DataPath(), {});
    {
        RegFile file(u"Tamrel.dat");
        // Other products fill the file first; the current one is added last.
        for (int i = 0; i < 40; ++i) {
            // "P" and three digits make a four-character tag, and the fifth place holds the
            // terminator. Each NOTE record takes 4 + 4 + 2000 bytes, so forty of them need over
            // 80000 and cannot all fit in 60000.
            char code[5];
            std::snprintf(code, sizeof code, "P%03d", i);
            file.FindProductList(FieldTag("ZELR"), FieldTag(code))
                .SetValue(FieldTag("NOTE"), PmString(std::u16string(2000, u'n')));
        }
        // Asked for last, which makes it the current product. It must survive although the lists
        // before it already overfill the file.
        file.FindProductList(FieldTag("ZELR"), FieldTag("CURR")).SetValue(FieldTag("SRNM"), PmString(u"123"));
        for (const char* tag : {"NAM1", "NAM2", "NAM3"}) file.GetFields().SetValue(FieldTag(tag), PmString(u"Ann"));
        // Starts as true, so the check proves that Encode reported the records it left out.
        bool whole = true;
        EXPECT_LE(file.Encode(&whole).size(), RegFile::kReadLimit);
        EXPECT_FALSE(whole);
        file.Save();
    }
    EXPECT_LE(ReadFileBytes(DataPath()).size(), RegFile::kReadLimit);
    {
        RegFile file(u"Tamrel.dat");
        file.Load();
        for (const char* tag : {"NAM1", "NAM2", "NAM3"}) EXPECT_EQ(Value(file, tag), u"Ann") << tag;
        EXPECT_EQ(file.FindProductList(FieldTag("ZELR"), FieldTag("CURR")).GetValue(FieldTag("SRNM")), u"123");
        EXPECT_EQ(file.FindProductList(FieldTag("ZELR"), FieldTag("P039")).GetValue(FieldTag("NOTE")).GetLength(),
                  2000)
            << "the latest other products stay";
        EXPECT_LT(file.GetProductListCount(), 42) << "the earliest ones were left out";
        // A list that is not found is added with its two codes as fields. A count of 2 therefore
        // means that NOTE did not come back from the file.
        EXPECT_EQ(file.FindProductList(FieldTag("ZELR"), FieldTag("P000")).GetCount(), 2) << "left out";
    }
    const struct {
        const char* name;
        std::u16string value;
        // The record size has 16 bits, so at most 65535. Less 4 bytes of head and 4 of tag, that
        // leaves 65527 bytes: as many narrow characters, or 32763 whole wide units.
        size_t kept;  // at most, and the value is a prefix of the given one
    } values[] = {{"a wide value past 32763 units", longWide, 32763}, {"a narrow one past 65527", longNarrow, 65527}};
    for (const auto& c : values) {
        SCOPED_TRACE(c.name);
        {
            WriteFileBytes(DataPath(), {});
            RegFile file(u"Tamrel.dat");
            file.GetFields().SetValue(FieldTag("LONG"), PmString(c.value));
            // Stands behind the long value on purpose. If the size of the cut record did not match
            // its body, the walk would miss the next head and NEXT would be lost.
            file.GetFields().SetValue(FieldTag("NEXT"), PmString(u"after"));
            file.Save();
        }
        RegFile file(u"Tamrel.dat");
        file.Load();
        const std::u16string read = Value(file, "LONG");
        EXPECT_GT(read.size(), 20000u);
        EXPECT_LE(read.size(), c.kept);
        // Compares the given value's first part with what was read, so the cut may only drop the
        // end.
        EXPECT_EQ(c.value.compare(0, read.size(), read), 0);
        EXPECT_EQ(Value(file, "NEXT"), u"after") << "the record after the long one";
    }
}

// Each character takes two units, D83D and DE00. A cut between them would leave half a pair at the
// end, so the length must be even and the last unit a low surrogate.
TEST(RegFileTest, ACutValueKeepsItsSurrogatePairs) {
    std::u16string value;
    while (value.size() < 40000) value += u"\xd83d\xde00";
    WriteFileBytes(DataPath(), {});
    {
        RegFile file(u"Tamrel.dat");
        file.GetFields().SetValue(FieldTag("FACE"), PmString(value));
        file.Save();
    }
    RegFile file(u"Tamrel.dat");
    file.Load();
    const std::u16string read = Value(file, "FACE");
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.size() % 2, 0u);
    EXPECT_EQ(read.back(), u'\xde00');
}

// The wizard fills its pages from the data file and writes what the user
// typed back when it ends; style 0x200 keeps it out; PREFFILE names another.
TEST(RegFileTest, TheWizardRemembersWhatTheUserTyped) {
    const struct {
        const char* name;
        std::u16string style, extra;
        const char16_t* file;  // the file the value goes to, or null
    } cases[] = {
        {"the data file", u"0", u"", u"Tamrel.dat"},
        {"no data file", u"200", u"", nullptr},
        {"PREFFILE", u"0", u">PREFFILE Other.dat\r\n", u"Other.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(DataPath().c_str());
        DeleteFileW(DataPath(u"Other.dat").c_str());
        {
            // The inner block ends this wizard, which writes the data file. The checks below have
            // to wait for that.
            kqtest::ParsedWizard w(kqtest::FivePageScript(c.style, u"EN", c.extra));
            w.wizard->SetCheckOnForward(false);
            w.wizard->GoToPage(1);
            w.Element("FNAM")->SetValue(u"Ann");
            w.wizard->GoToPage(2);
        }
        // Both names are looked at in each case, so a value that went to the wrong file fails as
        // well as one that went nowhere.
        for (const char16_t* name : {u"Tamrel.dat", u"Other.dat"}) {
            const bool expected = c.file != nullptr && std::u16string(c.file) == name;
            const Bytes bytes = ReadFileBytes(DataPath(name));
            const Bytes record = Record(1, "FNAMAnn");
            // Searches the raw bytes for the whole record, as other records stand around it. A
            // missing file reads as empty and counts as not found.
            EXPECT_EQ(std::search(bytes.begin(), bytes.end(), record.begin(), record.end()) != bytes.end(), expected)
                << std::string(name, name + 10);
        }
        // A second wizard on the same script closes the circle: what it shows on page 1 can come
        // from the file alone.
        kqtest::ParsedWizard again(kqtest::FivePageScript(c.style, u"EN", c.extra));
        again.wizard->SetCheckOnForward(false);
        again.wizard->GoToPage(1);
        EXPECT_EQ(again.Value("FNAM"), c.file != nullptr ? u"Ann" : u"");
        // The default name is reported even when the style keeps the file out of use.
        EXPECT_EQ(again.wizard->GetDataFileName(), PmString(c.file != nullptr ? c.file : u"Tamrel.dat"));
    }
}

// The folder above the last one in the path is the value of a field: PRNM by default, or the field
// that REGKEY names. In the third case REGKEY names MODL, which has no value. PRNM is not used in
// its place, so no key is opened.
TEST(RegFileTest, TheProductKeyIsNamedByTheHeadersAndTheRegistryKeyField) {
    const struct {
        const char16_t* lines;
        const char16_t* path;  // below the user hive; null: no key
    } cases[] = {
        {u">SETFIELD PRNM Zel 300\r\n", u"Software\\Pelmartech\\Tamrelon\\ZELR\\PLVQ\\Zel 300\\0113"},
        {u">REGKEY MODL\r\n>SETFIELD MODL Quenta\r\n", u"Software\\Pelmartech\\Tamrelon\\ZELR\\PLVQ\\Quenta\\0113"},
        {u">REGKEY MODL\r\n>SETFIELD PRNM Zel 300\r\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lines, c.lines + 12));
        kqtest::ParsedWizard w(kqtest::FivePageScript(u"0", u"EN", c.lines));
        w.wizard->OpenProductRegistryKey();
        if (c.path == nullptr) {
            EXPECT_EQ(w.wizard->GetProductKey(), nullptr) << "no value for the registry-key field";
            continue;
        }
        EXPECT_EQ(w.wizard->GetProductKeyPath().str(), c.path);
        ASSERT_NE(w.wizard->GetProductKey(), nullptr);
        HKEY key = nullptr;
        // Opened a second time by its path, independent of the wizard's handle, to show that the
        // key stands in the user hive under that name.
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, c.path, 0, KEY_READ, &key), ERROR_SUCCESS);
        RegCloseKey(key);
    }
}

TEST(RegFileTest, RegistryValuesReadAsText) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\RegFileTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // High byte first: 00 00 01 02 is 0x0102, or 258. Read in the order of the other number it
    // would be 0x02010000.
    const BYTE bigEndian[4] = {0x00, 0x00, 0x01, 0x02};
    const DWORD little = 42;
    RegSetValueExW(key, u"Big", 0, REG_DWORD_BIG_ENDIAN, bigEndian, 4);
    RegSetValueExW(key, u"Little", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&little), 4);
    // Three characters and the terminator at two bytes each make 8.
    RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"abc"), 8);
    RegCloseKey(key);
    // The hex flag changes numbers only: 42 becomes 0x0000002A, with eight digits and capitals,
    // while the text stays abc.
    const struct {
        bool hex;
        const char16_t* name;
        const char16_t* expected;  // null: false
    } cases[] = {{false, u"Big", u"258"},         {true, u"Big", u"0x00000102"}, {false, u"Little", u"42"},
                 {true, u"Little", u"0x0000002A"}, {true, u"Text", u"abc"},      {false, u"Missing", nullptr}};
    for (const auto& c : cases) {
        PmString value;
        // One path names both key and value: what follows the last backslash is the value, the
        // rest is the key.
        const bool found =
            ReadRegistryValue(c.hex, HKEY_CURRENT_USER, PmString(u"Software\\RegFileTest\\") + c.name, value);
        EXPECT_EQ(found, c.expected != nullptr) << std::string(c.name, c.name + 3);
        if (c.expected != nullptr) {
            EXPECT_EQ(value.str(), c.expected);
        }
    }
    PmString value;
    // A missing key gives false just as a missing value does.
    EXPECT_FALSE(ReadRegistryValue(false, HKEY_CURRENT_USER, PmString(u"Software\\Absent\\Big"), value));
}

}  // namespace

}  // namespace reg_file_test
