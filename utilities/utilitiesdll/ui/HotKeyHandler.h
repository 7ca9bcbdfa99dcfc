#pragma once
// HotKeyHandler: brings a window to the foreground where the foreground
// lock would refuse it. The window is given a hot key and the key
// combination is pressed on its behalf; on the hot-key message the window
// takes the foreground. The window's own procedure routes WM_HOTKEY with
// GetForegroundWindowHotKey() as wParam to HandleSetForegroundHotKey.
#include "utilities/ground/KqUtilApi.h"
#include "platform/windows/WinUser.h"

class KQUTIL_API HotKeyHandler {
public:
    HotKeyHandler() = delete;

    // On the thread that owns window. Returns the hot-key id.
    static WORD RegisterSetForegroundWindowHotKey(HWND window);
    // Retires the hot key and makes window the topmost foreground window.
    static void HandleSetForegroundHotKey(HWND window, WORD hotKeyId);
    static WORD GetForegroundWindowHotKey();

private:
    // The global atom "ZLR SET FOREGROUND HOTKEY ATOM", added at library
    // load; the value stays after the atom is deleted.
    static WORD m_foregroundWindowHotKey;
};
