// The startup menu's window played in process: hover and click, the key
// combination that shows a command, the filters, the actions, the shut-down
// and minimise windows, the fonts by language and the About box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/PlatformDebug.h"
#include "platform/system/PlatformRecords.h"
#include "platform/shell/PlatformShellRequests.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/security/WinSecurity.h"
#include "platform/files/WinVersion.h"
#include "startup/StartupFonts.h"
#include "startup/StartupLanguages.h"
#include "startup/StartupMacros.h"
#include "startup/StartupWindow.h"
#include "startup/UtilityManager.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/startup/StartupTestSupport.h"

namespace startup_window_test {

namespace {

using kqtest::StartupClassXml;
using kqtest::StartupEntryXml;
using kqtest::StartupFolder;
using kqtest::StartupGlobals;

constexpr DWORD kWait = 5000;

std::u16string TextOf(HWND window) {
    WCHAR text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// Paints what waits to be painted (the buttons), for the pictures.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

void Screenshot(HWND window, const std::string& name) {
    Pump();
    kqtest::PageScreenshot(window, name);
}

LPARAM At(int x, int y) { return static_cast<LPARAM>((static_cast<unsigned>(y) << 16) | static_cast<unsigned>(x)); }

class StartupWindowTest : public testing::Test {
protected:
    // The window for a definition; false when CreateStartupWindow ended the start.
    // foreground: made the foreground window as a test of the window alone
    // wants it; false leaves that to the window manager.
    bool Open(const std::string& content, bool foreground = true) {
        folder.Definition(content);
        document = folder.Open();
        SetStartupDefinitionDocument(document.get());
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        RegisterStartupResources(instance);
        RegisterStartupWindowClass(instance);
        BuildStartupLanguageTable();
        ReadModelNames(*document);
        const bool shown = CreateStartupWindow(instance, SW_SHOW, *document);
        if (shown && foreground) SetForegroundWindow(Main());
        return shown;
    }
    void TearDown() override {
        if (StartupData().mainWindow != nullptr) DestroyWindow(StartupData().mainWindow);
        StartupData().mainWindow = nullptr;
        SetStartupDefinitionDocument(nullptr);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    static HWND Main() { return StartupData().mainWindow; }
    static void Move(int x, int y) { SendMessageW(Main(), WM_MOUSEMOVE, 0, At(x, y)); }
    static void Click(int x, int y) { SendMessageW(Main(), WM_LBUTTONDOWN, 1, At(x, y)); }
    // The middle of entry m's label.
    static void ClickEntry(int m) { Click(100, 100 + 35 * m); }
    static std::u16string Description() {
        const DataBin& bin = StartupData();
        return std::u16string(bin.entries[bin.hoverIndex].description.c_str());
    }

    StartupFolder folder;
    std::unique_ptr<StartupDocument> document;
};

std::string Entries(int count) {
    std::string entries;
    for (int m = 0; m < count; ++m) {
        entries += StartupEntryXml("Entry " + std::to_string(m), "Open URL", "https://example.test/" + std::to_string(m),
                                   "NA", "Describes entry " + std::to_string(m));
    }
    return entries;
}

TEST_F(StartupWindowTest, HoverFollowsThePointerAndTheDescriptionRests) {
    ASSERT_TRUE(Open("<DirectoryLevel>2</DirectoryLevel>" + StartupGlobals(0) +
                     StartupClassXml("Startup", Entries(3), "<LinkMenuClassROTitle>40614</LinkMenuClassROTitle>")));
    EXPECT_EQ(TextOf(Main()), u"Zelor Printer Software");
    EXPECT_EQ(Description(), u"Point at an item to read what it does.") << "before the first hover";
    Screenshot(Main(), "resting-first");
    const struct {
        int x;
        int y;
        int hover;  // -1: the resting description
        const char16_t* description;
    } moves[] = {
        {100, 100, 0, u"Describes entry 0"},
        {100, 117, 0, u"Describes entry 0"},  // the overlap: the lower-numbered entry
        {100, 130, 1, u"Describes entry 1"},
        {100, 117, 0, u"Describes entry 0"},  // back on the overlap: entry 0 again
        {21, 100, -1, u"Language"},           // on the edge: not inside
        {300, 300, -1, u"Language"},
        {618, 185, 2, u"Describes entry 2"},
        {100, 190, -1, u"Language"},  // entry 2's bottom edge is outside it
    };
    for (const auto& move : moves) {
        Move(move.x, move.y);
        const DataBin& bin = StartupData();
        EXPECT_EQ(bin.hoverIndex, move.hover < 0 ? bin.restingIndex : move.hover) << move.x << "," << move.y;
        EXPECT_EQ(Description(), move.description) << move.x << "," << move.y;
        const HCURSOR expected = move.hover < 0 ? LoadCursorW(nullptr, IDC_ARROW)
                                                : LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(104));
        EXPECT_NE(expected, nullptr);
        EXPECT_EQ(GetCursor(), expected) << "the pointer over an entry is cursor 104";
        if (move.y == 185) Screenshot(Main(), "hover");
    }
    Move(300, 300);
    Screenshot(Main(), "resting");
}

TEST_F(StartupWindowTest, AClickRunsTheEntryOnlyInTheForegroundAndNotWithTheKeys) {
    ASSERT_TRUE(Open("<DirectoryLevel>2</DirectoryLevel>" + StartupGlobals() +
                     StartupClassXml("Startup", Entries(2))));
    PlatformResetHelpAndShellRecords();
    const HWND other = CreateWindowExW(0, u"STATIC", u"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                       nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    ClickEntry(0);
    EXPECT_TRUE(PlatformShellOpenRecords().empty()) << "a click elsewhere's foreground only activates";
    SetForegroundWindow(Main());
    ClickEntry(0);
    ASSERT_EQ(PlatformShellOpenRecords().size(), 1u);
    EXPECT_EQ(PlatformShellOpenRecords()[0].url, u"https://example.test/0");

    PlatformResetMessageBoxes();
    for (WPARAM key : {VK_CONTROL, VK_SHIFT, VK_BACK}) SendMessageW(Main(), WM_KEYDOWN, key, 0);
    ClickEntry(1);
    EXPECT_EQ(PlatformShellOpenRecords().size(), 1u) << "nothing started";
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"URL");
    EXPECT_EQ(boxes[0].text,
              u"You are about the open the following:\n\nhttps://example.test/1\n\nPress Ctrl + C to copy this message.");
    EXPECT_EQ(boxes[0].owner, Main());
    // The combination is cleared by the click, and by any key released.
    ClickEntry(1);
    EXPECT_EQ(PlatformShellOpenRecords().size(), 2u);
    for (WPARAM key : {VK_CONTROL, VK_SHIFT, VK_BACK}) SendMessageW(Main(), WM_KEYDOWN, key, 0);
    SendMessageW(Main(), WM_KEYUP, 'A', 0);
    ClickEntry(1);
    EXPECT_EQ(PlatformShellOpenRecords().size(), 3u);
    DestroyWindow(other);
}

// The menu as its user meets it: shown, it is the foreground window and
// follows the pointer; behind another window, a click brings it forward and
// runs the entry clicked.
TEST_F(StartupWindowTest, TheShownMenuFollowsThePointerAndAClickBringsItForward) {
    ASSERT_TRUE(Open("<DirectoryLevel>2</DirectoryLevel>" + StartupGlobals(0) + StartupClassXml("Startup", Entries(3)),
                     false));
    PlatformResetHelpAndShellRecords();
    EXPECT_EQ(GetForegroundWindow(), Main());
    ASSERT_TRUE(PlatformMoveMouse(Main(), POINT{100, 100}));
    PlatformPumpMessagesUntilIdle(2000);
    EXPECT_EQ(StartupData().hoverIndex, 0);
    EXPECT_EQ(Description(), u"Describes entry 0");
    Screenshot(Main(), "pointer-on-entry-0");

    const HWND other = CreateWindowExW(0, u"STATIC", u"Other", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr,
                                       nullptr);
    ShowWindow(other, SW_SHOW);
    ASSERT_EQ(GetForegroundWindow(), other);
    POINT second{100, 135};
    ASSERT_TRUE(PlatformClick(Main(), &second));
    PlatformPumpMessagesUntilIdle(2000);
    EXPECT_EQ(GetForegroundWindow(), Main());
    ASSERT_EQ(PlatformShellOpenRecords().size(), 1u);
    EXPECT_EQ(PlatformShellOpenRecords()[0].url, u"https://example.test/1");
    DestroyWindow(other);
}

// Entries past the seventh would lie on the description area and under the
// buttons: they are refused, the seven shown stay readable above it.
TEST_F(StartupWindowTest, EntriesThatDoNotFitAboveTheDescriptionAreRefused) {
    for (int count : {7, 8, 19}) {
        SCOPED_TRACE(count);
        PlatformClearDebugOutput();
        ASSERT_TRUE(Open("<DirectoryLevel>2</DirectoryLevel>" + StartupGlobals(0) +
                         StartupClassXml("Startup", Entries(count))));
        const DataBin& bin = StartupData();
        EXPECT_EQ(bin.lastEntry, 6);
        const RECT& description = bin.rectangles[kStartupDescriptionArea];
        RECT button{};
        GetWindowRect(GetDlgItem(Main(), 2002), &button);
        MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&button), 2);
        for (int m = 0; m <= bin.lastEntry; ++m) {
            EXPECT_LE(bin.rectangles[m].bottom, description.top) << "entry " << m;
            EXPECT_LT(bin.rectangles[m].bottom, button.top) << "entry " << m;
        }
        for (int m = bin.lastEntry + 1; m < kStartupEntrySlots; ++m) EXPECT_EQ(bin.entries[m].enabled, 0) << m;
        bool named = false;
        for (const std::u16string& line : PlatformRecentDebugOutput()) {
            if (line.find(u"only the first 7 fit above the description") != std::u16string::npos) named = true;
        }
        EXPECT_EQ(named, count > 7);
        // The seventh entry follows the pointer; the place of an eighth is
        // empty space, where the description rests.
        Move(100, 100 + 35 * 6);
        EXPECT_EQ(Description(), u"Describes entry 6");
        Screenshot(Main(), "entries-" + std::to_string(count));
        Move(100, 100 + 35 * 7);
        EXPECT_EQ(bin.hoverIndex, bin.restingIndex);
        DestroyWindow(Main());
        StartupData().mainWindow = nullptr;
    }
}

TEST_F(StartupWindowTest, FiltersByWindowsVersion) {
    const struct {
        const char16_t* filter;
        const char* windows;
        bool allowed;
    } cases[] = {
        {u"NA", "4.10.2222 9x", true},        {u"95-Only", "4.10.2222 9x", false},
        {u"98-Better", "4.10.2222 9x", true}, {u"95-Only", "4.0.950 9x", true},
        {u"9X-ALL", "6.1.7601 x64", false},   {u"NT-2000", "4.0.1381 x86", true},
        {u"NT4-Only", "4.0.1381 x86", true},  {u"NT4-Only", "5.1.2600 x86", false},
        {u"2000-Better", "6.0.6002 x64", true}, {u"2000-Better", "4.0.1381 x86", false},
        {u"Vista-Only", "6.0.6002 x64", false}, {u"na", "6.1.7601 x64", false},
    };
    for (const auto& test : cases) {
        setenv("KQ_WINDOWS_VERSION", test.windows, 1);
        PlatformResetWindowsVersion();
        EXPECT_EQ(StartupFilterAllows(CZString(test.filter)), test.allowed)
            << kqtest::N(test.filter) << " on " << test.windows;
    }
    PlatformResetWindowsVersion();
}

TEST_F(StartupWindowTest, TheActionsOfTheEntries) {
    kqtest::PutFile(u"D:\\Docs\\guide.pdf", "%PDF");
    const std::string main =
        StartupEntryXml("Guide", "Open Document", "!CDRootPath!\\Docs\\guide.pdf") +
        StartupEntryXml("Web", "Open URL", "https://support.zelor.example/!L10NHYPERLINK!") +
        StartupEntryXml("Folder", "Open Explorer", "!CDRootPath!\\Docs") +
        StartupEntryXml("Manager", "Open EXE", ".\\Orchelan.exe|/setup") +
        StartupEntryXml("Notice", "MessageBox", "MB_OK-MB_ICONINFORMATION,NoticeCaption,NoticeText") +
        StartupEntryXml("Quiet", "MessageBox", "MB_OK,NoticeCaption,NoticeText") +
        StartupEntryXml("More", "Change XML Stream", "Documents");
    // The seven entries a class shows: the rest in the second class.
    const std::string more = StartupEntryXml("Exit", "Exit Program", "none") +
                             StartupEntryXml("Nothing", "Open Sesame", "x") +
                             StartupEntryXml("Old", "Open URL", "https://old.example/", "95-Only");
    folder.medium().Link(KQ_RECORDER, kqtest::kStartupFolderBelowRoot + u"\\Orchelan.exe");
    ASSERT_TRUE(Open("<DirectoryLevel>2</DirectoryLevel>" + StartupGlobals() +
                     "<NoticeCaption>Notice</NoticeCaption><NoticeText>Read the notes.</NoticeText>" +
                     StartupClassXml("Startup", main) + StartupClassXml("Documents", more,
                                                                        "<LinkMenuClassTitle>40614</LinkMenuClassTitle>")));
    ASSERT_TRUE(PlatformSetProcessIdentity(u"buyer", u"OFFICE", FALSE));
    PlatformResetHelpAndShellRecords();
    PlatformResetShellRequests();
    PlatformResetMessageBoxes();
    for (int m = 0; m < 6; ++m) ClickEntry(m);
    const auto requests = PlatformShellRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].verb, u"open");
    EXPECT_EQ(requests[0].file, u"D:\\Docs\\guide.pdf");
    EXPECT_EQ(requests[1].verb, u"explore");
    EXPECT_EQ(requests[1].file, u"D:\\Docs");
    EXPECT_EQ(requests[2].verb, u"runas") << "the manager for a user who is no administrator";
    EXPECT_EQ(requests[2].file, kqtest::kStartupFolder + u"\\Orchelan.exe");
    EXPECT_EQ(requests[2].parameters, u"/setup");
    ASSERT_EQ(PlatformShellOpenRecords().size(), 1u);
    EXPECT_EQ(PlatformShellOpenRecords()[0].url, u"https://support.zelor.example/english");
    for (int waited = 0; waited < 5000 && PlatformReadRecords("programs").empty(); waited += 20) Sleep(20);
    ASSERT_EQ(PlatformReadRecords("programs").size(), 1u) << "started as the caller";
    auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u) << "the notice with its one style";
    EXPECT_EQ(boxes[0].caption, u"Notice");
    EXPECT_EQ(boxes[0].text, u"Read the notes.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

    ClickEntry(6);
    EXPECT_EQ(StartupData().lastEntry, 2) << "the class Documents";
    EXPECT_EQ(TextOf(Main()), u"Language");
    ClickEntry(1);  // an unknown action: nothing
    ClickEntry(2);
    boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u) << "the refused entry";
    EXPECT_EQ(boxes[1].caption, u"Not Available");
    EXPECT_EQ(boxes[1].owner, nullptr);
    EXPECT_EQ(boxes[1].type & MB_ICONQUESTION, static_cast<UINT>(MB_ICONQUESTION));
    EXPECT_EQ(PlatformShellOpenRecords().size(), 1u) << "nothing opened by them";
    ClickEntry(0);
    MSG message = {};
    bool quit = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) quit = quit || message.message == WM_QUIT;
    EXPECT_TRUE(quit) << "Exit Program ends the loop";

    // An administrator's manager opens without elevation.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"buyer", u"OFFICE", TRUE));
    StartupData().menuClass = u"Startup";
    ReadStartupDefinition(StartupData(), *document);
    PlatformResetShellRequests();
    ClickEntry(3);
    EXPECT_TRUE(PlatformShellRequests().empty());
}

