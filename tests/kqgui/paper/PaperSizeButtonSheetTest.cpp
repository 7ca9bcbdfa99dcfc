// The paper size button of the paper page in the common sheet of a seeded
// queue of each family: a size chosen from the menu it opens is then named
// on the button as the menu names it. On the families whose menu offers
// Other Type..., its Custom Paper Type popup shows the paper type in words
// and keeps a typed type in the job's paper and the recently used types,
// in a new process too; Cancel keeps nothing. The box shows the job's
// effective type: a typed type the printer does not list leaves it none,
// and the box then shows its cue, Not specified.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/manager/DataModelManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/kqgui/paper/PaperMenuSheetSupport.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinUser.h"

namespace paper_size_button_sheet_test {

namespace {

using kqguitest::kUserWait;

const char* const kQueues[] = {"OBYC", "DG48", "XALU", "VSJG", "PUKL"};
constexpr char16_t kLabel[] = u"Paper size:";
const char16_t* const kSizes[] = {u"iso-a6", u"iso-a5", u"iso-a4", u"na-legal"};

// The visible button right below the visible "Paper size:" label, or null.
HWND SizeButton(HWND page) {
    for (HWND text : kqguitest::VisibleDescendantsOfClass(page, u"Static")) {
        if (kqguitest::WindowText(text) != kLabel) continue;
        RECT above{};
        GetWindowRect(text, &above);
        for (HWND button : kqguitest::VisibleDescendantsOfClass(page, u"Button")) {
            RECT box{};
            GetWindowRect(button, &box);
            if (box.top >= above.bottom && box.top - above.bottom < 8 && box.left <= above.left + 4) return button;
        }
    }
    return nullptr;
}

}  // namespace

class PaperSizeButtonSheet : public ::testing::TestWithParam<const char*> {};

TEST_P(PaperSizeButtonSheet, AChosenSizeIsNamedOnTheButtonAsTheMenuNamesIt) {
    const char* const queueName = GetParam();
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, 0, queueName);
    DataModelFeatureServices& model = queue.Queue().Model();
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    PlatformResetMenus();
    // The sizes' names as the size menu gives them.
    std::map<std::u16string, std::u16string> names;
    for (const char16_t* keyword : kSizes) {
        const ValueId size(FeatureId(CZString(u"zdrv-media-size-option")), CZString(keyword));
        names[keyword] = model.GetMediaHandlerRef().GetPageSize(size).GetDisplayString().c_str();
    }
    const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
        HWND page = kqguitest::CurrentPage(sheet);
        HWND button = SizeButton(page);
        ASSERT_NE(button, nullptr) << "no paper size button";
        // The menu as the button opens it, dismissed, for its texts.
        PlatformClickButton(button);
        PlatformWaitForIdle(sheet, kUserWait);
        std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
        ASSERT_FALSE(records.empty());
        const std::vector<UINT> ids = records.back().commandIds;
        const std::u16string before = kqguitest::WindowText(button);
        // A size other than the shown one the menu lists (its items are the
        // sizes' values, numbered from 2000), and its name in the menu.
        UINT pick = 0;
        std::u16string wanted;
        for (const char16_t* keyword : kSizes) {
            const ValueId size(FeatureId(CZString(u"zdrv-media-size-option")), CZString(keyword));
            const UINT id = static_cast<UINT>(size.GetValueEnum() % 3000 + 2000);
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
            const std::u16string& name = names.at(keyword);
            if (before == name) continue;
            pick = id;
            wanted = name;
            break;
        }
        ASSERT_NE(pick, 0u) << "the menu lists none of A6, A5, A4, Legal";
        PlatformQueueMenuPick(pick);
        PlatformClickButton(button);
        PlatformWaitForIdle(sheet, kUserWait);
        EXPECT_EQ(kqguitest::WindowText(button), wanted);
        kqguitest::CaptureState(sheet, std::string("paper-size-chosen-") + queueName);
    });
    EXPECT_EQ(user, "");
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, PaperSizeButtonSheet, ::testing::ValuesIn(kQueues),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

