#include "registration/elements/PmBasicDialog.h"

#include "platform/afx/CWinApp.h"
#include "registration/elements/ElementRect.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/ScriptReader.h"

void RegisterDialogTemplatesRegistration(HINSTANCE module);

namespace {

void RegisterTemplatesOnce() {
    static HINSTANCE registered = reinterpret_cast<HINSTANCE>(-1);
    const HINSTANCE module = AfxGetResourceHandle();
    if (module == registered) return;
    RegisterDialogTemplatesRegistration(module);
    registered = module;
}

}  // namespace

PmBasicDialog::PmBasicDialog(PmStrStream& stream, PmWind* owner) : PmWind(owner) {
    SetTag(ReadTag(stream));
    RECT rect = ReadElementRect(stream, 1);
    ScaleToScreen(rect);
    long unused = 0;
    ReadNumber(stream, unused);
    RegisterTemplatesOnce();
    if (Create(u"BASEPAGE", owner != nullptr ? owner->GetWindow() : nullptr)) {
        SetWindow(this);
        SetRect(rect);
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetWindowLongPtrW(m_hWnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER));
    }
}

// The window goes first, while the handlers' object is whole; the children's
// windows go with it.
PmBasicDialog::~PmBasicDialog() {
    if (m_hWnd != nullptr) DestroyWindow();
}

void PmBasicDialog::Activate() {
    if (m_hWnd == nullptr) return;
    if (m_defaultButton != nullptr && m_defaultButton->GetHwnd() != nullptr)
        SendMessageW(m_hWnd, DM_SETDEFID, static_cast<WPARAM>(m_defaultButton->GetControlId()), 0);
    if (HWND first = GetNextDlgTabItem(m_hWnd, nullptr, FALSE)) ::SetFocus(first);
}
