/*
 * Drives the special pages services directly on a settings fixture and compares both the stored
 * settings and the page-ordered summary built from the in-memory lists. Tests write items into the
 * settings and then either deliver notifications or reinitialize the services, because the lists
 * do not see a raw write by themselves. Adding goes through a temporary collection that supplies
 * the values of the new item, while deleting, promoting and editing start from lines selected in a
 * summary. Limits, undo, failure midway and the adjustments for booklets and paper sizes are
 * covered as well.
 */
#include <gtest/gtest.h>
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/specialpages/Covers.h"
#include "tests/kqcore/SpecialPagesTestSupport.h"
#include "utilities/ground/Exceptions.h"
#include "datamodel/ground/ValueIds.h"

namespace special_pages_services_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

// Joins the gtest fixture with the shared settings fixture. The services member is built from
// Components() of that second base, which works because bases are constructed before members.
class SpecialPagesServicesTest : public ::testing::Test, public SpecialPagesFixture {
protected:
    void Deliver() {
        for (int round = 0; round < 4; ++round) services.NotifyObservers();
    }
    // Reads the lists held by the services, not the settings, so a test has to bring the lists up
    // to date first. The three flags choose which kinds of line are included.
    SpecialPagesSummaryItemList Summary(bool covers = true, bool exceptions = true, bool inserts = true) {
        SpecialPagesSummaryItemList summary;
        summary.PopulateFromSpecialPages(pages, covers, exceptions, inserts);
        return summary;
    }
    // Line numbers are zero-based positions in the given summary and are not range-checked, so a
    // test must know the list it selects from.
    SelectedSpecialPageItems Select(const SpecialPagesSummaryItemList& summary, std::initializer_list<unsigned> lines) {
        SelectedSpecialPageItems selection;
        for (unsigned line : lines) selection.AddSelectedItem(*summary.GetItemList()[line]);
        return selection;
    }
    void SupportCovers() { services.Support({sp::kCoverFront, sp::kCoverBack, sp::kCoverOptions}); }
    void SetOption(tagValueEnum value) {
        settings.SetOptionValue(At({sp::kCoverOptions}), ValueId(value));
        Deliver();
    }
    bool HasPaper(std::initializer_list<int> item) {
        FeatureIdWithContext path = At(item);
        // An item counts as having paper when the x-dimension of its media size is specified; the
        // other dimension is not looked at.
        for (tagFeatureEnum feature : {sp::kMediaCol, sp::kMediaSize, sp::kXDimension}) path.PushFeature(FeatureId(feature));
        return settings.IsSpecified(path);
    }
    // The output size 210 x 297 mm under "zdrv-effective-col", with a size option.
    void SetOutputSize(tagValueEnum option) {
        // The option is stored apart from the dimensions, so a mixed-sizes output still carries a
        // concrete width and height and differs from the other case by this value alone.
        settings.SetOptionValue(At({sp::kEffectiveCol, sp::kMediaCol, sp::kMediaSizeOption}), ValueId(option));
        settings.SetDimensionValue(At({sp::kEffectiveCol, sp::kMediaCol, sp::kMediaSize, sp::kXDimension}),
                                   Dimension(210.0, Dimension::UnitsEnum(5)));
        settings.SetDimensionValue(At({sp::kEffectiveCol, sp::kMediaCol, sp::kMediaSize, sp::kYDimension}),
                                   Dimension(297.0, Dimension::UnitsEnum(5)));
    }

    SpecialPagesServices pages{Components()};
};

using V = std::vector<std::string>;

TEST_F(SpecialPagesServicesTest, ExceptionLimitsAreCheckedAfterTheChangeAndInsertLimitsBefore) {
    // The limit counts ranges, not exceptions: these three plus page 7 make four, which is over 3,
    // although just two exceptions exist afterwards.
    WriteException(0, kSidesLong, {RangeOfInteger(1, 1), RangeOfInteger(3, 3), RangeOfInteger(5, 5)});
    pages.ReinitializeFromSettings();
    SetTempSides(sp::kExceptionTempCol, kSidesShort);
    EXPECT_THROW(pages.AddExceptions({PageRange(7, 7)}, 3), ExceptionMaximumSpecialPageItemsExceeded);
    EXPECT_EQ(V({"5421:1,3,5", "5422:7"}), Exceptions()) << "kept for the caller to undo";
    EXPECT_FALSE(settings.IsSpecified(At({sp::kExceptionTempCol})));
    // The failed add still left the temporary collection unspecified, so the sides are set again.
    // Page 9 becomes the fifth range, which equals the limit and is accepted.
    SetTempSides(sp::kExceptionTempCol, kSidesShort);
    EXPECT_NO_THROW(pages.AddExceptions({PageRange(9, 9)}, 5));

    // The triple is page, count and position among the inserts after that page. Nine inserts are
    // stored on pages 1 to 9.
    for (unsigned i = 0; i < 9; ++i) WriteInsert(i, kSidesOne + static_cast<int>(i % 3), {{static_cast<int>(i) + 1, 1, 0}});
    pages.ReinitializeFromSettings();
    const V before = Inserts();
    // Two more would make 11, over the limit of 10, and are refused with the settings unchanged; a
    // single one reaches exactly 10 and is allowed.
    EXPECT_THROW(pages.AddInserts({20, 21}, 10), ExceptionMaximumSpecialPageItemsExceeded);
    EXPECT_EQ(before, Inserts());
    EXPECT_NO_THROW(pages.AddInserts({20}, 10));
    EXPECT_EQ(10u, pages.GetInserts().GetTotalInserts());
}

