/*
 * Exercises paths built from features, capabilities and list item indexes. Describe turns a path
 * into text such as F10 I2 F20, against which results are compared. Two notions of identity run
 * through the tests: checksum values, which can coincide for different paths, and exact equality,
 * which keeps such paths apart. Tests that depend on which features hold lists or have a parent
 * feature open a SmallDictionaryScope. The last tests cover replacing a path behind a shared
 * pointer and the same operations at different path lengths.
 */
#include <gtest/gtest.h>
#include <set>
#include "utilities/ground/Exceptions.h"
#include "tests/kqcore/PathBuilder.h"
#include "datamodel/attributes/SettingIdWithContextIndexChanger.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "datamodel/ground/FeatureIds.h"

namespace setting_id_with_context_test {

using namespace kqcoretest;

TEST(SettingIdWithContextTest, ChecksumMatchesTheWorkedValues) {
    // Expected values are fixed numbers, so a change to the calculation shows up here. Item 0
    // still takes a slot, giving {567, 0, 164} rather than {567, 164}. In the two one-component
    // rows the checksum equals the signed value times 16807 modulo 2147483647: 164 * 16807 =
    // 2756348, and -1197468544 leads to 362920676.
    struct Case {
        FeatureIdWithContext path;
        std::vector<uint32_t> vector;
        uint32_t checksum;
    } cases[] = {
        {FeatureIdWithContext(), {}, 0u},
        {Path({Feat(164)}), {164}, 2756348u},
        {Path({Feat(567), Item(0), Feat(164)}), {567, 0, 164}, 1171100416u},
        // 47264 << 16 | 5248 = 3097498752: negative when read as signed.
        {Path({Cap(5248, 47264)}), {3097498752u}, 362920676u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.path.GetSettingIdWithContextVectorChecksum(), c.vector) << Describe(c.path);
        EXPECT_EQ(c.path.GetSettingIdWithContextChecksum(), c.checksum) << Describe(c.path);
    }
}

TEST(SettingIdWithContextTest, EqualityIsExactWhereChecksumValuesOverlap) {
    struct Case {
        SettingIdWithContext* a;
        SettingIdWithContext* b;
    };
    // Item n counts as n * 4096 modulo 2^32. Thus feature 4096 and item 1 both give 4096, and item
    // 1 << 20 gives 0 like item 0.
    FeatureIdWithContext feature4096 = Path({Feat(567), Feat(4096)});
    FeatureIdWithContext item1 = Path({Feat(567), Item(1)});
    FeatureIdWithContext itemHigh = Path({Feat(567), Item(1u << 20)});
    FeatureIdWithContext item0 = Path({Feat(567), Item(0)});
    // The same single capability held by two different path classes: the checksums agree, yet the
    // paths are not equal.
    CapabilityIdWithContext capabilityPath(FeatureIdWithContext(), CapabilityId(DataModelIds::FEATURE_ANY,
                                                                                 DataModelIds::CAPTYPE_SUPPORTED_VALUES));
    FeatureIdWithContext samePathAsFeature = Path({Cap(1, DataModelIds::CAPTYPE_SUPPORTED_VALUES)});
    for (Case c : {Case{&feature4096, &item1}, Case{&itemHigh, &item0}, Case{&capabilityPath, &samePathAsFeature}}) {
        ASSERT_EQ(c.a->GetSettingIdWithContextVectorChecksum(), c.b->GetSettingIdWithContextVectorChecksum());
        EXPECT_EQ(c.a->GetSettingIdWithContextChecksum(), c.b->GetSettingIdWithContextChecksum());
        EXPECT_FALSE(c.a->IsEqual(*c.b)) << Describe(*c.a) << " vs " << Describe(*c.b);
        EXPECT_FALSE(c.b->IsEqual(*c.a));
        // The plain ordering tells them apart too, so ordered containers keep both.
        EXPECT_NE(c.a->LessThan(*c.b), c.b->LessThan(*c.a));
    }
    EXPECT_FALSE(capabilityPath.IsEqualIgnoringListOfValuesItemIds(samePathAsFeature));
    std::set<FeatureIdWithContext> ordered{feature4096, item1, Path({Feat(567), Feat(4096)})};
    EXPECT_EQ(ordered.size(), 2u);
    EXPECT_TRUE(Path({Feat(567), Item(1)}).IsEqual(item1));
}

TEST(SettingIdWithContextTest, EmptyPathIsTheJobLevel) {
    FeatureIdWithContext empty;
    EXPECT_TRUE(empty.IsFeatJob());
    // With no components, the path still answers as if its leaf were the job-level feature. The
    // parent queries below return null, so their results need a check before use.
    EXPECT_EQ(empty.GetSetting().GetFeatureEnum(), DataModelIds::FEATURE_JOB_LEVEL);
    EXPECT_EQ(empty.GetLeafAttributeId().GetAttributeIdType(), AttributeId::AIDE_FEATURE);
    EXPECT_TRUE(empty.Contains(AttributeId::AIDE_FEATURE));
    EXPECT_FALSE(empty.Contains(AttributeId::AIDE_CAPABILITY));
    EXPECT_FALSE(empty.ContainsWildcards());
    EXPECT_EQ(empty.GetSettingParent(), nullptr);
    EXPECT_EQ(empty.GetCopyWithoutFirstParentSettingId(), nullptr);

    EXPECT_TRUE(FeatureIdWithContext(FeatureId(DataModelIds::FEATURE_JOB_LEVEL)).IsFeatJob());
    FeatureIdWithContext withItem;
    // Pushed together with an item, the job-level feature is kept as a real component, printed F2,
    // and is followed by the item.
    withItem.PushSetting(FeatureId(DataModelIds::FEATURE_JOB_LEVEL), ListOfValuesItemId(3));
    EXPECT_EQ(Describe(withItem), "F2 I3");
}

TEST(SettingIdWithContextTest, BuildingOperations) {
    FeatureIdWithContext path = Path({Feat(10), Item(2), Feat(20)});
    // The last item in the path is replaced even though a feature follows it. Without an item, the
    // call returns false and changes nothing.
    EXPECT_TRUE(path.ChangeLastListOfValuesItemId(ListOfValuesItemId(7)));
    EXPECT_EQ(Describe(path), "F10 I7 F20");
    FeatureIdWithContext noItems = Path({Feat(10), Feat(20)});
    EXPECT_FALSE(noItems.ChangeLastListOfValuesItemId(ListOfValuesItemId(7)));
    EXPECT_EQ(Describe(noItems), "F10 F20");

    FeatureIdWithContext leafItems = Path({Feat(10), Item(1), Feat(20), Item(4), Item(5)});
    std::vector<ListOfValuesItemId> items;
    // Items after the leaf feature belong to it: GetSetting returns F20 and hands out 4 and 5.
    // SetSettingId then replaces the leaf together with those items, while I1 stays with F10.
    EXPECT_EQ(leafItems.GetSetting(items).GetFeatureEnum(), 20);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].GetItemIndex(), 5u);
    leafItems.SetSettingId(FeatureId(FeatureIds::kZdrvMsUniPrintOpt));
    EXPECT_EQ(Describe(leafItems), "F10 I1 F30");

    FeatureIdWithContext doubled = Path({Feat(10), Item(1)});
    // The path is its own argument, so the append must not run on into the components it is
    // adding.
    doubled.PushSettingIdWithContext(doubled);
    EXPECT_EQ(Describe(doubled), "F10 I1 F10 I1");
    // The parent cuts off the last feature with its items, the other call cuts off the first
    // feature with its items; here both halves look alike.
    EXPECT_EQ(Describe(*doubled.GetSettingParent()), "F10 I1");
    EXPECT_EQ(Describe(*doubled.GetCopyWithoutFirstParentSettingId()), "F10 I1");

    // StartsWith returns the component that follows the prefix. A path is its own prefix with
    // nothing after it, hence null with matched true; the verdict has to be read from matched.
    bool matched = false;
    EXPECT_EQ(path.StartsWith(path, matched), nullptr);
    EXPECT_TRUE(matched);
    const SettingIdWithContext::ComponentPtr* next = path.StartsWith(Path({Feat(10)}), matched);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ((*next)->GetAttributeIdType(), AttributeId::AIDE_LISTITEM);
    EXPECT_TRUE(Path({Feat(10), Item(3), Feat(20)}).StartsWithIgnoringListOfValuesItemIds(Path({Feat(10), Feat(20)})));
    EXPECT_FALSE(Path({Feat(10)}).StartsWithIgnoringListOfValuesItemIds(Path({Feat(10), Feat(20)})));

    FeatureIdWithContext single = Path({Feat(10)});
    SettingIdWithContextIterator it = single.GetIterator();
    it.GetNext();
    EXPECT_THROW(it.GetNext(), ExceptionIteratorOutOfBounds);
}

