// The startup definition file: opening it at start, reading a menu class
// into the record, and the registry value each reading writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/PlatformDebug.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "platform/files/WinVersion.h"
#include "startup/StartupBackground.h"
#include "tests/startup/StartupTestSupport.h"

namespace startup_definition_test {

namespace {

using kqtest::StartupClassXml;
using kqtest::StartupEntryXml;
using kqtest::StartupFolder;
using kqtest::StartupGlobals;
using kqtest::W;

// A bitmap file of width x height at bits (8 with a table of two colours, or
// 24), cut to keep bytes when given.
std::string BitmapFile(int width, int height, int bits, size_t keep = 0) {
    // Two colours of 4 bytes each follow the headers of an 8-bit file; a 24-bit file has no table.
    const int colours = bits == 8 ? 2 : 0;
    // Bitmap rows are padded to a multiple of 4 bytes. A width of 7 at 24 bits is 168 bits, and
    // (168 + 31) / 32 = 6 words gives 24 bytes, 3 more than the 21 bytes of pixels.
    const int stride = ((width * bits + 31) / 32) * 4;
    // File header, info header, colour table, rows: 16 x 16 at 8 bits makes 14 + 40 + 8 + 256 =
    // 318 bytes.
    const int size = 14 + 40 + colours * 4 + stride * height;
    std::string file(static_cast<size_t>(size), '\0');
    // Bitmap fields are little-endian, so the lowest byte goes first.
    auto put32 = [&](size_t at, int value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, size);
    // Where the rows begin: byte 62 with the colour table, byte 54 without.
    put32(10, 14 + 40 + colours * 4);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    file[26] = 1;
    file[28] = static_cast<char>(bits);
    put32(46, colours);
    // Cut only after the header is written, so the header still promises the full size. A keep of
    // 0 means the whole file; an empty file has to be given as an empty string instead.
    if (keep != 0) file.resize(keep);
    return file;
}

// An empty result stands alike for a missing key, a failed read and a value that is not REG_SZ.
// The tests use it to tell whether a reading has written the registry.
CZString RecordedRootPath() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Installer3\\InstallerRootPath", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return CZString();
    }
    // Zeroed first, because a registry string may be stored without its terminator; a shorter one
    // then still ends.
    WCHAR value[MAX_PATH] = {};
    // The size is in bytes, not characters.
    DWORD size = sizeof(value);
    DWORD type = 0;
    // No value name is given, so this reads the key's default value.
    const LSTATUS read = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_SZ ? CZString(value) : CZString();
}

