/*
 * Checks a set of shared path pointers and, in the last test, a cache of shared feature sets. The
 * tests keep a PathPtr of their own beside the one in the set, so address and reference count tell
 * whether an operation shared, cloned or replaced a path. The two operator classes feed ForEach,
 * whose two-argument form moves accepted paths into another set. Paths are matched exactly, even
 * where their checksum values coincide.
 */
#include <gtest/gtest.h>
#include "datamodel/attributes/FeatureListCache.h"
#include "datamodel/attributes/OptionValue.h"
#include "tests/kqcore/PathBuilder.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/SettingIdWithContextIndexChanger.h"
#include "tests/kqcore/SmallFeatureDictionary.h"

namespace set_of_setting_ids_test {

using namespace kqcoretest;

namespace {

using PathPtr = SetOfSettingIds::PathPtr;

PathPtr Shared(const FeatureIdWithContext& path) { return PathPtr(new FeatureIdWithContext(path)); }

// Returning true accepts the path, which makes ForEach move it or ForEachConditionallyRemove drop
// it. The using line is needed because overriding one operator() hides the other overloads of the
// base.
class TakeAll : public SettingIdWithContextOperator {
public:
    using SettingIdWithContextOperator::operator();
    bool operator()(PathPtr&) const override { return true; }
};

class CountVisits : public SettingIdWithContextOperator {
public:
    using SettingIdWithContextOperator::operator();
    void operator()(const PathPtr&) const override { ++visits; }
    mutable int visits = 0;
};


}  // namespace

TEST(SetOfSettingIdsTest, HoldsOneElementPerExactPath) {
    SetOfSettingIds set;
    PathPtr first = Shared(Path({Feat(10), Item(1)}));
    set.InsertSetting(first);
    set.InsertSetting(Path({Feat(10), Item(1)}));
    EXPECT_EQ(set.GetSize(), 1u);
    // The vector starts with an unrelated path to show that PopulateVector replaces the old
    // contents. The surviving element is first itself, so inserting an equal path does not swap
    // the stored object.
    std::vector<PathPtr> elements{Shared(Path({Feat(99)}))};
    set.PopulateVector(elements);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].Get(), first.Get());

    // Same checksum values, different paths: two elements.
    set.InsertSetting(Path({Feat(10), Feat(4096)}));
    // Item n has the checksum value n * 4096 in 32 bits: item 1 gives 4096 like feature 4096, and
    // item 1 << 20 wraps to 0 like item 0.
    set.InsertSetting(Path({Feat(10), Item(1u << 20)}));
    set.InsertSetting(Path({Feat(10), Item(0)}));
    EXPECT_EQ(set.GetSize(), 4u);
    EXPECT_TRUE(set.Contains(Path({Feat(10), Feat(4096)})));
    EXPECT_FALSE(set.Contains(Path({Feat(10), Feat(4097)})));

    EXPECT_FALSE(set.RemoveSetting(Path({Feat(11)})));
    EXPECT_TRUE(set.RemoveSetting(Path({Feat(10), Item(0)})));
    // Drops the item 1 path but not feature 4096, whose checksum values are the same. Feature 4096
    // and item 1 << 20 remain.
    set.RemoveEachThatStartsWith(Path({Feat(10), Item(1)}));
    EXPECT_EQ(set.GetSize(), 2u);
    SetOfSettingIds copy = set;
    copy.PopulateVector(elements);
    for (const PathPtr& p : elements) EXPECT_EQ(p.GetReferenceCount(), 2);  // the copy's clone and the vector
    // The clones in copy are different objects, so emptying the set requires removal by equality,
    // not by address.
    set.RemoveSettingsIfInThisSet(copy);
    EXPECT_TRUE(set.IsEmpty());
}

TEST(SetOfSettingIdsTest, SharingBetweenSets) {
    SetOfSettingIds mine, source;
    PathPtr common = Shared(Path({Feat(10)}));
    mine.InsertSetting(common);
    source.InsertSetting(Path({Feat(10)}));
    source.InsertSetting(Path({Feat(20)}));
    // The F10 object in source is replaced by the equal one from mine, while F20 is added to mine.
    mine.InsertSettingsAndSyncSource(source);
    std::vector<PathPtr> fromSource;
    source.PopulateVector(fromSource);
    for (const PathPtr& p : fromSource) {
        if (p->IsEqual(Path({Feat(10)}))) {
            EXPECT_EQ(p.Get(), common.Get());
        }
    }
    EXPECT_EQ(mine.GetSize(), 2u);

    SetOfSettingIds alone;
    PathPtr kept = Shared(Path({Feat(30)}));
    alone.InsertSetting(kept);
    alone.InsertSetting(Path({Feat(40)}));
    // kept is referenced here and by the set, so it stays. F40 went in by value, leaving the set
    // as its sole holder, and is removed.
    alone.RemoveUnsharedIds();
    EXPECT_EQ(alone.GetSize(), 1u);
    EXPECT_TRUE(alone.Contains(Path({Feat(30)})));

    // Find gives the element itself; Swap exchanges the elements unchanged.
    ASSERT_NE(alone.Find(Path({Feat(30)})), nullptr);
    EXPECT_EQ(alone.Find(Path({Feat(30)}))->Get(), kept.Get());
    EXPECT_EQ(alone.Find(Path({Feat(40)})), nullptr);
    SetOfSettingIds other;
    other.Swap(alone);
    EXPECT_TRUE(alone.IsEmpty());
    ASSERT_NE(other.Find(Path({Feat(30)})), nullptr);
    EXPECT_EQ(other.Find(Path({Feat(30)}))->Get(), kept.Get());
}