TEST_F(StartupWindowTest, AShutDownWindowEndsTheStartAndAMinimiseWindowMinimisesLater) {
    const HWND busy = CreateWindowExW(0, u"STATIC", u"Busy Tool", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                      nullptr, nullptr, nullptr, nullptr);
    const std::string lists =
        "<ModelName1>a</ModelName1><ModelName2>b</ModelName2><ProductBanner>2</ProductBanner>"
        "<BackGroundBitmap/>";
    EXPECT_FALSE(Open(lists + "<IfWindowIsRunningShutDown>2</IfWindowIsRunningShutDown>"
                              "<IfWindowIsRunningShutDownString>Absent</IfWindowIsRunningShutDownString>"
                              "<IfWindowIsRunningShutDownString>Busy Tool</IfWindowIsRunningShutDownString>"
                              "<IfWindowIsRunningMinimize>0</IfWindowIsRunningMinimize>" +
                      StartupClassXml("Startup", Entries(1))));
    EXPECT_FALSE(IsWindowVisible(Main())) << "never shown";
    DestroyWindow(Main());
    StartupData().mainWindow = nullptr;

    ASSERT_TRUE(Open(lists + "<IfWindowIsRunningShutDown>0</IfWindowIsRunningShutDown>"
                             "<IfWindowIsRunningMinimize>1</IfWindowIsRunningMinimize>"
                             "<IfWindowIsRunningMinimizeString>Busy Tool</IfWindowIsRunningMinimizeString>" +
                     StartupClassXml("Startup", Entries(1))));
    const DWORD shown = GetTickCount();
    EXPECT_TRUE(IsWindowVisible(Main()));
    EXPECT_FALSE(IsIconic(Main())) << "shown first";
    MSG message = {};
    while (!IsIconic(Main()) && GetTickCount() - shown < 5000) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(10);
    }
    EXPECT_TRUE(IsIconic(Main()));
    EXPECT_GE(GetTickCount() - shown, 700u) << "minimised by the timer";
    DestroyWindow(busy);
}

