// The colour page of Fennic queues, a PCL XL and a PostScript printer:
// "Color options..." shows on each and opens a popup holding settings a
// user can change. The PostScript printer offers the colour adjustment set,
// so "Color adjustments..." shows and opens the seven adjustments. The PCL
// XL printer keeps the adjustments unspecified: the shipped one offers no
// set, and one that answers that it offers the set still has nothing to
// adjust, so that button does not show on either. No button opens an empty
// popup.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "platform/windows/WinInput.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"

namespace fennic_colour_page_test {

namespace {

// The adjustments of "Color adjustments...", by label.
const char16_t* const kAdjustments[] = {u"Lightness",     u"Contrast",        u"Saturation",
                                        u"Cyan - Red",    u"Magenta - Green", u"Yellow - Blue",
                                        u"Black and white darkness"};

struct Opened {
    bool shown = false;
    bool enabled = false;
    int settings = -1;  // enabled controls showing a setting; -1 not opened
    int adjustments = 0;  // of kAdjustments, those shown with an enabled box
};

// The page's visible push button captioned caption, clicked when enabled:
// the popup titled title counted and cancelled.
Opened OpenFrom(HWND page, const char16_t* caption, const char16_t* title, const std::string& picture) {
    Opened opened;
    for (HWND button : kqguitest::DescendantsOfClass(page, u"Button")) {
        if (!IsWindowVisible(button) || kqguitest::WindowText(button) != caption) continue;
        opened.shown = true;
        opened.enabled = IsWindowEnabled(button) != FALSE;
        if (!opened.enabled) break;
        PlatformClick(button);
        HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kqguitest::kUserWait);
        if (popup == nullptr) break;
        PlatformWaitForIdle(popup, kqguitest::kUserWait);
        opened.settings = 0;
        for (const kqguitest::ShownControl& control : kqguitest::ShownControls(popup))
            if (IsWindowEnabled(control.window) && kqguitest::ShowsASetting(control)) ++opened.settings;
        for (const char16_t* label : kAdjustments) {
            HWND box = kqguitest::ControlBelow(popup, label, u"Edit");
            if (box != nullptr && IsWindowEnabled(box)) ++opened.adjustments;
        }
        kqguitest::CaptureState(popup, picture);
        PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        PlatformWaitForIdle(page, kqguitest::kUserWait);
        break;
    }
    return opened;
}

// The printer answers that it offers the colour adjustment set.
void OffersTheSet(ICapabilitiesIntegrator& caps) {
    caps.AddSupportedFeatures(FeatureIdWithContext(), {FeatureId(CZString(u"color-adjustment-set"))}, true);
}

}  // namespace

TEST(FennicColourPage, TheColourButtonsShowWhatTheLanguageOffersAndOpenNoEmptyPopup) {
    kqguitest::RegisterPrivateFeatures();
    const struct {
        const char* queue;
        const char* picture;
        bool offersTheSet;  // the printer answers that it offers the set
        const char16_t* language;
        bool adjustments;  // "Color adjustments..." shows
    } cases[] = {
        {"PUKL", "PUKL", false, u"pdl-pclxl", false},
        {"PUKL", "PUKL-set", true, u"pdl-pclxl", false},
        {"PUKL-ps", "PUKL-ps", false, u"pdl-ps", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        kqguitest::UIRuleQueue queue(c.queue, c.offersTheSet ? OffersTheSet : nullptr, nullptr, 0, c.queue);
        DataModelManager& model = queue.Queue().Model();
        const FeatureIdWithContext pdl{FeatureId(CZString(u"zdrv-driver-pdl"))};
        ASSERT_EQ(model.GetOptionFeature(pdl).GetValue().GetValueName().Compare(c.language), 0);
        const FeatureIdWithContext set{FeatureId(CZString(u"color-adjustment-set"))};
        ASSERT_EQ(model.IsFeatureSupported(set, true), c.offersTheSet || c.adjustments);
        std::map<std::string, Opened> seen;
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string prefix = std::string("fennic-colour-") + c.picture;
        PlatformScriptedUser user(
            [&] {
                HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kqguitest::kUserWait);
                ASSERT_NE(sheet, nullptr);
                PlatformWaitForIdle(sheet, kqguitest::kUserWait);
                for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab) {
                    PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
                    PlatformWaitForIdle(sheet, kqguitest::kUserWait);
                    HWND page = kqguitest::CurrentPage(sheet);
                    const Opened options = OpenFrom(page, u"Color options...", u"Color Options", prefix + "-options");
                    const Opened adjustments =
                        OpenFrom(page, u"Color adjustments...", u"Color Adjustments", prefix + "-adjustments");
                    if (options.shown) seen["options"] = options;
                    if (adjustments.shown) {
                        seen["adjustments"] = adjustments;
                        kqguitest::CaptureState(sheet, prefix + "-page");
                    }
                }
                PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
            },
            60000);
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
        ASSERT_EQ(seen.count("options"), 1u) << "Color options... is not shown";
        EXPECT_TRUE(seen["options"].enabled);
        EXPECT_GT(seen["options"].settings, 0) << "its popup holds no setting to change";
        EXPECT_EQ(seen.count("adjustments"), c.adjustments ? 1u : 0u)
            << "Color adjustments... " << (c.adjustments ? "is not shown" : "shows, enabled "
                                                                             + std::to_string(seen["adjustments"].enabled)
                                                                             + ", its popup's settings "
                                                                             + std::to_string(seen["adjustments"].settings));
        if (c.adjustments) {
            EXPECT_TRUE(seen["adjustments"].enabled);
            EXPECT_EQ(seen["adjustments"].adjustments, 7) << "adjustments shown with a box to change";
        }
    }
}

}  // namespace fennic_colour_page_test
