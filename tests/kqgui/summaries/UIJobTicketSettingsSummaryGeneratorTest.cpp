// The job-ticket listing over the test data model and the "summaries" page
// fixture, with a text table that names every text by its number.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "tests/support/TestSupport.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/summaries/UIJobTicketSettingsSummaryGenerator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_job_ticket_settings_summary_generator_test {

using namespace kqguitest;

namespace {

// Compares the whole job-ticket listing with expected text after features, special pages and
// supported members have been set up. Member() decides which settings the job's or a list's
// collection supports, and Text() writes the listing with a new generator. The later tests keep
// one generator over several changes, tell it of them through noteChange(), and use Text() as the
// reference for what it should then write. Special pages are written into the settings first and
// reach the listing after ReinitializeFromSettings().
std::string T(const CZString& text) { return kqtest::N(text.c_str()); }

// The test data model with special pages over its current settings.
class TicketFeatureServices : public FrameFeatureServices {
public:
    // Built at the first request and then kept, so the object a test reinitializes is the same one
    // that later callers of this method get.
    SpecialPagesServices& GetSpecialPagesServices() override {
        if (!pages) pages.reset(new SpecialPagesServices(GetFeatureRefComponents(), GetCurrentSettingsRef()));
        return *pages;
    }
    // As a member of the derived class it is destroyed before the base, whose components and
    // settings it was built from.
    std::unique_ptr<SpecialPagesServices> pages;
};

struct UIJobTicketSummary : ::testing::Test {
    void SetUp() override {
        // The resolution text is a format with two numbers, filled in as 600 x 1200 dpi in the
        // image-shift test.
        std::string lines = "11103\t%d x %d dpi\n164\t mm\n11002\t in\n40252\tX\n40253\tY\n";
        // These numbers map to themselves with a # in front, so an expected listing shows which
        // table entry was used for a heading or label.
        for (int n : {10167, 428, 11005, 10168, 10164, 10165, 10166, 10169, 10170, 10171, 10231, 10287, 14021, 10078, 10172, 10128, 10158, 10159, 40696})
            lines += std::to_string(n) + "\t#" + std::to_string(n) + "\n";
        UseTextTable("XJTS", lines);
        CapabilitiesManager& capabilities = features.GetCapabilitiesRef();
        capabilities.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(u"zdrv-print-zpif")), true);
    }
    // The job-level members that the job's collection lists.
    void Member(const char16_t* feature, const FeatureIdWithContext& list = FeatureIdWithContext()) {
        // An empty list context stands for the job itself, while a path such as page-overrides
        // adds the feature to the members of that list. Setting a value does not do this: in the
        // first test sides has a value but gets no line.
        features.GetCapabilitiesRef().AddSupportedFeature(list, FeatureId(CZString(feature)), true);
    }
    const UISummaryControlData* control() {
        return dynamic_cast<const UISummaryControlData*>(
            model.getContainers().at(0)->getColumns().at(0)->getMolecules().at(0)->getControls().at(10));
    }
    // A new generator on each call has kept nothing from earlier changes, which makes its text the
    // reference for the kept generators further down.
    std::string Text(bool loaded = false) {
        UIJobTicketSettingsSummaryGenerator generator(control(), &features, &strings, features.GetFeatures(), loaded);
        return T(generator.generate());
    }
    ScopedFixtureRoot root{"summaries"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    TicketFeatureServices features;
    UIDataDrivenStringGenerator strings{features, nullptr, nullptr};
};

TEST_F(UIJobTicketSummary, CopiesAloneAndTheTicketFilter) {
    // With nothing to list there is no group heading either, so the text is empty and not a bare
    // title.
    EXPECT_EQ(Text(), "");
    Member(u"copies");
    features.GetIntegerFeature(Path({u"copies"})).SetValue(3);
    // A group heading starts at the margin and its lines are indented by eight spaces. The nested
    // blocks of covers, exceptions and inserts go eight further.
    EXPECT_EQ(Text(), "#10167\r\n        Copies: 3");
    EXPECT_EQ(Text(true), Text()) << "copies is loaded and saved alike";
    features.SetOption(u"sides", u"one-sided");
    EXPECT_EQ(Text(), "#10167\r\n        Copies: 3") << "sides is not in the job's collection: a ticket would not save it";
    features.SetOption(u"zdrv-ui-offset", u"zdrv-ui-offset-set");
    EXPECT_EQ(Text(), "#10167\r\n        Copies: 3\r\n        Offset: Each set") << "the offset is never filtered";
    Member(u"pages-per-subset");
    features.GetIntegerFeature(Path({u"pages-per-subset"})).SetValue(0);
    EXPECT_EQ(Text(), "#10167\r\n        Copies: 3\r\n        Offset: Each set") << "no subset line for 0";
}