// Windows 95 gets the system's Add Printer wizard instead of the menu.
TEST_F(StartupWindowTest, Windows95OpensTheAddPrinterWizardInstead) {
    setenv("KQ_WINDOWS_VERSION", "4.0.950 9x", 1);
    PlatformResetWindowsVersion();
    EXPECT_FALSE(Open(StartupGlobals() + StartupClassXml("Startup", Entries(1))));
    EXPECT_EQ(Main(), nullptr) << "no window made";
    setenv("KQ_WINDOWS_VERSION", "4.10.2222 9x", 1);
    PlatformResetWindowsVersion();
    EXPECT_TRUE(Open(StartupGlobals() + StartupClassXml("Startup", Entries(1)))) << "Windows 98 shows the menu";
}

TEST_F(StartupWindowTest, TheAboutButtonIsOneUnitSmallerInItalian) {
    kqtest::PutFile(u"D:\\Windows Utilities\\LanguageFiles\\it\\kqtxt.dll", "204\tInformazioni...\n42500\tMenu\n");
    ASSERT_TRUE(TextResourceLoader::Initialize(CZString(u"D:\\Windows Utilities\\LanguageFiles\\it\\kqtxt.dll"), true));
    ASSERT_TRUE(Open("<DirectoryLevel>2</DirectoryLevel>" + StartupGlobals() + StartupClassXml("Startup", Entries(1))));
    auto height = [](int id) {
        LOGFONTW font = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(Main(), id), WM_GETFONT, 0, 0)), sizeof(font), &font);
        return font.lfHeight;
    };
    EXPECT_EQ(height(kAboutButton), -12);
    EXPECT_EQ(height(kExitButton), -13);
    EXPECT_EQ(TextOf(GetDlgItem(Main(), kAboutButton)), u"Informazioni...");
    LOGFONTW entry = {};
    GetObjectW(StartupData().entryFont, sizeof(entry), &entry);
    EXPECT_EQ(entry.lfHeight, -MulDiv(10, GetDeviceCaps(GetDC(nullptr), LOGPIXELSY), 72)) << "10 points but in English";
    EXPECT_EQ(std::u16string(entry.lfFaceName), u"Zelor Sans Bold");
    HideLanguageButtonWhenAlone(CZString(u"D:"));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(Main(), kLanguageButton))) << "two languages";
    DeleteFileW(u"D:\\Windows Utilities\\LanguageFiles\\it\\kqtxt.dll");
    HideLanguageButtonWhenAlone(CZString(u"D:"));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(Main(), kLanguageButton)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Main(), kLanguageButton)));
}

