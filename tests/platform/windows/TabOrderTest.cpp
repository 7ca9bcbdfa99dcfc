// GetNextDlgTabItem: the tab order through WS_EX_CONTROLPARENT children,
// also when the search starts at such a child itself.
#include <gtest/gtest.h>

#include "platform/windows/WinDialog.h"

namespace tab_order_test {

namespace {

// Builds a dialog with a button, a group holding two visible buttons and a hidden one, and a last
// button, then asks for the neighbour of each. Going forward the order is first, inner1, inner2,
// last and back to first. The group has a tab stop of its own but is never the expected answer,
// since the search goes on to its controls.
TEST(TabOrderTest, AControlParentStandsWhereItsControlsAre) {
    HWND dialog = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    const DWORD stop = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    auto child = [&](HWND parent, DWORD exStyle, DWORD style) {
        return CreateWindowExW(exStyle, u"Button", u"", style, 0, 0, 20, 20, parent, nullptr, nullptr, nullptr);
    };
    HWND first = child(dialog, 0, stop);
    HWND group = CreateWindowExW(WS_EX_CONTROLPARENT, u"Static", u"", stop, 30, 0, 100, 40, dialog, nullptr,
                                 nullptr, nullptr);
    HWND inner1 = child(group, 0, stop);
    // Lacks WS_VISIBLE, so the search passes over it, though it can still start from here.
    HWND hidden = child(group, 0, WS_CHILD | WS_TABSTOP);
    HWND inner2 = child(group, 0, stop);
    HWND last = child(dialog, 0, stop);
    struct Case {
        HWND from;
        BOOL previous;
        HWND expected;
        const char* what;
    } cases[] = {
        {nullptr, FALSE, first, "the first"},
        {nullptr, TRUE, last, "the last"},
        {first, FALSE, inner1, "into the group"},
        {inner1, FALSE, inner2, "past the hidden one"},
        {inner2, FALSE, last, "out of the group"},
        {last, FALSE, first, "wrapping"},
        {group, FALSE, last, "after the group's controls"},
        {group, TRUE, first, "before the group's controls"},
        {hidden, FALSE, inner2, "from a hidden one"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetNextDlgTabItem(dialog, c.from, c.previous), c.expected) << c.what;
    // With both outer buttons gone, only the group's own controls are left to find.
    DestroyWindow(last);
    DestroyWindow(first);
    EXPECT_EQ(GetNextDlgTabItem(dialog, group, FALSE), inner1) << "round to its own first when nothing else";
    // Takes the group and its buttons with it.
    DestroyWindow(dialog);
}

}  // namespace

}  // namespace tab_order_test
