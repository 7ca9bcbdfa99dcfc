// The startup utility's routine objects, a table per family: versions,
// masks and addresses, files and folders, fonts, shortcuts, processes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/com/WinCom.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinInternetShortcut.h"
#include "platform/process/WinProcess.h"
#include "platform/security/WinSecurity.h"
#include "platform/shell/WinShellLink.h"
#include "platform/files/WinVersion.h"
#include "startup/StartupRoutines.h"
#include "tests/startup/StartupTestSupport.h"
#include "platform/windows/WinResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinStatusBar.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "tests/support/SeededMachine.h"
#include <fstream>

namespace startup_routines_test {

namespace {

using kqtest::W;

class StartupRoutinesTest : public testing::Test {
protected:
    void SetUp() override { CreateStartupRoutines(GetModuleHandleW(nullptr)); }
    void TearDown() override { DeleteStartupRoutines(); }
    _MISCRoutines& misc() { return *StartupMiscRoutines(); }
    _UIRoutines& ui() { return *StartupUIRoutines(); }
};

TEST_F(StartupRoutinesTest, VersionsFromTextsAndFiles) {
    const struct {
        const char16_t* text;
        DWORD value;
    } texts[] = {{u"5.167.12.0", (5u << 24) + (167u << 16) + (12u << 8)},
                 {u"5.167", 0},
                 {u"1.2.3", 0},
                 {u"1.2.3.4", 0x01020304u},
                 {u"255.255.255.255", 0xFFFFFFFFu}};
    for (const auto& test : texts) EXPECT_EQ(misc().ParseVersionText(test.text), test.value) << kqtest::N(test.text);

    kqtest::PutFile(u"C:\\v\\a.dll", "a");
    kqtest::PutFile(u"C:\\v\\b.dll", "b");
    kqtest::PutFile(u"C:\\v\\c.dll", "c");
    kqtest::PutFile(u"C:\\v\\d.dll", "d");
    PlatformRegisterFileVersionInfo(u"C:\\v\\a.dll", 0x00050001, 0x00020003, 0x0409, 1200, nullptr, 0);
    PlatformRegisterFileVersionInfo(u"C:\\v\\b.dll", 0x00050001, 0x00020003, 0x0409, 1200, nullptr, 0);
    PlatformRegisterFileVersionInfo(u"C:\\v\\c.dll", 0x00050001, 0x00020004, 0x0409, 1200, nullptr, 0);
    const struct {
        const char16_t* first;
        const char16_t* second;
        int result;
    } files[] = {{u"a.dll", u"b.dll", 1}, {u"a.dll", u"c.dll", 2}, {u"c.dll", u"a.dll", 4}, {u"a.dll", u"d.dll", 4},
                 {u"d.dll", u"a.dll", 2}, {u"d.dll", u"d.dll", 4}, {u"x.dll", u"y.dll", 0}, {u"x.dll", u"d.dll", 4},
                 {u"d.dll", u"x.dll", 2}};
    for (const auto& test : files) {
        EXPECT_EQ(misc().CompareFileVersions(test.first, u"C:\\v", test.second, u"C:\\v"), test.result)
            << kqtest::N(test.first) << " " << kqtest::N(test.second);
    }
    WCHAR text[32] = {};
    DWORD build = 0;
    EXPECT_EQ(misc().GetFileVersionText(u"C:\\v\\c.dll", text, 32, nullptr, nullptr, &build, nullptr), 1);
    EXPECT_EQ(std::u16string(text), u"5.1.2.4");
    EXPECT_EQ(build, 2u);
    EXPECT_EQ(misc().GetFileVersionText(u"C:\\v\\d.dll", text, 32, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(StartupRoutinesTest, MasksAndAddresses) {
    const struct {
        DWORD mask;
        bool valid;
    } masks[] = {{0xFFFFFF00u, true}, {0xFF00FF00u, false}, {0x7FFFFFFFu, false}, {0xFFFFFFFFu, true},
                 {0x80000000u, true}, {0u, false}};
    for (const auto& test : masks) EXPECT_EQ(misc().IsValidSubnetMask(test.mask), test.valid) << std::hex << test.mask;
    EXPECT_TRUE(misc().IsValidHostPart(0xC0A80105u, 0xFFFFFF00u));
    EXPECT_FALSE(misc().IsValidHostPart(0xC0A80100u, 0xFFFFFF00u));
    EXPECT_FALSE(misc().IsValidHostPart(0xFFFFFFFFu, 0u));

    const struct {
        const char16_t* name;
        int rule;
        bool valid;
        const char16_t* address;
    } names[] = {{u"192.168.1.0", 1, false, u"192.168.1.0"}, {u"192.168.1.0", 2, true, u"192.168.1.0"},
                 {u"", 1, true, u"127.0.0.1"},                {u"localhost", 1, true, u"127.0.0.1"},
                 {u"0.1.2.3", 2, false, u"0.1.2.3"},         {u"no-such-host.invalid", 1, false, u""}};
    for (const auto& test : names) {
        WCHAR address[64] = {};
        EXPECT_EQ(misc().ResolveHostAddress(test.name, address, sizeof(address), test.rule), test.valid)
            << kqtest::N(test.name);
        EXPECT_EQ(std::u16string(address), test.address) << kqtest::N(test.name);
    }
    WCHAR broadcast[260] = {};
    EXPECT_EQ(misc().ComputeBroadcastAddress(u"10.1.2.3", u"255.255.0.0", broadcast), 1);
    EXPECT_EQ(std::u16string(broadcast), u"10.1.255.255");
}

TEST_F(StartupRoutinesTest, FilesAndFolders) {
    kqtest::PutFile(u"C:\\f\\abc.txt", "abc");
    kqtest::PutFile(u"C:\\f\\empty.txt", "");
    DWORD sum = 0;
    EXPECT_EQ(misc().FileByteSum(u"C:\\f\\abc.txt", &sum), 0u);
    EXPECT_EQ(sum, 3u + 'a' + 'b' + 'c');
    EXPECT_EQ(misc().FileByteSum(u"C:\\f\\empty.txt", &sum), 13u);
    EXPECT_EQ(misc().FileByteSum(u"C:\\f\\missing.txt", &sum), 13u);

    WCHAR folder[8] = {};
    WCHAR name[64] = {};
    misc().SplitPath(u"C:\\f\\abc.txt", folder, sizeof(folder), name, sizeof(name));
    EXPECT_EQ(std::u16string(folder), u"C:\\f\\");
    EXPECT_EQ(std::u16string(name), u"abc.txt");
    EXPECT_TRUE(misc().FileExists(u"C:\\f\\abc.txt"));
    EXPECT_FALSE(misc().IsFileLocked(u"C:\\f\\abc.txt"));
    EXPECT_TRUE(misc().IsFileLocked(u"C:\\f\\missing.txt"));
    EXPECT_FALSE(misc().IsFolderEmpty(u"C:\\f\\"));

    EXPECT_TRUE(misc().CopyFilesByPattern(u"*.txt", u"C:\\f", u"C:\\g\\h", false, false));
    EXPECT_EQ(kqtest::GetFile(u"C:\\g\\h\\abc.txt"), "abc");
    EXPECT_FALSE(misc().CopyFilesByPattern(u"*.txt", u"C:\\f", u"C:\\g\\h", false, false)) << "targets exist";
    EXPECT_TRUE(misc().CopyFilesByPattern(u"abc.txt", u"C:\\f", u"C:\\g\\h", true, true));
    EXPECT_FALSE(misc().FileExists(u"C:\\f\\abc.txt")) << "the source deleted";
    EXPECT_FALSE(misc().CopyFilesByPattern(nullptr, u"C:\\f", u"C:\\g", false, false));

    kqtest::PutFile(u"C:\\t\\keep.dat", "k");
    kqtest::PutFile(u"C:\\t\\sub\\a.tmp", "a");
    kqtest::PutFile(u"C:\\t\\b.tmp", "b");
    EXPECT_EQ(misc().DeleteFolderTree(u"C:\\t", u"*.tmp"), 0);
    EXPECT_FALSE(misc().FileExists(u"C:\\t\\b.tmp"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\t\\sub"), INVALID_FILE_ATTRIBUTES) << "emptied, then removed";
    EXPECT_TRUE(misc().FileExists(u"C:\\t\\keep.dat")) << "the folder stays while it holds a file";

    WCHAR temporary[MAX_PATH] = {};
    EXPECT_EQ(misc().GetTempFolder(temporary, MAX_PATH), 1);
    EXPECT_NE(GetFileAttributesW(temporary), INVALID_FILE_ATTRIBUTES);
    WCHAR programs[MAX_PATH] = {};
    EXPECT_TRUE(misc().GetSpecialFolderPath(0x26, programs));
    EXPECT_FALSE(misc().GetSpecialFolderPath(0x7777, programs));

    EXPECT_EQ(misc().WriteMachineDword(u"Software\\Zelor\\Test", u"Count", 7), ERROR_SUCCESS);
    EXPECT_EQ(misc().ReadMachineDword(u"Software\\Zelor\\Test", u"Count"), 7u);
    EXPECT_EQ(misc().ReadMachineDword(u"Software\\Zelor\\Test", u"Missing"), 0u);
}

TEST_F(StartupRoutinesTest, SystemFactsAndAdministrators) {
    WCHAR code[4] = {};
    misc().GetLanguageCode(code, sizeof(code));
    EXPECT_EQ(std::u16string(code), u"ENU");
    EXPECT_EQ(misc().GetOSClass(), 6) << "Windows 7";
    EXPECT_TRUE(misc().Is64BitWindows());
    EXPECT_FALSE(misc().IsServerWindows(true));
    ASSERT_TRUE(PlatformSetProcessIdentity(u"buyer", u"OFFICE", TRUE));
    EXPECT_TRUE(misc().IsUserAdmin(544));
    ASSERT_TRUE(PlatformSetProcessIdentity(u"buyer", u"OFFICE", FALSE));
    EXPECT_FALSE(misc().IsUserAdmin(544));
    EXPECT_TRUE(misc().IsUserAdmin(545)) << "a user";
}

TEST_F(StartupRoutinesTest, ShortcutsAreReadBack) {
    ASSERT_TRUE(misc().CreateShortcut(u"C:\\Links\\Deep\\Guide", u"D:\\guide.pdf", u"D:\\", u"The guide"));
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    IShellLinkW* link = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               reinterpret_cast<void**>(&link)),
              S_OK);
    IPersistFile* file = nullptr;
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    ASSERT_EQ(file->Load(u"C:\\Links\\Deep\\Guide.lnk", 0), S_OK);
    WCHAR text[MAX_PATH] = {};
    link->GetPath(text, MAX_PATH, nullptr, 0);
    EXPECT_EQ(std::u16string(text), u"D:\\guide.pdf");
    link->GetDescription(text, MAX_PATH);
    EXPECT_EQ(std::u16string(text), u"The guide");
    file->Release();
    link->Release();
    CoUninitialize();
    EXPECT_TRUE(misc().DeleteShortcut(u"C:\\Links\\Deep\\Guide"));
    EXPECT_FALSE(misc().FileExists(u"C:\\Links\\Deep\\Guide.lnk"));

    ASSERT_TRUE(misc().CreateProgramsUrlShortcut(u"Zelor\\Support.url", u"https://support.zelor.example/"));
    WCHAR programs[MAX_PATH] = {};
    ASSERT_TRUE(misc().GetSpecialFolderPath(0x17, programs));
    EXPECT_EQ(kqtest::GetFile(std::u16string(programs) + u"\\Zelor\\Support.url"),
              "[InternetShortcut]\r\nURL=https://support.zelor.example/\r\n");
    ASSERT_TRUE(misc().CreateProgramsShortcut(u"Zelor\\Menu", u"D:\\Setup.exe", u"D:\\", u""));
    EXPECT_TRUE(misc().DeleteProgramsShortcut(u"Zelor\\Menu"));
}

TEST_F(StartupRoutinesTest, ProcessesStartWaitAndEnd) {
    const kqtest::Medium medium("startup");
    medium.Link(KQ_RECORDER, u"Tools\\Orchelan.exe");
    setenv("KQ_RECORDER_DELAY_MS", "300", 1);
    HANDLE process = nullptr;
    ASSERT_TRUE(misc().RunProcessAndWait(u"D:\\Tools\\Orchelan.exe", u"Orchelan.exe /a", 2, &process));
    ASSERT_NE(process, nullptr);
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0u) << "waited for";
    CloseHandle(process);
    EXPECT_FALSE(misc().RunProcessAndWait(u"D:\\Tools\\Missing.exe", nullptr, 2, nullptr));

    // Ends within the limit: 1; still running past it: terminated, 2.
    ASSERT_TRUE(misc().RunProcessAndWait(u"D:\\Tools\\Orchelan.exe", nullptr, 0, nullptr));
    Sleep(100);
    EXPECT_EQ(misc().KillProcessByName(u"orchelan.EXE", 5000, false), 1);
    setenv("KQ_RECORDER_DELAY_MS", "20000", 1);
    ASSERT_TRUE(misc().RunProcessAndWait(u"D:\\Tools\\Orchelan.exe", nullptr, 0, &process));
    Sleep(100);
    EXPECT_EQ(misc().KillProcessByName(u"Orchelan.exe", 100, false), 2);
    EXPECT_EQ(WaitForSingleObject(process, 5000), WAIT_OBJECT_0);
    CloseHandle(process);
    unsetenv("KQ_RECORDER_DELAY_MS");
    EXPECT_EQ(misc().KillProcessByName(u"Nothing.exe", 100, true), 0);
}

TEST_F(StartupRoutinesTest, FontsAndGeometry) {
    const HWND window = CreateWindowExW(0, u"STATIC", u"w", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                                        nullptr, nullptr);
    const HWND button = CreateWindowExW(0, u"BUTTON", u"Go", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, window, nullptr,
                                        nullptr, nullptr);
    const HFONT styled = ui().SetControlFont(button, -13, FW_NORMAL, 0, 0, 0);
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(font.lfUnderline, 1);
    const HFONT kept = ui().SetControlFont(button, -12, FW_BOLD, 2, 2, 2);
    GetObjectW(kept, sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfStrikeOut, 1);
    const HFONT plain = ui().SetControlFont(button, -12, FW_NORMAL, 1, 1, 2);
    GetObjectW(plain, sizeof(font), &font);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfStrikeOut, 1);
    EXPECT_EQ(ui().SetControlFont(nullptr, -12, FW_NORMAL, 2, 2, 2), nullptr);

    const POINT point{40, 50};
    EXPECT_EQ(ui().MoveWindowTo(window, &point, nullptr, false, true, false), 0);
    RECT placed = {};
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 100) << "the other axis kept";
    EXPECT_EQ(ui().MoveWindowTo(window, nullptr, nullptr, false, true, true), 13);
    EXPECT_EQ(ui().CenterWindowOn(window, nullptr, false, false), 13);
    int count = 0;
    EnumChildWindows(window, _UIRoutines::CountWindow, reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, 1);
    DestroyWindow(window);
    DeleteObject(styled);
    DeleteObject(kept);
    DeleteObject(plain);
}

}  // namespace

namespace {

std::u16string ClassOf(HWND window) {
    WCHAR name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

TEST_F(StartupRoutinesTest, PrintersStringsAndTheRestartPrompt) {
    WCHAR name[MAX_PATH] = {L'x'};
    misc().GetDefaultPrinterName(name, MAX_PATH);
    EXPECT_EQ(std::u16string(name), u"") << "no printer";
    ASSERT_EQ(kqtest::SeedMachine(kqtest::SeededMachineText()), "");
    ASSERT_TRUE(SetDefaultPrinterW(u"Office"));
    misc().GetDefaultPrinterName(name, MAX_PATH);
    EXPECT_EQ(std::u16string(name), u"Office");
    WCHAR driver[MAX_PATH] = {};
    EXPECT_EQ(misc().GetPrinterDriverName(u"Office", driver, MAX_PATH), 1);
    EXPECT_EQ(std::u16string(driver), u"Zelor Universal");
    EXPECT_EQ(misc().GetPrinterDriverName(u"Absent", driver, MAX_PATH), 1);
    EXPECT_EQ(std::u16string(driver), u"");

    PlatformRegisterStringResource(GetModuleHandleW(nullptr), 4711, u"A string of the program");
    LPWSTR copy = misc().LoadStringCopy(GetModuleHandleW(nullptr), 4711);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy), u"A string of the program");
    delete[] copy;
    EXPECT_EQ(misc().LoadStringCopy(GetModuleHandleW(nullptr), 4712), nullptr);

