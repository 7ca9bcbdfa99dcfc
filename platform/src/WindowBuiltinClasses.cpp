// The system classes every process has: the dialog class and minimal
// standard controls that keep their text and, for buttons, the check state
// and the click. The full standard controls replace them
// (RegisterSystemClass).
#include "platform/src/EditControl.h"
#include "platform/src/WindowManager.h"
#include "platform/PlatformTesting.h"
#include "platform/WinError.h"
#include "platform/WinPaint.h"
#include "platform/WinUserDraw.h"
#include "platform/WinInput.h"

namespace kqplatform::wm {
namespace {

constexpr int kButtonStateOffset = 0;  // the check state, in the window bytes

DWORD ButtonType(HWND button) { return static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE)) & BS_TYPEMASK; }

LONG_PTR CheckOf(HWND button) { return GetWindowLongPtrW(button, kButtonStateOffset) & 3; }

void SetCheck(HWND button, LONG_PTR check) { SetWindowLongPtrW(button, kButtonStateOffset, check & 3); }

// Unchecks the other automatic radio buttons of the button's group: the run of
// siblings from a WS_GROUP control up to the next one.
void UncheckGroup(HWND button) {
    HWND first = button;
    while (!(GetWindowLongPtrW(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (previous == nullptr) break;
        first = previous;
    }
    for (HWND sibling = first; sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != first && (GetWindowLongPtrW(sibling, GWL_STYLE) & WS_GROUP)) break;
        if (sibling != button && ButtonType(sibling) == BS_AUTORADIOBUTTON) SetCheck(sibling, BST_UNCHECKED);
    }
}

UINT ButtonCode(HWND button) {
    switch (ButtonType(button)) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// The default handling of the painted controls: a new text or enabled state
// is drawn again.
LRESULT DefControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProcW(control, message, wParam, lParam);
    if (message == WM_SETTEXT || message == WM_ENABLE) InvalidateRect(control, nullptr, TRUE);
    return result;
}

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return ButtonCode(button);
    case WM_NCHITTEST:
        // A group box lets the mouse through to the controls inside it.
        if (ButtonType(button) == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProcW(button, message, wParam, lParam);
    case BM_GETCHECK:
        return CheckOf(button);
    case BM_SETCHECK: {
        DWORD type = ButtonType(button);
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX) return 0;
        SetCheck(button, static_cast<LONG_PTR>(wParam));
        return 0;
    }
    case BM_CLICK: {
        if (!IsWindowEnabled(button)) return 0;
        switch (ButtonType(button)) {
        case BS_AUTOCHECKBOX:
            SetCheck(button, CheckOf(button) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            break;
        case BS_AUTO3STATE:
            SetCheck(button, (CheckOf(button) + 1) % 3);
            break;
        case BS_AUTORADIOBUTTON:
            SetCheck(button, BST_CHECKED);
            UncheckGroup(button);
            break;
        default:
            break;
        }
        HWND parent = GetParent(button);
        if (parent != nullptr) {
            SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
        }
        return 0;
    }
    default:
        return DefControlProc(button, message, wParam, lParam);
    }
}

void PaintStatic(HWND control) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (dc == nullptr) return;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) {
        HWND parent = GetParent(control);
        auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                                    reinterpret_cast<WPARAM>(dc),
                                                                    reinterpret_cast<LPARAM>(control)))
                            : nullptr;
        if (brush == nullptr) {
            brush = reinterpret_cast<HBRUSH>(
                DefWindowProcW(control, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        }
        RECT client{};
        GetClientRect(control, &client);
        FillRect(dc, &client, brush);
        auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        if (!IsWindowEnabled(control)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        UINT format = DT_EXPANDTABS | DT_WORDBREAK;
        if (type == SS_CENTER) format |= DT_CENTER;
        if (type == SS_RIGHT) format |= DT_RIGHT;
        if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format = DT_EXPANDTABS | DT_SINGLELINE;
        if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        int length = GetWindowTextLengthW(control);
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
        if (!text.empty()) DrawTextW(dc, text.data(), static_cast<int>(text.size()), &client, format);
        if (previous) SelectObject(dc, previous);
    }
    EndPaint(control, &paint);
}

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Without SS_NOTIFY a label lets the mouse through to what lies beneath.
        if (!(GetWindowLongPtrW(control, GWL_STYLE) & SS_NOTIFY)) return HTTRANSPARENT;
        return DefWindowProcW(control, message, wParam, lParam);
    case WM_PAINT:
        PaintStatic(control);
        return 0;
    default:
        return DefControlProc(control, message, wParam, lParam);
    }
}

WNDCLASSEXW SystemClass(LPCWSTR name, WNDPROC proc, int extra, UINT style) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = style | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = proc;
    windowClass.cbWndExtra = extra;
    windowClass.lpszClassName = name;
    return windowClass;
}

}  // namespace

void AddBuiltinClasses(State& state) {
    const WNDCLASSEXW classes[] = {
        SystemClass(u"#32770", DefDlgProcW, DLGWINDOWEXTRA, CS_DBLCLKS | CS_SAVEBITS),
        SystemClass(u"Button", ButtonProc, sizeof(LONG_PTR), CS_DBLCLKS | CS_PARENTDC),
        SystemClass(u"Edit", EditControlProc, kEditWindowExtra, CS_DBLCLKS | CS_PARENTDC),
        SystemClass(u"Static", StaticProc, 0, CS_DBLCLKS | CS_PARENTDC),
        SystemClass(u"ScrollBar", DefWindowProcW, 0, CS_DBLCLKS | CS_PARENTDC),
    };
    for (const WNDCLASSEXW& windowClass : classes) state.classes.push_back(MakeSystemClass(windowClass));
}

}  // namespace kqplatform::wm

BOOL PlatformClickButton(HWND button) {
    if (!IsWindow(button) || !IsWindowEnabled(button) || !IsWindowVisible(button)) return FALSE;
    SendMessageW(button, BM_CLICK, 0, 0);
    return TRUE;
}
