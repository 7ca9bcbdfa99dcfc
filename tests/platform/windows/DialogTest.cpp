// Dialogs from in-memory templates: creation, the dialog-procedure rules,
// the modal loop, dialog items and dialog units.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <vector>
#include "tests/support/DialogTemplateWriter.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinThread.h"

namespace dialog_test {

using kqtest::AsTemplate;
using kqtest::Item;
using kqtest::TemplateWriter;
using kqtest::W;

namespace {

// WS_VISIBLE is left out, so a modeless dialog made with this stays hidden unless a test adds the
// bit. The modal call shows its dialog itself.
const DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
const DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// OK comes first, which makes it the first tab stop and the control that WM_INITDIALOG names for
// the focus.
std::vector<Item> OkCancel() {
    return {{kButton | BS_DEFPUSHBUTTON, 10, 50, 40, 14, IDOK, 0x0080, nullptr, "OK"},
            {kButton, 60, 50, 40, 14, IDCANCEL, 0x0080, nullptr, "Cancel"}};
}


// The dialog procedure forwards to the current test's handler.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> g_dialog;
// The dialog API takes a plain function pointer, which can't carry captures, so the test's lambda
// is reached through the global. With no handler set, FALSE leaves every message to the default
// handling.
INT_PTR ForwardingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_dialog ? g_dialog(dialog, message, wParam, lParam) : FALSE;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_dialog = nullptr;
        // Clears what earlier tests recorded, since one test counts the beeps.
        PlatformResetMessageBoxes();
        MSG message;
        // Drains messages left by an earlier test; a leftover WM_QUIT, for example, would end the
        // next modal loop at once.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // The handlers capture locals of the test by reference, so none may stay reachable after it.
    void TearDown() override { g_dialog = nullptr; }

    // Takes screen edges and turns them into position and size: {100, 50, 500, 350} makes a window
    // of 400 by 300 at (100, 50). The caller destroys it.
    HWND MakeOwner(RECT rect) {
        std::u16string cls = W("Static");
        return CreateWindowExW(0, cls.c_str(), nullptr, WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    }

    TemplateWriter m_writer;
};

TEST_F(DialogTest, ModalDialogRunsInitDialogAndEndsWithTheResult) {
    HWND owner = MakeOwner(RECT{0, 0, 400, 300});
    std::vector<WORD> words = m_writer.Build(false, kPopup, 120, 80, "Settings", OkCancel());
    LPARAM initParameter = 0;
    // Starts as TRUE, so the test also fails if the command handler never runs.
    BOOL ownerEnabledDuring = TRUE;
    HWND dialogSeen = nullptr;
    g_dialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            dialogSeen = dialog;
            initParameter = lParam;
            // For WM_INITDIALOG wParam holds the control about to get the focus; returning TRUE
            // accepts it.
            EXPECT_EQ(reinterpret_cast<HWND>(wParam), GetDlgItem(dialog, IDOK));  // the first tab stop
            // A click that the modal loop will deliver.
            PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
            // Has to be read inside the handler, because the owner is disabled only while the
            // modal call runs.
            ownerEnabledDuring = IsWindowEnabled(owner);
            EXPECT_TRUE(IsWindowVisible(dialog));
            EndDialog(dialog, 42);
            return TRUE;
        }
        return FALSE;
    };

    // The 42 comes from EndDialog, and 0x5150 travels through the call to lParam of WM_INITDIALOG.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(words), owner, ForwardingProc, 0x5150), 42);
    EXPECT_EQ(initParameter, 0x5150);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The window is already destroyed when the modal call returns, not merely hidden.
    EXPECT_FALSE(IsWindow(dialogSeen));
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(owner);
}