    PlatformResetMessageBoxes();
    PlatformQueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(misc().ShowRestartDialog(nullptr, u"The driver is installed.", 0x2), 1);
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    std::ifstream requests(PlatformMachineRoot() + "/shutdown-requests");
    std::string line;
    EXPECT_TRUE(std::getline(requests, line));
    EXPECT_EQ(line, "0x2 0x0");
    EXPECT_TRUE(misc().IsFileOrPrintSharingEnabled(true)) << "beyond the Windows 9x family";
}

TEST_F(StartupRoutinesTest, NewerFilesAndProgramTypes) {
    kqtest::PutFile(u"C:\\src\\new.dll", "new");
    kqtest::PutFile(u"C:\\src\\old.dll", "old");
    kqtest::PutFile(u"C:\\dst\\new.dll", "was");
    kqtest::PutFile(u"C:\\dst\\old.dll", "was");
    PlatformRegisterFileVersionInfo(u"C:\\src\\new.dll", 0x00020000, 0, 0x0409, 1200, nullptr, 0);
    PlatformRegisterFileVersionInfo(u"C:\\dst\\new.dll", 0x00010000, 0, 0x0409, 1200, nullptr, 0);
    PlatformRegisterFileVersionInfo(u"C:\\src\\old.dll", 0x00010000, 0, 0x0409, 1200, nullptr, 0);
    PlatformRegisterFileVersionInfo(u"C:\\dst\\old.dll", 0x00020000, 0, 0x0409, 1200, nullptr, 0);
    EXPECT_TRUE(misc().CopyNewerFilesByPattern(u"*.dll", u"C:\\src", u"C:\\dst", false));
    EXPECT_EQ(kqtest::GetFile(u"C:\\dst\\new.dll"), "new") << "the newer source replaces";
    EXPECT_EQ(kqtest::GetFile(u"C:\\dst\\old.dll"), "was") << "an older source is left";
    EXPECT_EQ(misc().GetExecutableType(u"C:\\src\\new.dll"), 0u);
}

TEST_F(StartupRoutinesTest, ControlsTooltipsAndBitmaps) {
    const HWND window = CreateWindowExW(0, u"STATIC", u"w", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                        nullptr, nullptr);
    const HWND status = ui().CreateStatusBar(u"Ready", WS_VISIBLE, window, 7);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(ClassOf(status), u"msctls_statusbar32");
    EXPECT_EQ(GetDlgCtrlID(status), 7);
    const HWND list = ui().CreateListView(LVS_REPORT, 0, window, 8);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ClassOf(list), u"SysListView32");