TEST_F(UIJobTicketSummary, ImageShiftSidesAndResolution) {
    features.SetOption(u"zdrv-image-shift-options", u"image-shift-independent");
    features.SetOption(u"zdrv-image-shift-units", u"drv-units-millimeters");
    // Just the X shift of side 1 is set; the other three shifts are expected as 0.0 and not left
    // out.
    features.GetDimensionFeature(Path({u"x-side1-image-shift"})).SetValue(Dimension(1.0, Dimension::MILLIMETERS));
    features.SetOption(u"sides", u"one-sided");
    // No Member() call is made for the shift features, yet their line is expected.
    const std::string side1 = "#10128: #10158 X 1.0 mm,  Y 0.0 mm";
    EXPECT_EQ(Text(), "#428\r\n        " + side1) << "one-sided: side 1 only";
    features.SetOption(u"sides", u"two-sided-long-edge");
    // Side 2 continues the line of side 1 after a comma; it does not get a line of its own.
    EXPECT_EQ(Text(), "#428\r\n        " + side1 + ", #10159 X 0.0 mm,  Y 0.0 mm");
    features.SetOption(u"zdrv-image-shift-options", u"image-shift-independent");
    Member(u"printer-resolution");
    features.GetResolutionFeature(Path({u"printer-resolution"})).SetValue(600, 1200, 3);
    EXPECT_EQ(Text(), "#428\r\n        " + side1 + ", #10159 X 0.0 mm,  Y 0.0 mm\r\n        #40696: 600 x 1200 dpi");
}

TEST_F(UIJobTicketSummary, SeparatorSheetsOfTypeNoneGiveNoLine) {
    Member(u"separator-sheets");
    // The type is a member of separator-sheets, so it is added to that list's collection, besides
    // the list itself being added to the job's.
    Member(u"separator-sheets-type", Path({u"separator-sheets"}));
    const FeatureIdWithContext type = Path({u"separator-sheets", u"separator-sheets-type"});
    features.GetOptionFeature(type).SetValue(Value(u"separator-sheets-type", u"none"));
    // The value none removes the heading as well as the line, since the group has nothing else to
    // show.
    EXPECT_EQ(Text(), "");
    features.GetOptionFeature(type).SetValue(Value(u"separator-sheets-type", u"end-sheet"));
    const std::string line = T(ValueId(Value(u"separator-sheets-type", u"end-sheet")).GetValueName());
    EXPECT_EQ(Text(), "#10167\r\n        Separators: " + line);
}

TEST_F(UIJobTicketSummary, FrontCoverOnlyListsTheFrontCover) {
    Member(u"cover-type", Path({u"cover-front"}));
    Member(u"cover-type", Path({u"cover-back"}));
    features.GetOptionFeature(Path({u"cover-front", u"cover-type"})).SetValue(Value(u"cover-type", u"print-front"));
    // The back cover has a supported, printable type too, so its absence from the first listing
    // comes from zdrv-cover-options and not from a missing value.
    features.GetOptionFeature(Path({u"cover-back", u"cover-type"})).SetValue(Value(u"cover-type", u"print-front"));
    features.SetOption(u"zdrv-cover-options", u"cover-front-only");
    const std::string cover = "Cover: " + T(ValueId(Value(u"cover-type", u"print-front")).GetValueName());
    EXPECT_EQ(Text(), "#10168\r\n        #10165\r\n                " + cover + "\r\n");
    features.SetOption(u"zdrv-cover-options", u"cover-both-same");
    // A cover block ends with its own line break, and one more separates it from the next, which
    // leaves an empty line between front and back.
    EXPECT_EQ(Text(), "#10168\r\n        #10165\r\n                " + cover + "\r\n\r\n        #10166\r\n                " +
                          cover + "\r\n");
}