TEST(StartupDefinitionTest, AFileThatIsMissingOrBrokenEndsTheStartWithTheParseMessage) {
    const StartupFolder folder;
    DeleteFileW((kqtest::kStartupFolder + u"\\StartupCore.xml").c_str());
    // Caught by hand and not with EXPECT_THROW, because the error object is needed: its kind is
    // checked and it is passed on to ReportStartupError.
    try {
        folder.Open();
        ADD_FAILURE() << "no file opened";
    } catch (const StartupStartError& error) {
        EXPECT_EQ(error.kind, StartupStartError::kCannotParse);
        ReportStartupError(error);
    }
    // Broken: the fallback file, though well-formed, is not tried.
    folder.Put(u"StartupCore.xml", "<StartupCore><DirectoryLevel>");
    // The second argument names the fallback file. Open still throws with it in place, so a broken
    // first file decides the outcome; only its absence lets the fallback count.
    folder.Definition(StartupGlobals(), u"ZelorStartupCore.xml");
    EXPECT_THROW(folder.Open(), StartupStartError);
    // Without the first, the fallback is read.
    DeleteFileW((kqtest::kStartupFolder + u"\\StartupCore.xml").c_str());
    EXPECT_NO_THROW(folder.Open());

    // Open has failed twice by now, yet there is one box: it comes from ReportStartupError, which
    // was called once, and not from Open.
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Error");
    EXPECT_EQ(boxes[0].text,
              u"The startup utility could not read its menu file ZelorStartupCore.xml. Please check that the file "
              u"lies beside the program.");
    EXPECT_EQ(boxes[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    // Before any language is loaded, the built-in English text.
    TextResourceLoader::ResetForTesting();
    ReportStartupError(StartupStartError{StartupStartError::kCannotParse, 2});
    // The records add up, so the new box is the second one, at index 1.
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 2u);
    EXPECT_EQ(PlatformMessageBoxRecords()[1].text.find(
                  u"The startup utility could not parse the ZelorStartupCore.xml file.\r\nPlease verify"),
              0u);
}

TEST(StartupDefinitionTest, TheMediaRootIsTheProgramsFolderLessItsLevels) {
    const StartupFolder folder;
    // Each level takes one part off the end of D:\Windows Utilities\Installer64. Level 2 leaves
    // "D:" without a backslash; level 3 uses up the last part, and a larger number such as 7 stays
    // at the empty string.
    const struct {
        int level;
        const char16_t* root;
    } cases[] = {{0, u"D:\\Windows Utilities\\Installer64"}, {1, u"D:\\Windows Utilities"}, {2, u"D:"}, {3, u""},
                 {7, u""}};
    for (const auto& test : cases) {
        folder.Definition("<DirectoryLevel>" + std::to_string(test.level) + "</DirectoryLevel>" + StartupGlobals());
        // The text is copied into a u16string within the same expression, while the objects
        // returned by Open and MediaRoot still exist.
        EXPECT_EQ(std::u16string(folder.Open()->MediaRoot().c_str()), test.root) << test.level;
    }
}

TEST(StartupDefinitionTest, ReadsTheEntriesOfTheCurrentClass) {
    const StartupFolder folder;
    // Longer than a label can be: 600 characters come back as 511 below.
    const std::string label600(600, 'L');
    // Two classes share the name Startup, the first with one entry and the last with three, so the
    // index of the last entry tells which was read. The last class covers an overlong label, a
    // command chosen by the running Windows and a command whose element is absent.
    folder.Definition(
        StartupGlobals() +
        StartupClassXml("Startup", StartupEntryXml("first")) +
        StartupClassXml("Other", StartupEntryXml("other")) +
        StartupClassXml("Startup",
                        StartupEntryXml(label600, "Open EXE", ".\\setup.exe|/a /b|/c", "NA",
                                        "Two\\nlines, and C:\\new folder") +
                            StartupEntryXml("switch", "Open EXE", "|01234567890|Program", "NA", "x",
                                            "<Program>nt4.exe|-4</Program><Program>nt5.exe</Program>"
                                            "<Program>w95.exe</Program><Program>w98.exe</Program>") +
                            StartupEntryXml("missing", "Open EXE", "|01234567890|Absent"),
                        "<LinkMenuClassTitle>40985</LinkMenuClassTitle><LinkMenuClassROTitle>40614</LinkMenuClassROTitle>"));
    const std::unique_ptr<DataBin> bin = folder.Read();
    // lastEntry is an index, not a count: 2 for three entries, and -1 for an empty menu.
    ASSERT_EQ(bin->lastEntry, 2) << "the later class of the name";
    EXPECT_EQ(bin->entries[0].label.GetLength(), 511);
    // The command line is split at its first bar only. From ".\setup.exe|/a /b|/c" the command is
    // the first part, with the leading dot replaced by the program's folder, and the parameters
    // keep the second bar.
    EXPECT_EQ(std::u16string(bin->entries[0].command.c_str()), u"D:\\Windows Utilities\\Installer64\\setup.exe");
    EXPECT_EQ(std::u16string(bin->entries[0].parameters.c_str()), u"/a /b|/c");
    // Each backslash followed by n becomes a line break, even within a path: the file's "C:\new
    // folder" turns into "C:", a break and "ew folder". The literal here holds real line breaks in
    // both places.
    EXPECT_EQ(std::u16string(bin->entries[0].description.c_str()), u"Two\nlines, and C:\new folder");
    // The entry's command line names the element Program, and the entry holds four of them. The
    // running Windows selects one by position, and its text is split at the bar like a command
    // line.
    EXPECT_EQ(std::u16string(bin->entries[1].command.c_str()), u"nt5.exe") << "Windows 7: the second";
    // No element named Absent exists, so the command stays empty, but the entry keeps its place in
    // the menu.
    EXPECT_TRUE(bin->entries[2].command.IsEmpty());
    // Two further slots follow the real entries, here 3 and 4 after a lastEntry of 2. Code that
    // walks the entries has to stop at lastEntry, as these slots hold the description texts
    // checked below and are no items to choose.
    EXPECT_EQ(bin->hoverIndex, 3);
    EXPECT_EQ(bin->restingIndex, 4);
    EXPECT_EQ(bin->previousHover, kStartupNoHover);
    EXPECT_EQ(std::u16string(bin->entries[3].description.c_str()), u"Point at an item to read what it does.");
    EXPECT_EQ(std::u16string(bin->entries[4].description.c_str()), u"Language");
    for (int m = 0; m < 3; ++m) EXPECT_EQ(bin->entries[m].enabled, 1);
    EXPECT_EQ(bin->entries[3].enabled, 0);
    EXPECT_EQ(bin->rectangles[1].top, 115);
    EXPECT_EQ(bin->rectangles[0].bottom, 120) << "neighbours overlap by 5";
    EXPECT_EQ(bin->rectangles[kStartupDescriptionArea].top, 340);
    // The font exists only after a complete reading; the test of the missing element finds it
    // null.
    EXPECT_NE(bin->entryFont, nullptr);
    EXPECT_EQ(std::u16string(RecordedRootPath().c_str()), kqtest::kStartupFolder);

    // The element of the running Windows.
    const struct {
        const char* windows;
        const char16_t* command;
        const char16_t* parameters;
    } systems[] = {{"4.0.1381 x86", u"nt4.exe", u"-4"},
                   {"5.0.2195 x86", u"nt5.exe", u""},
                   {"4.0.950 9x", u"w98.exe", u""},
                   {"3.95.950 9x", u"w95.exe", u""},
                   {"3.51.1057 x86", u"", u""}};
    for (const auto& system : systems) {
        setenv("KQ_WINDOWS_VERSION", system.windows, 1);
        PlatformResetWindowsVersion();
        // The class is read anew for each system, because the choice of element is made while
        // reading.
        const std::unique_ptr<DataBin> read = folder.Read();
        EXPECT_EQ(std::u16string(read->entries[1].command.c_str()), system.command) << system.windows;
        EXPECT_EQ(std::u16string(read->entries[1].parameters.c_str()), system.parameters) << system.windows;
    }
}

TEST(StartupDefinitionTest, AMissingRequiredElementEndsTheReadingWhereItIs) {
    const StartupFolder folder;
    std::string entries;
    for (int m = 0; m < 5; ++m) {
        // The fourth entry lacks the element its action is read from. The entries around it are
        // whole, so the place where the reading stops can be seen from what is filled.
        entries += m == 3 ? "<LinkMenuObject><LinkText>four</LinkText><LinkTextRO>fourth</LinkTextRO>"
                            "<LinkCommand_OS>NA</LinkCommand_OS><LinkCommandLine>x</LinkCommandLine></LinkMenuObject>"
                          : StartupEntryXml("entry " + std::to_string(m));
    }
    // A bitmap that can be drawn, so that an empty background below comes from the early end and
    // not from the file.
    folder.Put(u"back.bmp", BitmapFile(4, 2, 8));
    folder.Definition(StartupGlobals(2, "back.bmp") + StartupClassXml("Startup", entries));
    // Starts as the opposite of the expected answer, so the check fails if Read does not write it.
    // The tests that expect a complete reading start from false.
    bool complete = true;
    const std::unique_ptr<DataBin> bin = folder.Read("Startup", &complete);
    EXPECT_FALSE(complete);
    // All five entries are counted although the reading stopped at index 3, so lastEntry alone
    // does not show that the entries up to it are filled.
    EXPECT_EQ(bin->lastEntry, 4);
    EXPECT_EQ(std::u16string(bin->entries[2].label.c_str()), u"entry 2");
    // What precedes the missing element in the entry is kept: label and description are there, the
    // action is empty, and entry 4 is untouched.
    EXPECT_EQ(std::u16string(bin->entries[3].label.c_str()), u"four");
    EXPECT_EQ(std::u16string(bin->entries[3].description.c_str()), u"fourth");
    EXPECT_TRUE(bin->entries[3].action.IsEmpty());
    EXPECT_TRUE(bin->entries[4].label.IsEmpty());
    EXPECT_TRUE(bin->background.empty());
    EXPECT_EQ(bin->entryFont, nullptr);
    EXPECT_EQ(bin->entries[0].enabled, 0) << "no geometry either";
    // The registry value is not written by a reading that ended early.
    EXPECT_TRUE(RecordedRootPath().IsEmpty());

    // A missing global: nothing of the class is read.
    folder.Definition("<ModelName1>x</ModelName1>" + StartupClassXml("Startup", StartupEntryXml("a")));
    EXPECT_TRUE(folder.Read("Startup", &complete)->entries[0].label.IsEmpty());
    EXPECT_FALSE(complete);
}

TEST(StartupDefinitionTest, ListsAndClassesThatDoNotFitKeepTheirFirstItems) {
    const StartupFolder folder;
    std::string names;
    // Six names W0 to W5, matching the count in the definition; the record has room for four, so
    // W3 is the last one kept.
    for (int k = 0; k < 6; ++k) names += "<IfWindowIsRunningShutDownString>W" + std::to_string(k) + "</IfWindowIsRunningShutDownString>";
    std::string entries;
    for (int m = 0; m < 20; ++m) entries += StartupEntryXml("e" + std::to_string(m));
    folder.Definition("<ModelName1>a</ModelName1><ModelName2>b</ModelName2><ProductBanner>1</ProductBanner>"
                      "<IfWindowIsRunningShutDown>6</IfWindowIsRunningShutDown>" + names +
                      "<IfWindowIsRunningMinimize>1</IfWindowIsRunningMinimize>"
                      "<IfWindowIsRunningMinimizeString>Busy</IfWindowIsRunningMinimizeString>"
                      "<BackGroundBitmap/>" + StartupClassXml("Startup", entries));
    bool complete = false;
    std::unique_ptr<DataBin> bin = folder.Read("Startup", &complete);
    // Leaving items off is not a failure: the reading counts as complete although names and
    // entries were dropped.
    EXPECT_TRUE(complete);
    EXPECT_EQ(bin->shutDownCount, 4);
    EXPECT_EQ(std::u16string(bin->shutDown[3].c_str()), u"W3");
    EXPECT_EQ(bin->minimizeCount, 1);
    // The limit is 7, as the message text below says, so the last index is 6 of the 20 entries
    // given.
    EXPECT_EQ(bin->lastEntry, kStartupMostEntries - 1);
    // A full menu still has room for the two slots behind it: this index is lastEntry + 2.
    EXPECT_EQ(std::u16string(bin->entries[kStartupMostEntries + 1].description.c_str()),
              u"Point at an item to read what it does.");
    // The dropped window names are reported in the debug output only; the single message box below
    // is about the entries.
    bool named = false;
    for (const std::u16string& line : PlatformRecentDebugOutput()) {
        if (line.find(u"IfWindowIsRunningShutDown is 6") != std::u16string::npos) named = true;
    }
    EXPECT_TRUE(named);
    // The user is told what was left off, once for the class.
    std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"This menu has 20 items; only the first 7 fit in the window and are shown.");
    EXPECT_TRUE(boxes[0].type & MB_ICONINFORMATION);
    folder.Read("Startup", &complete);
    EXPECT_EQ(PlatformMessageBoxRecords().size(), 1u) << "told once";

    // No class of the current name: an empty menu titled by class 0.
    bin = folder.Read("Nowhere", &complete);
    EXPECT_TRUE(complete);
    // An empty menu keeps the same arithmetic: lastEntry is -1, so the slot that follows it is 0.
    EXPECT_EQ(bin->lastEntry, -1);
    EXPECT_EQ(bin->hoverIndex, 0);
}