TEST_F(SpecialPagesServicesTest, AnOperationThatFailsMidwayLeavesThePartsFollowingChangesMadeElsewhere) {
    {
        std::unique_ptr<TransactionRef> transaction = services.GetOpenTransactionRef();
        WriteException(0, kSidesLong, {RangeOfInteger(1, 2)});
        transaction->Close(true);
    }
    Deliver();
    // No reinitialization happens here: the list followed the settings through its own
    // registration, which is what the later checks rely on.
    ASSERT_EQ(1u, pages.GetExceptions().GetSize());
    {
        std::unique_ptr<TransactionRef> transaction = services.GetOpenTransactionRef();
        WriteException(1, kSidesShort, {RangeOfInteger(5, 6)});
        transaction->Close(true);
    }
    Deliver();
    ASSERT_EQ(2u, pages.GetExceptions().GetSize());

    // A store that fails while the temporary collection is reset.
    ThrowingObserver failing;
    services.RegisterObserver(failing, SETTINGS_CURRENT, At({sp::kExceptionTempCol}), 26010);
    EXPECT_ANY_THROW(pages.InitializeTempExceptionCollectionForAddOrEdit(SelectedSpecialPageItems()));
    // Disarmed so that the undo below, which also sends notifications, is not disturbed by this
    // observer.
    failing.armed = false;
    // The parts must be registered again even when the operation ends by an exception. Otherwise
    // the undo would change the settings and leave the lists showing the old items.
    EXPECT_TRUE(pages.GetExceptions().IsRegistered());
    EXPECT_TRUE(pages.GetInserts().IsRegistered());
    EXPECT_TRUE(pages.GetCovers().IsRegistered());

    services.UndoLastTransaction();
    Deliver();
    EXPECT_EQ(1u, pages.GetExceptions().GetSize()) << "the undo rebuilt the exceptions";
    EXPECT_EQ(V({"E1-2"}), Lines(Summary()));
}