TEST_F(UIJobTicketSummary, TwoPageExceptionsAreNumberedBlocks) {
    // Two exceptions written straight into the settings: page-overrides (199), item, pages (188).
    Settings& settings = features.GetCurrentSettingsRef();
    // Items are addressed by negative numbers counting away from zero: -1 is listed as exception 1
    // and -2 as exception 2.
    settings.SetListOfRangesOfInteger(kqcoretest::Path({199, -1, 188}), {RangeOfInteger(2, 3)});
    settings.SetListOfRangesOfInteger(kqcoretest::Path({199, -2, 188}), {RangeOfInteger(5, 5)});
    // The values above went straight into the settings, past the special pages object. It has to
    // read them again before the listing is written.
    features.GetSpecialPagesServices().ReinitializeFromSettings();
    // A range with different ends reads 2-3, while one that starts and ends on the same page reads
    // as the single number 5.
    EXPECT_EQ(Text(), "#10168\r\n        #10169 1:\r\n                #10172: 2-3\r\n\r\n"
                      "        #10169 2:\r\n                #10172: 5\r\n");
}

TEST_F(UIJobTicketSummary, InsertsListTheirPositionAndQuantity) {
    // One insert of three sheets after page 2: insert-sheet (200), item, insert-pages-col (808),
    // entry, after page (189), count (190), order (810).
    Settings& settings = features.GetCurrentSettingsRef();
    settings.SetIntegerValue(kqcoretest::Path({200, -1, 808, -1, 189}), 2);
    settings.SetIntegerValue(kqcoretest::Path({200, -1, 808, -1, 190}), 3);
    settings.SetIntegerValue(kqcoretest::Path({200, -1, 808, -1, 810}), 0);
    // Kept different from the entry's count of 3, so the expected text can tell which of the two
    // counts was listed.
    settings.SetIntegerValue(kqcoretest::Path({200, -1, 190}), 1);  // the item's own count: specified
    Member(u"insert-count", Path({u"insert-sheet"}));
    features.GetSpecialPagesServices().ReinitializeFromSettings();
    EXPECT_EQ(Text(), "#10168\r\n        #10170 1:\r\n                #10171: 2\r\n                #10078: 3\r\n")
        << "the quantity is the insert's own, not the item's insert-count value";
}

TEST_F(UIJobTicketSummary, PageRangeAndJobSaving) {
    Member(u"page-ranges");
    // This range is written with spaces around the dash, 2 - 15, unlike the pages of an exception.
    features.GetRangeFeature(Path({u"page-ranges"})).SetValue(2, 15);
    Member(u"job-save-disposition");
    features.Support(u"save-disposition");
    features.GetOptionFeature(Path({u"job-save-disposition", u"save-disposition"}))
        .SetValue(Value(u"save-disposition", u"save-only"));
    EXPECT_EQ(Text(), "#10167\r\n        #10231: 2 - 15") << "no save-info: no job-saving line";
    features.GetStringFeature(Path({u"job-save-disposition", u"save-info", u"save-name"})).SetValue(CZString(u"Report"));
    // Job saving comes before the page range although it was completed later: the listing has its
    // own order, independent of the order in which features are set. The line shows the text for
    // the disposition, not the save name.
    EXPECT_EQ(Text(), "#10167\r\n        #10287: #14021\r\n        #10231: 2 - 15");
}

