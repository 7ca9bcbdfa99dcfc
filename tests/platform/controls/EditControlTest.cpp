// The edit control played by the scripted user in a modal dialog: what
// typing, deleting, selecting, the clipboard and undo do to the text and
// which notifications the dialog gets, the rules of the styles, the mouse,
// multi-line editing, scrolling, and how each state is painted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "tests/platform/TestScreenshots.h"
#include "tests/platform/WindowPixels.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinClipboard.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinPicture.h"
#include "platform/gdi/WinUserDraw.h"

namespace edit_control_test {

using kqtest::AsTemplate;
using kqtest::Item;
using kqtest::PixelOf;
using kqtest::TemplateWriter;

namespace {

constexpr DWORD kWait = 5000;
// GetFocus answers for the calling thread, so the user thread has to ask the dialog instead of
// calling it.
constexpr UINT kQueryFocus = WM_APP + 1;  // answers the focused control's id
const DWORD kStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// kColoured has no entry in EditItems; EditsProc makes that edit itself when a test has set a
// brush.
enum : WORD { kName = 100, kNumber, kPassword, kReadOnly, kDisabled, kNotes, kNarrow, kColoured };

// The order is the tab order, so kName gets the first focus and Tab goes from kNotes to kNarrow.
// kNarrow lacks ES_AUTOHSCROLL and so stops taking text at its edge, while kNotes lacks it as a
// multi-line edit and so wraps.
std::vector<Item> EditItems() {
    return {
        {kStop | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 100, 12, kName, 0x0081, nullptr, "initial"},
        {kStop | WS_BORDER | ES_NUMBER, 5, 20, 45, 12, kNumber, 0x0081, nullptr, "42"},
        {kStop | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 55, 20, 50, 12, kPassword, 0x0081, nullptr, "secret"},
        {kStop | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 5, 35, 100, 12, kReadOnly, 0x0081, nullptr, "read only"},
        {kStop | WS_BORDER | WS_DISABLED, 5, 50, 100, 12, kDisabled, 0x0081, nullptr, "disabled"},
        {kStop | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 110, 5, 85, 42, kNotes, 0x0081, nullptr,
         "Notes over\r\ntwo lines"},
        {kStop | WS_BORDER, 110, 50, 40, 12, kNarrow, 0x0081, nullptr, ""},
        {kStop | BS_DEFPUSHBUTTON, 110, 66, 40, 14, IDOK, 0x0080, nullptr, "OK"},
        {kStop, 155, 66, 40, 14, IDCANCEL, 0x0080, nullptr, "Cancel"},
    };
}

// The notifications the dialog got, read by the user thread.
struct Notes {
    std::mutex lock;
    std::vector<std::pair<int, WORD>> notes;  // (control id, EN_*)
    std::vector<std::pair<std::u16string, bool>> updates;  // the text and modify flag each EN_UPDATE saw
};
Notes* g_notes = nullptr;
// Also the switch for the coloured edit: while it is null, EditsProc neither creates that edit nor
// answers with a brush. A test sets it before Run, and TearDown deletes it.
HBRUSH g_colouredBrush = nullptr;  // answered to WM_CTLCOLOREDIT of kColoured

INT_PTR EditsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // A sunken edit in the parent's colours, made here to belong to the dialog's thread.
        if (g_colouredBrush != nullptr) {
            // Position and size are pixels here, not the dialog units of the template. Without
            // WS_TABSTOP the edit stays out of the tab order the other tests count on.
            CreateWindowExW(WS_EX_CLIENTEDGE, u"Edit", u"coloured", WS_CHILD | WS_VISIBLE, 10, 130, 90, 24, dialog,
                            reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kColoured)), nullptr, nullptr);
        }
        return TRUE;
    case kQueryFocus:
        // The return value of a dialog procedure only tells whether the message was handled, so
        // the id travels in DWLP_MSGRESULT, and TRUE has to follow for SendMessageW to return it.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, GetDlgCtrlID(GetFocus()));
        return TRUE;
    case WM_CTLCOLOREDIT:
        if (g_colouredBrush != nullptr && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kColoured) {
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            // Unlike kQueryFocus, the colour messages take their answer straight from the return
            // value, so the brush is returned and not stored.
            return reinterpret_cast<INT_PTR>(g_colouredBrush);
        }
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
        } else if (g_notes != nullptr) {
            std::pair<std::u16string, bool> update;
            // The text is read while the notification is being handled, because a later message
            // may already have changed it. This happens before the lock is taken, so no message is
            // sent to the edit while the lock is held.
            if (HIWORD(wParam) == EN_UPDATE) {
                auto edit = reinterpret_cast<HWND>(lParam);
                WCHAR text[512];
                GetWindowTextW(edit, text, 512);
                update = {text, SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0};
            }
            std::lock_guard<std::mutex> guard(g_notes->lock);
            // Both lists grow under one lock, so a reader who finds an EN_UPDATE among the notes
            // finds its text as well.
            g_notes->notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
            if (HIWORD(wParam) == EN_UPDATE) g_notes->updates.push_back(update);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- Helpers of the user thread ---------------------------------------------------------
std::u16string TextOf(HWND edit) {
    // Holds 511 characters and the terminator; a longer text would come back cut.
    WCHAR buffer[512];
    GetWindowTextW(edit, buffer, 512);
    return buffer;
}

// EM_GETSEL gives the lower index first whichever end the caret is at. A test that cares about the
// caret's side has to move it and look again.
std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

void PutOnClipboard(const std::u16string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // One more character for the terminator: three letters take (3 + 1) * 2 = 8 bytes. Clipboard
    // memory has to be movable, hence the lock around the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    GlobalUnlock(block);
    // From here the block belongs to the clipboard, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

std::u16string Clipboard() {
    EXPECT_TRUE(OpenClipboard(nullptr));
    std::u16string text;
    // With no text on the clipboard the result stays empty. The block remains the clipboard's, so
    // its text is copied before the clipboard is closed.
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const WCHAR*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

POINT PointOfChar(HWND edit, size_t index) {
    LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, index, 0);
    EXPECT_NE(at, -1) << index;
    // Both halves are signed 16-bit numbers, and without the casts a character scrolled off to the
    // left would seem far to the right. x is the character's left edge, so a click there puts the
    // caret before it; the 4 added to y moves the point from the top of the line into it.
    return POINT{static_cast<SHORT>(LOWORD(at)), static_cast<SHORT>(HIWORD(at)) + 4};
}

// Run holds the test's thread in the dialog while the scripted user works on another. The user
// looks at a result after Idle, as input is handled on the dialog's thread some time after it was
// given.
class EditControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_notes = &m_notes;
        // Starts the list of beeps afresh, so a test counts its own.
        PlatformResetMessageBoxes();
        m_words = TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 200, 85, "Edits", EditItems(),
                                         20, 20);
    }
    void TearDown() override {
        g_notes = nullptr;
        // Run has returned by now, so no window still paints with the brush.
        if (g_colouredBrush != nullptr) DeleteObject(g_colouredBrush);
        g_colouredBrush = nullptr;
    }
    INT_PTR Run() { return DialogBoxIndirectParamW(nullptr, AsTemplate(m_words), nullptr, EditsProc, 0); }

    // User thread: the dialog once it is up and idle.
    static HWND Dialog() {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Edits", -1, kWait);
        EXPECT_NE(dialog, nullptr);
        // Waiting for idle lets the first focus and painting finish, so they do not mix with what
        // the test does next.
        EXPECT_TRUE(PlatformWaitForIdle(dialog, kWait));
        return dialog;
    }
    static void Idle(HWND dialog) { EXPECT_TRUE(PlatformWaitForIdle(dialog, kWait)); }
    static int FocusOf(HWND dialog) {
        Idle(dialog);
        return static_cast<int>(SendMessageW(dialog, kQueryFocus, 0, 0));
    }
    // The notifications of control id since the last call.
    std::vector<WORD> TakeNotes(int id) {
        std::lock_guard<std::mutex> guard(m_notes.lock);
        std::vector<WORD> codes;
        for (const auto& note : m_notes.notes)
            if (note.first == id) codes.push_back(note.second);
        m_notes.notes.clear();
        m_notes.updates.clear();
        return codes;
    }
    // Returns a copy and clears nothing; TakeNotes does the clearing.
    std::vector<std::pair<std::u16string, bool>> Updates() {
        std::lock_guard<std::mutex> guard(m_notes.lock);
        return m_notes.updates;
    }
    // Puts text and a selection in the edit and gives it the focus, with
    // the notifications that makes forgotten.
    void Prepare(HWND dialog, HWND edit, const char16_t* text, DWORD anchor, DWORD caret) {
        // SetFocus works only on the thread that owns the window, so the dialog is asked to move
        // the focus. The order matters: gaining the focus selects the text and setting the text
        // moves the caret, so the selection is set last.
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
        SetWindowTextW(edit, text);
        SendMessageW(edit, EM_SETSEL, anchor, caret);
        Idle(dialog);
        // Drops the focus, update and change notes made above, but only after Idle, when they have
        // all arrived.
        TakeNotes(GetDlgCtrlID(edit));
    }

    Notes m_notes;
    std::vector<WORD> m_words;
};

