/*
 * Pins down how condition options store, merge, compare and print their fields. A constructor
 * argument sets the one field that belongs to its type, and operator| combines fields from two
 * objects, with the left one winning where both are set. Plain getters give null for an unset
 * field, while the interpreted getters put a default in its place. The tests need both, because a
 * field set to its default value is still different from an unset one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "tests/kqcore/EqualityCases.h"
#include "tests/support/TestSupport.h"

namespace condition_options_test {

using kqtest::N;
typedef ConditionOptions CO;

namespace {

constexpr DataModelIds::tagValueEnum kCollated = DataModelIds::tagValueEnum(5410);
constexpr DataModelIds::tagValueEnum kUnspecified = DataModelIds::tagValueEnum(5001);

// Used for direct text checks and also passed as a function to ExpectEqualityAndOrder.
std::string Dump(const CO& o) { return N(o.GetDumpDisplayString(false).c_str()); }

}  // namespace

TEST(ConditionOptionsTest, DefaultsAndSingleFields) {
    // Nothing is set, so the plain getters give null and the interpreted ones show the defaults
    // that callers work with.
    CO none;
    EXPECT_FALSE(none.GetPreferredAlternateValue());
    EXPECT_FALSE(none.GetTreatmentOfUnspecified());
    EXPECT_FALSE(none.GetFeatureRelationBehavior());
    EXPECT_EQ(none.GetInterpretedTreatmentOfUnspecified(), CO::AND_VALUE_IS_NOT_UNSPECIFIED);
    EXPECT_EQ(none.GetInterpretedTreatmentOfUnspecifiedInSpecialPages(), CO::USE_JOB_LEVEL_VALUE);
    EXPECT_EQ(none.GetInterpretedTreatmentOfUnsupportedFeature(), CO::CONDITION_INVALID_IF_FEATURE_UNSUPPORTED);
    EXPECT_EQ(none.GetInterpretedTreatmentIfOnlyInvolvesUnsupportedValues(),
              CO::CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED);
    EXPECT_EQ(none.GetInterpretedFeatureRelationBehavior(), CO::FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE);

    EXPECT_EQ(CO(CO::OR_VALUE_IS_UNSPECIFIED).GetInterpretedTreatmentOfUnspecified(), CO::OR_VALUE_IS_UNSPECIFIED);
    EXPECT_EQ(CO(CO::USE_UNSPECIFIED).GetInterpretedTreatmentOfUnspecifiedInSpecialPages(), CO::USE_UNSPECIFIED);
    EXPECT_EQ(CO(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED).GetInterpretedTreatmentOfUnsupportedFeature(),
              CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED);
    EXPECT_EQ(CO(CO::CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED).GetInterpretedTreatmentIfOnlyInvolvesUnsupportedValues(),
              CO::CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED);
    EXPECT_EQ(CO(CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE).GetInterpretedFeatureRelationBehavior(),
              CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE);

    CO::ValuePtr option = CO(kCollated).GetPreferredAlternateValue();
    ASSERT_TRUE(option);
    EXPECT_EQ(dynamic_cast<const OptionValue&>(*option).GetValueIdValue().GetValueEnum(), 5410);
    EXPECT_EQ(dynamic_cast<const IntegerValue&>(*CO(7).GetPreferredAlternateValue()).GetValue(), 7);
    EXPECT_TRUE(dynamic_cast<const BooleanValue&>(*CO(true).GetPreferredAlternateValue()).GetValue());
    // Three values go in and two come out: the -1 is left out of the list. Index 0 then holds 5001
    // although 5410 was given first. The list still counts as specified, even with the unspecified
    // value among its items.
    CO::ValuePtr list = CO(ValSet(kCollated, kUnspecified, DataModelIds::tagValueEnum(-1))).GetPreferredAlternateValue();
    const ListOfValues& values = dynamic_cast<const ListOfValues&>(*list);
    EXPECT_TRUE(values.IsSpecified());
    ASSERT_EQ(values.GetNumItems(), 2u);
    EXPECT_EQ(dynamic_cast<const OptionValue&>(values.GetAttributeValueByIndex(0)).GetValueIdValue().GetValueEnum(),
              5001);

    // Copies hold the same fields; a later change of the source leaves them.
    CO source(CO::OR_VALUE_IS_UNSPECIFIED);
    CO copy(source);
    // Compares addresses: a copy shares the field object with its source. The setter therefore has
    // to give the source a new object, since writing through the shared one would change the copy
    // as well.
    EXPECT_EQ(copy.GetTreatmentOfUnspecified().get(), source.GetTreatmentOfUnspecified().get());
    source.SetTreatmentOfUnspecifiedEnum(CO::AND_VALUE_IS_NOT_UNSPECIFIED);
    EXPECT_EQ(copy.GetInterpretedTreatmentOfUnspecified(), CO::OR_VALUE_IS_UNSPECIFIED);
    EXPECT_EQ(source.GetInterpretedTreatmentOfUnspecified(), CO::AND_VALUE_IS_NOT_UNSPECIFIED);
    std::unique_ptr<CO> clone = copy.Clone();
    EXPECT_TRUE(*clone == copy);
}

// A treatment beyond the declared ones (a number read from a rule) reads
// back as given, orders and merges as a set field, and has no name to show.
TEST(ConditionOptionsTest, UndeclaredTreatmentsKeepTheirValue) {
    const CO odd(CO::TreatmentOfUnsupportedFeatureEnum(7));
    ASSERT_TRUE(odd.GetTreatmentOfUnsupportedFeature());
    EXPECT_EQ(*odd.GetTreatmentOfUnsupportedFeature(), 7);
    EXPECT_EQ(odd.GetInterpretedTreatmentOfUnsupportedFeature(), 7);
    EXPECT_EQ(*CO(CO::FeatureRelationBehaviorEnum(-2)).GetFeatureRelationBehavior(), -2);
    // Without a name to show, even the "Condition Options: " prefix is left out, the same text as
    // for an object with nothing set.
    EXPECT_EQ(Dump(odd), "");
    const CO declared(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
    EXPECT_FALSE(odd == declared);
    EXPECT_TRUE(declared < odd);
    // An unset field sorts before a set one.
    EXPECT_TRUE(CO() < odd);
    EXPECT_EQ((odd | declared).GetInterpretedTreatmentOfUnsupportedFeature(), 7);
    EXPECT_EQ((CO() | odd).GetInterpretedTreatmentOfUnsupportedFeature(), 7);
    EXPECT_TRUE(CO(odd) == odd);
}

TEST(ConditionOptionsTest, MergeLeftWins) {
    struct Case {
        const char* name;
        CO merged;
        CO::TreatmentOfUnsupportedFeatureEnum unsupported;
        CO::TreatmentOfUnspecifiedEnum unspecified;
        // Because 0 means none, a row cannot expect a preferred value of 0.
        int preferred;  // 0: none
    };
    // Unset fields are compared through their defaults. In the chain row operator| groups from the
    // left: the first operand's treatment beats OR_VALUE_IS_UNSPECIFIED, then 5 fills the
    // preferred value that neither of the first two had set.
    const Case cases[] = {
        {"both unsupported", CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED) | CO(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED),
         CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED, CO::AND_VALUE_IS_NOT_UNSPECIFIED, 0},
        {"right only", CO() | CO(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED), CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED,
         CO::AND_VALUE_IS_NOT_UNSPECIFIED, 0},
        {"two values", CO(3) | CO(4), CO::CONDITION_INVALID_IF_FEATURE_UNSUPPORTED, CO::AND_VALUE_IS_NOT_UNSPECIFIED, 3},
        {"value on the right", CO(CO::OR_VALUE_IS_UNSPECIFIED) | CO(9), CO::CONDITION_INVALID_IF_FEATURE_UNSUPPORTED,
         CO::OR_VALUE_IS_UNSPECIFIED, 9},
        {"chain", CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED) | CO(CO::OR_VALUE_IS_UNSPECIFIED) | CO(5),
         CO::CONDITION_INVALID_IF_FEATURE_UNSUPPORTED, CO::AND_VALUE_IS_NOT_UNSPECIFIED, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.merged.GetInterpretedTreatmentOfUnsupportedFeature(), c.unsupported);
        EXPECT_EQ(c.merged.GetInterpretedTreatmentOfUnspecified(), c.unspecified);
        if (c.preferred == 0) {
            EXPECT_FALSE(c.merged.GetPreferredAlternateValue());
        } else {
            // Must stop the test when null, as the next line dereferences the pointer.
            ASSERT_TRUE(c.merged.GetPreferredAlternateValue());
            EXPECT_EQ(dynamic_cast<const IntegerValue&>(*c.merged.GetPreferredAlternateValue()).GetValue(), c.preferred);
        }
    }
    // The preferred value is cloned into the result.
    CO left(3);
    // Both objects are alive during the comparison, so equal addresses could only mean that the
    // value is shared. This differs from plain copying, which shares the treatment field.
    EXPECT_NE((left | CO()).GetPreferredAlternateValue().get(), left.GetPreferredAlternateValue().get());
}

TEST(ConditionOptionsTest, EqualityLeavesTheLastTwoFieldsOut) {
    struct Case {
        const char* name;
        CO left, right;
        bool equal;
    };
    // The rows for "only unsupported values" and "feature relation" differ in a field and still
    // expect equality, so operator== cannot show whether a copy or merge kept those two. A field
    // set to its default is unequal to an unset one, and the integer 1 is unequal to the boolean
    // true.
    const Case cases[] = {
        {"defaults", CO(), CO(), true},
        {"preferred on one side", CO(3), CO(), false},
        {"equal preferred", CO(3), CO(3), true},
        {"different preferred", CO(3), CO(4), false},
        {"preferred of two kinds", CO(1), CO(true), false},
        {"unspecified", CO(CO::OR_VALUE_IS_UNSPECIFIED), CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED), false},
        {"set against unset", CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED), CO(), false},
        {"special pages", CO(CO::USE_UNSPECIFIED), CO(), false},
        {"unsupported feature", CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED), CO(), false},
        {"only unsupported values", CO(CO::CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED), CO(), true},
        {"feature relation", CO(CO::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE), CO(), true},
    };
    kqcoretest::ExpectEqualityAndOrder(cases, Dump);
}

TEST(ConditionOptionsTest, DumpTexts) {
    struct Case {
        CO options;
        std::string text;
    };
    // Fields print in a fixed order, whatever the merge order: the fourth row names the all-values
    // treatment first, yet the unsupported feature treatment is printed first. A comma and a space
    // follow the last entry too. The text for 7 is taken from IntegerValue itself, so a change to
    // its format does not break this table.
    const Case cases[] = {
        {CO(), ""},
        {CO(CO::USE_UNSPECIFIED), "Condition Options: USE_UNSPECIFIED, "},
        {CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED) | CO(CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE),
         "Condition Options: AND_VALUE_IS_NOT_UNSPECIFIED, FEATURE_RELATION_ONLY_SET_LEFT_FEATURE, "},
        {CO(CO::CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED) | CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED),
         "Condition Options: CONDITION_TRUE_IF_FEATURE_UNSUPPORTED, CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED, "},
        {CO(7) | CO(CO::OR_VALUE_IS_UNSPECIFIED),
         "Condition Options: " + N(IntegerValue(7).GetDumpDisplayString(false).c_str()) + ", OR_VALUE_IS_UNSPECIFIED, "},
        {CO(CO::TreatmentOfUnspecifiedEnum(9)), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Dump(c.options), c.text);
}

}  // namespace condition_options_test
