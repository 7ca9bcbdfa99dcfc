// The Cover Setup dialog of the Special Pages page with the back cover
// alone chosen, on the shipped Ostrel and QuillSP queues: a front cover
// added with the Covers dialog, its line edited with Edit..., "Back cover
// only" chosen and then a paper type. The dialog's paper type is the back
// cover's: after OK the type is in "cover-back", a new process that reads
// the settings file has it there and the dialog shows it again. Cancel
// keeps nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "uicomponent/controls/IComboListControl.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/kqgui/paper/PaperMenuSheetSupport.h"
#include "tests/support/ChildProcesses.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace cover_setup_back_cover_sheet_test {

namespace {

using kqguitest::kUserWait;

const char* const kQueues[] = {"DG48", "XALU"};
constexpr int kChosen = static_cast<int>(ValueIds::kMediaType_Cardstock);

FeatureIdWithContext Path(std::initializer_list<int> numbers) {
    FeatureIdWithContext path;
    for (int number : numbers) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)));
    return path;
}

// A setting's value, "unspecified" (5001) when it is not specified.
int Held(FeatureServices& model, const FeatureIdWithContext& path) {
    ValueId value;
    if (!model.GetOptionFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return ValueIds::kAny_Unspecified;
    return static_cast<int>(value.GetValueEnum());
}

// The cover option, then each cover's paper type.
std::vector<int> CoverSettings(FeatureServices& model) {
    return {Held(model, Path({FeatureIds::kZdrvCoverOptions})),
            Held(model, Path({FeatureIds::kCoverFront, FeatureIds::kMediaCol, FeatureIds::kMediaType})),
            Held(model, Path({FeatureIds::kCoverBack, FeatureIds::kMediaCol, FeatureIds::kMediaType}))};
}

int ChosenValue(HWND combo) {
    const LRESULT chosen = combo != nullptr ? SendMessageW(combo, CB_GETCURSEL, 0, 0) : -1;
    if (chosen < 0) return -1;
    const auto* item =
        reinterpret_cast<const UIComboListItem*>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
    return item != nullptr ? item->value : -1;
}

// The entry of value chosen in the list below label as a user chooses it;
// false when there is no such list or entry.
bool Choose(HWND popup, const char16_t* label, int value) {
    HWND list = kqguitest::ControlBelow(popup, label, u"ComboBox");
    const int entry = list != nullptr ? kqguitest::EntryOfValue(list, value) : -1;
    if (entry < 0) return false;
    PlatformChooseItem(list, entry);
    PlatformWaitForIdle(popup, kUserWait);
    return ChosenValue(list) == value;
}

// The popup of title the special pages' button above label opens; null
// when the button or the popup is missing.
HWND OpenFromThePage(HWND sheet, const char16_t* label, const char16_t* title) {
    HWND opener = kqguitest::BitmapButtonAbove(kqguitest::CurrentPage(sheet), label);
    if (opener == nullptr) return nullptr;
    PlatformClick(opener);
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kUserWait);
    if (popup != nullptr) PlatformWaitForIdle(popup, kUserWait);
    return popup;
}

// The first line of the Special Pages list chosen and Edit... clicked: the
// Cover Setup dialog, null when a step fails.
HWND EditTheCover(HWND sheet) {
    const std::vector<HWND> lists = kqguitest::VisibleDescendantsOfClass(kqguitest::CurrentPage(sheet), u"SysListView32");
    if (lists.size() != 1) return nullptr;
    PlatformChooseItem(lists.front(), 0);
    PlatformWaitForIdle(sheet, kUserWait);
    return OpenFromThePage(sheet, u"Edit...", u"Cover Setup");
}

// A front cover added with the Covers dialog, its line edited, "Back cover
// only" and the paper type chosen in Cover Setup, then finish clicked
// there; an empty text when every step was there, else the first missing.
std::string ChooseTheBackCover(HWND sheet, const char16_t* finish, int& shownOnSwitch, int& shownAfter) {
    kqguitest::ShowTheSpecialPagesPage(sheet);
    HWND covers = OpenFromThePage(sheet, u"Covers...", u"Covers");
    if (covers == nullptr) return "no Covers dialog";
    if (!Choose(covers, u"Cover options", ValueIds::kZdrvCoverOptions_CoverFrontOnly)) return "no front cover";
    PlatformClick(kqguitest::EnabledButtonCaptioned(covers, u"OK"));
    PlatformWaitForIdle(sheet, kUserWait);
    if (IsWindow(covers)) return "OK left the Covers dialog open";
    HWND setup = EditTheCover(sheet);
    if (setup == nullptr) return "no Cover Setup dialog";
    if (!Choose(setup, u"Cover options", ValueIds::kZdrvCoverOptions_CoverBackOnly)) return "no back cover";
    shownOnSwitch = ChosenValue(kqguitest::ControlBelow(setup, u"Paper type", u"ComboBox"));
    if (!Choose(setup, u"Paper type", kChosen)) return "no cardstock paper type";
    shownAfter = ChosenValue(kqguitest::ControlBelow(setup, u"Paper type", u"ComboBox"));
    kqguitest::CaptureState(setup, "cover-setup-back-cover");
    PlatformClick(kqguitest::EnabledButtonCaptioned(setup, finish));
    PlatformWaitForIdle(sheet, kUserWait);
    return IsWindow(setup) ? "Cover Setup stayed open" : "";
}

}  // namespace

