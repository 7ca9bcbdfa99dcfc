// The info button on a real popup before a label, its user played from a
// second thread: its place, the bitmap of every state as the picture shows
// it, its tips, and a double click that counts twice.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/controls/UIToolTips.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/platform/ThemeSetting.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinTheme.h"
#include "platform/controls/WinToolTip.h"

namespace info_button_test {

using kqguitest::ModalPopup;
using kqguitest::Picture;

namespace {

constexpr int kInfoId = 60000;
// The colour the bitmaps carry where the dialog should show through; ExpectShows leaves such
// pixels out of its comparison.
constexpr COLORREF kTransparent = RGB(0, 128, 0);
const CZString kMessage(u"Stapling is not possible on transparencies.");

// The label an info button stands before.
class Label : public UIControl {
public:
    // The position 40,30 is what the placement test counts from: the button takes this place and
    // the label moves aside.
    Label(HWND parent, UIServices& services)
        : UIControl(parent, 1300, services, reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0)),
                    POINT{40, 30}, SIZE{180, 16}, true) {
        createControlWindow(u"Static", WS_VISIBLE | SS_LEFT);
        setText(CZString(u"Staple"));
    }
    ~Label() override { DestroyWindow(m_hwnd); }
};

// The pixels of a bitmap resource of the library.
std::vector<COLORREF> PixelsOf(int resource) {
    // Reads a fixed 16 x 16 area row by row. A bitmap that cannot be loaded gives an empty vector,
    // which is why the callers check for 256 entries before using it.
    HBITMAP bitmap = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(resource));
    std::vector<COLORREF> pixels;
    if (bitmap == nullptr) return pixels;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
}

