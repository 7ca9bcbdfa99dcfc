// QuillSP's paper page in the common sheet of a seeded queue made from the
// family's shipped product data: its paper name list holds the printer's
// named papers in words, and its paper weight is enabled, at the printer's
// default weight, within the weights the printer takes. Once the paper is
// chosen by name the list names the job's paper, and a name chosen there or
// typed in Advanced Paper... is the job's in a new process, from the
// settings file and from the stores a host keeps (the preferences, then the
// device mode); the paper menu's named papers make a paper of the user's
// without touching the job's, whose colour and type the menu still sets,
// and OK, enabled once a paper is chosen, gives the job that paper; both
// kept, and a new process lists the user's paper. The list's Refresh asks
// the data model for the printer's papers again.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/kqgui/paper/PaperMenuSheetSupport.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "utilities/observermanager/IObserver.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "platform/controls/WinListView.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinUpDown.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinUser.h"

namespace named_paper_and_weight_sheet_test {

namespace {

using kqguitest::kUserWait;

constexpr char kQueue[] = "XALU";

// The up-down control beside box, or null.
HWND UpDownBeside(HWND page, HWND box) {
    RECT edit{};
    GetWindowRect(box, &edit);
    for (HWND arrows : kqguitest::DescendantsOfClass(page, UPDOWN_CLASSW)) {
        RECT r{};
        GetWindowRect(arrows, &r);
        if (IsWindowVisible(arrows) && r.top < edit.bottom && r.bottom > edit.top && r.left >= edit.right - 2 &&
            r.left - edit.right < 8)
            return arrows;
    }
    return nullptr;
}

constexpr int kNamedPapersPopup = 50;
constexpr int kAdvancedPaperPopup = 47;
// The printer's named paper the tests choose, by its words and keyword.
constexpr char16_t kPaperWords[] = u"Letter, white";
constexpr char16_t kPaperKeyword[] = u"na-letter-white";

// The visible button of window reading caption, enabled or not; null when none.
HWND ButtonReading(HWND window, const char16_t* caption) {
    for (HWND button : kqguitest::DescendantsOfClass(window, u"Button"))
        if (IsWindowVisible(button) && kqguitest::WindowText(button) == caption) return button;
    return nullptr;
}

// The combo box's entry reading text chosen as a user chooses it; false
// when it lists none.
bool ChooseEntry(HWND window, HWND combo, const char16_t* text) {
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (kqguitest::ComboItemText(combo, i) != text) continue;
        PlatformChooseItem(combo, static_cast<int>(i));
        PlatformWaitForIdle(window, kUserWait);
        return true;
    }
    return false;
}

// The check box of window captioned caption ticked, as a user ticks it.
void Tick(HWND window, const char16_t* caption) {
    HWND box = ButtonReading(window, caption);
    ASSERT_NE(box, nullptr) << kqguitest::Narrow(caption);
    if (SendMessageW(box, BM_GETCHECK, 0, 0) != BST_CHECKED) PlatformClickButton(box);
    PlatformWaitForIdle(window, kUserWait);
}

FeatureIdWithContext Job(const char16_t* keyword) { return kqguitest::KeywordPath({keyword}); }

bool ByName(FeatureServices& features) {
    bool value = false;
    features.GetBooleanFeature(Job(u"zdrv-use-media-by-name")).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}

std::unique_ptr<AttributeBytesListTranslator> PreferencesOf(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_USER_PREFERENCE_FEATURES,
                                                 DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
}

// The visible list view of window; null when none.
HWND RowsOf(HWND window) {
    HWND rows = nullptr;
    for (HWND list : kqguitest::DescendantsOfClass(window, u"SysListView32"))
        if (IsWindowVisible(list)) rows = list;
    return rows;
}

// The first column's text of each row of the list view.
std::vector<std::u16string> RowNames(HWND list) {
    std::vector<std::u16string> names;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        WCHAR text[260] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 260;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        names.emplace_back(text);
    }
    return names;
}

}  // namespace

