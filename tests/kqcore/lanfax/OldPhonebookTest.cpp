// Where the phonebooks of earlier installations are found.
#include <gtest/gtest.h>
#include <string>
#include "environment/User.h"
#include "lanfax/ldapphonebook/OldPhonebook.h"
#include "platform/files/WinFile.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace old_phonebook_test {

namespace {

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

// The folder is made first because CREATE_ALWAYS makes or empties the file but not the directories
// above it. The path must hold a backslash, since the folder is what stands left of the last one.
// The text is written without its ending null.
void Touch(const CZString& path, const char* text) {
    const CZString folder = path.Left(path.ReverseFind(u'\\'));
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(folder)) << N(folder);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(std::char_traits<char>::length(text)), &written, nullptr);
    CloseHandle(file);
}

CZString Windows() {
    WCHAR folder[260];
    GetWindowsDirectoryW(folder, 260);
    return folder;
}

// GetTempPathW ends its answer with a backslash. It is trimmed so that callers can add
// "\\default.pb" without doubling the separator.
CZString Temp() {
    WCHAR folder[260];
    GetTempPathW(260, folder);
    CZString text(folder);
    text.TrimRight(u'\\');
    return text;
}

}  // namespace

// Each step adds a file that ranks above those already there and asks a new object, so the order
// of the steps is the order of precedence from lowest to highest. Turned round, the lower ranks
// would never be seen to win.
TEST(OldPhonebookTest, FindsThePersonalFileFirstThenTheSetupFileThenTheTemporaryOne) {
    const CZString personal = User(u"PrinterDriver").GetPersonalFolder();
    {
        OldPhonebook none;
        EXPECT_FALSE(none.FoundZPDPhonebookFile());
        EXPECT_FALSE(none.FoundOldPhonebookFile());
        EXPECT_EQ(none.GetNewPhonebook(), personal + u"\\default.zpb");
        EXPECT_EQ(none.MoveOldFileToNewLocation(), none.GetNewPhonebook());
    }
    Touch(Temp() + u"\\default.pb", "temp");
    EXPECT_EQ(OldPhonebook().GetOldPhonebookFile(), Temp() + u"\\default.pb");

    Touch(u"C:\\fax\\mine.pb", "old");
    // The temporary default.pb is still there, so the answer shows that the path named in the
    // setup file beats it.
    Touch(Windows() + u"\\faxsetup.ini", "[Fax Setup]\r\nPhonebook=C:\\fax\\mine.pb\r\n");
    OldPhonebook old;
    EXPECT_EQ(N(old.GetOldPhonebookFile()), "C:\\fax\\mine.pb");
    EXPECT_EQ(old.GetOldPhonebookInNewLocation(), personal + u"\\mine.pb");
    EXPECT_EQ(old.MoveOldFileToNewLocation(), personal + u"\\mine.pb");
    EXPECT_NE(GetFileAttributesW(personal + u"\\mine.pb"), INVALID_FILE_ATTRIBUTES);
    // Never over a file already there.
    EXPECT_EQ(old.MoveOldFileToNewLocation(), old.GetNewPhonebook());

    Touch(personal + u"\\default.pb", "zpd");
    OldPhonebook zpd;
    EXPECT_EQ(zpd.GetZPDPhonebook(), personal + u"\\default.pb");
    EXPECT_FALSE(zpd.FoundOldPhonebookFile());
}

}  // namespace old_phonebook_test
