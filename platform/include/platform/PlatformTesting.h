#pragma once
// What tests use to drive the headless window manager: the message-box
// record and its scripted answers, a pump for the calling thread's queue,
// the user actions, and the dialog base units.
#include <string>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/WinTypes.h"

// ---- Message boxes and beeps ------------------------------------------------------
struct PlatformMessageBoxRecord {
    HWND owner;
    std::u16string caption;
    std::u16string text;
    UINT type;   // the MB_* style as passed
    int answer;  // what MessageBoxW returned
};
// Oldest first; the process keeps the last 1000 boxes and 1000 beeps.
KQPLATFORM_API std::vector<PlatformMessageBoxRecord> PlatformMessageBoxRecords();
KQPLATFORM_API std::vector<UINT> PlatformMessageBeeps();
// The next boxes answer these, in order, whatever their style; once they
// are used up boxes answer their default button again.
KQPLATFORM_API void PlatformQueueMessageBoxAnswer(int answer);
// Forgets the records, the beeps and the queued answers.
KQPLATFORM_API void PlatformResetMessageBoxes();

// ---- The message loop -----------------------------------------------------------------
// Services sent messages and translates and dispatches the posted ones (and
// due timers) of the calling thread until nothing is ready or maxMilliseconds
// have passed. Does not wait for messages still to come; a WM_QUIT is left in
// the queue and ends the pump. Returns the number of messages dispatched.
KQPLATFORM_API DWORD PlatformPumpMessagesUntilIdle(DWORD maxMilliseconds);

// ---- User actions ------------------------------------------------------------------------
// A click on a button control: sends it BM_CLICK, so the control does what a
// click does (automatic check boxes and radio buttons change state; the
// parent gets WM_COMMAND with BN_CLICKED). FALSE, and nothing is sent, when
// the button is not a window, disabled or hidden, as a user could not click
// it then.
KQPLATFORM_API BOOL PlatformClickButton(HWND button);

// ---- Pictures of windows -------------------------------------------------------------
// Writes an RGB PNG of the window as it is seen: the visible top-level
// windows' rasters composed in z-order (bottom first) and cut to the
// window's screen rectangle, with a 20-pixel caption strip above it for a
// top-level WS_CAPTION window (its title on COLOR_ACTIVECAPTION). The same
// pixels give the same bytes. FALSE for an invalid window or an unwritable
// file.
KQPLATFORM_API BOOL PlatformCaptureWindow(HWND window, LPCWSTR path);
// While the environment variable KQ_SCREENSHOTS names a folder, every dialog
// is captured once, when it first settles (shown, painted once, nothing left
// to paint, its thread's queue idle) or, never settled, when it is
// destroyed while shown: <folder>/<test>/<nnn>-<caption>[-<page>].png, nnn
// counting the process's captures from 001, <caption> the top-level
// window's title and <page> a child dialog's (a property-sheet page), both
// cut to letters, digits and a few marks. The test's folder is emptied
// before its first capture. The running test's name ("<suite>.<test>", "/"
// made "_") names the folder; none: the captures go into <folder> itself.
KQPLATFORM_API void PlatformSetRunningTestName(const char* name);

// ---- Dialog units --------------------------------------------------------------------------
// Base units in pixels per average character (default 8 x 16) for dialogs
// created from now on and for GetDialogBaseUnits.
KQPLATFORM_API void PlatformSetDialogBaseUnits(int baseX, int baseY);
