/*
 * Tests the inserts, where a definition holds the paper attributes and a list of positions, each
 * with a page to insert after, a quantity and an order. The text form is
 * sides:page/quantity/order, so 5/2/1 means two sheets after page 5, second in line there. Orders
 * run from 0 for each page across all definitions, so changing one definition can renumber
 * positions in another. As with exceptions, tests write the settings, reread the list, set the
 * temporary collection and compare what the settings then hold.
 */
#include <gtest/gtest.h>
#include "tests/kqcore/SpecialPagesTestSupport.h"
#include "datamodel/specialpages/InsertItem.h"
#include "utilities/ground/Exceptions.h"

namespace insert_list_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

class InsertListTest : public ::testing::Test, public SpecialPagesFixture {
protected:
    // WriteInsert changes only the settings, so the list and its mapper must be rebuilt before
    // positions can be selected or edited.
    InsertList& Read() {
        list.ReinitializeFromSettings();
        return list;
    }
    SpecialPagesSummaryItemList Summary() {
        SpecialPagesSummaryItemList summary;
        list.AddSummaryItemsToSummaryItemList(summary);
        // The sort is stable, so lines that LessPage treats as equal keep the order in which the
        // list added them.
        std::stable_sort(summary.GetItemList().begin(), summary.GetItemList().end(), &SpecialPagesSummaryItemList::LessPage);
        return summary;
    }
    // The line after page with that order.
    SelectedSpecialPageItems Select(std::initializer_list<std::pair<unsigned, int>> positions) {
        SpecialPagesSummaryItemList summary = Summary();
        SelectedSpecialPageItems selection;
        for (const auto& wanted : positions)
            for (const SharedPtr<SpecialPageSummaryItem>& line : summary.GetItemList()) {
                const InsertSummaryItem& insert = static_cast<const InsertSummaryItem&>(*line);
                if (insert.GetAfterPage() == wanted.first && insert.GetInsertPageMappingItem()->GetOrder() == wanted.second)
                    selection.AddSelectedItem(insert);
            }
        return selection;
    }
    // Only the sides are overwritten. Other values in the temporary collection, such as an
    // insert-count set by an earlier step, carry over into the next call.
    void AddWithSides(int sides, std::vector<unsigned> pages) {
        SetTempSides(sp::kInsertTempCol, sides);
        list.AddInserts(pages);
    }

    InsertList list{services, settings};
};

using V = std::vector<std::string>;

TEST_F(InsertListTest, PositionsAfterOnePageAreOrderedAsTheyWereAdded) {
    Read();
    AddWithSides(kSidesLong, {5});
    // The order is counted per page and not per definition: page 5 already has one position, so
    // this one gets order 1 although its definition is new.
    AddWithSides(kSidesShort, {5});
    EXPECT_EQ(V({"5421:5/1/0", "5422:5/1/1"}), Inserts()) << "quantity 1 without an insert-count";
    EXPECT_EQ(2u, list.GetMapper().GetTotalInsertsAfterPage(5));
    settings.SetIntegerValue(At({sp::kInsertTempCol, sp::kInsertCount}), 3);
    // Both positions join the short-edge definition in the order passed, 2 before 0, and each
    // starts at order 0 on its own page. The settings keep this sequence; only the summary is
    // sorted by page.
    AddWithSides(kSidesShort, {2, 0});
    EXPECT_EQ(V({"5421:5/1/0", "5422:5/1/1,2/3/0,0/3/0"}), Inserts());
    EXPECT_EQ(4u, list.GetTotalInserts());
    EXPECT_EQ(V({"I0#0", "I2#0", "I5#0", "I5#1"}), Lines(Summary()));
    EXPECT_EQ(CZString(u""), Summary().GetItemList()[0]->GetPagesControlString()) << "before page 1";
}

TEST_F(InsertListTest, DeletingRenumbersTheFollowingPositionsAndEmptiedDefinitionsGo) {
    WriteInsert(0, kSidesLong, {{5, 1, 0}});
    WriteInsert(1, kSidesShort, {{5, 2, 1}, {7, 1, 0}});
    Read();
    // The long-edge definition loses its only position and is deleted. The other position after
    // page 5 moves from order 1 to 0, while the one after page 7 is not touched.
    EXPECT_TRUE(list.DeleteItems(Select({{5, 0}})));
    EXPECT_EQ(V({"5422:5/2/0,7/1/0"}), Inserts());
    EXPECT_FALSE(list.DeleteItems(SelectedSpecialPageItems()));
}

