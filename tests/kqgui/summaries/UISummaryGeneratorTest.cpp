// The line operations and the listing of the summary generator base over the
// test data model and the "summaries" page fixture, with a text table that
// names every text by its number.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/support/TestSupport.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/summaries/UISummaryGenerator.h"

namespace ui_summary_generator_test {

using namespace kqguitest;

namespace {

// Turns generator output into a plain std::string through kqtest::N, so that it can be compared
// with a narrow literal and printed when a check fails.
std::string T(const CZString& text) { return kqtest::N(text.c_str()); }

// Members are built in the order they are declared, and that order matters: strings is constructed
// from features, so features has to stand before it. The text table is installed in the
// constructor body, which runs after all the members exist.
struct SummaryWorld {
    SummaryWorld() {
        std::string lines;
        // Each row is a number, a tab and the number again behind "#", as in "400\t#400\n". A
        // "#400" in an expected line therefore shows which text was looked up and does not depend
        // on any real wording.
        for (int n : {400, 10133, 10134, 10135}) lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
        UseTextTable("XSUM", lines);
    }
    // Returns a control of the first molecule in the first column of the first container. A wrong
    // index throws from at(), and a control of another type throws logic_error, so a changed
    // fixture ends the test with an exception instead of a null dereference.
    const UISummaryControlData& control(size_t index) {
        const auto* summary = dynamic_cast<const UISummaryControlData*>(
            model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(index));
        if (summary == nullptr) throw std::logic_error("no summary control");
        return *summary;
    }
    ScopedFixtureRoot root{"summaries"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    FrameFeatureServices features;
    UIDataDrivenStringGenerator strings{features, nullptr, nullptr};
};

// The application column belongs to the path of the type but not to that of the count, so the two
// features are addressed separately and a test has to set both.
const FeatureIdWithContext kType = Path({u"zdrv-application-col", u"media-col", u"media-type"});
const FeatureIdWithContext kCount = Path({u"media-col", u"media-order-count"});
const FeatureIdWithContext kSize = Path({u"zdrv-media-size-option"});

}  // namespace

// The colon is added only where the label lacks one, while the space follows in all three cases.
// An empty label still yields the separator, which is why some lines expected further down begin
// with ": ".
TEST(UISummaryGenerator, LabelSeparator) {
    EXPECT_EQ(T(UISummaryGenerator::withLabelSeparator(CZString(u"Copies:"))), "Copies: ");
    EXPECT_EQ(T(UISummaryGenerator::withLabelSeparator(CZString(u"Copies"))), "Copies: ");
    EXPECT_EQ(T(UISummaryGenerator::withLabelSeparator(CZString())), ": ");
}

// One operation of the generator on one state of the data model.
TEST(UISummaryGenerator, LineOperations) {
    using Op = std::function<void(UISummaryGenerator&, CZString&)>;
    using State = std::function<void(FrameFeatureServices&)>;
    // Each case runs state on fresh features, then applies op once to an empty text and compares
    // the whole result. Expected lines carry their own "\r\n"; the case "unset size unlabelled"
    // expects none, since that form of the call leaves the line open.
    struct Case {
        const char* what;
        State state;
        Op op;
        // Decides what an unset value leaves behind. With true, unset copies give "Copies:
        // #400\r\n", text 400 standing in for the value; with false the same call appends nothing,
        // not even the label.
        bool showUnspecified;
        const char* expected;
    } const cases[] = {
        {"integer with value", [](FrameFeatureServices& f) { f.Support(43); f.GetIntegerFeature(Path({u"copies"})).SetValue(3); },
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledIntegerLine(t, Path({u"copies"})); }, true,
         "Copies: 3\r\n"},
        {"integer unset", [](FrameFeatureServices& f) { f.Support(43); },
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledIntegerLine(t, Path({u"copies"})); }, true,
         "Copies: #400\r\n"},
        {"integer unset hidden", [](FrameFeatureServices& f) { f.Support(43); },
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledIntegerLine(t, Path({u"copies"})); }, false, ""},
        {"integer unsupported", [](FrameFeatureServices& f) { f.GetIntegerFeature(Path({u"copies"})).SetValue(3); },
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledIntegerLine(t, Path({u"copies"})); }, true, ""},
        {"integer empty label", [](FrameFeatureServices& f) { f.Support(74); f.GetIntegerFeature(Path({u"form-cycle-start"})).SetValue(-2); },
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledIntegerLine(t, Path({u"form-cycle-start"})); }, true,
         "form-cycle-start: -2\r\n"},
        {"boolean false", [](FrameFeatureServices& f) { f.Support(38); f.GetBooleanFeature(Path({u"zdrv-secure-saved-job"})).SetValue(false); },
         [](UISummaryGenerator& g, CZString& t) { g.appendBooleanLine(t, Path({u"zdrv-secure-saved-job"})); }, true, ""},
        {"boolean true", [](FrameFeatureServices& f) { f.Support(38); f.GetBooleanFeature(Path({u"zdrv-secure-saved-job"})).SetValue(true); },
         [](UISummaryGenerator& g, CZString& t) { g.appendBooleanLine(t, Path({u"zdrv-secure-saved-job"})); }, true,
         "Secure\r\n"},
        {"labelled option empty label", [](FrameFeatureServices& f) { f.SetOption(u"sides", u"one-sided"); },
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledOptionLine(t, Path({u"sides"}), CZString(u"-")); }, true,
         "-sides: One\r\n"},
        {"labelled option unset hidden", [](FrameFeatureServices&) {},
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledOptionLine(t, Path({u"sides"}), CZString()); }, false, ""},
        {"ordered stock with count",
         [](FrameFeatureServices& f) {
             // The count lives in a feature of its own and is added in brackets behind the value.
             // With 5 set and the feature supported the line reads "Ordered (5)"; the next case
             // leaves out only the support call from this state.
             f.GetOptionFeature(kType).SetValue(Value(u"media-type", u"zdrv-ordered-stock"));
             f.Support(176);
             f.GetIntegerFeature(kCount).SetValue(5);
         },
         [](UISummaryGenerator& g, CZString& t) { g.appendOptionValueLine(t, kType, CZString()); }, true,
         "Ordered (5)\r\n"},
        {"ordered stock without count",
         [](FrameFeatureServices& f) {
             // The count is set to 5 here too, but without support it must not show. The operation
             // passes true as its third argument, which gives "-Type: Ready" for use-ready further
             // down, yet ordered stock still comes out without a label.
             f.GetOptionFeature(kType).SetValue(Value(u"media-type", u"zdrv-ordered-stock"));
             f.GetIntegerFeature(kCount).SetValue(5);
         },
         [](UISummaryGenerator& g, CZString& t) { g.appendOptionValueLine(t, kType, true, CZString()); }, true,
         "Ordered\r\n"},
        {"use-ready short form", [](FrameFeatureServices& f) { f.GetOptionFeature(kType).SetValue(Value(u"media-type", u"use-ready")); },
         [](UISummaryGenerator& g, CZString& t) { g.appendOptionValueLine(t, kType, CZString(u"-")); }, true, ""},
        {"use-ready labelled", [](FrameFeatureServices& f) { f.GetOptionFeature(kType).SetValue(Value(u"media-type", u"use-ready")); },
         [](UISummaryGenerator& g, CZString& t) { g.appendOptionValueLine(t, kType, true, CZString(u"-")); }, true,
         "-Type: Ready\r\n"},
        {"option without entry", [](FrameFeatureServices& f) { f.SetOption(u"zdrv-job-type", u"normal-print"); },
         [](UISummaryGenerator& g, CZString& t) { g.appendOptionValueLine(t, Path({u"zdrv-job-type"}), CZString(u"-")); },
         true, "-\r\n"},
        {"unset size unlabelled", [](FrameFeatureServices&) {},
         [](UISummaryGenerator& g, CZString& t) { g.appendPageSizeValueLine(t, kSize, false, CZString(u"-")); }, true,
         "-#10133"},
        {"unset size labelled", [](FrameFeatureServices&) {},
         [](UISummaryGenerator& g, CZString& t) { g.appendPageSizeValueLine(t, kSize, true, CZString()); }, true,
         "Size: #10133\r\n"},
        {"unset size hidden", [](FrameFeatureServices&) {},
         [](UISummaryGenerator& g, CZString& t) { g.appendPageSizeValueLine(t, kSize, true, CZString()); }, false, ""},
        {"mixed sizes", [](FrameFeatureServices& f) { f.SetOption(u"zdrv-media-size-option", u"Mixed_Sizes"); },
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledPageSizeLine(t, kSize, CZString()); }, true,
         "Size: Mixed_Sizes\r\n"},
        {"size without entry", [](FrameFeatureServices&) {},
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledPageSizeLine(t, Path({u"zdrv-job-type"}), CZString()); },
         true, ": #10133\r\n"},
        {"option or default", [](FrameFeatureServices& f) { f.SetOption(u"sides", u"two-sided-long-edge"); },
         [](UISummaryGenerator& g, CZString& t) { g.appendLabelledOptionOrDefaultLine(t, Path({u"sides"}), CZString()); },
         true, "sides: Two\r\n"},
    };
    // A new world for each case keeps values and support set by one case from reaching the next,
    // so the order of the table has no effect on the results.
    for (const Case& c : cases) {
        SummaryWorld w;
        c.state(w.features);
        // The derived type exists to set showUnspecified for the case. It does so in the
        // constructor body, after the base constructor has run, so the value of the case is the
        // one that holds when op is called.
        struct Generator : UISummaryGenerator {
            Generator(SummaryWorld& w, bool show)
                : UISummaryGenerator(&w.control(0), &w.features, &w.strings, w.features.GetFeatures()) {
                showUnspecified = show;
            }
        } generator(w, c.showUnspecified);
        // Starts empty, so the comparison covers exactly what the one operation appended,
        // including a prefix such as "-" and the line end.
        CZString text;
        c.op(generator, text);
        EXPECT_EQ(T(text), c.expected) << c.what;
    }
}

