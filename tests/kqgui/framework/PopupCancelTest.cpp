// A popup's Cancel keeps nothing: every popup of the two catalogues opened
// by its key on a populated model, each of its check boxes, radio buttons,
// combo boxes, list boxes and edits worked by the scripted user, then
// cancelled. The popups whose controls wrote a setting are a table; after
// Cancel the model holds every value it held before the popup opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "utilities/ground/Exceptions.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinUser.h"

namespace popup_cancel_test {

namespace {

using kqguitest::Narrow;
using kqguitest::WorkTheControls;
using kqguitest::kUserWait;

constexpr DialogId kKeyEnd = 400;

struct Outcome {
    bool shown = false;
    std::string wrote;     // what the controls changed, before Cancel
    std::string kept;      // what Cancel left changed
    std::string raised;
    bool confirmed = false;  // a control closed it as confirmed
};

// Popup key opened through the frame's event processor: the user works
// its controls and presses Cancel.
Outcome CancelPopup(kqguitest::Frame& frame, DataModelManager& model, DialogId key) {
    Outcome outcome;
    const std::u16string caption =
        std::unique_ptr<UIContainerData>(frame.model.findPopupContainer(key))->getTitle().c_str();
    const std::vector<std::string> before = kqguitest::SettingsSnapshot(model);
    PlatformScriptedUser user(
        [&] {
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", caption.c_str(), -1, kUserWait);
            ASSERT_NE(popup, nullptr) << Narrow(caption);
            PlatformWaitForIdle(popup, kUserWait);
            outcome.shown = true;
            WorkTheControls(popup);
            if (!IsWindow(popup)) return;
            kqguitest::UIThreadCall::Run(popup, [&] {
                outcome.wrote = kqguitest::SnapshotDifference(before, kqguitest::SettingsSnapshot(model));
            });
            PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        },
        60000);
    try {
        outcome.confirmed = frame.events.displayDialog(key, model.GetFeatures(), nullptr);
    } catch (const ZelorException& raised) {
        outcome.raised = raised.what();
    }
    EXPECT_EQ(user.Finish(), "") << key;
    outcome.kept = kqguitest::SnapshotDifference(before, kqguitest::SettingsSnapshot(model));
    return outcome;
}

// What cancelling every popup of a catalogue showed: the keys whose
// controls wrote a setting, and those a control closed as confirmed (no
// Cancel then), each as "key key ...".
struct Tally {
    std::string writers;
    std::string confirmed;
};

// Every popup of the frame's catalogue cancelled after its controls were
// worked, on the model with its history on; each Cancel must keep nothing.
Tally CancelEveryPopup(kqguitest::Frame& frame, DataModelManager& model) {
    model.RecordTransactions();
    Tally tally;
    for (DialogId key = 1; key < kKeyEnd; ++key) {
        if (!std::unique_ptr<UIContainerData>(frame.model.findPopupContainer(key))) continue;
        SCOPED_TRACE("popup " + std::to_string(key));
        const Outcome outcome = CancelPopup(frame, model, key);
        EXPECT_EQ(outcome.raised, "");
        EXPECT_TRUE(outcome.shown);
        if (!outcome.wrote.empty()) tally.writers += (tally.writers.empty() ? "" : " ") + std::to_string(key);
        if (outcome.confirmed) {
            tally.confirmed += (tally.confirmed.empty() ? "" : " ") + std::to_string(key);
            continue;
        }
        EXPECT_EQ(outcome.kept, "") << "popup " << key << " wrote before Cancel:\n" << outcome.wrote;
    }
    return tally;
}

class PopupCancel : public kqguitest::LibraryRootsFixture {};

// The popups of the main catalogue whose controls write a setting on a
// queue whose product data offers its family's printer (the colour ones 188
// to 204 through their adjustments handler; the paper, tray and finishing
// ones through what the printer offers; 50, the named paper list, switching
// off the columns of the paper members the printer lacks; 60 to 63, the
// custom sizes, filling the size they make or edit as they open; 186 through
// the colour options both printers offer; 108, its prefix and charge-number
// check boxes ticked from their unticked start): on both queues, then Ostrel's own
// (118, 119) and Quenta's, whose printer takes covers and separators (143,
// 144, 147: the covers' and the separators' trays) and saves jobs (72),
// Ostrel's printer taking covers and transparency separators too (143, 144,
// 147, 148). 50 closes itself as confirmed however it is left.
const char kBothWriters[] =
    "40 41 42 43 44 45 46 47 48 49 50 52 53 54 60 61 62 63 66 %s84 92 94 99 100 101 105 106 108 110 114 116 %s128 129 130 131 132 133 "
    "134 135 136 137 138 139 140 141 142 %s145 146 %s177 186 188 189 190 191 192 193 194 195 196 197 198 199 200 201 202 "
    "203 204 206 218 219 227 228 237 238 239 240 241 243 249 250";
std::string MainWriters(const char* savedJob, const char* ostrel, const char* coversAndSeparators,
                        const char* differentCovers) {
    char text[sizeof(kBothWriters) + 64];
    std::snprintf(text, sizeof(text), kBothWriters, savedJob, ostrel, coversAndSeparators, differentCovers);
    return text;
}

// The main catalogue on the shipped queues' document roots: Quenta's, and
// Ostrel's, whose pages hold page exceptions.
TEST_F(PopupCancel, EveryPopupOfTheMainCatalogueKeepsNothing) {
    const struct {
        const char* queue;
        int family;
        std::string writers;
    } cases[] = {{"OBYC", 8430, MainWriters("72 ", "", "143 144 ", "147 ")},
                 {"DG48", 8431, MainWriters("", "118 119 ", "143 144 ", "147 148 ")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        kqguitest::UIRuleQueue queue(c.queue);
        kqguitest::Frame frame(queue.Queue().Model(), UI_MODE_DOCUMENT, c.family, 1, &queue.Queue().Strings());
        const Tally tally = CancelEveryPopup(frame, queue.Queue().Model());
        EXPECT_EQ(tally.writers, c.writers);
        EXPECT_EQ(tally.confirmed, "50");
    }
}

// The printer catalogue on the shipped Ostrel queue's printer root. Its
// printer offers installable options (149 to 153), communication (154, 155)
// accounting (158 to 160, 162) and the job types' list (173), whose controls
// write while the popup is open; the other special features' popups show
// settings without writing them.
TEST_F(PopupCancel, EveryPopupOfThePrinterCatalogueKeepsNothing) {
    kqguitest::UIRuleQueue queue("DG48", nullptr, nullptr, 0, "DG48", kqrules::kFamilyProduct, UI_MODE_PRINTER);
    kqguitest::Frame frame(queue.Queue().Model(), UI_MODE_PRINTER, 8431, 1, &queue.Queue().Strings());
    const Tally tally = CancelEveryPopup(frame, queue.Queue().Model());
    EXPECT_EQ(tally.writers, "149 150 151 152 153 154 155 158 159 160 162 173");
    EXPECT_EQ(tally.confirmed, "");
}

}  // namespace

}  // namespace popup_cancel_test
