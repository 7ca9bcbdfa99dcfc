#include "uicomponent/controls/InfoButton.h"

#include "uicomponent/ground/UIImageUtility.h"
#include "uicomponent/controls/UIToolTips.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinToolTip.h"

namespace {

constexpr int kInfoButtonSide = 16;
constexpr LONG kInfoButtonShift = 18;
constexpr int kShownTipDelay = 10;
constexpr int kShownTipAutoPop = 30000;

// Resource numbers: the information bitmaps from 102, the restriction ones
// from 302, in the order of these states.
enum BitmapState {
    kBitmapShownPointerOver,
    kBitmapPointerOver,
    kBitmapNormal,
    kBitmapPressed,
    kBitmapShown,
    kBitmapStates
};
constexpr int kInformationBitmaps = 102;
constexpr int kRestrictionBitmaps = 302;

}  // namespace

InfoButton::InfoButton(UIToolTips* toolTips, HINSTANCE module, HWND parent, UIControl* control, int id,
                       UIServices* services, int kind)
    : UIControl(parent, id, *services, control->getParentFont(), control->getLocationInPixels(),
                {kInfoButtonSide, kInfoButtonSide}, true),
      m_toolTips(toolTips),
      m_control(control),
      m_previousProc(nullptr),
      m_bitmaps{},
      m_mouseInside(false),
      m_messageShown(false),
      m_kind(kind) {
    m_control->move({kInfoButtonShift, 0}, true);
    if (createControlWindow(u"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW) == nullptr) return;
    for (int state = 0; state < kBitmapStates; ++state) {
        m_bitmaps[state] = LoadBitmapW(module, MAKEINTRESOURCEW(kInformationBitmaps + state));
        m_bitmaps[kBitmapStates + state] = LoadBitmapW(module, MAKEINTRESOURCEW(kRestrictionBitmaps + state));
    }
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InfoButton::ButtonProc)));
}

InfoButton::~InfoButton() {
    if (m_hwnd != nullptr) {
        m_toolTips->DeleteToolFromToolTip(m_hwnd);
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
        for (HBITMAP bitmap : m_bitmaps) {
            if (bitmap != nullptr) DeleteObject(bitmap);
        }
    }
    if (m_control == nullptr) return;
    m_control->move({-kInfoButtonShift, 0}, true);
    InvalidateRect(GetParent(m_control->getHwnd()), nullptr, TRUE);
}

void InfoButton::update(int kind) {
    m_kind = kind;
    m_messageShown = false;
}

void InfoButton::draw(const DRAWITEMSTRUCT* item, bool themeEnabled) {
    BitmapState state = m_messageShown ? kBitmapShown : kBitmapNormal;
    if (item->itemState & ODS_SELECTED) {
        state = kBitmapPressed;
    } else if (themeEnabled && m_mouseInside) {
        state = m_messageShown ? kBitmapShownPointerOver : kBitmapPointerOver;
    }
    HBITMAP bitmap = m_bitmaps[(m_kind == kRestriction ? kBitmapStates : 0) + state];
    if (bitmap != nullptr) UIImageUtility::TransBlt(bitmap, item->hDC, 0, 0, kInfoButtonSide, kInfoButtonSide);
    if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
}

void InfoButton::showMessage(const CZString& text) {
    m_toolTips->DeleteToolFromToolTip(m_hwnd);
    if (m_mouseInside) {
        m_toolTips->AddToolAndTipMessage(m_hwnd, nullptr, text.c_str());
        m_toolTips->SetInitialTime(TTDT_INITIAL, kShownTipDelay);
        m_toolTips->SetInitialTime(TTDT_AUTOPOP, kShownTipAutoPop);
    } else {
        m_toolTips->AddToolAndTrackingTipMessage(m_hwnd, nullptr, text.c_str());
    }
    m_messageShown = true;
    invalidateArea();
}

void InfoButton::removeTip() {
    m_toolTips->DeleteToolFromToolTip(m_hwnd);
    m_toolTips->SetInitialTime(TTDT_AUTOMATIC, -1);
}

void InfoButton::setMouseInside(bool inside) {
    m_mouseInside = inside;
    if (!inside) removeTip();
}

void InfoButton::invalidateArea() {
    RECT area{};
    GetWindowRect(m_hwnd, &area);
    MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&area), 2);
    InvalidateRect(m_parent, &area, TRUE);
}

LRESULT InfoButton::ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<InfoButton*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->handleButtonMessage(message, wParam, lParam);
}

LRESULT InfoButton::handleButtonMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            if (!m_mouseInside) {
                m_mouseInside = true;
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hwnd, 0};
                TrackMouseEvent(&track);
                invalidateArea();
            }
            return 0;
        case WM_MOUSELEAVE:
            setMouseInside(false);
            invalidateArea();
            return 0;
        case WM_KILLFOCUS:
            invalidateArea();
            removeTip();
            break;
        case WM_ERASEBKGND:
            return 0;
        case WM_LBUTTONDBLCLK:
            // The second click of a double click presses the button again.
            PostMessageW(m_hwnd, WM_LBUTTONDOWN, wParam, lParam);
            break;
        default:
            break;
    }
    return CallWindowProcW(m_previousProc, m_hwnd, message, wParam, lParam);
}
