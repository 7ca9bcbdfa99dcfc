#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "constraintengine/rules/features/FeatureFactory.h"
#include "constraintengine/rules/features/ValSet.h"
#include "constraintengine/rules/features/ValueFactory.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/Exceptions.h"

namespace val_set_test {

using DataModelIds::tagValueEnum;
using kqtest::N;

namespace {

constexpr tagValueEnum kUnspecified = tagValueEnum(5001);
constexpr tagValueEnum kEnd = tagValueEnum(-1);

tagValueEnum V(int v) { return tagValueEnum(v); }

std::vector<int> Numbers(const ValSet& set) {
    std::vector<int> out;
    for (ValSetIterator it = set.GetIterator(); it.MoreValues();) out.push_back(it.GetItemThenIncrement().GetValueEnum());
    return out;
}

ListOfValues OptionList(std::initializer_list<int> values) {
    ListOfValues list(AttributeValue::AVTE_OPTION);
    for (int v : values) list.AddAttributeValue(OptionValue(ValueId(V(v))));
    return list;
}

}  // namespace

TEST(ValSetTest, ConstructorsTakeValuesOnceInAscendingOrder) {
    EXPECT_EQ(Numbers(ValSet(V(3), V(1), V(2), kEnd, V(7), kEnd)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Numbers(ValSet(V(5), V(5), kEnd)), (std::vector<int>{5}));
    EXPECT_EQ(Numbers(ValSet(kEnd, V(4))), (std::vector<int>{}));
    // All 35 arguments count when none is -1.
    ValSet full(V(35), V(34), V(33), V(32), V(31), V(30), V(29), V(28), V(27), V(26), V(25), V(24), V(23), V(22),
                V(21), V(20), V(19), V(18), V(17), V(16), V(15), V(14), V(13), V(12), V(11), V(10), V(9), V(8), V(7),
                V(6), V(5), V(4), V(3), V(2), V(1));
    EXPECT_EQ(full.GetSize(), 35u);
    EXPECT_EQ(Numbers(full).front(), 1);
    EXPECT_EQ(Numbers(ValSet(std::vector<ValueId>{ValueId(V(9)), ValueId(V(4)), ValueId(V(9))})),
              (std::vector<int>{4, 9}));

    ListOfValues unspecified(AttributeValue::AVTE_OPTION);
    unspecified.SetIsSpecified(false);
    EXPECT_EQ(Numbers(ValSet(unspecified)), (std::vector<int>{5001}));
    ListOfValues empty(AttributeValue::AVTE_OPTION);
    empty.SetIsSpecified(true);
    // An empty list may count as unspecified; the set follows the flag.
    EXPECT_EQ(Numbers(ValSet(empty)), empty.IsSpecified() ? std::vector<int>{} : std::vector<int>{5001});
    ListOfValues some = OptionList({5410, 5001});
    ASSERT_TRUE(some.IsSpecified());
    EXPECT_EQ(Numbers(ValSet(some)), (std::vector<int>{5001, 5410}));
}

TEST(ValSetTest, SetOperations) {
    ValSet a(V(1), V(2), V(3), kEnd);
    ValSet b(V(3), V(4), kEnd);
    ValSet empty;
    EXPECT_TRUE(a.Contains(V(2)));
    EXPECT_TRUE(a.Contains(ValueId(V(3))));
    EXPECT_FALSE(a.Contains(V(4)));
    EXPECT_TRUE(a.Contains(empty));
    EXPECT_TRUE(empty.Contains(empty));
    EXPECT_FALSE(a.Contains(b));
    EXPECT_TRUE(a.Contains(ValSet(V(3), V(1), kEnd)));
    EXPECT_TRUE(a.AreAnyValuesCommon(b));
    EXPECT_FALSE(a.AreAnyValuesCommon(empty));
    EXPECT_FALSE(empty.AreAnyValuesCommon(a));

    ValSet c = a;  // deep: the copy changes alone
    c.AddSet(b);
    EXPECT_EQ(Numbers(c), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2, 3}));
    c.RemoveSet(a);
    EXPECT_EQ(Numbers(c), (std::vector<int>{4}));
    c.Add(ValueId(V(1)));
    c.Remove(ValueId(V(4)));
    c.Remove(ValueId(V(8)));
    EXPECT_EQ(Numbers(c), (std::vector<int>{1}));
    c.RemoveSet(c);
    EXPECT_EQ(c.GetSize(), 0u);
    a.Clear();
    EXPECT_TRUE(a == empty);

    // Equality and the lexicographic order, a proper prefix first.
    struct Case {
        ValSet left, right;
        bool equal, less;
    };
    const Case cases[] = {
        {ValSet(V(1), V(2), kEnd), ValSet(V(2), V(1), kEnd), true, false},
        {ValSet(V(1), kEnd), ValSet(V(1), V(2), kEnd), false, true},
        {ValSet(V(1), V(2), kEnd), ValSet(V(1), kEnd), false, false},
        {ValSet(V(1), V(3), kEnd), ValSet(V(2), kEnd), false, true},
        {ValSet(), ValSet(V(1), kEnd), false, true},
        {ValSet(), ValSet(), true, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.left == k.right, k.equal) << N(k.left.GetDumpDisplayString(false).c_str());
        EXPECT_EQ(k.left < k.right, k.less) << N(k.left.GetDumpDisplayString(false).c_str());
    }
    std::shared_ptr<std::vector<ValueId>> values = b.GetValuesAsVectorOfValueId();
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[0].GetValueEnum(), 3);
}