TEST(SetOfSettingIdsTest, OperatorsVisitAndMove) {
    SetOfSettingIds set;
    set.InsertSetting(Path({Feat(10)}));
    set.InsertSetting(Path({Feat(20), Item(0), Feat(30)}));
    CountVisits count;
    set.ForEach(count);
    EXPECT_EQ(count.visits, 2);

    TakeAll all;
    // Source and destination are the same set: nothing may be lost or doubled.
    set.ForEach(all, set);
    EXPECT_EQ(set.GetSize(), 2u);

    SetOfSettingIds moved;
    SettingIdWithContextIndexChanger changer(Path({Feat(20)}), 4, false);
    // F10 does not start with F20, so the changer refuses it and it stays behind; the other path
    // becomes F20 I4 F30 and moves.
    set.ForEach(changer, moved);
    EXPECT_EQ(set.GetSize(), 1u);
    EXPECT_TRUE(moved.Contains(Path({Feat(20), Item(4), Feat(30)})));

    set.ForEach(all, moved);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(moved.GetSize(), 2u);
    moved.ForEachConditionallyRemove(all);
    EXPECT_TRUE(moved.IsEmpty());
}

TEST(SetOfSettingIdsTest, EnsureParentListOfValuesHaveItemIds) {
    SmallDictionaryScope dictionary;
    SetOfSettingIds set;
    PathPtr complete = Shared(Path({Feat(kMediaColDatabase), Item(1), Feat(FeatureIds::kMediaKey)}));
    set.InsertSetting(complete);
    EXPECT_TRUE(set.EnsureParentListOfValuesHaveItemIds());
    EXPECT_EQ(Describe(*complete), "F300 I1 F163");

    PathPtr lacking = Shared(Path({Feat(kMediaColDatabase), Feat(FeatureIds::kMediaKey)}));
    set.InsertSetting(lacking);
    set.InsertSetting(Path({Feat(kMediaColDatabase), Item(0), Feat(FeatureIds::kMediaKey)}));
    // False reports that a path lacked an item. The repair is made in the shared object, so the
    // test sees it through lacking.
    EXPECT_FALSE(set.EnsureParentListOfValuesHaveItemIds());
    EXPECT_EQ(Describe(*lacking), "F300 I0 F163");
    // The repaired path now equals the one that had its item: they collapse.
    EXPECT_EQ(set.GetSize(), 2u);
    EXPECT_TRUE(set.Contains(*lacking));
}

TEST(SetOfSettingIdsTest, SharedFeatureIdSetsAndTheirCache) {
    FeatureListCache cache(CZString(u"Feature List Caches"));
    FeatureIdWithContext path = Path({Feat(kFinishings)});
    ListOfValues list;
    list.AddAttributeValue(OptionValue(Feature(20)));
    list.AddAttributeValue(OptionValue(Feature(10)));
    list.AddAttributeValue(OptionValue(Feature(20)));
    SharedFeatureIdSet set = cache.GetFeatureIdSet(path, &list);
    EXPECT_EQ(set.GetSize(), 2u);
    EXPECT_TRUE(set.IsFeatureIdInSet(Feature(10)));
    EXPECT_FALSE(set.IsFeatureIdInSet(Feature(30)));

    SharedFeatureIdSet copy = set;
    // copy shares its members with the cache entry and loses feature 10 below; the deep copy is
    // independent and keeps it.
    SharedFeatureIdSet deep = SharedFeatureIdSet::CreateDeepCopy(set);
    cache.RemoveFeatureId(path, Feature(10));
    EXPECT_FALSE(copy.IsFeatureIdInSet(Feature(10)));
    EXPECT_TRUE(deep.IsFeatureIdInSet(Feature(10)));
    // A second look-up answers from the cache, whatever list it is given.
    EXPECT_EQ(cache.GetFeatureIdSet(path, nullptr).GetSize(), 1u);

    FeatureIdWithContext other = Path({Feat(kFinishings), Item(1)});
    // GetCachedFeatureIdSet leaves no entry behind on a miss, whereas GetFeatureIdSet stores one
    // even when the list is null and the set empty.
    EXPECT_TRUE(cache.GetCachedFeatureIdSet(other).IsEmpty());
    EXPECT_FALSE(cache.Contains(other));
    EXPECT_TRUE(cache.GetFeatureIdSet(other, nullptr).IsEmpty());
    EXPECT_TRUE(cache.Contains(other));

    SharedFeatureIdSet::Set features{SharedFeatureIdSet::FeatureIdPtr(new FeatureId(Feature(30)))};
    SharedFeatureIdSet refreshed = cache.RefreshFeatureIdSet(path, features);
    EXPECT_EQ(refreshed.GetSize(), 1u);
    EXPECT_TRUE(refreshed.IsFeatureIdInSet(Feature(30)));
    EXPECT_EQ(copy.GetSize(), 1u);  // the old set is no longer the entry's
    EXPECT_TRUE(cache.RefreshFeatureIdSet(path, SharedFeatureIdSet::Set()).IsEmpty());
    cache.Remove(path);
    EXPECT_FALSE(cache.Contains(path));
}

}  // namespace set_of_setting_ids_test