// A change is announced by U and then C, so {U, C, U, C} in a table means two changes. M reports
// text that was refused.
const WORD U = EN_UPDATE;
const WORD C = EN_CHANGE;
const WORD M = EN_MAXTEXT;

// One input of the scripted user. When typed is not null, key and modifiers are ignored.
struct Step {
    const char16_t* typed;  // or, when null, a key with modifiers
    UINT key;
    UINT modifiers;
};
Step Typed(const char16_t* text) { return {text, 0, 0}; }
Step Key(UINT key, UINT modifiers = 0) { return {nullptr, key, modifiers}; }

// One row: the state to start from, the input, and what must be found afterwards. Anchor and caret
// may run backwards, as in the copy row with 3 and 1, whereas start and end are in ascending order
// as SelectionOf returns them. An empty notes list also means that nothing can be undone.
struct EditCase {
    const char* what;
    const char16_t* text;
    DWORD anchor, caret;
    const char16_t* clipboard;  // put there first (null: emptied)
    std::vector<Step> steps;
    const char16_t* result;
    DWORD start, end;
    std::vector<WORD> notes;
    bool modified;
    const char16_t* clipboardAfter;  // null: as before
};

// Runs every row in the same edit of one dialog, so each row must set up all it depends on:
// clipboard, text, selection and an empty undo.
TEST_F(EditControlTest, UserEditsChangeTheTextAndNotifyAsWindowsDoes) {
    // Example of a run: from "x", typing "ab" gives "xab", and one undo goes back to "x", hence
    // three pairs of notes. A second undo brings "xab" back with a fourth. Moving the caret ends a
    // run: "ab", Home and "c" give "cab", and undo removes just the "c", leaving the caret at 0.
    const EditCase cases[] = {
        {"typing", u"", 0, 0, nullptr, {Typed(u"ab")}, u"ab", 2, 2, {U, C, U, C}, true, nullptr},
        {"typing over a selection", u"abc", 1, 3, nullptr, {Typed(u"X")}, u"aX", 2, 2, {U, C}, true, nullptr},
        {"backspace", u"abc", 3, 3, nullptr, {Key(VK_BACK)}, u"ab", 2, 2, {U, C}, true, nullptr},
        {"backspace at the start", u"abc", 0, 0, nullptr, {Key(VK_BACK)}, u"abc", 0, 0, {}, false, nullptr},
        {"delete", u"abc", 0, 0, nullptr, {Key(VK_DELETE)}, u"bc", 0, 0, {U, C}, true, nullptr},
        {"delete at the end", u"abc", 3, 3, nullptr, {Key(VK_DELETE)}, u"abc", 3, 3, {}, false, nullptr},
        {"shift and arrows select, typing replaces", u"abcd", 4, 4, nullptr,
         {Key(VK_LEFT, MOD_SHIFT), Key(VK_LEFT, MOD_SHIFT), Typed(u"Z")}, u"abZ", 3, 3, {U, C}, true, nullptr},
        {"home, shift end, delete", u"abc", 1, 1, nullptr, {Key(VK_HOME), Key(VK_END, MOD_SHIFT), Key(VK_DELETE)},
         u"", 0, 0, {U, C}, true, nullptr},
        {"an arrow drops the selection at its edge", u"abcd", 1, 3, nullptr, {Key(VK_LEFT), Typed(u"X")}, u"aXbcd", 2,
         2, {U, C}, true, nullptr},
        {"ctrl left goes a word back", u"one two", 7, 7, nullptr, {Key(VK_LEFT, MOD_CONTROL), Typed(u"X")},
         u"one Xtwo", 5, 5, {U, C}, true, nullptr},
        {"paste", u"abc", 1, 2, u"xyz", {Key('V', MOD_CONTROL)}, u"axyzc", 4, 4, {U, C}, true, nullptr},
        {"shift insert pastes", u"abc", 3, 3, u"de", {Key(VK_INSERT, MOD_SHIFT)}, u"abcde", 5, 5, {U, C}, true,
         nullptr},
        {"paste of an empty clipboard", u"abc", 0, 3, nullptr, {Key('V', MOD_CONTROL)}, u"abc", 0, 3, {}, false,
         nullptr},
        {"paste keeps the first line", u"ab", 2, 2, u"cd\r\nef", {Key('V', MOD_CONTROL)}, u"abcd", 4, 4, {U, C}, true,
         nullptr},
        {"cut", u"abc", 0, 2, u"old", {Key('X', MOD_CONTROL)}, u"c", 0, 0, {U, C}, true, u"ab"},
        {"shift delete cuts", u"abc", 1, 3, nullptr, {Key(VK_DELETE, MOD_SHIFT)}, u"a", 1, 1, {U, C}, true, u"bc"},
        {"copy", u"abc", 3, 1, u"old", {Key('C', MOD_CONTROL)}, u"abc", 1, 3, {}, false, u"bc"},
        {"copy of no selection", u"abc", 2, 2, u"old", {Key(VK_INSERT, MOD_CONTROL)}, u"abc", 2, 2, {}, false, u"old"},
        {"undo takes back a run of typing", u"x", 1, 1, nullptr, {Typed(u"ab"), Key('Z', MOD_CONTROL)}, u"x", 1, 1,
         {U, C, U, C, U, C}, true, nullptr},
        {"undo of undo", u"x", 1, 1, nullptr, {Typed(u"ab"), Key('Z', MOD_CONTROL), Key('Z', MOD_CONTROL)}, u"xab", 3,
         3, {U, C, U, C, U, C, U, C}, true, nullptr},
        {"undo takes back a run of backspaces", u"abcd", 4, 4, nullptr,
         {Key(VK_BACK), Key(VK_BACK), Key('Z', MOD_CONTROL)}, u"abcd", 4, 4, {U, C, U, C, U, C}, true, nullptr},
        {"typing after a move is a step of its own", u"", 0, 0, nullptr,
         {Typed(u"ab"), Key(VK_HOME), Typed(u"c"), Key('Z', MOD_CONTROL)}, u"ab", 0, 0, {U, C, U, C, U, C, U, C}, true,
         nullptr},
        {"undo of a paste", u"abc", 3, 3, u"xyz", {Key('V', MOD_CONTROL), Key('Z', MOD_CONTROL)}, u"abc", 3, 3,
         {U, C, U, C}, true, nullptr},
    };
    // Started before Run, since Run does not return until this user has closed the dialog. Until
    // the window exists, the user waits in Dialog.
    PlatformScriptedUser user([&] {
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        HWND edit = GetDlgItem(dialog, kName);
        for (const EditCase& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.clipboard != nullptr) {
                PutOnClipboard(c.clipboard);
            } else {
                // Emptied instead of given an empty text, so that a paste finds no text format at
                // all.
                ASSERT_TRUE(OpenClipboard(nullptr));
                EmptyClipboard();
                CloseClipboard();
            }
            Prepare(dialog, edit, c.text, c.anchor, c.caret);
            // Setting the text in Prepare dropped the undo of the row before. Otherwise Ctrl+Z
            // could reach back into that row.
            EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
            for (const Step& step : c.steps) {
                ASSERT_TRUE(step.typed ? PlatformType(dialog, step.typed)
                                       : PlatformPressKey(dialog, step.key, step.modifiers));
            }
            Idle(dialog);
            EXPECT_EQ(TextOf(edit), c.result);
            EXPECT_EQ(SelectionOf(edit), std::make_pair(c.start, c.end));
            // EN_UPDATE comes once the text and the modify flag have changed.
            const auto updates = Updates();
            for (const auto& update : updates) EXPECT_TRUE(update.second);
            // Earlier updates see the steps on the way, such as "a" before "ab"; the last one must
            // already see the final text.
            if (!updates.empty()) {
                EXPECT_EQ(updates.back().first, c.result);
            }
            // Comes after Updates, because taking the notes empties the updates as well.
            EXPECT_EQ(TakeNotes(kName), c.notes);
            EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0) != 0, c.modified);
            // An undo is itself a change that can be undone, so any row with notes ends with
            // something to undo.
            EXPECT_EQ(SendMessageW(edit, EM_CANUNDO, 0, 0) != 0, !c.notes.empty());
            if (c.clipboardAfter != nullptr) {
                EXPECT_EQ(Clipboard(), c.clipboardAfter);
            }
        }
        // Deleting at either end and pasting from an empty clipboard do nothing, and do it without
        // a beep.
        EXPECT_TRUE(PlatformMessageBeeps().empty());
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

