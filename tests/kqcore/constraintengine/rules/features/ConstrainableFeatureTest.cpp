/*
 * Exercises an operand that pairs a feature with a set of contexts, taken as the places it covers
 * or, when excluded, as the places it leaves out. The tests go from what the constructors store,
 * through the questions asked about a path, to ordering and the listing of records. Two helpers
 * serve the tables: one flattens the operand's contexts into a vector, the other builds the path
 * of a feature within a context. The last test needs the test engine's host, since the operand
 * lists nothing until the host has taken it in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/TestEngineHost.h"
#include "constraintengine/rules/features/FeatureInfo.h"

namespace constrainable_feature_test {

using DataModelIds::SET_EXCLUDE;
using DataModelIds::SET_INCLUDE;
using DataModelIds::tagFeatureEnum;
using kqcoretest::Describe;
using kqcoretest::Feat;
using kqcoretest::Path;

namespace {

constexpr tagFeatureEnum kMediaType = tagFeatureEnum(165);
constexpr tagFeatureEnum kSides = tagFeatureEnum(63);

// The loop header has no step because GetItemThenIncrement advances the iterator in the body.
// MoreContexts must be asked before each read, as reading at the end throws.
std::vector<FeatureIdWithContext> Contexts(const ConstrainableFeature& operand) {
    std::vector<FeatureIdWithContext> out;
    for (ContextSetIterator it = operand.GetContextSetIterator(); it.MoreContexts();)
        out.push_back(it.GetItemThenIncrement());
    return out;
}

// Appends the feature to the context, so a context of feature 197 and feature 165 give the path
// 197, 165. An empty context gives a path holding the feature alone.
FeatureIdWithContext At(const FeatureIdWithContext& context, tagFeatureEnum feature) {
    return FeatureIdWithContext(context, FeatureId(feature));
}

}  // namespace

// Runs one table over the ways to construct an operand, then checks what copies share with their
// source.
TEST(ConstrainableFeatureTest, EveryConstructorSetsItsContexts) {
    // Two levels deep, so the "feature with context" case shows the split: from 197, 210, 165 the
    // operand takes 165 as its feature and 197, 210 as its single context.
    FeatureIdWithContext coverMedia = Path({Feat(197), Feat(210)});
    struct Case {
        const char* name;
        ConstrainableFeature operand;
        int feature;
        std::vector<FeatureIdWithContext> contexts;
        DataModelIds::tagSetIncludeOrExcludeEnum mode;
    };
    // No context and the empty context differ here. The default operand has feature 2 and a set of
    // size zero, while an operand made from a bare feature has one member, the empty path, which
    // stands for the job.
    const Case cases[] = {
        {"default", ConstrainableFeature(), 2, {}, SET_INCLUDE},
        {"number", ConstrainableFeature(kMediaType), 165, {FeatureIdWithContext()}, SET_INCLUDE},
        {"feature", ConstrainableFeature(FeatureId(kMediaType)), 165, {FeatureIdWithContext()}, SET_INCLUDE},
        {"feature with context", ConstrainableFeature(At(coverMedia, kMediaType)), 165, {coverMedia}, SET_INCLUDE},
        {"feature and path", ConstrainableFeature(FeatureId(kSides), coverMedia), 63, {coverMedia}, SET_INCLUDE},
        {"named set", ConstrainableFeature(FeatureId(kSides), ContextSet::AnyCover(), SET_EXCLUDE), 63,
         {Path({Feat(197)}), Path({Feat(198)})}, SET_EXCLUDE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.operand.GetFeatureId().GetFeatureEnum(), c.feature);
        EXPECT_EQ(c.operand.GetIncludeOrExcludeEnum(), c.mode);
        // No constructor sets the engine; it stays null until Initialize is called.
        EXPECT_EQ(c.operand.GetConstraintEngineMkII(), nullptr);
        std::vector<FeatureIdWithContext> contexts = Contexts(c.operand);
        // The sizes must agree before the loop below indexes both vectors. ASSERT leaves the whole
        // test on a mismatch, so nothing is read past the end.
        ASSERT_EQ(contexts.size(), c.contexts.size());
        EXPECT_EQ(c.operand.GetNumberOfContexts(), c.contexts.size());
        for (size_t i = 0; i < contexts.size(); ++i)
            EXPECT_TRUE(contexts[i] == c.contexts[i]) << Describe(contexts[i]) << " vs " << Describe(c.contexts[i]);
    }

    // A shared set is shared, and so is a copy's; the engine pointer is copied.
    ConstrainableFeature copied(FeatureId(kSides), ContextSet::AnyCover(), SET_INCLUDE);
    auto shared = std::make_shared<ContextSet>(ContextSet::AnyInsert());
    ConstrainableFeature sharing(FeatureId(kSides), shared, SET_INCLUDE);
    // Comparing addresses, not values, shows that the operand refers to the very paths of the
    // shared set; equal copies would pass a value comparison too.
    EXPECT_EQ(&sharing.GetContextSetIterator().GetItem(), &shared->GetIterator().GetItem());
    // Any address that is not null will do, since the test just compares the pointer afterwards.
    // There is no engine behind it, so nothing here may call through it.
    sharing.Initialize(reinterpret_cast<IConstraintEngineMkIIContext*>(&copied));
    ConstrainableFeature copy(sharing);
    ConstrainableFeature assigned;
    assigned = sharing;
    // Copy construction and assignment are held to the same result: same member paths, same engine
    // pointer, equal to the source.
    for (const ConstrainableFeature* c : {&copy, &assigned}) {
        EXPECT_EQ(&c->GetContextSetIterator().GetItem(), &shared->GetIterator().GetItem());
        EXPECT_EQ(c->GetConstraintEngineMkII(), sharing.GetConstraintEngineMkII());
        EXPECT_TRUE(*c == sharing);
    }
}

// Covers two questions: whether an exact feature in a context belongs to the operand, and whether
// a context has any bearing on it.
TEST(ConstrainableFeatureTest, RepresentedAndInvolvedContextsForIncludeAndExclude) {
    FeatureIdWithContext job;
    FeatureIdWithContext front = Path({Feat(197)});
    // Feature 199 with list item 2, used to show that a set member without an item id also covers
    // the items of its list.
    FeatureIdWithContext exception2(FeatureId(tagFeatureEnum(199)), ListOfValuesItemId(2));
    ConstrainableFeature atJob(kMediaType);
    ConstrainableFeature covers(FeatureId(kMediaType), ContextSet::AnyCover(), SET_INCLUDE);
    ConstrainableFeature notCovers(FeatureId(kMediaType), ContextSet::AnyCover(), SET_EXCLUDE);
    ConstrainableFeature exceptions(FeatureId(kMediaType), ContextSet::AnyException(), SET_INCLUDE);
    // The two empty sets are opposites: including nothing represents the feature nowhere,
    // excluding nothing represents it everywhere.
    ConstrainableFeature nowhere(FeatureId(kMediaType), ContextSet(), SET_INCLUDE);
    ConstrainableFeature everywhere(FeatureId(kMediaType), ContextSet(), SET_EXCLUDE);

    struct Case {
        const char* name;
        // A reference, so the operands above have to outlive the table.
        const ConstrainableFeature& operand;
        FeatureIdWithContext asked;
        bool represented;
    };
    // The feature has to match first, and exclusion flips just the context part of the answer.
    // Excluded covers asked at the job: 165 matches and the empty path is not among 197 and 198,
    // so the answer is true. Asked about feature 63 instead, the answer is false in either mode.
    const Case cases[] = {
        {"job at job", atJob, At(job, kMediaType), true},
        {"job on the front cover", atJob, At(front, kMediaType), false},
        {"another feature", atJob, At(job, kSides), false},
        {"covers on the front", covers, At(front, kMediaType), true},
        {"covers at job", covers, At(job, kMediaType), false},
        {"excluded covers on the front", notCovers, At(front, kMediaType), false},
        {"excluded covers at job", notCovers, At(job, kMediaType), true},
        {"excluded covers, another feature", notCovers, At(job, kSides), false},
        {"exceptions in item 2", exceptions, At(exception2, kMediaType), true},
        {"empty include", nowhere, At(job, kMediaType), false},
        {"empty exclude", everywhere, At(front, kMediaType), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.operand.IsRepresented(c.asked), c.represented) << c.name;

    // Involvement is wider than membership. The job counts because it lies above 197 and 198, but
    // 197, 210 lies below a member and does not count.
    EXPECT_TRUE(covers.IsContextInvolved(front));
    EXPECT_TRUE(covers.IsContextInvolved(job));  // an ancestor of both members
    EXPECT_FALSE(covers.IsContextInvolved(Path({Feat(199)})));
    EXPECT_FALSE(covers.IsContextInvolved(Path({Feat(197), Feat(210)})));
    // With exclusion, a context outside the excluded covers is involved.
    EXPECT_TRUE(notCovers.IsContextInvolved(Path({Feat(199)})));
    EXPECT_TRUE(everywhere.IsContextInvolved(Path({Feat(805), Feat(210)})));
    // An empty included set involves no context, so even the job, an ancestor of everything, is
    // turned down.
    EXPECT_FALSE(nowhere.IsContextInvolved(job));
}

// Checks the laws that sorting and ordered containers of the standard library rely on, over
// operands differing in feature, contexts or mode.
TEST(ConstrainableFeatureTest, EqualityAndAStrictWeakOrder) {
    // Built by hand to hold the same path as the named front cover set, so equality has to come
    // from the contents and not from the set object.
    ContextSet fronts;
    fronts.Add(Path({Feat(197)}));
    // Two equal pairs are planted, at 1 and 2 and at 5 and 7; without them the rule that ties mean
    // equality would be tried on an operand and itself alone.
    const ConstrainableFeature operands[] = {
        ConstrainableFeature(tagFeatureEnum(5)),
        ConstrainableFeature(FeatureId(tagFeatureEnum(7)), ContextSet::FrontCover(), SET_INCLUDE),
        ConstrainableFeature(FeatureId(tagFeatureEnum(7)), fronts, SET_INCLUDE),  // equal to the one before
        ConstrainableFeature(FeatureId(tagFeatureEnum(7)), ContextSet::FrontCover(), SET_EXCLUDE),
        ConstrainableFeature(FeatureId(tagFeatureEnum(7)), ContextSet::AnyCover(), SET_INCLUDE),
        ConstrainableFeature(FeatureId(tagFeatureEnum(7)), ContextSet::Job(), SET_INCLUDE),
        ConstrainableFeature(FeatureId(tagFeatureEnum(7)), ContextSet(), SET_INCLUDE),
        ConstrainableFeature(tagFeatureEnum(7)),
        ConstrainableFeature(FeatureId(tagFeatureEnum(5)), ContextSet::AnyException(), SET_INCLUDE),
    };
    EXPECT_TRUE(operands[1] == operands[2]);
    EXPECT_FALSE(operands[1] == operands[3]);
    // An operand made from a bare feature equals one made with the named job set.
    EXPECT_TRUE(operands[5] == operands[7]);
    EXPECT_TRUE(operands[0] < operands[1]);  // feature 5 on the job before feature 7 on the cover
    EXPECT_FALSE(operands[1] < operands[0]);
    const size_t n = sizeof(operands) / sizeof(operands[0]);
    for (size_t a = 0; a < n; ++a) {
        // No operand comes before itself.
        EXPECT_FALSE(operands[a] < operands[a]) << a;
        for (size_t b = 0; b < n; ++b) {
            bool ab = operands[a] < operands[b], ba = operands[b] < operands[a];
            EXPECT_FALSE(ab && ba) << a << " " << b;
            // Neither before the other exactly when equal.
            EXPECT_EQ(!ab && !ba, operands[a] == operands[b]) << a << " " << b;
            // Transitivity is tested just for triples where a precedes b and b precedes c; the
            // others say nothing about a and c.
            for (size_t c = 0; c < n; ++c) {
                if (ab && operands[b] < operands[c]) {
                    EXPECT_TRUE(operands[a] < operands[c]) << a << b << c;
                }
            }
        }
    }
}

// Follows an operand from its unattached state to a listing drawn from the contexts the host
// knows.
TEST(ConstrainableFeatureTest, RepresentedRecordsListEachListContextWideThenPerItem) {
    kqcoretest::TestEngine t;
    const FeatureIdWithContext item1 = Path({Feat(199), kqcoretest::Item(1), Feat(477), Feat(210)});
    const FeatureIdWithContext item2 = Path({Feat(199), kqcoretest::Item(2), Feat(477), Feat(210)});
    // Listed among the feature's contexts: the job, the two exception items
    // and one context of another list.
    t.host->contexts[36] = {FeatureIdWithContext(), item1, item2, Path({Feat(197), Feat(477), Feat(210)})};
    auto operand = std::make_shared<ConstrainableFeature>(FeatureId(tagFeatureEnum(36)),
                                                          ContextSet::AnyExceptionEffectiveMediaCol(), SET_INCLUDE);
    // Asking before the operand has an engine leaves the vector empty and does not fail.
    std::vector<std::shared_ptr<FeatureInfo>> records;
    operand->GetAllRepresentedFeatures(records);
    EXPECT_TRUE(records.empty()) << "not initialised";
    // Besides sharing the operand, this call attaches it to the engine, which is why the same
    // question now finds records.
    t.host->ShareConstrainableFeature(operand);
    operand->GetAllRepresentedFeatures(records);
    std::vector<std::string> keys;
    for (const auto& record : records) keys.push_back(Describe(record->GetKey()));
    // The set has two members, under 199 and 804. The host lists items 1 and 2 for 199, so that
    // member yields the list-wide record I0 and then I1 and I2. It lists none for 804, which
    // yields one record without an item. The job and 197 are not members and drop out.
    EXPECT_EQ(keys, (std::vector<std::string>{"F199 I0 F477 F210 F36", "F199 I1 F477 F210 F36",
                                              "F199 I2 F477 F210 F36", "F804 F477 F210 F36"}));
    // One question to the host serves both members, and the call made before sharing asked none.
    EXPECT_EQ(t.host->contextQuestions, 1);

    // Equal operands are shared through the host.
    auto equal = std::make_shared<ConstrainableFeature>(FeatureId(tagFeatureEnum(36)),
                                                        ContextSet::AnyExceptionEffectiveMediaCol(), SET_INCLUDE);
    // The host already holds an equal operand, so the pointer passed in is replaced by the earlier
    // one; the check below compares pointers, not contents.
    t.host->ShareConstrainableFeature(equal);
    EXPECT_EQ(equal, operand);
}

}  // namespace constrainable_feature_test
