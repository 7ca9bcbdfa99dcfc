// The UI rule rows that refuse a value or disable a control with an
// info-button message, on a seeded queue of their family made from its
// shipped product data: with the row's trigger brought about, the refused
// values or the disabled control carry the message's text; on the queue's
// sheet, once the user has brought the trigger about through its controls,
// the info buttons by the refused controls show it in their tips to a user
// who presses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"
#include "platform/controls/WinTreeView.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinUser.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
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
    {"AddQuillSPUIConstraints",
     {"87", "88"},
     "a queue made from the shipped QuillSP data does not offer the colour and highlight-colour "
     "summaries the rows disable"},
    {"AddQuillSPUIConstraints",
     {"97"},
     "the shipped QuillSP data offers no stored forms (`forms-col`)"},
    {"AddQuillSPBocUIConstraints", {"14"}, "the shipped QuillSP data offers no envelope paper type"},
    {"AddFamilyDependentUIConstraints",
     {"4", "12"},
     "no shipped family's product data offers covers (`zdrv-cover-options`), the choice the rows refuse"},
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
    {"AddFamilyDependentUIConstraints",
     {"5", "13"},
     "a cover record's cover type, set in the covers popup, which no shipped family's data offers"},
    {"AddPaperInfoAndTrayUIConstraints",
     {"2"},
     "a tray fed by hand is a tray the printer reports with a manual feed (its tray list); no shipped "
     "family's product data reports one"},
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
            // A message given by its number has words in the language table.
            const std::string marker = "info-button message ";
            const std::size_t at = cells[4].find(marker) + marker.size();
            if (at < cells[4].size() && std::isdigit(static_cast<unsigned char>(cells[4][at])) != 0) {
                const unsigned number = static_cast<unsigned>(std::stoul(cells[4].substr(at)));
                EXPECT_FALSE(TextResourceLoader::LoadStringW(number).IsEmpty())
                    << member << ".tsv row " << cells[0] << ": message " << number << " has no words";
            }
        }
    }
    for (const std::string& row : named) EXPECT_EQ(carrying.count(row), 1u) << row << " carries no message";
}

class UIRuleMessageTest : public ::testing::TestWithParam<Row> {};

// The queue made from its family's shipped product data offers the
// trigger; written as a user's change, it refuses the row's target with the
// message.
TEST_P(UIRuleMessageTest, TheRefusedChoiceCarriesTheRowsMessage) {
    const Row& row = GetParam();
    kqguitest::UIRuleQueue ui(row.queue);
    kqrules::DeviceRuleQueue& queue = ui.Queue();
    const std::string message = Narrow(TextResourceLoader::LoadStringW(row.message));
    ASSERT_FALSE(message.empty()) << "message " << row.message << " has no text";
    Write(queue, row.trigger);
    FeatureIdWithContext target;
    for (const char* k : row.target) target.PushFeature(FeatureId(CZString(k)));
    ASSERT_TRUE(queue.Services().IsFeatureSupported(target, false)) << "the queue does not offer the target";
    if (row.refused.empty()) {
        std::shared_ptr<InterpretedState> state = queue.States().GetInterpretedState(target);
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->IsDisabled());
        const std::string shown = Narrow(state->HasCbrBtnMsg() ? state->GetCbrBtnMsg() : state->GetInfoBtnMsg());
        EXPECT_NE(shown.find(message), std::string::npos)
            << "shown: \"" << shown << "\"\nwanted: \"" << message << "\"";
    } else {
        kqrules::OptionStates states = queue.States(target, row.refused);
        EXPECT_EQ(states.disabled.size(), row.refused.size()) << "the target is " << queue.Option(target);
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
            HWND tip = kqguitest::WaitForTip(sheet, true);
            if (tip == nullptr) {
                tips.push_back(u"(no tip)");
                continue;
            }
            tips.push_back(TextOf(tip));
            if (!pictured) kqguitest::CaptureState(sheet, picture + "-page" + std::to_string(i + 1));
            pictured = true;
            PlatformMoveMouse(page, POINT{2, 2});
            kqguitest::WaitForTip(sheet, false);
        }
    }
    return tips;
}

// ---- The user's steps ----

// The tab of the sheet titled title, made the current page; false when the
// sheet has none.
bool TurnTo(HWND sheet, const std::u16string& title) {
    for (int i = 0; i < TabCount(sheet); ++i) {
        if (kqguitest::TabTitle(sheet, i) != title) continue;
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        return true;
    }
    return false;
}

// Chooses the entry text of a list: its index as the list holds it.
bool ChooseEntry(HWND sheet, HWND list, const char16_t* text) {
    const LRESULT at = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (at < 0 || !PlatformChooseItem(list, static_cast<int>(at))) return false;
    PlatformWaitForIdle(sheet, kUserWait);
    return true;
}

