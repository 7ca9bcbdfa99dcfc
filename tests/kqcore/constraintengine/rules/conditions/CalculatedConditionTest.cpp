/*
 * Tests a condition of the form own = left op right over three integer features: how it evaluates,
 * which feature it changes to become true, and when it refuses. Calc puts the three values on a
 * host, fixes the priority ranking by the order in which records are asked, and builds a
 * constraint whose target is the condition. The rectifying tests then mark records as changed,
 * call Rectify and read the host's values back through Of. The marks must come before Rectify,
 * because they help to choose the side that gives way. The last test does without Calc and sends a
 * user's change through a row on the engine.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>
#include "constraintengine/rules/conditions/CalculatedCondition.h"
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "datamodel/attributes/IntegerValue.h"
#include "tests/kqcore/ConditionFixture.h"

namespace calculated_condition_test {

using namespace DataModelIds;
using kqcoretest::ConditionFixture;
using kqcoretest::Feat;
using kqcoretest::Path;

namespace {

typedef Expression E;
typedef ConditionOptions CO;
typedef ConstraintMkIIOptions O;
typedef IConditionMkII IC;

// own = left op right, over three integer features.
constexpr tagFeatureEnum kOwn = tagFeatureEnum(43);
constexpr tagFeatureEnum kLeft = tagFeatureEnum(839);
constexpr tagFeatureEnum kRight = tagFeatureEnum(644);

AttributeValueSharedPtr Int(int v) { return std::make_shared<IntegerValue>(v); }

// Builds the condition before it is specialised on any records. The comparison is a parameter so
// that the equality test can vary it; everywhere else own is compared with EQUAL_TO.
CalculatedCondition Calculated(E::OperatorEnum op, const CO& options = CO(), tagComparisonEnum cmp = EQUAL_TO) {
    return CalculatedCondition(ConstrainableFeature(kOwn), cmp,
                               E(ConstrainableFeature(kLeft), op, ConstrainableFeature(kRight)), options,
                               IC::DCE_CALCULATED_CONDITION);
}

// A constraint whose target is a calculated condition, specialised on the
// records (A; own, left, right). Records are asked in the order own, left,
// right unless told otherwise, so own ranks highest.
struct Calc : ConditionFixture {
    Calc(E::OperatorEnum op, int own, int l, int r, const CO& options = CO(),
         std::vector<const FeatureIdWithContext*> rank = {}) {
        // The range is set for all three features and is wide enough for every value the tables
        // start from or expect, so a refused correction in these tests comes from the arithmetic
        // and not from the range.
        for (const FeatureIdWithContext* key : {&ownKey, &leftKey, &rightKey}) host.At(*key).integerRanges = {{-100000, 100000}};
        host.At(ownKey).value = Int(own);
        host.At(leftKey).value = Int(l);
        host.At(rightKey).value = Int(r);
        // A is asked before the other three, whatever ranking the caller passes, so rank only
        // orders own, left and right among themselves.
        Record(a)->GetPriority();
        // The default ranking is filled in here because a default argument cannot refer to
        // non-static members such as ownKey.
        if (rank.size() == 0) rank = {&ownKey, &leftKey, &rightKey};
        for (const FeatureIdWithContext* key : rank) Record(*key)->GetPriority();
        const Condition trigger(kA, EQUAL_TO, tagValueEnum(11));
        const CalculatedCondition target = Calculated(op, options);
        // The record list follows the order in which the conditions take their features: the
        // trigger's A first, then own, left and right for the target. Changing the order would
        // bind the target to the wrong records.
        constraint.reset(new ConstraintMkII(&t.engine, *trigger.GetConditionMkII().Get(), target,
                                            O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION),
                                            CZString(), CZString(),
                                            {Record(a), Record(ownKey), Record(leftKey), Record(rightKey)}));
    }
    // The reference points into the constraint, so it must not be used after the Calc that owns
    // the constraint is gone.
    IConditionMkII& Target() const { return *constraint->GetTargetCondition().Get(); }
    // Asks the target to become true with conflicts accepted. The attempt also reports a blocking
    // priority and an unchanged condition; both are dropped here, since the tests judge by the
    // returned enum and the host's values.
    IC::RectifyConditionResultEnum Rectify() {
        FeaturePriority blocked;
        IConditionMkIISharedPtr unchanged;
        return Target().AttemptToRectifyCondition(CONDITION_TRUE, constraint.get(), false, IC::RCE_ACCEPT_CONFLICTS,
                                                  blocked, unchanged);
    }
    // The user's change as the record sees it.
    void Changed(const FeatureIdWithContext& key) { Record(key)->OnValueChanged(); }
    // Reads the host's value and not the record's, so it shows what a correction really wrote. A
    // missing or non-integer value gives INT_MIN, which lies outside the range set in the
    // constructor and matches no expectation. The type is checked first because the static_cast
    // itself checks nothing.
    int Of(const FeatureIdWithContext& key) {
        const AttributeValueSharedPtr& v = host.At(key).value;
        return v && v->GetAttributeValueType() == AttributeValue::AVTE_INTEGER
                   ? static_cast<const IntegerValue&>(*v).GetValue()
                   : INT_MIN;
    }

    const FeatureIdWithContext ownKey = Path({Feat(kOwn)});
    const FeatureIdWithContext leftKey = Path({Feat(kLeft)});
    const FeatureIdWithContext rightKey = Path({Feat(kRight)});
    std::unique_ptr<ConstraintMkII> constraint;
};

}  // namespace

TEST(CalculatedConditionTest, EvaluatesTheFiveOperatorsWithRounding) {
    const struct {
        E::OperatorEnum op;
        int own, l, r;
        ConditionStateEnum state;
    } cases[] = {
        {E::OPERATOR_ADD, 7, 3, 4, CONDITION_TRUE},       {E::OPERATOR_ADD, 8, 3, 4, CONDITION_FALSE},
        {E::OPERATOR_SUBTRACT, -1, 3, 4, CONDITION_TRUE}, {E::OPERATOR_MULTIPLY, 42, 6, 7, CONDITION_TRUE},
        {E::OPERATOR_PERCENT, 33, 1, 3, CONDITION_TRUE},  {E::OPERATOR_DIVIDE, 4, 7, 2, CONDITION_TRUE},
        {E::OPERATOR_DIVIDE, 3, 7, 2, CONDITION_FALSE},
        // No value: a zero divisor or a result outside int matches no integer.
        {E::OPERATOR_DIVIDE, 0, 7, 0, CONDITION_FALSE},   {E::OPERATOR_PERCENT, 0, 7, 0, CONDITION_FALSE},
        {E::OPERATOR_MULTIPLY, 0, 100000, 100000, CONDITION_FALSE},
    };
    for (const auto& c : cases) {
        // A new fixture per case keeps values, rankings and change marks from leaking into the
        // next one.
        Calc f(c.op, c.own, c.l, c.r);
        SCOPED_TRACE(std::to_string(c.op) + ": " + std::to_string(c.l) + ", " + std::to_string(c.r));
        EXPECT_EQ(f.Target().EvaluateCondition(), c.state);
    }
}

TEST(CalculatedConditionTest, ChoosesTheSideByChangesBehaviourAndPriority) {
    // own = left + right; own 20, left 3, right 4.
    const struct {
        const char* name;
        CO options;
        bool ownChanged, leftChanged, rightChanged;
        // When set, the records are asked in the order left, right, own. In both rankings right is
        // below left, which is why right is the operand solved for whenever the operand side gives
        // way.
        bool operandsRankHigher;
        // The values expected after the correction. Each case starts from 20, 3, 4, so there are
        // two outcomes: own follows and becomes 3 + 4 = 7, or right follows and becomes 20 - 3 =
        // 17.
        int own, l, r;
    } cases[] = {
        // The user changed the own feature: an operand follows (the lower-ranked right).
        {"own changed", CO(), true, false, false, false, 20, 3, 17},
        // An operand changed: the own feature follows.
        {"operand changed", CO(), false, true, false, false, 7, 3, 4},
        // Nothing changed: the lower priority side gives way.
        {"none, own ranks higher", CO(), false, false, false, false, 20, 3, 17},
        {"none, own ranks lower", CO(), false, false, false, true, 7, 3, 4},
        {"all changed, own ranks lower", CO(), true, true, true, true, 7, 3, 4},
        {"only left, own changed", CO(CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE), true, false, false, true, 20, 3, 17},
        {"only left, own unchanged", CO(CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE), false, false, false, false, 7, 3,
         4},
        {"prefer left, own changed", CO(CO::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE), true, true, false, false, 20,
         3, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lends its keys for the ranking, since the keys of f do not exist until f is constructed.
        // The paths are equal, and the pointers are read only inside the constructor of f.
        Calc probe(E::OPERATOR_ADD, 20, 3, 4);
        Calc f(E::OPERATOR_ADD, 20, 3, 4, c.options,
               c.operandsRankHigher ? std::vector<const FeatureIdWithContext*>{&probe.leftKey, &probe.rightKey,
                                                                                        &probe.ownKey}
                                    : std::vector<const FeatureIdWithContext*>{});
        // The marks leave the host's values alone. They tell the condition whose change to
        // respect; when both sides or neither are marked, the options and the priorities decide.
        if (c.ownChanged) f.Changed(f.ownKey);
        if (c.leftChanged) f.Changed(f.leftKey);
        if (c.rightChanged) f.Changed(f.rightKey);
        // Confirms the starting point: 20 differs from 3 + 4, so the correction that follows has
        // something to do.
        EXPECT_EQ(f.Target().EvaluateCondition(), CONDITION_FALSE);
        EXPECT_EQ(f.Rectify(), IC::RCR_RECTIFIED);
        EXPECT_EQ(f.Of(f.ownKey), c.own);
        EXPECT_EQ(f.Of(f.leftKey), c.l);
        EXPECT_EQ(f.Of(f.rightKey), c.r);
    }
}

TEST(CalculatedConditionTest, SolvesForEitherOperand) {
    // The operand of lower priority is solved for: (own, kept) to the new value.
    const struct {
        E::OperatorEnum op;
        bool solveLeft;
        // own and kept must survive the correction, and solved is what the other operand has to
        // become. For DIVIDE with the right operand solved, 3 = 12 / x gives 4; with the left one
        // solved, 3 = x / 12 gives 36. For PERCENT, 50 = 100 * x / 30 gives 15.
        int own, kept, solved;
    } cases[] = {
        {E::OPERATOR_ADD, true, 10, 4, 6},        {E::OPERATOR_SUBTRACT, false, 10, 15, 5},
        {E::OPERATOR_DIVIDE, false, 3, 12, 4},    {E::OPERATOR_MULTIPLY, true, 12, 4, 3},
        {E::OPERATOR_PERCENT, true, 50, 30, 15},  {E::OPERATOR_DIVIDE, true, 3, 12, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + (c.solveLeft ? " left" : " right"));
        Calc probe(E::OPERATOR_ADD, 0, 0, 0);
        // The solved operand is asked last and so ranks lowest.
        Calc f(c.op, c.own, c.solveLeft ? 1 : c.kept, c.solveLeft ? c.kept : 1, CO(),
               c.solveLeft ? std::vector<const FeatureIdWithContext*>{&probe.ownKey, &probe.rightKey,
                                                                               &probe.leftKey}
                           : std::vector<const FeatureIdWithContext*>{&probe.ownKey, &probe.leftKey,
                                                                               &probe.rightKey});
        // Marking own as changed makes the operand side give way; the ranking then picks the
        // operand.
        f.Changed(f.ownKey);
        EXPECT_EQ(f.Rectify(), IC::RCR_RECTIFIED);
        EXPECT_EQ(f.Of(c.solveLeft ? f.leftKey : f.rightKey), c.solved);
        EXPECT_EQ(f.Of(c.solveLeft ? f.rightKey : f.leftKey), c.kept);
        EXPECT_EQ(f.Of(f.ownKey), c.own);
        // Evaluating again checks the solution against the forward calculation. These cases divide
        // evenly, so rounding plays no part.
        EXPECT_EQ(f.Target().EvaluateCondition(), CONDITION_TRUE);
    }
}

// A correction without a usable result must be refused and must leave own and left as they were.
// With left marked as changed, own would follow, as in 7 / 0. With own marked, right is solved
// for: 5 = 0 * x needs 5 / 0, and 0 = 7 / x needs 7 / 0.
TEST(CalculatedConditionTest, ZeroDivisorsAndOverflowAreNotRectified) {
    const struct {
        const char* name;
        E::OperatorEnum op;
        bool ownChanged;
        int own, l, r;
    } cases[] = {
        // The own feature would follow an expression without value.
        {"divide by zero", E::OPERATOR_DIVIDE, false, 5, 7, 0},
        {"percent of zero", E::OPERATOR_PERCENT, false, 5, 7, 0},
        {"product outside int", E::OPERATOR_MULTIPLY, false, 5, 100000, 100000},
        // The right operand would be solved from a zero divisor.
        {"product over a zero factor", E::OPERATOR_MULTIPLY, true, 5, 0, 3},
        {"quotient of zero", E::OPERATOR_DIVIDE, true, 0, 7, 3},
        // Solved right = round(1 / 3) = 0 leaves 1 / 0.
        {"divisor rounded to zero", E::OPERATOR_DIVIDE, true, 3, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calc f(c.op, c.own, c.l, c.r);
        // The mark selects the direction of the calculation, and with it the zero divisor or
        // overflow that the case is about.
        if (c.ownChanged)
            f.Changed(f.ownKey);
        else
            f.Changed(f.leftKey);
        EXPECT_EQ(f.Rectify(), IC::RCR_NOT_RECTIFIED);
        EXPECT_EQ(f.Of(f.ownKey), c.own);
        EXPECT_EQ(f.Of(f.leftKey), c.l);
    }
}

TEST(CalculatedConditionTest, ParticipationChangesAndEquality) {
    Calc f(E::OPERATOR_ADD, 7, 3, 4);
    IConditionMkII& target = f.Target();
    for (const FeatureIdWithContext* key : {&f.ownKey, &f.leftKey, &f.rightKey})
        EXPECT_TRUE(target.DoesFeatureParticipate(*key));
    EXPECT_FALSE(target.DoesFeatureParticipate(f.a));
    std::vector<FeatureId> ids;
    target.GetParticipatingFeatureIds(ids);
    // Stops the test here if the count is wrong, because the lines below index into the vector.
    // The ids come in the order own, left, right.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0].GetFeatureEnum(), kOwn);
    EXPECT_EQ(ids[2].GetFeatureEnum(), kRight);
    EXPECT_EQ(target.IsValueChanged(), IC::VCE_NONE_CHANGED);
    f.Changed(f.rightKey);
    // Changes are counted by side, not by feature. Right alone makes one side changed; adding own
    // makes both sides changed, and the result is VCE_ALL_CHANGED although left was never marked.
    EXPECT_EQ(target.IsValueChanged(), IC::VCE_SOME_CHANGED);
    f.Changed(f.ownKey);
    EXPECT_EQ(target.IsValueChanged(), IC::VCE_ALL_CHANGED);

    EXPECT_TRUE(Calculated(E::OPERATOR_ADD).IsEqual(Calculated(E::OPERATOR_SUBTRACT))) << "operators are not compared";
    EXPECT_FALSE(Calculated(E::OPERATOR_ADD).IsEqual(Calculated(E::OPERATOR_ADD, CO(), NOT_EQUAL_TO)));
    // The clone has to equal a condition that was never specialised, while the plain Clone below
    // has to equal the specialised target itself.
    IConditionMkIISharedPtr fresh = target.CloneToPreSpecializeState();
    EXPECT_EQ(fresh->GetDerivedClassEnum(), IC::DCE_CALCULATED_CONDITION);
    EXPECT_TRUE(fresh->IsEqual(Calculated(E::OPERATOR_ADD)));
    EXPECT_TRUE(target.Clone()->IsEqual(target));
    EXPECT_FALSE(target.IsConditionInvalidDueToInvolvingOnlyUnsupportedValues());
    // The vector starts with two entries, so finding it empty afterwards shows that the call
    // clears what was there and does not merely add nothing.
    DriverStateResults explanations(2);
    target.GetDriverStateResults(explanations);
    EXPECT_TRUE(explanations.empty()) << "a calculated condition explains nothing";

    // An unsupported operand applies the options' treatment.
    Calc g(E::OPERATOR_ADD, 8, 3, 4, CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED));
    g.host.At(g.rightKey).isSupported = false;
    // Support was switched off on the host after the record had been made, so the record's
    // capability state is reset before the condition looks at it.
    g.Record(g.rightKey)->ResetCapabilityState();
    // This check has to come before the evaluation, because it is what applies the option. By
    // arithmetic 8 = 3 + 4 is false, so CONDITION_TRUE_FIXED can only come from the option.
    EXPECT_FALSE(g.Target().IsConditionInvalidDueToUnsupportedFeatures());
    EXPECT_EQ(g.Target().EvaluateCondition(), CONDITION_TRUE_FIXED);
}

// A row on the engine: when A is set to 11, own follows left × right.
TEST(CalculatedConditionTest, RowCorrectsTheOwnFeatureOnTheEngine) {
    ConditionFixture f;
    const FeatureIdWithContext own = Path({Feat(kOwn)}), left = Path({Feat(kLeft)}), right = Path({Feat(kRight)});
    // The range has to hold the starting values as well as the product 6 * 7 = 42 that the row
    // writes.
    for (const FeatureIdWithContext* key : {&own, &left, &right}) f.host.At(*key).integerRanges = {{0, 1000}};
    f.host.At(own).value = Int(1);
    f.host.At(left).value = Int(6);
    f.host.At(right).value = Int(7);
    // The row is added before Initialize, and the user's change comes after both, so that the
    // engine knows the row when A becomes 11.
    f.Row(Condition(ConditionFixture::kA, EQUAL_TO, tagValueEnum(11)), Condition(Calculated(E::OPERATOR_MULTIPLY)));
    // The trigger ranks highest; the operands rank above the own feature,
    // which therefore gives way.
    for (const FeatureIdWithContext* key : {&f.a, &left, &right, &own}) f.Record(*key)->GetPriority();
    f.Initialize();
    f.UserSets(f.a, 11);
    // Guards the dereference in the next check. Own started at 1, so 42 shows that the row ran,
    // and the unchanged 6 below shows that the operand was left alone.
    ASSERT_TRUE(f.host.At(own).value);
    EXPECT_TRUE(f.host.At(own).value->IsEqual(IntegerValue(42)));
    EXPECT_TRUE(f.host.At(left).value->IsEqual(IntegerValue(6)));
}

}  // namespace calculated_condition_test