TEST_F(DialogTest, ModalDialogCanBeDrivenFromAnotherThread) {
    std::vector<WORD> words = m_writer.Build(true, kPopup, 120, 80, "Busy", OkCancel());
    std::promise<HWND> shown;
    DWORD commandThread = 0;
    g_dialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        // Visible from here on, so a user can click it.
        if (message == WM_WINDOWPOSCHANGED && (reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW)) {
            // A promise can be fulfilled only once, so this relies on the dialog being shown a
            // single time.
            shown.set_value(dialog);
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            // Recorded to show that a click made on the user thread is handled on the dialog's own
            // thread.
            commandThread = GetCurrentThreadId();
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    };
    BOOL clicked = FALSE;
    std::thread user([&] {
        // Blocks until the dialog is visible. The thread can therefore start before the modal
        // call, which itself blocks the test thread.
        HWND dialog = shown.get_future().get();
        clicked = PlatformClickButton(GetDlgItem(dialog, IDCANCEL));
        // If the click fails, nothing else would end the dialog, and both the modal call and the
        // join would hang. The -5 can't be mistaken for IDCANCEL.
        if (!clicked) EndDialog(dialog, -5);  // never leaves the loop waiting
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0), IDCANCEL);
    user.join();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(commandThread, GetCurrentThreadId());
}

