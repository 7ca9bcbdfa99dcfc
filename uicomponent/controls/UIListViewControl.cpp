#include "uicomponent/controls/UIListViewControl.h"

#include <vector>
#include "uicomponent/controls/UIToolTips.h"
#include "uicomponent/controls/UIWindowSubclass.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

// The longest column title and cell text a tip takes, terminator included.
constexpr int kTipTextBuffer = 2048;

}  // namespace

UIListViewControl::UIListViewControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                                     bool visible, UIToolTips* toolTips, long extraStyle, bool clickableHeader)
    : UIControl(parent, id, services, font, location, size, false),
      ListViewBase(parent, id, font, location, size, visible, extraStyle, clickableHeader),
      m_previousProc(nullptr),
      m_lastHoveredItem(-1),
      m_tooltipsEnabled(false),
      m_toolTips(toolTips) {
    m_hwnd = getWindow();
    if (m_hwnd == nullptr) return;
    if (visible) setShow(true);
    m_previousProc = UISubclassWindow(m_hwnd, this);
}

// The window itself goes with ListViewBase.
UIListViewControl::~UIListViewControl() { UIUnsubclassWindow(m_hwnd, m_previousProc); }

bool UIListViewControl::handleMessage(const _UIWindowsMessage& message) {
    return processWindowsMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

void UIListViewControl::dump() const {}

CZString UIListViewControl::createToolTipText(int item) const {
    std::vector<WCHAR> buffer(kTipTextBuffer, u'\0');
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = buffer.data();
    column.cchTextMax = kTipTextBuffer;
    CZString text;
    if (SendMessageW(m_hwnd, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column))) text = CZString(buffer.data());
    text += u" ";
    const int columns = const_cast<UIListViewControl*>(this)->getColumnCount();
    for (int subItem = 0; subItem < columns; ++subItem) {
        buffer[0] = u'\0';
        LVITEMW cell{};
        cell.iSubItem = subItem;
        cell.pszText = buffer.data();
        cell.cchTextMax = kTipTextBuffer;
        SendMessageW(m_hwnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
        if (subItem > 0) text += u";  ";
        text += buffer.data();
    }
    return text;
}

void UIListViewControl::followPointer(LPARAM position) {
    LVHITTESTINFO hit{};
    hit.pt = POINT{static_cast<SHORT>(LOWORD(position)), static_cast<SHORT>(HIWORD(position))};
    int item = static_cast<int>(SendMessageW(m_hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // The tip belongs to a row's label: over its icon or check box the row
    // counts as not hovered, so that the tip goes there and comes back on
    // the label.
    if (!(hit.flags & LVHT_ONITEMLABEL)) item = -1;
    if (item == m_lastHoveredItem) return;
    m_lastHoveredItem = item;
    m_toolTips->DeleteToolFromToolTip(m_hwnd);
    if (item >= 0) {
        const CZString text = createToolTipText(item);
        m_toolTips->AddToolAndTipMessage(m_hwnd, TextResourceLoader::GetInstance(), text.c_str());
    }
}

LRESULT UIListViewControl::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE && m_tooltipsEnabled && m_toolTips != nullptr) followPointer(lParam);
    return CallWindowProcW(m_previousProc, window, message, wParam, lParam);
}