TEST(NamedPaperAndWeightSheet, TheNamedPapersAreListedAndTheWeightIsEnabledWithinThePrintersWeights) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    std::vector<std::u16string> names;
    bool weightEnabled = false;
    std::u16string weight;
    int lowest = 0, highest = 0;
    bool arrowsFound = false;
    const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
        HWND page = kqguitest::CurrentPage(sheet);
        kqguitest::CaptureState(sheet, "paper-page");
        if (HWND list = kqguitest::ControlBelow(page, u"Paper name:", u"ComboBox")) {
            const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) names.push_back(kqguitest::ComboItemText(list, i));
        }
        if (HWND box = kqguitest::ControlBelow(page, u"Paper weight (g/m\u00b2):", u"Edit")) {
            weightEnabled = IsWindowEnabled(box) != FALSE;
            weight = kqguitest::WindowText(box);
            if (HWND arrows = UpDownBeside(page, box)) {
                arrowsFound = true;
                SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lowest), reinterpret_cast<LPARAM>(&highest));
            }
        }
    });
    EXPECT_EQ(user, "");
    EXPECT_EQ(names.size(), 9u);
    EXPECT_NE(std::find(names.begin(), names.end(), u"Letter, white"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), u"A4, white"), names.end());
    EXPECT_TRUE(weightEnabled);
    EXPECT_EQ(weight, u"75");
    EXPECT_TRUE(arrowsFound);
    EXPECT_EQ(lowest, 56);
    EXPECT_EQ(highest, 200);
}

namespace {

// A paper chosen by name: from the paper page's list, or typed in Advanced
// Paper...'s box.
struct ByNameCase {
    const char* name;
    const char16_t* words;    // chosen or typed
    const char16_t* keyword;  // the name's value in the job
    bool typed;
};

void PrintTo(const ByNameCase& given, std::ostream* out) { *out << given.name; }

const ByNameCase kByNameCases[] = {
    {"ChosenFromTheList", kPaperWords, kPaperKeyword, false},
    {"TypedInAdvancedPaper", u"Tour7", u"Tour7", true},
};

// The box below label replaced by text, as a user types over it.
void TypeBelow(HWND window, const char16_t* label, const char16_t* text) {
    HWND box = kqguitest::ControlBelow(window, label, u"Edit");
    ASSERT_NE(box, nullptr) << kqguitest::Narrow(label);
    PlatformClick(box);
    PlatformPressKey(box, VK_END);
    for (size_t i = kqguitest::WindowText(box).size(); i > 0; --i) PlatformPressKey(box, VK_BACK);
    PlatformType(box, text);
    PlatformWaitForIdle(window, kUserWait);
}

// 0 when the job's paper is the one of keyword, by name; else what is not.
int ThePaperByName(FeatureServices& model, const char16_t* keyword) {
    if (kqguitest::OptionShown(model, Job(u"zdrv-media-or-media-key-name")) != keyword) return 1;
    if (kqguitest::OptionShown(model, Job(u"media")) != keyword) return 2;
    return ByName(model) ? 0 : 3;
}

class PaperByNameSheet : public ::testing::TestWithParam<ByNameCase> {};

// Choosing by name (Advanced Paper...) enables the paper name list; the
// paper chosen there, or the name typed in Advanced Paper..., is the job's,
// by name, in a new process that reads the settings file, and in one that
// reads the host's stores.
TEST_P(PaperByNameSheet, ThePaperChosenByNameIsTheJobsInANewProcess) {
    const ByNameCase& given = GetParam();
    kqguitest::RegisterPrivateFeatures();
    PlatformResetMenus();
    bool enabledAtFirst = true, enabledByName = false, chosen = false;
    int after = -1;
    std::string file;
    kqguitest::HostStores stores;
    {
        kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND page = kqguitest::CurrentPage(sheet);
            HWND list = kqguitest::ControlBelow(page, u"Paper name:", u"ComboBox");
            ASSERT_NE(list, nullptr);
            enabledAtFirst = IsWindowEnabled(list) != FALSE;
            const kqguitest::SheetPaperMenu menu = kqguitest::PaperMenuOf(queue.Manager(), sheet);
            ASSERT_NE(menu.button, nullptr);
            HWND popup = kqguitest::OpenFromThePaperMenu(sheet, menu, kAdvancedPaperPopup, u"Paper");
            ASSERT_NE(popup, nullptr) << "Advanced Paper... opens no popup";
            Tick(popup, u"Choose paper by name");
            if (given.typed) TypeBelow(popup, u"Paper name", given.words);
            PlatformClick(kqguitest::ControlReading(popup, u"OK"));
            PlatformWaitForIdle(sheet, kUserWait);
            ASSERT_FALSE(IsWindow(popup));
            enabledByName = IsWindowEnabled(list) != FALSE;
            chosen = given.typed || ChooseEntry(sheet, list, given.words);
            kqguitest::CaptureState(sheet, std::string("paper-by-name-") + given.name);
            kqguitest::UIThreadCall::Run(sheet, [&] { after = ThePaperByName(model, given.keyword); });
        });
        EXPECT_EQ(faults, "");
        file = kqguitest::SettingsFileOf(model);
        stores = kqguitest::HostStoresOf(model);
    }
    EXPECT_FALSE(enabledAtFirst) << "the paper is chosen by its attributes";
    EXPECT_TRUE(enabledByName);
    ASSERT_TRUE(chosen) << "the list names no " << kqguitest::Narrow(given.words);
    EXPECT_EQ(after, 0) << "the job's paper";
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        {
            kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
            kqguitest::ReadSettingsFile(queue.Queue().Model(), file);
            if (const int wrong = ThePaperByName(queue.Queue().Model(), given.keyword)) return 10 + wrong;
        }
        kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
        kqguitest::ReadHostStores(queue.Queue().Model(), stores);
        if (const int wrong = ThePaperByName(queue.Queue().Model(), given.keyword)) return 20 + wrong;
        return 0;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
}