TEST_F(InsertListTest, PromoteAndDemoteExchangeNeighboursAndStopAtTheEnds) {
    WriteInsert(0, kSidesLong, {{5, 1, 0}});
    WriteInsert(1, kSidesShort, {{5, 2, 1}});
    Read();
    EXPECT_TRUE(list.AreSelectedInsertsPromotable(Select({{5, 1}})));
    EXPECT_FALSE(list.AreSelectedInsertsPromotable(Select({{5, 0}})));
    EXPECT_FALSE(list.AreSelectedInsertsDemotable(Select({{5, 1}})));
    // The two neighbours belong to different definitions and only their orders are exchanged. The
    // quantities, 1 and 2, stay with their own definitions.
    list.PromoteInserts(Select({{5, 1}}));
    EXPECT_EQ(V({"5421:5/1/1", "5422:5/2/0"}), Inserts()) << "both definitions rewritten";

    // The first position cannot move up, nor the last one down, whatever
    // the caller tested first.
    list.PromoteInserts(Select({{5, 0}}));
    list.DemoteInserts(Select({{5, 1}}));
    EXPECT_EQ(V({"5421:5/1/1", "5422:5/2/0"}), Inserts());
    list.DemoteInserts(Select({{5, 0}}));
    EXPECT_EQ(V({"5421:5/1/0", "5422:5/2/1"}), Inserts());
}

TEST_F(InsertListTest, EditingOneLineKeepsItsPlaceOnTheSamePageAndAppendsOnAnother) {
    WriteInsert(0, kSidesLong, {{5, 1, 0}});
    WriteInsert(1, kSidesShort, {{5, 1, 1}, {8, 1, 0}});
    Read();
    SetTempSides(sp::kInsertTempCol, kSidesShort);
    // The edited position now equals the short-edge definition and is added at the end of it. It
    // keeps order 0 because the page is unchanged, so the position with order 1 needs no
    // renumbering.
    list.EditAndCreateInserts(Select({{5, 0}}), {5});
    EXPECT_EQ(V({"5422:5/1/1,8/1/0,5/1/0"}), Inserts()) << "joined the equal definition, kept order 0";

    // Moving to page 8 gives the position order 1 there, behind the existing one. The position
    // left after page 5 closes the gap and drops from order 1 to 0.
    list.EditAndCreateInserts(Select({{5, 0}}), {8});
    EXPECT_EQ(V({"5422:5/1/0,8/1/0,8/1/1"}), Inserts()) << "appended after page 8";
}

TEST_F(InsertListTest, EditingTwoLinesGivesEachTheEditedAttributes) {
    WriteInsert(0, kSidesLong, {{2, 1, 0}, {4, 1, 0}});
    WriteInsert(1, kSidesOne, {{6, 1, 0}});
    Read();
    SetTempSides(sp::kInsertTempCol, kSidesOne);
    // As with exceptions, editing several lines changes their attributes only: they stay after
    // pages 2 and 4, and the 9 passed here is not used. Both join the existing one-sided
    // definition, and the emptied one is deleted.
    list.EditAndCreateInserts(Select({{2, 0}, {4, 0}}), {9});
    EXPECT_EQ(V({"5420:6/1/0,2/1/0,4/1/0"}), Inserts());
}

TEST_F(InsertListTest, TheOlderLayoutIsReadAsOnePositionAndWrittenBackWithOrderZero) {
    // In the older layout the page and the count sit directly on the insert item, not in a list of
    // positions, and there is no order.
    settings.SetOptionValue(At({sp::kInsertSheet, -1, FeatureIds::kSides}),
                            ValueId(static_cast<tagValueEnum>(kSidesLong)));
    settings.SetIntegerValue(At({sp::kInsertSheet, -1, sp::kInsertAfterPageNumber}), 4);
    settings.SetIntegerValue(At({sp::kInsertSheet, -1, sp::kInsertCount}), 2);
    EXPECT_EQ(1u, Read().GetTotalInserts());
    EXPECT_EQ(V({"5421:4/2/0"}), Inserts());

    settings.SetOptionValue(At({sp::kInsertSheet, -2, FeatureIds::kSides}),
                            ValueId(static_cast<tagValueEnum>(kSidesLong)));
    settings.SetIntegerValue(At({sp::kInsertSheet, -2, sp::kInsertAfterPageNumber}), 4);
    EXPECT_THROW(Read(), ExceptionFeatureNotFound) << "an older item without its count";
    // The constructor takes a mapper it may change, while the list hands out only a const one,
    // hence the cast.
    EXPECT_THROW(InsertItem(settings, At({sp::kPageOverrides, -1}), const_cast<InsertPageMapper&>(list.GetMapper())),
                 ExceptionInappropriateAttributeId);
}