// One dialog goes through all the styles in turn, and later steps build on earlier ones: the text
// limit, the number of beeps and the selections carry over.
TEST_F(EditControlTest, StylesRefuseWhatTheyForbidAndLimitsHold) {
    PlatformScriptedUser user([&] {
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        // The first focus is the first tab stop, with its text selected.
        EXPECT_EQ(FocusOf(dialog), kName);
        HWND name = GetDlgItem(dialog, kName);
        // "initial" has seven characters, so 0 to 7 is the whole text.
        EXPECT_EQ(SelectionOf(name), std::make_pair(DWORD{0}, DWORD{7}));
        // Tabbing into an edit selects its text too.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_TAB, MOD_SHIFT));
        // Shift+Tab left the first tab stop for the last one, and Tab wraps round to the first
        // again.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_TAB));
        EXPECT_EQ(FocusOf(dialog), kName);
        // The first EN_SETFOCUS is from the opening of the dialog, as no notes have been taken
        // before; the other two come from tabbing away and back.
        EXPECT_EQ(TakeNotes(kName), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS, EN_SETFOCUS}));
        EXPECT_EQ(SelectionOf(name), std::make_pair(DWORD{0}, DWORD{7}));

        // WM_SETTEXT clears the modify flag and notifies; EM_SETMODIFY sets it.
        SendMessageW(name, EM_SETMODIFY, TRUE, 0);
        // The flag was set just before, so finding it clear afterwards shows that this call
        // cleared it.
        SetWindowTextW(name, u"set");
        EXPECT_FALSE(SendMessageW(name, EM_GETMODIFY, 0, 0));
        // The flag is false inside EN_UPDATE too, so a parent can tell a text set by the program
        // from one typed by the user.
        EXPECT_EQ(Updates(), (std::vector<std::pair<std::u16string, bool>>{{u"set", false}}));
        EXPECT_EQ(TakeNotes(kName), (std::vector<WORD>{U, C}));

        // A paste of 30 characters into a limit of 20 keeps 20.
        SendMessageW(name, EM_LIMITTEXT, 20, 0);
        EXPECT_EQ(SendMessageW(name, EM_GETLIMITTEXT, 0, 0), 20);
        Prepare(dialog, name, u"", 0, 0);
        // 26 letters and 4 digits make 30 characters; the first 20 are a to t.
        PutOnClipboard(u"abcdefghijklmnopqrstuvwxyz0123");
        ASSERT_TRUE(PlatformPressKey(dialog, 'V', MOD_CONTROL));
        Idle(dialog);
        EXPECT_EQ(TextOf(name), u"abcdefghijklmnopqrst");
        // EN_MAXTEXT comes before the pair for the part that did fit.
        EXPECT_EQ(TakeNotes(kName), (std::vector<WORD>{M, U, C}));
        // Full, a typed character only says so.
        ASSERT_TRUE(PlatformType(dialog, u"x"));
        Idle(dialog);
        EXPECT_EQ(TextOf(name), u"abcdefghijklmnopqrst");
        EXPECT_EQ(TakeNotes(kName), (std::vector<WORD>{M}));
        EXPECT_TRUE(PlatformMessageBeeps().empty());

        // ES_NUMBER refuses a letter with a beep.
        HWND number = GetDlgItem(dialog, kNumber);
        Prepare(dialog, number, u"", 0, 0);
        ASSERT_TRUE(PlatformType(dialog, u"1a2"));
        Idle(dialog);
        EXPECT_EQ(TextOf(number), u"12");
        // Three keys but two pairs: the refused letter sends no notification.
        EXPECT_EQ(TakeNotes(kNumber), (std::vector<WORD>{U, C, U, C}));
        EXPECT_EQ(PlatformMessageBeeps(), (std::vector<UINT>{MB_OK}));

        // A password edit shows its character and never copies or cuts.
        HWND password = GetDlgItem(dialog, kPassword);
        EXPECT_EQ(SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), u'*');
        // An end of -1 selects up to the end of the text, here 0 to 6.
        Prepare(dialog, password, u"secret", 0, -1);
        PutOnClipboard(u"before");
        ASSERT_TRUE(PlatformPressKey(dialog, 'C', MOD_CONTROL));
        ASSERT_TRUE(PlatformPressKey(dialog, 'X', MOD_CONTROL));
        Idle(dialog);
        EXPECT_EQ(Clipboard(), u"before");
        EXPECT_EQ(TextOf(password), u"secret");
        EXPECT_TRUE(TakeNotes(kPassword).empty());
        SendMessageW(password, EM_SETPASSWORDCHAR, 0, 0);
        EXPECT_EQ(SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), 0);
        EXPECT_FALSE(GetWindowLongPtrW(password, GWL_STYLE) & ES_PASSWORD);
        // The selection made by Prepare is still there, since the refused copy and cut left it
        // alone. The same key now copies "secret", so it was the password character that prevented
        // it.
        ASSERT_TRUE(PlatformPressKey(dialog, 'C', MOD_CONTROL));
        Idle(dialog);
        EXPECT_EQ(Clipboard(), u"secret");

        // Read-only: no typing, paste, cut or delete; selection and copy work.
        PlatformResetMessageBoxes();
        HWND readOnly = GetDlgItem(dialog, kReadOnly);
        Prepare(dialog, readOnly, u"read only", 0, 0);
        PutOnClipboard(u"pasted");
        // Two steps to the right from 0 select "re", the two characters that the copy and the
        // replacement below work on.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_RIGHT, MOD_SHIFT));
        ASSERT_TRUE(PlatformPressKey(dialog, VK_RIGHT, MOD_SHIFT));
        ASSERT_TRUE(PlatformType(dialog, u"x"));
        ASSERT_TRUE(PlatformPressKey(dialog, 'V', MOD_CONTROL));
        ASSERT_TRUE(PlatformPressKey(dialog, 'X', MOD_CONTROL));
        ASSERT_TRUE(PlatformPressKey(dialog, VK_BACK));
        Idle(dialog);
        EXPECT_EQ(TextOf(readOnly), u"read only");
        EXPECT_EQ(SelectionOf(readOnly), std::make_pair(DWORD{0}, DWORD{2}));
        // The refused cut left the clipboard alone as well as the text.
        EXPECT_EQ(Clipboard(), u"pasted");
        ASSERT_TRUE(PlatformPressKey(dialog, 'C', MOD_CONTROL));
        Idle(dialog);
        EXPECT_EQ(Clipboard(), u"re");
        EXPECT_TRUE(TakeNotes(kReadOnly).empty());
        // The refused paste and cut make no sound. The count starts at the reset above, which
        // dropped the beep of the number edit.
        EXPECT_EQ(PlatformMessageBeeps().size(), 2u);  // the character and the backspace
        // WM_CLEAR counts as a user's edit and is refused, although it is sent by the program;
        // EM_REPLACESEL below is not.
        SendMessageW(readOnly, WM_CLEAR, 0, 0);
        EXPECT_EQ(TextOf(readOnly), u"read only");
        // Programs still write into it.
        SendMessageW(readOnly, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"RE"));
        // The selection was still 0 to 2, so "RE" took the place of "re".
        EXPECT_EQ(TextOf(readOnly), u"REad only");
        EXPECT_EQ(TakeNotes(kReadOnly), (std::vector<WORD>{U, C}));
        SendMessageW(readOnly, EM_SETREADONLY, FALSE, 0);
        EXPECT_FALSE(GetWindowLongPtrW(readOnly, GWL_STYLE) & ES_READONLY);
        SendMessageW(readOnly, EM_SETSEL, 0, 3);
        // Takes away "REa", characters 0 to 2, now that the edit is writable, and leaves "d only".
        SendMessageW(readOnly, WM_CLEAR, 0, 0);
        EXPECT_EQ(TextOf(readOnly), u"d only");
        EXPECT_EQ(TakeNotes(kReadOnly), (std::vector<WORD>{U, C}));

        // A disabled edit takes no click; a hidden one no key.
        HWND disabled = GetDlgItem(dialog, kDisabled);
        ASSERT_TRUE(PlatformClick(disabled));
        // The focus stays where the read-only steps put it.
        EXPECT_EQ(FocusOf(dialog), kReadOnly);
        Prepare(dialog, name, u"", 0, 0);
        // Hidden while it has the focus, so the typed text would go to this edit if being hidden
        // did not matter.
        ShowWindow(name, SW_HIDE);
        ASSERT_TRUE(PlatformType(dialog, u"hidden"));
        Idle(dialog);
        EXPECT_EQ(TextOf(name), u"");
        ShowWindow(name, SW_SHOW);
        EXPECT_EQ(TextOf(disabled), u"disabled");
        // Covers the time since Prepare, which forgot the notes of all controls.
        EXPECT_TRUE(TakeNotes(kDisabled).empty());
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

