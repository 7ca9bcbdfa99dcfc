#pragma once
// A popup for the list wrappers' tests: the wrappers are made at
// WM_INITDIALOG on the popup's thread, the popup's handler draws the
// owner-drawn items as a page does (unavailable ones grey) and keeps every
// WM_APP + 6 a list box sends.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "uicomponent/ground/UIServices.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/gdi/WinGdi.h"
#include "platform/controls/WinListBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqguitest {


// What a page draws for an item of its combo box or list box.
inline void DrawListItem(const DRAWITEMSTRUCT& item) {
    const bool combo = item.CtlType == ODT_COMBOBOX;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    RECT rect = item.rcItem;
    const bool disabledList = (item.itemState & ODS_DISABLED) != 0;
    FillRect(item.hDC, &rect,
             GetSysColorBrush(selected ? COLOR_HIGHLIGHT : disabledList ? COLOR_BTNFACE : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1)) {
        const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
        const UINT textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
        const LRESULT length = SendMessageW(item.hwndItem, lengthMessage, item.itemID, 0);
        std::u16string text(length > 0 ? static_cast<size_t>(length) : 0, u'\0');
        if (length > 0) SendMessageW(item.hwndItem, textMessage, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        const auto* record = reinterpret_cast<const UIComboListItem*>(item.itemData);
        const bool available = record != nullptr && !record->disabled && !disabledList;
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(!available        ? COLOR_GRAYTEXT
                                           : selected       ? COLOR_HIGHLIGHTTEXT
                                                            : COLOR_WINDOWTEXT));
        RECT textRect{rect.left + 3, rect.top, rect.right - 2, rect.bottom};
        DrawTextW(item.hDC, text.data(), static_cast<int>(text.size()), &textRect,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &rect);
}

struct ListPopup {
    static constexpr UINT kEndMessage = WM_APP + 50;

    explicit ListPopup(std::function<void(HWND)> makeControls, const char16_t* caption = u"List controls")
        : make(std::move(makeControls)), title(caption) {
        manager.registerDialogHandler(&handler);
        handler.AnswerWith(WM_DRAWITEM, {true, TRUE});
        handler.onMessage = [this](const _UIWindowsMessage& record) {
            if (record.message == WM_INITDIALOG) {
                dialog = record.hwnd;
                SetWindowTextW(record.hwnd, title.c_str());
                services.getDialogConversion().initDialogConversions(record.hwnd);
                if (make) make(record.hwnd);
            } else if (record.message == WM_DRAWITEM) {
                DrawListItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(record.lParam));
                std::lock_guard<std::mutex> guard(lock);
                ++drawn;
            } else if (record.message == kEndMessage) {
                EndDialog(record.hwnd, IDOK);
            } else if (record.message == WM_APP + 6) {
                std::lock_guard<std::mutex> guard(lock);
                hovers.push_back({record.wParam, record.lParam});
            }
        };
    }
    ~ListPopup() {
        if (IsWindow(dialog.load())) DestroyWindow(dialog.load());
    }
    // Modeless, shown and settled.
    HWND Open() {
        dialog = OpenPopup(block);
        return dialog.load();
    }
    // Modal, for the scripted user; ends when the user ends it.
    INT_PTR RunModal() {
        return DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &DialogProcedure,
                               reinterpret_cast<LPARAM>(&block));
    }
    // Ends the modal popup; from the user's thread.
    void End() { PostMessageW(dialog, kEndMessage, 0, 0); }
    // The owner-drawn items drawn since the last call.
    int TakeDrawn() {
        std::lock_guard<std::mutex> guard(lock);
        const int count = drawn;
        drawn = 0;
        return count;
    }
    std::vector<std::pair<WPARAM, LPARAM>> TakeHovers() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::pair<WPARAM, LPARAM>> taken;
        taken.swap(hovers);
        return taken;
    }

    std::function<void(HWND)> make;
    std::u16string title;
    UIMessageManager manager;
    UIRoutingBlock block{&manager, 1};
    RecordingHandler handler;
    UIServices services;
    std::atomic<HWND> dialog{nullptr};
    std::mutex lock;
    int drawn = 0;
    std::vector<std::pair<WPARAM, LPARAM>> hovers;
};

// The page font of the tests: the popup's own.
inline HFONT PopupFont(HWND popup) { return reinterpret_cast<HFONT>(SendMessageW(popup, WM_GETFONT, 0, 0)); }

}  // namespace kqguitest