TEST_F(DialogTest, TemplatesOfBothFormsMakeTheirControls) {
    std::vector<Item> items = {
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 20, 30, 14, 101, 0x0080, nullptr, "Check"},
        {WS_CHILD | WS_VISIBLE | WS_BORDER, 50, 20, 60, 12, 102, 0x0081, nullptr, "abc"},
        {WS_CHILD | WS_VISIBLE, 10, 40, 100, 8, 103, 0, "Static", "Label"},
    };
    // The same items go through the classic and the extended template layout and must give
    // identical windows.
    for (bool extended : {false, true}) {
        // DS_ABSALIGN makes the position (5, 6) count from the screen's corner; at 2 pixels per
        // unit that is (10, 12).
        std::vector<WORD> words = m_writer.Build(extended, kPopup | DS_ABSALIGN, 150, 60, "Both", items, 5, 6);
        HWND dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0);
        ASSERT_NE(dialog, nullptr) << extended;
        WCHAR text[32];
        GetWindowTextW(dialog, text, 32);
        EXPECT_EQ(std::u16string(text), W("Both"));
        GetClassNameW(dialog, text, 32);
        EXPECT_EQ(std::u16string(text), W("#32770"));
        EXPECT_FALSE(IsWindowVisible(dialog));  // the template is not WS_VISIBLE

        struct Expected {
            int id;
            const char* className;
            const char* text;
            RECT rect;  // pixels in the dialog's client area: 2 pixels per unit
        };
        // The check box at (10, 20) sized 30 by 14 units ends at (40, 34), which gives 20, 40, 80,
        // 68 in pixels. The class codes 0x0080 and 0x0081 must come out as Button and Edit.
        const Expected expected[] = {{101, "Button", "Check", {20, 40, 80, 68}},
                                     {102, "Edit", "abc", {100, 40, 220, 64}},
                                     {103, "Static", "Label", {20, 80, 220, 96}}};
        // Walks the children in sibling order, so the template's order is checked along with each
        // control.
        HWND control = GetWindow(dialog, GW_CHILD);
        for (const Expected& e : expected) {
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(GetDlgCtrlID(control), e.id);
            GetClassNameW(control, text, 32);
            EXPECT_EQ(std::u16string(text), W(e.className));
            GetDlgItemTextW(dialog, e.id, text, 32);
            EXPECT_EQ(std::u16string(text), W(e.text));
            RECT rect{};
            GetWindowRect(control, &rect);
            // A RECT is treated as two points, so both corners are mapped from the screen to the
            // dialog in one call.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
            EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
                      (std::vector<LONG>{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom}))
                << e.id;
            control = GetWindow(control, GW_HWNDNEXT);
        }
        RECT rect{};
        GetWindowRect(dialog, &rect);
        // 150 by 60 units are 300 by 120 pixels, added to (10, 12). The caption adds nothing to
        // the window size here.
        EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
                  (std::vector<LONG>{10, 12, 310, 132}));
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, DialogItemsKeepTextNumbersAndCheckStates) {
    std::vector<Item> items = {
        {WS_CHILD | WS_VISIBLE, 0, 0, 50, 12, 201, 0x0081, nullptr, ""},
        {WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 20, 50, 12, 202, 0x0080, nullptr, "Auto"},
        {WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 40, 50, 12, 203, 0x0080, nullptr, "A"},
        {WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 60, 50, 12, 204, 0x0080, nullptr, "B"},
        {WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 80, 50, 12, 205, 0x0080, nullptr, "Other group"},
    };
    std::vector<WORD> words = m_writer.Build(false, kPopup | WS_VISIBLE, 100, 100, "Items", items);
    // Pairs of control id and notification code, in order of arrival.
    std::vector<std::pair<WORD, WORD>> commands;
    g_dialog = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        // The buttons' commands; the edit's notifications are EditControlTest's.
        if (message == WM_COMMAND && LOWORD(wParam) != 201) commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return FALSE;
    };
    HWND dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0);
    ASSERT_NE(dialog, nullptr);

    struct Number {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // Spaces around a number are accepted, trailing letters and empty text are not. The limits are
    // tried on both sides: 4294967295 fits unsigned and one more fails; -2147483648 fits signed,
    // while 2147483648 does not. A failure gives the value 0.
    const Number numbers[] = {
        {"42", FALSE, 42, TRUE},           {"  -17 ", TRUE, static_cast<UINT>(-17), TRUE},
        {"-17", FALSE, 0, FALSE},          {"12abc", TRUE, 0, FALSE},
        {"", TRUE, 0, FALSE},              {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},   {"2147483648", TRUE, 0, FALSE},
        {"-2147483648", TRUE, 0x80000000u, TRUE},
    };
    for (const Number& n : numbers) {
        std::u16string text = W(n.text);
        SetDlgItemTextW(dialog, 201, text.c_str());
        // Neither TRUE nor FALSE, so a call that never writes the flag is caught.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 201, &translated, n.isSigned), n.value) << n.text;
        EXPECT_EQ(translated, n.translated) << n.text;
    }
    SetDlgItemInt(dialog, 201, static_cast<UINT>(-5), TRUE);
    WCHAR text[16];
    GetDlgItemTextW(dialog, 201, text, 16);
    EXPECT_EQ(std::u16string(text), W("-5"));

    // Setting the state directly sends no WM_COMMAND; only the click two lines on adds an entry to
    // the list.
    EXPECT_TRUE(CheckDlgButton(dialog, 202, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 202), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, 202)));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 202), static_cast<UINT>(BST_UNCHECKED));

    // Button 205 starts a new group through WS_GROUP. Clicking 203 and then 204 clears 203 but
    // must leave 205 alone.
    CheckDlgButton(dialog, 205, BST_CHECKED);
    PlatformClickButton(GetDlgItem(dialog, 203));
    PlatformClickButton(GetDlgItem(dialog, 204));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 203), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 204), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 205), static_cast<UINT>(BST_CHECKED));  // another group

    EnableWindow(GetDlgItem(dialog, 202), FALSE);
    // A disabled button refuses the click, and the list below has no second entry for 202.
    EXPECT_FALSE(PlatformClickButton(GetDlgItem(dialog, 202)));
    // One entry for each accepted click. Neither CheckDlgButton call, on 202 or on 205, shows up
    // here.
    std::vector<std::pair<WORD, WORD>> expected = {{202, BN_CLICKED}, {203, BN_CLICKED}, {204, BN_CLICKED}};
    EXPECT_EQ(commands, expected);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, DialogProcedureAnswersFollowTheDialogRules) {
    std::vector<WORD> words = m_writer.Build(false, kPopup, 120, 80, "Rules", OkCancel());
    std::vector<WORD> commands;
    g_dialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        switch (message) {
        case WM_APP + 1:
            // The return value TRUE only marks the message as handled; the sender gets the 1234
            // stored here.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1234);
            return TRUE;
        case WM_APP + 2:
            return TRUE;  // handled, DWLP_MSGRESULT cleared before the call
        // Colour messages are an exception to DWLP_MSGRESULT: the procedure's return value goes
        // straight to the sender.
        case WM_CTLCOLORSTATIC:
            return 0x55;  // a brush is the answer itself
        case WM_COMMAND:
            commands.push_back(LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    };
    HWND dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessageW(dialog, WM_APP + 1, 0, 0), 1234);
    // A leftover from the message before would show up as 1234 here.
    EXPECT_EQ(SendMessageW(dialog, WM_APP + 2, 0, 0), 0);
    EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 0), 0x55);
    EXPECT_EQ(GetWindowTextLengthW(dialog), 5);  // FALSE: default handling

    SendMessageW(dialog, WM_CLOSE, 0, 0);  // the default posts IDCANCEL
    // The command is only posted, so nothing has reacted yet. This test's handler never calls
    // EndDialog either, so the dialog survives all the commands.
    EXPECT_TRUE(IsWindow(dialog));
    SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
    // Makes OK the default again, since the Return key posted below must produce IDOK.
    SendMessageW(dialog, DM_SETDEFID, IDOK, 0);
    HWND ok = GetDlgItem(dialog, IDOK);
    PostMessageW(ok, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(ok, WM_KEYDOWN, VK_ESCAPE, 0);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessageW turns Return and Escape into commands. Dispatched directly, the keys
        // would go to the OK button as ordinary key presses.
        if (!IsDialogMessageW(dialog, &message)) DispatchMessageW(&message);
    }
    // In queue order: the Cancel posted by WM_CLOSE, then OK from Return, then Cancel from Escape.
    EXPECT_EQ(commands, (std::vector<WORD>{IDCANCEL, IDOK, IDCANCEL}));

    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    SendMessageW(dialog, WM_CLOSE, 0, 0);  // a disabled Cancel only beeps
    // Pumps first, so that a wrongly posted command would have arrived before the count is
    // checked.
    PlatformPumpMessagesUntilIdle(100);
    EXPECT_EQ(commands.size(), 3u);
    EXPECT_EQ(PlatformMessageBeeps().size(), 1u);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ModalLoopPassesQuitOnAndEndsEarlyDialogsAtOnce) {
    std::vector<WORD> words = m_writer.Build(false, kPopup, 120, 80, "Quit", OkCancel());
    g_dialog = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // The quit message is waiting before the modal loop starts, so the loop meets it with no
        // user input.
        if (message == WM_INITDIALOG) PostQuitMessage(3);
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0), 0);
    MSG message;
    // The modal loop has to post the quit again after taking it, or an outer message loop would
    // never learn of it. The exit code 3 must survive as wParam.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);

    bool shown = false;
    g_dialog = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // Ending during WM_INITDIALOG must skip the loop and the showing, yet still deliver the 7.
        if (message == WM_INITDIALOG) EndDialog(dialog, 7);
        if (message == WM_SHOWWINDOW) shown = true;
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0), 7);
    EXPECT_FALSE(shown);
}