// Uses the read-only edit, where selecting with the mouse works as in any other. In "one two
// three" the words start at 0, 4 and 8.
TEST_F(EditControlTest, MousePlacesTheCaretDragsSelectAndDoubleClicksTakeAWord) {
    PlatformScriptedUser user([&] {
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        HWND edit = GetDlgItem(dialog, kReadOnly);
        SetWindowTextW(edit, u"one two three");
        POINT at = PointOfChar(edit, 5);
        ASSERT_TRUE(PlatformClick(edit, &at));
        EXPECT_EQ(FocusOf(dialog), kReadOnly);
        EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{5}, DWORD{5}));
        // Each point is the left edge of its character, so dragging from 1 to 6 selects characters
        // 1 to 5.
        ASSERT_TRUE(PlatformDrag(edit, PointOfChar(edit, 1), PointOfChar(edit, 6)));
        Idle(dialog);
        EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{1}, DWORD{6}));
        // Dragged leftwards, the caret is the start.
        ASSERT_TRUE(PlatformDrag(edit, PointOfChar(edit, 6), PointOfChar(edit, 2)));
        // The drag left 2 to 6 selected, which alone does not show where the caret is. One more
        // step left gives 1 to 6 if the caret is at 2; with the caret at 6 it would give 2 to 5.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_LEFT, MOD_SHIFT));
        Idle(dialog);
        EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{1}, DWORD{6}));
        at = PointOfChar(edit, 9);
        ASSERT_TRUE(PlatformDoubleClick(edit, &at));
        Idle(dialog);
        // Character 9 is the h of "three", which runs from 8 to the end of the text at 13.
        EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{8}, DWORD{13}));
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