namespace {

constexpr int kCustomTypePopup = 58;
constexpr char16_t kCustomTypeTitle[] = u"Custom Paper Type";
constexpr char16_t kTypedType[] = u"Glossy card";

FeatureIdWithContext JobsType() { return kqguitest::KeywordPath({u"media-col", u"media-type"}); }
FeatureIdWithContext RecentTypes() { return kqguitest::KeywordPath({u"zdrv-priv-mru-custom-type"}); }

bool Holds(const std::vector<std::u16string>& list, const std::u16string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The box of the popup replaced by text, as a user types over it.
void TypeOver(HWND popup, HWND box, const char16_t* text) {
    PlatformClick(box);
    PlatformPressKey(box, VK_END);
    for (size_t i = kqguitest::WindowText(box).size(); i > 0; --i) PlatformPressKey(box, VK_BACK);
    PlatformType(box, text);
    PlatformWaitForIdle(popup, kUserWait);
}

// The cue an empty box shows.
std::u16string CueOf(HWND box) {
    WCHAR cue[128] = {};
    SendMessageW(box, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 128);
    return std::u16string(cue);
}

}  // namespace

class CustomPaperTypeSheet : public ::testing::TestWithParam<const char*> {};

TEST_P(CustomPaperTypeSheet, TheTypeShowsInWordsAndATypedTypeIsKeptAfterOkAndInANewProcess) {
    const char* const queueName = GetParam();
    kqguitest::RegisterPrivateFeatures();
    PlatformResetMenus();
    std::u16string shown, shownAgain, typeAfterOk, typeAfterCancel, shownTyped, cueTyped, typeTyped, effectiveTyped;
    std::vector<std::u16string> recentAfterOk, recentAfterCancel;
    std::vector<std::string> beforeCancel, afterCancel;
    bool closedByOk = false, closedByCancel = false;
    std::string file;
    {
        kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, 0, queueName);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            const kqguitest::SheetPaperMenu menu = kqguitest::PaperMenuOf(queue.Manager(), sheet);
            ASSERT_NE(menu.button, nullptr) << "no paper menu";
            ASSERT_TRUE(kqguitest::ChooseFromThePaperMenu(sheet, menu, kqguitest::Reading(u"Labels")))
                << "the paper types list no labels";
            // The type chosen is the box's, in words.
            HWND popup = kqguitest::OpenFromThePaperMenu(sheet, menu, kCustomTypePopup, kCustomTypeTitle);
            ASSERT_NE(popup, nullptr) << "Other Type... opens no popup";
            HWND box = kqguitest::ControlBelow(popup, u"Paper type", u"Edit");
            ASSERT_NE(box, nullptr);
            shown = kqguitest::WindowText(box);
            kqguitest::CaptureState(popup, std::string("custom-type-shown-") + queueName);
            TypeOver(popup, box, kTypedType);
            // The box left: the type is the job's paper's, the effective
            // type falls back to none.
            PlatformPressKey(box, VK_TAB);
            PlatformWaitForIdle(popup, kUserWait);
            shownTyped = kqguitest::WindowText(box);
            cueTyped = CueOf(box);
            kqguitest::UIThreadCall::Run(popup, [&] {
                typeTyped = kqguitest::OptionShown(model, JobsType());
                effectiveTyped = kqguitest::OptionShown(
                    model, kqguitest::KeywordPath({u"zdrv-effective-col", u"media-col", u"media-type"}));
            });
            kqguitest::CaptureState(popup, std::string("custom-type-typed-") + queueName);
            PlatformClick(kqguitest::ControlReading(popup, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            closedByOk = !IsWindow(popup);
            kqguitest::UIThreadCall::Run(sheet, [&] {
                typeAfterOk = kqguitest::OptionShown(model, JobsType());
                recentAfterOk = kqguitest::OptionsOffered(model, RecentTypes());
                beforeCancel = kqguitest::SettingsSnapshot(model);
            });
            // Typed again and cancelled: nothing of it is kept.
            popup = kqguitest::OpenFromThePaperMenu(sheet, menu, kCustomTypePopup, kCustomTypeTitle);
            ASSERT_NE(popup, nullptr);
            box = kqguitest::ControlBelow(popup, u"Paper type", u"Edit");
            ASSERT_NE(box, nullptr);
            shownAgain = kqguitest::WindowText(box);
            TypeOver(popup, box, u"Other7");
            PlatformClick(kqguitest::ControlReading(popup, u"Cancel"));
            PlatformWaitForIdle(sheet, kUserWait);
            closedByCancel = !IsWindow(popup);
            kqguitest::UIThreadCall::Run(sheet, [&] {
                typeAfterCancel = kqguitest::OptionShown(model, JobsType());
                recentAfterCancel = kqguitest::OptionsOffered(model, RecentTypes());
                afterCancel = kqguitest::SettingsSnapshot(model);
            });
        });
        EXPECT_EQ(faults, "");
        file = kqguitest::SettingsFileOf(model);
    }
    EXPECT_EQ(kqguitest::Narrow(shown), "Labels") << "the box shows the type's words";
    EXPECT_EQ(kqguitest::Narrow(typeTyped), kqguitest::Narrow(kTypedType)) << "the job's paper type once typed";
    EXPECT_EQ(kqguitest::Narrow(effectiveTyped), "") << "the effective type of a type the printer does not list";
    EXPECT_EQ(kqguitest::Narrow(shownTyped), "") << "the box shows the effective type";
    EXPECT_EQ(kqguitest::Narrow(cueTyped), "Not specified");
    EXPECT_TRUE(closedByOk);
    EXPECT_EQ(kqguitest::Narrow(typeAfterOk), kqguitest::Narrow(kTypedType)) << "the job's paper type";
    EXPECT_TRUE(Holds(recentAfterOk, kTypedType)) << "the recently used types";
    EXPECT_TRUE(closedByCancel);
    EXPECT_EQ(kqguitest::SnapshotDifference(beforeCancel, afterCancel), "") << "Cancel kept some of its work";
    EXPECT_EQ(typeAfterCancel, typeAfterOk);
    EXPECT_EQ(recentAfterCancel, recentAfterOk);
    EXPECT_NE(file.find("Glossy card"), std::string::npos) << file;
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::UIRuleQueue queue(queueName, nullptr, nullptr, 0, queueName);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::ReadSettingsFile(model, file);
        if (kqguitest::OptionShown(model, JobsType()) != kTypedType) return 10;
        const std::vector<std::u16string> recent = kqguitest::OptionsOffered(model, RecentTypes());
        if (!Holds(recent, kTypedType) || Holds(recent, u"Other7")) return 11;
        return 0;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(TheFamiliesWithOtherType, CustomPaperTypeSheet, ::testing::Values("OBYC", "DG48"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace paper_size_button_sheet_test
