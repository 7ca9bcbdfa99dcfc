#include "registration/channels/StatusDialog.h"

#include "platform/windows/WinDialog.h"
#include "platform/windows/WinIcon.h"
#include "platform/gdi/WinPaint.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTime.h"
#include "platform/afx/CWinApp.h"
#include "registration/script/FieldTag.h"
#include "registration/script/PmStringTable.h"

void RegisterDialogTemplatesRegistration(HINSTANCE module);
void RegisterStatusIcons(HMODULE module);

namespace {

// The icons' module: the program's resources, or the program itself when
// there is no application object (a null module names the system's icons).
HINSTANCE StatusIconModule() {
    const HINSTANCE module = AfxGetResourceHandle();
    return module != nullptr ? module : GetModuleHandleW(nullptr);
}

void RegisterStatusResourcesOnce() {
    static HINSTANCE registered = reinterpret_cast<HINSTANCE>(-1);
    const HINSTANCE module = AfxGetResourceHandle();
    if (module == registered) return;
    RegisterDialogTemplatesRegistration(module);
    RegisterStatusIcons(StatusIconModule());
    registered = module;
}

PmString StatusText(long number, const WCHAR* builtIn) { return GetTableText(builtIn, number, FieldTag("STAT")); }

int64_t StatusSeconds() { return static_cast<int64_t>(ProcessClock() / PROCESS_CLOCKS_PER_SEC); }

}  // namespace

StatusDialog::StatusDialog(UINT templateNumber, HWND parent)
    : m_templateNumber(templateNumber), m_parentWindow(parent) {}

StatusDialog::~StatusDialog() {
    if (m_hWnd != nullptr) DestroyWindow();
}

BOOL StatusDialog::Show() {
    RegisterStatusResourcesOnce();
    if (!Create(m_templateNumber, CWnd::FromHandle(m_parentWindow))) return FALSE;
    SetWindowText(StatusText(3, u"Status").c_str());
    SetDlgItemTextW(m_hWnd, IDCANCEL, StatusText(2, u"Cancel").c_str());
    ShowWindow(SW_SHOW);
    // Painted now, so an icon set next is not painted over.
    ::UpdateWindow(m_hWnd);
    return TRUE;
}

Displayer* StatusDialog::CreateStatusSink(int controlId) {
    if (controlId == 0) return nullptr;
    m_sink = std::make_unique<DialogStaticDisplayer>(m_hWnd, controlId);
    return m_sink.get();
}

void StatusDialog::SetIcon(int controlId, int iconNumber) {
    if (m_hWnd == nullptr) return;
    HICON icon = LoadIconW(StatusIconModule(), MAKEINTRESOURCEW(iconNumber));
    if (icon == nullptr) return;
    HWND control = ::GetDlgItem(m_hWnd, controlId);
    if (control == nullptr) return;
    ::SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // The first icon resizes the control, which leaves the dialog's area
    // beneath it to repaint: the dialog and then its controls, now, so its
    // background is not painted over the icon later.
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void StatusDialog::StartAnimation(int controlId, int firstIcon, int lastIcon) {
    m_iconControl = static_cast<uint16_t>(controlId);
    m_firstIcon = m_currentIcon = static_cast<uint16_t>(firstIcon);
    m_lastIcon = static_cast<uint16_t>(lastIcon);
    SetIcon(controlId, firstIcon);
    m_lastFrame = StatusSeconds();
}

void StatusDialog::StopAnimation(int iconNumber) {
    m_firstIcon = m_lastIcon = 0;
    if (iconNumber != 0) {
        m_currentIcon = static_cast<uint16_t>(iconNumber);
        SetIcon(m_iconControl, iconNumber);
    }
}

void StatusDialog::Tick() {
    if (m_firstIcon == 0 && m_lastIcon == 0) return;
    const int64_t now = StatusSeconds();
    if (now <= m_lastFrame + 1) return;
    m_currentIcon = m_currentIcon >= m_lastIcon ? m_firstIcon : static_cast<uint16_t>(m_currentIcon + 1);
    SetIcon(m_iconControl, m_currentIcon);
    m_lastFrame = now;
}

void StatusDialog::TickWindow(HWND window) {
    if (auto* dialog = dynamic_cast<StatusDialog*>(CWnd::FromHandlePermanent(window))) dialog->Tick();
}

void StatusDialog::OnCancel() {
    if (m_sink != nullptr) {
        m_sink->WriteText(StatusText(1, u"Cancelled.").c_str(), false);
        m_sink->WriteText(u"", false);
    }
    if (m_cancelFlag != nullptr) *m_cancelFlag = 1;
    DestroyWindow();
}

BOOL StatusDialog::DestroyWindow() {
    if (m_sink != nullptr) m_sink->SetEnabled(false);
    if (m_parentWindow != nullptr) ::EnableWindow(m_parentWindow, TRUE);
    return CDialog::DestroyWindow();
}
