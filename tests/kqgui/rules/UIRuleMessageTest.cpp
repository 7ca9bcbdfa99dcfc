// The UI rule rows that refuse a value or disable a control with an
// info-button message, on a seeded queue of their family: with the row's
// trigger brought about, the refused values or the disabled control carry
// the message's text; on the queue's sheet, the info buttons by the
// disabled controls show it in their tips to a user who presses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/state/InterpretedState.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/manager/DataModelManager.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinUser.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace ui_rule_message_test {

namespace {

FeatureIdWithContext At(std::initializer_list<const char*> keywords) {
    FeatureIdWithContext path;
    for (const char* k : keywords) path.PushFeature(FeatureId(CZString(k)));
    return path;
}

std::string Narrow(const CZString& text) { return std::string(text.c_str(), text.c_str() + text.GetLength()); }

// One rule row: its queue, how its trigger is brought about, the control it
// disables (no values) or the values it refuses, and its message.
struct Row {
    const char* member;
    const char* row;
    const char* queue;
    std::function<void(kqrules::DeviceRuleQueue&)> trigger;
    std::vector<const char*> target;
    std::vector<const char*> refused;
    unsigned message;
};

std::function<void(kqrules::DeviceRuleQueue&)> Choose(std::initializer_list<const char*> path, const char* value) {
    FeatureIdWithContext at = At(path);
    return [at, value](kqrules::DeviceRuleQueue& queue) {
        EXPECT_TRUE(queue.Services().IsFeatureSupported(at, false)) << "the queue does not offer the trigger";
        if (queue.Option(at) != value) queue.Set(at, value);
        EXPECT_EQ(queue.Option(at), value) << "the queue does not keep the trigger's value";
    };
}

std::function<void(kqrules::DeviceRuleQueue&)> Turn(const char* feature, bool on) {
    return [feature, on](kqrules::DeviceRuleQueue& queue) {
        EXPECT_TRUE(queue.Services().IsFeatureSupported(At({feature}), false)) << "the queue does not offer the trigger";
        bool now = !on;
        if (!queue.Services().GetBooleanFeature(At({feature})).GetValue(now) || now != on)
            queue.Services().GetBooleanFeature(At({feature})).SetValue(on);
        now = !on;
        EXPECT_TRUE(queue.Services().GetBooleanFeature(At({feature})).GetValue(now) && now == on)
            << "the queue does not take the trigger's value";
    };
}

// The trigger written as a user's change is: in a transaction, closed.
void Write(kqrules::DeviceRuleQueue& queue, const std::function<void(kqrules::DeviceRuleQueue&)>& trigger) {
    std::unique_ptr<TransactionRef> transaction = queue.Model().GetOpenTransactionRef();
    trigger(queue);
    transaction->Close(true);
    trigger(queue);
}

const Row kRows[] = {
    {"AddSpecialPagesListUIConstraints",
     "16",
     "DG48",
     Choose({"zdrv-page-layout"}, "2-up"),
     {"zdrv-priv-ui-special-pages-button-exceptions"},
     {},
     1671},
    {"AddSpecialPagesListUIConstraints",
     "17",
     "XALU",
     Choose({"zdrv-page-layout"}, "4-up"),
     {"zdrv-priv-ui-special-pages-button-inserts"},
     {},
     1670},
    {"AddSpecialPagesListUIConstraints",
     "18",
     "DG48",
     Turn("zdrv-booklet", true),
     {"zdrv-priv-ui-special-pages-button-exceptions"},
     {},
     15102},
    {"AddSpecialPagesListUIConstraints",
     "19",
     "XALU",
     Turn("zdrv-booklet", true),
     {"zdrv-priv-ui-special-pages-button-inserts"},
     {},
     15101},
    {"AddPaperInfoAndTrayUIConstraints",
     "2",
     "OBYC",
     Choose({"media-col", "tray-feed"}, "manual"),
     {"zdrv-priv-ui-paper-info-button"},
     {},
     11023},
    {"AddPaperInfoAndTrayUIConstraints",
     "4",
     "VSJG",
     Choose({"zdrv-job-type"}, "fax"),
     {"zdrv-priv-ui-paper-info-button"},
     {},
     15000},
    {"AddQuillSPUIConstraints",
     "86",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-finishing-summery"},
     {},
     15032},
    {"AddQuillSPUIConstraints",
     "87",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-color-summery"},
     {},
     15036},
    {"AddQuillSPUIConstraints",
     "88",
     "763N",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-highlight-color-summery"},
     {},
     15036},
    {"AddQuillSPUIConstraints",
     "89",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-image-shift-summery"},
     {},
     15040},
    {"AddQuillSPUIConstraints",
     "90",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-special-pages-state"},
     {},
     15035},
    {"AddQuillSPUIConstraints",
     "91",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-special-pages-button-covers"},
     {},
     15035},
    {"AddQuillSPUIConstraints",
     "92",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-special-pages-button-inserts"},
     {},
     15035},
    {"AddQuillSPUIConstraints",
     "93",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-special-pages-button-exceptions"},
     {},
     15035},
    {"AddQuillSPUIConstraints",
     "97",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"forms-col", "form-name"},
     {},
     15042},
    {"AddQuillSPUIConstraints",
     "98",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-paper-info-button"},
     {},
     15080},
    {"AddQuillSPUIConstraints",
     "132",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-job-name"},
     {},
     15043},
    {"AddQuillSPUIConstraints",
     "134",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-sender-name"},
     {},
     15043},
    {"AddQuillSPUIConstraints",
     "136",
     "XALU",
     Choose({"zdrv-send-zelor-job-ticket"}, "Off"),
     {"zdrv-priv-ui-recipient-name"},
     {},
     15043},
    {"AddQuillSPBocUIConstraints",
     "14",
     "BOC",
     Choose({"media-col", "media-type"}, "envelope"),
     {"sides"},
     {"two-sided-long-edge", "two-sided-short-edge"},
     1639},
    {"AddFamilyDependentUIConstraints",
     "4",
     "PUKL",
     Turn("zdrv-booklet", true),
     {"zdrv-cover-options"},
     {"cover-front-only", "cover-back-only"},
     15103},
    {"AddFamilyDependentUIConstraints",
     "12",
     "OBYC",
     Turn("zdrv-booklet", true),
     {"zdrv-cover-options"},
     {"cover-front-only", "cover-back-only", "cover-both-different"},
     15104},
    {"AddFamilyDependentUIConstraints",
     "12",
     "DG48",
     Turn("zdrv-booklet", true),
     {"zdrv-cover-options"},
     {"cover-front-only", "cover-back-only", "cover-both-different"},
     15103},
    {"IntegrateLanFaxSourceData",
     "43",
     "OBYC",
     Choose({"zdrv-job-type"}, "fax"),
     {"zdrv-priv-ui-finishing-summary"},
     {},
     15005},
    {"IntegrateLanFaxSourceData",
     "45",
     "OBYC",
     Choose({"zdrv-job-type"}, "fax"),
     {"zdrv-priv-ui-special-pages-state"},
     {},
     15007},
    {"IntegrateLanFaxSourceData",
     "46",
     "OBYC",
     Choose({"zdrv-job-type"}, "fax"),
     {"zdrv-priv-ui-special-pages-button-covers"},
     {},
     15007},
};

