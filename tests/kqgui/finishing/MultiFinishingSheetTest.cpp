// The finishing popup of QuillSP's paper page in the common sheet of a
// seeded queue made from the family's shipped product data: its Finishing
// button opens the multiple-finishing popup, whose staple list starts at
// "None"; a staple chosen there and confirmed reaches the settings file and
// the ticket, and a new process that reads the settings file back shows it
// in the popup again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/framework/UIManager.h"
#include "datamodel/datamodeldll/manager/DataModelManager.h"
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
    return kqguitest::RunCommonSheetThenOk({&queue.Manager(), &queue.Queue().Model(), &queue.Queue().Strings()}, steps);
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
                                   const LRESULT item = SendMessageW(staples, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                                     reinterpret_cast<LPARAM>(kOneStaple));
                                   EXPECT_GE(item, 0);
                                   PlatformChooseItem(staples, static_cast<int>(item));
                                   PlatformWaitForIdle(popup, kUserWait);
                                   EXPECT_EQ(ComboShown(staples), kOneStaple);
                               }
                               kqguitest::CaptureState(popup, "multi-finishing-stapled");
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