TEST_F(StartupWindowTest, TheAboutBoxAndTheLanguageDialogOverTheMenu) {
    ASSERT_TRUE(Open("<DirectoryLevel>2</DirectoryLevel>" + StartupGlobals(0) + StartupClassXml("Startup", Entries(2))));
    Screenshot(Main(), "menu");
    PlatformScriptedUser about([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"About", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        kqtest::PageScreenshot(dialog, "about");
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, 2)));
    });
    SendMessageW(Main(), WM_COMMAND, kAboutButton, 0);
    EXPECT_EQ(about.Finish(), "");
    PlatformScriptedUser language([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Language", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        kqtest::PageScreenshot(dialog, "language");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(Main(), WM_COMMAND, kLanguageButton, 0);
    EXPECT_EQ(language.Finish(), "");
    PlatformResetShellRequests();
    SendMessageW(Main(), WM_COMMAND, kBrowseButton, 0);
    ASSERT_EQ(PlatformShellRequests().size(), 1u);
    EXPECT_EQ(PlatformShellRequests()[0].verb, u"explore");
    EXPECT_EQ(PlatformShellRequests()[0].file, u"D:");
}

// Menu 109 is among the program's resources (File with Exit 105, Help with
// About 104), the window is made without it, and its commands are the
// window's: About opens the About box, Exit ends the window.
TEST_F(StartupWindowTest, Menu109HoldsExitAndAboutAndIsNotTheWindowsMenu) {
    ASSERT_TRUE(Open("<DirectoryLevel>2</DirectoryLevel>" + StartupGlobals(0) + StartupClassXml("Startup", Entries(2))));
    EXPECT_EQ(GetMenu(Main()), nullptr) << "not attached to the window";
    const HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(109));
    ASSERT_NE(menu, nullptr);
    const struct {
        const char16_t* title;
        const char16_t* item;
        UINT command;
    } levels[] = {{u"&File", u"E&xit", 105}, {u"&Help", u"&About...", 104}};
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    for (int i = 0; i < 2; ++i) {
        WCHAR text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::u16string(text), levels[i].title);
        const HMENU sub = GetSubMenu(menu, i);
        ASSERT_NE(sub, nullptr) << i;
        ASSERT_EQ(GetMenuItemCount(sub), 1);
        EXPECT_EQ(GetMenuItemID(sub, 0), levels[i].command);
        GetMenuStringW(sub, 0, text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::u16string(text), levels[i].item);
    }

    PlatformScriptedUser about([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"About", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, 2)));
    });
    PlatformQueueMenuPick(104);
    ASSERT_TRUE(TrackPopupMenu(GetSubMenu(menu, 1), 0, 0, 0, 0, Main(), nullptr));
    Pump();
    EXPECT_EQ(about.Finish(), "");
    EXPECT_TRUE(IsWindow(Main()));
    PlatformQueueMenuPick(105);
    ASSERT_TRUE(TrackPopupMenu(GetSubMenu(menu, 0), 0, 0, 0, 0, Main(), nullptr));
    Pump();
    EXPECT_FALSE(IsWindow(Main())) << "Exit destroys the window";
    StartupData().mainWindow = nullptr;
    DestroyMenu(menu);
}

}  // namespace

