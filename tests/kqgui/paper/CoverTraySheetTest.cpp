// The trays of the covers in the paper menu's Covers dialog, on the shipped
// queues that offer them (Quenta: one tray for the front cover; Fennic: one
// for each cover). The covers and their trays chosen as a user chooses
// them, OK, then the sheet's OK: each cover's input tray is the tray chosen,
// and a new process that reads the job's settings and the settings file
// back shows the trays chosen in the dialog. Cancel keeps nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/framework/UIManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/kqgui/paper/PaperMenuSheetSupport.h"
#include "tests/support/ChildProcesses.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace cover_tray_sheet_test {

namespace {

using kqguitest::kUserWait;

// A tray chosen in the dialog: the combo box under its label, the UI tray
// chosen there, the cover (feature number) and the input tray it stands for.
struct TrayChoice {
    const char16_t* label;
    int uiTray;
    int cover;
    int inputTray;
};

struct CoverCase {
    const char* queue;
    DialogId popup;
    int coverOption;
    std::vector<TrayChoice> trays;
};

const CoverCase kCases[] = {
    {"OBYC", 143, ValueIds::kZdrvCoverOptions_CoverFrontOnly,
     {{u"Paper tray", ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_2, FeatureIds::kCoverFront, ValueIds::kMedia_Tray_2}}},
    {"PUKL", 147, ValueIds::kZdrvCoverOptions_CoverBothDifferent,
     {{u"Front cover tray", ValueIds::kZdrvPrivUiTray_ZdrvPrivUiBypassTray_5, FeatureIds::kCoverFront,
       ValueIds::kMedia_BypassTray},
      {u"Back cover tray", ValueIds::kZdrvPrivUiTray_ZdrvPrivUiBypassTray_5, FeatureIds::kCoverBack,
       ValueIds::kMedia_BypassTray}}},
};

FeatureIdWithContext Path(std::initializer_list<int> numbers) {
    FeatureIdWithContext path;
    for (int number : numbers) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)));
    return path;
}

// A setting's value, "unspecified" (5001) when it is not specified.
int Held(FeatureServices& model, const FeatureIdWithContext& path) {
    return static_cast<int>(model.GetOptionFeature(path).GetValue().GetValueEnum());
}

// The cover option and each cover's input tray and UI tray, in that order.
std::vector<int> CoverSettings(FeatureServices& model) {
    std::vector<int> held{Held(model, Path({FeatureIds::kZdrvCoverOptions}))};
    for (int cover : {FeatureIds::kCoverFront, FeatureIds::kCoverBack}) {
        held.push_back(Held(model, Path({cover, FeatureIds::kMediaCol, FeatureIds::kInputTray})));
        held.push_back(Held(model, Path({cover, FeatureIds::kZdrvPrivUiTray})));
    }
    return held;
}

// The option value the combo box's chosen entry stands for; -1 when none.
int ChosenValue(HWND combo) {
    const LRESULT chosen = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (chosen < 0) return -1;
    const auto* item =
        reinterpret_cast<const UIComboListItem*>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
    return item != nullptr ? item->value : -1;
}

// The combo box's entry of value chosen as a user chooses it; false when
// the popup shows no such box or the box lists no such entry.
bool Choose(HWND popup, const char16_t* label, int value) {
    HWND combo = kqguitest::ControlBelow(popup, label, u"ComboBox");
    if (combo == nullptr) return false;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto* item =
            reinterpret_cast<const UIComboListItem*>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        if (item == nullptr || item->value != value) continue;
        PlatformChooseItem(combo, static_cast<int>(i));
        PlatformWaitForIdle(popup, kUserWait);
        return ChosenValue(combo) == value;
    }
    return false;
}

// The case's covers dialog, opened from the sheet's paper menu.
HWND OpenTheCovers(kqguitest::UIRuleQueue& queue, HWND sheet, const CoverCase& c) {
    const kqguitest::SheetPaperMenu menu = kqguitest::PaperMenuOf(queue.Manager(), sheet);
    if (menu.button == nullptr) return nullptr;
    return kqguitest::OpenFromThePaperMenu(sheet, menu, c.popup, u"Covers");
}

// The case's covers and trays chosen in the dialog; an empty text when all
// were there, else what was not.
std::string ChooseTheCovers(HWND popup, const CoverCase& c) {
    std::string missing;
    if (!Choose(popup, u"Cover options", c.coverOption)) missing += "the cover option; ";
    for (const TrayChoice& tray : c.trays)
        if (!Choose(popup, tray.label, tray.uiTray)) {
            missing += kqguitest::Narrow(tray.label) + " (lists";
            if (HWND combo = kqguitest::ControlBelow(popup, tray.label, u"ComboBox"))
                for (LRESULT i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i)
                    missing += " " + kqguitest::Narrow(kqguitest::ComboItemText(combo, i));
            missing += "); ";
        }
    return missing;
}

std::unique_ptr<AttributeBytesListTranslator> JobSettings(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_DEVMODE_FEATURES,
                                                 DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
}

}  // namespace

