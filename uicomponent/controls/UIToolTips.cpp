#include "uicomponent/controls/UIToolTips.h"

#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/controls/WinCommonControls.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinToolTip.h"

namespace {

constexpr UINT_PTR kToolTipAutoPopTimer = 4;
constexpr LPARAM kMaxTipWidth = 800;
constexpr int kTrackingTipBelowTop = 16;
constexpr LONG kCentredText = 0x200;  // of BS_CENTER, which leaves BS_LEFT
constexpr ULONG_PTR kFirstTextPointer = 0x10000;

TOOLINFOW ToolFor(HWND owner, HWND control, UINT flags, HINSTANCE module, LPCWSTR text) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = flags;
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.hinst = module;
    info.lpszText = const_cast<LPWSTR>(text);
    return info;
}

}  // namespace

UIToolTips::UIToolTips(HWND owner) : m_owner(owner), m_toolTip(nullptr), m_previousProc(nullptr) {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    m_toolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr,
                                nullptr);
    if (m_toolTip == nullptr) return;
    SendMessageW(m_toolTip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    SetWindowLongPtrW(m_toolTip, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_toolTip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIToolTips::SubclassProc)));
}

UIToolTips::~UIToolTips() {
    if (m_toolTip != nullptr && IsWindow(m_toolTip)) DestroyWindow(m_toolTip);
}

LRESULT UIToolTips::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* self = reinterpret_cast<const UIToolTips*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && wParam == kToolTipAutoPopTimer) return 0;
    if (self == nullptr || self->m_previousProc == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return CallWindowProcW(self->m_previousProc, window, message, wParam, lParam);
}

BOOL UIToolTips::Register(UINT message, UINT flags, HWND control, HINSTANCE module, LPCWSTR text) const {
    if (m_toolTip == nullptr) return FALSE;
    // The tooltip window loads a text number from a module's string
    // resources; text tables have no module, so the number is resolved here.
    CZString loaded;
    if (module == nullptr && text != nullptr && IS_INTRESOURCE(text)) {
        loaded = TextResourceLoader::LoadStringW(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
        text = loaded.c_str();
    }
    TOOLINFOW info = ToolFor(m_owner, control, flags, module, text);
    return static_cast<BOOL>(SendMessageW(m_toolTip, message, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL UIToolTips::AddToolAndTipMessage(HWND control, HINSTANCE module, LPCWSTR text) {
    return Register(TTM_ADDTOOLW, TTF_IDISHWND | TTF_SUBCLASS, control, module, text);
}

BOOL UIToolTips::AddToolAndTrackingTipMessage(HWND control, HINSTANCE module, LPCWSTR text) {
    const BOOL added = Register(TTM_ADDTOOLW, TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE, control, module, text);
    WINDOWINFO window{};
    window.cbSize = sizeof window;
    if (m_toolTip != nullptr && GetWindowInfo(control, &window)) {
        SendMessageW(m_toolTip, TTM_TRACKPOSITION, 0,
                     MAKELPARAM(window.rcWindow.left, window.rcWindow.top + kTrackingTipBelowTop));
        TOOLINFOW info = ToolFor(m_owner, control, 0, nullptr, nullptr);
        SendMessageW(m_toolTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    }
    return added;
}

void UIToolTips::UpdateTipMessage(HWND control, HINSTANCE module, LPCWSTR text) {
    Register(TTM_UPDATETIPTEXTW, TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS, control, module, text);
}

void UIToolTips::DeleteToolFromToolTip(HWND control) {
    if (m_toolTip == nullptr) return;
    TOOLINFOW info = ToolFor(m_owner, control, 0, nullptr, nullptr);
    SendMessageW(m_toolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    SendMessageW(m_toolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void UIToolTips::SetInitialTime(DWORD which, int milliseconds) {
    if (m_toolTip == nullptr) return;
    SendMessageW(m_toolTip, TTM_SETDELAYTIME, which, MAKELPARAM(LOWORD(milliseconds), 0));
}

bool UIToolTips::ToolExists() const {
    return m_toolTip != nullptr && SendMessageW(m_toolTip, TTM_GETCURRENTTOOLW, 0, 0) != 0;
}

bool UIToolTips::IsCutOff(HWND control, const CZString& label, HFONT font, LONG width) {
    if (font == nullptr) return false;
    HDC dc = GetDC(control);
    if (dc == nullptr) return false;
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    const BOOL measured = GetTextExtentPoint32W(dc, label.c_str(), label.GetLength(), &extent);
    POINT corners[2] = {{0, 0}, {extent.cx, extent.cy}};
    LPtoDP(dc, corners, 2);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return measured && corners[1].x - corners[0].x > width;
}

BOOL UIToolTips::AddToolTipAndTruncatedLabel(ControlType type, HWND control, ULONG_PTR extraText, SIZE available,
                                             const CZString& label, HFONT font) {
    const HINSTANCE textModule = TextResourceLoader::GetInstance();
    if (label.IsEmpty() || !IsCutOff(control, label, font, available.cx)) {
        if (extraText == 0) return 0;
        return AddToolAndTipMessage(control, textModule, reinterpret_cast<LPCWSTR>(extraText));
    }
    if (type == kPushButton) {
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        SetWindowLongW(control, GWL_STYLE, (style & ~kCentredText) | BS_LEFT);
        InvalidateRect(control, nullptr, TRUE);
    }
    CZString tip = label;
    if (extraText != 0) {
        tip += u"\r\n";
        tip += extraText < kFirstTextPointer ? TextResourceLoader::LoadStringW(static_cast<UINT>(extraText))
                                             : CZString(reinterpret_cast<const WCHAR*>(extraText));
    }
    return AddToolAndTipMessage(control, textModule, tip.c_str());
}
