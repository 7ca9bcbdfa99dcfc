// The colour page of the common sheet of a seeded queue of the family whose
// colour page shows the colour summary: with the display colour correction
// left to the printer no radio is checked and the summary says so; the
// radio the user clicks is what the summary then names, in its words.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/manager/DataModelManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"

namespace color_summary_sheet_test {

namespace {

using kqguitest::kUserWait;

// The family whose colour page shows the colour summary.
const char* const kQueues[] = {"OBYC"};
constexpr char16_t kLine[] = u"Display color correction: ";

HWND ButtonNamed(HWND page, const char16_t* caption) {
    for (HWND button : kqguitest::VisibleDescendantsOfClass(page, u"Button"))
        if (kqguitest::WindowText(button) == caption) return button;
    return nullptr;
}

// The summary's line of the display colour correction, or empty.
std::u16string CorrectionLine(HWND page) {
    for (const char16_t* kind : {u"Edit", u"Static"}) {
        for (HWND box : kqguitest::VisibleDescendantsOfClass(page, kind)) {
            const std::u16string text = kqguitest::WindowText(box);
            const size_t at = text.find(kLine);
            if (at == std::u16string::npos) continue;
            const size_t end = text.find_first_of(u"\r\n", at);
            return text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
        }
    }
    return std::u16string();
}

}  // namespace

class ColorSummarySheet : public ::testing::TestWithParam<const char*> {};

TEST_P(ColorSummarySheet, TheCorrectionRadiosAndTheSummaryTellTheSame) {
    const char* const queueName = GetParam();
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(queueName, kqguitest::OfferThePagesFeatures, nullptr, 0, queueName);
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
        HWND page = nullptr;
        for (int i = 0; i < 16 && page == nullptr; ++i) {
            if (!SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0)) break;
            PlatformWaitForIdle(sheet, kUserWait);
            if (!CorrectionLine(kqguitest::CurrentPage(sheet)).empty()) page = kqguitest::CurrentPage(sheet);
        }
        ASSERT_NE(page, nullptr) << "no page shows the colour summary";
        HWND automatic = ButtonNamed(page, u"Automatic");
        HWND srgb = ButtonNamed(page, u"sRGB");
        ASSERT_NE(automatic, nullptr);
        ASSERT_NE(srgb, nullptr);
        // The line names the radio checked, or the printer's setting when none is.
        const bool automaticChecked = SendMessageW(automatic, BM_GETCHECK, 0, 0) == BST_CHECKED;
        const bool srgbChecked = SendMessageW(srgb, BM_GETCHECK, 0, 0) == BST_CHECKED;
        EXPECT_FALSE(automaticChecked && srgbChecked);
        EXPECT_EQ(CorrectionLine(page), std::u16string(kLine) + (automaticChecked ? u"Automatic"
                                                                 : srgbChecked   ? u"sRGB"
                                                                                 : u"Use printer setting"));
        kqguitest::CaptureState(sheet, std::string("colour-correction-printer-") + queueName);
        PlatformClick(srgb);
        PlatformWaitForIdle(sheet, kUserWait);
        EXPECT_EQ(SendMessageW(srgb, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(CorrectionLine(page), std::u16string(kLine) + u"sRGB");
        kqguitest::CaptureState(sheet, std::string("colour-correction-srgb-") + queueName);
    });
    EXPECT_EQ(user, "");
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ColorSummarySheet, ::testing::ValuesIn(kQueues),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace color_summary_sheet_test