// A dialog opened from a button of another: once it is gone the focus is on
// that button again, so Escape reaches the first dialog and closes it.
TEST_F(DialogTest, AfterANestedDialogTheFocusReturnsAndEscapeClosesTheFirst) {
    std::vector<Item> items = OkCancel();
    items.push_back({kButton, 110, 50, 40, 14, 300, 0x0080, nullptr, "More..."});
    std::vector<WORD> outerWords = m_writer.Build(false, kPopup, 160, 80, "Outer", items);
    TemplateWriter innerWriter;
    std::vector<WORD> innerWords = innerWriter.Build(false, kPopup, 120, 80, "Inner", OkCancel());
    // Both dialogs share one handler. While outer is null, the WM_INITDIALOG belongs to the first
    // dialog; after that it belongs to the nested one.
    HWND outer = nullptr, more = nullptr;
    HWND focusAfterInner = nullptr;
    INT_PTR innerResult = 0;
    g_dialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            if (outer == nullptr) {
                outer = dialog;
                more = GetDlgItem(dialog, 300);
                SetFocus(more);
                PostMessageW(more, BM_CLICK, 0, 0);
                // FALSE keeps the focus just set on "More..."; TRUE would move it to the first tab
                // stop and spoil the check on its return.
                return FALSE;
            }
            // The nested dialog closes itself through a posted click on OK once its loop runs.
            PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
            return TRUE;
        }
        if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (dialog == outer && LOWORD(wParam) == 300) {
            // Runs a second modal loop inside the first dialog's command handler, so this handler
            // is entered again before the call returns.
            innerResult = DialogBoxIndirectParamW(nullptr, AsTemplate(innerWords), dialog, ForwardingProc, 0);
            // Read at once, before further input could move the focus.
            focusAfterInner = GetFocus();
            PlatformPressKey(dialog, VK_ESCAPE);
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // Serves both dialogs: OK ends the nested one, and Cancel from Escape ends the outer
            // one.
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(outerWords), nullptr, ForwardingProc, 0), IDCANCEL);
    EXPECT_EQ(innerResult, IDOK);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(focusAfterInner, more);
}

