#include "registration/elements/PmPushButton.h"

#include "platform/windows/WinInput.h"
#include "registration/elements/ElementRect.h"
#include "registration/script/ScriptReader.h"

BEGIN_MESSAGE_MAP(PmPushButton, CButton)
ON_MESSAGE(WM_LBUTTONUP, OnLeftButtonUp)
ON_MESSAGE(WM_RBUTTONDOWN, OnRightButton)
END_MESSAGE_MAP()

namespace {

DWORD KindStyle(int kind) {
    switch (kind) {
    case PmPushButton::kCheckBox: return BS_AUTOCHECKBOX | WS_TABSTOP;
    case PmPushButton::kRadio: return BS_AUTORADIOBUTTON | WS_TABSTOP;
    case PmPushButton::kPush:
    case 3: return BS_PUSHBUTTON | WS_TABSTOP;
    default: return BS_PUSHBUTTON;
    }
}

}  // namespace

PmPushButton::PmPushButton(PmStrStream& stream, PmWind* owner, int kind) : PmControl(owner) {
    const FieldTag tag = ReadTag(stream);
    RECT rect = ReadElementRect(stream, 1);
    ScaleToScreen(rect);
    long controlId = 0, command = 0, style = 0;
    ReadNumber(stream, controlId);
    ReadNumber(stream, command);
    ReadNumber(stream, style, true);
    const PmString text = ReadTextArg(stream);
    Build(tag, rect, static_cast<int>(controlId), static_cast<int>(command), static_cast<unsigned>(style), owner, kind,
          text.c_str());
    SplitSecondValue();
}

PmPushButton::PmPushButton(const Record& record) : PmControl(record.owner) {
    RECT rect = record.rect;
    if (record.scale) ScaleToScreen(rect);
    Build(record.tag, rect, record.controlId, record.command, record.style, record.owner, record.kind, u"");
}

PmPushButton::~PmPushButton() {
    if (m_hWnd != nullptr) DestroyWindow();
}

void PmPushButton::Build(const FieldTag& tag, RECT rect, int controlId, int command, unsigned style, PmWind* owner,
                         int kind, const WCHAR* text) {
    SetTag(tag);
    m_kind = kind;
    SetCommand(command);
    if (Create(text, WS_CHILD | WS_VISIBLE | KindStyle(kind), rect, owner != nullptr ? owner->GetWindow() : nullptr,
               static_cast<UINT>(controlId)))
        SetWindow(this);
    AddStyle(style);
    if (command == 0) EnableWindow(FALSE);
    if (style & kStyleStartsHidden) Show(false);
}

bool PmPushButton::ReflectClick(HWND control, UINT code) {
    if (code != BN_CLICKED) return false;
    auto* button = dynamic_cast<PmPushButton*>(CWnd::FromHandlePermanent(control));
    if (button == nullptr) return false;
    button->SendCommand(button->GetCommand(), 0);
    return true;
}

// A mouse click on a plain push button sends the command here and ends
// without the control's own processing, so it is sent once.
LRESULT PmPushButton::OnLeftButtonUp(WPARAM wParam, LPARAM lParam) {
    const LONG_PTR type = GetWindowLongPtrW(m_hWnd, GWL_STYLE) & BS_TYPEMASK;
    const bool plain = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
    if (!plain || !(CButton::GetState() & BST_PUSHED)) return DefWindowProc(WM_LBUTTONUP, wParam, lParam);
    SendCommand(GetCommand(), 0);
    ReleaseCapture();
    return 0;
}
