// The Job Information page of the common sheet of a seeded QuillSP queue:
// the job, sender and recipient boxes show their hints as cues over empty
// boxes, never as texts, and a plain OK leaves the three features without
// a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/manager/DataModelManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"

namespace job_information_sheet_test {

namespace {

using kqguitest::kUserWait;

struct Box {
    const char16_t* feature;
    const char16_t* hint;
};
const Box kBoxes[] = {{u"zdrv-priv-ui-job-name", u"The document's name"},
                      {u"zdrv-priv-ui-sender-name", u"Your name"},
                      {u"zdrv-priv-ui-recipient-name", u"The recipient's name"}};

std::vector<HWND> Edits(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            WCHAR name[64] = {};
            GetClassNameW(child, name, 64);
            if (std::u16string(name) == u"Edit" && IsWindowVisible(child))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::u16string Cue(HWND edit) {
    WCHAR cue[128] = {};
    SendMessageW(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 128);
    return std::u16string(cue);
}

// The visible edit whose cue is hint, or null.
HWND BoxWithCue(HWND page, const char16_t* hint) {
    for (HWND edit : Edits(page))
        if (Cue(edit) == hint) return edit;
    return nullptr;
}

bool HasValue(DataModelFeatureServices& model, const char16_t* feature) {
    ValueId value;
    return model.GetOptionFeature(FeatureIdWithContext(FeatureId(CZString(feature))))
        .GetValue(value, FeatureRef::UFAE_NO_ASSERT);
}

}  // namespace

TEST(JobInformationSheet, HintsAreCuesOverEmptyBoxesAndAPlainOKLeavesTheFeaturesWithoutAValue) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("XALU", nullptr, nullptr, 0, "XALU");
    DataModelFeatureServices& model = queue.Queue().Model();
    kqguitest::CommonSheetRun run{&queue.Manager(), &model, &queue.Queue().Strings()};
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = nullptr;
        for (int i = 0; i < 16 && page == nullptr; ++i) {
            if (!SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0)) break;
            PlatformWaitForIdle(sheet, kUserWait);
            if (BoxWithCue(kqguitest::CurrentPage(sheet), kBoxes[0].hint) != nullptr) page = kqguitest::CurrentPage(sheet);
        }
        ASSERT_NE(page, nullptr) << "no page shows the job name's hint as a cue";
        for (const Box& box : kBoxes) {
            HWND edit = BoxWithCue(page, box.hint);
            ASSERT_NE(edit, nullptr) << kqtest::N(box.hint);
            EXPECT_EQ(kqguitest::WindowText(edit), u"") << kqtest::N(box.hint);
        }
        kqguitest::CaptureState(sheet, "job-information-cues");
        PlatformClickButton(GetDlgItem(sheet, IDOK));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    for (const Box& box : kBoxes) EXPECT_FALSE(HasValue(model, box.feature)) << kqtest::N(box.feature);
}

}  // namespace job_information_sheet_test
