// The paper weight of a BOC queue without the productivity pack, as its
// shipped product cabinet makes it: the printer takes the three production
// weights 75, 100 and 199 g/m2, one for each weight group. On the paper
// page, once the paper menu's Heavyweight has left the weight at 199, the
// weight's arrows step from one production weight to the next and stop at
// the lightest and the heaviest, a typed weight gives its group's weight,
// and each lands in the job's paper with its group, which the paper
// summary names; a new process reading the settings file has the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/paper/PaperMenuSheetSupport.h"
#include "tests/support/ChildProcesses.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinUpDown.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinUser.h"

namespace production_weight_sheet_test {

namespace {

using kqguitest::kUserWait;

constexpr char kQueue[] = "line:BOC";
constexpr char16_t kWeightLabel[] = u"Paper weight (g/m\u00b2):";

enum class Act { kMenu, kUp, kDown, kType };

// One thing the user does to the weight, and what the box and the job's
// paper then hold.
struct WeightStep {
    Act act;
    const char16_t* text;  // the menu entry chosen, or the weight typed
    int weight;
    const char* group;
};

const WeightStep kSteps[] = {
    {Act::kMenu, u"Heavyweight", 199, "weight-heavy"},
    {Act::kUp, nullptr, 199, "weight-heavy"},  // the heaviest
    {Act::kDown, nullptr, 100, "weight-medium"},
    {Act::kDown, nullptr, 75, "weight-light"},
    {Act::kDown, nullptr, 75, "weight-light"},  // the lightest
    {Act::kUp, nullptr, 100, "weight-medium"},
    {Act::kUp, nullptr, 199, "weight-heavy"},
    {Act::kType, u"90", 100, "weight-medium"},
    {Act::kType, u"150", 199, "weight-heavy"},
    {Act::kDown, nullptr, 100, "weight-medium"},
};

std::string StepName(const WeightStep& step) {
    switch (step.act) {
        case Act::kMenu: return "the paper menu's " + kqguitest::Narrow(step.text);
        case Act::kUp: return "the up arrow";
        case Act::kDown: return "the down arrow";
        case Act::kType: return "typed " + kqguitest::Narrow(step.text);
    }
    return "";
}

FeatureIdWithContext InJobPaper(const char16_t* keyword) { return kqguitest::KeywordPath({u"media-col", keyword}); }

// The job's weight and its group, as "199 weight-heavy".
std::string JobWeight(kqrules::DeviceRuleQueue& queue) {
    int weight = 0;
    const bool has = queue.Services().GetIntegerFeature(InJobPaper(u"media-weight-metric")).GetValue(weight);
    return (has ? std::to_string(weight) : std::string("none")) + " " +
           queue.Option(InJobPaper(u"zdrv-media-weight-option"));
}

std::string Expected(const WeightStep& step) { return std::to_string(step.weight) + " " + step.group; }

// The paper summary's weight line for a group.
std::string SummaryLine(const char* group) {
    const std::string words = std::string(group) == "weight-light"    ? "Lightweight"
                              : std::string(group) == "weight-medium" ? "Midweight"
                                                                      : "Heavyweight";
    return "Weight: " + words;
}

// The paper summary's weight line; empty when it shows none.
std::string SummaryWeight(HWND page) {
    HWND summary = kqguitest::ControlBelow(page, u"Paper", u"Edit");
    if (summary == nullptr) return "";
    std::string text = kqguitest::Narrow(kqguitest::WindowText(summary));
    const size_t at = text.find("Weight: ");
    if (at == std::string::npos) return "";
    text = text.substr(at);
    return text.substr(0, text.find_first_of("\r\n"));
}

// The up-down control whose buddy is box.
HWND ArrowsOf(HWND page, HWND box) {
    for (HWND arrows : kqguitest::DescendantsOfClass(page, UPDOWN_CLASSW))
        if (reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0)) == box) return arrows;
    return nullptr;
}

void ClickArrow(HWND window, HWND arrows, bool up) {
    RECT client{};
    GetClientRect(arrows, &client);
    POINT at{client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4};
    PlatformClick(arrows, &at);
    PlatformWaitForIdle(window, kUserWait);
}