TEST_F(DialogTest, CreationFailsCleanlyAndModuleTemplatesAreFoundByName) {
    // The class isn't registered, so making this control fails.
    std::vector<Item> unknown = {{WS_CHILD, 0, 0, 10, 10, 1, 0, "NoSuchControl", ""}};
    std::vector<WORD> words = m_writer.Build(false, kPopup, 50, 50, "Broken", unknown);
    std::u16string dialogTitle = W("Broken");
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    // A failed creation must not leave the dialog window behind without its control.
    EXPECT_EQ(FindWindowW(WC_DIALOG, dialogTitle.c_str()), nullptr);
    // With DS_NOFAILCREATE the same template gives a dialog in spite of the control that can't be
    // made.
    words = m_writer.Build(false, kPopup | DS_NOFAILCREATE, 50, 50, "Broken", unknown);
    HWND tolerant = CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0);
    EXPECT_NE(tolerant, nullptr);
    DestroyWindow(tolerant);

    // An invented handle that serves only as the key for registering and finding templates.
    auto module = reinterpret_cast<HINSTANCE>(0x7000);
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(101), nullptr, ForwardingProc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    words = m_writer.Build(false, kPopup, 50, 50, "Module", OkCancel());
    // The size is in bytes, not in WORDs, hence the multiplication.
    PlatformRegisterDialogTemplate(module, MAKEINTRESOURCEW(101), words.data(), words.size() * sizeof(WORD));
    words.clear();  // the store keeps its own copy
    g_dialog = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) EndDialog(dialog, 9);
        return FALSE;
    };
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(101), nullptr, ForwardingProc, 0), 9);
    PlatformUnregisterDialogTemplates(module);
    // The handler would still end the dialog with 9 if the template were found, so -1 shows that
    // unregistering removed it.
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(101), nullptr, ForwardingProc, 0), -1);
}

