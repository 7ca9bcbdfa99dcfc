#pragma once
// What tests use to drive the headless window manager: the message-box
// record and its scripted answers, a pump for the calling thread's queue,
// the user actions, and the dialog base units.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"
// The messages of the lists PlatformChooseItem chooses in, for the callers
// that read what a list holds before choosing.
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinTabControl.h"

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
struct PlatformBeepRecord {
    DWORD frequency;  // hertz
    DWORD duration;   // milliseconds
};
// The Beep calls, oldest first.
KQPLATFORM_API std::vector<PlatformBeepRecord> PlatformBeeps();
// The next boxes answer these, in order, whatever their style; once they
// are used up boxes answer their default button again.
KQPLATFORM_API void PlatformQueueMessageBoxAnswer(int answer);
// Forgets the records, the beeps and the queued answers.
KQPLATFORM_API void PlatformResetMessageBoxes();

// ---- Help and the shell ----------------------------------------------------------------
// What HtmlHelpW and ShellExecuteW were asked to show, which nothing here
// shows: oldest first, the last 1000 of each.
struct PlatformHtmlHelpRecord {
    HWND caller;
    std::u16string file;  // empty for a null file (HH_CLOSE_ALL)
    UINT command;         // HH_DISPLAY_TOPIC, HH_HELP_CONTEXT or HH_CLOSE_ALL
    DWORD_PTR data;       // the context number of HH_HELP_CONTEXT
};
KQPLATFORM_API std::vector<PlatformHtmlHelpRecord> PlatformHtmlHelpRecords();
struct PlatformShellOpenRecord {
    HWND owner;
    std::u16string url;  // an http or https URL as given
    int show;            // the SW_ value
};
KQPLATFORM_API std::vector<PlatformShellOpenRecord> PlatformShellOpenRecords();
// Forgets both records.
KQPLATFORM_API void PlatformResetHelpAndShellRecords();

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
// ---- The scripted user ------------------------------------------------------------------
// A user at the keyboard and mouse, called from a test thread while the UI
// thread runs its loop. Every action is real input queued for the thread
// that would get it (WinInput.h): mouse input for the thread of the window
// under the pointer (or holding the capture), keys for the thread of the
// window given; that thread routes it when it takes it, so a disabled or
// hidden window takes nothing. Points are in the client coordinates of the
// window given (null: the screen); without one, the window's centre. The
// actions return without waiting: PlatformWaitForIdle waits for their
// effect. FALSE when the window is not a window, the point is off the
// screen or the input queue is full.
#ifndef MOD_ALT
#define MOD_ALT 0x0001
#define MOD_CONTROL 0x0002
#define MOD_SHIFT 0x0004
#endif
KQPLATFORM_API BOOL PlatformMoveMouse(HWND window, POINT point);
KQPLATFORM_API BOOL PlatformClick(HWND window, const POINT* point = nullptr);
KQPLATFORM_API BOOL PlatformDoubleClick(HWND window, const POINT* point = nullptr);
KQPLATFORM_API BOOL PlatformRightClick(HWND window, const POINT* point = nullptr);
// The left button goes down (up) at the point, the pointer moved there
// first; PlatformMoveMouse between the two drags.
KQPLATFORM_API BOOL PlatformMouseDown(HWND window, const POINT* point = nullptr);
KQPLATFORM_API BOOL PlatformMouseUp(HWND window, const POINT* point = nullptr);
// Presses the left button at from, moves to to and releases it there, both
// points in window's client coordinates.
KQPLATFORM_API BOOL PlatformDrag(HWND window, POINT from, POINT to);
// Presses and releases key with the modifiers (MOD_SHIFT, MOD_CONTROL,
// MOD_ALT) held around it, for the focus of window's thread.
KQPLATFORM_API BOOL PlatformPressKey(HWND window, UINT key, UINT modifiers = 0);
// Turns the wheel by delta (WHEEL_DELTA a notch away from the user, negative
// towards): WM_MOUSEWHEEL for the focus of window's thread, the pointer's
// screen position in lParam.
KQPLATFORM_API BOOL PlatformScrollWheel(HWND window, int delta);
// Types text as the key presses that make it on the United States layout
// (Shift for capitals and shifted signs; "\n" is the return key). FALSE,
// and nothing is typed, when a character has no key.
KQPLATFORM_API BOOL PlatformType(HWND window, LPCWSTR text);
// The clicks a user makes to choose item index of a list: a list box
// ("ListBox"; its scroll arrows are clicked first until the item is in
// view), a combo box (a click on its arrow drops its list when closed, then
// the item is clicked in the dropped list) or a list view (the row is brought into view
// as the wheel would, LVM_ENSUREVISIBLE, then its label is clicked), a tab
// of a tab control (clicked in its middle) or a tree view's item counted top
// to bottom over the items not hidden in a collapsed parent (scrolled into
// view by the scroll bar's arrows, then its text clicked). Waits
// for the UI thread to take each click but the last, so call it from the
// user thread. FALSE with ERROR_INVALID_WINDOW_HANDLE for no window,
// ERROR_NOT_SUPPORTED for a window it cannot choose in, ERROR_INVALID_INDEX
// for no such item, ERROR_ACCESS_DENIED while the window is hidden or
// disabled.
KQPLATFORM_API BOOL PlatformChooseItem(HWND window, int index);
// The first visible window matching every criterion given (class and
// caption compare case-insensitively; null or id -1: any), top-level ones
// when parent is null, else parent's descendants, waiting up to
// maxMilliseconds for it; null with ERROR_TIMEOUT.
KQPLATFORM_API HWND PlatformWaitForWindow(HWND parent, LPCWSTR className, LPCWSTR caption, int id,
                                          DWORD maxMilliseconds);