// The rows with a message this table leaves out, and why.
struct Left {
    const char* member;
    std::vector<const char*> rows;
    const char* reason;
};

const Left kLeft[] = {
    {"AddOstrelLineDNJBUIConstraints",
     {"3", "12", "13", "14", "15", "16", "17", "18", "19"},
     "no seeded queue of the product line"},
    {"AddOstrelLineDRKXUIConstraints", {"4"}, "no seeded queue of the product line"},
    {"AddOstrelLineDR83UIConstraints", {"3", "5", "6"}, "no seeded queue of the product line"},
    {"AddOstrelLineDS83UIConstraints", {"3"}, "no seeded queue of the product line"},
    {"AddCaldrisVBUEFinishingUIConstraints", {"10"}, "no seeded queue of the product line"},
    {"AddOstrelLineDG48UIConstraints", {"3"}, "a cover's own paper size, set in the covers popup's cover record"},
    {"AddFamilyDependentUIConstraints",
     {"2", "3", "7", "8"},
     "no shipped family's product data offers a booklet-maker finishing"},
    {"AddFamilyDependentUIConstraints", {"5", "13"}, "a cover record's cover type, set in the covers popup"},
    {"AddPaperInfoAndTrayUIConstraints",
     {"1", "3"},
     "the advanced paper state and paper mismatch are worked out by the paper "
     "page, not chosen"},
    {"AddQuillSPUIConstraints",
     {"25", "26", "27", "28", "29", "30"},
     "the named paper editor's properties the printer does not report; the "
     "editor is a popup of the paper page"},
    {"IntegrateLanFaxSourceData",
     {"29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "47", "48"},
     "the fax job type: the same trigger as the rows above, its other targets"},
};

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    return cells;
}