// One generator kept over changes: told of a change, it rebuilds the groups
// that read the changed feature and writes what a new generator writes; a
// feature no group reads leaves what it kept.
TEST_F(UIJobTicketSummary, AKeptListingFollowsTheChangesItIsToldOf) {
    Member(u"copies");
    features.GetIntegerFeature(Path({u"copies"})).SetValue(3);
    Settings& settings = features.GetCurrentSettingsRef();
    settings.SetListOfRangesOfInteger(kqcoretest::Path({199, -1, 188}), {RangeOfInteger(2, 3)});
    features.GetSpecialPagesServices().ReinitializeFromSettings();
    UIJobTicketSettingsSummaryGenerator kept(control(), &features, &strings, features.GetFeatures(), false);
    EXPECT_EQ(T(kept.generate()), Text());
    // The change is a function, so it happens when the loop reaches its case and not when the
    // table is built. It returns the path to report, and read is the answer expected from
    // noteChange().
    struct Case {
        const char* what;
        std::function<FeatureIdWithContext()> change;
        bool read;
    };
    const Case cases[] = {
        {"copies", [&] {
             features.GetIntegerFeature(Path({u"copies"})).SetValue(4);
             return Path({u"copies"});
         }, true},
        {"an exception's pages", [&] {
             settings.SetListOfRangesOfInteger(kqcoretest::Path({199, -1, 188}), {RangeOfInteger(7, 7)});
             // The special pages are brought up to date before the path is returned, so they
             // already hold page 7 when the kept generator is told.
             features.GetSpecialPagesServices().ReinitializeFromSettings();
             return kqcoretest::Path({199, -1, 188});
         }, true},
        {"the feed orientation, which no group reads", [&] { return Path({u"feed-orientation"}); }, false},
    };
    for (const Case& c : cases) {
        // Taken before the change runs inside the next check, so it is the text from the end of
        // the previous case.
        const std::string before = T(kept.generate());
        EXPECT_EQ(kept.noteChange(c.change()), c.read) << c.what;
        EXPECT_EQ(T(kept.generate()), Text()) << c.what;
        if (!c.read) {
            EXPECT_EQ(T(kept.generate()), before) << c.what;
        }
    }
    // Equality with Text() would also hold if both listings missed the changes, so the new values
    // are looked for by themselves.
    EXPECT_NE(Text().find("Copies: 4"), std::string::npos) << Text();
    EXPECT_NE(Text().find("#10172: 7"), std::string::npos) << Text();
    // A change the generator was not told of shows once it forgets what it kept.
    features.GetIntegerFeature(Path({u"copies"})).SetValue(6);
    // The copies value went from 4 to 6 with no noteChange(), so this call is what makes the next
    // generate() read it.
    kept.forgetText();
    EXPECT_EQ(T(kept.generate()), Text());
}

// Page exceptions kept item by item: told of a change inside one exception,
// the kept listing rebuilds that exception alone; told of a change outside
// them that they read, it rebuilds every one.
TEST_F(UIJobTicketSummary, AChangeInsideOneExceptionRebuildsThatExceptionAlone) {
    Member(u"sides", Path({u"page-overrides"}));
    Settings& settings = features.GetCurrentSettingsRef();
    // Returns the path it wrote, so a call can be handed straight to noteChange(), or have its
    // result dropped to make a change the generator is not told of.
    auto sides = [&](int item, const char16_t* value) {
        const FeatureIdWithContext path = kqcoretest::Path({FeatureIds::kPageOverrides, item, FeatureIds::kSides});
        features.GetOptionFeature(path).SetValue(Value(u"sides", value));
        return path;
    };
    for (int item : {-1, -2}) {
        // Each exception gets one page of its own: item -1 covers page 3 and item -2 covers page
        // 6.
        settings.SetListOfRangesOfInteger(kqcoretest::Path({FeatureIds::kPageOverrides, item, FeatureIds::kPages}), {RangeOfInteger(-3 * item, -3 * item)});
        sides(item, u"one-sided");
    }
    features.GetSpecialPagesServices().ReinitializeFromSettings();
    UIJobTicketSettingsSummaryGenerator kept(control(), &features, &strings, features.GetFeatures(), false);
    const std::string oneSided = T(kept.generate());
    ASSERT_EQ(oneSided, Text());
    const std::string line = "Sides: One", two = "Sides: Long edge";
    ASSERT_NE(oneSided.find(line), std::string::npos) << oneSided;

    // Leaving this change unreported is what makes the rebuild visible: the first exception shows
    // its new value only if its block is built again.
    sides(-1, u"two-sided-long-edge");  // not told
    // The argument is evaluated first, so the new value is stored before the generator hears of
    // it.
    EXPECT_TRUE(kept.noteChange(sides(-2, u"two-sided-long-edge")));
    const std::string partly = T(kept.generate());
    // Text() reads both new values. The kept listing still has the old block of the first
    // exception, so the two have to differ.
    EXPECT_NE(partly, Text()) << "the first exception was not rebuilt";
    EXPECT_LT(partly.find(line), partly.find(two)) << partly;
    EXPECT_EQ(partly.find(two), partly.rfind(two)) << partly;

    // The job's own sides value is not altered here; reporting its path is enough to drop the kept
    // text of both exceptions.
    EXPECT_TRUE(kept.noteChange(Path({u"sides"})));
    EXPECT_EQ(T(kept.generate()), Text()) << "a change the exceptions read outside them rebuilds them all";
    EXPECT_EQ(Text().find(line), std::string::npos) << Text();
}