// Runs the complete listing instead of single operations: generate() chooses the lines from the
// data of the control it was given, and the features decide which of them appear.
TEST(UISummaryGenerator, BaseListingKeepsEmptyLabelsAndSkipsUnsupported) {
    SummaryWorld w;
    w.features.Support(43);
    w.features.Support(46);
    w.features.Support(38);
    w.features.GetIntegerFeature(Path({u"copies"})).SetValue(2);
    w.features.SetOption(u"sides", u"two-sided-long-edge");
    w.features.GetBooleanFeature(Path({u"zdrv-secure-saved-job"})).SetValue(true);
    w.features.SetOption(u"zdrv-media-size-option", u"Mixed_Sizes");  // unsupported: no line
    UISummaryGenerator generator(&w.control(0), &w.features, &w.strings, w.features.GetFeatures());
    // The line for sides has an empty label and begins with ": ". The listing does not fall back
    // to the feature's name, unlike appendLabelledOptionOrDefaultLine, which gives "sides: Two"
    // for the same value in the table above.
    EXPECT_EQ(T(generator.generate()), "Copies: 2\r\n: Two\r\nSecure\r\n");
    // Same features, same strings, another control: the listing is empty. This shows that the
    // lines come from the control's data and not from whatever happens to be supported.
    UISummaryGenerator empty(&w.control(1), &w.features, &w.strings, w.features.GetFeatures());
    EXPECT_EQ(T(empty.generate()), "");
}

}  // namespace ui_summary_generator_test
