/*
 * Shows one colour in a small child window of a class registered here. The constructor registers
 * the class, creates the window and stores the object's pointer in the window's user data, which
 * is how the static window procedure finds the colour. setColor only stores the value and
 * invalidates; the fill happens when WM_PAINT arrives. The destructor breaks that link before it
 * destroys the window.
 */
#include "uicomponent/controls/UIColorControl.h"

#include "uicomponent/ground/UIDllMain.h"
#include "platform/windows/WinCursor.h"
#include "platform/gdi/WinPaint.h"

namespace {

const WCHAR kColorClass[] = u"UIColorControl";
const DWORD kSwatchStyle = 0x40800000;  // WS_CHILD, WS_BORDER

}  // namespace

UIColorControl::UIColorControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                               bool visible)
    : UIControl(parent, id, services, font, location, size, false), m_colour(0) {
    // Registered by every swatch; a registration after the first simply fails.
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &ClassProcedure;
    windowClass.hInstance = GetUIDllModuleHandle();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kColorClass;
    RegisterClassW(&windowClass);
    // The class is the library's own: the window is made with the library's instance.
    const POINT at = getLocationInPixels();
    const SIZE extent = getDimensionInPixels();
    // Created directly rather than through createControlWindow, which passes no instance, whereas
    // this class is registered under the library's module.
    m_hwnd = CreateWindowExW(0, kColorClass, u"", kSwatchStyle | (visible ? WS_VISIBLE : 0), at.x, at.y, extent.cx,
                             extent.cy, m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetUIDllModuleHandle(), nullptr);
    if (m_hwnd != nullptr) {
        SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        if (visible) setShow(true);
        // Messages sent during creation arrive before this link exists, so ClassProcedure must
        // cope with a null pointer.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

UIColorControl::~UIColorControl() {
    // Destroying a parent window destroys its children too, so the handle may already be dead
    // here.
    if (m_hwnd == nullptr || !IsWindow(m_hwnd)) return;
    // Cleared first, so that a message handled during destruction cannot reach the object.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
}

void UIColorControl::setColor(COLORREF colour) {
    m_colour = colour;
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

LRESULT UIColorControl::ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    // It has the background erased in the class's white brush when an erase is pending, which is
    // what shows if no object is linked yet.
    HDC dc = BeginPaint(window, &paint);
    auto* self = reinterpret_cast<UIColorControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (dc != nullptr && self != nullptr) {
        RECT client{};
        GetClientRect(window, &client);
        // The brush is made for each paint from the current colour and must be deleted after the
        // fill, or every repaint would leak a GDI object.
        HBRUSH brush = CreateSolidBrush(self->m_colour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    if (dc != nullptr) EndPaint(window, &paint);
    return 0;
}
