// The startup menu's macros and languages: the values gathered at start,
// their expansion, and the language dialog switching the menu's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListBox.h"
#include "startup/StartupLanguages.h"
#include "startup/StartupMacros.h"
#include "startup/StartupResources.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/startup/StartupTestSupport.h"

namespace startup_macros_test {

namespace {

using kqtest::StartupClassXml;
using kqtest::StartupEntryXml;
using kqtest::StartupFolder;
using kqtest::StartupGlobals;

// Milliseconds, the limit of each wait for the dialog.
constexpr DWORD kWait = 5000;
const std::u16string kLanguages = u"D:\\Windows Utilities\\LanguageFiles\\";

std::u16string Expanded(const char16_t* text) {
    WCHAR out[1000] = {};
    // The size is given in bytes: 1000 characters of 2 bytes each.
    ExpandStartupMacros(text, out, 2000);
    return out;
}

std::u16string TextOf(HWND window) {
    WCHAR text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

TEST(StartupMacrosTest, ExpandsTheMacrosInTheirOrder) {
    const StartupFolder folder;
    folder.Definition("<DirectoryLevel>2</DirectoryLevel><ProductShortName>Office</ProductShortName>"
                      "<ModelName1>Model !OSBITS! bit</ModelName1><ModelName2>!TEMPDIR!</ModelName2>");
    std::unique_ptr<StartupDocument> document = folder.Open();
    // The language table and the model names are filled before any text is expanded, because the
    // cases below draw on both.
    BuildStartupLanguageTable();
    ReadModelNames(*document);
    // The expected folder is asked from the system, so the test does not depend on where Windows
    // lies.
    WCHAR windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::u16string windowsFolder(windows);
    const std::u16string temporary(StartupMacros()->temporaryFolder.c_str());
    EXPECT_FALSE(temporary.empty());
    EXPECT_NE(GetFileAttributesW(temporary.c_str()), INVALID_FILE_ATTRIBUTES) << "the folder is made";
    // Names are matched by case, so !windir! stays as it is, and a macro without a value leaves
    // nothing behind. The two model names show the order: !OSBITS! inside the first still gets its
    // value, while !TEMPDIR! inside the second has had its turn and remains as text. !CDRootPath!
    // is "D:" because the definition takes two levels off the program's folder.
    const struct {
        const char16_t* text;
        std::u16string expanded;
    } cases[] = {
        {u"!WINDIR!\\notepad.exe", windowsFolder + u"\\notepad.exe"},
        {u"!windir!\\notepad.exe", u"!windir!\\notepad.exe"},
        {u"[!PRINTERNAME!]", u"[]"},
        {u"!InSertModelName1!", u"Model 64 bit"},
        {u"!InSertModelName2!", u"!TEMPDIR!"},  // !TEMPDIR! was replaced before
        {u"!PRODUCTSHORTNAME! on !CDRootPath!", u"Office on D:"},
        {u"!L10N128NAME!/!L10NHYPERLINK!", u"English/english"},
        {u"!TEMPDIR!!TEMPDIR!", temporary + temporary},
        {u"!PROGRAMFILESDIR!", std::u16string(StartupMacros()->programFilesFolder.c_str())},
    };
    for (const auto& test : cases) EXPECT_EQ(Expanded(test.text), test.expanded) << kqtest::N(test.text);
    // The last case compares the expansion with this same field and would also hold if both were
    // empty, so the field is checked on its own.
    EXPECT_FALSE(StartupMacros()->programFilesFolder.IsEmpty());
    EXPECT_FALSE(StartupMacros()->commonFilesFolder.IsEmpty());

    // The language-dependent macros follow the current language.
    kqtest::PutFile(kLanguages + u"no\\kqtxt.dll", "204\tOm...\n");
    // The language is known by the folder the file lies in: "no" yields the Norwegian names,
    // whatever texts the file holds.
    ASSERT_TRUE(TextResourceLoader::Initialize(CZString((kLanguages + u"no\\kqtxt.dll").c_str()), true));
    EXPECT_EQ(Expanded(u"!L10NHYPERLINK! !L10N128NAME!"), u"NOR Norsk");
    kqtest::PutFile(kLanguages + u"xx\\kqtxt.dll", "204\tAbout\n");
    ASSERT_TRUE(TextResourceLoader::Initialize(CZString((kLanguages + u"xx\\kqtxt.dll").c_str()), true));
    // The library in "xx" loads, but the folder is no language of the table, so the macro becomes
    // empty and is not left standing.
    EXPECT_EQ(Expanded(u"<!L10NHYPERLINK!>"), u"<>");
    // A result is cut to the destination.
    const std::u16string long1500(1500, u'x');
    // 1500 characters are cut to 999, which leaves the last place for the terminator.
    EXPECT_EQ(Expanded(long1500.c_str()).size(), 999u);
    WCHAR small[8] = {};
    // 16 bytes hold 7 characters and the terminator. The full result would be D:\abcdefgh with 11
    // characters, so the last four are lost.
    ExpandStartupMacros(u"!CDRootPath!\\abcdefgh", small, sizeof(small));
    EXPECT_EQ(std::u16string(small), u"D:\\abcd");
}

class StartupLanguageDialogTest : public testing::Test {
protected:
    // The language files are written before the loader opens one, and the document is set before
    // the dialog is shown, because switching the language reads the menu class again from it.
    void SetUp() override {
        kqtest::PutFile(kLanguages + u"en-us\\kqtxt.dll",
                        "42439\tGerman\n42441\tEnglish\n42447\tItalian\n40614\tLanguage\n40682\tChoose:\n165\tOK\n"
                        "40616\tLanguage...\n40985\tBrowse Disc\n204\tAbout...\n207\tClose\n42500\tMenu\n"
                        "40626\tPoint at an item.\n");
        // The text is UTF-8. The literal is broken after \x9F because a hex escape takes every hex
        // digit that follows, and the "e" of "en" would become part of it.
        kqtest::PutFile(kLanguages + u"de\\kqtxt.dll",
                        "42439\tDeutsch\n42441\tEnglisch\n42447\tItalienisch\n40614\tSprache\n40616\tSprache...\n"
                        "40985\tDurchsuchen\n204\tInfo...\n207\tSchlie\xC3\x9F" "en\n42500\tMen\xC3\xBC\n");
        // A folder without "kqtxt.dll", which must not show up as a language.
        kqtest::PutFile(kLanguages + u"it\\readme.txt", "no texts here");
        folder.Definition("<DirectoryLevel>2</DirectoryLevel>" + StartupGlobals() +
                          StartupClassXml("Startup", StartupEntryXml("Eins")));
        document = folder.Open();
        // Only the bare pointer is handed over; the fixture keeps the document alive and takes the
        // pointer back in TearDown, before the member is destroyed.
        SetStartupDefinitionDocument(document.get());
        ASSERT_TRUE(TextResourceLoader::Initialize(CZString((kLanguages + u"en-us\\kqtxt.dll").c_str()), true));
        RegisterDialogTemplatesStartup(GetModuleHandleW(nullptr));
        // StartupData is one record shared with the code under test, so what is set here is what
        // the dialog and the switch of language work on.
        DataBin& bin = StartupData();
        bin.instance = GetModuleHandleW(nullptr);
        bin.programFolder = kqtest::kStartupFolder.c_str();
        bin.menuClass = u"Startup";
        bin.mainWindow = CreateWindowExW(0, u"STATIC", u"title", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                         nullptr, nullptr, nullptr);
        for (int id : {2000, 2001, 2002, 2003}) {
            CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE, 0, 416, 110, 23, bin.mainWindow,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        }
    }
    void TearDown() override {
        // Destroying the parent destroys the buttons with it; the handle is then cleared so that
        // no later code uses it.
        DestroyWindow(StartupData().mainWindow);
        StartupData().mainWindow = nullptr;
        SetStartupDefinitionDocument(nullptr);
    }
    INT_PTR Show(const std::function<void(HWND)>& play) {
        // The dialog call below does not return until the dialog is closed, so the user's steps
        // have to be set up before it. An ASSERT inside the steps leaves only the lambda; Finish
        // then reports whether they went through, with an empty string for success.
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, nullptr, nullptr, -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            play(dialog);
        });
        const INT_PTR result = ShowStartupLanguageDialog();
        EXPECT_EQ(user.Finish(), "");
        return result;
    }
    static std::vector<std::u16string> ComboItems(HWND combo) {
        std::vector<std::u16string> items;
        for (LRESULT i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
            WCHAR text[128] = {};
            // CB_GETLBTEXT takes no buffer length, so the items have to stay shorter than the 128
            // characters above.
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    StartupFolder folder{true, false};
    std::unique_ptr<StartupDocument> document;
};

TEST_F(StartupLanguageDialogTest, ListsTheLanguagesWithTheLibraryAndSwitchesTheMenu) {
    // "en-us" and "de" count, "it" does not.
    EXPECT_EQ(InstalledStartupLanguages(CZString(u"D:")).size(), 2u) << "the folder without texts is left out";
    const INT_PTR result = Show([&](HWND dialog) {
        EXPECT_EQ(TextOf(dialog), u"Language");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 1009)), u"Choose:");
        const HWND combo = GetDlgItem(dialog, 1008);
        const std::vector<std::u16string> items = ComboItems(combo);
        ASSERT_EQ(items.size(), 2u);
        // CB_GETCURSEL answers -1 when nothing is selected, so the value is checked before it
        // serves as an index.
        const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        ASSERT_GE(selected, 0);
        EXPECT_EQ(items[static_cast<size_t>(selected)], u"English");
        kqtest::PageScreenshot(dialog, "language-dialog");
        // The names are those of the English library, and their order in the list is not assumed.
        const LRESULT german = items[0] == u"German" ? 0 : 1;
        ASSERT_TRUE(PlatformChooseItem(combo, static_cast<int>(german)));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, 1010)));
    });
    // The dialog's result is the id of the button that closed it.
    EXPECT_EQ(result, 1010);
    EXPECT_EQ(std::u16string(TextResourceLoader::GetCurrentLanguage().c_str()), u"de");
    const HWND main = StartupData().mainWindow;
    // The new title is text 42500 of the German library, and the buttons below take 40616, 204 and
    // 207 from it.
    EXPECT_EQ(TextOf(main), u"Men\u00fc") << "the class is read again";
    EXPECT_EQ(TextOf(GetDlgItem(main, 2001)), u"Sprache...");
    EXPECT_EQ(TextOf(GetDlgItem(main, 2000)), u"Info...");
    EXPECT_EQ(TextOf(GetDlgItem(main, 2002)), u"Schlie\u00dfen");

    // Cancelling changes nothing.
    EXPECT_EQ(Show([&](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }), IDCANCEL);
    // The language chosen in the first dialog is still the current one.
    EXPECT_EQ(std::u16string(TextResourceLoader::GetCurrentLanguage().c_str()), u"de");
}

}  // namespace

}  // namespace startup_macros_test