// Waits until window's thread has taken every sent, posted and input
// message, no window of it needs painting, and it waits for more; FALSE
// after maxMilliseconds.
KQPLATFORM_API BOOL PlatformWaitForIdle(HWND window, DWORD maxMilliseconds);

// Runs actions on a new thread as the user of the calling (UI) thread. Once
// they have returned, a modal dialog loop of the UI thread still running
// boundMilliseconds later is ended: the dialog is destroyed and its
// DialogBox call returns -1 (ERROR_TIMEOUT). Finish then says so.
class KQPLATFORM_API PlatformScriptedUser {
public:
    explicit PlatformScriptedUser(std::function<void()> actions, DWORD boundMilliseconds = 5000);
    ~PlatformScriptedUser();  // waits for the actions
    PlatformScriptedUser(const PlatformScriptedUser&) = delete;
    PlatformScriptedUser& operator=(const PlatformScriptedUser&) = delete;
    // Waits for the actions (on the UI thread answering what they send it);
    // empty when they ended by themselves (no exception) and no modal loop
    // outlived the bound, else what went wrong. Later calls return empty.
    std::string Finish();

private:
    struct Run;
    std::shared_ptr<Run> m_run;
};

// ---- File dialogs (WinCommDlg.h) -----------------------------------------------------
// What a file dialog does once it has settled, applied through its own
// controls. Name: the type is chosen first when filterIndex is not 0 (the
// type combo box dropped, the item highlighted, Return), then the name box
// is given name as typed text replacing its whole text, then OK is clicked.
// Shown: the type as for Name, then OK is clicked on what the name box
// holds. Cancel: Cancel is clicked. Error: the dialog ends, failing with
// error as CommDlgExtendedError.
struct PlatformFileDialogAnswer {
    enum Kind { Name, Shown, Cancel, Error } kind = Cancel;
    std::u16string name;
    DWORD filterIndex = 0;  // 1-based; 0 leaves the type
    DWORD error = 0;
};
// Dialogs take the answers in order, one after another while a dialog
// stays open (a refused name leaves it open for the next); a dialog that
// finds none left is cancelled.
KQPLATFORM_API void PlatformQueueFileDialogAnswer(const PlatformFileDialogAnswer& answer);
// What each file dialog showed, oldest first (the last 100).
struct PlatformFileDialogRecord {
    bool save = false;
    std::u16string title;
    std::u16string folder;                // the first folder
    std::vector<std::u16string> filters;  // the type combo box's texts
    DWORD filterIndex = 0;                // the first type, 1-based (0: no types)
    std::vector<std::u16string> files;    // the folder list as last shown
    std::u16string chosen;                // the path answered; empty: none
};
KQPLATFORM_API std::vector<PlatformFileDialogRecord> PlatformFileDialogRecords();
// Forgets the records and the queued answers.
KQPLATFORM_API void PlatformResetFileDialogs();