    _TOOLTIPS* tips = ui().CreateTooltips();
    WCHAR text[] = u"The exit";
    tips->AddTool(window, status, text);
    EXPECT_TRUE(tips->Tools().empty()) << "inactive before Create";
    tips->Create(window, GetModuleHandleW(nullptr), text);
    ASSERT_TRUE(tips->IsActive());
    tips->AddTool(window, status, text);
    ASSERT_EQ(tips->Tools().size(), 1u);
    EXPECT_EQ(tips->Tools()[0].uFlags, TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS);
    EXPECT_EQ(SendMessageW(tips->Control(), TTM_GETMAXTIPWIDTH, 0, 0), 200);
    NMTTDISPINFOW info = {};
    info.hdr.code = static_cast<UINT>(TTN_GETDISPINFOW);
    tips->OnGetDispInfo(&info.hdr);
    EXPECT_EQ(info.hinst, GetModuleHandleW(nullptr));

    // A bitmap file read whole whose header states its size; others none.
    const int stride = 4;
    std::string file(14 + 40 + stride, '\0');
    auto put32 = [&](size_t at, int value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<int>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 1);
    put32(22, 1);
    file[26] = 1;
    file[28] = 24;
    file[54] = static_cast<char>(255);
    kqtest::PutFile(u"C:\\b\\good.bmp", file);
    kqtest::PutFile(u"C:\\b\\long.bmp", file + "tail");
    const HBITMAP bitmap = ui().LoadBitmapFile(u"C:\\b\\good.bmp", window);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(ui().LoadBitmapFile(u"C:\\b\\long.bmp", window), nullptr) << "the header's size is not the file's";
    EXPECT_EQ(ui().LoadBitmapFile(u"C:\\b\\missing.bmp", window), nullptr);
    const RECT area{0, 0, 20, 10};
    const HDC dc = GetDC(window);
    EXPECT_EQ(ui().DrawBitmapInto(dc, bitmap, nullptr, nullptr, &area, true, true), 0);
    EXPECT_EQ(GetPixel(dc, 15, 5), RGB(0, 0, 255)) << "stretched over the rectangle";
    EXPECT_EQ(ui().DrawBitmapInto(dc, bitmap, nullptr, nullptr, nullptr, true, true), 13);
    ReleaseDC(window, dc);
    DeleteObject(bitmap);

    // A text too long for its control is shortened, its tip keeps it whole.
    const HWND label = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 40, 16, window, nullptr,
                                       nullptr, nullptr);
    WCHAR longText[128] = u"A very long label that cannot fit && more";
    WCHAR tipText[128] = {};
    TOOLINFOW tip = {};
    EXPECT_TRUE(misc().FitWindowText(window, label, longText, -1, true, true, &tip, tipText, true));
    EXPECT_NE(std::u16string(longText), u"A very long label that cannot fit && more");
    EXPECT_EQ(std::u16string(tipText), u"A very long label that cannot fit & more");
    EXPECT_EQ(tip.hwnd, window);
    WCHAR shortText[8] = u"Hi";
    EXPECT_FALSE(misc().FitWindowText(window, label, shortText, -1, true, false, nullptr, nullptr, false));
    DestroyWindow(window);
}

}  // namespace

}  // namespace startup_routines_test