TEST_F(InsertListTest, DuplicateDefinitionsAreMergedWithTheirPositionsAppended) {
    WriteInsert(0, kSidesLong, {{3, 1, 0}});
    WriteInsert(1, kSidesShort, {{3, 1, 1}});
    WriteInsert(2, kSidesLong, {{3, 2, 2}, {9, 1, 0}});
    std::vector<int> duplicates;
    list.IdentifyDuplicateItems(duplicates);
    EXPECT_EQ((std::vector<int>{-1, -1, 0}), duplicates);
    // The third definition's positions are appended to the first with their orders unchanged.
    // After page 3 the orders are still 0, 1 and 2, spread over both definitions.
    list.UpgradeListDataInSettings();
    EXPECT_EQ(V({"5421:3/1/0,3/2/2,9/1/0", "5422:3/1/1"}), Inserts());
}

// The temporary collection restored to its defaults holds the defaults of
// a new position, "zdrv-page-inserts-pages-col-context", which no exported
// insert carries. A definition made from it keeps only the insert's own
// attributes and positions, and an insert read back without it (as a new
// process reads the settings file) still takes more positions of the same
// paper.
TEST_F(InsertListTest, TheDefaultsOfANewPositionStayOutOfTheDefinitions) {
    const FeatureIdWithContext positionDefaults = At({sp::kInsertTempCol, FeatureIds::kZdrvPageInsertsPagesColContext});
    // Called before each operation, so that every case meets a temporary collection that holds
    // these defaults.
    const auto withPositionDefaults = [&] {
        settings.SetIntegerValue(FeatureIdWithContext(positionDefaults, FeatureId(sp::kInsertCount)), 1);
        settings.SetIntegerValue(FeatureIdWithContext(positionDefaults, FeatureId(sp::kInsertAfterPageNumber)), 1);
        settings.SetIntegerValue(FeatureIdWithContext(positionDefaults, FeatureId(sp::kInsertAfterIndex)), 0);
    };
    // Index -1 is the first insert, the place where the position defaults would show up if they
    // were copied along with the attributes.
    const FeatureIdWithContext copied = At({sp::kInsertSheet, -1, FeatureIds::kZdrvPageInsertsPagesColContext});
    Read();
    withPositionDefaults();
    AddWithSides(kSidesLong, {2});
    EXPECT_EQ(V({"5421:2/1/0"}), Inserts());
    EXPECT_FALSE(settings.IsSpecified(copied)) << "a new definition holds the defaults of a new position";

    settings.DeleteAllListOfValuesItems(At({sp::kInsertSheet}));
    WriteInsert(0, kSidesLong, {{5, 1, 0}});
    Read();
    withPositionDefaults();
    AddWithSides(kSidesLong, {7});
    EXPECT_EQ(V({"5421:5/1/0,7/1/0"}), Inserts()) << "the same paper made a definition of its own";
    EXPECT_FALSE(settings.IsSpecified(copied));

    WriteInsert(1, kSidesShort, {{8, 1, 0}});
    Read();
    withPositionDefaults();
    SetTempSides(sp::kInsertTempCol, kSidesOne);
    // The two lines come from different definitions and end up in one new one-sided definition.
    // The first keeps page 7, the second is emptied and deleted, so two definitions remain for the
    // loop below to check.
    list.EditAndCreateInserts(Select({{5, 0}, {8, 0}}), {9});
    EXPECT_EQ(V({"5421:7/1/0", "5420:5/1/0,8/1/0"}), Inserts());
    for (int item : {-1, -2})
        EXPECT_FALSE(settings.IsSpecified(At({sp::kInsertSheet, item, FeatureIds::kZdrvPageInsertsPagesColContext})))
            << "an edited definition holds the defaults of a new position";
}

}  // namespace

}  // namespace insert_list_test
