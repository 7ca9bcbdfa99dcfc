// The "Static" control: SS_NOTIFY's notifications played by the scripted
// user, bitmaps placed and sized as Windows places them, owner-drawn
// statics, frames and lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include "platform/windows/WinIcon.h"
#include "tests/platform/controls/ControlsDialog.h"

namespace static_control_test {

using namespace kqtest::controls;

namespace {

// Two ways of driving the control meet here. The fixture's tests open a modal dialog with Run
// while a scripted user clicks, types and reads the dialog's logs of sent messages and drawn
// items; Escape ends each script and makes Run return IDCANCEL. The picture tests need no dialog:
// they create statics directly under a popup window, send them messages and pump the queue
// themselves before measuring. What is seen is judged by counting the pixels of one colour within
// a rectangle and comparing the count with an area or a perimeter.
class StaticControlTest : public ControlsDialogTest {};

TEST_F(StaticControlTest, OnlyNotifyingStaticsTellOfClicksAndOfBeingEnabled) {
    // The script is set going before Run, because Run returns only once the dialog has closed and
    // it is the script that closes it.
    PlatformScriptedUser user([] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        // Empties the log of whatever the dialog received while opening, so the first case is
        // compared with its own messages only.
        TakeSent(dialog);
        HWND notify = GetDlgItem(dialog, kNotify);
        struct Case {
            const char* what;
            std::function<void()> act;
            std::vector<Sent> expected;
        };
        // The cases run in this order and share the dialog: "disabled" leaves the static disabled
        // for the click after it, and "enabled" undoes that. STN_CLICKED stands between button
        // down and button up, so it is told on the press, not the release. The second press of a
        // double click arrives as WM_LBUTTONDBLCLK and gives STN_DBLCLK instead of a second
        // STN_CLICKED.
        const Case cases[] = {
            {"a click",
             [&] { PlatformClick(notify); },
             {{kNotify, WM_LBUTTONDOWN, MK_LBUTTON}, {kNotify, WM_COMMAND, STN_CLICKED}, {kNotify, WM_LBUTTONUP, 0}}},
            {"a double click",
             [&] { PlatformDoubleClick(notify); },
             {{kNotify, WM_LBUTTONDOWN, MK_LBUTTON},
              {kNotify, WM_COMMAND, STN_CLICKED},
              {kNotify, WM_LBUTTONUP, 0},
              {kNotify, WM_LBUTTONDBLCLK, MK_LBUTTON},
              {kNotify, WM_COMMAND, STN_DBLCLK},
              {kNotify, WM_LBUTTONUP, 0}}},
            {"a label without SS_NOTIFY lets the click through",
             [&] { PlatformClick(GetDlgItem(dialog, kLabel)); },
             {}},
            {"disabled", [&] { SendMessageW(dialog, kEnable, kNotify, FALSE); }, {{kNotify, WM_COMMAND, STN_DISABLE}}},
            {"a disabled static takes no click", [&] { PlatformClick(notify); }, {}},
            {"enabled", [&] { SendMessageW(dialog, kEnable, kNotify, TRUE); }, {{kNotify, WM_COMMAND, STN_ENABLE}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.act();
            // The whole list is compared, so an extra, missing or reordered message fails the
            // case; an empty list means that nothing was logged.
            EXPECT_EQ(TakeSent(dialog), c.expected);
        }
        // The label's mnemonic: the static takes no focus; the next control does.
        PlatformPressKey(dialog, 'N', MOD_ALT);
        // The key must have been dealt with before the focus is read.
        EXPECT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_NE(GetFocus(), GetDlgItem(dialog, kLabel));
        PlatformPressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(StaticControlTest, PicturesOwnerDrawnStaticsFramesAndLinesAreSeen) {
    PlatformScriptedUser user([this] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        // The first painting must be over before pixels are counted and drawn items taken.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        HWND picture = GetDlgItem(dialog, kPicture);
        EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(m_log.picture));
        // The static holds a bitmap, so asking for an icon finds nothing.
        EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_ICON, 0), 0);
        RECT client = ClientOf(picture);
        EXPECT_EQ(client.right, 20) << "the control takes the bitmap's size";
        EXPECT_EQ(client.bottom, 10);
        // Each half of the 20 by 10 bitmap is 10 by 10, so a count of 100 means every pixel of
        // that half has its colour.
        EXPECT_EQ(CountOf(picture, RECT{0, 0, 10, 10}, kPictureLeft), 100);
        EXPECT_EQ(CountOf(picture, RECT{10, 0, 20, 10}, kPictureRight), 100);

        std::vector<Drawn> drawn = TakeDrawn(dialog);
        // Looked for among the records rather than compared with the whole list, since opening the
        // dialog may have drawn other items or this one more than once.
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), Drawn{ODT_STATIC, kOwnerStatic, ODA_DRAWENTIRE, 0}),
                  drawn.end());
        SendMessageW(dialog, kEnable, kOwnerStatic, FALSE);
        // The earlier records were taken above, so here the list must hold exactly one entry:
        // disabling redraws the item once, in full, with ODS_DISABLED.
        EXPECT_EQ(TakeDrawn(dialog), (std::vector<Drawn>{{ODT_STATIC, kOwnerStatic, ODA_DRAWENTIRE, ODS_DISABLED}}));

