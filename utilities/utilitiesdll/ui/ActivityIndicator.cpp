/*
 * Shows a small progress dialog on a thread of its own, so the bar keeps moving while the caller
 * is busy. StartActivity stores the settings and starts the thread, which builds the dialog from a
 * template made in memory and runs it modally. The bar advances on WM_TIMER, sent either by a
 * timer or by NextActivity. StopActivity closes the dialog and waits for the thread to end. Both
 * threads work on the same object: m_ready, m_dialog and m_stopping coordinate start-up and
 * shutdown.
 */
#include "utilities/utilitiesdll/ui/ActivityIndicator.h"

#include <mutex>
#include <vector>
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinProgressBar.h"
#include "platform/process/WinThread.h"

namespace {

const WORD kDialogWithMessage = 173;
const WORD kDialogWithoutMessage = 174;
const int kProgressBarId = 1228;
const int kMessageTextId = 1229;
const UINT_PTR kTimerId = 7;
const DWORD kReadyWaitMilliseconds = 500;
const DWORD kWrapPauseMilliseconds = 100;

// Writes a dialog template as a resource compiler lays it out.
class TemplateWriter {
public:
    // Low word first, and Word puts the low byte first, so 0x00C80001 is stored as 01 00 C8 00.
    void Dword(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Word(WORD value) {
        m_bytes.push_back(static_cast<BYTE>(value & 0xFF));
        m_bytes.push_back(static_cast<BYTE>(value >> 8));
    }
    void Text(const WCHAR* text) {
        for (; *text != 0; ++text) Word(*text);
        Word(0);
    }
    void AlignToDword() {
        while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
    }
    // The order of the fields is fixed by the dialog template format. items must equal the number
    // of Item calls that follow, and the point size and font name at the end are there because the
    // style includes DS_SETFONT.
    void Header(DWORD style, WORD items, short cx, short cy, const WCHAR* title) {
        Dword(style);
        Dword(0);
        Word(items);
        Word(0);
        Word(0);
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(title);
        Word(8);
        Text(u"MS Shell Dlg");
    }
    // className null: the Static control by its ordinal.
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, const WCHAR* className, const WCHAR* text) {
        // The texts before an item vary in length, but each item has to begin on a four-byte
        // boundary.
        AlignToDword();
        Dword(style);
        Dword(0);
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(id);
        if (className != nullptr) {
            Text(className);
        } else {
            // 0xFFFF announces a class ordinal in place of a class name.
            Word(0xFFFF);
            Word(0x0082);
        }
        Text(text);
        Word(0);  // no creation data
    }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

const DWORD kDialogStyle = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE;
const DWORD kBarStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

// The library's two dialogs, registered as its resources on first use.
void RegisterDialogTemplates() {
    static std::once_flag once;
    // Indicators may be started from several threads; call_once lets one register the templates
    // while the others wait until they exist.
    std::call_once(once, [] {
        HINSTANCE module = GetUtilitiesDllModuleHandle();
        TemplateWriter withMessage;
        withMessage.Header(kDialogStyle, 2, 202, 52, u"_Activity Title");
        withMessage.Item(WS_CHILD | WS_VISIBLE, 10, 8, 182, 17, kMessageTextId, nullptr, u"_Activity Message");
        withMessage.Item(kBarStyle, 10, 31, 182, 14, kProgressBarId, PROGRESS_CLASSW, u"");
        PlatformRegisterDialogTemplate(module, MAKEINTRESOURCEW(kDialogWithMessage), withMessage.Bytes().data(),
                                       withMessage.Bytes().size());
        TemplateWriter barOnly;
        barOnly.Header(kDialogStyle, 1, 202, 31, u"_Activity Title");
        barOnly.Item(kBarStyle, 10, 9, 182, 14, kProgressBarId, PROGRESS_CLASSW, u"");
        PlatformRegisterDialogTemplate(module, MAKEINTRESOURCEW(kDialogWithoutMessage), barOnly.Bytes().data(),
                                       barOnly.Bytes().size());
    });
}

}  // namespace

CActivityIndicator::CActivityIndicator(HWND parent, ActivityIndicatorStyle style)
    : m_counter(0),
      m_lastPosition(0),
      m_thread(nullptr),
      m_waitCursor(LoadCursorW(nullptr, IDC_WAIT)),
      m_ready(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_dialog(nullptr),
      m_stopping(false),
      m_interval(0),
      m_range(0),
      m_parent(parent),
      m_style(style),
      m_shown(false) {}

CActivityIndicator::CActivityIndicator(HWND parent, const CZString& title, const CZString& message,
                                       UINT intervalMilliseconds, UINT range, ActivityIndicatorStyle style)
    : CActivityIndicator(parent, style) {
    StartActivity(title, message, intervalMilliseconds, range);
}

// The dialog thread uses this object and its event, so it has to be finished before either goes
// away.
CActivityIndicator::~CActivityIndicator() {
    StopActivity();
    if (m_ready != nullptr) CloseHandle(m_ready);
}

void CActivityIndicator::StartActivity(const CZString& title, const CZString& message, UINT intervalMilliseconds,
                                       UINT range) {
    // An earlier dialog thread reads the members set below, so it is ended first. The new thread
    // is created last, when they all have their values.
    StopActivity();
    m_title = title;
    m_message = message;
    m_interval = intervalMilliseconds;
    m_range = range;
    m_counter = 0;
    m_lastPosition = 0;
    m_shown = false;
    m_stopping = false;
    m_dialog = nullptr;
    if (m_ready == nullptr) return;
    ResetEvent(m_ready);
    RegisterDialogTemplates();
    m_thread = CreateThread(nullptr, 0, &CActivityIndicator::ThreadMain, this, 0, nullptr);
}

// SendMessageW runs OnTimer on the dialog's thread and returns when it is done. With an interval
// of 0 this is what moves the bar. Before the dialog is up the call does nothing.
void CActivityIndicator::NextActivity() {
    HWND dialog = m_dialog.load();
    if (dialog != nullptr) SendMessageW(dialog, WM_TIMER, kTimerId, 0);
}

void CActivityIndicator::StopActivity() {
    if (m_ready == nullptr || m_thread == nullptr) return;
    // Gives a dialog that is still being built up to half a second to appear. The flag is then set
    // before m_dialog is read, while OnInitDialog stores m_dialog before it tests the flag, so a
    // late dialog is closed by one side or the other.
    WaitForSingleObject(m_ready, kReadyWaitMilliseconds);
    // A dialog that comes up after this point sees the flag and closes itself.
    m_stopping = true;
    HWND dialog = m_dialog.load();
    if (dialog != nullptr) SendMessageW(dialog, WM_CLOSE, 0, 0);
    if (m_parent != nullptr) SetForegroundWindow(m_parent);
    // Has no time limit, so StopActivity must not be called on the dialog's own thread, which
    // would wait for itself.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
    m_dialog = nullptr;
}

DWORD CActivityIndicator::ThreadMain(LPVOID parameter) {
    auto* self = static_cast<CActivityIndicator*>(parameter);
    WORD id = self->m_message.IsEmpty() ? kDialogWithoutMessage : kDialogWithMessage;
    // Does not return until EndDialog is called, so the thread lives as long as the dialog. The
    // object travels as the parameter of WM_INITDIALOG.
    DialogBoxParamW(GetUtilitiesDllModuleHandle(), MAKEINTRESOURCEW(id), nullptr, &CActivityIndicator::WndProc,
                    reinterpret_cast<LPARAM>(self));
    return 0;
}

INT_PTR CActivityIndicator::WndProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    // Messages that arrive before WM_INITDIALOG find no object stored yet and get the default
    // handling.
    auto* self = reinterpret_cast<CActivityIndicator*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    return self != nullptr ? self->WndProcHandler(dialog, message, wParam, lParam) : FALSE;
}

INT_PTR CActivityIndicator::WndProcHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        return TRUE;
    case WM_TIMER:
        if (wParam != kTimerId) return FALSE;
        OnTimer(dialog);
        return TRUE;
    case WM_WINDOWPOSCHANGING:
        // m_shown is set at the end of OnInitDialog, so the placing done there goes through and
        // later moves are refused.
        if (m_shown) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE;
        return TRUE;
    case WM_SETCURSOR:
        SetCursor(m_waitCursor);
        // A dialog procedure hands back its real result through DWLP_MSGRESULT; TRUE here keeps
        // the cursor from being set again.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_CLOSE:
        if (m_interval != 0) KillTimer(dialog, kTimerId);
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void CActivityIndicator::OnInitDialog(HWND dialog) {
    m_dialog = dialog;
    HWND reference = m_parent != nullptr ? m_parent : GetDesktopWindow();
    RECT size{};
    // With IndicatorCoverParent the dialog takes the size of the parent, or of the desktop when
    // there is none; otherwise it keeps its own.
    GetWindowRect(m_style == IndicatorCoverParent ? reference : dialog, &size);
    RECT place{};
    GetWindowRect(reference, &place);
    int width = size.right - size.left;
    int height = size.bottom - size.top;
    int placeWidth = place.right - place.left;
    int placeHeight = place.bottom - place.top;
    // Centres the dialog, or aligns it with the near edge when it is too large. A width of 300
    // over a place 800 wide starting at 100 gives 100 + 500 / 2 = 350.
    int left = width < placeWidth ? place.left + (placeWidth - width) / 2 : place.left;
    int top = height < placeHeight ? place.top + (placeHeight - height) / 2 : place.top;
    MoveWindow(dialog, left, top, width, height, TRUE);

    HWND bar = GetDlgItem(dialog, kProgressBarId);
    SendMessageW(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(m_range));
    SendMessageW(bar, PBM_SETPOS, 0, 0);
    if (m_interval != 0) SetTimer(dialog, kTimerId, m_interval, nullptr);
    SetWindowTextW(dialog, m_title);
    if (!m_message.IsEmpty()) SetDlgItemTextW(dialog, kMessageTextId, m_message);
    SetEvent(m_ready);
    m_shown = true;
    // Posted rather than sent, so the dialog finishes its initialisation before it closes.
    if (m_stopping) PostMessageW(dialog, WM_CLOSE, 0, 0);
}

void CActivityIndicator::OnTimer(HWND dialog) {
    HWND bar = GetDlgItem(dialog, kProgressBarId);
    UINT step = 1;
    // With a timer the steps grow by one each tick, so the bar speeds up: positions 1, 3, 6, 10.
    // Without one each call moves it by 1.
    if (m_interval != 0) step = ++m_counter;
    // PBM_DELTAPOS answers the position before the step, so the wrap comes one tick after the bar
    // is full. With a range of 10 the fourth tick reaches 10 and the fifth starts over.
    m_lastPosition = static_cast<int>(SendMessageW(bar, PBM_DELTAPOS, step, 0));
    if (m_lastPosition >= static_cast<int>(m_range)) {
        SendMessageW(bar, PBM_SETPOS, m_range - 1, 0);
        // Leaves the nearly full bar visible for a moment. This holds up the dialog's thread, and
        // a NextActivity caller with it.
        Sleep(kWrapPauseMilliseconds);
        SendMessageW(bar, PBM_SETPOS, 0, 0);
        m_counter = 0;
    }
}
