#include "utilities/utilitiesdll/ui/HotKeyHandler.h"

// The headless window manager has no global hot keys, keyboard input or
// foreground lock. On Windows the registration is RegisterHotKey(window, id,
// Alt | Ctrl | Shift | Win, Down) followed by SendInput of the key-downs of
// Alt (18), Ctrl (17), left Shift (160), left Win (91) and Down (40) in one
// batch and their key-ups in a second; the only effect that reaches the
// window is the WM_HOTKEY message, which is posted here directly.
namespace {
const UINT kModAlt = 0x0001;
const UINT kModControl = 0x0002;
const UINT kModShift = 0x0004;
const UINT kModWin = 0x0008;
}  // namespace

WORD HotKeyHandler::m_foregroundWindowHotKey = GlobalAddAtomW(u"ZLR SET FOREGROUND HOTKEY ATOM");

WORD HotKeyHandler::RegisterSetForegroundWindowHotKey(HWND window) {
    WORD id = m_foregroundWindowHotKey;
    PostMessageW(window, WM_HOTKEY, id, MAKELPARAM(kModAlt | kModControl | kModShift | kModWin, VK_DOWN));
    return id;
}

// On Windows this first unregisters the hot key (UnregisterHotKey); there is
// nothing registered to undo here.
void HotKeyHandler::HandleSetForegroundHotKey(HWND window, WORD) {
    GlobalDeleteAtom(m_foregroundWindowHotKey);
    SetForegroundWindow(window);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    BringWindowToTop(window);
}

WORD HotKeyHandler::GetForegroundWindowHotKey() { return m_foregroundWindowHotKey; }