// Each page exception lists what it holds of the members its list's
// collection supports, on the paper lines as on its own; an exception that
// holds none of them shows its pages alone, and one that holds a member the
// collection does not support gives that member no line.
TEST_F(UIJobTicketSummary, EachExceptionListsTheSupportedMembersItHolds) {
    const FeatureIdWithContext exceptions = Path({u"page-overrides"});
    Member(u"sides", exceptions);
    Member(u"media-col", exceptions);
    // A nested member needs its own entry: media-col in the list's collection does not bring
    // media-type with it.
    Member(u"media-type", Path({u"page-overrides", u"media-col"}));
    Member(u"adjust-lightness", exceptions);
    Settings& settings = features.GetCurrentSettingsRef();
    using kqcoretest::Path;
    // The using declaration above hides the Path that takes names, so from here to the end of the
    // test paths are built from numeric ids. The paths by name had to be made before it.
    const int po = FeatureIds::kPageOverrides, col = FeatureIds::kMediaCol;
    // Item -n gets page n, so exceptions 1, 2 and 3 show pages 1, 2 and 3.
    for (int number : {-1, -2, -3})
        settings.SetListOfRangesOfInteger(Path({po, number, FeatureIds::kPages}), {RangeOfInteger(-number, -number)});
    features.GetOptionFeature(Path({po, -1, FeatureIds::kSides})).SetValue(Value(u"sides", u"two-sided-long-edge"));
    features.GetOptionFeature(Path({po, -1, col, FeatureIds::kMediaType})).SetValue(Value(u"media-type", u"stationery"));
    // The media colour was not added to the collection, so exception 3 holds a value but is listed
    // with its pages alone.
    features.GetOptionFeature(Path({po, -3, col, FeatureIds::kMediaColor})).SetValue(Value(u"media-color", u"blue"));
    features.GetIntegerFeature(Path({po, -2, FeatureIds::kAdjustLightness})).SetValue(5);
    // Contrast is held but not supported, so exception 2 lists its lightness and no contrast line.
    features.GetIntegerFeature(Path({po, -2, FeatureIds::kAdjustContrast})).SetValue(7);
    features.GetSpecialPagesServices().ReinitializeFromSettings();
    const std::string page = "\r\n                #10172: ", line = "\r\n                ";
    // Exception 1 shows the paper block before its sides although the sides were written first:
    // the order comes from the listing.
    EXPECT_EQ(Text(), "#10168\r\n        #10169 1:" + page + "1" + line + "#10164" + line + "        Type: stationery" + line +
                          "Sides: two-sided-long-edge\r\n\r\n        #10169 2:" + page + "2" + line + "#428" + line +
                          "        Lightness: 5\r\n\r\n        #10169 3:" + page + "3\r\n");
    // A kept listing told of a change inside one exception writes what a new one writes.
    UIJobTicketSettingsSummaryGenerator kept(control(), &features, &strings, features.GetFeatures(), false);
    const std::string before = T(kept.generate());
    const FeatureIdWithContext lightness = Path({po, -3, FeatureIds::kAdjustLightness});
    // Exception 3 had no print-quality line so far, so its rebuilt block has to gain the #428
    // heading along with the lightness.
    features.GetIntegerFeature(lightness).SetValue(9);
    EXPECT_TRUE(kept.noteChange(lightness));
    const std::string after = T(kept.generate());
    EXPECT_EQ(after, Text());
    // Guards the comparison above, which would also pass if neither generator had picked up the
    // new value.
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("#10172: 3" + line + "#428" + line + "        Lightness: 9"), std::string::npos) << after;
}

}  // namespace

}  // namespace ui_job_ticket_settings_summary_generator_test
