// The finishing popup of QuillSP's paper page in the common sheet of a
// seeded queue made from the family's shipped product data: its Finishing
// button opens the multiple-finishing popup, whose staple list starts at
// "None"; a staple chosen there and confirmed reaches the settings file and
// the ticket, and a new process that reads the settings file back shows it
// in the popup again. The panel keeps its rows where a user finds them
// whatever is chosen: the positions at 30 dialog units, the positions that
// go with the other set at 125, the z-fold at 180, and the panel 205 high
// above the popup's buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinUser.h"

namespace multi_finishing_sheet_test {

namespace {

using kqguitest::kUserWait;

constexpr char kQueue[] = "XALU";
constexpr char16_t kNone[] = u"None";
constexpr char16_t kOneStaple[] = u"1 Staple";
constexpr char16_t kTwoHoles[] = u"2 Holes";
// The lists by their labels.
const char16_t* const kLists[] = {u"Staples:", u"Hole punch:"};

using kqguitest::ComboShown;
using kqguitest::DescendantsOfClass;

HWND ListBelow(HWND window, const char16_t* label) { return kqguitest::ControlBelow(window, label, u"ComboBox"); }

// The visible, enabled push button captioned caption on the sheet's pages,
// the page it is on shown; null when none shows it.
HWND ButtonOnThePages(HWND sheet, const char16_t* caption) {
    for (int i = 0; i < 16; ++i) {
        if (!SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0)) break;
        PlatformWaitForIdle(sheet, kUserWait);
        for (HWND button : DescendantsOfClass(kqguitest::CurrentPage(sheet), u"Button"))
            if (IsWindowVisible(button) && IsWindowEnabled(button) && kqguitest::WindowText(button) == caption)
                return button;
    }
    return nullptr;
}

// The Finishing button clicked: the popup it opens, settled, or null.
HWND OpenTheFinishingPopup(HWND sheet) {
    HWND button = ButtonOnThePages(sheet, u"Finishing...");
    if (button == nullptr) return nullptr;
    PlatformClick(button);
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Multiple Finishing", -1, kUserWait);
    if (popup != nullptr) PlatformWaitForIdle(popup, kUserWait);
    return popup;
}

// The popup's button captioned caption clicked, the popup closed.
void ClosePopup(HWND sheet, HWND popup, const char16_t* caption) {
    for (HWND button : DescendantsOfClass(popup, u"Button"))
        if (kqguitest::WindowText(button) == caption) PlatformClickButton(button);
    PlatformWaitForIdle(sheet, kUserWait);
}

std::string Export(DataModelFeatureServices& model, DataModelIds::FeaturesParticipatingInFormatEnum purpose) {
    ByteBuffer out;
    model.GetZpifTranslator(purpose)->ExportToBuffer(
        out,
        purpose == DataModelIds::FPE_ZPIF_FILE_FEATURES ? AttributeTranslatorForXml::E_RAW_XML_OUTPUT
                                                        : AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT,
        true);
    return std::string(out.begin(), out.end());
}

// The top of control in dialog units of popup's client area.
int TopInDialogUnits(HWND popup, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(popup, &corner);
    RECT unit{0, 0, 4, 8};
    MapDialogRect(popup, &unit);
    return MulDiv(corner.y, 8, unit.bottom);
}

// The visible text captioned label in popup, or null.
HWND LabelOf(HWND popup, const char16_t* label) {
    for (HWND text : DescendantsOfClass(popup, u"Static"))
        if (IsWindowVisible(text) && kqguitest::WindowText(text) == label) return text;
    return nullptr;
}

// The rows of the panel by the label that heads them (the staple's
// position is relabelled while a punch goes with it), and their heights in
// dialog units.
struct Row {
    const char16_t* label;
    const char16_t* withPunch;
    int top;
};
const Row kRows[] = {{u"Position:", u"Staple position with the punch:", 30},
                     {u"Punch position with the staple:", u"Punch position with the staple:", 125},
                     {u"Z-fold:", u"Z-fold:", 180}};
constexpr int kPanelHeight = 205;

// The rows that show in popup at their heights: a fault a line.
std::string RowsOutOfPlace(HWND popup, bool punchChosen) {
    std::string faults;
    for (const Row& row : kRows) {
        HWND label = LabelOf(popup, punchChosen ? row.withPunch : row.label);
        if (label == nullptr) {
            // The z-fold shows where the printer has it.
            const bool required = row.top == 30 || (row.top == 125 && punchChosen);
            if (required) faults += kqtest::N(row.label) + " does not show\n";
            continue;
        }
        const int top = TopInDialogUnits(popup, label);
        if (top < row.top - 1 || top > row.top + 1)
            faults += kqtest::N(row.label) + " at " + std::to_string(top) + ", not " + std::to_string(row.top) + "\n";
    }
    for (HWND button : DescendantsOfClass(popup, u"Button")) {
        if (kqguitest::WindowText(button) != u"OK") continue;
        if (TopInDialogUnits(popup, button) < kPanelHeight)
            faults += "OK at " + std::to_string(TopInDialogUnits(popup, button)) + ", inside the panel\n";
    }
    return faults;
}

// The entry of list shown chosen by the user; false when it has none.
bool Choose(HWND popup, HWND list, const char16_t* entry) {
    const LRESULT item =
        SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
    if (item < 0) return false;
    PlatformChooseItem(list, static_cast<int>(item));
    PlatformWaitForIdle(popup, kUserWait);
    return true;
}

// Whether the document's finishings hold the value (an enum) of number.
bool Finishes(const std::string& document, int number) {
    const size_t start = document.find("<finishings");
    const size_t end = document.find("</finishings>", start);
    if (start == std::string::npos || end == std::string::npos) return false;
    return document.substr(start, end - start).find(">" + std::to_string(number) + "</value>") != std::string::npos;
}

// The single staple of the finishings.
constexpr int kStapleTopLeft = 20;

// Runs the sheet of queue with the user's steps, then OK.
std::string RunSheet(kqguitest::UIRuleQueue& queue, const std::function<void(HWND sheet)>& steps) {
    return kqguitest::RunCommonSheetThenOk(kqguitest::CommonSheetOf(queue), steps);
}

enum ChildAnswer : int {
    kAgreed = 0,
    kNoPopup = 10,
    kNotKept = 11,
    kFailed = 13,
};

// A new process: the queue populated anew, the settings file read, the
// finishing popup opened from its button and cancelled, the sheet
// confirmed: the job still staples.
int OpenAgain(const std::string& settingsFile) {
    int answer = kFailed;
    std::thread([&] {
        try {
            kqguitest::RegisterPrivateFeatures();
            kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
            queue.Queue().Model().GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(settingsFile.data()),
                                              static_cast<unsigned long>(settingsFile.size())),
                                   AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                   AttributeTranslator::E_ACTION_REPLACE);
            const std::string faults = RunSheet(queue, [&](HWND sheet) {
                HWND popup = OpenTheFinishingPopup(sheet);
                if (popup == nullptr) {
                    answer = kNoPopup;
                    return;
                }
                kqguitest::CaptureState(popup, "multi-finishing-reopened");
                answer = ListBelow(popup, kLists[0]) != nullptr ? kAgreed : kNoPopup;
                ClosePopup(sheet, popup, u"Cancel");
            });
            if (!faults.empty() && answer == kAgreed) answer = kFailed;
            if (answer == kAgreed && !Finishes(Export(queue.Queue().Model(), DataModelIds::FPE_ZPIF_FILE_FEATURES),
                                               kStapleTopLeft))
                answer = kNotKept;
        } catch (...) {
            answer = kFailed;
        }
    }).join();
    return answer;
}

}  // namespace