// The radio button captioned caption on the current page, clicked.
bool ClickRadio(HWND sheet, const char16_t* caption) {
    for (HWND button : kqguitest::VisibleDescendantsOfClass(kqguitest::CurrentPage(sheet), u"Button")) {
        const LONG kind = GetWindowLongW(button, GWL_STYLE) & 0xF;
        if (TextOf(button) != caption || (kind != BS_AUTORADIOBUTTON && kind != BS_RADIOBUTTON)) continue;
        if (!IsWindowEnabled(button)) return false;
        PlatformClick(button);
        PlatformWaitForIdle(sheet, kUserWait);
        return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    return false;
}

// Layout: the pages per sheet, the number's button clicked in the row
// below the "Pages per sheet" radio.
std::function<bool(HWND)> PagesPerSheet(const char16_t* number) {
    return [number](HWND sheet) {
        if (!TurnTo(sheet, u"Layout") || !ClickRadio(sheet, u"Pages per sheet")) return false;
        for (HWND button : kqguitest::VisibleDescendantsOfClass(kqguitest::CurrentPage(sheet), u"Button")) {
            if (TextOf(button) != number || !IsWindowEnabled(button)) continue;
            PlatformClick(button);
            PlatformWaitForIdle(sheet, kUserWait);
            return true;
        }
        return false;
    };
}

// Layout: the "Booklet" radio.
bool Booklet(HWND sheet) { return TurnTo(sheet, u"Layout") && ClickRadio(sheet, u"Booklet"); }

// The tree-view tab (the sheet's last): the row labelled label clicked and
// text chosen from the list that opens beside it.
std::function<bool(HWND)> InTheTree(const char16_t* label, const char16_t* text) {
    return [label, text](HWND sheet) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(TabCount(sheet) - 1), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = kqguitest::CurrentPage(sheet);
        HWND tree = GetDlgItem(page, kTreeViewId);
        if (tree == nullptr) return false;
        std::vector<HTREEITEM> pending = {
            reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0))};
        while (!pending.empty()) {
            HTREEITEM item = pending.back();
            pending.pop_back();
            for (; item != nullptr;
                 item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                                 reinterpret_cast<LPARAM>(item)))) {
                SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
                pending.push_back(reinterpret_cast<HTREEITEM>(
                    SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))));
                WCHAR name[256] = {};
                TVITEMW row{};
                row.mask = TVIF_TEXT;
                row.hItem = item;
                row.pszText = name;
                row.cchTextMax = 256;
                SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
                if (std::u16string(name).rfind(std::u16string(label) + u":", 0) != 0) continue;
                SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
                RECT place{};
                std::memcpy(&place, &item, sizeof item);  // the row asked for rides in the RECT
                if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&place))) return false;
                const POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
                PlatformClick(tree, &middle);
                PlatformWaitForIdle(sheet, kUserWait);
                // The chosen row's editor: the page's one list.
                const std::vector<HWND> editors = kqguitest::VisibleDescendantsOfClass(page, u"ComboBox");
                return editors.size() == 1 && ChooseEntry(sheet, editors[0], text);
            }
        }
        return false;
    };
}

// The rows whose refused controls stand on the sheet's pages, by queue
// and trigger: the user's steps that bring the trigger about, the messages
// the info buttons then show. The other rows of the table above refuse
// controls no page of their family shows: the finishing, image-shift and
// paper-information controls of AddQuillSPUIConstraints 86, 89 and 98 and
// AddPaperInfoAndTrayUIConstraints 4, and the special pages of
// IntegrateLanFaxSourceData 45 and 46 (Quenta's root has no special-pages
// page); the finishing summary of IntegrateLanFaxSourceData 43 shows on
// Quenta's booklet branch without an info button.
struct SheetCase {
    const char* name;
    const char* queue;
    std::function<bool(HWND)> steps;
    std::vector<unsigned> messages;
};

const SheetCase kSheetCases[] = {
    // AddQuillSPUIConstraints 90 to 93, 132 to 136.
    {"JobTicketOff", "XALU", InTheTree(u"Send the job ticket", u"Off"), {15035, 15043}},
    // AddSpecialPagesListUIConstraints 16 to 19.
    {"TwoUp", "DG48", PagesPerSheet(u"2"), {1671}},
    {"FourUp", "XALU", PagesPerSheet(u"4"), {1670}},
    {"Booklet", "DG48", Booklet, {15102}},
    {"Booklet", "XALU", Booklet, {15101}},
};

class UIRuleMessageSheetTest : public ::testing::TestWithParam<SheetCase> {};

// The queue's sheet from its shipped product data: the user brings the
// trigger about, then presses every info button of every page.
TEST_P(UIRuleMessageSheetTest, TheInfoButtonsTipsShowTheRowsMessages) {
    const SheetCase& sheetCase = GetParam();
    kqguitest::UIRuleQueue ui(sheetCase.queue, nullptr, nullptr, 0, sheetCase.queue);
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(ui);
    bool triggered = false;
    std::vector<std::u16string> tips;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait * 2);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(sheet, kUserWait));
            triggered = sheetCase.steps(sheet);
            if (!triggered) kqguitest::CaptureState(sheet, std::string("untriggered-") + sheetCase.name);
            if (triggered) tips = EveryTip(sheet, std::string("tips-") + sheetCase.name + "-" + sheetCase.queue);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        120000);
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    ASSERT_TRUE(triggered) << "the user could not bring the trigger about";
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
                         [](const ::testing::TestParamInfo<SheetCase>& info) {
                             return std::string(info.param.name) + "_" + info.param.queue;
                         });

}  // namespace

}  // namespace ui_rule_message_test
