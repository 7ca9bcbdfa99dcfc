// The tray sorter over the trays of "input-trays-col": the family's place
// of the bypass tray, ties in item order, the look-ups outside the list and
// the list kept from the last sort.
#include <gtest/gtest.h>

#include <list>
#include <vector>
#include "uicomponent/paper/UITraySorter.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace ui_tray_sorter_test {

namespace {

using namespace MediaPaths;

// The tests write trays and a controller family into the feature services, and the sorter reads
// them from there when it sorts. Results are item indexes into "input-trays-col", not tray values,
// so the order in which a test adds its trays decides the numbers it expects.
class UITraySorterTest : public ::testing::Test {
protected:
    void AddTrays(std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names) {
            ListOfValuesRef list = services.GetListOfValues(P({u"input-trays-col"}));
            // The index one past the end addresses a new item, so a second call goes on numbering
            // where the first stopped.
            const FeatureIdWithContext item = list.GetListOfFeatures(list.GetNumItems()).GetFeatureIdWithContextRef();
            // A null name still writes a level, so that the item exists in the list but has no
            // name to rank by.
            if (name != nullptr)
                services.GetOptionFeature(Under(item, {u"tray-name"})).SetValue(V(u"tray-name", name));
            else
                services.GetIntegerFeature(Under(item, {u"tray-level"})).SetValue(5);  // no name
        }
    }
    void Family(const char16_t* family) {
        services.GetOptionFeature(P({u"zdrv-printer-controller-family"}))
            .SetValue(V(u"zdrv-printer-controller-family", family));
    }
    std::vector<int> Sorted(bool sortFirst = true) {
        const std::list<int>& sorted = sorter.getSortedTrayList(sortFirst);
        return std::vector<int>(sorted.begin(), sorted.end());
    }

    // Must stay declared before the sorter, which is constructed from it.
    kqcoretest::TestFeatureServices services;
    UITraySorter sorter{services};
};

TEST_F(UITraySorterTest, TheBypassTrayLeadsForCaldrisAndEndsTheNumberedTraysElsewhere) {
    AddTrays({u"tray-2", u"bypass-tray", u"tray-1"});
    const struct {
        const char16_t* family;
        std::vector<int> order;
    } cases[] = {{u"zdrv-caldris", {1, 2, 0}}, {u"zdrv-ostrel", {2, 0, 1}}, {u"zdrv-quenta", {2, 0, 1}}};
    // One sorter serves all three families, so each sort has to take up the family just set. With
    // bypass-tray as item 1, only the first family moves it to the front.
    for (const auto& c : cases) {
        Family(c.family);
        EXPECT_EQ(Sorted(), c.order);
    }
}

TEST_F(UITraySorterTest, TheTableRanksAndTiesKeepTheirItemOrder) {
    Family(u"zdrv-fennic");
    // 0 and 5 share a name, 3 has none, 6 is outside the table; the feed
    // units stand between the feeders and the inserters.
    AddTrays({u"tray-3", u"zdrv-inserter-a", u"zdrv-tray1-feed2", nullptr, u"feeder-2", u"tray-3", u"automatic",
              u"bypass-tray", u"zdrv-tray1-feed1"});
    // Items 0 and 5 tie as tray-3 and keep their order. Item 3 without a name and item 6 outside
    // the table both go last, again in item order.
    EXPECT_EQ(Sorted(), (std::vector<int>{0, 5, 4, 8, 2, 1, 7, 3, 6}));
    using E = DataModelIds::tagValueEnum;
    EXPECT_EQ(UITraySorter::getSortPosition(E(9461), E(8430)), 32);  // tray 4 insert a
    EXPECT_EQ(UITraySorter::getSortPosition(E(9489), E(8430)), 35);
    EXPECT_EQ(UITraySorter::getSortPosition(E(5001), E(8434)), 37);
    EXPECT_EQ(UITraySorter::getSortPosition(E(9487), E(8434)), 17);
}

TEST_F(UITraySorterTest, LookUpsOutsideTheListAnswerMinusOne) {
    EXPECT_TRUE(Sorted().empty());
    EXPECT_EQ(sorter.getNthItemFromList(0), -1);
    AddTrays({u"tray-2", u"tray-1"});
    Family(u"zdrv-quenta");
    // Called for its effect: the look-ups below read the order this sort leaves behind, here 1, 0.
    Sorted();
    EXPECT_EQ(sorter.getNthItemFromList(0), 1);
    EXPECT_EQ(sorter.getNthItemFromList(1), 0);
    EXPECT_EQ(sorter.getNthItemFromList(-1), -1);
    EXPECT_EQ(sorter.getNthItemFromList(2), -1);
    // The reverse look-up: item 0, tray-2, stands at position 1 behind tray-1.
    EXPECT_EQ(sorter.getListPositionOfItemN(0), 1);
    EXPECT_EQ(sorter.getListPositionOfItemN(2), -1);
}

TEST_F(UITraySorterTest, WithoutSortingTheListIsTheLastSortsOrder) {
    AddTrays({u"tray-2", u"tray-1"});
    // Nothing has been sorted yet, so the kept list is empty although two trays exist.
    EXPECT_TRUE(Sorted(false).empty());
    EXPECT_EQ(Sorted(), (std::vector<int>{1, 0}));
    AddTrays({u"bypass-tray"});
    Family(u"zdrv-caldris");
    // Neither the added tray nor the new family shows until the next real sort, so item 2 has no
    // position yet.
    EXPECT_EQ(Sorted(false), (std::vector<int>{1, 0}));
    EXPECT_EQ(sorter.getListPositionOfItemN(2), -1);
    EXPECT_EQ(Sorted(), (std::vector<int>{2, 1, 0}));
}

}  // namespace

}  // namespace ui_tray_sorter_test
