#include <gtest/gtest.h>

#include <climits>
#include "constraintengine/rules/conditions/Expression.h"
#include "constraintengine/rules/features/IntegerFeatureInfo.h"
#include "datamodel/attributes/IntegerValue.h"
#include "tests/kqcore/ValueFixture.h"

namespace expression_test {

using namespace DataModelIds;
using kqcoretest::Feat;
using kqcoretest::Path;

namespace {

typedef Expression E;
constexpr int kLeft = 43;
constexpr int kRight = 839;

AttributeValueSharedPtr Int(int v) { return std::make_shared<IntegerValue>(v); }

// An expression over two integer features, specialised onto their records.
struct ExpressionFixture : kqcoretest::ValueFixture<IntegerFeatureInfo> {
    ExpressionFixture(E::OperatorEnum op, int l, int r, bool swap = false) : ValueFixture(kLeft, Int(l)) {
        host.At(rightKey).value = Int(r);
        right = host.GetFeatureInfo(rightKey, true);
        k = Make(ConstraintMkIIOptions(ConstraintMkIIOptions::CT_INTERATTRIBUTE_SYNCHRONIZATION));
        FeatureInfoVector records = {record, right};
        if (swap) std::swap(records[0], records[1]);
        expression = E(ConstrainableFeature(records[0]->GetKey()), op, ConstrainableFeature(records[1]->GetKey()));
        unsigned index = 0;
        expression.Specialize(const_cast<ConstraintMkII*>(k), records, index);
        EXPECT_EQ(index, 2u);
    }
    // The value of an integer record; INT_MIN when none is an integer.
    int Of(const FeatureIdWithContext& key) {
        const AttributeValueSharedPtr& v = host.At(key).value;
        return v && v->GetAttributeValueType() == AttributeValue::AVTE_INTEGER
                   ? static_cast<const IntegerValue&>(*v).GetValue()
                   : INT_MIN;
    }
    bool Satisfy(int target) {
        FeaturePriority out;
        return expression.AttemptToSatisfyExpression(nullptr, CONDITION_TRUE, EQUAL_TO, Int(target),
                                                     ConditionOptions(), k, false, false, out);
    }

    const FeatureIdWithContext rightKey = Path({Feat(kRight)});
    FeatureInfoSharedPtr right;
    const ConstraintMkII* k = nullptr;
    E expression;
};

}  // namespace

TEST(ExpressionTest, OperatorsRoundAndRefuseUndefinedResults) {
    struct Case {
        E::OperatorEnum op;
        int l, r;
        bool defined;
        int result;
    } cases[] = {
        {E::OPERATOR_ADD, 3, 4, true, 7},
        {E::OPERATOR_SUBTRACT, 3, 4, true, -1},
        {E::OPERATOR_MULTIPLY, 6, 7, true, 42},
        {E::OPERATOR_PERCENT, 1, 3, true, 33},
        {E::OPERATOR_DIVIDE, 7, 2, true, 4},
        {E::OPERATOR_DIVIDE, -7, 2, true, -4},
        {E::OPERATOR_DIVIDE, 7, 0, false, 0},
        {E::OPERATOR_PERCENT, 7, 0, false, 0},
        {E::OPERATOR_ADD, INT_MAX, 1, false, 0},
        {E::OPERATOR_SUBTRACT, INT_MIN, 1, false, 0},
        {E::OPERATOR_MULTIPLY, 65536, 65536, false, 0},
        {E::OPERATOR_MULTIPLY, INT_MIN, -1, false, 0},
        {E::OPERATOR_DIVIDE, INT_MIN, -1, false, 0},
        {E::OPERATOR_PERCENT, INT_MAX, 1, false, 0},
        {E::OPERATOR_ADD, INT_MAX, INT_MIN, true, -1},
    };
    for (const Case& c : cases) {
        ExpressionFixture f(c.op, c.l, c.r);
        std::shared_ptr<AttributeValue> v = f.expression.EvaluateExpression();
        SCOPED_TRACE(std::to_string(c.op) + " " + std::to_string(c.l) + " " + std::to_string(c.r));
        if (!c.defined) {
            EXPECT_FALSE(v);
            continue;
        }
        ASSERT_TRUE(v);
        EXPECT_EQ(static_cast<const IntegerValue&>(*v).GetValue(), c.result);
    }
    // An unspecified operand yields the default integer.
    ExpressionFixture f(E::OPERATOR_ADD, 1, 2);
    f.host.At(f.rightKey).value->SetIsSpecified(false);
    f.right->InvalidateValue();
    std::shared_ptr<AttributeValue> v = f.expression.EvaluateExpression();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->IsEqual(IntegerValue()));
    EXPECT_EQ(E::GetDebugDisplayStringForOperatorEnum(E::OPERATOR_PERCENT), CZString(u"OPERATOR_PERCENT"));
    EXPECT_EQ(E::GetDebugDisplayStringForOperatorEnum(E::OperatorEnum(99)), CZString(u"[not cached]!"));
}