INSTANTIATE_TEST_SUITE_P(BothWays, PaperByNameSheet, ::testing::ValuesIn(kByNameCases),
                         [](const ::testing::TestParamInfo<ByNameCase>& info) { return std::string(info.param.name); });

}  // namespace

// The paper menu's Named Papers...: OK waits for a paper to be chosen. In
// the user's list New... makes a paper of the user's (chosen by name in the
// dialog) and leaves the job's paper as it was, whose colour and type the
// menu's entries still set; the paper chosen in the list and OK give the
// job that paper, by name. A new process has the job's paper and shows the
// user's list with the paper in it.
TEST(NamedPaperAndWeightSheet, TheNamedPapersOkGivesTheJobTheChosenPaperAndANewPaperLeavesTheJobsPaper) {
    kqguitest::RegisterPrivateFeatures();
    PlatformResetMenus();
    bool okWithoutPaper = true, newClosed = false, okWithPaper = false, closedByOk = false;
    bool byNameAfterNew = true;
    std::u16string nameAfterNew, colourAfter, typeAfter, nameAfterOk, listAfterOk;
    bool byNameAfterOk = false;
    int rows = 0;
    std::string file;
    AttributeBytesRawList preferences;
    {
        kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
        DataModelFeatureServices& model = queue.Queue().Model();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            const kqguitest::SheetPaperMenu menu = kqguitest::PaperMenuOf(queue.Manager(), sheet);
            ASSERT_NE(menu.button, nullptr);
            HWND popup = kqguitest::OpenFromThePaperMenu(sheet, menu, kNamedPapersPopup, u"Named Paper List");
            ASSERT_NE(popup, nullptr) << "Named Papers... opens no popup";
            HWND ok = ButtonReading(popup, u"OK");
            ASSERT_NE(ok, nullptr);
            okWithoutPaper = IsWindowEnabled(ok) != FALSE;
            HWND lists = kqguitest::ControlBelow(popup, u"Named papers", u"ComboBox");
            ASSERT_NE(lists, nullptr);
            ASSERT_TRUE(ChooseEntry(popup, lists, u"My list"));
            PlatformClick(kqguitest::ControlReading(popup, u"New..."));
            HWND paper = PlatformWaitForWindow(nullptr, u"#32770", u"New Named Paper", -1, kUserWait);
            ASSERT_NE(paper, nullptr) << "New... opens no popup";
            PlatformWaitForIdle(paper, kUserWait);
            HWND name = kqguitest::ControlBelow(paper, u"Paper name", u"ComboBox");
            ASSERT_NE(name, nullptr);
            ASSERT_TRUE(ChooseEntry(paper, name, kPaperWords));
            Tick(paper, u"Choose paper by name");
            kqguitest::CaptureState(paper, "new-named-paper");
            PlatformClick(kqguitest::ControlReading(paper, u"OK"));
            PlatformWaitForIdle(popup, kUserWait);
            newClosed = !IsWindow(paper);
            kqguitest::UIThreadCall::Run(popup, [&] {
                byNameAfterNew = ByName(model);
                nameAfterNew = kqguitest::OptionShown(model, Job(u"zdrv-media-or-media-key-name"));
            });
            PlatformClick(kqguitest::ControlReading(popup, u"Cancel"));
            PlatformWaitForIdle(sheet, kUserWait);
            ASSERT_FALSE(IsWindow(popup));
            // The job's paper is still chosen by its attributes.
            ASSERT_TRUE(kqguitest::ChooseFromThePaperMenu(sheet, menu, kqguitest::Reading(u"Pink")));
            ASSERT_TRUE(kqguitest::ChooseFromThePaperMenu(sheet, menu, kqguitest::Reading(u"Cardstock")));
            kqguitest::UIThreadCall::Run(sheet, [&] {
                colourAfter = kqguitest::OptionShown(model, kqguitest::KeywordPath({u"media-col", u"media-color"}));
                typeAfter = kqguitest::OptionShown(
                    model, kqguitest::KeywordPath({u"zdrv-effective-col", u"media-col", u"media-type"}));
            });
            // The user's paper chosen in the list, then OK.
            popup = kqguitest::OpenFromThePaperMenu(sheet, menu, kNamedPapersPopup, u"Named Paper List");
            ASSERT_NE(popup, nullptr);
            HWND rowsList = RowsOf(popup);
            ASSERT_NE(rowsList, nullptr);
            rows = static_cast<int>(SendMessageW(rowsList, LVM_GETITEMCOUNT, 0, 0));
            RECT row{LVIR_LABEL, 0, 0, 0};
            SendMessageW(rowsList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
            ASSERT_TRUE(PlatformClickListView(rowsList, POINT{row.left + 5, (row.top + row.bottom) / 2}));
            PlatformWaitForIdle(popup, kUserWait);
            kqguitest::CaptureState(popup, "named-paper-chosen");
            ok = ButtonReading(popup, u"OK");
            okWithPaper = ok != nullptr && IsWindowEnabled(ok) != FALSE;
            if (okWithPaper) PlatformClick(ok);
            PlatformWaitForIdle(sheet, kUserWait);
            closedByOk = !IsWindow(popup);
            if (!closedByOk) PlatformClick(kqguitest::ControlReading(popup, u"Cancel"));
            kqguitest::UIThreadCall::Run(sheet, [&] {
                nameAfterOk = kqguitest::OptionShown(model, Job(u"zdrv-media-or-media-key-name"));
                byNameAfterOk = ByName(model);
                listAfterOk = kqguitest::OptionShown(model, Job(u"zdrv-active-named-paper-list"));
            });
        });
        EXPECT_EQ(faults, "");
        file = kqguitest::SettingsFileOf(model);
        preferences = PreferencesOf(model)->ExportSettings();
    }
    EXPECT_FALSE(okWithoutPaper) << "OK before a paper is chosen";
    EXPECT_TRUE(newClosed);
    EXPECT_FALSE(byNameAfterNew) << "the new paper's choice by name went to the job";
    EXPECT_EQ(kqguitest::Narrow(nameAfterNew), "") << "the new paper's name went to the job";
    EXPECT_EQ(kqguitest::Narrow(colourAfter), "pink") << "the menu's colour";
    EXPECT_EQ(kqguitest::Narrow(typeAfter), "cardstock") << "the menu's type";
    EXPECT_EQ(rows, 1) << "the user's list holds the new paper";
    EXPECT_TRUE(okWithPaper);
    EXPECT_TRUE(closedByOk);
    EXPECT_EQ(kqguitest::Narrow(nameAfterOk), kqguitest::Narrow(kPaperKeyword)) << "the job's paper";
    EXPECT_TRUE(byNameAfterOk);
    EXPECT_EQ(kqguitest::Narrow(listAfterOk), "named-paper-user");
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        PlatformResetMenus();
        kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
        DataModelFeatureServices& model = queue.Queue().Model();
        PreferencesOf(model)->ImportSettings(preferences, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                             AttributeTranslator::E_ACTION_REPLACE);
        if (kqguitest::OptionShown(model, Job(u"zdrv-active-named-paper-list")) != u"named-paper-user") return 10;
        kqguitest::ReadSettingsFile(model, file);
        if (kqguitest::OptionShown(model, Job(u"zdrv-media-or-media-key-name")) != kPaperKeyword || !ByName(model))
            return 11;
        // The user's paper, read from the user's papers, is a row of the
        // named paper list, which shows the user's list.
        std::u16string list;
        std::vector<std::u16string> names;
        kqguitest::CommonSheetRun again{&queue.Manager(), &model, &queue.Queue().Strings()};
        const std::string user = kqguitest::RunCommonSheetThenCancel(again, [&](HWND sheet) {
            const kqguitest::SheetPaperMenu menu = kqguitest::PaperMenuOf(queue.Manager(), sheet);
            if (menu.button == nullptr) return;
            HWND popup = kqguitest::OpenFromThePaperMenu(sheet, menu, kNamedPapersPopup, u"Named Paper List");
            if (popup == nullptr) return;
            if (HWND lists = kqguitest::ControlBelow(popup, u"Named papers", u"ComboBox"))
                list = kqguitest::ComboShown(lists);
            if (HWND rows = RowsOf(popup)) names = RowNames(rows);
            PlatformClick(kqguitest::ControlReading(popup, u"Cancel"));
            PlatformWaitForIdle(sheet, kUserWait);
        });
        if (!user.empty() || list != u"My list") return 12;
        return names == std::vector<std::u16string>{kPaperWords} ? 0 : 13;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0});
}