// Works in kNotes, which has ES_WANTRETURN until the style is taken away near the end, so the
// steps that need the return key to break a line come first.
TEST_F(EditControlTest, MultiLineEditsTakeReturnMoveByLinesAndWrap) {
    PlatformScriptedUser user([&] {
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        HWND notes = GetDlgItem(dialog, kNotes);
        Prepare(dialog, notes, u"", 0, 0);
        // The typed line feed acts as the return key, and the edit stores it as a carriage return
        // and a line feed.
        ASSERT_TRUE(PlatformType(dialog, u"first\nsecond line\nthird"));
        Idle(dialog);
        EXPECT_EQ(TextOf(notes), u"first\r\nsecond line\r\nthird");
        EXPECT_EQ(SendMessageW(notes, EM_GETLINECOUNT, 0, 0), 3);
        // Home and End keep to the line, Up keeps the column.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_HOME));
        ASSERT_TRUE(PlatformPressKey(dialog, VK_UP));
        ASSERT_TRUE(PlatformPressKey(dialog, VK_END, MOD_SHIFT));
        Idle(dialog);
        // The second line starts after "first" and its two-character break, at 5 + 2 = 7, and
        // "second line" is 11 characters long, so it ends at 18. Going up from the start of the
        // third line kept column 0.
        EXPECT_EQ(SelectionOf(notes), std::make_pair(DWORD{7}, DWORD{18}));
        // Backspace at a line's start joins it to the line before.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_HOME));
        // One backspace removes both characters of the break.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_BACK));
        Idle(dialog);
        EXPECT_EQ(TextOf(notes), u"firstsecond line\r\nthird");
        // Without ES_AUTOHSCROLL a long line wraps at a blank.
        const std::u16string wrapped = u"a line far too long for the box to show";
        SetWindowTextW(notes, wrapped.c_str());
        EXPECT_GT(SendMessageW(notes, EM_GETLINECOUNT, 0, 0), 1);
        // Walks on until a character lies lower than the first one, which gives the index where
        // the second displayed line starts.
        size_t second = 1;
        while (second < wrapped.size() && PointOfChar(notes, second).y == PointOfChar(notes, 0).y) ++second;
        // Stops here if nothing wrapped, before the index is used on the text.
        ASSERT_LT(second, wrapped.size());
        // The blank stays at the end of the upper line and does not begin the lower one.
        EXPECT_EQ(wrapped[second - 1], u' ') << second;
        EXPECT_EQ(PointOfChar(notes, second).x, PointOfChar(notes, 0).x);
        // End keeps the caret on a wrapped line: before the blank it ends with.
        SendMessageW(notes, EM_SETSEL, 0, 0);
        ASSERT_TRUE(PlatformPressKey(dialog, VK_END));
        Idle(dialog);
        // The index after the blank is also the start of the next line, so stopping before the
        // blank keeps the caret on the first line.
        EXPECT_EQ(SelectionOf(notes), std::make_pair(DWORD(second - 1), DWORD(second - 1)));
        // The dialog asks the edit about each key; Tab and Escape stay the dialog's.
        MSG tab{notes, WM_KEYDOWN, VK_TAB, 0, 0, {}};
        // Given the Tab message, the edit leaves out DLGC_WANTALLKEYS, and the dialog moves the
        // focus. Asked without a message, as in the next check, it wants all keys. The single-line
        // edit does not.
        EXPECT_EQ(SendMessageW(notes, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)),
                  DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
        EXPECT_EQ(SendMessageW(notes, WM_GETDLGCODE, 0, 0),
                  DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kName), WM_GETDLGCODE, 0, 0),
                  DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
        // WM_SETTEXT of a multi-line edit does not notify.
        TakeNotes(kNotes);
        // The notes were taken just before, so the list would show any notification from this
        // call. The single-line edit sends EN_UPDATE and EN_CHANGE for the same call.
        SetWindowTextW(notes, u"quiet");
        EXPECT_TRUE(TakeNotes(kNotes).empty());
        ASSERT_TRUE(PlatformPressKey(dialog, VK_TAB));
        EXPECT_EQ(FocusOf(dialog), kNarrow);
        ASSERT_TRUE(PlatformPressKey(dialog, VK_TAB, MOD_SHIFT));
        EXPECT_EQ(FocusOf(dialog), kNotes);
        // Without ES_WANTRETURN Ctrl+Return breaks the line, the return key
        // presses the default button.
        SetWindowLongPtrW(notes, GWL_STYLE, GetWindowLongPtrW(notes, GWL_STYLE) & ~ES_WANTRETURN);
        // "quiet" has five letters, so this is the end of the text and the break is appended.
        SendMessageW(notes, EM_SETSEL, 5, 5);
        ASSERT_TRUE(PlatformPressKey(dialog, VK_RETURN, MOD_CONTROL));
        Idle(dialog);
        EXPECT_EQ(TextOf(notes), u"quiet\r\n");
        // The return key now goes to the default button, which is why this dialog ends with IDOK.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_RETURN));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// Covers three ways of running out of room: a line that scrolls, one that refuses more text, and a
// multi-line log that grows downwards.
TEST_F(EditControlTest, ScrollingKeepsTheCaretSeenUnlessTheEditStopsAtItsEdge) {
    PlatformScriptedUser user([&] {
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        // ES_AUTOHSCROLL: the text moves left as the caret passes the edge.
        HWND name = GetDlgItem(dialog, kName);
        Prepare(dialog, name, u"", 0, 0);
        const std::u16string longText = u"a text much longer than the box can show at once";
        ASSERT_TRUE(PlatformType(dialog, longText.c_str()));
        Idle(dialog);
        EXPECT_EQ(TextOf(name), longText);
        // In a single-line edit this message gives the index of the first visible character, not a
        // line, so above 0 means that the text has moved left.
        EXPECT_GT(SendMessageW(name, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        RECT client{};
        GetClientRect(name, &client);
        LRESULT last = SendMessageW(name, EM_POSFROMCHAR, longText.size() - 1, 0);
        // Together with the next check this places the last character inside the edit, so the text
        // scrolled far enough and not too far.
        EXPECT_GT(static_cast<SHORT>(LOWORD(last)), 0);
        EXPECT_LT(static_cast<SHORT>(LOWORD(last)), client.right);
        ASSERT_TRUE(PlatformPressKey(dialog, VK_HOME));
        Idle(dialog);
        EXPECT_EQ(SendMessageW(name, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

        // Without it the text stops at the edge.
        HWND narrow = GetDlgItem(dialog, kNarrow);
        Prepare(dialog, narrow, u"", 0, 0);
        const std::u16string typed(26, u'n');
        ASSERT_TRUE(PlatformType(dialog, typed.c_str()));
        Idle(dialog);
        const std::u16string kept = TextOf(narrow);
        EXPECT_GT(kept.size(), 0u);
        // How many letters fit depends on the font, so the test asks for some but not all 26, and
        // works with the number found.
        EXPECT_LT(kept.size(), 26u);
        EXPECT_EQ(kept, typed.substr(0, kept.size()));
        const std::vector<WORD> notes = TakeNotes(kNarrow);
        EXPECT_EQ(notes.back(), M);
        // Each letter kept sends two notes and each one refused sends one. With 10 kept that would
        // be 10 * 2 + 16 = 36.
        EXPECT_EQ(notes.size(), kept.size() * 2 + (26 - kept.size()));

        // A read-only multi-line log appended at its end follows its last line.
        HWND notesEdit = GetDlgItem(dialog, kNotes);
        SendMessageW(notesEdit, EM_SETREADONLY, TRUE, 0);
        SetWindowTextW(notesEdit, u"");
        for (int line = 0; line < 12; ++line) {
            // 32000 lies far beyond the text and is cut back to its end, so the new line is
            // appended without asking for the length.
            SendMessageW(notesEdit, EM_SETSEL, 32000, 32000);
            SendMessageW(notesEdit, EM_SCROLLCARET, 0, 0);
            SendMessageW(notesEdit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"a line\r\n"));
            SendMessageW(notesEdit, EM_SETSEL, 32000, 32000);
            SendMessageW(notesEdit, EM_SCROLLCARET, 0, 0);
        }
        // Twelve lines, each ending in a break, and the empty line after the last break.
        EXPECT_EQ(SendMessageW(notesEdit, EM_GETLINECOUNT, 0, 0), 13);
        EXPECT_GE(SendMessageW(notesEdit, EM_GETFIRSTVISIBLELINE, 0, 0), 5);
        // EM_REPLACESEL was sent with FALSE, which asks for no undo.
        EXPECT_FALSE(SendMessageW(notesEdit, EM_CANUNDO, 0, 0));
        EXPECT_TRUE(SendMessageW(notesEdit, EM_LINESCROLL, 0, -100));
        // Scrolling up by 100 lines stops at the first one.
        EXPECT_EQ(SendMessageW(notesEdit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

// Whether any pixel of the edit's text area has the colour.
bool Shows(HWND edit, COLORREF colour) {
    RECT client{};
    GetClientRect(edit, &client);
    HDC dc = GetDC(edit);
    bool found = false;
    for (int y = 3; y < client.bottom - 3 && !found; ++y)
        for (int x = 3; x < client.right - 3 && !found; ++x) found = GetPixel(dc, x, y) == colour;
    ReleaseDC(edit, dc);
    return found;
}

// Reads single pixels for frames and backgrounds, and searches the text area for colours whose
// place depends on the font.
TEST_F(EditControlTest, EachStateIsPaintedInItsColours) {
    // Set before Run, because EditsProc looks at it while the dialog starts to decide whether to
    // make the coloured edit.
    g_colouredBrush = CreateSolidBrush(RGB(0, 0, 160));
    PlatformScriptedUser user([&] {
        HWND dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        HWND name = GetDlgItem(dialog, kName);
        HWND readOnly = GetDlgItem(dialog, kReadOnly);
        HWND disabled = GetDlgItem(dialog, kDisabled);
        // Selected without the focus, which is still on kName.
        SendMessageW(readOnly, EM_SETSEL, 0, 4);
        Idle(dialog);
        // Focused with its text selected: the highlight shows; the read-only
        // edit's selection is hidden while it is not focused.
        EXPECT_TRUE(Shows(name, GetSysColor(COLOR_HIGHLIGHT)));
        EXPECT_FALSE(Shows(readOnly, GetSysColor(COLOR_HIGHLIGHT)));
        EXPECT_EQ(PixelOf(name, 0, 0), GetSysColor(COLOR_WINDOWFRAME));  // WS_BORDER
        EXPECT_EQ(PixelOf(name, 3, 3), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(PixelOf(readOnly, 3, 3), GetSysColor(COLOR_BTNFACE));  // WM_CTLCOLORSTATIC
        EXPECT_EQ(PixelOf(disabled, 3, 3), GetSysColor(COLOR_BTNFACE));
        EXPECT_TRUE(Shows(disabled, GetSysColor(COLOR_GRAYTEXT)));
        // With the check above, this shows that the text is drawn in grey alone and not on top of
        // the normal colour.
        EXPECT_FALSE(Shows(disabled, GetSysColor(COLOR_WINDOWTEXT)));
        // The parent's brush and text colour.
        HWND coloured = GetDlgItem(dialog, kColoured);
        ASSERT_NE(coloured, nullptr);
        EXPECT_EQ(PixelOf(coloured, 4, 4), RGB(0, 0, 160));
        EXPECT_TRUE(Shows(coloured, RGB(255, 255, 255)));
        EXPECT_EQ(PixelOf(coloured, 0, 0), GetSysColor(COLOR_BTNSHADOW));  // the sunken edge
        // Focused with part of its text selected and the caret at the selection's end.
        HWND notes = GetDlgItem(dialog, kNotes);
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(notes), TRUE);
        // Runs from the o of "over" at 6, across the break at 10 and 11, to 17 after "two l". Both
        // lines have a highlighted part, and both have text outside it.
        SendMessageW(notes, EM_SETSEL, 6, 17);
        Idle(dialog);
        EXPECT_TRUE(Shows(notes, GetSysColor(COLOR_HIGHLIGHT)));
        // kName lost the focus, and its highlight with it.
        EXPECT_FALSE(Shows(name, GetSysColor(COLOR_HIGHLIGHT)));
        if (const std::filesystem::path folder = kqtest::TestScreenshotFolder(); !folder.empty()) {
            EXPECT_TRUE(PlatformCaptureWindow(dialog, kqtest::WidePath(folder / "focused.png").c_str()));
        }
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

// Needs no dialog or second thread: the edits belong to the test's own thread, and messages to
// them are answered at once.
TEST_F(EditControlTest, AlignmentStylesPlaceAShortLine) {
    HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    int firstLeft = -1;
    int lastRight = -1;
    for (DWORD style : {ES_LEFT, ES_CENTER, ES_RIGHT}) {
        SCOPED_TRACE(style);
        HWND edit = CreateWindowExW(0, u"Edit", u"abc", WS_CHILD | WS_BORDER | style, 0, 0, 200, 24, parent, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
        // Asks for the left edges of the first and the last of three characters in an edit 200
        // pixels wide.
        const int first = static_cast<SHORT>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)));
        const int last = static_cast<SHORT>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 2, 0)));
        if (style == ES_LEFT) {
            firstLeft = first;
            EXPECT_LT(first, 5);
        } else if (style == ES_CENTER) {
            // Both positions are left edges, so their middle lies somewhat left of the middle of
            // the text; 10 pixels of leeway around 100 allow for that and for the font.
            EXPECT_NEAR(first + (last - first) / 2, 100, 10);
        } else {
            lastRight = last;
            EXPECT_GT(lastRight, 180);
        }
        DestroyWindow(edit);
    }
    EXPECT_GT(lastRight, firstLeft);
    DestroyWindow(parent);
}

// A parent keeping the notifications it gets, that destroys the edit on
// EN_CHANGE when asked.
std::vector<WORD> g_parentNotes;
bool g_destroyOnChange = false;
bool g_refuseLetters = false;  // the typing rule of the driver's number fields
// Keeps each code before acting on it, so notifications caused by the action come after the one
// that led to them.
LRESULT RecordingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        g_parentNotes.push_back(HIWORD(wParam));
        auto edit = reinterpret_cast<HWND>(lParam);
        // The edit is gone after this. The test below asks for EN_UPDATE, which this notification
        // is not, so the handle is not used again.
        if (g_destroyOnChange && HIWORD(wParam) == EN_CHANGE) DestroyWindow(edit);
        // The modify flag separates typing from the text put back here. SetWindowTextW sends
        // EN_UPDATE again from inside this handler, but with the flag clear, and so the nesting
        // ends after one level.
        if (g_refuseLetters && HIWORD(wParam) == EN_UPDATE && SendMessageW(edit, EM_GETMODIFY, 0, 0)) {
            SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
            DWORD caret = 0;
            // With no selection, its start is the caret.
            SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
            if (TextOf(edit).find_first_not_of(u"0123456789") != std::u16string::npos) {
                SetWindowTextW(edit, u"12");
                // The refused letter had moved the caret on by one: typed at 2 it left 3, and this
                // goes back to 2.
                SendMessageW(edit, EM_SETSEL, caret - 1, caret - 1);
            }
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Several tests call this. The class stays registered after the first call, so the result of
// registering is not checked. The notes are cleared, so each test starts with none.
HWND RecordingParent() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingParentProc;
    windowClass.lpszClassName = u"KqRecordingParent";
    RegisterClassW(&windowClass);
    g_parentNotes.clear();
    return CreateWindowExW(0, u"KqRecordingParent", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(EditControlTest, AMultiLineEditWithoutAutoVScrollStopsAtItsLastLine) {
    HWND parent = RecordingParent();
    // Two lines of the system font (16 pixels) and the frame.
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_BORDER | ES_MULTILINE, 0, 0, 150, 36, parent, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"one\r\ntwo\r\nthree\r\nfour"));
    // The break after "two" is dropped along with the lines that do not fit, since it would start
    // a third line.
    EXPECT_EQ(TextOf(edit), u"one\r\ntwo");
    EXPECT_EQ(g_parentNotes, (std::vector<WORD>{M, U, C}));
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 2);
    DestroyWindow(parent);
}

TEST_F(EditControlTest, AParentPuttingTheTextBackOnEnUpdateHasTheLastWord) {
    HWND parent = RecordingParent();
    HWND edit = CreateWindowExW(0, u"Edit", u"12", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 100, 20, parent, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, EM_SETSEL, 2, 2);
    g_refuseLetters = true;
    SendMessageW(edit, WM_CHAR, u'a', 0);
    EXPECT_EQ(TextOf(edit), u"12");
    EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{2}, DWORD{2}));
    EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
    SendMessageW(edit, WM_CHAR, u'3', 0);
    g_refuseLetters = false;
    EXPECT_EQ(TextOf(edit), u"123");
    // The text put back notifies inside the typed character's pair.
    EXPECT_EQ(g_parentNotes, (std::vector<WORD>{U, U, C, C, U, C}));
    DestroyWindow(parent);
}

// The edit is destroyed while it is still handling EM_REPLACESEL, so after sending EN_CHANGE it
// must not count on its own window or data.
TEST_F(EditControlTest, AParentMayDestroyTheEditFromANotification) {
    HWND parent = RecordingParent();
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 100, 20, parent, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(edit, nullptr);
    g_destroyOnChange = true;
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"text"));
    // The flag is global and has to be off again before another test uses the parent.
    g_destroyOnChange = false;
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(g_parentNotes, (std::vector<WORD>{U, C}));
    DestroyWindow(parent);
}

}  // namespace

}  // namespace edit_control_test