TEST_F(DialogTest, DialogUnitsFollowTheBaseUnitsAndPlacementFollowsTheOwner) {
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the height:
    // 8 / 4 and 16 / 8 both give 2 pixels.
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
    HWND owner = MakeOwner(RECT{100, 50, 500, 350});
    std::vector<WORD> words = m_writer.Build(false, kPopup, 100, 40, "Units", {}, 10, 10);
    HWND dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), owner, ForwardingProc, 0);
    RECT rect{};
    GetWindowRect(dialog, &rect);
    // The position counts from the owner: 100 + 20 and 50 + 20 give (120, 70). Adding 200 by 80
    // pixels gives the far corner (320, 150).
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<LONG>{120, 70, 320, 150}));
    EXPECT_EQ(GetParent(dialog), owner);
    DestroyWindow(dialog);

    words = m_writer.Build(false, kPopup | DS_CENTER, 100, 40, "Centred", {});
    dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), owner, ForwardingProc, 0);
    GetWindowRect(dialog, &rect);
    // Centred on the owner of 400 by 300: 100 + (400 - 200) / 2 = 200 across and 50 + (300 - 80) /
    // 2 = 160 down.
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top}), (std::vector<LONG>{200, 160}));
    DestroyWindow(dialog);

    PlatformSetDialogBaseUnits(6, 16);  // 1.5 pixels per horizontal unit
    dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0);
    // Restored before the measuring, which shows that a dialog keeps the units it was created
    // with. It also keeps the change away from later tests.
    PlatformSetDialogBaseUnits(8, 16);
    RECT units{0, 0, 100, 7};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    // 100 * 6 / 4 = 150 across, and 7 * 16 / 8 = 14 down.
    EXPECT_EQ(units.right, 150);
    EXPECT_EQ(units.bottom, 14);
    DestroyWindow(dialog);
    // The owner is a plain Static window, which has no dialog units to map with.
    EXPECT_FALSE(MapDialogRect(owner, &units));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINDOW_NOT_DIALOG));
    DestroyWindow(owner);
}

TEST_F(DialogTest, TheTemplateFontGoesToTheDialogAndItsControls) {
    std::vector<WORD> words = m_writer.Build(true, kPopup, 120, 80, "Font", OkCancel());
    HFONT heard = nullptr;
    bool beforeInit = false;
    g_dialog = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_SETFONT) {
            heard = reinterpret_cast<HFONT>(wParam);
            // At this moment OK must not exist yet. Controls made after the font is known can be
            // given it.
            beforeInit = GetDlgItem(dialog, IDOK) == nullptr;
        }
        return FALSE;
    };
    HWND dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0);
    ASSERT_NE(dialog, nullptr);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(heard, font);
    EXPECT_TRUE(beforeInit) << "the dialog hears of its font before its controls are made";
    LOGFONTW described{};
    ASSERT_EQ(GetObjectW(font, sizeof(described), &described), static_cast<int>(sizeof(LOGFONTW)));
    // 8 * 96 / 72 is 10.67, rounded to 11. The minus sign makes it the height of the characters
    // rather than of the whole line cell.
    EXPECT_EQ(described.lfHeight, -11) << "8 points at 96 dpi";
    EXPECT_EQ(described.lfWeight, 400);
    EXPECT_EQ(std::u16string(described.lfFaceName), u"MS Shell Dlg");
    for (int id : {IDOK, IDCANCEL})
        EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, id, WM_GETFONT, 0, 0)), font) << id;
    // The dialog's font goes with it.
    DestroyWindow(dialog);
    // GetObjectW returns 0 for a handle that is no longer a font, so the dialog must have deleted
    // it.
    EXPECT_EQ(GetObjectW(font, sizeof(described), &described), 0);

    // Without DS_SETFONT the dialog has no font of its own: WM_GETFONT is null
    // (the system font). The writer always sets it: clear the bit and drop
    // the point size and face that end an item-less template.
    words = m_writer.Build(false, kPopup, 120, 80, "System", {});
    // A classic template begins with its style, and the DS_SETFONT bit lies in the low word. The
    // extended form begins differently, so this edit works only with false passed to Build.
    words[0] = static_cast<WORD>(words[0] & ~DS_SETFONT);
    // One word for the point size and 13 for "MS Shell Dlg", which is 12 characters and a
    // terminator. Any item in the template would follow the font and make this cut the wrong
    // words.
    words.resize(words.size() - 1 - 13);
    g_dialog = nullptr;
    dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, ForwardingProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessageW(dialog, WM_GETFONT, 0, 0), 0);
    DestroyWindow(dialog);
}

}  // namespace

}  // namespace dialog_test
