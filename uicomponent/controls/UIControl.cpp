/*
 * Holds what the control wrappers share: parent, id, font, visible flag and a rectangle in pixels.
 * The constructor only computes the placement; a derived class then makes the window, through
 * createControlWindow or by setting m_hwnd itself. After that the pixel rectangle is the working
 * placement: move, setSize and setLocation update it first and then apply the whole of it to the
 * window. Text is reached through the parent and the id, the caption through the window handle.
 */
#include "uicomponent/controls/UIControl.h"

#include <cstdlib>
#include <vector>
#include "uicomponent/ground/UIServices.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "platform/windows/WinDialog.h"

namespace {

// The box of a check mark or radio dot beside a label, in dialog units.
const SIZE kMarkBox = {10, 8};

}  // namespace

UIControl::UIControl(HWND parent, int id, UIServices& services, HFONT parentFont, POINT location, SIZE size,
                     bool inPixels)
    : m_parent(parent),
      m_hwnd(nullptr),
      m_conversion(services.getDialogConversion()),
      m_parentFont(parentFont),
      m_id(id),
      m_location(location),
      m_size(size),
      m_pixelLocation(location),
      m_pixelSize(size),
      m_clearOnDisable(false),
      m_visible(false) {
    if (!inPixels) {
        // The conversion takes corners, not a size: location (10, 20) with size 50 x 14 becomes
        // the rectangle 10, 20, 60, 34. The pixel size is then the distance between the converted
        // corners.
        const RECT units = {location.x, location.y, location.x + size.cx, location.y + size.cy};
        const RECT pixels = m_conversion.dialogUnitsToPixels(units);
        m_pixelLocation = {pixels.left, pixels.top};
        m_pixelSize = {pixels.right - pixels.left, pixels.bottom - pixels.top};
    }
}

UIControl::~UIControl() = default;

bool UIControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UIControl::dump() const {}

HWND UIControl::createControlWindow(LPCWSTR className, DWORD style) {
    // The menu argument is read as a child id only for child windows, which is why WS_CHILD is
    // always added.
    m_hwnd = CreateWindowExW(0, className, u"", style | WS_CHILD, m_pixelLocation.x, m_pixelLocation.y,
                             m_pixelSize.cx, m_pixelSize.cy, m_parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_id)), nullptr, nullptr);
    // A new control draws in the system font until it is given another.
    if (m_hwnd != nullptr) SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_parentFont), 0);
    return m_hwnd;
}

SIZE UIControl::ToPixels(SIZE units) const { return m_conversion.dialogUnitsToPixels(units); }

void UIControl::setEnable(bool enable) { EnableWindow(m_hwnd, enable ? TRUE : FALSE); }

void UIControl::setShow(bool show) {
    ShowWindow(m_hwnd, show ? SW_SHOW : SW_HIDE);
    // Records the last request made here; it does not tell whether a hidden parent keeps the
    // control off the screen.
    m_visible = show;
}

void UIControl::move(POINT offset, bool inPixels) {
    if (!inPixels) {
        // Converted as a size without signs, which are put back afterwards. If a unit were 2
        // pixels each way, (-4, 6) would become 8 x 12 and then (-8, 12).
        const SIZE magnitude = ToPixels({std::abs(offset.x), std::abs(offset.y)});
        offset = {offset.x < 0 ? -magnitude.cx : magnitude.cx, offset.y < 0 ? -magnitude.cy : magnitude.cy};
    }
    m_pixelLocation.x += offset.x;
    m_pixelLocation.y += offset.y;
    // MoveWindow sets position and size together, so the unchanged size has to be passed along.
    MoveWindow(m_hwnd, m_pixelLocation.x, m_pixelLocation.y, m_pixelSize.cx, m_pixelSize.cy, TRUE);
}

void UIControl::setSize(SIZE size, bool inPixels) {
    m_pixelSize = inPixels ? size : ToPixels(size);
    MoveWindow(m_hwnd, m_pixelLocation.x, m_pixelLocation.y, m_pixelSize.cx, m_pixelSize.cy, TRUE);
}

void UIControl::setLocation(POINT location, bool inPixels) {
    if (inPixels) {
        m_pixelLocation = location;
    } else {
        // The location is converted like a size, as the distance from the parent's origin.
        const SIZE pixels = ToPixels({location.x, location.y});
        m_pixelLocation = {pixels.cx, pixels.cy};
    }
    MoveWindow(m_hwnd, m_pixelLocation.x, m_pixelLocation.y, m_pixelSize.cx, m_pixelSize.cy, TRUE);
}

CZString UIControl::getText() const {
    const int length = static_cast<int>(SendMessageW(m_hwnd, WM_GETTEXTLENGTH, 0, 0));
    if (length <= 0) return CZString();
    // One place more than the length, because the count given to GetDlgItemTextW includes the
    // terminator; without it the last character would be cut off.
    std::vector<WCHAR> buffer(static_cast<size_t>(length) + 1, 0);
    // The length came from the own window but the text is found by id, so the id must be unique
    // among the parent's children.
    GetDlgItemTextW(m_parent, m_id, buffer.data(), length + 1);
    return CZString(buffer.data());
}

void UIControl::setText(const CZString& text) { SetDlgItemTextW(m_parent, m_id, text.c_str()); }

void UIControl::clearText() { SetDlgItemTextW(m_parent, m_id, u""); }

void UIControl::setCaption(const CZString& caption) { SetWindowTextW(m_hwnd, caption.c_str()); }

SIZE UIControl::getTextAreaSize() const {
    const SIZE mark = ToPixels(kMarkBox);
    // Only the width shrinks: a 100 x 20 pixel control with a mark 16 pixels wide leaves 84 x 20.
    return {m_pixelSize.cx - mark.cx, m_pixelSize.cy};
}
