// A rule's message on a seeded queue's document sheet: a booklet makes the
// job short-edge two-sided with the rule's text, and the info button before
// the 2-sided label shows that text to a user who presses it with the mouse
// and rests on it (a tip under the pointer) and who presses it with the
// space bar (a tracking tip below the button). The pictures show the tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "uicomponent/framework/UIManager.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"

namespace info_button_on_sheet_test {

namespace {

constexpr DWORD kWait = 10000;
constexpr int kFirstInfoButtonId = 60000;
constexpr UINT kBookletMessage = 15100;

FeatureId Named(const char16_t* name) { return FeatureId(CZString(name)); }
FeatureIdWithContext Job(const char16_t* name) { return FeatureIdWithContext(Named(name)); }

void OfferBookletAndSides(ICapabilitiesIntegrator& caps) {
    caps.AddSupportedFeatures(FeatureIdWithContext(), {Named(u"sides"), Named(u"zdrv-booklet")}, true);
    caps.SetSupportedValues(Job(u"sides"),
                            {ValueId(Named(u"sides"), CZString(u"one-sided")),
                             ValueId(Named(u"sides"), CZString(u"two-sided-long-edge")),
                             ValueId(Named(u"sides"), CZString(u"two-sided-short-edge"))},
                            false);
}

std::u16string TextOf(HWND window) {
    WCHAR text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// The page's info buttons with the text of the control each stands before.
std::vector<std::pair<HWND, std::u16string>> InfoButtons(HWND page) {
    std::vector<std::pair<HWND, std::u16string>> found;
    EnumChildWindows(
        page,
        [](HWND child, LPARAM data) -> BOOL {
            if (GetDlgCtrlID(child) >= kFirstInfoButtonId && IsWindowVisible(child) &&
                (GetWindowLongW(child, GWL_STYLE) & BS_OWNERDRAW) == BS_OWNERDRAW)
                reinterpret_cast<std::vector<std::pair<HWND, std::u16string>>*>(data)->emplace_back(
                    child, TextOf(GetWindow(child, GW_HWNDPREV)));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

TEST(InfoButtonOnSheetTest, ABookletRulesMessageShowsWhenItsInfoButtonIsPressedOrRestedOn) {
    kqguitest::UIRuleQueue queue("OBYC", OfferBookletAndSides);
    FeatureServices& services = queue.Queue().Services();
    services.GetBooleanFeature(Job(u"zdrv-booklet")).SetValue(true);
    ASSERT_EQ(std::string(services.GetOptionFeature(Job(u"sides")).GetValue().GetValueName().GetAsMultiByte().data()),
              "two-sided-short-edge");
    const std::u16string message = TextResourceLoader::LoadStringW(kBookletMessage).c_str();
    ASSERT_FALSE(message.empty());

    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(sheet, kWait));
            HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            ASSERT_NE(page, nullptr);
            HWND button = nullptr;
            for (const auto& [info, label] : InfoButtons(page))
                if (label.find(u"2-sided") != std::u16string::npos) button = info;
            ASSERT_NE(button, nullptr) << "no info button before the 2-sided label";
            ASSERT_EQ(kqguitest::ShownTip(), nullptr);

            // Pressed with the mouse, the pointer resting on it: a tip under the pointer.
            const POINT middle{8, 8};
            ASSERT_TRUE(PlatformMoveMouse(button, middle));
            ASSERT_TRUE(PlatformClick(button, &middle));
            ASSERT_TRUE(PlatformWaitForIdle(sheet, kWait));
            ASSERT_TRUE(PlatformMoveMouse(button, POINT{9, 9}));
            HWND tip = kqguitest::WaitForTip(sheet, true, kWait);
            ASSERT_NE(tip, nullptr) << "pressing and resting on the info button shows no tip";
            EXPECT_EQ(TextOf(tip), message);
            kqguitest::CaptureState(sheet, "booklet-message-rested-on");
            ASSERT_TRUE(PlatformMoveMouse(page, POINT{300, 200}));
            ASSERT_EQ(kqguitest::WaitForTip(sheet, false, kWait), nullptr) << "leaving the button leaves the tip";

            // Pressed with the space bar, the pointer elsewhere: a tracking tip below the button.
            ASSERT_TRUE(PlatformPressKey(button, VK_SPACE));
            tip = kqguitest::WaitForTip(sheet, true, kWait);
            ASSERT_NE(tip, nullptr) << "pressing the info button shows no tip";
            EXPECT_EQ(TextOf(tip), message);
            RECT at{}, shown{};
            GetWindowRect(button, &at);
            GetWindowRect(tip, &shown);
            EXPECT_EQ(shown.left, at.left);
            EXPECT_EQ(shown.top, at.top + 16);
            kqguitest::CaptureState(sheet, "booklet-message-pressed");
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        60000);
    EXPECT_FALSE(queue.Manager().runAsPropertySheet(queue.Queue().Model(), queue.Queue().Strings(), nullptr));
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace info_button_on_sheet_test