TEST(StartupDefinitionTest, KeepsOnlyABackgroundFileThatCanBeDrawn) {
    const StartupFolder folder;
    // Each refused file fails at another point. The shortened rows keep 1062 of 256062 bytes, the
    // 20 bytes end inside the info header, and the GIF text is 106 bytes long, enough for both
    // headers, so its signature has to be what gives it away.
    const struct {
        const char* name;
        std::string file;
        bool kept;
    } cases[] = {
        {"8 bits", BitmapFile(640, 400, 8), true},
        {"24 bits", BitmapFile(7, 3, 24), true},
        {"rows cut short", BitmapFile(640, 400, 8, 14 + 40 + 8 + 1000), false},
        {"header only", BitmapFile(640, 400, 8, 20), false},
        {"not a bitmap", "GIF89a" + std::string(100, '\0'), false},
        {"empty", "", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        folder.Put(u"back.bmp", test.file);
        folder.Definition(StartupGlobals(0, "back.bmp") + StartupClassXml("Startup", StartupEntryXml("a")));
        bool complete = false;
        const std::unique_ptr<DataBin> bin = folder.Read("Startup", &complete);
        // An unusable background leaves the record without a picture but does not end the reading.
        EXPECT_TRUE(complete);
        EXPECT_EQ(!bin->background.empty(), test.kept);
    }
    folder.Definition(StartupGlobals(0, "absent.bmp") + StartupClassXml("Startup", StartupEntryXml("a")));
    EXPECT_TRUE(folder.Read()->background.empty());
}

// A height or colour count the rows cannot hold, and headers of other sizes.
TEST(StartupDefinitionTest, TheBackgroundCheckRefusesHeadersTheFileCannotHold) {
    auto bytes = [](const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); };
    std::string file = BitmapFile(16, 16, 8);
    // The unchanged file is accepted first, so a refusal below can only come from the one field
    // changed in each copy.
    EXPECT_TRUE(IsDrawableBackgroundFile(bytes(file)));
    std::string tall = file;
    // The low byte of the height. 17 rows of 16 bytes need 62 + 272 = 334 bytes, but the file has
    // 318.
    tall[22] = 17;
    EXPECT_FALSE(IsDrawableBackgroundFile(bytes(tall)));
    std::string colours = file;
    // The second byte of the colour count adds 256 to the 2 already there, and 8 bits can name no
    // more than 256 colours.
    colours[47] = 1;  // 258 colours for 8 bits
    EXPECT_FALSE(IsDrawableBackgroundFile(bytes(colours)));
    std::string compressed = file;
    // The low byte of the compression field; anything but 0 means that the rows are not plain
    // pixels.
    compressed[30] = 1;
    EXPECT_FALSE(IsDrawableBackgroundFile(bytes(compressed)));
    std::string header = file;
    // The info header's own size, 40 in the accepted file.
    header[14] = 41;
    EXPECT_FALSE(IsDrawableBackgroundFile(bytes(header)));
    std::string topDown = file;
    // A negative height marks rows stored from the top down. The four bytes FF give -1 and the low
    // byte F0 makes it -16, which needs the same 16 rows as before, so the file is accepted.
    for (int i = 22; i < 26; ++i) topDown[i] = static_cast<char>(0xFF);
    topDown[22] = static_cast<char>(0xF0);  // -16
    EXPECT_TRUE(IsDrawableBackgroundFile(bytes(topDown)));
}

}  // namespace

}  // namespace startup_definition_test
