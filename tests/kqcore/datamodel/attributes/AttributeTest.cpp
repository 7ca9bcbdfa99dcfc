/*
 * Covers the link between an attribute and the value it holds, plus the factory that makes empty
 * values. An attribute becomes its value's transactor when it is itself given a parent, and from
 * then on a change to the value opens a change on the attribute. Releasing, replacing and copying
 * values all have to keep that link correct, since a value left pointing at an attribute that no
 * longer holds it would report to the wrong place. A counting transactor plays the parent in these
 * tests.
 */
#include <gtest/gtest.h>

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/AttributeValueFactory.h"
#include "tests/kqcore/datamodel/attributes/CountingTransactor.h"
#include "utilities/ground/Exceptions.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/PageSizeValue.h"
#include "tests/support/TestSupport.h"
#include "datamodel/attributes/ValueId.h"

namespace attribute_test {

using namespace DataModelIds;

namespace {

const FeatureId kMedia(static_cast<tagFeatureEnum>(300));

// An attribute that counts the changes reaching it.
class CountingAttribute : public Attribute {
public:
    using Attribute::Attribute;
    // Counts and then passes the call on, so that the base class still does its own change
    // handling.
    void BeginChange() override {
        ++begins;
        Attribute::BeginChange();
    }
    int begins = 0;
};

}  // namespace

TEST(AttributeTest, FactoryMakesTheEmptyValueOfEverySyntax) {
    const AttributeValueFactory factory;
    // Walks the enum by number, which relies on the syntaxes from option to date-time having no
    // gaps. The second loop tries numbers on both sides of that range.
    for (int syntax = AttributeValue::AVTE_OPTION; syntax <= AttributeValue::AVTE_DATETIME; ++syntax) {
        SCOPED_TRACE(syntax);
        std::unique_ptr<AttributeValue> value =
            factory.CreateAttributeValue(static_cast<AttributeValue::AttributeValueEnum>(syntax));
        ASSERT_TRUE(value);
        EXPECT_EQ(syntax, value->GetAttributeValueType());
        EXPECT_EQ(value->IsList(), value->IsSpecified());  // scalars unspecified, lists specified
        EXPECT_EQ(syntax == AttributeValue::AVTE_LISTOFVALUES || syntax == AttributeValue::AVTE_LISTOFATTRIBUTES,
                  value->IsList());
        EXPECT_EQ(nullptr, value->GetTransactor());
    }
    for (int syntax : {0, 1, 15, -3}) {
        SCOPED_TRACE(syntax);
        EXPECT_THROW(factory.CreateAttributeValue(static_cast<AttributeValue::AttributeValueEnum>(syntax)),
                     ExceptionUnhandledSyntax);
    }
    std::unique_ptr<AttributeValue> list = factory.CreateAttributeValue(AttributeValue::AVTE_LISTOFVALUES);
    EXPECT_TRUE(static_cast<ListOfValues&>(*list).IsEmpty());
    // An empty list has no element syntax until something is added.
    EXPECT_EQ(AttributeValue::AVTE_UNSPECIFIED, static_cast<ListOfValues&>(*list).GetElementSyntax());
    std::unique_ptr<AttributeValue> option = factory.CreateAttributeValue(AttributeValue::AVTE_OPTION);
    EXPECT_EQ(VALUE_ANY, static_cast<OptionValue&>(*option).GetValueIdValue().GetValueEnum());
    std::unique_ptr<AttributeValue> page = factory.CreateAttributeValue(AttributeValue::AVTE_PAGESIZE);
    const PageSizeValue& sheet = static_cast<PageSizeValue&>(*page);
    for (const Dimension& side : {sheet.GetFirstDimension(), sheet.GetSecondDimension()}) {
        EXPECT_TRUE(side.GetUnitsDebugDisplayString() == Dimension::GetDebugDisplayString(Dimension::INCHES));
        EXPECT_EQ(0.0, side.GetDoubleValue(Dimension::INCHES));
    }
}

TEST(AttributeTest, ValuesAreAttachedThroughTheAttributeOnlyOnceItIsAttached) {
    kqtest::CountingTransactor parent;
    Attribute first(kMedia, std::unique_ptr<AttributeValue>(new IntegerValue(1)));
    // Giving the attribute a parent is what attaches its value; before this call the value has no
    // transactor.
    first.ProcessParentTransactorChange(&parent);
    AttributeValue* value = first.GetAttributeValue();
    ASSERT_EQ(&first, value->GetTransactor());

    // Taken over by a second attribute: detached until that one is attached.
    SharedPtr<AttributeValue> released = first.ReleaseValue();
    EXPECT_EQ(nullptr, first.GetAttributeValue());
    EXPECT_EQ(nullptr, released->GetTransactor());
    // Points the released value back at the first attribute by hand, so that the next step starts
    // from a value that looks attached.
    released->ProcessTransactorChange(&first);
    Attribute second(kMedia, std::unique_ptr<AttributeValue>(released->Clone().release()));
    EXPECT_EQ(nullptr, second.GetAttributeValue()->GetTransactor());
    EXPECT_TRUE(second.ProcessParentTransactorChange(&parent));
    EXPECT_EQ(&second, second.GetAttributeValue()->GetTransactor());
    // The result reports whether the parent changed, so passing the same parent again gives false.
    EXPECT_FALSE(second.ProcessParentTransactorChange(&parent));  // nothing changed

    // The value arrives with a foreign transactor. The constructor must clear it and, as the third
    // attribute has no parent yet, leave the value detached.
    std::unique_ptr<AttributeValue> attachedElsewhere(new IntegerValue(2));
    attachedElsewhere->ProcessTransactorChange(&parent);
    Attribute third(kMedia, std::move(attachedElsewhere));
    EXPECT_EQ(nullptr, third.GetAttributeValue()->GetTransactor());
}

TEST(AttributeTest, ListItemsReachTheHoldingAttributeAndItsParent) {
    kqtest::CountingTransactor parent;
    std::unique_ptr<ListOfValues> list(new ListOfValues());
    list->AddAttributeValue(std::unique_ptr<AttributeValue>(new IntegerValue(5)));
    // The plain pointer is taken before the move and stays usable because the holder keeps the
    // list alive.
    ListOfValues* held = list.get();
    Attribute holder(kMedia, std::move(list));
    holder.ProcessParentTransactorChange(&parent);
    EXPECT_EQ(&holder, held->GetTransactor());
    // Items are attached to the attribute that holds the list, not to the list, so a change to an
    // item goes from there to the holder and on to its parent.
    EXPECT_EQ(&holder, held->GetAttributeByIndex(0).GetParentTransactor());
    EXPECT_EQ(&parent, holder.GetParentTransactor());
}

TEST(AttributeTest, IdChangesReattachAsTheFormAsks) {
    Attribute plain(kMedia, std::unique_ptr<AttributeValue>(new IntegerValue(1)));
    // The two overloads differ beyond ownership: the unique pointer form leaves the value of an
    // unattached attribute detached, while the shared pointer form further down attaches it even
    // though the attribute has no parent.
    plain.SetAttributeId(std::unique_ptr<AttributeId>(new FeatureId(static_cast<tagFeatureEnum>(301))));
    EXPECT_EQ(nullptr, plain.GetAttributeValue()->GetTransactor());
    EXPECT_TRUE(plain.GetAttributeIdPtr()->IsEqual(FeatureId(static_cast<tagFeatureEnum>(301))));

    plain.SetAttributeId(SharedPtr<AttributeId, AttributeIdCompare>(new FeatureId(static_cast<tagFeatureEnum>(302))));
    EXPECT_EQ(&plain, plain.GetAttributeValue()->GetTransactor());
}

TEST(AttributeTest, ChangesOfValueAndIdAreBracketedOnTheAttribute) {
    kqtest::CountingTransactor parent;
    CountingAttribute attribute(kMedia, std::unique_ptr<AttributeValue>(new IntegerValue(1)));
    attribute.ProcessParentTransactorChange(&parent);
    static_cast<IntegerValue*>(attribute.GetAttributeValue())->SetValue(4);
    // The begin count runs 1 for the value's own setter, 2 for replacing the value and 3 for
    // replacing it with null. The release at the end leaves it at 3.
    EXPECT_EQ(1, attribute.begins);
    attribute.SetAttributeValue(std::unique_ptr<AttributeValue>(new IntegerValue(8)));
    EXPECT_EQ(2, attribute.begins);
    EXPECT_EQ(&attribute, attribute.GetAttributeValue()->GetTransactor());
    attribute.SetAttributeValue(nullptr);
    EXPECT_EQ(nullptr, attribute.GetAttributeValue());
    // Every opened change has been closed again, also when the new value was null.
    EXPECT_EQ(0, attribute.GetChangeNestingCount());
    attribute.ReleaseValue();
    EXPECT_EQ(3, attribute.begins);  // releasing opens no change
}

TEST(AttributeTest, CopiesAreDeepAndAValueSharedElsewhereOutlivesItsAttribute) {
    kqtest::CountingTransactor parent;
    // Declared outside the block so that the value can outlive the attribute it came from.
    SharedPtr<AttributeValue> survivor;
    {
        Attribute attribute(kMedia, IntegerValue(3));
        attribute.ProcessParentTransactorChange(&parent);
        const Attribute copy(attribute);
        EXPECT_NE(attribute.GetAttributeValue(), copy.GetAttributeValue());
        EXPECT_NE(attribute.GetAttributeIdPtr(), copy.GetAttributeIdPtr());
        EXPECT_TRUE(copy.GetAttributeValue()->IsEqual(*attribute.GetAttributeValue()));
        // A copy starts without a transactor, even when the original is attached.
        EXPECT_EQ(nullptr, copy.GetAttributeValue()->GetTransactor());
        survivor = attribute.ReleaseValue();
        // The attribute gets a new value, so it is destroyed holding 4 while the released value
        // must keep its 3 and stay detached.
        attribute.SetAttributeValue(std::unique_ptr<AttributeValue>(new IntegerValue(4)));
    }
    EXPECT_EQ(nullptr, survivor->GetTransactor());
    EXPECT_EQ(3, static_cast<IntegerValue&>(*survivor).GetValue());
}

}  // namespace attribute_test