// The box's text typed over with text and left with Tab.
void TypeInto(HWND window, HWND box, const char16_t* text) {
    PlatformClick(box);
    PlatformWaitForIdle(window, kUserWait);
    SendMessageW(box, EM_SETSEL, 0, -1);
    PlatformType(box, reinterpret_cast<LPCWSTR>(text));
    PlatformWaitForIdle(window, kUserWait);
    PlatformPressKey(box, VK_TAB);
    PlatformWaitForIdle(window, kUserWait);
}

}  // namespace

TEST(ProductionWeightSheet, TheWeightsArrowsAndBoxReachEachProductionWeightWhichTheJobAndTheSummaryHave) {
    kqguitest::RegisterPrivateFeatures();
    PlatformResetMenus();
    std::vector<std::string> shown, kept, summarised;
    bool enabled = false;
    int lowest = 0, highest = 0;
    std::string file;
    {
        kqguitest::ShippedQueue queue(kQueue, UI_MODE_DOCUMENT);
        kqrules::DeviceRuleQueue& model = queue.queue.Queue();
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string faults = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            HWND page = kqguitest::CurrentPage(sheet);
            HWND box = kqguitest::ControlBelow(page, kWeightLabel, u"Edit");
            ASSERT_NE(box, nullptr) << "no weight box";
            HWND arrows = ArrowsOf(page, box);
            ASSERT_NE(arrows, nullptr) << "no weight arrows";
            enabled = IsWindowEnabled(box) && IsWindowEnabled(arrows);
            SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lowest), reinterpret_cast<LPARAM>(&highest));
            const kqguitest::SheetPaperMenu menu = kqguitest::PaperMenuOf(queue.Manager(), sheet);
            ASSERT_NE(menu.button, nullptr);
            for (const WeightStep& step : kSteps) {
                switch (step.act) {
                    case Act::kMenu:
                        ASSERT_TRUE(kqguitest::ChooseFromThePaperMenu(sheet, menu, kqguitest::Reading(step.text)))
                            << "the paper menu has no " << kqguitest::Narrow(step.text);
                        break;
                    case Act::kUp:
                    case Act::kDown: ClickArrow(sheet, arrows, step.act == Act::kUp); break;
                    case Act::kType: TypeInto(sheet, box, step.text); break;
                }
                shown.push_back(kqguitest::Narrow(kqguitest::WindowText(box)));
                summarised.push_back(SummaryWeight(page));
                kqguitest::UIThreadCall::Run(sheet, [&] { kept.push_back(JobWeight(model)); });
            }
            kqguitest::CaptureState(sheet, "production-weight-paper-page");
        });
        EXPECT_EQ(faults, "");
        file = kqguitest::SettingsFileOf(queue.Model());
    }
    EXPECT_TRUE(enabled);
    EXPECT_EQ(lowest, 75);
    EXPECT_EQ(highest, 199);
    ASSERT_EQ(shown.size(), std::size(kSteps));
    ASSERT_EQ(kept.size(), std::size(kSteps));
    ASSERT_EQ(summarised.size(), std::size(kSteps));
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        const WeightStep& step = kSteps[i];
        EXPECT_EQ(shown[i], std::to_string(step.weight)) << "the box after step " << i + 1 << ", " << StepName(step);
        EXPECT_EQ(kept[i], Expected(step)) << "the job after step " << i + 1 << ", " << StepName(step);
        EXPECT_EQ(summarised[i], SummaryLine(step.group))
            << "the summary after step " << i + 1 << ", " << StepName(step);
    }
    const std::string last = Expected(kSteps[std::size(kSteps) - 1]);
    const auto readBack = [&](int) {
        kqguitest::RegisterPrivateFeatures();
        kqguitest::ShippedQueue queue(kQueue, UI_MODE_DOCUMENT);
        kqguitest::ReadSettingsFile(queue.Model(), file);
        return JobWeight(queue.queue.Queue()) == last ? 0 : 1;
    };
    EXPECT_EQ(kqtest::RunInChildren(1, readBack), std::vector<int>{0}) << "a new process's job weight";
}

}  // namespace production_weight_sheet_test
