/*
 * Tests how page exceptions are added, edited, deleted, merged and reread, where an exception is a
 * set of page ranges sharing print attributes. Tests usually write exceptions to the settings, let
 * the list read them, put the wanted attributes in the temporary collection and then call a list
 * operation. Results are compared as text taken from the settings, with the sides value before the
 * colon and the pages after it. The list holds objects built from the settings, so it must be
 * reread or notified after a direct write.
 */
#include <gtest/gtest.h>
#include "tests/kqcore/SpecialPagesTestSupport.h"
#include <climits>
#include "datamodel/specialpages/ExceptionItem.h"
#include "datamodel/specialpages/SpecialPagesDataSource.h"
#include "utilities/ground/Exceptions.h"

namespace exception_list_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

class ExceptionListTest : public ::testing::Test, public SpecialPagesFixture {
protected:
    // WriteException changes only the settings. Without this reread or a notification the list
    // would still hold the items of its last rebuild.
    ExceptionList& Read() {
        list.ReinitializeFromSettings();
        return list;
    }
    // The summary lines of the list, in page order.
    SpecialPagesSummaryItemList Summary() {
        SpecialPagesSummaryItemList summary;
        list.AddSummaryItemsToSummaryItemList(summary);
        return summary;
    }
    // The lines are zero-based indexes into the summary, not page numbers, and must be below its
    // size. Tests therefore assert the size before they select.
    SelectedSpecialPageItems Select(const SpecialPagesSummaryItemList& summary, std::initializer_list<unsigned> lines) {
        SelectedSpecialPageItems selection;
        for (unsigned line : lines) selection.AddSelectedItem(*summary.GetItemList()[line]);
        return selection;
    }

    // Base classes are constructed before members, so services and settings already exist here.
    // Construction also registers the list for change notifications.
    ExceptionList list{services, settings};
};

using V = std::vector<std::string>;

TEST_F(ExceptionListTest, AddingToAnEqualExceptionExtendsItAndTakesThePagesFromTheOthers) {
    WriteException(0, kSidesLong, {RangeOfInteger(1, 2)});
    WriteException(1, kSidesShort, {RangeOfInteger(4, 8)});
    WriteException(2, kSidesOne, {RangeOfInteger(3, 3)});
    SetTempSides(sp::kExceptionTempCol, kSidesLong);
    // The temporary sides equal those of exception 0, so pages 3-5 join its 1-2 and give 1-5.
    // Exception 1 loses 4 and 5 and keeps 6-8, while exception 2 held only page 3 and disappears.
    Read().AddExceptions({PageRange(3, 5)});
    EXPECT_EQ(V({"5421:1-5", "5422:6-8"}), Exceptions()) << "the emptied exception is deleted";
    EXPECT_EQ(2u, list.GetSize());
    EXPECT_EQ(2u, list.GetTotalPageRanges());

    SetTempSides(sp::kExceptionTempCol, kSidesOne);
    // No remaining exception is one-sided, so a new one is made. It takes 6-8 from the second
    // exception, which is emptied and deleted, and stores the ranges sorted although they are
    // passed in the other order.
    list.AddExceptions({PageRange(10, 11), PageRange(6, 8)});
    EXPECT_EQ(V({"5421:1-5", "5420:6-8,10-11"}), Exceptions()) << "a new exception, appended";
}

TEST_F(ExceptionListTest, EditingOneLineMovesItsPagesAndGivesItTheEditedAttributes) {
    WriteException(0, kSidesLong, {RangeOfInteger(1, 3)});
    WriteException(1, kSidesShort, {RangeOfInteger(7, 9)});
    Read();
    SpecialPagesSummaryItemList summary = Summary();
    ASSERT_EQ(2u, summary.GetSize());
    SetTempSides(sp::kExceptionTempCol, kSidesOne);
    // With a single line selected, the given pages replace the old ones: 7-9 are dropped, not kept
    // beside 10-12. That was the only range of its exception, so the old exception goes too.
    list.EditAndCreateExceptions(Select(summary, {1}), {PageRange(10, 12)});
    EXPECT_EQ(V({"5421:1-3", "5420:10-12"}), Exceptions());
}

