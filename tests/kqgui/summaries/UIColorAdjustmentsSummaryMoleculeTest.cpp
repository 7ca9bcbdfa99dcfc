// The colour-adjustments summary of popup 174 in
// tests/fixtures/pages/numbers.txt: a labelled read-only box that follows
// the correction and the adjustments, emptied by a non-custom adjustment
// set, and enabled, emptied and hidden by the state of its own feature.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "uicomponent/summaries/UIColorAdjustmentsSummaryMolecule.h"
#include "uicomponent/controls/UIEditControl.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "platform/windows/WinClipboard.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinPicture.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_color_adjustments_summary_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

constexpr int kOwn = FeatureIds::kZdrvPrivUiDiscColorSummary,
              kSet = FeatureIds::kColorAdjustmentSet,
              kCustomSet = ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection,
              kOtherSet = ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscaleImages;

class UIColorAdjustmentsSummaryMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIColorAdjustmentsSummaryMoleculeTest() {
        kqguitest::RegisterFeatureRows({{kOwn, u"zdrv-priv-ui-disc-color-summary", 38}});
        for (int feature : {kOwn, 120, 121, 143, kSet}) features.Support(feature);
        features.GetIntegerFeature(Numbered(120)).SetValue(10);
        Set(kCustomSet);
    }
    void Set(int value) { features.GetOptionFeature(Numbered(kSet)).SetValue(ValueId(static_cast<tagValueEnum>(value))); }
    void Lightness(int value) { features.GetIntegerFeature(Numbered(120)).SetValue(value); }
    static HWND Box(HWND popup) { return FindWindowExW(popup, nullptr, u"Edit", nullptr); }
    static std::string Text(HWND popup) { return kqtest::N(kqguitest::WindowText(Box(popup)).c_str()); }
    static bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
    void Announce(int feature) {
        FeatureChangeObserverManager::SettingPtr setting(Numbered(feature).Clone().release());
        features.changes.AddNotification(SettingsInstanceId(SETTINGS_CAPABILITIES), setting,
                                         FeatureChangeId(FEAT_CHANGE_STATE_CHANGED));
        features.changes.NotifyObservers();
    }
    static void PutOnClipboard(const char16_t* text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(memory), text, bytes);
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }
    static std::string FromClipboard() {
        std::string text;
        if (!OpenClipboard(nullptr)) return "(not opened)";
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (data != nullptr) {
            text = kqtest::N(static_cast<const WCHAR*>(GlobalLock(data)));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
    void Copy(HWND popup) {
        OnUI(popup, [&] { frame.events.notifyDataModel(EVENT_COPY_CONTENTS_TO_CLIPBOARD, nullptr); });
        PlatformWaitForIdle(popup, kWait);
    }
};

TEST_F(UIColorAdjustmentsSummaryMoleculeTest, TheTextFollowsTheAdjustmentsUntilASetOtherThanCustom) {
    Play(174, [&](HWND popup) {
        HWND box = Box(popup);
        ASSERT_NE(box, nullptr);
        const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
        EXPECT_NE(style & ES_READONLY, 0);
        EXPECT_NE(style & ES_MULTILINE, 0) << "the colour kind is multi-line";
        EXPECT_NE(style & WS_VSCROLL, 0) << "the definition's extra style";
        EXPECT_NE(FindWindowExW(popup, nullptr, u"Static", u"Colour adjustments"), nullptr);
        OnUI(popup, [&] {
            EXPECT_EQ(MoleculeOf<UIColorAdjustmentsSummaryMolecule>(0).getHeight(), 60 + 9) << "label and box";
        });
        EXPECT_TRUE(Has(Text(popup), "Lightness: 10")) << Text(popup);
        kqguitest::CaptureState(popup, "summary");
        const struct {
            const char* step;
            std::function<void()> change;
            const char* shows;  // nullptr: empty
        } steps[] = {
            {"an adjustment", [&] { Lightness(20); }, "Lightness: 20"},
            {"a non-custom set", [&] { Set(kOtherSet); }, nullptr},
            {"an adjustment after it", [&] { Lightness(30); }, "Lightness: 30"},
            {"the custom set", [&] { Set(kCustomSet); }, "Lightness: 30"},
        };
        for (const auto& step : steps) {
            OnUI(popup, step.change);
            PlatformWaitForIdle(popup, kWait);
            const std::string text = Text(popup);
            if (step.shows == nullptr) {
                EXPECT_EQ(text, "") << step.step;
            } else {
                EXPECT_TRUE(Has(text, step.shows)) << step.step << ": " << text;
            }
        }
    });
}

TEST_F(UIColorAdjustmentsSummaryMoleculeTest, TheOwnFeatureStateDecidesTextEnablingAndShowing) {
    const struct {
        const char* name;
        bool disabled, cleared, hidden;
        bool text, enabled, shown;
    } cases[] = {
        {"normal", false, false, false, true, true, true},
        {"disabled", true, false, false, false, false, true},
        {"cleared", false, true, false, false, true, true},
        {"hidden", false, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        features.states.state = InterpretedState(c.disabled, c.cleared, c.hidden, CZString(), CZString(),
                                                 InterpretedState::NOT_CONSTRAINED_PRIORITY);
        Play(174, [&](HWND popup) {
            HWND box = Box(popup);
            ASSERT_NE(box, nullptr) << c.name;
            EXPECT_EQ(!Text(popup).empty(), c.text) << c.name;
            EXPECT_EQ(IsWindowEnabled(box) != FALSE, c.enabled) << c.name;
            EXPECT_EQ(IsWindowVisible(box) != FALSE, c.shown) << c.name;
            if (c.disabled) kqguitest::CaptureState(popup, "disabled");
        });
    }
}

TEST_F(UIColorAdjustmentsSummaryMoleculeTest, AStateChangeOfTheOwnFeatureUpdatesTheBox) {
    Play(174, [&](HWND popup) {
        HWND box = Box(popup);
        EXPECT_NE(IsWindowEnabled(box), FALSE);
        OnUI(popup, [&] {
            features.states.state = InterpretedState(true, CZString(), CZString());
            Announce(kOwn);
        });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(IsWindowEnabled(box), FALSE);
        EXPECT_TRUE(Has(Text(popup), "Lightness: 10")) << "a state change keeps the text";
        OnUI(popup, [&] {
            features.states.state = InterpretedState(false, CZString(), CZString());
            Announce(kOwn);
        });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_NE(IsWindowEnabled(box), FALSE);
    });
}

TEST_F(UIColorAdjustmentsSummaryMoleculeTest, TheCopyEventPutsTheTextOnTheClipboardUnlessItIsEmpty) {
    PutOnClipboard(u"before");
    Play(174, [&](HWND popup) {
        OnUI(popup, [&] { Set(kOtherSet); });
        Copy(popup);
        EXPECT_EQ(FromClipboard(), "before") << "an empty summary copies nothing";
        OnUI(popup, [&] { Lightness(25); });
        Copy(popup);
        EXPECT_EQ(FromClipboard(), Text(popup));
        EXPECT_TRUE(Has(FromClipboard(), "Lightness: 25")) << FromClipboard();
    });
}

TEST_F(UIColorAdjustmentsSummaryMoleculeTest, NoMoleculeWithoutItsOwnFeature) {
    features.supported.erase(static_cast<tagFeatureEnum>(kOwn));
    Play(174, [&](HWND popup) {
        EXPECT_EQ(Box(popup), nullptr);
        OnUI(popup, [&] {
            for (UIMolecule* molecule : container->getMolecules()) {
                EXPECT_EQ(dynamic_cast<UIColorAdjustmentsSummaryMolecule*>(molecule), nullptr);
            }
        });
    });
}

}  // namespace

}  // namespace ui_color_adjustments_summary_molecule_test