        HWND frame = GetDlgItem(dialog, kFrame);
        const RECT frameRect = ClientOf(frame);
        const COLORREF frameColour = GetSysColor(COLOR_WINDOWFRAME);
        // The two sums of width and height count each corner twice, hence the 4 taken off: a 30 by
        // 20 client would give 2 * 50 - 4 = 96.
        EXPECT_EQ(CountOf(frame, frameRect, frameColour),
                  2 * (frameRect.right + frameRect.bottom) - 4);  // a one-pixel frame, nothing inside
        HWND line = GetDlgItem(dialog, kLine);
        // The line is two rows, shadow above highlight. Each rectangle is one pixel high, as its
        // bottom is exclusive, so a full row counts as many pixels as the client is wide.
        EXPECT_EQ(CountOf(line, RECT{0, 0, ClientOf(line).right, 1}, GetSysColor(COLOR_BTNSHADOW)), ClientOf(line).right);
        EXPECT_EQ(CountOf(line, RECT{0, 1, ClientOf(line).right, 2}, GetSysColor(COLOR_BTNHIGHLIGHT)),
                  ClientOf(line).right);
        PlatformPressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

// Bitmap statics outside a dialog's own layout: where the bitmap goes for
// each sizing style, and what a static of another kind answers.
TEST(StaticControlPictureTest, BitmapsArePlacedAndSizedAsTheStyleSays) {
    HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    HBITMAP bitmap = MakePicture();
    struct Case {
        DWORD style;
        SIZE size;          // the control's size afterwards
        RECT left, right;   // where each half of the bitmap is seen
    };
    // Each control starts at 40 by 30 and the bitmap is 20 by 10. Plain SS_BITMAP shrinks the
    // control to the bitmap. SS_CENTERIMAGE keeps the control and leaves (40 - 20) / 2 = 10 at the
    // sides and (30 - 10) / 2 = 10 above and below. SS_REALSIZECONTROL stretches the bitmap by 2
    // across and 3 down, so each half becomes 20 by 30.
    const Case cases[] = {
        {SS_BITMAP, {20, 10}, {0, 0, 10, 10}, {10, 0, 20, 10}},
        {SS_BITMAP | SS_CENTERIMAGE, {40, 30}, {10, 10, 20, 20}, {20, 10, 30, 20}},
        {SS_BITMAP | SS_REALSIZECONTROL, {40, 30}, {0, 0, 20, 30}, {20, 0, 40, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        HWND control = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | c.style, 5, 5, 40, 30, parent,
                                       nullptr, nullptr, nullptr);
        ASSERT_NE(control, nullptr);
        // Setting the same bitmap twice shows both answers: 0 while there is no earlier image,
        // then the handle that was held.
        EXPECT_EQ(SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
        EXPECT_EQ(SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)),
                  reinterpret_cast<LRESULT>(bitmap))
            << "the previous bitmap";
        // The pixel counts below also show that this refused message leaves the bitmap in place.
        EXPECT_EQ(SendMessageW(control, STM_SETIMAGE, IMAGE_ICON, 0), 0) << "no icons";
        // No modal loop runs here, so the test has to dispatch the paint messages itself.
        PlatformPumpMessagesUntilIdle(2000);
        RECT client{};
        GetClientRect(control, &client);
        EXPECT_EQ(client.right, c.size.cx);
        EXPECT_EQ(client.bottom, c.size.cy);
        const int leftArea = (c.left.right - c.left.left) * (c.left.bottom - c.left.top);
        const int rightArea = (c.right.right - c.right.left) * (c.right.bottom - c.right.top);
        EXPECT_EQ(CountOf(control, c.left, kPictureLeft), leftArea);
        EXPECT_EQ(CountOf(control, c.right, kPictureRight), rightArea);
        DestroyWindow(control);
    }
    // Another kind of static keeps no bitmap.
    HWND label = CreateWindowExW(0, u"Static", u"Text", WS_CHILD | WS_VISIBLE, 5, 5, 40, 30, parent, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(SendMessageW(label, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(SendMessageW(label, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // The label goes with its parent, and the bitmap is deleted only after the windows that were
    // given it are gone.
    DestroyWindow(parent);
    DeleteObject(bitmap);
}

// An icon static shows the icon it is given at the standard size and hands
// back the previous one; other statics keep none.
TEST(StaticControlPictureTest, IconsAreShownAndSwapped) {
    HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    HICON first = LoadIconW(nullptr, IDI_APPLICATION), second = LoadIconW(nullptr, IDI_ERROR);
    ASSERT_NE(first, nullptr);
    // Created at 10 by 10, so the size checks below can pass only if the control resizes itself to
    // the icon.
    HWND control = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | SS_ICON, 5, 5, 10, 10, parent, nullptr,
                                   nullptr, nullptr);
    EXPECT_EQ(SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(first), 0), 0);
    // STM_SETICON and STM_SETIMAGE work on the same image: this call hands back the icon set by
    // the other message, and both ways of asking then give the second one.
    EXPECT_EQ(SendMessageW(control, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessageW(control, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(second));
    EXPECT_EQ(SendMessageW(control, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(second));
    PlatformPumpMessagesUntilIdle(2000);
    const RECT client = ClientOf(control);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYICON));
    const int area = client.right * client.bottom;
    // The icon's own pixels are not known to the test, so it asks only that some of the client
    // area differs from the face colour.
    EXPECT_LT(CountOf(control, client, GetSysColor(COLOR_BTNFACE)), area) << "the icon is drawn";
    HWND label = CreateWindowExW(0, u"Static", u"Text", WS_CHILD | WS_VISIBLE, 5, 5, 40, 30, parent, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(SendMessageW(label, STM_SETICON, reinterpret_cast<WPARAM>(first), 0), 0);
    EXPECT_EQ(SendMessageW(label, STM_GETICON, 0, 0), 0);
    DestroyWindow(parent);
}

}  // namespace

}  // namespace static_control_test
