#pragma once
// A dialog for the list box and combo box tests that records what its
// controls tell it: notifications, owner-draw requests and colour
// questions, read by the user thread under the record's lock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>
#include "tests/platform/controls/LockedRecords.h"
#include "tests/platform/TestScreenshots.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListBox.h"

namespace listtest {

constexpr DWORD kWait = 5000;
constexpr WORD kListBoxAtom = 0x0083;
constexpr WORD kComboBoxAtom = 0x0085;

struct Drawn {
    UINT type, id, item, action, state;
    HWND window;
    ULONG_PTR data;
    RECT rect;
};

struct Measured {
    UINT type, id, item;
    ULONG_PTR data;
};

struct Record {
    std::mutex lock;
    std::vector<std::pair<int, int>> commands;  // (control id, notification code), not OK and Cancel
    std::vector<Drawn> drawn;
    std::vector<Measured> measured;
    std::vector<std::pair<UINT, HWND>> colours;  // WM_CTLCOLOR* and the control asking
    UINT measureAnswer = 0;                      // the item height WM_MEASUREITEM answers; 0: as given
    std::vector<int> ended;                      // EndDialog results

    std::vector<int> TakeCodes(int id) {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<int> codes;
        for (const auto& [from, code] : commands)
            if (from == id) codes.push_back(code);
        commands.clear();
        return codes;
    }
    std::vector<Drawn> TakeDrawn() { return kqtest::TakeLocked(lock, drawn); }
};

inline Record*& TheRecord() {
    static Record* record = nullptr;
    return record;
}

inline INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Record* record = TheRecord();
    if (record == nullptr) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return FALSE;  // the tests give the focus themselves
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            {
                std::lock_guard<std::mutex> guard(record->lock);
                record->ended.push_back(LOWORD(wParam));
            }
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        {
            std::lock_guard<std::mutex> guard(record->lock);
            record->commands.emplace_back(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        }
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        std::lock_guard<std::mutex> guard(record->lock);
        record->drawn.push_back(Drawn{item->CtlType, item->CtlID, item->itemID, item->itemAction, item->itemState,
                                      item->hwndItem, item->itemData, item->rcItem});
        return TRUE;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        std::lock_guard<std::mutex> guard(record->lock);
        record->measured.push_back(Measured{item->CtlType, item->CtlID, item->itemID, item->itemData});
        if (record->measureAnswer != 0) item->itemHeight = record->measureAnswer + item->itemID % 3;
        return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
        std::lock_guard<std::mutex> guard(record->lock);
        record->colours.emplace_back(message, reinterpret_cast<HWND>(lParam));
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// A dialog of the given controls, with OK and Cancel at the bottom right.
inline std::vector<WORD> DialogTemplate(const char* title, std::vector<kqtest::Item> items, short cx = 200,
                                        short cy = 150) {
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    items.push_back({button | BS_DEFPUSHBUTTON, static_cast<short>(cx - 90), static_cast<short>(cy - 18), 40, 14, IDOK,
                     0x0080, nullptr, "OK"});
    items.push_back({button, static_cast<short>(cx - 45), static_cast<short>(cy - 18), 40, 14, IDCANCEL, 0x0080,
                     nullptr, "Cancel"});
    return kqtest::TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME, cx, cy, title,
                                          items, 20, 20);
}

// Writes a picture of the dialog as it is now beside the screenshots the
// dialogs leave (nothing when KQ_SCREENSHOTS is not set).
inline void SaveShot(HWND dialog, const char* name) {
    const std::filesystem::path directory = kqtest::TestScreenshotFolder();
    if (directory.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    const std::u16string wide = kqtest::WidePath(directory / (std::string(name) + ".png"));
    EXPECT_TRUE(PlatformCaptureWindow(dialog, wide.c_str()));
}

inline std::u16string TextOf(HWND control, UINT lengthMessage, UINT textMessage, int index) {
    const LRESULT length = SendMessageW(control, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length < 0) return u"<error>";
    std::u16string text(static_cast<size_t>(length) + 8, u'#');
    const LRESULT copied =
        SendMessageW(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    EXPECT_EQ(copied, length);
    EXPECT_EQ(text[static_cast<size_t>(length)], u'\0');
    EXPECT_EQ(text[static_cast<size_t>(length) + 1], u'#');  // nothing written past the terminator
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace listtest