TEST(ExpressionTest, SolvesForTheOperandOfLowerPriority) {
    // (operator, target, kept value, new value of a changed left, of a changed right)
    struct Case {
        E::OperatorEnum op;
        int t, k, left, right;
    } cases[] = {
        {E::OPERATOR_ADD, 10, 4, 6, 6},       {E::OPERATOR_SUBTRACT, 10, 15, 25, 5},
        {E::OPERATOR_MULTIPLY, 12, 4, 3, 3},  {E::OPERATOR_DIVIDE, 3, 12, 36, 4},
        {E::OPERATOR_PERCENT, 50, 30, 15, 60},
    };
    for (const Case& c : cases) {
        for (bool swap : {false, true}) {
            ExpressionFixture f(c.op, 0, 0, swap);
            // The expression's left operand is f.record unless swapped.
            FeatureInfoSharedPtr left = swap ? f.right : FeatureInfoSharedPtr(f.record);
            FeatureInfoSharedPtr right = swap ? FeatureInfoSharedPtr(f.record) : f.right;
            const bool changeLeft = left->GetPriority() < right->GetPriority();
            FeatureInfoSharedPtr kept = changeLeft ? right : left;
            FeatureInfoSharedPtr changed = changeLeft ? left : right;
            f.host.At(kept->GetKey()).value = Int(c.k);
            kept->InvalidateValue();
            SCOPED_TRACE(std::to_string(c.op) + (swap ? " swapped" : ""));
            ASSERT_TRUE(f.Satisfy(c.t));
            EXPECT_EQ(f.Of(changed->GetKey()), changeLeft ? c.left : c.right);
            EXPECT_EQ(f.Of(kept->GetKey()), c.k);
            std::shared_ptr<AttributeValue> v = f.expression.EvaluateExpression();
            ASSERT_TRUE(v);
            EXPECT_EQ(static_cast<const IntegerValue&>(*v).GetValue(), c.t);
        }
    }
}

TEST(ExpressionTest, ZeroDivisorsAndOverflowLeaveTheOperandsAlone) {
    struct Case {
        E::OperatorEnum op;
        int t, k;
    } cases[] = {
        {E::OPERATOR_MULTIPLY, 5, 0},       {E::OPERATOR_ADD, INT_MAX, -1},  {E::OPERATOR_SUBTRACT, INT_MIN, 1},
        {E::OPERATOR_DIVIDE, 0, 5},         {E::OPERATOR_PERCENT, 0, 5},     {E::OPERATOR_DIVIDE, INT_MAX, 2},
        {E::OPERATOR_PERCENT, INT_MAX, 2},
    };
    for (const Case& c : cases) {
        for (bool swap : {false, true}) {
            ExpressionFixture f(c.op, 1, 1, swap);
            FeatureInfoSharedPtr left = swap ? f.right : FeatureInfoSharedPtr(f.record);
            FeatureInfoSharedPtr right = swap ? FeatureInfoSharedPtr(f.record) : f.right;
            const bool changeLeft = left->GetPriority() < right->GetPriority();
            FeatureInfoSharedPtr kept = changeLeft ? right : left;
            FeatureInfoSharedPtr changed = changeLeft ? left : right;
            f.host.At(kept->GetKey()).value = Int(c.k);
            kept->InvalidateValue();
            int expected = 0;
            if (E::Solve(c.op, changeLeft, c.t, c.k, expected)) continue;  // defined for this side
            SCOPED_TRACE(std::to_string(c.op) + (swap ? " swapped" : ""));
            EXPECT_FALSE(f.Satisfy(c.t));
            EXPECT_EQ(f.Of(changed->GetKey()), 1);
        }
    }
    int out = 0;
    EXPECT_FALSE(E::Solve(E::OPERATOR_DIVIDE, false, 0, 5, out));
    EXPECT_FALSE(E::Solve(E::OPERATOR_MULTIPLY, true, 5, 0, out));
    EXPECT_FALSE(E::Solve(E::OPERATOR_DIVIDE, true, INT_MAX, 2, out));
    EXPECT_FALSE(E::Solve(E::OPERATOR_ADD, true, INT_MAX, -1, out));
}

TEST(ExpressionTest, ParticipationEqualityAndChanges) {
    ExpressionFixture f(E::OPERATOR_ADD, 1, 2);
    EXPECT_TRUE(f.expression.DoesFeatureParticipate(f.key));
    EXPECT_TRUE(f.expression.DoesFeatureParticipate(f.rightKey));
    EXPECT_FALSE(f.expression.DoesFeatureParticipate(Path({Feat(644)})));
    E add(ConstrainableFeature(f.key), E::OPERATOR_ADD, ConstrainableFeature(f.rightKey));
    E sub(ConstrainableFeature(f.key), E::OPERATOR_SUBTRACT, ConstrainableFeature(f.rightKey));
    EXPECT_TRUE(add.IsEqual(sub)) << "operators are not compared";
    EXPECT_FALSE(add.IsEqual(E(ConstrainableFeature(f.rightKey), E::OPERATOR_ADD, ConstrainableFeature(f.key))));
    EXPECT_EQ(f.expression.HasValueChanged(), E::VCE_NO_OPERAND_CHANGED);
    f.right->OnValueChanged();
    EXPECT_EQ(f.expression.HasValueChanged(), E::VCE_ONE_OPERAND_CHANGED);
    f.record->OnValueChanged();
    EXPECT_EQ(f.expression.HasValueChanged(), E::VCE_BOTH_OPERANDS_CHANGED);
    EXPECT_TRUE(f.expression.CloneToPreSpecializeState()->IsEqual(add));
}

}  // namespace expression_test