namespace {

TEST(StartupFontsTest, FacesAndSizesByLanguage) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const struct {
        const char16_t* language;
        int entryPoints;
        int descriptionPoints;
        const char16_t* entryFace;
        const char16_t* descriptionFace;
    } cases[] = {
        {u"en-us", 12, 10, u"Zelor Sans Bold", u"MS Shell Dlg"},
        {u"de", 10, 9, u"Zelor Sans Bold", u"MS Shell Dlg"},
        {u"ko", 10, 9, u"\uAD74\uB9BC", u"\uAD74\uB9BC"},
        {u"ja", 10, 9, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"},
        {u"zh-chs", 10, 9, u"\u5B8B\u4F53", u"\u5B8B\u4F53"},
        {u"zh-cht", 10, 9, u"\u7D30\u660E\u9AD4", u"\u7D30\u660E\u9AD4"},
        {u"EN-US", 10, 9, u"Zelor Sans Bold", u"MS Shell Dlg"},  // codes compare exactly
    };
    for (const auto& test : cases) {
        DataBin bin;
        CreateStartupFonts(bin, CZString(test.language));
        LOGFONTW entry = {};
        LOGFONTW description = {};
        GetObjectW(bin.entryFont, sizeof(entry), &entry);
        GetObjectW(bin.descriptionFont, sizeof(description), &description);
        EXPECT_EQ(entry.lfHeight, -MulDiv(test.entryPoints, dpi, 72)) << kqtest::N(test.language);
        EXPECT_EQ(description.lfHeight, -MulDiv(test.descriptionPoints, dpi, 72)) << kqtest::N(test.language);
        EXPECT_EQ(std::u16string(entry.lfFaceName), test.entryFace) << kqtest::N(test.language);
        EXPECT_EQ(std::u16string(description.lfFaceName), test.descriptionFace) << kqtest::N(test.language);
        EXPECT_EQ(entry.lfUnderline, 1);
        EXPECT_EQ(description.lfUnderline, 0);
        EXPECT_EQ(entry.lfWeight, FW_BOLD);
    }
}

}  // namespace