// Add sequences through the services, which leave the temporary collection
// unspecified after each add. An add of sides S sets the collection up
// first; "-" adds from it as the previous add left it (unspecified, its
// members kept). Every range stored is one line of the list.
TEST_F(SpecialPagesServicesTest, EveryAddedRangeIsListedWhetherTheTemporaryCollectionIsSpecifiedOrNot) {
    struct Add {
        int sides;  // 0: unspecified add
        unsigned from, to;
    };
    // In the last case, long 1-5 first loses page 3 to the short add and then page 4 to the
    // unspecified add, leaving 1-2 and 5. The unspecified add still carries the short sides but
    // gets an exception of its own instead of joining 5422:3. The final specified add does join
    // its equal, giving 5421:1-2,5,7.
    struct Case {
        const char* name;
        std::vector<Add> adds;
        V stored;
        V lines;
    } cases[] = {
        {"specified adds", {{kSidesLong, 1, 3}, {kSidesShort, 2, 2}, {kSidesLong, 5, 5}},
         {"5421:1,3,5", "5422:2"}, {"E1", "E2", "E3", "E5"}},
        {"an unspecified add after an add", {{kSidesLong, 1, 2}, {0, 5, 6}}, {"5421:1-2", "5421:5-6"},
         {"E1-2", "E5-6"}},
        {"an unspecified add takes its pages from the others", {{kSidesLong, 1, 2}, {0, 2, 3}},
         {"5421:1", "5421:2-3"}, {"E1", "E2-3"}},
        {"two unspecified adds", {{kSidesShort, 4, 4}, {0, 1, 1}, {0, 9, 9}}, {"5422:4", "5422:1", "5422:9"},
         {"E1", "E4", "E9"}},
        {"a specified add after an unspecified one", {{kSidesLong, 1, 5}, {kSidesShort, 3, 3}, {0, 4, 4}, {kSidesLong, 7, 7}},
         {"5421:1-2,5,7", "5422:3", "5422:4"}, {"E1-2", "E3", "E4", "E5", "E7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages.DeleteAllItems();
        // Together with the deletion above this stops one case from leaking into the next: no
        // items remain and the temporary collection starts unspecified.
        settings.SetIsSpecified(At({sp::kExceptionTempCol}), false);
        for (const Add& add : c.adds) {
            if (add.sides) {
                pages.InitializeTempExceptionCollectionForAddOrEdit(SelectedSpecialPageItems());
                SetTempSides(sp::kExceptionTempCol, add.sides);
            }
            pages.AddExceptions({PageRange(add.from, add.to)}, 250);
            EXPECT_FALSE(settings.IsSpecified(At({sp::kExceptionTempCol})));
        }
        EXPECT_EQ(c.stored, Exceptions());
        EXPECT_EQ(c.lines, Lines(Summary()));
        // The services hold one entry per stored exception, while the summary has one line per
        // range, so the two counts may differ.
        EXPECT_EQ(c.stored.size(), pages.GetExceptions().GetSize());
    }
}

TEST_F(SpecialPagesServicesTest, AnUndoneAddLeavesTheListsRebuilt) {
    SetTempSides(sp::kExceptionTempCol, kSidesShort);
    {
        // The add runs inside an open transaction, so the single undo below takes back whatever it
        // wrote.
        std::unique_ptr<TransactionRef> transaction = services.GetOpenTransactionRef();
        pages.AddExceptions({PageRange(1, 4)}, 10);
        transaction->Close(true);
    }
    ASSERT_EQ(1u, pages.GetExceptions().GetSize());
    // No delivery follows: ProcessUndo has to bring both the settings and the lists back before it
    // returns.
    pages.ProcessUndo();
    EXPECT_EQ(0u, pages.GetExceptions().GetSize());
    EXPECT_EQ(V({}), Exceptions());
}

TEST_F(SpecialPagesServicesTest, TheSummaryIsInPageOrderAndTheStaticFillerTakesOneKind) {
    SupportCovers();
    WriteException(0, kSidesLong, {RangeOfInteger(3, 5)});
    // Written out of order on purpose of the check: page 3 comes before page 2, and position 1 on
    // page 2 is stored ahead of position 0, which belongs to the next insert. The summary has to
    // sort by page and then by position, with an exception starting on page 3 ahead of the insert
    // after page 3.
    WriteInsert(0, kSidesShort, {{3, 1, 0}, {2, 1, 1}});
    WriteInsert(1, kSidesLong, {{2, 1, 0}});
    SetOption(sp::kCoverBothDifferent);
    pages.ReinitializeFromSettings();
    EXPECT_EQ(V({"F", "I2#0", "I2#1", "E3-5", "I3#0", "B"}), Lines(Summary()));

    SpecialPagesSummaryItemList summary = Summary();
    SelectedSpecialPageItems mixed = Select(summary, {0, 3});
    EXPECT_FALSE(mixed.AreItemsOfOneType());
    EXPECT_EQ(CZString(u"3-5"), mixed.GetPagesControlString());
    EXPECT_EQ(CZString(u"2, 3-5"), Select(summary, {1, 0, 3}).GetPagesControlString());

    SpecialPagesSummaryItemList only;
    std::unique_ptr<const SpecialPagesServices> held =
        SpecialPagesServices::PopulateSummaryList(Components(), settings, SpecialPageSummaryItem::ORDER_INSERT, only);
    EXPECT_EQ(V({"I2#0", "I2#1", "I3#0"}), Lines(only));
    // Asking for covers adds nothing and does not clear the list either, so the three inserts from
    // the call before are still there.
    SpecialPagesServices::PopulateSummaryList(Components(), settings, SpecialPageSummaryItem::ORDER_FRONT_COVER, only);
    EXPECT_EQ(3u, only.GetSize()) << "left as it was";

    const V inserts = Inserts();
    pages.PromoteInserts(Select(summary, {3}));
    pages.PromoteInserts(mixed);
    EXPECT_EQ(inserts, Inserts()) << "not insert lines";
    EXPECT_FALSE(pages.AreSelectedInsertsPromotable(Select(summary, {3})));
    EXPECT_TRUE(pages.AreSelectedInsertsPromotable(Select(summary, {2})));

    // Removes the back cover, the exception and I2#0. The insert that was I2#1 moves up to
    // position 0, and the cover option drops from both covers to the front one.
    pages.DeleteItems(Select(summary, {5, 3, 1}));
    EXPECT_EQ(V({"F", "I2#0", "I3#0"}), Lines(Summary()));
    EXPECT_EQ(sp::kCoverFrontOnly, [&] {
        ValueId value;
        settings.GetOptionValue(At({sp::kCoverOptions}), value);
        return value.GetValueEnum();
    }());
}

TEST_F(SpecialPagesServicesTest, TheTemporaryCollectionsStartFromTheSelectionOrTheDefaults) {
    WriteException(0, kSidesLong, {RangeOfInteger(1, 2)});
    WriteInsert(0, kSidesShort, {{4, 3, 0}});
    pages.ReinitializeFromSettings();
    SpecialPagesSummaryItemList summary = Summary();
    pages.InitializeTempExceptionCollectionForAddOrEdit(Select(summary, {0}));
    EXPECT_EQ(kSidesLong, [&] {
        ValueId value;
        settings.GetOptionValue(At({sp::kExceptionTempCol, FeatureIds::kSides}), value);
        return static_cast<int>(value.GetValueEnum());
    }());
    pages.InitializeTempInsertCollectionForAddOrEdit(Select(summary, {1}));
    int count = 0;
    EXPECT_EQ(1, settings.GetIntegerValue(At({sp::kInsertTempCol, sp::kInsertCount}), count));
    EXPECT_EQ(3, count);
    // The count is taken over from the selected insert but its positions are not.
    EXPECT_FALSE(settings.IsSpecified(At({sp::kInsertTempCol, sp::kInsertPagesCol})));

    // An empty selection also clears what the earlier edit left: the collection itself is
    // specified, yet the long sides copied from the exception are gone.
    pages.InitializeTempExceptionCollectionForAddOrEdit(SelectedSpecialPageItems());
    EXPECT_TRUE(settings.IsSpecified(At({sp::kExceptionTempCol})));
    EXPECT_FALSE(settings.IsSpecified(At({sp::kExceptionTempCol, FeatureIds::kSides})));
}

TEST_F(SpecialPagesServicesTest, ABookletDropsTheBackCover) {
    SupportCovers();
    SetOption(sp::kCoverBothDifferent);
    settings.SetBooleanValue(At({sp::kBooklet}), true);
    // The option and the back cover collection have to change together, or the settings would
    // still ask for a cover that has no collection.
    pages.MakePrintInstructionAdjustments();
    ValueId option;
    settings.GetOptionValue(At({sp::kCoverOptions}), option);
    EXPECT_EQ(sp::kCoverFrontOnly, option.GetValueEnum());
    EXPECT_FALSE(settings.IsSpecified(At({sp::kCoverBack})));
    EXPECT_TRUE(settings.IsSpecified(At({sp::kCoverFront})));
}

TEST_F(SpecialPagesServicesTest, PagesWithoutPaperGetTheOutputSizeExceptOnMixedSizesAndOstrelCovers) {
    SupportCovers();
    services.GetCapabilitiesRef().AddSupportedFeatures(At({sp::kCoverFront}), {FeatureId(sp::kMediaCol)}, true);
    services.GetCapabilitiesRef().AddSupportedFeatures(At({sp::kCoverFront, sp::kMediaCol}), {FeatureId(sp::kMediaSize)}, true);
    services.GetCapabilitiesRef().AddSupportedFeatures(At({sp::kCoverFront, sp::kMediaCol, sp::kMediaSize}),
                                                       {FeatureId(sp::kXDimension)}, true);
    SetOption(sp::kCoverFrontOnly);
    WriteException(0, kSidesLong, {RangeOfInteger(1, 1)});
    WriteInsert(0, kSidesShort, {{2, 1, 0}});
    pages.ReinitializeFromSettings();

    // With mixed sizes there is no single output size to hand on, so neither the insert nor the
    // cover receives paper.
    SetOutputSize(sp::kMixedSizes);
    pages.MakePrintInstructionAdjustments();
    EXPECT_FALSE(HasPaper({sp::kInsertSheet, -1}));
    EXPECT_FALSE(HasPaper({sp::kCoverFront}));

    SetOutputSize(ValueIds::kZdrvMediaSizeOption_NaLetter);
    settings.SetOptionValue(At({sp::kControllerFamily}), ValueId(sp::kOstrel));
    pages.MakePrintInstructionAdjustments();
    EXPECT_TRUE(HasPaper({sp::kInsertSheet, -1}));
    EXPECT_FALSE(HasPaper({sp::kPageOverrides, -1})) << "exceptions only when auto-scaling";
    EXPECT_FALSE(HasPaper({sp::kCoverFront})) << "never on an Ostrel controller";

    // The insert already got its paper in the step before, so this last run is about the cover,
    // which is filled once the controller family is no longer specified.
    settings.SetIsSpecified(At({sp::kControllerFamily}), false);
    pages.MakePrintInstructionAdjustments();
    EXPECT_TRUE(HasPaper({sp::kCoverFront}));
    Dimension width;
    FeatureIdWithContext x = At({sp::kCoverFront, sp::kMediaCol, sp::kMediaSize, sp::kXDimension});
    settings.GetDimensionValue(x, width);
    EXPECT_TRUE(width == Dimension(210.0, Dimension::UnitsEnum(5)));
}

}  // namespace

}  // namespace special_pages_services_test