// Every row of the UI rule tables whose options carry an info-button
// message is in the table above or left out with its reason.
TEST(UIRuleMessageRowsTest, EveryRowWithAMessageIsCheckedOrLeftOutWithItsReason) {
    std::set<std::string> named;
    for (const Row& row : kRows) named.insert(std::string(row.member) + " " + row.row);
    for (const Left& left : kLeft) {
        ASSERT_NE(std::string(left.reason), "");
        for (const char* row : left.rows)
            EXPECT_TRUE(named.insert(std::string(left.member) + " " + row).second)
                << left.member << " " << row << " is both checked and left out";
    }
    std::set<std::string> carrying;
    for (const auto& entry : std::filesystem::directory_iterator(KQ_UI_RULES_DIR)) {
        const std::string member = entry.path().stem().string();
        if (entry.path().extension() != ".tsv" || member == "members" || member == "gates" || member == "cases" ||
            member == "endtoend")
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const std::vector<std::string> cells = Cells(line);
            if (cells.size() < 5 || cells[4].find("info-button message") == std::string::npos) continue;
            carrying.insert(member + " " + cells[0]);
            EXPECT_EQ(named.count(member + " " + cells[0]), 1u) << member << ".tsv row " << cells[0];
        }
    }
    for (const std::string& row : named) EXPECT_EQ(carrying.count(row), 1u) << row << " carries no message";
}

class UIRuleMessageTest : public ::testing::TestWithParam<Row> {};

// Off: the seeded queues made from the shipped product data do not offer
// most triggers (the job ticket, page layout, booklet but on PUKL, tray
// feed, the fax job type), so their rows never act; the offer expectation
// in Choose and Turn names each.
TEST_P(UIRuleMessageTest, DISABLED_TheRefusedChoiceCarriesTheRowsMessage) {
    const Row& row = GetParam();
    kqguitest::UIRuleQueue ui(row.queue);
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    const std::string message = Narrow(TextResourceLoader::LoadStringW(row.message));
    ASSERT_FALSE(message.empty()) << "message " << row.message << " has no text";
    Write(queue, row.trigger);
    FeatureIdWithContext target;
    for (const char* k : row.target) target.PushFeature(FeatureId(CZString(k)));
    if (row.refused.empty()) {
        std::shared_ptr<InterpretedState> state = queue.States().GetInterpretedState(target);
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->IsDisabled());
        const std::string shown = Narrow(state->HasCbrBtnMsg() ? state->GetCbrBtnMsg() : state->GetInfoBtnMsg());
        EXPECT_NE(shown.find(message), std::string::npos)
            << "shown: \"" << shown << "\"\nwanted: \"" << message << "\"";
    } else {
        kqrules::OptionStates states = queue.States(target, row.refused);
        EXPECT_EQ(states.disabled.size(), row.refused.size());
        EXPECT_NE(states.info.find(message), std::string::npos)
            << "shown: \"" << states.info << "\"\nwanted: \"" << message << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, UIRuleMessageTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.member) + "_" + info.param.row + "_" + info.param.queue;
                         });

constexpr int kFirstInfoButtonId = 60000;
using kqguitest::kUserWait;