// The window's rectangle in its parent's client coordinates, so it can be compared with the
// positions the controls were created at.
RECT PlacedAt(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class InfoButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs when the dialog exists. The conversions are set up before the controls that are
        // placed with them, and the button comes last because it is given both the tips and the
        // label.
        popup.fill = [this](HWND dialog) {
            services.getDialogConversion().initDialogConversions(dialog);
            label = std::make_unique<Label>(dialog, services);
            tips = std::make_unique<UIToolTips>(dialog);
            button = std::make_unique<InfoButton>(tips.get(), GetUIDllModuleHandle(), dialog, label.get(), kInfoId,
                                                  &services, InfoButton::kRestriction);
        };
        // As the molecule: it draws the button and shows its message when pressed.
        popup.onMessage = [this](const _UIWindowsMessage& record) {
            // The check of button is needed because messages also reach the dialog before fill has
            // made the button and after a test has deleted it. The result TRUE tells Windows that
            // the item was drawn.
            if (record.message == WM_DRAWITEM && record.wParam == kInfoId && button) {
                button->draw(reinterpret_cast<const DRAWITEMSTRUCT*>(record.lParam), IsThemeActive() != FALSE);
                record.result = TRUE;
            } else if (record.message == WM_COMMAND && LOWORD(record.wParam) == kInfoId &&
                       HIWORD(record.wParam) == BN_CLICKED) {
                // Counted on the dialog's thread and read on the scripted user's, hence the
                // atomic.
                ++clicks;
                button->showMessage(kMessage);
            }
        };
    }
    void TearDown() override {
        // The button holds pointers to the tips and the label and moves the label back when it is
        // deleted, so it has to go before both.
        button.reset();
        tips.reset();
        label.reset();
    }
    HWND Button() const { return button->getHwnd(); }
    // Whether the picture of the dialog shows the bitmap where the button is.
    void ExpectShows(HWND dialog, int resource, const std::string& state) {
        SCOPED_TRACE(state);
        // Input is handled on the dialog's thread, so the picture is taken only after that thread
        // has come to rest; otherwise it could show the state before.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalPopup::kWait));
        const Picture picture = kqguitest::CaptureState(dialog, state);
        const std::vector<COLORREF> expected = PixelsOf(resource);
        // Guards the indexing below, which assumes 16 x 16 pixels. The two checks of left and top
        // likewise keep the reads inside the picture.
        ASSERT_EQ(expected.size(), 256u);
        RECT page{}, at{};
        GetWindowRect(dialog, &page);
        GetWindowRect(Button(), &at);
        const int left = at.left - page.left, top = at.top - page.top + 20;  // below the caption strip
        ASSERT_LE(left + 16, picture.width);
        ASSERT_LE(top + 16, picture.height);
        // Counted and reported once, so a wrong bitmap gives one failure and not up to 14 x 14 =
        // 196.
        int differing = 0;
        // The outermost ring may carry the focus rectangle.
        for (int y = 1; y < 15; ++y) {
            for (int x = 1; x < 15; ++x) {
                const COLORREF want = expected[static_cast<size_t>(y) * 16 + x];
                if (want != kTransparent && picture.At(left + x, top + y) != want) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "bitmap " << resource;
    }
    bool Shown(HWND dialog) const {
        bool shown = false;
        // The answer is fetched on the dialog's thread. The local variable is captured by
        // reference, so this relies on OnUIThread returning after the call has run.
        ModalPopup::OnUIThread(dialog, [&] { shown = IsWindowVisible(tips->getToolTipWindow()) != FALSE; });
        return shown;
    }
    bool WaitForTip(HWND dialog, bool shown) const {
        // Tips appear and vanish by timers, so an idle dialog may still be about to change. The
        // wait polls up to 500 times with 10 ms between, at least 5 seconds in all, and works for
        // both directions; false means the state never came.
        for (int i = 0; i < 500; ++i) {
            PlatformWaitForIdle(dialog, ModalPopup::kWait);
            if (Shown(dialog) == shown) return true;
            Sleep(10);
        }
        return false;
    }

    ModalPopup popup{u"Info button"};
    UIServices services;
    std::unique_ptr<Label> label;
    std::unique_ptr<UIToolTips> tips;
    std::unique_ptr<InfoButton> button;
    std::atomic<int> clicks{0};
};

// Checks the resources themselves, so that a match in ExpectShows says something: if two states
// shared a bitmap, a picture could not tell them apart.
TEST(InfoButtonBitmapsTest, TheLibraryCarriesTenDistinctSixteenPixelBitmapsOnTheTransparentColour) {
    std::set<std::vector<COLORREF>> seen;
    for (int resource : {102, 103, 104, 105, 106, 302, 303, 304, 305, 306}) {
        SCOPED_TRACE(resource);
        const std::vector<COLORREF> pixels = PixelsOf(resource);
        ASSERT_EQ(pixels.size(), 256u);
        EXPECT_EQ(pixels[0], kTransparent);    // top left
        // Index 255 is 15 * 16 + 15, the last pixel of the last row.
        EXPECT_EQ(pixels[255], kTransparent);  // bottom right
        // The set compares whole pixel lists; insert reports false if the same picture was seen
        // before.
        EXPECT_TRUE(seen.insert(pixels).second);
    }
}

// Follows the label through the button's life: moved to the right while the button exists, back at
// its first place afterwards.
TEST_F(InfoButtonTest, CreatedAndDeletedItLeavesItsControlWhereItWas) {
    PlatformScriptedUser user([this] {
        HWND dialog = popup.Wait();
        ASSERT_NE(dialog, nullptr);
        HWND labelWindow = label->getHwnd();
        RECT withButton = PlacedAt(labelWindow), placed = PlacedAt(Button());
        // The label moves by 18: the button's width of 16 and a gap of 2. The button itself stands
        // at the label's old x of 40.
        EXPECT_EQ(withButton.left, 40 + 18);
        EXPECT_EQ(withButton.top, 30);
        EXPECT_EQ(placed.left, 40);
        EXPECT_EQ(placed.top, 30);
        EXPECT_EQ(placed.right - placed.left, 16);
        EXPECT_EQ(placed.bottom - placed.top, 16);
        EXPECT_EQ(GetDlgCtrlID(Button()), kInfoId);
        EXPECT_TRUE(GetWindowLongW(Button(), GWL_STYLE) & BS_OWNERDRAW);
        EXPECT_EQ(button->getFeature(), FeatureIdWithContext());
        // Kept because Button() reads through the pointer that the next line clears.
        HWND window = Button();
        // A window can be destroyed only by the thread that created it, so the deletion is sent to
        // the dialog's thread.
        ModalPopup::OnUIThread(dialog, [this] { button.reset(); });
        EXPECT_FALSE(IsWindow(window));
        const RECT after = PlacedAt(labelWindow);
        EXPECT_EQ(after.left, 40);
        EXPECT_EQ(after.right - after.left, withButton.right - withButton.left);
        // The wrapper's own record of its place is restored too, not just the window.
        EXPECT_EQ(label->getLocationInPixels().x, 40);
        ModalPopup::Close(dialog);
    });
    EXPECT_EQ(popup.Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// Walks one button through its states in order, so each step depends on the one before. The
// restriction bitmaps are 302 to 306 and the information ones 102 to 106 with the same last digit:
// 2 shown with the pointer over, 3 pointer over, 4 normal, 5 pressed, 6 shown. Pressed is thus 305
// for a restriction and 105 for an information.
TEST_F(InfoButtonTest, WithThemesEveryStateOfBothKindsDrawsItsBitmap) {
    kqtest::SetThemes(1);
    // The script runs on a second thread while popup.Run() below holds this one in the modal loop.
    // It has to close the dialog at its end, or Run would not return; Finish then hands back what
    // went wrong, empty if nothing did.
    PlatformScriptedUser user([this] {
        HWND dialog = popup.Wait();
        ASSERT_NE(dialog, nullptr);
        const POINT middle{8, 8};
        ExpectShows(dialog, 304, "restriction-normal");
        ASSERT_TRUE(PlatformMoveMouse(Button(), middle));
        ExpectShows(dialog, 303, "restriction-pointer-over");
        // Down without up, so the pressed state lasts long enough for a picture.
        ASSERT_TRUE(PlatformMouseDown(Button(), &middle));
        ExpectShows(dialog, 305, "restriction-pressed");
        // Released over it: the molecule shows the message, here as a hover tip.
        ASSERT_TRUE(PlatformMouseUp(Button(), &middle));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalPopup::kWait));
        EXPECT_EQ(clicks, 1);
        ASSERT_TRUE(PlatformMoveMouse(Button(), POINT{9, 9}));  // the pointer rests on the button
        ASSERT_TRUE(WaitForTip(dialog, true));
        EXPECT_TRUE(button->isMessageShown());
        ExpectShows(dialog, 302, "restriction-shown-pointer-over");
        ASSERT_TRUE(PlatformMoveMouse(dialog, POINT{300, 200}));
        ASSERT_TRUE(WaitForTip(dialog, false));  // leaving removes the tip
        // The message still counts as shown after its tip is gone, so the button goes to 306 and
        // not back to 304.
        ExpectShows(dialog, 306, "restriction-shown");

        // The feature's message becomes an information: nothing shown yet.
        ModalPopup::OnUIThread(dialog, [this] {
            // Changing the kind also resets the shown state, as the check after it proves. The
            // area is invalidated so that the new bitmap is painted.
            button->update(InfoButton::kInformation);
            button->invalidateArea();
        });
        EXPECT_FALSE(button->isMessageShown());
        ExpectShows(dialog, 104, "information-normal");
        ASSERT_TRUE(PlatformMoveMouse(Button(), middle));
        ExpectShows(dialog, 103, "information-pointer-over");
        ASSERT_TRUE(PlatformMouseDown(Button(), &middle));
        ExpectShows(dialog, 105, "information-pressed");
        ASSERT_TRUE(PlatformMouseUp(Button(), &middle));
        ASSERT_TRUE(PlatformMoveMouse(Button(), POINT{9, 9}));
        ASSERT_TRUE(WaitForTip(dialog, true));
        ExpectShows(dialog, 102, "information-shown-pointer-over");
        ASSERT_TRUE(PlatformMoveMouse(dialog, POINT{300, 200}));
        ASSERT_TRUE(WaitForTip(dialog, false));
        ExpectShows(dialog, 106, "information-shown");

        // Shown while the pointer is elsewhere: a tracking tip below the button.
        ModalPopup::OnUIThread(dialog, [this] { button->showMessage(kMessage); });
        // The pointer was moved to 300,200 before, so no hover tip can come up; the tip is placed
        // by the button, at its left edge and 16 pixels below its top, which is its height.
        ASSERT_TRUE(WaitForTip(dialog, true));
        RECT at{}, tip{};
        GetWindowRect(Button(), &at);
        GetWindowRect(tips->getToolTipWindow(), &tip);
        EXPECT_EQ(tip.left, at.left);
        EXPECT_EQ(tip.top, at.top + 16);
        ExpectShows(dialog, 106, "information-tracking-tip");
        // The focus leaves the button (it has it since it was pressed): the tip goes.
        ModalPopup::OnUIThread(dialog, [this] {
            // GetFocus answers for the calling thread, so both calls have to run on the dialog's
            // thread.
            EXPECT_EQ(GetFocus(), Button());
            SetFocus(nullptr);
        });
        ASSERT_TRUE(WaitForTip(dialog, false));
        ModalPopup::Close(dialog);
    });
    EXPECT_EQ(popup.Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// Without themes the pointer is still tracked but has no bitmap of its own: 304 and 306 are drawn
// where the themed button would show 303 and 302.
TEST_F(InfoButtonTest, WithoutThemesThePointerChangesNothingAndADoubleClickShowsTheMessageTwice) {
    kqtest::SetThemes(0);
    PlatformScriptedUser user([this] {
        HWND dialog = popup.Wait();
        ASSERT_NE(dialog, nullptr);
        const POINT middle{8, 8};
        ASSERT_TRUE(PlatformMoveMouse(Button(), middle));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalPopup::kWait));
        EXPECT_TRUE(button->isMouseInside());
        ExpectShows(dialog, 304, "restriction-pointer-over");
        ASSERT_TRUE(PlatformDoubleClick(Button(), &middle));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalPopup::kWait));
        // The second press of a double click counts as a click of its own, so the handler in SetUp
        // ran twice and called showMessage twice.
        EXPECT_EQ(clicks, 2);
        ASSERT_TRUE(PlatformMoveMouse(Button(), POINT{9, 9}));
        ASSERT_TRUE(WaitForTip(dialog, true));
        // The pointer is over the button and the tip is up, the case that gives 302 with themes.
        ExpectShows(dialog, 306, "restriction-shown-pointer-over");
        ModalPopup::Close(dialog);
    });
    EXPECT_EQ(popup.Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace info_button_test
