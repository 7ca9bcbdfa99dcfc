// The "Button" control played by the scripted user in a dialog holding
// every kind: the messages a click, a key or a drag gives, in Windows'
// order; owner-drawn buttons; the look of each state, with themes off and on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "tests/platform/controls/ControlsDialog.h"
#include "tests/platform/ThemeSetting.h"
#include "tests/platform/WindowPixels.h"
#include "platform/windows/WinTheme.h"

namespace button_control_test {

using namespace kqtest::controls;
using kqtest::PixelOf;
using kqtest::SetThemes;

namespace {

// Plays input into a modal dialog of button controls and checks the messages, owner-draw records,
// styles and pixels that come of it. Each dialog test first makes a PlatformScriptedUser with its
// script, then calls Run, which shows the dialog until the script closes it, and then reads
// Finish. The script waits for the dialog, acts on it, and takes the logs that the dialog has
// gathered since they were last taken, so the order of the actions matters. ButtonLayoutTest does
// without the dialog: it makes single buttons on a bare popup window, pumps their messages itself
// and measures where their pixels fall.
class ButtonControlTest : public ControlsDialogTest {};

// One user action and the log it must leave. The log is compared whole, so a missing, extra or
// misplaced message fails the step.
struct Step {
    const char* what;
    // Takes the dialog as an argument, so the table's lambdas need no captures.
    std::function<void(HWND dialog)> act;
    // In order of arrival. An empty list is a claim too: the action must log nothing.
    std::vector<Sent> expected;
};

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

POINT Outside() { return POINT{4, 4}; }  // a point of the dialog off every control

// The check box of a check box or radio button control.
RECT BoxOf(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    // The box is 13 pixels square, at the left edge and centred in the height. A control 20 high
    // gives (20 - 13) / 2 = 3, so the box covers rows 3 to 15, its bottom of 16 being exclusive.
    const LONG top = (client.bottom - 13) / 2;
    return RECT{0, top, 13, top + 13};
}

// Cuts the frame away, so that only what is drawn in the box is counted. From the box of 13
// pixels, 2 a side leaves 9 by 9 for a tick, and 4 a side leaves 5 by 5, which keeps a radio
// button's round edge out.
RECT Inside(RECT rect, LONG by) { return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

// The colour of a focus rectangle's dots, which are drawn by inverting what lies beneath: a
// channel of 240 becomes 15.
COLORREF Inverted(COLORREF colour) { return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour)); }

// The whole table is one session in one dialog. Each row starts from the focus and the checks left
// by the row before, so rows can't be moved, added or dropped without changing the expected lists
// that follow.
TEST_F(ButtonControlTest, UserActionsGiveWindowsMessagesInOrder) {
    PlatformScriptedUser user([] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        // Taking the log here also keeps this first focus message out of the first step's list.
        EXPECT_EQ(TakeSent(dialog), (std::vector<Sent>{{kPush, WM_SETFOCUS, 0}}));  // the first tab stop
        // In a full click the pressed state is cleared first, then the check changes, and
        // BN_CLICKED comes last, so a handler of the click already sees the new check. A radio
        // button checks itself before it unchecks the others of its group, and these are told even
        // when they were unchecked already. Keys and mnemonics that click give button messages
        // with no MK_LBUTTON, while real mouse presses carry it.
        const Step steps[] = {
            {"Space on the focused push button",
             [](HWND d) { PlatformPressKey(d, VK_SPACE); },
             {{kPush, WM_KEYDOWN, VK_SPACE},
              {kPush, BM_SETSTATE, TRUE},
              {kPush, WM_KEYUP, VK_SPACE},
              {kPush, BM_SETSTATE, FALSE},
              {kPush, WM_COMMAND, BN_CLICKED}}},
            {"a click on the check box",
             [](HWND d) { PlatformClick(Item(d, kCheck)); },
             {{kCheck, WM_LBUTTONDOWN, MK_LBUTTON},
              {kPush, WM_KILLFOCUS, 0},
              {kCheck, WM_SETFOCUS, 0},
              {kCheck, BM_SETSTATE, TRUE},
              {kCheck, WM_LBUTTONUP, 0},
              {kCheck, BM_SETSTATE, FALSE},
              {kCheck, BM_SETCHECK, BST_CHECKED},
              {kCheck, WM_COMMAND, BN_CLICKED}}},
            {"a click on the three-state box, which notifies its focus",
             [](HWND d) { PlatformClick(Item(d, kThree)); },
             {{kThree, WM_LBUTTONDOWN, MK_LBUTTON},
              {kCheck, WM_KILLFOCUS, 0},
              {kThree, WM_SETFOCUS, 0},
              {kThree, WM_COMMAND, BN_SETFOCUS},
              {kThree, BM_SETSTATE, TRUE},
              {kThree, WM_LBUTTONUP, 0},
              {kThree, BM_SETSTATE, FALSE},
              {kThree, BM_SETCHECK, BST_CHECKED},
              {kThree, WM_COMMAND, BN_CLICKED}}},
            {"a double click on it: one click, then BN_DBLCLK instead of a second press",
             [](HWND d) { PlatformDoubleClick(Item(d, kThree)); },
             {{kThree, WM_LBUTTONDOWN, MK_LBUTTON},
              {kThree, BM_SETSTATE, TRUE},
              {kThree, WM_LBUTTONUP, 0},
              {kThree, BM_SETSTATE, FALSE},
              {kThree, BM_SETCHECK, BST_INDETERMINATE},
              {kThree, WM_COMMAND, BN_CLICKED},
              {kThree, WM_LBUTTONDBLCLK, MK_LBUTTON},
              {kThree, WM_COMMAND, BN_DBLCLK},
              {kThree, WM_LBUTTONUP, 0}}},
            {"Tab to the push-like box",
             [](HWND d) { PlatformPressKey(d, VK_TAB); },
             {{kThree, WM_KILLFOCUS, 0}, {kThree, WM_COMMAND, BN_KILLFOCUS}, {kLike, WM_SETFOCUS, 0}}},
            {"a click on a radio button of the group",
             [](HWND d) { PlatformClick(Item(d, kTwo)); },
             {{kTwo, WM_LBUTTONDOWN, MK_LBUTTON},
              {kLike, WM_KILLFOCUS, 0},
              {kTwo, WM_SETFOCUS, 0},
              {kTwo, BM_SETSTATE, TRUE},
              {kTwo, WM_LBUTTONUP, 0},
              {kTwo, BM_SETSTATE, FALSE},
              {kTwo, BM_SETCHECK, BST_CHECKED},
              {kOne, BM_SETCHECK, BST_UNCHECKED},
              {kThird, BM_SETCHECK, BST_UNCHECKED},
              {kTwo, WM_COMMAND, BN_CLICKED}}},
            {"the down arrow: focus and check to the next of the group",
             [](HWND d) { PlatformPressKey(d, VK_DOWN); },
             {{kTwo, WM_KILLFOCUS, 0},
              {kThird, WM_SETFOCUS, 0},
              {kThird, WM_LBUTTONDOWN, 0},
              {kThird, BM_SETSTATE, TRUE},
              {kThird, WM_LBUTTONUP, 0},
              {kThird, BM_SETSTATE, FALSE},
              {kThird, BM_SETCHECK, BST_CHECKED},
              {kOne, BM_SETCHECK, BST_UNCHECKED},
              {kTwo, BM_SETCHECK, BST_UNCHECKED},
              {kThird, WM_COMMAND, BN_CLICKED}}},
            {"the right arrow wraps round the group",
             [](HWND d) { PlatformPressKey(d, VK_RIGHT); },
             {{kThird, WM_KILLFOCUS, 0},
              {kOne, WM_SETFOCUS, 0},
              {kOne, WM_LBUTTONDOWN, 0},
              {kOne, BM_SETSTATE, TRUE},
              {kOne, WM_LBUTTONUP, 0},
              {kOne, BM_SETSTATE, FALSE},
              {kOne, BM_SETCHECK, BST_CHECKED},
              {kTwo, BM_SETCHECK, BST_UNCHECKED},
              {kThird, BM_SETCHECK, BST_UNCHECKED},
              {kOne, WM_COMMAND, BN_CLICKED}}},
            {"pressed, dragged off, back on, released off: no click",
             [](HWND d) {
                 // The two points belong to different windows: off is a point of the dialog, on is
                 // a point of the button.
                 const POINT off = Outside(), on{5, 5};
                 PlatformMouseDown(Item(d, kPush));
                 PlatformMoveMouse(d, off);
                 PlatformMoveMouse(Item(d, kPush), on);
                 // Each crossing of the button's edge flips its pressed state, hence TRUE, FALSE,
                 // TRUE, FALSE. The last FALSE comes before the button-up message, since the
                 // release at off takes the pointer out first. With the state already cleared, the
                 // button-up gives no BN_CLICKED.
                 PlatformMouseUp(d, &off);
             },
             {{kPush, WM_LBUTTONDOWN, MK_LBUTTON},
              {kOne, WM_KILLFOCUS, 0},
              {kPush, WM_SETFOCUS, 0},
              {kPush, BM_SETSTATE, TRUE},
              {kPush, BM_SETSTATE, FALSE},
              {kPush, BM_SETSTATE, TRUE},
              {kPush, BM_SETSTATE, FALSE},
              {kPush, WM_LBUTTONUP, 0}}},
            {"pressed, dragged off, released back on it: a click",
             [](HWND d) {
                 const POINT on{5, 5};
                 // The button kept the focus from the row before, so this press logs no focus
                 // messages.
                 PlatformMouseDown(Item(d, kPush));
                 PlatformMoveMouse(d, Outside());
                 // The release takes the pointer back over the button first, so BM_SETSTATE TRUE
                 // precedes the button-up, which then finds the button pressed and clicks it.
                 PlatformMouseUp(Item(d, kPush), &on);
             },
             {{kPush, WM_LBUTTONDOWN, MK_LBUTTON},
              {kPush, BM_SETSTATE, TRUE},
              {kPush, BM_SETSTATE, FALSE},
              {kPush, BM_SETSTATE, TRUE},
              {kPush, WM_LBUTTONUP, 0},
              {kPush, BM_SETSTATE, FALSE},
              {kPush, WM_COMMAND, BN_CLICKED}}},
            {"clicks and mnemonics of the disabled and the hidden button reach nothing",
             [](HWND d) {
                 // The focus must stay where it was as well: the next row begins with kPush losing
                 // it.
                 PlatformClick(Item(d, kOff));
                 PlatformClick(Item(d, kHidden));
                 PlatformPressKey(d, 'O', MOD_ALT);
                 PlatformPressKey(d, 'H', MOD_ALT);
             },
             {}},
            {"the check box's mnemonic focuses and clicks it",
             [](HWND d) { PlatformPressKey(d, 'C', MOD_ALT); },
             {{kPush, WM_KILLFOCUS, 0},
              {kCheck, WM_SETFOCUS, 0},
              {kCheck, WM_LBUTTONDOWN, 0},
              {kCheck, BM_SETSTATE, TRUE},
              {kCheck, WM_LBUTTONUP, 0},
              {kCheck, BM_SETSTATE, FALSE},
              {kCheck, BM_SETCHECK, BST_UNCHECKED},
              {kCheck, WM_COMMAND, BN_CLICKED}}},
            {"BM_SETCHECK notifies nothing",
             [](HWND d) { SendMessageW(Item(d, kCheck), BM_SETCHECK, BST_CHECKED, 0); },
             {{kCheck, BM_SETCHECK, BST_CHECKED}}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act(dialog);
            // An EXPECT and not an ASSERT, so that after a failed row the script still goes on to
            // the Escape that closes the dialog.
            EXPECT_EQ(TakeSent(dialog), step.expected);
        }
        // The checks left by the whole session. kCheck was checked by the click, unchecked by its
        // mnemonic and checked again by BM_SETCHECK. kThree went from unchecked to checked to
        // indeterminate. The right arrow left kOne as the checked one of its group, and kLike had
        // the focus but no click.
        const std::pair<int, LRESULT> checks[] = {{kCheck, BST_CHECKED}, {kThree, BST_INDETERMINATE},
                                                  {kOne, BST_CHECKED},   {kTwo, BST_UNCHECKED},
                                                  {kThird, BST_UNCHECKED}, {kLike, BST_UNCHECKED}};
        for (const auto& [id, check] : checks) EXPECT_EQ(SendMessageW(Item(dialog, id), BM_GETCHECK, 0, 0), check) << id;
        // Ends the dialog with IDCANCEL, which lets Run return on the other side.
        PlatformPressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    // Asked for only after Run has returned, because the script needs the dialog running to get to
    // its end.
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(ButtonControlTest, OwnerDrawnButtonsAreToldTheirStateAndWhatChanged) {
    PlatformScriptedUser user([] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        HWND owner = Item(dialog, kOwner);
        // The first painting may have left other records besides this one, so the wanted record is
        // searched for. Taking them empties the log for the cases below, which compare it whole.
        std::vector<Drawn> first = TakeDrawn(dialog);
        EXPECT_NE(std::find(first.begin(), first.end(), Drawn{ODT_BUTTON, kOwner, ODA_DRAWENTIRE, 0}), first.end());
        // Here the actions take no argument and capture the script's own variables by reference,
        // which is sound because they run before the script returns.
        struct Case {
            const char* what;
            std::function<void()> act;
            std::vector<Drawn> expected;
        };
        // The action tells what changed, and the state is the full state after the change. A press
        // on the unfocused button therefore draws twice: first with ODS_FOCUS alone, then with
        // ODS_SELECTED added. Each case starts from the state the one before left, so the release
        // still shows ODS_FOCUS.
        const Case cases[] = {
            {"pressed: focus, then selected",
             [&] { PlatformMouseDown(owner); },
             {{ODT_BUTTON, kOwner, ODA_FOCUS, ODS_FOCUS}, {ODT_BUTTON, kOwner, ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}},
            {"released", [&] { PlatformMouseUp(owner); }, {{ODT_BUTTON, kOwner, ODA_SELECT, ODS_FOCUS}}},
            {"the focus leaves", [&] { PlatformPressKey(dialog, VK_TAB); }, {{ODT_BUTTON, kOwner, ODA_FOCUS, 0}}},
            {"the focus comes back", [&] { PlatformPressKey(dialog, VK_TAB, MOD_SHIFT); },
             {{ODT_BUTTON, kOwner, ODA_FOCUS, ODS_FOCUS}}},
            {"disabled while focused: the focus leaves, then it is drawn disabled",
             [&] { SendMessageW(dialog, kEnable, kOwner, FALSE); },
             {{ODT_BUTTON, kOwner, ODA_FOCUS, ODS_DISABLED}, {ODT_BUTTON, kOwner, ODA_DRAWENTIRE, ODS_DISABLED}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.act();
            EXPECT_EQ(TakeDrawn(dialog), c.expected);
            // The size is tested first so that index 1 exists. Two cases have two records, but
            // only the pressed one has ODS_SELECTED in its second, so the picture is taken while
            // the button is held down.
            if (c.expected.size() == 2 && c.expected[1].state & ODS_SELECTED) Capture(dialog, "owner-drawn-pressed");
        }
        // The message log hasn't been taken before in this test, so it holds everything since the
        // dialog opened, and the click is searched for in it.
        std::vector<Sent> sent = TakeSent(dialog);
        EXPECT_NE(std::find(sent.begin(), sent.end(), Sent{kOwner, WM_COMMAND, BN_CLICKED}), sent.end());
        PlatformClick(owner);  // disabled: nothing
        EXPECT_TRUE(TakeDrawn(dialog).empty());
        PlatformClick(Item(dialog, IDCANCEL));  // nothing has the focus for Escape now
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

// The expected colours come from GetSysColor, so the test follows the system colours in force and
// not fixed values.
TEST_F(ButtonControlTest, EachStateIsSeenInTheColoursAskedOfTheParent) {
    PlatformScriptedUser user([] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        // Pixels mean nothing until the first painting is done.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        HWND push = Item(dialog, kPush), ok = Item(dialog, IDOK), check = Item(dialog, kCheck);
        HWND three = Item(dialog, kThree), like = Item(dialog, kLike), one = Item(dialog, kOne);
        // A row through the middle of the left edge, clear of the corners. It is measured on push
        // but used for ok too, so it has to cross both buttons.
        const LONG middle = ClientOf(push).bottom / 2;
        const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), light = GetSysColor(COLOR_3DLIGHT);
        const COLORREF black = GetSysColor(COLOR_WINDOWTEXT), shadow = GetSysColor(COLOR_BTNSHADOW);
        // The default button's heavier frame; the focused one's focus rectangle.
        EXPECT_EQ(PixelOf(ok, 0, middle), frame);
        EXPECT_EQ(PixelOf(push, 0, middle), light);
        // The focus rectangle is dotted, so its pixels are counted and not looked for at fixed
        // places. The button without the focus must have none at all.
        const COLORREF dotted = Inverted(GetSysColor(COLOR_BTNFACE));
        EXPECT_GT(CountOf(push, ClientOf(push), dotted), 10);
        EXPECT_EQ(CountOf(ok, ClientOf(ok), dotted), 0);
        // Unchecked boxes are empty.
        EXPECT_EQ(CountOf(check, Inside(BoxOf(check), 2), black), 0);
        // The radio button's ring is round and reaches further in than a square frame, so more is
        // cut away than for the check box.
        EXPECT_EQ(CountOf(one, Inside(BoxOf(one), 4), black), 0);

        PlatformClick(check);
        PlatformClick(three);
        // The second click takes the three-state box from checked to indeterminate.
        PlatformClick(three);
        PlatformClick(like);
        PlatformClick(one);
        Capture(dialog, "checked");
        EXPECT_GT(CountOf(check, Inside(BoxOf(check), 2), black), 10) << "ink in the checked box";
        EXPECT_GT(CountOf(three, Inside(BoxOf(three), 2), shadow), 10) << "a grey tick: indeterminate";
        // With no black ink, the tick can't be the one of a plainly checked box. The label may be
        // black, but it lies outside the counted square.
        EXPECT_EQ(CountOf(three, Inside(BoxOf(three), 2), black), 0);
        EXPECT_GT(CountOf(one, Inside(BoxOf(one), 4), black), 10) << "the radio button's dot";
        EXPECT_EQ(PixelOf(like, 4, 4), GetSysColor(COLOR_BTNHIGHLIGHT)) << "a checked push-like box stays in";

        // A disabled label is grey; the picture is the bitmap given.
        HWND grey = Item(dialog, kGreyLabel);
        EXPECT_GT(CountOf(grey, ClientOf(grey), GetSysColor(COLOR_GRAYTEXT)), 10);
        EXPECT_EQ(CountOf(grey, ClientOf(grey), black), 0);

        // DM_SETDEFID moves the heavier frame.
        SendMessageW(dialog, DM_SETDEFID, kPush, 0);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        // The button type sits in the low bits of the style. BS_TYPEMASK keeps these, as the other
        // style bits would make the comparison fail.
        EXPECT_EQ(GetWindowLongPtrW(push, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_EQ(GetWindowLongPtrW(ok, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
        EXPECT_EQ(PixelOf(push, 0, middle), frame);
        EXPECT_EQ(PixelOf(ok, 0, middle), light);
        // Pressed: sunken, the label one pixel down and right.
        PlatformMouseDown(push);
        Capture(dialog, "pressed");
        // Compared as a whole: the press gave the focus, and the pointer is still over the button,
        // which makes it hot.
        EXPECT_EQ(SendMessageW(push, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS | BST_HOT);
        // Read in column 1, because push is now the default button and column 0 holds its heavier
        // frame.
        EXPECT_EQ(PixelOf(push, 1, middle), shadow);
        const POINT off{4, 4};
        // Released off the button, it loses the pushed and hot states and keeps only the focus.
        PlatformMouseUp(dialog, &off);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(SendMessageW(push, BM_GETSTATE, 0, 0), BST_FOCUS);
        {
            // The log is shared with the running dialog, so it is read under its lock. The inner
            // block lets go of the lock before Escape is sent, so no input is handled while the
            // script still holds it.
            std::lock_guard<std::mutex> guard(g_log->lock);
            // A set of control and message pairs: a count of 1 means asked at least once, however
            // often the control was painted.
            const std::set<std::pair<int, UINT>>& asked = g_log->colours;
            // The named constants are turned into int so that the braced list has one element type
            // together with IDOK and IDCANCEL. The push-like check box belongs here, since it asks
            // for its colour as a push button does.
            for (int id : {int{kPush}, IDOK, IDCANCEL, int{kOwner}, int{kLike}}) {
                EXPECT_EQ(asked.count({id, WM_CTLCOLORBTN}), 1u) << id;
                EXPECT_EQ(asked.count({id, WM_CTLCOLORSTATIC}), 0u) << id;
            }
            // Check boxes, radio buttons and the group box ask as static controls do, even though
            // their window class is "Button".
            for (int id : {int{kCheck}, int{kThree}, int{kOne}, int{kGroup}, int{kLabel}, int{kPicture}, int{kOwnerStatic}}) {
                EXPECT_EQ(asked.count({id, WM_CTLCOLORSTATIC}), 1u) << id;
                EXPECT_EQ(asked.count({id, WM_CTLCOLORBTN}), 0u) << id;
            }
        }
        PlatformPressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(ButtonControlTest, ThemedPushButtonsDrawTheirFiveStates) {
    // Set before the dialog is made, so its buttons are themed from their first painting.
    SetThemes(1);
    PlatformScriptedUser user([] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        HWND push = Item(dialog, kPush), ok = Item(dialog, IDOK), cancel = Item(dialog, IDCANCEL);
        const LONG middle = ClientOf(push).bottom / 2;
        // The themed colours are fixed values, not system colours. Column 2 lies in the fill and
        // column 0 in the border. The default button's accent is read in column 1, which its
        // border still covers.
        EXPECT_EQ(PixelOf(push, 2, middle), RGB(225, 225, 225)) << "normal";
        EXPECT_EQ(PixelOf(push, 0, middle), RGB(173, 173, 173));
        EXPECT_EQ(PixelOf(ok, 1, middle), RGB(0, 120, 215)) << "default";
        EXPECT_EQ(PixelOf(Item(dialog, kOff), 2, middle), RGB(204, 204, 204)) << "disabled";
        const POINT on{10, 5};
        // The pointer moves over the button with nothing pressed, which is all the hot state
        // needs.
        PlatformMoveMouse(cancel, on);
        Capture(dialog, "hot");
        EXPECT_EQ(PixelOf(cancel, 2, middle), RGB(229, 241, 251)) << "hot";
        PlatformMouseDown(cancel, &on);
        Capture(dialog, "pressed");
        EXPECT_EQ(PixelOf(cancel, 2, middle), RGB(204, 228, 247)) << "pressed";
        const POINT off{4, 4};
        // The mouse button is still down, but with the pointer off the control the look goes back
        // to normal until it returns.
        PlatformMoveMouse(dialog, off);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(PixelOf(cancel, 2, middle), RGB(225, 225, 225)) << "left: neither pressed nor hot";
        // Released outside, it gives no click, so it is the Escape below and not the Cancel button
        // that closes the dialog.
        PlatformMouseUp(dialog, &off);
        PlatformPressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

// Buttons outside a dialog, pumped on the test's thread.
class ButtonLayoutTest : public ::testing::Test {
protected:
    // The parent has to be visible for its buttons to be painted. A failed ASSERT in SetUp makes
    // the framework skip the test's body, so no button is made without a parent.
    void SetUp() override {
        m_parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
    }
    // Destroying the parent destroys its child windows too, so a test may leave buttons behind.
    void TearDown() override { DestroyWindow(m_parent); }
    // Each button is put at the same place, 10, 10. A test that wants two at once has to move one,
    // or they cover each other.
    HWND Make(DWORD style, const char16_t* text, int width = 120, int height = 40) {
        return CreateWindowExW(0, u"Button", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, m_parent,
                               nullptr, nullptr, nullptr);
    }
    // The box around the pixels of colour.
    static RECT InkOf(HWND control, COLORREF colour) {
        // No dialog loop runs here, so the button is painted only when this thread pumps its
        // messages. Without this the pixels would be read before they are drawn.
        PlatformPumpMessagesUntilIdle(2000);
        // The box starts inside out, its left and top at the far edges and its right and bottom at
        // 0, so the first match sets all four. With no match, right stays 0, which callers use as
        // the sign that the colour is absent.
        RECT client = ClientOf(control), box{client.right, client.bottom, 0, 0};
        HDC dc = GetDC(control);
        for (LONG y = 0; y < client.bottom; ++y) {
            for (LONG x = 0; x < client.right; ++x) {
                if (GetPixel(dc, x, y) != colour) continue;
                // Right and bottom are exclusive, as usual for a RECT: a lone match at 7, 3 gives
                // 7, 3, 8, 4, a box of one pixel by one.
                box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
        }
        ReleaseDC(control, dc);
        return box;
    }
    HWND m_parent = nullptr;
};

// A disabled check box or radio button is drawn on the face colour, its
// tick and label grey, with the classic look and with themes alike; an
// enabled one on the window colour.
TEST_F(ButtonControlTest, DisabledCheckBoxesAndRadiosLookDisabled) {
    for (DWORD themes : {0u, 1u}) {
        SCOPED_TRACE(themes);
        // Each pass has a new dialog and a new user, and the setting is made before both.
        SetThemes(themes);
        PlatformScriptedUser user([] {
            HWND dialog = WaitForDialog();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
            for (int id : {int{kCheck}, int{kOne}}) {
                SCOPED_TRACE(id);
                HWND box = Item(dialog, id);
                const LONG middle = ClientOf(box).bottom / 2;
                // Column 6 is the centre of the 13-pixel box. Both controls are still unchecked,
                // so the background shows there and not a mark.
                EXPECT_EQ(PixelOf(box, 6, middle), window) << "enabled";
                SendMessageW(dialog, kEnable, static_cast<WPARAM>(id), FALSE);
                ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
                EXPECT_EQ(PixelOf(box, 6, middle), face) << "disabled";
            }
            // Checked while disabled: the tick in the grey of disabled text.
            HWND check = Item(dialog, kCheck);
            // A message sets the check even on a disabled control; only the user's input is kept
            // from it.
            SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            bool greyTick = false, blackTick = false;
            for (LONG y = 0; y < ClientOf(check).bottom; ++y) {
                // Columns 2 to 10 leave out the sides of the box and the label, which would
                // otherwise add text colours of their own.
                for (LONG x = 2; x < 11; ++x) {
                    greyTick = greyTick || PixelOf(check, x, y) == GetSysColor(COLOR_GRAYTEXT);
                    blackTick = blackTick || PixelOf(check, x, y) == GetSysColor(COLOR_WINDOWTEXT);
                }
            }
            EXPECT_TRUE(greyTick);
            EXPECT_FALSE(blackTick);
            Capture(dialog, "disabled-check-and-radio");
            PlatformPressKey(dialog, VK_ESCAPE);
        });
        Run();
        EXPECT_EQ(user.Finish(), "");
    }
}

TEST_F(ButtonLayoutTest, LabelsGoWhereTheAlignmentStylesSay) {
    const COLORREF black = GetSysColor(COLOR_BTNTEXT);
    struct Case {
        DWORD style;
        const char* where;
        // Gets the box around the label's pixels and the client area, and tells whether the one
        // lies in the other as the style asks.
        std::function<bool(const RECT& ink, const RECT& client)> holds;
    };
    const auto centreX = [](const RECT& r) { return (r.left + r.right) / 2; };
    const auto centreY = [](const RECT& r) { return (r.top + r.bottom) / 2; };
    // The client area is 120 by 40. A centred label has its middle within 2 of 60 across and 3 of
    // 20 down, the slack allowing for the shape of the letters. The box takes 13 pixels and a gap
    // of 4 to 6 follows, so the label starts at 17 to 19. With the box on the right, the label
    // ends at 101 to 103. Both hold only if the box itself isn't drawn in the label's colour.
    const Case cases[] = {
        {BS_PUSHBUTTON, "centred", [&](const RECT& i, const RECT& c) { return std::abs(centreX(i) - centreX(c)) <= 2 && std::abs(centreY(i) - centreY(c)) <= 3; }},
        {BS_PUSHBUTTON | BS_LEFT, "left", [](const RECT& i, const RECT&) { return i.left <= 6; }},
        {BS_PUSHBUTTON | BS_RIGHT, "right", [](const RECT& i, const RECT& c) { return i.right >= c.right - 6; }},
        {BS_PUSHBUTTON | BS_TOP, "top", [](const RECT& i, const RECT&) { return i.top <= 6; }},
        {BS_PUSHBUTTON | BS_BOTTOM, "bottom", [](const RECT& i, const RECT& c) { return i.bottom >= c.bottom - 6; }},
        {BS_AUTOCHECKBOX, "after the box", [](const RECT& i, const RECT&) { return i.left >= 13 + 4 && i.left <= 13 + 6; }},
        {BS_AUTOCHECKBOX | BS_LEFTTEXT | BS_RIGHT, "before the box, on the right",
         [](const RECT& i, const RECT& c) { return i.right <= c.right - 13 - 4 && i.right >= c.right - 13 - 6; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        HWND button = Make(c.style, u"Wide label");
        const RECT ink = InkOf(button, black);
        EXPECT_TRUE(c.holds(ink, ClientOf(button))) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
        // Destroyed before the next is made in the same place, so that no old button covers the
        // new one.
        DestroyWindow(button);
    }
    // BS_MULTILINE breaks a long label into lines; without it the label is one line.
    HWND single = Make(BS_PUSHBUTTON, u"one two three four five six", 100, 60);
    HWND several = Make(BS_PUSHBUTTON | BS_MULTILINE, u"one two three four five six", 100, 60);
    // Moved beside the first, which ends at 110, and still within the parent's 300. The two zeros
    // are ignored because of SWP_NOSIZE.
    SetWindowPos(several, nullptr, 150, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const RECT line = InkOf(single, black), lines = InkOf(several, black);
    EXPECT_GT(lines.bottom - lines.top, 2 * (line.bottom - line.top));
}

TEST_F(ButtonLayoutTest, BitmapButtonsShowTheirBitmapAndAnswerIt) {
    // The text is given on purpose, to show below that the bitmap is drawn in its place.
    HWND button = Make(BS_PUSHBUTTON | BS_BITMAP, u"Text");
    HBITMAP bitmap = MakePicture();
    // BM_SETIMAGE answers the image it replaces, and there is none yet.
    EXPECT_EQ(SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    EXPECT_EQ(SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, 1234), 0) << "no icons";
    EXPECT_EQ(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    // The picture has two halves of different colours. Each is measured by itself, so a stretched,
    // cut or mirrored bitmap would fail the checks below.
    const RECT left = InkOf(button, kPictureLeft), right = InkOf(button, kPictureRight);
    EXPECT_EQ(left.right - left.left, 10);
    EXPECT_EQ(left.bottom - left.top, 10);
    EXPECT_EQ(right.left, left.right);
    // The button is 120 wide, so the picture's middle belongs at 60; the 1 allows for rounding.
    EXPECT_NEAR((left.left + right.right) / 2, 60, 1) << "centred, in place of the text";
    EXPECT_EQ(InkOf(button, GetSysColor(COLOR_BTNTEXT)).right, 0) << "no text";
    // Set to nothing, it answers the bitmap it had.
    EXPECT_EQ(SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    EXPECT_EQ(InkOf(button, kPictureLeft).right, 0);
    DestroyWindow(button);
    // The test owns the bitmap, and deletes it only once no button can draw it any more.
    DeleteObject(bitmap);
}

}  // namespace

}  // namespace button_control_test
