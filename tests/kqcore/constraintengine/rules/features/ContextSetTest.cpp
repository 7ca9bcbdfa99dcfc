/*
 * Tests ordered sets of context paths: the named sets built on demand and kept per thread,
 * matching with list items and wildcards, joining and erasing, and the iterators. The named sets
 * are checked against an independent description, in which short rule texts are expanded into
 * feature numbers and turned into paths. Tests in one process share the main thread's named sets,
 * so a test that wants to change one takes a copy first.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "constraintengine/rules/features/ContextSet.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/Exceptions.h"

namespace context_set_test {

using kqcoretest::Describe;
using kqcoretest::Feat;
using kqcoretest::Item;
using kqcoretest::Path;
using kqtest::N;

namespace {

// One inner vector is one path, its feature numbers running from the outermost level inwards. An
// empty inner vector is the empty path, the job.
typedef std::vector<std::vector<int>> Paths;

// The groups and tails the named sets are composed of, written as the rules
// state them, and a rule text "group group ... [+tail]" expanded with them.
Paths Expand(const std::string& rule) {
    // An inner pair such as 739, 743 is a single path of two levels, not two paths. The job group
    // holds one empty path and is not an empty group, so it still contributes a member and can
    // take a tail.
    const std::map<std::string, Paths> groups = {
        {"job", {{}}},
        {"front", {{197}}},
        {"back", {{198}}},
        {"covers", {{197}, {198}}},
        {"inserts", {{200}, {805}}},
        {"exceptions", {{199}, {804}}},
        {"special", {{197}, {198}, {200}, {805}, {199}, {804}}},
        {"extras", {{201}, {597}, {739, 743}}},
        {"pad", {{739, 743}}},
        {"uiexception", {{804}}},
        {"uiinsert", {{805}}},
        {"adjustments", {{675}}},
        {"customcolor", {{723}, {675, 723}}},
    };
    // A tail is a run of levels added to the end of the paths, so +EM adds 477 and then 210.
    const std::map<std::string, std::vector<int>> tails = {
        {"+M", {210}}, {"+EM", {477, 210}}, {"+E", {477}}, {"+H", {211}}, {"+HS", {211, 212}}, {"+HV", {211, 213}}};
    Paths out;
    std::vector<int> tail;
    std::istringstream words(rule);
    for (std::string word; words >> word;) {
        // A tail is just remembered here and added after the loop, so it reaches all groups of the
        // rule wherever it stands. A second tail would replace the first.
        if (word[0] == '+') {
            tail = tails.at(word);
            continue;
        }
        // Lookup with at throws on an unknown word, so a misspelt rule stops the test and cannot
        // pass as a smaller set.
        const Paths& g = groups.at(word);
        out.insert(out.end(), g.begin(), g.end());
    }
    // For "covers +EM" this turns 197 and 198 into 197, 477, 210 and 198, 477, 210; for "job +EM"
    // the empty path becomes 477, 210. Without a tail the paths stay as they are.
    for (std::vector<int>& p : out) p.insert(p.end(), tail.begin(), tail.end());
    return out;
}

// Pushes the features from the outermost level inwards. An empty list returns the default path,
// which is the job.
FeatureIdWithContext ToPath(const std::vector<int>& features) {
    FeatureIdWithContext path;
    for (int f : features) path.PushSetting(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(f)));
    return path;
}

// Puts each path in brackets so that a failed comparison shows where one member ends and the next
// begins.
std::string DescribeSet(const ContextSet& set) {
    std::string text;
    for (ContextSetIterator it = set.GetIterator(); it.MoreContexts();) text += "[" + Describe(it.GetItemThenIncrement()) + "]";
    return text;
}

// Ties a named set to its slot in the per-thread storage, to the static function that returns it
// and to the rule it should follow.
struct NamedCase {
    int index;
    const char* name;
    const ContextSet& (*get)();
    const char* rule;
};

// The slots run from 0 to 45 with 29 left out, which makes 45 rows. The index has to be the slot
// the function itself uses, as the test looks the set up by it.
const NamedCase kNamed[] = {
    {0, "Job", &ContextSet::Job, "job"},
    {1, "FrontCover", &ContextSet::FrontCover, "front"},
    {2, "BackCover", &ContextSet::BackCover, "back"},
    {3, "AnyCover", &ContextSet::AnyCover, "covers"},
    {4, "AnyInsert", &ContextSet::AnyInsert, "inserts"},
    {5, "AnyException", &ContextSet::AnyException, "exceptions"},
    {6, "AnyUIException", &ContextSet::AnyUIException, "uiexception"},
    {7, "JobEffectiveMediaCol", &ContextSet::JobEffectiveMediaCol, "job +EM"},
    {8, "FrontCoverEffectiveMediaCol", &ContextSet::FrontCoverEffectiveMediaCol, "front +EM"},
    {9, "BackCoverEffectiveMediaCol", &ContextSet::BackCoverEffectiveMediaCol, "back +EM"},
    {10, "AnyCoverMediaCol", &ContextSet::AnyCoverMediaCol, "covers +M"},
    {11, "AnyCoverEffectiveMediaCol", &ContextSet::AnyCoverEffectiveMediaCol, "covers +EM"},
    {12, "AnyInsertMediaCol", &ContextSet::AnyInsertMediaCol, "inserts +M"},
    {13, "AnyInsertEffectiveMediaCol", &ContextSet::AnyInsertEffectiveMediaCol, "inserts +EM"},
    {14, "AnyExceptionEffectiveMediaCol", &ContextSet::AnyExceptionEffectiveMediaCol, "exceptions +EM"},
    {15, "AnyJobOrSpecialPage", &ContextSet::AnyJobOrSpecialPage, "job special"},
    {16, "AnySpecialPage", &ContextSet::AnySpecialPage, "special"},
    {17, "AnyJobOrUISpecialPage", &ContextSet::AnyJobOrUISpecialPage, "job covers uiinsert uiexception"},
    {18, "AnyJobOrSpecialPageMediaCol", &ContextSet::AnyJobOrSpecialPageMediaCol, "job special +M"},
    {19, "AnyJobOrSpecialPageEffectiveMediaCol", &ContextSet::AnyJobOrSpecialPageEffectiveMediaCol, "job special +EM"},
    {20, "AnySpecialPageEffectiveMediaCol", &ContextSet::AnySpecialPageEffectiveMediaCol, "special +EM"},
    {21, "AnyJobOrCoverOrException", &ContextSet::AnyJobOrCoverOrException, "job covers exceptions"},
    {22, "AnyJobOrCoverOrExceptionEffectiveMediaCol", &ContextSet::AnyJobOrCoverOrExceptionEffectiveMediaCol,
     "job covers exceptions +EM"},
    {23, "AnyJobOrException", &ContextSet::AnyJobOrException, "job exceptions"},
    {24, "AnyJobOrUIException", &ContextSet::AnyJobOrUIException, "job uiexception"},
    {25, "AnyJobOrCover", &ContextSet::AnyJobOrCover, "job covers"},
    {26, "AnyJobOrCoverMediaCol", &ContextSet::AnyJobOrCoverMediaCol, "job covers +M"},
    {27, "AnyJobOrCoverEffectiveMediaCol", &ContextSet::AnyJobOrCoverEffectiveMediaCol, "job covers +EM"},
    {28, "AnyEditableMediaColParent", &ContextSet::AnyEditableMediaColParent, "job special extras"},
    {30, "AnyEditableMediaCol", &ContextSet::AnyEditableMediaCol, "job special extras +M"},
    {31, "AnyEditableEffectiveCol", &ContextSet::AnyEditableEffectiveCol, "job special extras +E"},
    {32, "AnyEditableEffectiveMediaCol", &ContextSet::AnyEditableEffectiveMediaCol, "job special extras +EM"},
    {33, "AnyEditableMediaColExceptJob", &ContextSet::AnyEditableMediaColExceptJob, "special extras +M"},
    {34, "AnyEditableMediaColParentExceptJob", &ContextSet::AnyEditableMediaColParentExceptJob, "special extras"},
    {35, "AnyEditableEffectiveMediaColExceptJob", &ContextSet::AnyEditableEffectiveMediaColExceptJob,
     "special extras +EM"},
    {36, "AnyColorAdjustmentsCol", &ContextSet::AnyColorAdjustmentsCol, "job adjustments"},
    {37, "AnyAdjustCustomColorCol", &ContextSet::AnyAdjustCustomColorCol, "customcolor"},
    {38, "AnyJobSpecialPagePadPrinting", &ContextSet::AnyJobSpecialPagePadPrinting, "job special pad"},
    {39, "AnyJobSpecialPagePadPrintingEffectiveMediaCol", &ContextSet::AnyJobSpecialPagePadPrintingEffectiveMediaCol,
     "job special pad +EM"},
    {40, "AnyJobOrExceptionMediaCol", &ContextSet::AnyJobOrExceptionMediaCol, "job exceptions +M"},
    {41, "AnyJobOrExceptionEffectiveMediaCol", &ContextSet::AnyJobOrExceptionEffectiveMediaCol, "job exceptions +EM"},
    {42, "AnyHighlightMapCustomCol", &ContextSet::AnyHighlightMapCustomCol, "job exceptions +H"},
    {43, "AnyHighlightMapCustomUICol", &ContextSet::AnyHighlightMapCustomUICol, "job uiexception +H"},
    {44, "AnyHighlightMapSrgbCol", &ContextSet::AnyHighlightMapSrgbCol, "job uiexception +HS"},
    {45, "AnyHighlightMapHsvCol", &ContextSet::AnyHighlightMapHsvCol, "job uiexception +HV"},
};

// Adds the paths in the order given and drops no duplicates, so a test can spell out a set that
// holds the same path twice.
ContextSet SetOf(std::initializer_list<FeatureIdWithContext> paths) {
    ContextSet set;
    for (const FeatureIdWithContext& p : paths) set.Add(p);
    return set;
}

}  // namespace

TEST(ContextSetTest, NamedSetsFollowTheirGroupRulesAndAreCachedUnderTheirIndex) {
    // Guards the table itself: a row lost by accident would otherwise leave a named set untested
    // without any failure.
    ASSERT_EQ(sizeof(kNamed) / sizeof(kNamed[0]), 45u);
    CoreDllPerThreadStorage& storage = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject();
    for (const NamedCase& c : kNamed) {
        SCOPED_TRACE(c.name);
        // Built afresh from the rule, independently of the named set it is compared with.
        ContextSet expected;
        for (const std::vector<int>& p : Expand(c.rule)) expected.Add(ToPath(p));
        // Asked for before the storage is consulted, because this call is what fills the slot.
        const ContextSet& named = c.get();
        EXPECT_TRUE(named == expected) << DescribeSet(named) << " != " << DescribeSet(expected);
        // Address comparisons: the storage holds the very object the function returned, and a
        // second call returns it again instead of building another.
        EXPECT_EQ(storage.GetConstantContextSet(c.index).get(), &named);
        EXPECT_EQ(&c.get(), &named);
    }
    // The unused slot and the one past the last both answer with an empty pointer.
    EXPECT_FALSE(storage.GetConstantContextSet(29));
    EXPECT_FALSE(storage.GetConstantContextSet(46));

    // Two paths spelled out, and the ten of the editable parents.
    EXPECT_TRUE(ContextSet::AnyCoverEffectiveMediaCol() ==
                SetOf({Path({Feat(197), Feat(477), Feat(210)}), Path({Feat(198), Feat(477), Feat(210)})}));
    // One job, six special pages and three extras make ten.
    EXPECT_EQ(ContextSet::AnyEditableMediaColParent().GetSize(), 10u);
    // The job is the first member, so the iterator starts at the empty path.
    EXPECT_TRUE(ContextSet::AnyEditableMediaColParent().GetIterator().GetItem() == FeatureIdWithContext());
}

// References to named sets are handed out freely, so an entry must not be replaced once stored;
// otherwise a reference obtained earlier could outlive its set.
TEST(ContextSetTest, StoringKeepsTheFirstEntry) {
    CoreDllPerThreadStorage& storage = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject();
    // Makes sure slot 3 is filled before the attempt to overwrite it.
    const ContextSet& cover = ContextSet::AnyCover();
    // Offers an empty set for the slot of the covers; it is ignored, and the covers keep their
    // address and their two members.
    storage.SetConstantContextSet(3, std::make_shared<ContextSet>());
    EXPECT_EQ(&ContextSet::AnyCover(), &cover);
    EXPECT_EQ(cover.GetSize(), 2u);
}

// The storage belongs to a thread, so two threads asking for the same named set get separate
// objects and share no state through them.
TEST(ContextSetTest, EachThreadBuildsItsOwnNamedSets) {
    const ContextSet* mine = &ContextSet::AnyException();
    const ContextSet* theirs = nullptr;
    bool equal = false;
    std::thread other([&] {
        theirs = &ContextSet::AnyException();
        // The contents are compared inside the thread, while its set is sure to exist. Outside,
        // the pointer is used just as an address.
        equal = *theirs == ContextSet::AnyException() && &ContextSet::AnyException() == theirs;
    });
    // Joining first makes the results written by the other thread readable here without a race.
    other.join();
    EXPECT_NE(theirs, mine);
    EXPECT_TRUE(equal);
    // The other thread's work leaves this thread's entry in place.
    EXPECT_EQ(&ContextSet::AnyException(), mine);
}

// Matching goes level by level over the features and needs the same number of levels on both
// sides.
TEST(ContextSetTest, ContainsIgnoresListItemIdsAndHonoursWildcards) {
    FeatureIdWithContext exception3(FeatureId(DataModelIds::tagFeatureEnum(199)), ListOfValuesItemId(3));
    FeatureIdWithContext exception3Media(exception3, FeatureId(DataModelIds::tagFeatureEnum(210)));
    // The member is plain 199 and the path is 199 with item 3; the item id is passed over, so they
    // match.
    EXPECT_TRUE(ContextSet::AnyException().Contains(exception3));
    // One level deeper than the member, and a member does not cover what lies below it. The next
    // set contains 199, 210 itself and so accepts the path.
    EXPECT_FALSE(ContextSet::AnyException().Contains(exception3Media));
    EXPECT_TRUE(ContextSet::AnyJobOrExceptionMediaCol().Contains(exception3Media));
    EXPECT_TRUE(ContextSet::Job().Contains(FeatureIdWithContext()));
    // The job is an ordinary member, present in sets that list it and not implied by the others.
    EXPECT_FALSE(ContextSet::AnySpecialPage().Contains(FeatureIdWithContext()));

    // A wildcard member matches any feature at its level; so does a wildcard
    // in the path asked about.
    ContextSet wild = SetOf({Path({Feat(kqcoretest::kAny), Feat(210)})});
    // The wildcard stands for exactly one level: 197, 210 matches, while 197 alone is too short.
    EXPECT_TRUE(wild.Contains(Path({Feat(197), Feat(210)})));
    EXPECT_FALSE(wild.Contains(Path({Feat(197)})));
    EXPECT_TRUE(ContextSet::AnyCover().Contains(Path({Feat(kqcoretest::kAny)})));
    EXPECT_FALSE(ContextSet::AnyCover().Contains(Path({Feat(kqcoretest::kAny), Feat(210)})));
    // The flag comes along with the members of an added set, and stays
    // after Clear.
    ContextSet joined;
    // Adding a whole set has to bring its wildcard handling along, or the wildcard member copied
    // here would no longer match 198.
    joined.Add(wild);
    EXPECT_TRUE(joined.Contains(Path({Feat(198), Feat(210)})));
    joined.Clear();
    joined.Add(Path({Feat(1), Feat(210)}));
    EXPECT_TRUE(joined.Contains(Path({Feat(200), Feat(210)})));
}

// A feature's context is matched as the context made from it would be:
// plain paths by their prefix, paths with list items or wildcards and sets
// with wildcard members as before.
TEST(ContextSetTest, TheContextOfAFeatureIsMatchedAsTheContextMadeFromIt) {
    const ContextSet wild = SetOf({Path({Feat(kqcoretest::kAny), Feat(210)})});
    // Mixes the job alone, one-level and two-level sets and a set with a wildcard, so that each
    // path below is tried against members of different depth.
    const ContextSet* sets[] = {&ContextSet::Job(), &ContextSet::AnyException(), &ContextSet::AnyJobOrExceptionMediaCol(),
                                &ContextSet::AnySpecialPage(), &wild};
    // The paths vary in depth and in where an item id or a wildcard stands, since those decide how
    // the context can be matched.
    const FeatureIdWithContext features[] = {
        Path({Feat(210)}),
        Path({Feat(197), Feat(210)}),
        Path({Feat(199), Feat(210)}),
        Path({Feat(199), Item(3), Feat(210)}),
        Path({Feat(199), Item(3), Feat(210), Feat(211)}),
        Path({Feat(199), Feat(477), Feat(210)}),
        Path({Feat(197), Feat(210), Feat(211)}),
        Path({Feat(kqcoretest::kAny), Feat(211)}),
        Path({Feat(198), Feat(210), Item(1)}),
    };
    // Counts the positive answers. Without it the test would also pass if both methods said no to
    // everything.
    int found = 0;
    for (size_t s = 0; s < std::size(sets); ++s)
        for (const FeatureIdWithContext& feature : features) {
            // The reference answer: make the context as a path of its own, then ask for it. For
            // 197, 210 the context is 197, which is a special page but not the job.
            const bool expected = sets[s]->Contains(*feature.GetContext());
            found += expected ? 1 : 0;
            EXPECT_EQ(expected, sets[s]->ContainsContextOf(feature)) << s << " " << Describe(feature);
        }
    EXPECT_GT(found, 3);
}

// Joining is concatenation and not a mathematical union: nothing is sorted or merged away.
TEST(ContextSetTest, JoiningKeepsOrderAndDuplicates) {
    // The left set's members come first, followed by those of the right set.
    ContextSet both = ContextSet::AnyCover() | ContextSet::AnyException();
    EXPECT_TRUE(both == SetOf({Path({Feat(197)}), Path({Feat(198)}), Path({Feat(199)}), Path({Feat(804)})}));
    // The covers joined with themselves give four members, so the result is not equal to the
    // covers although it names the same places.
    ContextSet twice = ContextSet::AnyCover() | ContextSet::AnyCover();
    EXPECT_EQ(twice.GetSize(), 4u);
    EXPECT_FALSE(twice == ContextSet::AnyCover());
    EXPECT_TRUE(ContextSet::AnyCover() < twice);  // a proper prefix orders first
    EXPECT_FALSE(twice < ContextSet::AnyCover());

    // A copy, because the named set is cached and shared by the rest of the thread.
    ContextSet self = ContextSet::AnyCover();
    // The set is source and target at once. Just the members present at the start may be added,
    // taking it from two to four; following the growing list would not end.
    self.Add(self);
    EXPECT_TRUE(self == twice);
    ContextSet added;
    added.Add(ContextSet::AnyInsert());
    EXPECT_TRUE(added == ContextSet::AnyInsert());
    // Through the alias the assignment has the same object on both sides, so the members must not
    // be cleared before they are copied.
    const ContextSet& alias = self;
    self = alias;  // assigning a set to itself changes nothing
    EXPECT_EQ(self.GetSize(), 4u);

    // Removes the first match alone: 197, 198, 197, 198 becomes 198, 197, 198.
    self.Erase(Path({Feat(197)}));
    EXPECT_TRUE(self == SetOf({Path({Feat(198)}), Path({Feat(197)}), Path({Feat(198)})}));
    // Erasing a path that is not a member does nothing.
    self.Erase(Path({Feat(200)}));
    EXPECT_EQ(self.GetSize(), 3u);
    // Copies share the member paths.
    ContextSet copy = self;
    // The same address in both sets shows that copying a set does not copy its paths.
    EXPECT_EQ(&copy.GetIterator().GetItem(), &self.GetIterator().GetItem());
}

// Running past the end raises an exception naming the function, and the iterator is still usable,
// and still at the end, afterwards.
TEST(ContextSetTest, IteratorsAtTheEndThrowAndStay) {
    ContextSet empty;
    // An iterator over an empty set starts at its end, so every access below is out of bounds at
    // once.
    ContextSetIterator none = empty.GetIterator();
    EXPECT_FALSE(none.MoreContexts());
    // Pairs a call with the name its exception should carry; the lambdas capture nothing and so
    // convert to plain function pointers.
    struct Call {
        const char* function;
        void (*call)(ContextSetIterator&);
    };
    const Call calls[] = {
        {"ContextSetIterator::GetItem", [](ContextSetIterator& it) { it.GetItem(); }},
        {"ContextSetIterator::GetItemThenIncrement", [](ContextSetIterator& it) { it.GetItemThenIncrement(); }},
        {"ContextSetIterator::Increment", [](ContextSetIterator& it) { it.Increment(); }},
    };
    // One iterator serves all three calls, which works because a failed call leaves it at the end.
    for (const Call& c : calls) {
        try {
            c.call(none);
            // Reached when nothing was thrown; the failure is recorded and the loop goes on to the
            // next call.
            ADD_FAILURE() << c.function << " at the end";
        } catch (const ExceptionIteratorOutOfBounds& e) {
            // The exception has no message text of its own; the function and the file are what
            // identify the place.
            EXPECT_TRUE(e.GetExceptionMesage().IsEmpty());
            EXPECT_EQ(N(e.GetExceptionLocationFunctionName()), c.function);
            // Find gives a position, so zero or more means the text occurs. Searching for the tail
            // of the path leaves open what comes before it.
            EXPECT_GE(
                e.GetExceptionLocationFileName().Find(u"constraintengine\\rules\\features\\ContextSetIterator.cpp"), 0)
                << N(e.GetExceptionLocationFileName());
        }
    }

    ContextSetIterator it = ContextSet::AnyCover().GetIterator();
    EXPECT_TRUE(it.GetItemThenIncrement() == Path({Feat(197)}));
    // Copied after one step, so both iterators stand on 198, the second and last cover.
    ContextSetIterator ahead = it;
    ahead.Increment();
    EXPECT_FALSE(ahead.MoreContexts());
    // A second step past the end throws as well and does not move the iterator.
    EXPECT_THROW(ahead.Increment(), ExceptionIteratorOutOfBounds);
    EXPECT_FALSE(ahead.MoreContexts());
    EXPECT_TRUE(it.GetItem() == Path({Feat(198)}));  // the copy walked on its own
}

}  // namespace context_set_test
