#include <gtest/gtest.h>
#include <initializer_list>
#include "utilities/ground/Exceptions.h"
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/AttributeValueLessComparison.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/attributes/Transactor.h"

namespace list_of_values_test {

namespace {

using Changes = ListOfValues::ItemIdChanges;

// Counts the change brackets that reach the holder of a list.
class CountingTransactor : public Transactor {
public:
    CountingTransactor() : Transactor(nullptr, nullptr, nullptr) {}
    void BeginChange() override {
        ++begins;
        Transactor::BeginChange();
    }
    int begins = 0;
};

ListOfValues Integers(std::initializer_list<int> values) {
    ListOfValues list;
    for (int v : values) list.AddAttributeValue(IntegerValue(v));
    return list;
}

// "index:value" of every item, in list order.
std::string Items(const ListOfValues& list) {
    std::string text;
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        const Attribute& item = list.GetAttributeByIndex(i);
        if (!text.empty()) text += ' ';
        text += std::to_string(static_cast<const ListOfValuesItemId*>(item.GetAttributeIdPtr())->GetItemIndex()) + ":" +
                std::to_string(static_cast<const IntegerValue*>(item.GetAttributeValue())->GetValue());
    }
    return text;
}

std::vector<SharedPtr<AttributeValue>> Shared(std::initializer_list<int> values) {
    std::vector<SharedPtr<AttributeValue>> out;
    for (int v : values) out.emplace_back(new IntegerValue(v));
    return out;
}

FeatureId Feature(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }

}  // namespace

TEST(ListOfValuesTest, FirstItemFixesTheElementSyntax) {
    ListOfValues list;
    EXPECT_EQ(list.GetElementSyntax(), AttributeValue::AVTE_UNSPECIFIED);
    list.AddAttributeValue(IntegerValue(1));
    EXPECT_THROW(list.AddAttributeValue(StringValue(CZString(u"a"))), ExceptionAttributeValueTypeMismatch);
    EXPECT_EQ(Items(list), "0:1");
    list.DeleteAllAttributes();
    EXPECT_THROW(list.AddAttributeValue(StringValue(CZString(u"a"))), ExceptionAttributeValueTypeMismatch);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.AddAttributeValue(std::unique_ptr<AttributeValue>()), ExceptionInvalidAttributeOperationParamter);
    EXPECT_THROW(list.AddAttribute(Attribute(Feature(10), IntegerValue(1))), ExceptionInappropriateAttributeId);
    EXPECT_THROW(list.GetAttributeByIndex(0), ExceptionIndexOutOfBounds);
    EXPECT_THROW(list.DeleteAttributeByIndex(0), ExceptionIndexOutOfBounds);
    EXPECT_EQ(list.FindAttributeByIndex(0), nullptr);
    EXPECT_TRUE(list.GetAsCpssString().IsEmpty());
}

TEST(ListOfValuesTest, ItemsAreNumberedByPosition) {
    ListOfValues list = Integers({10, 20, 30});
    Attribute* added = list.AddAttribute(Attribute(ListOfValuesItemId(9), IntegerValue(40)));
    EXPECT_EQ(static_cast<const ListOfValuesItemId*>(added->GetAttributeIdPtr())->GetItemIndex(), 3u);

    ListOfValues copy = list;
    copy.DeleteAttributeByIndex(1);
    EXPECT_EQ(Items(copy), "0:10 1:30 2:40");

    // Erasing through an iterator leaves the numbers until RenumberItems.
    std::unique_ptr<ListValueIterator> it = list.GetIterator();
    list.Increment(*it);
    list.DeleteAttribute(*it);
    EXPECT_EQ(static_cast<const IntegerValue*>(list.GetAttribute(*it)->GetAttributeValue())->GetValue(), 30);
    EXPECT_EQ(Items(list), "0:10 2:30 3:40");
    Changes changes;
    EXPECT_TRUE(list.RenumberItems(changes));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first.GetItemIndex(), 2u);
    EXPECT_EQ(changes[0].second.GetItemIndex(), 1u);
    EXPECT_EQ(changes[1].first.GetItemIndex(), 3u);
    EXPECT_EQ(changes[1].second.GetItemIndex(), 2u);
    changes.clear();
    EXPECT_FALSE(list.RenumberItems(changes));

    list.SwapAttributes(0, 5);
    EXPECT_EQ(Items(list), "0:10 1:30 2:40");
    list.SwapAttributes(0, 2);
    EXPECT_EQ(Items(list), "0:40 1:30 2:10");
    EXPECT_TRUE(list.Sort(AttributeValueLessComparison(), changes));
    EXPECT_EQ(Items(list), "0:10 1:30 2:40");

    ListOfValues lists;
    for (int i = 0; i < 2; ++i) {
        ListOfValuesItemId itemId(0);
        lists.AddListAttribute(itemId, AttributeValue::AVTE_LISTOFATTRIBUTES);
    }
    ListOfValuesItemId itemId(0);
    ListValue& created = lists.AddListAttribute(itemId, AttributeValue::AVTE_LISTOFATTRIBUTES);
    EXPECT_EQ(itemId.GetItemIndex(), 2u);
    EXPECT_EQ(&created, &lists.GetAttributeValueByIndex(2));
    EXPECT_THROW(lists.AddListAttribute(itemId, AttributeValue::AVTE_INTEGER), ExceptionAttributeValueTypeMismatch);
}