// HasSettingParent answers, without making it, whether GetSettingParent
// gives a path of some components.
TEST(SettingIdWithContextTest, HasSettingParentAgreesWithTheParentMade) {
    // An item belongs to the feature before it, so F10 I2 has no parent while F10 F20 has F10.
    struct Case {
        FeatureIdWithContext path;
        bool hasParent;
    } cases[] = {
        {FeatureIdWithContext(), false},
        {Path({Feat(10)}), false},
        {Path({Feat(10), Item(2)}), false},
        {Path({Feat(10), Feat(20)}), true},
        {Path({Feat(10), Item(1), Feat(20)}), true},
        {Path({Feat(10), Item(1), Feat(20), Item(4)}), true},
        {Path({Cap(1, DataModelIds::CAPTYPE_SUPPORTED_VALUES)}), false},
        {Path({Feat(10), Cap(1, DataModelIds::CAPTYPE_SUPPORTED_VALUES)}), true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SettingIdWithContext> parent = c.path.GetSettingParent();
        EXPECT_EQ(c.path.HasSettingParent(), c.hasParent) << Describe(c.path);
        // A null parent and an empty job-level parent both count as none, so the comparison holds
        // whichever of them GetSettingParent returns.
        EXPECT_EQ(parent != nullptr && !parent->IsFeatJob(), c.hasParent) << Describe(c.path);
    }
}

TEST(SettingIdWithContextTest, MatchingWithWildcards) {
    // kAny stands for a run of components, which may be empty: it matches the empty path and F10
    // F20. What follows it must still be found and the path used up, so F10 F20 F30 fails against
    // kAny F20. In the row about backtracking, kAny stops at the first F10, then F20 meets F40 and
    // the match is lost.
    struct Case {
        FeatureIdWithContext left;
        FeatureIdWithContext right;
        bool bothSides;
    } cases[] = {
        {Path({Feat(kAny)}), FeatureIdWithContext(), true},
        {Path({Feat(kAny)}), Path({Feat(10), Feat(20)}), true},
        {Path({Feat(10)}), Path({Feat(kAny), Feat(20)}), false},
        {Path({Feat(10), Feat(20)}), Path({Feat(kAny), Feat(20)}), true},
        {Path({Feat(10), Feat(20), Feat(30)}), Path({Feat(kAny), Feat(20)}), false},
        // The search keeps the first match and never backtracks.
        {Path({Feat(kAny), Feat(10), Feat(20)}), Path({Feat(10), Feat(40), Feat(10), Feat(20)}), false},
        {Path({Feat(10), Item(4)}), Path({Feat(10), Item(4)}), true},
        {Path({Cap(kAny, DataModelIds::CAPTYPE_ANY)}), Path({Feat(10), Cap(10, 24005)}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.left.IsEqualWithWildcards(c.right), c.bothSides) << Describe(c.left) << " | " << Describe(c.right);

    // Here a wildcard counts in the pattern but not in the path: kAny as the path does not match
    // F10. A trailing kAny may match nothing, so F10 fits F10 kAny.
    struct PatternCase {
        FeatureIdWithContext path;
        FeatureIdWithContext pattern;
        bool matches;
    } patterns[] = {
        {Path({Feat(10), Feat(20)}), Path({Feat(kAny)}), true},
        {Path({Feat(10)}), Path({Feat(10), Feat(kAny)}), true},
        {Path({Feat(10), Feat(20)}), Path({Feat(10)}), false},
        {Path({Feat(kAny)}), Path({Feat(10)}), false},
        {Path({Feat(10), Item(2), Feat(20)}), Path({Feat(kAny), Feat(20)}), true},
        {Path({Feat(10), Item(2), Feat(20)}), Path({Feat(kAny), Feat(30)}), false},
    };
    for (const PatternCase& c : patterns) {
        EXPECT_EQ(c.path.IsEqualWithWildcardsOnlyOnRight(c.pattern), c.matches) << Describe(c.path) << " | " << Describe(c.pattern);
        EXPECT_EQ(c.path.IsEqualFeatureWithWildcardsOnlyOnRight(c.pattern), c.matches) << Describe(c.path);
    }
}

TEST(SettingIdWithContextTest, ConceptualOrderFollowsKindsPlainOrderFollowsChecksums) {
    // Plain order compares checksum values: item 5 is 5 * 4096 = 20480, below a capability, whose
    // type sits above the low 16 bits. Conceptual order puts the capability before the item
    // regardless of those numbers.
    FeatureIdWithContext withItem = Path({Feat(10), Item(5)});
    FeatureIdWithContext withCapability = Path({Feat(10), Cap(10, DataModelIds::CAPTYPE_SUPPORTED_VALUES)});
    EXPECT_TRUE(withCapability.ConceptuallyLessThan(withItem));
    EXPECT_FALSE(withItem.ConceptuallyLessThan(withCapability));
    EXPECT_TRUE(withItem.LessThan(withCapability));
    EXPECT_FALSE(withCapability.LessThan(withItem));
    EXPECT_TRUE(Path({Feat(10)}).ConceptuallyLessThan(Path({Feat(10), Feat(1)})));
    EXPECT_FALSE(Path({Feat(10)}).ConceptuallyLessThan(Path({Feat(10)})));
    SettingIdWithContextConceptualLessThanComparator less;
    EXPECT_TRUE(less(Path({Feat(9), Feat(99)}), Path({Feat(10)})));
}

TEST(SettingIdWithContextTest, DictionaryBackedOperations) {
    SmallDictionaryScope dictionary;
    FeatureIdWithContext source = Path({Feat(kMediaColDatabase), Item(3), Feat(FeatureIds::kMediaKey)});
    FeatureIdWithContext copy;
    // True means that the source already had item 0 in place. Resetting item 3 to 0 and inserting
    // a lacking item both give false, although the copy is complete in each case. The same copy
    // object is reused, so its old contents must be replaced.
    EXPECT_FALSE(copy.CopyFromAndEnsureParentListOfValuesHaveItemIdsOfZero(source));
    EXPECT_EQ(Describe(copy), "F300 I0 F163");
    EXPECT_FALSE(copy.CopyFromAndEnsureParentListOfValuesHaveItemIdsOfZero(
        Path({Feat(kMediaColDatabase), Feat(FeatureIds::kMediaKey)})));
    EXPECT_EQ(Describe(copy), "F300 I0 F163");
    EXPECT_TRUE(copy.CopyFromAndEnsureParentListOfValuesHaveItemIdsOfZero(
        Path({Feat(kMediaColDatabase), Item(0), Feat(FeatureIds::kMediaKey)})));

    FeatureIdWithContext missing = Path({Feat(kMediaColDatabase), Feat(FeatureIds::kMediaKey)});
    uint32_t before = missing.GetSettingIdWithContextChecksum();
    EXPECT_FALSE(missing.ParentListsOfValuesHaveItemIds());
    EXPECT_TRUE(source.ParentListsOfValuesHaveItemIds());
    EXPECT_FALSE(missing.EnsureParentListOfValuesHaveItemIds());
    EXPECT_TRUE(missing.ParentListsOfValuesHaveItemIds());
    EXPECT_EQ(Describe(missing), "F300 I0 F163");
    EXPECT_NE(missing.GetSettingIdWithContextChecksum(), before);
    EXPECT_TRUE(missing.EnsureParentListOfValuesHaveItemIds());

    EXPECT_TRUE(source.ContainsListOfValuesOfListOfAttributes());
    EXPECT_EQ(source.GetNumberOfListOfValuesOfListOfAttributes(), 1u);
    FeatureIdWithContext first, rest;
    std::vector<ListOfValuesItemId> items;
    // Index 0 picks the first such list: the part up to F300 goes to first, items 3 and 4 to items
    // and the remainder to rest.
    Path({Feat(FeatureIds::kMediaCol), Feat(kMediaColDatabase), Item(3), Item(4), Feat(FeatureIds::kMediaKey)})
        .SplitAtListOfValuesOfListOfAttributes(0, first, rest, items);
    EXPECT_EQ(Describe(first), "F210 F300");
    EXPECT_EQ(Describe(rest), "F163");
    EXPECT_EQ(items.size(), 2u);
    // source has one such list, so index 1 is out of range; the three outputs are emptied rather
    // than left with the previous split.
    source.SplitAtListOfValuesOfListOfAttributes(1, first, rest, items);
    EXPECT_TRUE(first.IsFeatJob());
    EXPECT_TRUE(rest.IsFeatJob());
    EXPECT_TRUE(items.empty());

    // A context feature is replaced by its parent feature, F210 here. In the second path F303
    // stays as it is, while the feature of the capability becomes 210 and its type 24005 is kept.
    FeatureIdWithContext throughContext = Path({Feat(kMediaColContext), Feat(FeatureIds::kMediaSize)});
    EXPECT_TRUE(throughContext.ContainsCpssContextSettings());
    EXPECT_EQ(Describe(*throughContext.GetWithoutCpssContextSettings()), "F210 F164");
    FeatureIdWithContext orphan = Path({Feat(kOrphanContext), Cap(kMediaColContext, 24005)});
    EXPECT_EQ(Describe(*orphan.GetWithoutCpssContextSettings()), "F303 C210/24005");
}

TEST(SettingIdWithContextTest, IndexChangerRepointsWithoutChangingTheOldPath) {
    SettingIdWithContextIndexChanger withPrefix(Path({Feat(kMediaColDatabase)}), 2, false);
    SettingIdWithContextOperator::PathPtr path(
        new FeatureIdWithContext(Path({Feat(kMediaColDatabase), Item(0), Feat(FeatureIds::kMediaKey)})));
    SettingIdWithContextOperator::PathPtr old = path;
    // The operator puts a new path into the pointer it was given instead of editing the shared
    // object, so old still describes item 0.
    EXPECT_TRUE(withPrefix(path));
    EXPECT_EQ(Describe(*path), "F300 I2 F163");
    EXPECT_EQ(Describe(*old), "F300 I0 F163");

    struct Case {
        FeatureIdWithContext path;
        bool changed;
    } refused[] = {
        {Path({Feat(FeatureIds::kMediaCol), Item(0)}), false},                  // another prefix
        {Path({Feat(kMediaColDatabase)}), false},                               // the prefix is the whole path
        {Path({Feat(kMediaColDatabase), Feat(FeatureIds::kMediaKey)}), false},  // no item after it
    };
    for (const Case& c : refused) {
        SettingIdWithContextOperator::PathPtr p(new FeatureIdWithContext(c.path));
        SettingIdWithContextOperator::PathPtr keep = p;
        EXPECT_EQ(withPrefix(p), c.changed);
        // A refusal must leave the very same object in the pointer, not an equal copy.
        EXPECT_EQ(p.Get(), keep.Get());
    }

    // This form has no prefix: it changes the last item, so I2 becomes I9 and I1 stays.
    SettingIdWithContextIndexChanger last(9, true);
    SettingIdWithContextOperator::PathPtr p(new FeatureIdWithContext(Path({Feat(10), Item(1), Feat(20), Item(2)})));
    EXPECT_TRUE(last(p));
    EXPECT_EQ(Describe(*p), "F10 I1 F20 I9");
    SettingIdWithContextOperator::PathPtr none(new FeatureIdWithContext(Path({Feat(10)})));
    EXPECT_FALSE(last(none));
}

// A path keeps its first components inside itself and moves longer ones to
// the heap: copies, swaps, self-appends and truncations across that border
// keep every component, the checksums and the order.
TEST(SettingIdWithContextTest, PathsOfEveryLengthCopySwapAndGrowAlike) {
    // Lengths 1, 4, 5 and 9, paired with each other below, so contents pass between short and long
    // paths in both directions.
    struct Case {
        FeatureIdWithContext path;
        const char* text;
        std::vector<uint32_t> checksums;
    } cases[] = {
        {Path({Feat(10)}), "F10", {10}},
        {Path({Feat(10), Item(1), Feat(20), Item(2)}), "F10 I1 F20 I2", {10, 4096, 20, 8192}},
        {Path({Feat(10), Item(1), Feat(20), Item(2), Feat(30)}), "F10 I1 F20 I2 F30", {10, 4096, 20, 8192, 30}},
        {Path({Feat(11), Feat(12), Feat(13), Feat(14), Feat(15), Feat(16), Feat(17), Feat(18), Feat(19)}),
         "F11 F12 F13 F14 F15 F16 F17 F18 F19", {11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (Case& a : cases) {
        EXPECT_EQ(Describe(a.path), a.text);
        EXPECT_EQ(a.path.GetSettingIdWithContextVectorChecksum(), a.checksums) << a.text;
        FeatureIdWithContext copy(a.path);
        EXPECT_TRUE(copy.IsEqual(a.path)) << a.text;
        EXPECT_EQ(copy.GetSettingIdWithContextChecksum(), a.path.GetSettingIdWithContextChecksum()) << a.text;
        for (Case& b : cases) {
            FeatureIdWithContext left(a.path);
            FeatureIdWithContext right(b.path);
            ASSERT_TRUE(left.SwapSidwcContents(right));
            EXPECT_EQ(Describe(left), b.text) << a.text << " swapped with " << b.text;
            EXPECT_EQ(Describe(right), a.text) << a.text << " swapped with " << b.text;
            EXPECT_EQ(left.GetSettingIdWithContextVectorChecksum(), b.checksums);
            EXPECT_EQ(right.GetSettingIdWithContextVectorChecksum(), a.checksums);
            FeatureIdWithContext assigned(a.path);
            assigned = b.path;
            EXPECT_TRUE(assigned.IsEqual(b.path)) << Describe(assigned) << " assigned " << b.text;
            // The vector comparison is lexicographic, so a prefix such as F10 sorts before the
            // longer paths that begin with it.
            EXPECT_EQ(a.path.LessThan(b.path), a.checksums < b.checksums) << a.text << " < " << b.text;
        }
        FeatureIdWithContext doubled(a.path);
        // Doubling takes the nine-component path to eighteen. It also gives the single F10 a
        // parent, which matters because the result of GetSettingParent is dereferenced below.
        doubled.PushSettingIdWithContext(doubled);
        EXPECT_EQ(Describe(doubled), std::string(a.text) + " " + a.text);
        doubled.SetSettingId(FeatureId(FeatureIds::kZdrvMsUniPrintOpt));
        EXPECT_EQ(Describe(*doubled.GetSettingParent()) + " F30", Describe(doubled));
    }
    // The items a list-valued parent lacks are inserted inside a long path too.
    SmallDictionaryScope dictionary;
    FeatureIdWithContext nested = Path({Feat(kMediaColDatabase), Feat(FeatureIds::kMediaKey)});
    FeatureIdWithContext longer = Path({Feat(kMediaColDatabase), Item(0), Feat(kMediaColDatabase), Feat(kMediaColDatabase),
                                        Feat(FeatureIds::kMediaKey)});
    for (FeatureIdWithContext* path : {&nested, &longer}) {
        const std::string before = Describe(*path);
        FeatureIdWithContext copy;
        // The two routes agree because the items present are already 0. An item 3 would make them
        // differ: the copy resets it to 0, while the in-place call fills in what is lacking.
        copy.CopyFromAndEnsureParentListOfValuesHaveItemIdsOfZero(*path);
        path->EnsureParentListOfValuesHaveItemIds();
        EXPECT_TRUE(copy.IsEqual(*path)) << before << ": " << Describe(copy) << " and " << Describe(*path);
    }
    const std::string list = "F" + std::to_string(kMediaColDatabase) + " I0 ";
    const std::string key = "F" + std::to_string(FeatureIds::kMediaKey);
    EXPECT_EQ(Describe(nested), list + key);
    EXPECT_EQ(Describe(longer), list + list + list + key);
}

}  // namespace setting_id_with_context_test