TEST_F(ExceptionListTest, EditingTwoLinesOfOneExceptionSplitsThemIntoOneNewException) {
    WriteException(0, kSidesLong, {RangeOfInteger(1, 2), RangeOfInteger(5, 6), RangeOfInteger(9, 9)});
    Read();
    SpecialPagesSummaryItemList summary = Summary();
    ASSERT_EQ(3u, summary.GetSize());
    SetTempSides(sp::kExceptionTempCol, kSidesShort);
    // With two lines selected, each keeps its own pages and only the attributes change. The page
    // passed here, 20, does not appear in the result.
    list.EditAndCreateExceptions(Select(summary, {0, 1}), {PageRange(20, 20)});
    EXPECT_EQ(V({"5421:9", "5422:1-2,5-6"}), Exceptions()) << "the second line joins the first line's new exception";

    SpecialPagesSummaryItemList after = Summary();
    std::vector<const ExceptionSummaryItem*> lines;
    // The line is found by its starting page, so the test does not depend on the order of the
    // summary. The downcast relies on the summary holding only lines added by this exception list.
    for (const SharedPtr<SpecialPageSummaryItem>& line : after.GetItemList())
        if (line->GetStartingPage() == 9) lines.push_back(static_cast<const ExceptionSummaryItem*>(line.Get()));
    // Page 9 is the last page of its exception, so deleting the line deletes the exception as
    // well.
    EXPECT_TRUE(list.DeleteItems(lines));
    EXPECT_EQ(V({"5422:1-2,5-6"}), Exceptions());
}

TEST_F(ExceptionListTest, AnExceptionWithoutPagesIsNotListedAndSurvivesRebuilds) {
    WriteException(0, kSidesLong, {});
    WriteException(1, kSidesShort, {RangeOfInteger(2, 4)});
    EXPECT_EQ(1u, Read().GetSize());
    // The position in the list and the index in the settings differ as soon as an item is skipped:
    // list item 0 is settings item 1. Writing back by list position would hit the wrong exception.
    EXPECT_EQ(1u, list.GetItems()[0]->GetIndexInSettings());
    SetTempSides(sp::kExceptionTempCol, kSidesShort);
    list.AddExceptions({PageRange(5, 5)});
    EXPECT_EQ(V({"5421:", "5422:2-5"}), Exceptions());
    // The two failures are kept apart: a feature that is not an exception gives one exception
    // type, an exception item without pages the other.
    EXPECT_THROW(ExceptionItem(settings, At({sp::kInsertSheet, -1})), ExceptionInappropriateAttributeId);
    EXPECT_THROW(ExceptionItem(settings, 0u), ExceptionFeatureNotFound);
}

// Pages holding a negative page (what an item given none reads as where a
// store made it from its defaults) count as no pages.
TEST_F(ExceptionListTest, AnExceptionWhosePagesHoldANegativePageIsNotListedAndSurvivesRebuilds) {
    WriteException(0, kSidesLong, {RangeOfInteger(INT_MIN, INT_MAX)});
    WriteException(1, kSidesShort, {RangeOfInteger(2, 4)});
    EXPECT_EQ(1u, Read().GetSize());
    EXPECT_EQ(1u, list.GetItems()[0]->GetIndexInSettings());
    EXPECT_THROW(ExceptionItem(settings, 0u), ExceptionFeatureNotFound);
    // The vector starts with a page in it to show that the call clears old content when the item
    // has no usable pages.
    std::vector<PageRange> pages{PageRange(1, 1)};
    ExceptionItem::GetPagesFromSettingsItem(settings, 0, pages);
    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(ExceptionItem::HasPages(settings, 0));
    EXPECT_TRUE(ExceptionItem::HasPages(settings, 1));
}

