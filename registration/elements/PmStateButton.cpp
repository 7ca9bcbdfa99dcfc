#include "registration/elements/PmStateButton.h"

#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/process/WinLibrary.h"
#include "registration/probes/OsVersion.h"
#include "registration/elements/ElementRect.h"
#include "registration/elements/TextSubstitution.h"
#include "registration/script/ScriptReader.h"

namespace {

constexpr unsigned kStateValueIsCaption = 0x2;

std::optional<COLORREF>& RadioColour() {
    static std::optional<COLORREF> colour;
    return colour;
}

}  // namespace

void PmStateButton::SetRadioColor(int red, int green, int blue) {
    if (red == -1 && green == -1 && blue == -1) RadioColour().reset();
    else RadioColour() = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
}

void PmStateButton::ClearRadioColor() { RadioColour().reset(); }

const std::optional<COLORREF>& PmStateButton::RadioColor() { return RadioColour(); }

namespace {

// From version 5.1 on, the button is drawn without the visual theme; the
// theme library is looked up at run time and its absence changes nothing.
void SwitchThemeOff(HWND button) {
    LoadOsVersion();
    if (button == nullptr || !IsOsVersionAtLeast(0xFFFF, 0, 5, 1, 0)) return;
    HMODULE library = LoadLibraryW(u"UxTheme.dll");
    if (library == nullptr) return;
    using SetWindowThemeCall = HRESULT (*)(HWND, LPCWSTR, LPCWSTR);
    if (auto setWindowTheme = PlatformProcAs<SetWindowThemeCall>(GetProcAddress(library, "SetWindowTheme")))
        setWindowTheme(button, u"", u"");
    FreeLibrary(library);
}

}  // namespace

PmStateButton::PmStateButton(PmStrStream& stream, PmWind* owner, int kind) : PmControl(owner) {
    m_kind = static_cast<short>(kind);
    SkipBlanks(stream);
    SetTag(ReadTag(stream));
    RECT rect = ReadElementRect(stream, 1);
    ScaleToScreen(rect);
    long controlId = 0, command = 0, style = 0;
    ReadNumber(stream, controlId);
    ReadNumber(stream, command);
    ReadNumber(stream, style, true);
    PmString caption = ReadTextArg(stream);
    if (auto* wizard = dynamic_cast<TextSubstitution*>(FindRoot(owner))) caption = wizard->SubstituteText(caption, false);
    const DWORD kindStyle =
        kind == kRadio ? BS_AUTORADIOBUTTON | WS_TABSTOP : BS_AUTOCHECKBOX | BS_MULTILINE | BS_TOP | WS_TABSTOP;
    if (Create(caption.c_str(), WS_CHILD | WS_VISIBLE | kindStyle, rect,
               owner != nullptr ? owner->GetWindow() : nullptr, static_cast<UINT>(controlId))) {
        SetWindow(this);
        SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    }
    if (RadioColour()) m_brush = CreateSolidBrush(*RadioColour());
    else SwitchThemeOff(m_hWnd);
    SetCommand(static_cast<int>(command));
    PmControl::AddStyle(static_cast<unsigned>(style));
    SplitSecondValue();
}

PmStateButton::~PmStateButton() {
    if (m_hWnd != nullptr) DestroyWindow();
    if (m_brush != nullptr) DeleteObject(m_brush);
}

void PmStateButton::SetValue(const WCHAR* text) {
    const bool checked = text != nullptr && text[0] != 0 && text[0] != u'0';
    SetState(checked ? 1 : 0);
}

WCHAR* PmStateButton::GetValue(WCHAR* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return buffer;
    buffer[0] = 0;
    if (PmControl::GetState(nullptr) == 0) return buffer;
    if (PmControl::GetStyle() & kStateValueIsCaption) return GetText(buffer, capacity);
    if (capacity > 1) {
        buffer[0] = u'1';
        buffer[1] = 0;
    }
    return buffer;
}

WCHAR* PmStateButton::GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) {
    GetValue(value, capacity);
    WCHAR* secondBuffer = second != nullptr ? *second : nullptr;
    if (secondBuffer != nullptr && GetSecondValue(secondBuffer, secondCapacity) == nullptr) *second = nullptr;
    return value;
}

int PmStateButton::SetState(int state) {
    const int result = PmControl::SetState(state);
    if (m_hWnd != nullptr) ::SendMessageW(m_hWnd, BM_SETCHECK, state != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    return result;
}

void PmStateButton::SetAlignment(WCHAR first, WCHAR second) {
    if (m_hWnd == nullptr) return;
    LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    if (first == u'R') style |= BS_LEFTTEXT;
    if (second == u'T') style |= BS_TOP;
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, style);
}

bool PmStateButton::ColourOf(HWND control, HDC dc, LRESULT& brush) {
    auto* button = dynamic_cast<PmStateButton*>(CWnd::FromHandlePermanent(control));
    if (button == nullptr) return false;
    ::SetTextColor(dc, button->GetTextColor());
    ::SetBkMode(dc, TRANSPARENT);
    brush = reinterpret_cast<LRESULT>(button->m_brush != nullptr ? static_cast<HGDIOBJ>(button->m_brush)
                                                                  : GetStockObject(HOLLOW_BRUSH));
    return true;
}

void PmStateButton::TakeCheck() {
    const int checked = ::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0) != BST_UNCHECKED ? 1 : 0;
    if (checked == PmControl::GetState(nullptr)) return;
    // The state is stored before the change is told, so a group that
    // counts its checked boxes counts this one.
    const bool suppressed = SuppressCommands(true);
    PmControl::SetState(checked);
    SuppressCommands(suppressed);
    SendCommand(kCommandStateChanged, checked);
    PerformEvent(kEventValueChanged);
}

LRESULT PmStateButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        TakeCheck();
        ReleaseCapture();
        return result;
    }
    case WM_KEYUP: {
        const LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (wParam == VK_SPACE) TakeCheck();
        return result;
    }
    case WM_CHAR:
        if (wParam == u'\t') {
            SendCommand((GetKeyState(VK_SHIFT) & 0x8000) ? 1004 : 1005, 0);
            return 0;
        }
        break;
    case WM_GETDLGCODE: {
        const LRESULT code = CButton::WindowProc(message, wParam, lParam);
        return code | (m_kind == kRadio ? DLGC_WANTTAB : DLGC_WANTCHARS);
    }
    default: break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
