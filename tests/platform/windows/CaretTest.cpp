// The thread's caret: its rules, what captures show of it, and the edit
// control moving it and answering EM_CHARFROMPOS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include "tests/platform/TestScreenshots.h"
#include "tests/platform/WindowPixels.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinCaret.h"
#include "platform/controls/WinEdit.h"
#include "platform/system/WinError.h"

namespace caret_test {

namespace {

// Gives each test a fresh window of 160 by 60. It is a popup without a border, so client
// coordinates are also pixel positions in a capture.
class CaretTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pictures go to the screenshot folder when one is set, and otherwise under the machine
        // root, since Capture needs a file in either case.
        folder = kqtest::TestScreenshotFolder().empty() ? std::filesystem::path(kqtest::MachineRoot())
                                                         : kqtest::TestScreenshotFolder();
        std::filesystem::create_directories(folder);
        window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 100, 160, 60, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        PlatformPumpMessagesUntilIdle(200);
    }
    void TearDown() override {
        // A test may have destroyed the window itself, as the first one does to lose the caret
        // with it.
        if (IsWindow(window)) DestroyWindow(window);
    }
    // Goes through a PNG file and back, so the pixels checked are those a saved capture holds.
    kqtest::Picture Capture(const char* name) {
        const std::u16string path = kqtest::WidePath(folder / name);
        kqtest::Picture picture;
        EXPECT_TRUE(PlatformCaptureWindow(window, path.c_str()));
        EXPECT_TRUE(PlatformGdiReadPng(path.c_str(), &picture.width, &picture.height, &picture.pixels));
        return picture;
    }
    // The caret is drawn by inverting what lies under it: a channel of 240 becomes 15.
    static COLORREF Inverted(COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }

    std::filesystem::path folder;
    HWND window = nullptr;
};

TEST_F(CaretTest, OnePerThreadMadeHiddenShownByCountAndDrawnInCaptures) {
    POINT at{};
    EXPECT_FALSE(SetCaretPos(1, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(GetCaretPos(&at));
    EXPECT_FALSE(CreateCaret(nullptr, nullptr, 7, 14));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(CreateCaret(window, reinterpret_cast<HBITMAP>(1), 7, 14)) << "the gray caret";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    std::thread([&] {
        EXPECT_FALSE(CreateCaret(window, nullptr, 7, 14)) << "a window of another thread";
        // The last error belongs to a thread, so it is read inside the one that made the call.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }).join();

    // The point (30, 20) lies inside the caret placed later, so this one colour serves for both
    // the hidden and the shown checks.
    const COLORREF background = Capture("000-none.png").At(30, 20);
    ASSERT_TRUE(CreateCaret(window, nullptr, 7, 14));
    // At 7 by 14 the caret covers x from 28 to 34 and y from 12 to 25. The checks below take its
    // first and last pixels and the ones just outside, 35 and 26.
    ASSERT_TRUE(SetCaretPos(28, 12));
    EXPECT_EQ(Capture("001-hidden.png").At(30, 20), background) << "made hidden";
    HWND other = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(ShowCaret(other)) << "not its owner";
    DestroyWindow(other);
    // Null means whichever window owns the thread's caret.
    EXPECT_TRUE(ShowCaret(nullptr));
    EXPECT_FALSE(ShowCaret(window)) << "already shown";
    kqtest::Picture shown = Capture("002-shown.png");
    EXPECT_EQ(shown.At(28, 12), Inverted(background));
    EXPECT_EQ(shown.At(34, 25), Inverted(background));
    EXPECT_EQ(shown.At(35, 20), background) << "7 wide";
    EXPECT_EQ(shown.At(30, 26), background) << "14 high";
    EXPECT_TRUE(HideCaret(window));
    // Hiding adds up: after two calls one ShowCaret still leaves the caret hidden, and the second
    // brings it back.
    EXPECT_TRUE(HideCaret(nullptr));
    EXPECT_TRUE(ShowCaret(window));
    EXPECT_EQ(Capture("003-hidden-twice-shown-once.png").At(30, 20), background);
    EXPECT_TRUE(ShowCaret(window));
    ASSERT_TRUE(GetCaretPos(&at));
    EXPECT_EQ(at.x, 28);
    EXPECT_EQ(at.y, 12);
    // Cut to the owner: at the right edge only the part inside shows.
    ASSERT_TRUE(SetCaretPos(156, 0));
    // From x = 156 a caret 7 wide would reach 162, but the window ends at 159, so 4 columns are
    // left and the picture keeps its width.
    kqtest::Picture edge = Capture("004-at-the-edge.png");
    EXPECT_EQ(edge.width, 160);
    EXPECT_EQ(edge.At(159, 5), Inverted(background));
    std::thread([&] {
        POINT elsewhere{};
        EXPECT_FALSE(GetCaretPos(&elsewhere)) << "the caret is the thread's";
    }).join();

    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(DestroyCaret());
    // A width and height of zero are accepted. This caret is there to be lost when its owner is
    // destroyed.
    ASSERT_TRUE(CreateCaret(window, nullptr, 0, 0));
    ASSERT_TRUE(ShowCaret(window));
    DestroyWindow(window);
    EXPECT_FALSE(GetCaretPos(&at)) << "gone with its owner";
}

TEST_F(CaretTest, AFocusedEditMovesTheCaretAndFindsTheCharacterAtAPoint) {
    HWND edit = CreateWindowExW(0, u"Edit", u"abcdef", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                                120, 24, window, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    POINT at{};
    EXPECT_FALSE(GetCaretPos(&at)) << "no caret before the focus";
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    // An empty selection at 3 puts the caret before "d", and its position must agree with what
    // EM_POSFROMCHAR answers for that character.
    SendMessageW(edit, EM_SETSEL, 3, 3);
    ASSERT_TRUE(GetCaretPos(&at));
    const LRESULT three = SendMessageW(edit, EM_POSFROMCHAR, 3, 0);
    EXPECT_EQ(at.x, LOWORD(three));
    EXPECT_EQ(at.y, HIWORD(three));
    PlatformPumpMessagesUntilIdle(200);
    kqtest::Picture focused = Capture("000-edit-caret-at-3.png");
    // The edit sits at (10, 10) in the window, so its coordinates are shifted by 10 in the
    // capture. The check is made 2 pixels below the caret's top.
    EXPECT_EQ(focused.At(10 + at.x, 10 + at.y + 2), Inverted(kqtest::PixelOf(edit, at.x, at.y + 2)));

    struct Case {
        // A point past the text gives its length, 6, and one left of it gives 0. The -20 travels
        // as the 16-bit value 65516, so the edit has to read it as signed.
        int x;
        int expected;
    } cases[] = {{0, 0}, {LOWORD(three), 3}, {LOWORD(three) + 1, 3}, {119, 6}, {-20, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(c.x, 5)), MAKELRESULT(c.expected, 0)) << c.x;

    // A caret of its own shape made after the focus is still moved by the edit.
    ASSERT_TRUE(CreateCaret(edit, nullptr, 7, 14));
    ASSERT_TRUE(ShowCaret(edit));
    SendMessageW(edit, EM_SETSEL, 1, 1);
    ASSERT_TRUE(GetCaretPos(&at));
    EXPECT_EQ(at.x, LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 1, 0)));
    PlatformPumpMessagesUntilIdle(200);
    Capture("001-edit-wide-caret-at-1.png");
    // Losing the focus must destroy the caret even though the test, not the edit, made this one.
    SetFocus(nullptr);
    EXPECT_FALSE(GetCaretPos(&at)) << "destroyed with the focus";
}

}  // namespace

}  // namespace caret_test