// OK: the type is the back cover's, in the job, in the settings file and,
// read by a new process, in the dialog again.
TEST(CoverSetupBackCover, ThePaperTypeChosenIsTheBackCoversAfterOkAndInANewProcess) {
    for (const char* name : kQueues) {
        SCOPED_TRACE(name);
        kqguitest::RegisterPrivateFeatures();
        std::string missing, file;
        std::vector<int> held;
        int shownOnSwitch = -1, shownAfter = -1;
        {
            kqguitest::UIRuleQueue queue(name, nullptr, nullptr, 3, name);
            DataModelFeatureServices& model = queue.Queue().Model();
            kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
            const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                missing = ChooseTheBackCover(sheet, u"OK", shownOnSwitch, shownAfter);
                kqguitest::UIThreadCall::Run(sheet, [&] { held = CoverSettings(model); });
            });
            EXPECT_EQ(faults, "");
            file = kqguitest::SettingsFileOf(model);
        }
        ASSERT_EQ(missing, "");
        EXPECT_EQ(shownOnSwitch, static_cast<int>(ValueIds::kAny_Unspecified)) << "the back cover has no type yet";
        EXPECT_EQ(shownAfter, kChosen);
        EXPECT_EQ(held, (std::vector<int>{ValueIds::kZdrvCoverOptions_CoverBackOnly, ValueIds::kAny_Unspecified,
                                          kChosen}));
        const auto readBack = [&](int) {
            kqguitest::RegisterPrivateFeatures();
            kqguitest::UIRuleQueue queue(name, nullptr, nullptr, 3, name);
            DataModelFeatureServices& model = queue.Queue().Model();
            kqguitest::ReadSettingsFile(model, file);
            const std::vector<int> read = CoverSettings(model);
            if (read[0] != ValueIds::kZdrvCoverOptions_CoverBackOnly) return 10;
            if (read[2] != kChosen) return 11;
            int shown = -1;
            kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
            const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                kqguitest::ShowTheSpecialPagesPage(sheet);
                HWND setup = EditTheCover(sheet);
                if (setup == nullptr) return;
                shown = ChosenValue(kqguitest::ControlBelow(setup, u"Paper type", u"ComboBox"));
                kqguitest::CaptureState(setup, "cover-setup-back-cover-read-back");
                PlatformClick(kqguitest::EnabledButtonCaptioned(setup, u"Cancel"));
                PlatformWaitForIdle(sheet, kUserWait);
            });
            if (!faults.empty()) return 12;
            return shown == kChosen ? 0 : 13;
        };
        EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0}) << file;
    }
}

// Cancel in Cover Setup: the front cover stays as the Covers dialog made
// it and no back cover is kept.
TEST(CoverSetupBackCover, CancelKeepsNoBackCover) {
    for (const char* name : kQueues) {
        SCOPED_TRACE(name);
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(name, nullptr, nullptr, 3, name);
        DataModelFeatureServices& model = queue.Queue().Model();
        std::string missing;
        std::vector<int> held;
        int shownOnSwitch = -1, shownAfter = -1;
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            missing = ChooseTheBackCover(sheet, u"Cancel", shownOnSwitch, shownAfter);
            kqguitest::UIThreadCall::Run(sheet, [&] { held = CoverSettings(model); });
        });
        EXPECT_EQ(faults, "");
        ASSERT_EQ(missing, "");
        ASSERT_EQ(held.size(), 3u);
        EXPECT_EQ(held[0], static_cast<int>(ValueIds::kZdrvCoverOptions_CoverFrontOnly));
        EXPECT_EQ(held[2], static_cast<int>(ValueIds::kAny_Unspecified));
        const std::string file = kqguitest::SettingsFileOf(model);
        EXPECT_EQ(file.find("<cover-back"), std::string::npos) << file;
        EXPECT_EQ(file.find("cardstock"), std::string::npos) << file;
    }
}

}  // namespace cover_setup_back_cover_sheet_test
