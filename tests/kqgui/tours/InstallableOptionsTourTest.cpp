// The Installable Options popup of every family's model and of the product
// lines the sweep takes (kqtest::SweptLineIds: every line with
// KQ_ALL_PRODUCT_LINES=1), opened by its button on the shipped queue's
// printer sheet: its shown rows stand one under another with no empty row
// between them, each label once and each beside its list.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "platform/PlatformTesting.h"
#include "tests/kqgui/tours/TourSupport.h"
#include "tests/support/ProductLineSweep.h"
#include "constraintengine/rules/features/InterpretedState.h"

namespace installable_options_tour_test {

using namespace tour_support;

namespace {

// The options the popups show, by label: a rule that hides one takes its
// row away.
const std::map<std::string, std::u16string> kOptions = {
    {"Trays", u"zdrv-device-optional-trays"},
    {"Finisher", u"zdrv-device-optional-finisher"},
    {"Duplex unit", u"zdrv-device-optional-duplex-unit"},
    {"Hard drive", u"zdrv-device-optional-hard-drive"},
    {"Hole punch", u"zdrv-device-optional-hole-punch"},
    {"Inserter", u"zdrv-device-optional-inserter"},
    {"Memory", u"zdrv-device-optional-memory"},
    {"Job storage", u"zdrv-device-optional-job-storage"},
    {"High-capacity paper feeder", u"zdrv-device-optional-hcf"},
    {"Booklet module", u"zdrv-device-optional-booklet-module"},
    {"Print engine", u"zdrv-device-optional-printengine"},
    {"DFA finisher", u"zdrv-device-optional-dfa-finisher"},
    {"Fold unit", u"zdrv-device-optional-fold-unit"},
    {"Coil punch", u"zdrv-device-optional-coil-punch"},
    {"Square fold trimmer", u"zdrv-device-optional-square-fold-trimmer"},
    {"Booklet finishing unit", u"zdrv-device-optional-booklet-finishing-unit"},
};

// The families' models, then the swept product lines.
std::vector<std::string> Queues() {
    // A family's model goes by its bare name and a product line by its id behind "line:". The test
    // body and the name generator at the end both tell the two apart by that prefix, so the three
    // must change together.
    std::vector<std::string> queues = {"OBYC", "DG48", "XALU", "PUKL", "VSJG"};
    for (const std::string& id : kqtest::SweptLineIds(KQ_PRODUCT_TABLES)) queues.push_back("line:" + id);
    return queues;
}

class InstallableOptionsTour : public kqguitest::LibraryRootsFixture,
                               public ::testing::WithParamInterface<std::string> {};

}  // namespace

// The popup's controls are gathered while it is open and judged after the sheet run has ended, so
// the checks below work on the copied list and not on live windows.
TEST_P(InstallableOptionsTour, ItsShownRowsCloseUp) {
    const std::string name = GetParam();
    // A search from position 0 backwards can match only at the start, so this is a plain prefix
    // test.
    const bool line = name.rfind("line:", 0) == 0;
    ShippedQueue queue(name.c_str(), UI_MODE_PRINTER);
    kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
    std::vector<kqguitest::ShownControl> shown;
    // An ASSERT inside the lambda leaves the lambda alone, not the test. The checks after the run
    // still execute, and with nothing gathered the "no list" check fails as well.
    const std::string faults = kqguitest::RunCommonSheetThenCancel(run, [&](HWND sheet) {
        HWND button = ControlCaptioned(kqguitest::CurrentPage(sheet), u"Installable options...");
        ASSERT_NE(button, nullptr) << "no Installable options... button";
        ASSERT_TRUE(IsWindowEnabled(button)) << "the Installable options... button is disabled";
        PlatformClick(button);
        HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Installable Options", -1, kUserWait);
        ASSERT_NE(popup, nullptr) << "no Installable Options";
        PlatformWaitForIdle(popup, kUserWait);
        // The five characters of "line:" are dropped, so "line:763N" is captured as
        // "installable-options-763N" and "OBYC" as "installable-options-OBYC".
        kqguitest::CaptureState(popup, "installable-options-" + (line ? name.substr(5) : name));
        // This has to come before the click on Cancel, which takes the popup away.
        shown = kqguitest::ShownControls(popup);
        PlatformClick(ControlCaptioned(popup, u"Cancel"));
        PlatformWaitForIdle(sheet, kUserWait);
    });
    EXPECT_EQ(faults, "");
    std::map<std::string, int> labels;
    int lists = 0;
    for (const kqguitest::ShownControl& control : shown) {
        // Static controls without text are no labels and are passed over.
        if (control.kind == "Static" && !control.text.empty()) ++labels[control.text];
        lists += control.kind == "ComboBox" ? 1 : 0;
    }
    int labelled = 0;
    for (const auto& [text, count] : labels) {
        EXPECT_EQ(count, 1) << "'" << text << "' shows " << count << " times";
        // Repeats are added too: a label shown twice counts as two here, besides failing the check
        // above.
        labelled += count;
        const auto option = kOptions.find(text);
        // This must stop the test, since the option found is dereferenced just below. It also
        // means that any other static text in the popup fails.
        ASSERT_NE(option, kOptions.end()) << "'" << text << "' is no installable option";
        const std::shared_ptr<InterpretedState> state = queue.queue.Queue().States().GetInterpretedState(
            FeatureIdWithContext(FeatureId(CZString(option->second.c_str()))));
        // An option with no interpreted state counts as not hidden.
        EXPECT_FALSE(state && state->IsHidden()) << "'" << text << "' shows while a rule hides it";
    }
    // The totals are compared: three labels beside two lists fail.
    EXPECT_EQ(labelled, lists) << "a label without its list, or a list without its label";
    EXPECT_GT(lists, 0) << "no list";
    const Band band = BandsOf(shown, [](const kqguitest::ShownControl& c) { return c.kind == "ComboBox"; });
    // A single list has no neighbour to measure a distance to, so spacing is judged from two lists
    // up.
    if (lists > 1) {
        EXPECT_LT(band.widest, band.pitch) << band.where;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, InstallableOptionsTour, ::testing::ValuesIn(Queues()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so the colon has to go: "line:763N" becomes "Line763N" and
                             // "OBYC" becomes "FamilyOBYC". The differing first words also keep a
                             // line and a family of the same id from clashing.
                             const std::string& name = info.param;
                             return name.rfind("line:", 0) == 0 ? "Line" + name.substr(5) : "Family" + name;
                         });

}  // namespace installable_options_tour_test