std::u16string TextOf(HWND window) {
    WCHAR text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

std::vector<HWND> InfoButtons(HWND page) {
    std::vector<HWND> found;
    EnumChildWindows(
        page,
        [](HWND child, LPARAM data) -> BOOL {
            if (GetDlgCtrlID(child) >= kFirstInfoButtonId && IsWindowVisible(child) &&
                (GetWindowLongW(child, GWL_STYLE) & BS_OWNERDRAW) == BS_OWNERDRAW)
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The tooltip window that shows a tip now; null when none does.
HWND ShownTip() {
    HWND shown = nullptr;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            WCHAR name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::u16string(name) != u"tooltips_class32" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// Waits, a bounded number of looks, for a tip to show (or for none).
HWND WaitForTip(HWND sheet, bool shown) {
    for (int i = 0; i < 500; ++i) {
        PlatformWaitForIdle(sheet, kUserWait);
        HWND tip = ShownTip();
        if ((tip != nullptr) == shown) return tip;
        Sleep(10);
    }
    return nullptr;
}

int TabCount(HWND sheet) {
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    return tabs != nullptr ? static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
}

// Every page of the sheet in turn, each info button on it pressed with the
// mouse and rested on: the texts of the tips, a picture of the first of each
// page's tips.
std::vector<std::u16string> EveryTip(HWND sheet, const std::string& picture) {
    std::vector<std::u16string> tips;
    const int pages = TabCount(sheet);
    for (int i = 0; i < pages; ++i) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        if (page == nullptr) continue;
        bool pictured = false;
        for (HWND button : InfoButtons(page)) {
            const POINT middle{8, 8};
            PlatformMoveMouse(button, middle);
            PlatformClick(button, &middle);
            PlatformWaitForIdle(sheet, kUserWait);
            PlatformMoveMouse(button, POINT{9, 9});
            HWND tip = WaitForTip(sheet, true);
            if (tip == nullptr) {
                tips.push_back(u"(no tip)");
                continue;
            }
            tips.push_back(TextOf(tip));
            if (!pictured) kqguitest::CaptureState(sheet, picture + "-page" + std::to_string(i + 1));
            pictured = true;
            PlatformMoveMouse(page, POINT{2, 2});
            WaitForTip(sheet, false);
        }
    }
    return tips;
}

// The rows whose disabled controls stand on the sheet's pages, by queue.
struct SheetCase {
    const char* queue;
    std::function<void(kqrules::DeviceRuleQueue&)> trigger;
    std::vector<unsigned> messages;
};

const SheetCase kSheetCases[] = {
    {"XALU", Choose({"zdrv-send-zelor-job-ticket"}, "Off"), {15032, 15036, 15040, 15035, 15080, 15043}},
};

class UIRuleMessageSheetTest : public ::testing::TestWithParam<SheetCase> {};

// Off: XALU does not offer the job ticket (the table above).
TEST_P(UIRuleMessageSheetTest, DISABLED_TheInfoButtonsTipsShowTheRowsMessages) {
    const SheetCase& sheetCase = GetParam();
    kqguitest::UIRuleQueue ui(sheetCase.queue);
    Write(ui.Queue(), sheetCase.trigger);
    std::vector<std::u16string> tips;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kUserWait * 2);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(sheet, kUserWait));
            tips = EveryTip(sheet, std::string("tips-") + sheetCase.queue);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        120000);
    EXPECT_FALSE(ui.Manager().runAsPropertySheet(ui.Queue().Model(), ui.Queue().Strings(), nullptr));
    EXPECT_EQ(user.Finish(), "");
    std::string seen;
    for (const std::u16string& tip : tips) seen += "\n  \"" + kqguitest::Narrow(tip) + "\"";
    for (unsigned id : sheetCase.messages) {
        const std::u16string message = TextResourceLoader::LoadStringW(id).c_str();
        ASSERT_FALSE(message.empty()) << id;
        EXPECT_TRUE(std::any_of(tips.begin(), tips.end(),
                                [&](const std::u16string& tip) { return tip.find(message) != std::u16string::npos; }))
            << "no tip shows message " << id << " \"" << kqguitest::Narrow(message) << "\"; the tips:" << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Queues, UIRuleMessageSheetTest, ::testing::ValuesIn(kSheetCases),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.queue); });

}  // namespace

}  // namespace ui_rule_message_test