// ---- Font and colour dialogs (WinChooseDialogs.h) ------------------------------------
// A font dialog's answer, given through its controls: the face, the style
// (a FreeType style name) and the size chosen when given, the effects set
// when not -1, then OK. A face, style or size the dialog does not offer is
// refused with a message box and the dialog stays open for the next
// answer. Cancel: Cancel is clicked.
struct PlatformFontDialogAnswer {
    enum Kind { Choose, Cancel } kind = Cancel;
    std::u16string face;
    std::u16string style;
    int pointSize = 0;    // points; 0 leaves the size
    int strikeOut = -1;   // with CF_EFFECTS
    int underline = -1;
    int colourIndex = -1;  // one of the 16 standard colours
};
KQPLATFORM_API void PlatformQueueFontDialogAnswer(const PlatformFontDialogAnswer& answer);
struct PlatformFontDialogRecord {
    DWORD flags = 0;
    std::vector<std::u16string> faces;  // the face combo box's
    std::u16string face;                // the first face and size
    int pointSize = 0;
    bool chosen = false;                // OK pressed
    std::u16string chosenFace;
    int chosenPointSize = 0;
};
KQPLATFORM_API std::vector<PlatformFontDialogRecord> PlatformFontDialogRecords();
KQPLATFORM_API void PlatformResetFontDialogs();

// A colour dialog's answer: the colour clicked in the basic or custom
// colours when it is one of them, else mixed (the mixer opened, its red,
// green and blue typed; with CC_PREVENTFULLOPEN the current colour stays);
// added to the custom colours when asked; then OK.
struct PlatformColorDialogAnswer {
    enum Kind { Choose, Cancel } kind = Cancel;
    DWORD colour = 0;  // a COLORREF
    bool addToCustom = false;
};
KQPLATFORM_API void PlatformQueueColorDialogAnswer(const PlatformColorDialogAnswer& answer);
struct PlatformColorDialogRecord {
    DWORD flags = 0;
    DWORD initial = 0;  // COLORREFs
    std::vector<DWORD> custom;   // the 16 custom colours as shown first
    bool chosen = false;
    DWORD result = 0;
    bool mixed = false;  // the mixer was open at the end
};
KQPLATFORM_API std::vector<PlatformColorDialogRecord> PlatformColorDialogRecords();
KQPLATFORM_API void PlatformResetColorDialogs();

// ---- Mail (WinMapi.h) ----------------------------------------------------------------
// Configures the machine's mail: WIN.INI [MAIL] MAPI=1, SMTPServer=server,
// SMTPLogon, and "MAPI32.DLL" in the system folder. An empty server takes
// the setting and the file away.
KQPLATFORM_API void PlatformConfigureMail(const std::u16string& server, bool logon);
// The logon dialog's answers, in order; a dialog that finds none left is
// cancelled.
struct PlatformMailLogonAnswer {
    bool ok = false;
    std::u16string user;
    std::u16string password;
};
KQPLATFORM_API void PlatformQueueMailLogonAnswer(const PlatformMailLogonAnswer& answer);
// How many logon dialogs were shown since the last reset; forgets the queue.
KQPLATFORM_API int PlatformMailLogonCount();
KQPLATFORM_API void PlatformResetMailLogons();

// ---- Dialog units --------------------------------------------------------------------------
// Base units in pixels per average character (default 8 x 16) for dialogs
// created from now on and for GetDialogBaseUnits.
KQPLATFORM_API void PlatformSetDialogBaseUnits(int baseX, int baseY);

// ---- Task Scheduler store (WinTaskScheduler.h) ----------------------------------------
// Every task of the store with its folder ("\\A\\B") and its fields as kept:
// author, description, user, logonType, sddl, multipleInstances,
// runOnlyIfNetworkAvailable, startWhenAvailable, deleteExpiredTaskAfter,
// triggers ("triggers" the count; "triggerN." type, id, start, end,
// interval, duration) and actions ("actions"; "actionN." type, path,
// arguments, workingDirectory). Ordered by folder and name.
struct PlatformScheduledTask {
    std::u16string folder;
    std::u16string name;
    std::map<std::string, std::u16string> fields;
};
KQPLATFORM_API std::vector<PlatformScheduledTask> PlatformScheduledTasks();
// Every folder below the root ("\\" itself first) with its SDDL text.
struct PlatformTaskFolder {
    std::u16string path;
    std::u16string sddl;
};
KQPLATFORM_API std::vector<PlatformTaskFolder> PlatformTaskFolders();
// What ITaskService::Connect answers from now on (S_OK: it connects).
KQPLATFORM_API void PlatformSetTaskSchedulerConnectResult(HRESULT result);
