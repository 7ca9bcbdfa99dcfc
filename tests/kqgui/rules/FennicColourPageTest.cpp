// The colour page of the shipped Fennic queues, a PCL XL and a PostScript
// printer: "Color options..." shows on both and opens a popup holding
// settings a user can change. The PostScript printer offers the colour
// adjustment set, so "Color adjustments..." shows and opens the adjustments;
// the PCL XL printer keeps the adjustments unspecified and offers no set, so
// that button does not show. No button opens an empty popup.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "platform/windows/WinInput.h"
#include "tests/kqgui/RootTourSupport.h"

namespace fennic_colour_page_test {

namespace {

struct Opened {
    bool shown = false;
    bool enabled = false;
    int settings = -1;  // enabled controls showing a setting; -1 not opened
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
        kqguitest::CaptureState(popup, picture);
        PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        PlatformWaitForIdle(page, kqguitest::kUserWait);
        break;
    }
    return opened;
}

}  // namespace

TEST(FennicColourPage, TheColourButtonsShowWhatTheLanguageOffersAndOpenNoEmptyPopup) {
    const struct {
        const char* queue;
        const char16_t* language;
        bool adjustments;  // "Color adjustments..." shows
    } cases[] = {
        {"PUKL", u"pdl-pclxl", false},
        {"PUKL-ps", u"pdl-ps", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        kqguitest::ShippedQueue queue(c.queue, UI_MODE_DOCUMENT);
        const FeatureIdWithContext pdl{FeatureId(CZString(u"zdrv-driver-pdl"))};
        ASSERT_EQ(queue.Model().GetOptionFeature(pdl).GetValue().GetValueName().Compare(c.language), 0);
        std::map<std::string, Opened> seen;
        kqguitest::CommonSheetRun run{&queue.Manager(), &queue.Model(), &queue.Strings()};
        const std::string prefix = std::string("fennic-colour-") + c.queue;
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
                    if (adjustments.shown) seen["adjustments"] = adjustments;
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
        EXPECT_EQ(seen.count("adjustments"), c.adjustments ? 1u : 0u);
        if (c.adjustments) {
            EXPECT_TRUE(seen["adjustments"].enabled);
            EXPECT_GT(seen["adjustments"].settings, 0) << "its popup holds no setting to change";
        }
    }
}

}  // namespace fennic_colour_page_test
