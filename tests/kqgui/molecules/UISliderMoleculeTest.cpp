// The slider molecule in popup 143 of tests/fixtures/pages/numbers.txt,
// played by the scripted user: dragging, keys, typing into its box, the
// box on either side and the unspecifying check box.
#include <gtest/gtest.h>

#include <set>
#include "uicomponent/molecules/UISliderMolecule.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/kqgui/ControlDialogTestSupport.h"
#include "platform/controls/WinTrackbar.h"
#include "platform/gdi/WinUserDraw.h"

namespace ui_slider_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Path;
using kqguitest::WindowText;

// Ids: the feature's number times ten; label + 1, box + 3, captions + 4 to
// + 6, check + 7.
constexpr int kLightness = 1200, kContrast = 1210;
constexpr int kLabel = 1, kBox = 3, kCaption = 4, kCheck = 7;

// Counts the current-settings changes of one feature.
class ChangeCounter : public IObserver {
public:
    // Registers for the feature in the current settings. Both constructor arguments are kept for
    // the destructor, which must unregister with the same instance, feature and number. The
    // services are held by reference, so they have to outlive the counter.
    ChangeCounter(FeatureServices& features, const FeatureIdWithContext& feature) : m_features(features), m_feature(feature) {
        features.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), feature, 1);
    }
    ~ChangeCounter() override { m_features.UnregisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), m_feature, 1); }
    // The value is read from the model, not taken from the notification. Notifications that carry
    // no feature change are filtered out before anything is recorded.
    void ProcessNotification(const INotification& notification, unsigned) override {
        int value = 0;
        m_features.GetIntegerFeature(m_feature).GetValue(value);
        if (!UINumberFeatureState::FeatureChanges(notification).empty()) values.insert(value);
    }
    // A set, so a value announced several times counts once and size() is the number of different
    // values seen.
    std::set<int> values;

private:
    FeatureServices& m_features;
    FeatureIdWithContext m_feature;
};

// GetWindowRect answers in screen coordinates. The mapping treats the RECT as two POINTs and
// brings it into the popup's client coordinates, where bars and boxes can be compared with each
// other.
RECT RectIn(HWND popup, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class UISliderMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    // Runs before a test opens its popup, so both sliders start from a supported feature in the
    // middle of a range of -100 to 100. The expected 100 after typing 500 and the three ticks both
    // follow from this range.
    UISliderMoleculeTest() {
        for (const char16_t* name : {u"adjust-lightness", u"adjust-contrast"}) {
            features.Support(name);
            features.GetCapabilitiesRef().SetIntRange(Path({name}), -100, 100);
            Integer(name).SetValue(0);
        }
    }
};

TEST_F(UISliderMoleculeTest, DraggingWritesEveryPositionAndKeepsTheBoxInStep) {
    // Registered before the popup opens and alive until after Play, so it sees the writes made
    // during the drag and can be examined once the popup is gone.
    ChangeCounter changes(features, Path({u"adjust-lightness"}));
    Play(143, [&](HWND popup) {
        HWND bar = GetDlgItem(popup, kLightness), box = GetDlgItem(popup, kLightness + kBox);
        EXPECT_EQ(WindowText(box), u"0");
        RECT thumb{}, channel{};
        SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        // The press lands on the middle of the thumb. A press elsewhere on the channel would page
        // the bar instead of starting a drag.
        const POINT from{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
        PlatformMouseDown(bar, &from);
        // Two stops at a third and two thirds of the remaining way, then the end. With the thumb
        // at 50 and the channel's right edge at 110 the stops are 70, 90 and 110.
        for (LONG x : {from.x + (channel.right - from.x) / 3, from.x + 2 * (channel.right - from.x) / 3, channel.right}) {
            PlatformMoveMouse(bar, POINT{x, from.y});
            // Waiting after each move lets the popup handle that position before the next one
            // arrives; the count of values below depends on the stops being handled one by one.
            PlatformWaitForIdle(popup, kWait);
        }
        const POINT end{channel.right, from.y};
        PlatformMouseUp(bar, &end);
        PlatformWaitForIdle(popup, kWait);
        const int position = static_cast<int>(SendMessageW(bar, TBM_GETPOS, 0, 0));
        EXPECT_EQ(position, 100);
        EXPECT_EQ(WindowText(box), u"100");
        OnUI(popup, [&] { EXPECT_EQ(Stored(u"adjust-lightness"), 100); });
        kqguitest::CaptureSettled(popup, "dragged");
    });
    // More than two different values means at least one besides the final 100 and one other, so a
    // slider that wrote only on release would fail here.
    EXPECT_GT(changes.values.size(), 2u) << "the positions on the way were written too";
    EXPECT_EQ(Stored(u"adjust-lightness"), 100);
}

TEST_F(UISliderMoleculeTest, TypingWritesOnlyOnLeavingTheBoxClampedAndPagesMoveByOne) {
    Play(143, [&](HWND popup) {
        HWND bar = GetDlgItem(popup, kLightness), box = GetDlgItem(popup, kLightness + kBox);
        // The text is replaced but the focus stays in the box, so neither the feature nor the bar
        // may move yet.
        kqguitest::Retype(box, u"500");
        OnUI(popup, [&] { EXPECT_EQ(Stored(u"adjust-lightness"), 0); });
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 0);
        // With 0 and FALSE this moves the focus to the next tab stop, which is what makes the box
        // hand over its text. 500 is then cut to the upper bound, and bar, box and feature must
        // all show 100.
        PostMessageW(popup, WM_NEXTDLGCTL, 0, FALSE);
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 100);
        EXPECT_EQ(WindowText(box), u"100");
        OnUI(popup, [&] { EXPECT_EQ(Stored(u"adjust-lightness"), 100); });
        // Page Down moves by the page size of 1.
        PlatformClick(bar, nullptr);
        PlatformWaitForIdle(popup, kWait);
        // Read after the click, because clicking the bar to give it the focus may itself move the
        // thumb.
        const LRESULT before = SendMessageW(bar, TBM_GETPOS, 0, 0);
        PlatformPressKey(bar, VK_PRIOR);
        PlatformWaitForIdle(popup, kWait);
        // The absolute difference accepts a step in either direction, so only the length of the
        // page step is tested.
        EXPECT_EQ(std::abs(static_cast<int>(SendMessageW(bar, TBM_GETPOS, 0, 0) - before)), 1);
        EXPECT_EQ(SendMessageW(bar, TBM_GETPAGESIZE, 0, 0), 1);
    });
}