TEST(ListOfValuesTest, Equality) {
    struct Case {
        ListOfValues a;
        ListOfValues b;
        bool equal;
    } cases[] = {
        {Integers({1, 2, 3}), Integers({3, 1, 2}), true},
        {Integers({1, 1, 2}), Integers({1, 2, 2}), false},
        {Integers({1, 2}), Integers({1, 2, 2}), false},
        {Integers({}), ListOfValues(AttributeValue::AVTE_STRING), false},
        {Integers({}), ListOfValues(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.IsEqual(c.b), c.equal) << Items(c.a) << " | " << Items(c.b);

    ListOfValues unspecifiedA = Integers({1});
    ListOfValues unspecifiedB = Integers({2, 3});
    unspecifiedA.SetIsSpecified(false);
    unspecifiedB.SetIsSpecified(false);
    EXPECT_TRUE(unspecifiedA.IsEqual(unspecifiedB));
    EXPECT_FALSE(unspecifiedA.IsEqual(Integers({1})));

    // Lists of lists compare position by position.
    ListOfValues first, second;
    first.AddAttributeValue(Integers({1}));
    first.AddAttributeValue(Integers({2}));
    second.AddAttributeValue(Integers({2}));
    second.AddAttributeValue(Integers({1}));
    EXPECT_FALSE(first.IsEqual(second));
    EXPECT_TRUE(first.IsEqual(ListOfValues(first)));

    EXPECT_FALSE(first.LessThan(second));
    EXPECT_FALSE(second.LessThan(first));
    EXPECT_TRUE(IntegerValue(5).LessThan(first));
}

TEST(ListOfValuesTest, AddMissingAttributeValues) {
    ListOfValues small = Integers({5});
    std::vector<SharedPtr<AttributeValue>> four = Shared({9, 5, 7, 9});
    EXPECT_TRUE(small.AddMissingAttributeValues(four));
    EXPECT_EQ(Items(small), "0:5 1:9 2:7");
    // Taken values leave their pointers empty; the others keep theirs.
    EXPECT_EQ(four[0].Get(), nullptr);
    ASSERT_NE(four[1].Get(), nullptr);
    EXPECT_EQ(static_cast<IntegerValue*>(four[1].Get())->GetValue(), 5);
    EXPECT_EQ(static_cast<IntegerValue*>(four[3].Get())->GetValue(), 9);

    ListOfValues large = Integers({5});
    std::vector<SharedPtr<AttributeValue>> six = Shared({9, 5, 7, 9, 1, 3});
    SharedPtr<AttributeValue> heldElsewhere = six[2];
    EXPECT_TRUE(large.AddMissingAttributeValues(six));
    EXPECT_EQ(Items(large), "0:5 1:1 2:3 3:7 4:9");
    // No pointer is left naming a value the call dropped or the list owns.
    for (const SharedPtr<AttributeValue>& p : six) EXPECT_EQ(p.Get(), nullptr);
    EXPECT_EQ(static_cast<IntegerValue*>(heldElsewhere.Get())->GetValue(), 7);

    std::vector<SharedPtr<AttributeValue>> present = Shared({5, 1, 3, 7, 9});
    EXPECT_FALSE(large.AddMissingAttributeValues(present));
    std::vector<SharedPtr<AttributeValue>> few = Shared({5});
    EXPECT_FALSE(large.AddMissingAttributeValues(few));
    EXPECT_NE(few[0].Get(), nullptr);
}

TEST(ListOfValuesTest, AddSharedAttributeValuesTakesTheValuesThemselves) {
    CountingTransactor holder;
    ListOfValues list;
    list.ProcessTransactorChange(&holder);
    std::vector<SharedPtr<AttributeValue>> values = Shared({4, 6});
    AttributeValue* first = values[0].Get();
    list.AddSharedAttributeValues(values);
    EXPECT_EQ(&list.GetAttributeValueByIndex(0), first);
    EXPECT_EQ(values[0].Get(), nullptr);
    EXPECT_EQ(values[1].Get(), nullptr);
    EXPECT_EQ(Items(list), "0:4 1:6");

    std::vector<SharedPtr<AttributeValue>> mixed{SharedPtr<AttributeValue>(new IntegerValue(8)),
                                                 SharedPtr<AttributeValue>(new StringValue(CZString(u"x")))};
    int beginsBefore = holder.begins;
    EXPECT_THROW(list.AddSharedAttributeValues(mixed), ExceptionAttributeValueTypeMismatch);
    EXPECT_EQ(Items(list), "0:4 1:6 2:8");
    EXPECT_GT(holder.begins, beginsBefore);
    EXPECT_EQ(holder.GetChangeNestingCount(), 0);
    ASSERT_NE(mixed[1].Get(), nullptr);
    EXPECT_EQ(list.GetAttributeByIndex(2).GetParentTransactor(), &holder);
}

TEST(ListOfValuesTest, ClonesAndMoves) {
    ListOfValues list = Integers({1, 2});
    std::unique_ptr<AttributeValue> shallow = list.ShallowClone();
    std::unique_ptr<AttributeValue> deep = list.Clone();
    static_cast<IntegerValue&>(list.GetAttributeValueByIndex(0)).SetValue(42);
    EXPECT_EQ(Items(static_cast<ListOfValues&>(*shallow)), "0:42 1:2");
    EXPECT_EQ(Items(static_cast<ListOfValues&>(*deep)), "0:1 1:2");

    std::vector<SharedPtr<AttributeValue>> moved;
    list.MoveValuesToVector(moved);
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(static_cast<IntegerValue*>(moved[0].Get())->GetValue(), 42);
    EXPECT_EQ(moved[0]->GetTransactor(), nullptr);

    ListOfValues features;
    features.AddAttributeValue(OptionValue(Feature(20)));
    features.AddAttributeValue(OptionValue(Feature(10)));
    SharedFeatureIdSet::Set set;
    features.MoveFeatureIdsToSet(set);
    EXPECT_TRUE(features.IsEmpty());
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ((*set.begin())->GetFeatureEnum(), 10);

    std::unique_ptr<ListValueIterator> foreign = ListOfAttributes().GetIterator();
    EXPECT_THROW(Integers({1}).IsValid(*foreign), ExceptionAttributeValueTypeMismatch);
}

TEST(ListOfValuesTest, ListOfAttributesMembersAndEquality) {
    ListOfAttributes list;
    list.SetAttribute(Feature(10), std::unique_ptr<AttributeValue>(new IntegerValue(1)));
    EXPECT_THROW(list.AddAttribute(Attribute(Feature(10), IntegerValue(2))), ExceptionDuplicateAttributeId);
    EXPECT_THROW(list.AddAttribute(Attribute(ListOfValuesItemId(0), IntegerValue(2))), ExceptionInappropriateAttributeId);
    EXPECT_TRUE(list.SetAttribute(Feature(10), std::unique_ptr<AttributeValue>(new IntegerValue(3))));
    EXPECT_EQ(list.GetNumItems(), 1u);
    EXPECT_EQ(static_cast<const IntegerValue*>(list.FindAttribute(Feature(10))->GetAttributeValue())->GetValue(), 3);
    EXPECT_THROW(list.GetAttributeByIndex(1), ExceptionIndexOutOfBounds);

    ListOfAttributes withUnspecified = list;
    withUnspecified.SetAttribute(Feature(20), std::unique_ptr<AttributeValue>(new IntegerValue()));
    EXPECT_TRUE(withUnspecified.IsEqual(list));
    EXPECT_TRUE(list.IsEqual(withUnspecified));
    ListOfAttributes withSpecified = list;
    withSpecified.SetAttribute(Feature(20), std::unique_ptr<AttributeValue>(new IntegerValue(7)));
    EXPECT_FALSE(withSpecified.IsEqual(list));
    EXPECT_FALSE(list.IsEqual(withSpecified));

    ListValue::IdVector ignored{SharedPtr<AttributeId, AttributeIdCompare>(new FeatureId(Feature(20)))};
    EXPECT_TRUE(withSpecified.IsEqualIgnoringAttributeIds(list, ignored, true));

    // The same difference one level down: ignored there only when the ids
    // apply below the top level.
    auto nest = [](const ListOfAttributes& inner) {
        ListOfAttributes outer;
        outer.SetAttribute(Feature(30), inner.Clone());
        return outer;
    };
    ListOfAttributes outerA = nest(list), outerB = nest(withSpecified);
    EXPECT_FALSE(outerB.IsEqualIgnoringAttributeIds(outerA, ignored, true));
    EXPECT_TRUE(outerB.IsEqualIgnoringAttributeIds(outerA, ignored, false));

    Attribute* member = list.FindAttribute(Feature(10));
    list.DeleteAttribute(static_cast<const Attribute*>(nullptr));
    Attribute stranger(Feature(10), IntegerValue(3));
    list.DeleteAttribute(&stranger);
    EXPECT_EQ(list.GetNumItems(), 1u);
    list.DeleteAttribute(member);
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace list_of_values_test