TEST(ValSetTest, DumpNamesLowValuesAndShowsHighOnesByTheirText) {
    EXPECT_EQ(N(ValSet().GetDumpDisplayString(true).c_str()), "{}");
    EXPECT_EQ(N(ValSet(kUnspecified, kEnd).GetDumpDisplayString(false).c_str()),
              "{" + N(ValueId::GetValueEnumDumpString(kUnspecified, true).c_str()) + "}");
    ValueId generated = ValueId::CreateNewValue(FeatureId(DataModelIds::tagFeatureEnum(45)), CZString(u"vocab-test"),
                                                CZString(u"Shown Text"), DataModelIds::VALUE_ANY);
    ASSERT_GE(generated.GetValueEnum(), 10146);
    ValSet set(V(5410), generated.GetValueEnum(), kEnd);
    EXPECT_EQ(N(set.GetDumpDisplayString(false).c_str()),
              "{" + N(ValueId::GetValueEnumDumpString(V(5410), true).c_str()) + ", Shown Text}");
}

TEST(ValSetTest, IteratorAtTheEndThrowsAndStays) {
    ValSet one(V(7), kEnd);
    ValSetIterator it = one.GetIterator();
    ValSetIterator copy = it;
    EXPECT_EQ(it.GetItemThenIncrement().GetValueEnum(), 7);
    EXPECT_FALSE(it.MoreValues());
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            it.GetItemThenIncrement();
            ADD_FAILURE() << "no throw at the end";
        } catch (const ExceptionIteratorOutOfBounds& e) {
            EXPECT_TRUE(e.GetExceptionMesage().IsEmpty());
            EXPECT_EQ(N(e.GetExceptionLocationFunctionName()), "ValSetIterator::GetItemThenIncrement");
            EXPECT_GE(
                e.GetExceptionLocationFileName().Find(u"constraintengine\\rules\\features\\ValSetIterator.cpp"), 0);
        }
        EXPECT_FALSE(it.MoreValues());
    }
    EXPECT_TRUE(copy.MoreValues());
}

TEST(ValueFactoryTest, EveryCallHandsOutAFreshCloneOfTheHeldValue) {
    struct Case {
        const char* name;
        ValueFactory factory;
        AttributeValue::AttributeValueEnum syntax;
    };
    const Case cases[] = {
        {"value number", ValueFactory(V(5410)), AttributeValue::AVTE_OPTION},
        {"value id", ValueFactory(ValueId(V(5410))), AttributeValue::AVTE_OPTION},
        {"int", ValueFactory(-4), AttributeValue::AVTE_INTEGER},
        {"dimension", ValueFactory(Dimension(Number(2), Dimension::UnitsEnum(5))), AttributeValue::AVTE_DIMENSION},
        {"bool", ValueFactory(false), AttributeValue::AVTE_BOOLEAN},
        {"text", ValueFactory(CZString(u"abc")), AttributeValue::AVTE_STRING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AttributeValue> first = c.factory.GetValue();
        std::unique_ptr<AttributeValue> second = c.factory.GetValue();
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->GetAttributeValueType(), c.syntax);
        EXPECT_TRUE(first->IsEqual(*second));
        ValueFactory copy(c.factory);
        EXPECT_TRUE(copy.GetValue()->IsEqual(*first));
    }
    std::unique_ptr<AttributeValue> b = ValueFactory(false).GetValue();
    EXPECT_FALSE(dynamic_cast<BooleanValue&>(*b).GetValue());
    EXPECT_EQ(dynamic_cast<OptionValue&>(*ValueFactory(V(5410)).GetValue()).GetValueIdValue().GetValueEnum(), 5410);
    EXPECT_EQ(dynamic_cast<IntegerValue&>(*ValueFactory(-4).GetValue()).GetValue(), -4);

    ValueFactory none(ValueFactory::VFE_NO_VALUE);
    EXPECT_FALSE(none.GetValue());
    ValueFactory noneCopy(none);
    EXPECT_FALSE(noneCopy.GetValue());
    ValueFactory assigned(1);
    assigned = none;
    EXPECT_FALSE(assigned.GetValue());
}

TEST(FeatureFactoryTest, BuildsThePathBelowTheRoot) {
    using kqcoretest::Feat;
    FeatureFactory factory(DataModelIds::tagFeatureEnum(164));
    FeatureIdWithContext expected(FeatureId(DataModelIds::tagFeatureEnum(1)));
    expected.PushFeature(FeatureId(DataModelIds::tagFeatureEnum(164)));
    EXPECT_TRUE(factory == expected);
    EXPECT_FALSE(factory == FeatureIdWithContext(FeatureId(DataModelIds::tagFeatureEnum(164))));
    EXPECT_EQ(factory.GetFeatureId().GetFeatureEnum(), 164);
    FeatureIdWithContext path = kqcoretest::Path({Feat(197), Feat(210)});
    EXPECT_TRUE(FeatureFactory(path) == path);
    FeatureFactory copy(factory);
    EXPECT_TRUE(copy == factory);
}

}  // namespace val_set_test