TEST_F(UISliderMoleculeTest, TicksStandAtTheEndsAndTheCentreAndABoxOnTheLeftNarrowsTheBar) {
    Play(143, [&](HWND popup) {
        HWND right = GetDlgItem(popup, kLightness), left = GetDlgItem(popup, kContrast);
        // Tick marks below the thumb, in the text colour: at -100, 0 and 100.
        RECT thumb{};
        SendMessageW(right, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        const RECT client = kqguitest::ClientRectOf(right);
        // Holds x positions only. A tick several pixels high adds the same column again without
        // effect, so three entries stand for three ticks one pixel wide.
        std::set<LONG> columns;
        HDC dc = GetDC(right);
        // Scanning starts at the thumb's lower edge, which keeps the thumb's own dark pixels out
        // of the count.
        for (LONG y = thumb.bottom; y < client.bottom; ++y) {
            for (LONG x = 0; x < client.right; ++x) {
                if (GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT)) columns.insert(x);
            }
        }
        ReleaseDC(right, dc);
        EXPECT_EQ(columns.size(), 3u);
        // 30 dialog units of box: the bar starts that much further right and is that much narrower.
        RECT box{0, 0, 30, 11};
        // Turns dialog units into pixels for this popup's font; box.right is then the width of 30
        // units in pixels.
        MapDialogRect(popup, &box);
        const RECT a = RectIn(popup, right), b = RectIn(popup, left);
        EXPECT_EQ(b.left - a.left, box.right);
        // Both bars are equally wide, so the right edge is shifted by the box as well. With a box
        // of 45 pixels, a bar at 0 to 100 has its counterpart at 45 to 145.
        EXPECT_EQ(b.right - b.left, a.right - a.left);
        const RECT leftBox = RectIn(popup, GetDlgItem(popup, kContrast + kBox));
        EXPECT_LE(leftBox.right, b.left) << "the box stands left of its bar";
        const RECT rightBox = RectIn(popup, GetDlgItem(popup, kLightness + kBox));
        EXPECT_GE(rightBox.left, a.right) << "the box stands right of its bar";
        kqguitest::CaptureSettled(popup, "both-sides");
    });
}

TEST_F(UISliderMoleculeTest, TheCheckBoxUnspecifiesAndDisablesBarBoxLabelAndCaptions) {
    Play(143, [&](HWND popup) {
        PlatformClick(GetDlgItem(popup, kLightness + kCheck));
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] { EXPECT_FALSE(Integer(u"adjust-lightness").IsSpecified()); });
        // Offset 0 is the bar itself and the last three are the captions. The check box is left
        // out, since it has to stay usable to specify the feature again.
        for (int offset : {0, kLabel, kBox, kCaption, kCaption + 1, kCaption + 2}) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(popup, kLightness + offset))) << offset;
        }
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(popup, kContrast))) << "the other slider stays";
        kqguitest::CaptureSettled(popup, "unspecified");
        // The second click undoes the first; the feature is specified again and the bar comes
        // back.
        PlatformClick(GetDlgItem(popup, kLightness + kCheck));
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] { EXPECT_TRUE(Integer(u"adjust-lightness").IsSpecified()); });
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(popup, kLightness)));
    });
}

}  // namespace

}  // namespace ui_slider_molecule_test
