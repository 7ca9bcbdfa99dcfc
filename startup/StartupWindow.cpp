/*
 * Runs the startup menu from its first step to its exit code. RunStartupUtility prepares the
 * routine objects, the definition document, the language, the macros and the resources in an order
 * where later steps need earlier ones, then makes the window and pumps messages until it is
 * destroyed. StartupWindowProc passes pointer moves, clicks and commands to small handlers. These
 * share the record from StartupData: its rectangles tell what lies under the pointer, its hover
 * fields what has to be repainted. Running an entry, painting and the about box are left to
 * StartupUtility.
 */
#include "startup/StartupWindow.h"

#include <cstdlib>
#include <exception>

#include "platform/windows/WinAccelerator.h"
#include "platform/windows/WinCursor.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinIcon.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinResource.h"
#include "platform/shell/WinShell.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/files/WinVersion.h"
#include "startup/DataBin.h"
#include "startup/StartupFonts.h"
#include "startup/StartupLanguages.h"
#include "startup/StartupMacros.h"
#include "startup/StartupResources.h"
#include "startup/StartupRoutines.h"
#include "startup/UtilityManager.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

// The pictures drawn by resources/Pictures.txt (generated).
void RegisterStartupPictures(HMODULE module);

namespace {

// The keys seen going down in the main window; all three together make a click show an entry's
// command instead of running it.
struct KeyFlags {
    bool backspace = false;
    bool shift = false;
    bool control = false;
};
KeyFlags g_keys;

// F1 and Alt+/ send command 104: flags, key, command, padding; the last
// entry marked 0x80.
const WORD kAccelerators109[] = {FVIRTKEY | FNOINVERT, 0x70, 104, 0, 0x80 | FVIRTKEY | FALT | FNOINVERT, 0xBF, 104, 0};

// text is the string identifier given to TextResourceLoader. Top, width and height are the same
// for each button and stand in CreateButtons.
struct ButtonRow {
    int id;
    int left;
    UINT text;
};
// Created in this order.
const ButtonRow kButtons[] = {{kLanguageButton, 7, 40616}, {kBrowseButton, 127, 40985}, {kAboutButton, 247, 204},
                              {kExitButton, 517, 207}};

// Has room for 99 characters and the terminator; if the string is not found, the zeroed buffer
// gives an empty name.
CZString ClassName(HINSTANCE instance) {
    WCHAR name[100] = {};
    LoadStringW(instance, 109, name, 100);
    return CZString(name);
}

// Whether a top-level window has one of the names as class or title.
bool AnyWindowNamed(const CZString* names, int count) {
    bool found = false;
    for (int i = 0; i < count; ++i) {
        // A search for an empty title could match an untitled window, which would end or minimise
        // the menu without cause.
        if (names[i].IsEmpty()) continue;
        if (FindWindowW(names[i].c_str(), nullptr) != nullptr) found = true;
        if (FindWindowW(nullptr, names[i].c_str()) != nullptr) found = true;
    }
    return found;
}

// In a direction where the window is not smaller than the desktop, it starts at the desktop's left
// or top edge. A 640 by 480 window on a 1920 by 1080 desktop goes to 640, 300.
void CentreOnDesktop(HWND window) {
    RECT desktop = {};
    RECT own = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    const int left = width < desktop.right - desktop.left ? desktop.left + (desktop.right - desktop.left - width) / 2
                                                           : desktop.left;
    const int top = height < desktop.bottom - desktop.top ? desktop.top + (desktop.bottom - desktop.top - height) / 2
                                                           : desktop.top;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

void CreateButtons(HWND window, HINSTANCE instance) {
    const bool italian = TextResourceLoader::GetCurrentLanguage().Compare(u"it") == 0;
    for (const ButtonRow& row : kButtons) {
        const HWND button = CreateWindowExW(0, u"BUTTON", TextResourceLoader::LoadStringW(row.text).c_str(),
                                            WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, row.left, 416, 110, 23, window,
                                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
        if (StartupUIRoutines() != nullptr) {
            const int height = row.id == kAboutButton && italian ? -12 : -13;
            // The rules 2, 2, 2 keep underline, italic and strike-out as they are. A button does
            // not own its font, so the new handle is passed on under the button's identifier
            // instead of being dropped here.
            KeepStartupButtonFont(row.id, StartupUIRoutines()->SetControlFont(button, height, FW_NORMAL, 2, 2, 2));
        }
    }
}

// The first enabled entry whose rectangle holds the point strictly inside.
int HitEntry(const DataBin& bin, int x, int y) {
    // The edges do not count: with left 10 and right 20, x from 11 to 19 hits. Where rectangles
    // overlap, the lower index wins.
    for (int m = 0; m <= bin.lastEntry && m < kStartupEntrySlots; ++m) {
        const RECT& r = bin.rectangles[m];
        if (bin.entries[m].enabled != 0 && r.left < x && x < r.right && r.top < y && y < r.bottom) return m;
    }
    return -1;
}

void Invalidate(HWND window, int index) {
    // The upper bound is inclusive: rectangles is used up to index kStartupEntrySlots, one past
    // the last entry HitEntry can test.
    if (index >= 0 && index <= kStartupEntrySlots) InvalidateRect(window, &StartupData().rectangles[index], FALSE);
}

// Repaints only the entry left, the entry reached and the description area. Moving about inside
// one entry just sets the cursor again and causes no drawing.
void OnMouseMove(HWND window, int x, int y) {
    DataBin& bin = StartupData();
    const int hit = HitEntry(bin, x, y);
    bool changed = false;
    if (hit >= 0) {
        if (hit != bin.hoverIndex) {
            // previousHover names the entry last drawn as hovered. It is kept apart from
            // hoverIndex, which falls back to the resting value when the pointer leaves the
            // entries.
            if (bin.previousHover != kStartupNoHover) Invalidate(window, bin.previousHover);
            bin.hoverIndex = hit;
            Invalidate(window, hit);
            bin.previousHover = hit;
            changed = true;
        }
        // Set on each move, because the window class has the arrow as its cursor and
        // DefWindowProcW puts that back when the pointer moves.
        SetCursor(LoadCursorW(bin.instance, MAKEINTRESOURCEW(104)));
    } else {
        if (bin.hoverIndex <= bin.lastEntry) {
            bin.hoverIndex = bin.restingIndex;
            changed = true;
        }
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        if (bin.previousHover != kStartupNoHover) {
            Invalidate(window, bin.previousHover);
            bin.previousHover = kStartupNoHover;
        }
    }
    if (changed) {
        Invalidate(window, kStartupDescriptionArea);
        UpdateWindow(window);
    }
}

void OnLeftButton(HWND window, int x, int y) {
    DataBin& bin = StartupData();
    const int hit = HitEntry(bin, x, y);
    if (hit < 0) return;
    if (g_keys.control && g_keys.shift && g_keys.backspace) {
        StartupEntry& entry = bin.entries[hit];
        // The expanded texts are stored in the entry itself, so later uses find the macros already
        // replaced.
        ExpandStartupMacros(entry.command);
        ExpandStartupMacros(entry.parameters);
        const CZString text = u"You are about the open the following:\n\n" + entry.command +
                              u"\n\nPress Ctrl + C to copy this message.";
        MessageBoxW(bin.mainWindow, text.c_str(), u"URL", MB_ICONINFORMATION);
        // The message box takes the keyboard, so the key releases do not reach this window.
        // Without the reset the next plain click would show the message again.
        g_keys = KeyFlags();
        return;
    }
    StartupUtility().ExecuteLinkAction(hit);
}

void OnCommand(HWND window, WORD id) {
    switch (id) {
    case 104:
    case kAboutButton:
        StartupUtility().ShowStartupAboutBox();
        break;
    case 105:
        // Destroying the window leads through WM_DESTROY to PostQuitMessage, which ends the
        // message loop.
        DestroyWindow(window);
        break;
    case kLanguageButton:
        ShowStartupLanguageDialog();
        break;
    case kExitButton:
        UpdateWindow(window);
        DestroyWindow(window);
        break;
    case kBrowseButton: {
        StartupDocument* document = StartupDefinitionDocument();
        const CZString root = document != nullptr ? document->MediaRoot() : CZString();
        ShellExecuteW(StartupData().mainWindow, u"explore", root.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void RegisterStartupResources(HINSTANCE instance) {
    RegisterStartupPictures(instance);
    RegisterDialogTemplatesStartup(instance);
    // RegisterStartupWindowClass reads this string as the class name, while CreateStartupWindow
    // spells the name out, so the two have to agree.
    PlatformRegisterStringResource(instance, 109, u"NAVIGATOR");
    PlatformRegisterResource(instance, MAKEINTRESOURCEW(109), RT_ACCELERATOR, kAccelerators109,
                             sizeof(kAccelerators109));
    // The pointer's cursor file, as the cursor group LoadCursorW finds.
    const HRSRC cursor = FindResourceW(instance, MAKEINTRESOURCEW(104), u"CURSOR");
    if (cursor != nullptr) {
        PlatformRegisterResource(instance, MAKEINTRESOURCEW(104), RT_GROUP_CURSOR,
                                 LockResource(LoadResource(instance, cursor)), SizeofResource(instance, cursor));
    }
}

bool RegisterStartupWindowClass(HINSTANCE instance) {
    const CZString name = ClassName(instance);
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    // With CS_DBLCLKS the second press of a double click arrives as WM_LBUTTONDBLCLK, which
    // StartupWindowProc does not act on, so a double click runs an entry once.
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = StartupWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    windowClass.lpszClassName = name.c_str();
    windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(108));
    return RegisterClassExW(&windowClass) != 0;
}

bool CreateStartupWindow(HINSTANCE instance, int show, StartupDocument& document) {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    // Windows 95 reports this platform with version 4.0 and gets the printer wizard instead of the
    // menu; Windows 98 reports 4.10 and goes on.
    if (GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS &&
        (version.dwMajorVersion < 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion == 0))) {
        ShellExecuteW(nullptr, u"open", u"RUNDLL32.EXE", u"shell32.dll,SHHelpShortcuts_RunDLL AddPrinter", nullptr,
                      SW_SHOWNORMAL);
        return false;
    }
    const HWND window = CreateWindowExW(0, u"NAVIGATOR", u"title", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                        CW_USEDEFAULT, 0, 640, 480, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return false;
    DataBin& bin = StartupData();
    bin.mainWindow = window;
    bin.instance = instance;
    CentreOnDesktop(window);
    bin.programFolder = document.ProgramFolder();
    bin.menuClass = u"Startup";
    ReadStartupDefinition(bin, document);
    StartupUtility().LoadBanner(instance, bin.productBanner);
    // Tested before ShowWindow, so the menu does not appear at all when one of the listed windows
    // is open.
    if (AnyWindowNamed(bin.shutDown, bin.shutDownCount)) return false;
    ShowWindow(window, show);
    UpdateWindow(window);
    if (AnyWindowNamed(bin.minimize, bin.minimizeCount)) SetTimer(window, kMinimizeTimer, kMinimizeMilliseconds, nullptr);
    CreateButtons(window, instance);
    return true;
}

LRESULT StartupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool pointer = message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN;
    // Pointer messages count only while this window is in the foreground, so a pointer passing
    // over it behind another program highlights nothing.
    if (pointer && GetForegroundWindow() != window) return DefWindowProcW(window, message, wParam, lParam);
    // The casts to short keep the sign: a low word of 0xFFFF becomes -1, not 65535. The values
    // mean a position only for the pointer messages.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == VK_BACK) g_keys.backspace = true;
        if (wParam == VK_SHIFT) g_keys.shift = true;
        if (wParam == VK_CONTROL) g_keys.control = true;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Releasing any key clears all three flags, so the combination counts only while the keys
        // are held together.
        g_keys = KeyFlags();
        break;
    case WM_LBUTTONDOWN:
        OnLeftButton(window, x, y);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(window, x, y);
        break;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        break;
    case WM_PAINT:
        // WM_PAINT is the one message that is not handed on to DefWindowProcW.
        StartupUtility().PaintStartupWindow(window);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        break;
    case WM_TIMER:
        if (wParam == kMinimizeTimer) {
            // A timer repeats until it is killed; without this the window would be minimised again
            // after the user restores it.
            KillTimer(window, kMinimizeTimer);
            ShowWindow(window, SW_MINIMIZE);
            UpdateWindow(window);
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Has to run after CreateStartupWindow, because the button is found through the stored main
// window.
void HideLanguageButtonWhenAlone(const CZString& mediaRoot) {
    if (InstalledStartupLanguages(mediaRoot).size() >= 2) return;
    const HWND button = GetDlgItem(StartupData().mainWindow, kLanguageButton);
    EnableWindow(button, FALSE);
    ShowWindow(button, SW_HIDE);
}

int RunStartupMessageLoop(HINSTANCE instance) {
    const HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(109));
    MSG message = {};
    // GetMessageW answers 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (accelerators != nullptr && TranslateAcceleratorW(message.hwnd, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (accelerators != nullptr) DestroyAcceleratorTable(accelerators);
    return static_cast<int>(message.wParam);
}

int RunStartupUtility(HINSTANCE instance, int show) {
    // Registered before the objects exist, so they are deleted at exit whichever return is taken
    // below.
    std::atexit(DeleteStartupRoutines);
    int code = 0;
    try {
        CreateStartupRoutines(instance);
        StartupDocument document(StartupProgramFolder());
        SetStartupDefinitionDocument(&document);
        InitializeStartupLanguage(document.MediaRoot());
        // The table has to exist before ReadModelNames fills it; the routine objects created above
        // supply some of its folders.
        BuildStartupLanguageTable();
        ReadModelNames(document);
        RegisterStartupResources(instance);
        RegisterStartupWindowClass(instance);
        if (CreateStartupWindow(instance, show, document)) {
            HideLanguageButtonWhenAlone(document.MediaRoot());
            code = RunStartupMessageLoop(instance);
        }
        // The document ends with this block, so the shared pointer to it is cleared while it still
        // exists.
        SetStartupDefinitionDocument(nullptr);
    } catch (const StartupStartError& error) {
        // If the document had been made, unwinding has destroyed it by now; clearing the pointer
        // keeps the error report from reaching it.
        SetStartupDefinitionDocument(nullptr);
        ReportStartupError(error);
        return 0;
    } catch (const std::exception&) {
        SetStartupDefinitionDocument(nullptr);
        ReportStartupError(StartupStartError{StartupStartError::kOther, GetLastError()});
        return 0;
    }
    ReleaseStartupButtonFonts();
    StartupData().Release();
    return code;
}