// Settings made from defaults keep only the exceptions with pages and the
// inserts with a position: the others are the defaults of their members.
TEST_F(ExceptionListTest, SettingsMadeFromDefaultsLeaveOutTheItemsWithoutPages) {
    WriteException(0, kSidesLong, {});
    WriteException(1, kSidesShort, {RangeOfInteger(2, 4)});
    WriteException(2, kSidesOne, {RangeOfInteger(INT_MIN, INT_MAX)});
    WriteInsert(0, kSidesLong, {});
    WriteInsert(1, kSidesShort, {{3, 2, 0}});
    // Index -1 addresses the first item, here the insert without positions. A count alone, with no
    // page to insert after, does not save it from being left out.
    settings.SetIntegerValue(At({sp::kInsertSheet, -1, sp::kInsertCount}), 1);
    SpecialPagesDataSource::LeaveOutItemsWithoutPages(settings);
    EXPECT_EQ(V({"5422:2-4"}), Exceptions());
    EXPECT_EQ(1u, settings.GetNumberOfListOfValuesItems(At({sp::kInsertSheet})));
    // The remaining insert has moved from index 1 to index 0, so its short-edge sides are now read
    // there.
    EXPECT_EQ(kSidesShort, Sides(sp::kInsertSheet, 0));
}

TEST_F(ExceptionListTest, ChangesOfTheListInItsOwnInstanceRebuildIt) {
    WriteException(0, kSidesLong, {RangeOfInteger(1, 2)});
    // Read is not called in this test; the list is filled by the notification alone.
    services.NotifyObservers();
    EXPECT_EQ(1u, list.GetSize()) << "registered from construction";
    settings.SetOptionValue(At({FeatureIds::kSides}), ValueId(static_cast<tagValueEnum>(kSidesShort)));
    services.NotifyObservers();
    EXPECT_EQ(1u, list.GetSize()) << "another feature";
    list.UnregisterForChangeNotifications();
    WriteException(1, kSidesShort, {RangeOfInteger(5, 6)});
    services.NotifyObservers();
    EXPECT_EQ(1u, list.GetSize()) << "not while unregistered";
    list.RegisterForChangeNotifications();
    // This deletes the first exception, pages 1-2. The one written while the list was unregistered
    // is then the only one left, and the rebuild finds it.
    settings.DeleteListOfValuesItem(At({sp::kPageOverrides, -1}));
    services.NotifyObservers();
    ASSERT_EQ(1u, list.GetSize());
    EXPECT_EQ(V({"5422:5-6"}), Exceptions());
}

TEST_F(ExceptionListTest, DuplicatesAreMergedIntoTheFirstEqualItem) {
    WriteException(0, kSidesLong, {RangeOfInteger(1, 2)});
    WriteException(1, kSidesShort, {RangeOfInteger(4, 4)});
    WriteException(2, kSidesLong, {RangeOfInteger(3, 3), RangeOfInteger(8, 9)});
    std::vector<int> duplicates;
    list.IdentifyDuplicateItems(duplicates);
    // Each entry holds the index of the earlier item with equal attributes, or -1 if there is
    // none. Item 2 has the same sides as item 0, and its different pages do not matter.
    EXPECT_EQ((std::vector<int>{-1, -1, 0}), duplicates);
    // The merge works from the settings without a prior Read. Pages 1-2 and 3 close up to 1-3, 8-9
    // stays separate, and the list is left without item objects.
    list.UpgradeListDataInSettings();
    EXPECT_EQ(V({"5421:1-3,8-9", "5422:4"}), Exceptions());
    EXPECT_EQ(0u, list.GetSize());
}

TEST_F(ExceptionListTest, ADuplicateOfAnUnreadableExceptionStaysAsItIs) {
    // Item 1 has no pages: it is left out of the item objects, so the
    // duplicate of it (item 3) has no item to join and must not be deleted.
    WriteException(0, kSidesOne, {RangeOfInteger(1, 1)});
    WriteException(1, kSidesLong, {});
    WriteException(2, kSidesShort, {RangeOfInteger(5, 5)});
    WriteException(3, kSidesLong, {RangeOfInteger(7, 8)});
    std::vector<int> duplicates;
    list.IdentifyDuplicateItems(duplicates);
    EXPECT_EQ((std::vector<int>{-1, -1, -1, 1}), duplicates);
    list.UpgradeListDataInSettings();
    EXPECT_EQ(V({"5420:1", "5421:", "5422:5", "5421:7-8"}), Exceptions());
}

}  // namespace

}  // namespace exception_list_test
