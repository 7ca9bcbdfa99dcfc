// The colour adjustments of a Fennic printer that offers them (a PostScript
// driver): the colour page's "Color adjustments..." opens the popup of the
// seven adjustments, each shown with its label and open to change. A value
// typed there and confirmed with OK on the popup and the sheet is the job's:
// a new process that reads what the job kept finds it, and nothing else
// changed; Cancel on the popup keeps nothing.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/support/ChildProcesses.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"

namespace color_adjustments_effect_test {

namespace {

using kqguitest::kUserWait;
using kqguitest::Narrow;

constexpr char kQueue[] = "PUKL-ps";
constexpr char16_t kOpener[] = u"Color adjustments...";
constexpr char16_t kTitle[] = u"Color Adjustments";
constexpr int kValue = 15;

// The adjustments the popup shows, by label.
const char16_t* const kAdjustments[] = {u"Lightness",     u"Contrast",        u"Saturation",
                                        u"Cyan - Red",    u"Magenta - Green", u"Yellow - Blue",
                                        u"Black and white darkness"};

// What the user saw in the popup.
struct Seen {
    bool popupShown = false;
    std::string faults;
    std::vector<std::string> missing;  // adjustments without an enabled box
    std::string boxShows;              // the lightness box after typing
};

std::unique_ptr<AttributeBytesListTranslator> JobSettingsTranslator(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_DEVMODE_FEATURES, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                 DataModelIds::IOEFE_INCLUSIVE);
}

// What the job keeps and the settings as the model holds them.
struct Kept {
    AttributeBytesRawList job;
    std::vector<std::string> settings;
};

// The visible push button of window captioned caption, or null.
HWND ButtonCaptioned(HWND window, const char16_t* caption) {
    for (HWND button : kqguitest::DescendantsOfClass(window, u"Button"))
        if (IsWindowVisible(button) && kqguitest::WindowText(button) == caption) return button;
    return nullptr;
}

// One run of the queue's sheet: the pages turned to the button's; when
// opened, the popup opened through it and its adjustments looked at, when
// typing kValue typed for the lightness, OK or Cancel on the popup; then OK
// on the sheet. Answers what was kept.
Kept RunOnce(bool opened, bool typing, bool confirm, Seen& seen) {
    kqguitest::ShippedQueue queue(kQueue, UI_MODE_DOCUMENT);
    const std::string faults = kqguitest::RunCommonSheetThenOk(
        {&queue.Manager(), &queue.Model(), &queue.Strings()}, [&](HWND sheet) {
            // The pages up to the opener's, in turn (as a user finds it).
            HWND opener = nullptr;
            for (int tab = 0; tab < kqguitest::TabCount(sheet) && opener == nullptr; ++tab) {
                PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
                PlatformWaitForIdle(sheet, kUserWait);
                opener = ButtonCaptioned(kqguitest::CurrentPage(sheet), kOpener);
            }
            ASSERT_NE(opener, nullptr) << "no " << Narrow(kOpener) << " button";
            ASSERT_TRUE(IsWindowEnabled(opener));
            if (!opened) return;
            PlatformClick(opener);
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", kTitle, -1, kUserWait);
            seen.popupShown = popup != nullptr;
            ASSERT_NE(popup, nullptr);
            PlatformWaitForIdle(popup, kUserWait);
            seen.faults += kqguitest::ShownFaults(popup);
            for (const char16_t* label : kAdjustments) {
                HWND box = kqguitest::ControlBelow(popup, label, u"Edit");
                if (box == nullptr || !IsWindowVisible(box) || !IsWindowEnabled(box))
                    seen.missing.push_back(Narrow(label));
            }
            if (typing) {
                HWND box = kqguitest::ControlBelow(popup, u"Lightness", u"Edit");
                ASSERT_NE(box, nullptr);
                PlatformClick(box);
                SendMessageW(box, EM_SETSEL, 0, -1);
                PlatformType(box, u"15");
                PlatformPressKey(box, VK_TAB);
                PlatformWaitForIdle(popup, kUserWait);
                seen.boxShows = Narrow(kqguitest::WindowText(box));
            }
            kqguitest::CaptureState(popup, std::string("colour-adjustments-") + (typing ? "typed" : "opened"));
            PlatformClick(ButtonCaptioned(popup, confirm ? u"OK" : u"Cancel"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "the popup stays";
        });
    EXPECT_EQ(faults, "");
    return {JobSettingsTranslator(queue.Model())->ExportSettings(), kqguitest::SettingsSnapshot(queue.Model())};
}

// A new process: the queue made anew, what the job kept read, its lightness
// answered (-1000 when it has none, -2000 on a failure).
int LightnessKept(const AttributeBytesRawList& job) {
    int answer = -2000;
    std::thread([&] {
        try {
            kqguitest::ShippedQueue queue(kQueue, UI_MODE_DOCUMENT);
            DataModelFeatureServices& model = queue.Model();
            JobSettingsTranslator(model)->ImportSettings(job, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                                         AttributeTranslator::E_ACTION_REPLACE);
            int value = 0;
            answer = model.GetIntegerFeature(kqguitest::Path({u"adjust-lightness"})).GetValue(value) ? value : -1000;
        } catch (...) {
            answer = -2000;
        }
    }).join();
    return answer;
}

}  // namespace

TEST(ColorAdjustmentsEffect, ThePopupHoldsTheAdjustmentsAndAValueTypedThereIsTheJobsAndCancelKeepsNothing) {
    PlatformResetMessageBoxes();
    Seen untouched, cancelled, typed;
    const Kept before = RunOnce(false, false, true, untouched);
    const Kept afterCancel = RunOnce(true, true, false, cancelled);
    const Kept after = RunOnce(true, true, true, typed);
    EXPECT_TRUE(typed.popupShown);
    EXPECT_EQ(typed.faults, "");
    EXPECT_EQ(typed.missing, std::vector<std::string>{}) << "adjustments not shown or not to change";
    EXPECT_EQ(typed.boxShows, std::to_string(kValue));
    EXPECT_TRUE(cancelled.popupShown);
    EXPECT_EQ(kqguitest::SnapshotDifference(before.settings, afterCancel.settings), "") << "Cancel kept a change";
    EXPECT_EQ(kqguitest::SnapshotDifference(before.settings, after.settings),
              "- /adjust-lightness = 0\n+ /adjust-lightness = " + std::to_string(kValue) + "\n");
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return LightnessKept(after.job); }), std::vector<int>{kValue});
}

}  // namespace color_adjustments_effect_test
