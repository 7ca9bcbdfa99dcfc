// The preferences file and the private fields the wizard writes into it.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/WinFile.h"
#include "registration/record/FieldList.h"
#include "registration/record/PmPrefFile.h"
#include "tests/registration/WizardScripts.h"

namespace pm_pref_file_test {

namespace {

std::u16string FolderFile(const std::u16string& name) {
    bool writable = false;
    return GetProductDataFolder(writable).str() + u"\\" + name;
}

// The file's UTF-16LE text; "<missing>" when it cannot be opened.
std::u16string FileText(const std::u16string& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return u"<missing>";
    // Up to 2048 units are read, far more than the short texts compared here.
    char bytes[4096];
    DWORD read = 0;
    ReadFile(file, bytes, sizeof bytes, &read, nullptr);
    CloseHandle(file);
    std::u16string text;
    // Joins two bytes to one unit, low byte first; an odd last byte is left out. The cast to
    // unsigned char keeps a low byte of 0x80 or more from spreading its sign over the high byte.
    for (DWORD i = 0; i + 1 < read; i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (bytes[i + 1] << 8)));
    return text;
}

void PutText(const std::u16string& path, const std::string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed ASSERT leaves this helper alone; the test that called it goes on.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// The longest path has 259 characters, which with the terminator fill a buffer of 260. Folder,
// backslash and name add up to 259 in the second case and to 260 in the third, which must be
// refused. A name for the product folder may hold no folder part or drive; without inFolder a
// whole path is taken as it stands.
TEST(PmPrefFileTest, OpensOnlyAFileOfTheProductFolderWithinThePathBuffer) {
    bool writable = false;
    const std::u16string folder = GetProductDataFolder(writable).str();
    const struct {
        const char* name;
        std::u16string fileName;
        bool inFolder;
        bool opened;
    } cases[] = {
        {"a name in the folder", u"prefs.txt", true, true},
        {"the longest path", std::u16string(259 - folder.size() - 1, u'p'), true, true},
        {"one past it", std::u16string(260 - folder.size() - 1, u'p'), true, false},
        {"a folder part", u"..\\prefs.txt", true, false},
        {"a drive", u"C:prefs.txt", true, false},
        {"a whole path", folder + u"\\whole.txt", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string path = c.inFolder ? folder + u"\\" + c.fileName : c.fileName;
        // The old text shows later that opening empties the file. For the refused names nothing is
        // put there, so a file found afterwards would come from PmPrefFile.
        if (c.opened) PutText(path, "old text");
        {
            // The inner block ends the life of the PmPrefFile before FileText opens the same path.
            PmPrefFile file(PmString(c.fileName), c.inFolder);
            EXPECT_EQ(file.IsOpened(), c.opened);
            FieldList fields;
            fields.SetValue(FieldTag("SRNM"), PmString(u"123"));
            EXPECT_EQ(file.WriteFields(fields), c.opened);
            if (c.opened) {
                EXPECT_EQ(file.GetFilePath().str(), path);
            }
        }
        if (c.opened) {
            EXPECT_EQ(FileText(path), u"SRNM:123\r\n") << "emptied, then written";
        }
    }
    // This is where "..\\prefs.txt" would have led: the refusal must also leave no file in the
    // parent folder.
    EXPECT_EQ(FileText(folder + u"\\..\\prefs.txt"), u"<missing>");
}

// The order in the file is that of the LIST, not of the record: SRNM is set first below but
// written after FNAM. MISS has no field and leaves no line. With no list named, the serial number
// alone is written, and without pvPR no file is made.
TEST(PmPrefFileTest, TheWizardWritesItsPrivateFields) {
    const std::u16string lists = u">LIST privatePrefFields\r\nFNAM\r\nMISS\r\nSRNM\r\n";
    const struct {
        const char* name;
        std::u16string lines;
        bool withList;  // StorePrivateFields with the list's name, else none
        const char16_t* expected;
    } cases[] = {
        {"without a list, the serial number", u">SETHEADER pvPR prefs.txt\r\n", false, u"SRNM:S-1\r\n"},
        {"the named list's fields", u">SETHEADER pvPR prefs.txt\r\n" + lists, true, u"FNAM:Ann\r\nSRNM:S-1\r\n"},
        {"no pvPR", lists, true, u"<missing>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleted before each run, or the file of the run before would hide that the case without
        // pvPR writes nothing.
        DeleteFileW(FolderFile(u"prefs.txt").c_str());
        kqtest::ParsedWizard w(kqtest::FivePageScript(u"0", u"EN", c.lines));
        w.wizard->GetListByNumber(0).SetValue(FieldTag("SRNM"), PmString(u"S-1"));
        w.wizard->GetListByNumber(0).SetValue(FieldTag("FNAM"), PmString(u"Ann"));
        w.wizard->StorePrivateFields(c.withList ? u"privatePrefFields" : nullptr);
        EXPECT_EQ(FileText(FolderFile(u"prefs.txt")), c.expected);
    }
}

}  // namespace

}  // namespace pm_pref_file_test