// The trays chosen for the covers, OK and the sheet's OK: each cover's
// input tray is its tray; a new process that reads the job's settings and
// the settings file shows them again in the dialog.
TEST(CoverTraySheet, TheCoversTraysAreTheJobsAfterOkAndShownAgainInANewProcess) {
    for (const CoverCase& c : kCases) {
        SCOPED_TRACE(c.queue);
        kqguitest::RegisterPrivateFeatures();
        std::string missing, file;
        std::vector<int> held;
        AttributeBytesRawList job;
        {
            kqguitest::UIRuleQueue queue(c.queue, nullptr, nullptr, 0, c.queue);
            DataModelFeatureServices& model = queue.Queue().Model();
            kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
            const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
                HWND popup = OpenTheCovers(queue, sheet, c);
                ASSERT_NE(popup, nullptr) << "the paper menu opens no covers dialog";
                missing = ChooseTheCovers(popup, c);
                kqguitest::CaptureState(popup, std::string("cover-trays-chosen-") + c.queue);
                PlatformClick(kqguitest::ControlReading(popup, u"OK"));
                PlatformWaitForIdle(sheet, kUserWait);
                EXPECT_FALSE(IsWindow(popup)) << "OK did not close the dialog";
                kqguitest::UIThreadCall::Run(sheet, [&] { held = CoverSettings(model); });
            });
            EXPECT_EQ(faults, "");
            file = kqguitest::SettingsFileOf(model);
            job = JobSettings(model)->ExportSettings();
        }
        ASSERT_EQ(missing, "");
        ASSERT_EQ(held.size(), 5u);
        EXPECT_EQ(held[0], c.coverOption);
        for (const TrayChoice& tray : c.trays) {
            const size_t at = tray.cover == FeatureIds::kCoverFront ? 1 : 3;
            EXPECT_EQ(held[at], tray.inputTray) << kqguitest::Narrow(tray.label);
            EXPECT_EQ(held[at + 1], tray.uiTray) << kqguitest::Narrow(tray.label);
        }
        // A new process: the job's settings and the settings file read into
        // a queue made anew, then its sheet and the dialog.
        const auto readBack = [&](int) {
            kqguitest::RegisterPrivateFeatures();
            kqguitest::UIRuleQueue queue(c.queue, nullptr, nullptr, 0, c.queue);
            DataModelFeatureServices& model = queue.Queue().Model();
            JobSettings(model)->ImportSettings(job, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                               AttributeTranslator::E_ACTION_REPLACE);
            kqguitest::ReadSettingsFile(model, file);
            for (const TrayChoice& tray : c.trays)
                if (Held(model, Path({tray.cover, FeatureIds::kMediaCol, FeatureIds::kInputTray})) != tray.inputTray)
                    return 10;
            std::vector<int> shown;
            kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
            const std::string faults = kqguitest::RunCommonSheetThenCancel(run, [&](HWND sheet) {
                HWND popup = OpenTheCovers(queue, sheet, c);
                if (popup == nullptr) return;
                for (const TrayChoice& tray : c.trays) {
                    HWND combo = kqguitest::ControlBelow(popup, tray.label, u"ComboBox");
                    shown.push_back(combo != nullptr ? ChosenValue(combo) : -1);
                }
                kqguitest::CaptureState(popup, std::string("cover-trays-read-back-") + c.queue);
                PlatformClick(kqguitest::ControlReading(popup, u"Cancel"));
                PlatformWaitForIdle(sheet, kUserWait);
            });
            if (!faults.empty() || shown.size() != c.trays.size()) return 12;
            for (size_t i = 0; i < shown.size(); ++i)
                if (shown[i] != c.trays[i].uiTray) return 11;
            return 0;
        };
        EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
    }
}

// The same covers and trays chosen, then Cancel: the cover option and the
// covers' trays are as before, and the sheet's OK writes no cover.
TEST(CoverTraySheet, CancelKeepsNoCoverNorTray) {
    for (const CoverCase& c : kCases) {
        SCOPED_TRACE(c.queue);
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(c.queue, nullptr, nullptr, 0, c.queue);
        DataModelFeatureServices& model = queue.Queue().Model();
        const std::vector<int> before = CoverSettings(model);
        std::vector<int> chosen, after;
        std::string missing;
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND popup = OpenTheCovers(queue, sheet, c);
            ASSERT_NE(popup, nullptr) << "the paper menu opens no covers dialog";
            missing = ChooseTheCovers(popup, c);
            kqguitest::UIThreadCall::Run(sheet, [&] { chosen = CoverSettings(model); });
            PlatformClick(kqguitest::ControlReading(popup, u"Cancel"));
            PlatformWaitForIdle(sheet, kUserWait);
            EXPECT_FALSE(IsWindow(popup)) << "Cancel did not close the dialog";
            kqguitest::UIThreadCall::Run(sheet, [&] { after = CoverSettings(model); });
        });
        EXPECT_EQ(faults, "");
        ASSERT_EQ(missing, "");
        EXPECT_NE(chosen, before) << "the dialog changed nothing";
        EXPECT_EQ(after, before);
        const std::string file = kqguitest::SettingsFileOf(model);
        EXPECT_EQ(file.find("<cover-front"), std::string::npos) << file;
        EXPECT_EQ(file.find("<cover-back"), std::string::npos) << file;
    }
}

}  // namespace cover_tray_sheet_test