namespace {

// The manager's verb for a user who is no administrator, by the Windows the
// routine objects classify at their creation (once a process): "runas" from
// Windows Vista on, "open" on Windows XP.
void ManagerOpenedOn(const char* windows, const char16_t* verb) {
    setenv("KQ_WINDOWS_VERSION", windows, 1);
    PlatformResetWindowsVersion();
    kqtest::StartupFolder folder;
    folder.medium().Link(KQ_RECORDER, kqtest::kStartupFolderBelowRoot + u"\\Orchelan.exe");
    folder.Definition(StartupGlobals() + StartupClassXml("Startup", StartupEntryXml("Manager", "Open EXE", ".\\Orchelan.exe")));
    std::unique_ptr<StartupDocument> document = folder.Open();
    SetStartupDefinitionDocument(document.get());
    DataBin& bin = StartupData();
    bin.programFolder = kqtest::kStartupFolder.c_str();
    bin.menuClass = u"Startup";
    ASSERT_TRUE(ReadStartupDefinition(bin, *document));
    ASSERT_TRUE(PlatformSetProcessIdentity(u"buyer", u"OFFICE", FALSE));
    PlatformResetShellRequests();
    StartupUtility().ExecuteLinkAction(0);
    for (int waited = 0; waited < 5000 && PlatformReadRecords("programs").empty(); waited += 20) Sleep(20);
    EXPECT_EQ(PlatformReadRecords("programs").size(), 1u) << "the manager started";
    const auto requests = PlatformShellRequests();
    if (verb == nullptr) {
        EXPECT_TRUE(requests.empty()) << windows;
    } else {
        ASSERT_EQ(requests.size(), 1u) << windows;
        EXPECT_EQ(requests[0].verb, verb);
    }
    SetStartupDefinitionDocument(nullptr);
}

TEST(StartupManagerTest, IsElevatedOnVistaForAUser) { ManagerOpenedOn("6.0.6002 x64", u"runas"); }

TEST(StartupManagerTest, IsOpenedOnWindowsXpForAUser) { ManagerOpenedOn("5.1.2600 x86", nullptr); }

}  // namespace

}  // namespace startup_window_test