namespace {

// Counts the data model's requests to refresh the named papers.
class RefreshRequests : public IObserver {
public:
    explicit RefreshRequests(FeatureServices& services) {
        services.RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_NAMED_PAPER_REFRESH), 26022);
    }
    void ProcessNotification(const INotification&, unsigned) override { ++count; }
    int count = 0;
};

}  // namespace

// The named paper list on the printer's list: Refresh asks the data model
// for the printer's papers again and shows no box; the list stays open
// with the printer's papers (none here: no printer address to fetch from).
TEST(NamedPaperAndWeightSheet, TheNamedPaperListsRefreshAsksForThePrintersPapersAgain) {
    kqguitest::RegisterPrivateFeatures();
    PlatformResetMenus();
    PlatformResetMessageBoxes();
    kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
    DataModelFeatureServices& model = queue.Queue().Model();
    RefreshRequests requests(model);
    std::u16string list;
    std::vector<std::u16string> before, after;
    bool found = false, open = false;
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    const std::string user = kqguitest::RunCommonSheetThenCancel(run, [&](HWND sheet) {
        const kqguitest::SheetPaperMenu menu = kqguitest::PaperMenuOf(queue.Manager(), sheet);
        ASSERT_NE(menu.button, nullptr);
        HWND popup = kqguitest::OpenFromThePaperMenu(sheet, menu, kNamedPapersPopup, u"Named Paper List");
        ASSERT_NE(popup, nullptr) << "Named Papers... opens no popup";
        HWND lists = kqguitest::ControlBelow(popup, u"Named papers", u"ComboBox");
        ASSERT_NE(lists, nullptr);
        list = kqguitest::ComboShown(lists);
        HWND rows = RowsOf(popup);
        ASSERT_NE(rows, nullptr);
        before = RowNames(rows);
        HWND refresh = kqguitest::ControlReading(popup, u"Refresh");
        found = refresh != nullptr;
        if (found) PlatformClick(refresh);
        PlatformWaitForIdle(popup, kUserWait);
        open = IsWindow(popup) != FALSE;
        if (!open) return;
        after = RowNames(RowsOf(popup));
        kqguitest::CaptureState(popup, "named-paper-list-refreshed");
        PlatformClick(kqguitest::ControlReading(popup, u"Cancel"));
        PlatformWaitForIdle(sheet, kUserWait);
    });
    EXPECT_EQ(user, "");
    EXPECT_EQ(kqguitest::Narrow(list), "Printer's list");
    ASSERT_TRUE(found) << "no Refresh on the printer's list";
    EXPECT_EQ(requests.count, 1);
    std::string boxes;
    for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) boxes += kqguitest::Narrow(box.text) + "\n";
    EXPECT_EQ(boxes, "");
    EXPECT_TRUE(open);
    EXPECT_EQ(after, before) << "the printer's papers";
}

}  // namespace named_paper_and_weight_sheet_test