TEST(MultiFinishingSheet, AStapleChosenInTheFinishingPopupIsWrittenAndKeptInANewProcess) {
    kqguitest::RegisterPrivateFeatures();
    std::string settingsFile;
    {
        kqguitest::UIRuleQueue queue(kQueue, nullptr, nullptr, 0, kQueue);
        DataModelFeatureServices& model = queue.Queue().Model();
        EXPECT_FALSE(Finishes(Export(model, DataModelIds::FPE_ZPIF_FILE_FEATURES), kStapleTopLeft));
        EXPECT_EQ(RunSheet(queue,
                           [&](HWND sheet) {
                               HWND popup = OpenTheFinishingPopup(sheet);
                               ASSERT_NE(popup, nullptr) << "no Finishing button opens the popup";
                               for (const char16_t* label : kLists) {
                                   HWND combo = ListBelow(popup, label);
                                   EXPECT_NE(combo, nullptr) << kqtest::N(label);
                                   if (combo != nullptr) {
                                       EXPECT_EQ(ComboShown(combo), kNone) << kqtest::N(label);
                                   }
                               }
                               HWND staples = ListBelow(popup, kLists[0]);
                               if (staples != nullptr) {
                                   EXPECT_TRUE(Choose(popup, staples, kOneStaple));
                                   EXPECT_EQ(ComboShown(staples), kOneStaple);
                               }
                               kqguitest::CaptureState(popup, "multi-finishing-stapled");
                               EXPECT_EQ(RowsOutOfPlace(popup, false), "") << "stapled";
                               // A punch beside the staple shows its row
                               // at its place; back to none, the staple
                               // alone is chosen.
                               HWND punch = ListBelow(popup, kLists[1]);
                               ASSERT_NE(punch, nullptr);
                               EXPECT_TRUE(Choose(popup, punch, kTwoHoles));
                               kqguitest::CaptureState(popup, "multi-finishing-stapled-and-punched");
                               EXPECT_EQ(RowsOutOfPlace(popup, true), "") << "stapled and punched";
                               EXPECT_TRUE(Choose(popup, punch, kNone));
                               ClosePopup(sheet, popup, u"OK");
                           }),
                  "");
        settingsFile = Export(model, DataModelIds::FPE_ZPIF_FILE_FEATURES);
        EXPECT_TRUE(Finishes(settingsFile, kStapleTopLeft)) << settingsFile;
        const std::string ticket = Export(model, DataModelIds::FPE_ZPIF_PRINT_FEATURES);
        EXPECT_TRUE(Finishes(ticket, kStapleTopLeft)) << ticket;
    }
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return OpenAgain(settingsFile); }), std::vector<int>{kAgreed});
}

}  // namespace multi_finishing_sheet_test
