/*
 * Holds the options of a constraint condition as one optional preferred value plus five treatment
 * fields, each carrying its own unset mark. Single-argument constructors set one part each, and
 * operator| combines them into a fuller set. Readers then choose between plain getters, which give
 * null for an unset field, and interpreted getters, which put a default in its place. Equality and
 * ordering go through the same two compare helpers, so unset parts need no special handling by the
 * caller. The dump text is built from the stored fields and never shows a default.
 */
#include "constraintengine/rules/features/ConditionOptions.h"

#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {

constexpr int kUnset = ConditionOptions::kUnset;

// A treatment as the getters hand it out: a declared one points at a
// constant (no count, no allocation), any other value at a copy of its own.
template <class T>
std::shared_ptr<const T> Shared(int value) {
    // Null is how a caller tells an unset treatment from a declared one whose number is 0.
    if (value == kUnset) return nullptr;
    static const T kDeclared[] = {static_cast<T>(0), static_cast<T>(1), static_cast<T>(2)};
    // Aliasing constructor with an empty owner: the pointer is non-null but use_count() is 0, so
    // test the pointer itself and not the count. Value 1 yields &kDeclared[1], while a value of 7
    // falls through to an allocated copy.
    if (value >= 0 && value < 3) return std::shared_ptr<const T>(std::shared_ptr<const T>(), &kDeclared[value]);
    return MakeSmallShared<const T>(static_cast<T>(value));
}

// The unset mark is INT32_MIN and not 0, so a stored 0 is a real choice: a field of 0 with
// fallback AND_VALUE_IS_NOT_UNSPECIFIED still gives OR_VALUE_IS_UNSPECIFIED.
template <class T>
T Interpreted(int field, T fallback) {
    return field != kUnset ? static_cast<T>(field) : fallback;
}

// Unset orders first, then by value.
int FieldCompare(int a, int b) {
    // Subtracting the two "is set" flags gives the sign: unset against 0 is 0 - 1 = -1, 0 against
    // unset is 1, and two unset fields give 0.
    if (a == kUnset || b == kUnset) return (a != kUnset ? 1 : 0) - (b != kUnset ? 1 : 0);
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Keeps the left operand's field whenever it is set, even to 0; two unset fields stay unset.
int First(int mine, int other) { return mine != kUnset ? mine : other; }

// Three-way compare used by both operator== and operator<, so both agree on when two preferred
// values are the same. A null value orders before a non-null one, and two nulls are equal.
int ValueCompare(const ConditionOptions::ValuePtr& a, const ConditionOptions::ValuePtr& b) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    // Equality is settled first, so the steps below can answer only -1 or 1.
    if (a->IsEqual(*b)) return 0;
    // Values of different kinds order by kind, so the order stays strict.
    if (a->GetAttributeValueType() != b->GetAttributeValueType())
        return a->GetAttributeValueType() < b->GetAttributeValueType() ? -1 : 1;
    // Reached only for unequal values of one kind, so LessThan is never asked to order two kinds
    // against each other.
    return a->LessThan(*b) ? -1 : 1;
}

// The field's number is the index into names, so each list has to follow its enumeration from 0
// without gaps. With two names, field 1 adds the second and field 2 adds nothing.
void AppendName(CZString& text, int field, std::initializer_list<const WCHAR*> names) {
    if (field == kUnset || field < 0 || static_cast<size_t>(field) >= names.size()) return;
    text += names.begin()[field];
    text += u", ";
}

}  // namespace

ConditionOptions::ConditionOptions() = default;
// A single-argument constructor leaves every other part unset, which is what lets operator| fill
// in the rest from another operand.
ConditionOptions::ConditionOptions(DataModelIds::tagValueEnum value) : m_preferred(new OptionValue(ValueId(value))) {}
ConditionOptions::ConditionOptions(const ValueId& value) : m_preferred(new OptionValue(value)) {}

// An empty set still produces a list, marked as specified, so m_preferred is non-null and wins a
// merge just as a filled list would.
ConditionOptions::ConditionOptions(const ValSet& values) {
    auto list = MakeSmallShared<ListOfValues>(AttributeValue::AVTE_OPTION);
    // The loop header has no step because GetItemThenIncrement advances the iterator.
    for (ValSetIterator it = values.GetIterator(); it.MoreValues();)
        list->AddAttributeValue(OptionValue(it.GetItemThenIncrement()));
    // Done before the list is stored, since m_preferred points to const and allows no change
    // through it afterwards.
    list->SetIsSpecified(true);
    m_preferred = list;
}

ConditionOptions::ConditionOptions(int value) : m_preferred(new IntegerValue(value)) {}
ConditionOptions::ConditionOptions(const Dimension& value) : m_preferred(new DimensionValue(value)) {}
ConditionOptions::ConditionOptions(const CZString& value) : m_preferred(new StringValue(value)) {}
ConditionOptions::ConditionOptions(bool value) : m_preferred(new BooleanValue(value)) {}
// These enumerations are unscoped, so joining two bare constants with | is integer arithmetic and
// the result would select the int constructor as a preferred value. At least one operand has to be
// a ConditionOptions already for the merge to run.
ConditionOptions::ConditionOptions(TreatmentOfUnspecifiedEnum value) : m_unspecified(value) {}
ConditionOptions::ConditionOptions(TreatmentOfUnspecifiedInSpecialPagesEnum value)
    : m_unspecifiedInSpecialPages(value) {}
ConditionOptions::ConditionOptions(TreatmentOfUnsupportedFeatureEnum value) : m_unsupportedFeature(value) {}
ConditionOptions::ConditionOptions(TreatmentIfOnlyInvolvesUnsupportedValuesEnum value)
    : m_onlyUnsupportedValues(value) {}
ConditionOptions::ConditionOptions(FeatureRelationBehaviorEnum value) : m_featureRelation(value) {}
ConditionOptions::ConditionOptions(const ConditionOptions& other) = default;
ConditionOptions& ConditionOptions::operator=(const ConditionOptions& other) = default;
ConditionOptions::~ConditionOptions() = default;

// Merging, comparing and dumping read m_preferred directly and not through this virtual getter, so
// a value computed by an override takes no part in them.
ConditionOptions::ValuePtr ConditionOptions::GetPreferredAlternateValue() const { return m_preferred; }

// Creates exactly a ConditionOptions, so a subclass has to override this to keep its own type and
// behaviour in the clone.
std::unique_ptr<ConditionOptions> ConditionOptions::Clone() const { return std::make_unique<ConditionOptions>(*this); }

ConditionOptions::TreatmentOfUnspecifiedEnum ConditionOptions::GetInterpretedTreatmentOfUnspecified() const {
    // The one default that is not its enumeration's 0: an unset field reads as 1 here, whereas the
    // other four interpreted getters fall back to 0.
    return Interpreted(m_unspecified, AND_VALUE_IS_NOT_UNSPECIFIED);
}

ConditionOptions::TreatmentOfUnspecifiedInSpecialPagesEnum
ConditionOptions::GetInterpretedTreatmentOfUnspecifiedInSpecialPages() const {
    return Interpreted(m_unspecifiedInSpecialPages, USE_JOB_LEVEL_VALUE);
}

ConditionOptions::TreatmentOfUnsupportedFeatureEnum ConditionOptions::GetInterpretedTreatmentOfUnsupportedFeature()
    const {
    return Interpreted(m_unsupportedFeature, CONDITION_INVALID_IF_FEATURE_UNSUPPORTED);
}

ConditionOptions::TreatmentIfOnlyInvolvesUnsupportedValuesEnum
ConditionOptions::GetInterpretedTreatmentIfOnlyInvolvesUnsupportedValues() const {
    return Interpreted(m_onlyUnsupportedValues, CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED);
}

ConditionOptions::FeatureRelationBehaviorEnum ConditionOptions::GetInterpretedFeatureRelationBehavior() const {
    return Interpreted(m_featureRelation, FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE);
}

// Pointers handed out earlier by GetTreatmentOfUnspecified keep the old value, since they point at
// a constant or a copy and not at this field.
void ConditionOptions::SetTreatmentOfUnspecifiedEnum(TreatmentOfUnspecifiedEnum value) { m_unspecified = value; }

std::shared_ptr<const ConditionOptions::TreatmentOfUnspecifiedEnum> ConditionOptions::GetTreatmentOfUnspecified() const {
    return Shared<TreatmentOfUnspecifiedEnum>(m_unspecified);
}

std::shared_ptr<const ConditionOptions::TreatmentOfUnspecifiedInSpecialPagesEnum>
ConditionOptions::GetTreatmentOfUnspecifiedInSpecialPages() const {
    return Shared<TreatmentOfUnspecifiedInSpecialPagesEnum>(m_unspecifiedInSpecialPages);
}

std::shared_ptr<const ConditionOptions::TreatmentOfUnsupportedFeatureEnum>
ConditionOptions::GetTreatmentOfUnsupportedFeature() const {
    return Shared<TreatmentOfUnsupportedFeatureEnum>(m_unsupportedFeature);
}

std::shared_ptr<const ConditionOptions::TreatmentIfOnlyInvolvesUnsupportedValuesEnum>
ConditionOptions::GetTreatmentIfOnlyInvolvesUnsupportedValues() const {
    return Shared<TreatmentIfOnlyInvolvesUnsupportedValuesEnum>(m_onlyUnsupportedValues);
}

std::shared_ptr<const ConditionOptions::FeatureRelationBehaviorEnum> ConditionOptions::GetFeatureRelationBehavior()
    const {
    return Shared<FeatureRelationBehaviorEnum>(m_featureRelation);
}

// Merges part by part. If the left sets only m_unspecified to 0 and the right sets it to 1 and
// m_unsupportedFeature to 2, the result holds 0 and 2. ConstraintMkIIOptions has the opposite
// rule, where the right operand wins.
ConditionOptions ConditionOptions::operator|(const ConditionOptions& other) const {
    ConditionOptions merged;
    // The chosen value is cloned, so the merged options hold an object of their own, unlike a
    // plain copy, which shares it.
    if (m_preferred)
        merged.m_preferred = ValuePtr(m_preferred->Clone());
    else if (other.m_preferred)
        merged.m_preferred = ValuePtr(other.m_preferred->Clone());
    merged.m_unspecified = First(m_unspecified, other.m_unspecified);
    merged.m_unspecifiedInSpecialPages = First(m_unspecifiedInSpecialPages, other.m_unspecifiedInSpecialPages);
    merged.m_unsupportedFeature = First(m_unsupportedFeature, other.m_unsupportedFeature);
    merged.m_onlyUnsupportedValues = First(m_onlyUnsupportedValues, other.m_onlyUnsupportedValues);
    merged.m_featureRelation = First(m_featureRelation, other.m_featureRelation);
    return merged;
}

bool ConditionOptions::operator==(const ConditionOptions& other) const {
    if (this == &other) return true;
    // The integer fields are tested first, so the virtual calls in ValueCompare run only when
    // those three match.
    return m_unspecified == other.m_unspecified && m_unspecifiedInSpecialPages == other.m_unspecifiedInSpecialPages &&
           m_unsupportedFeature == other.m_unsupportedFeature && ValueCompare(m_preferred, other.m_preferred) == 0;
}

bool ConditionOptions::operator<(const ConditionOptions& other) const {
    if (this == &other) return false;
    // The first non-zero result decides. With equal preferred values, an unset m_unspecified
    // against 0 gives -1, so this side is less. The list covers the same four parts as operator==;
    // a part added to only one of them would make sorted containers and equality disagree.
    for (int c : {ValueCompare(m_preferred, other.m_preferred), FieldCompare(m_unspecified, other.m_unspecified),
                  FieldCompare(m_unspecifiedInSpecialPages, other.m_unspecifiedInSpecialPages),
                  FieldCompare(m_unsupportedFeature, other.m_unsupportedFeature)}) {
        if (c != 0) return c < 0;
    }
    return false;
}

// Each part ends with a separator, the last one too: options holding only m_unsupportedFeature 1
// give "Condition Options: CONDITION_TRUE_IF_FEATURE_UNSUPPORTED, ".
CZString ConditionOptions::GetDumpDisplayString(bool) const {
    CZString text;
    if (m_preferred) {
        text += m_preferred->GetDumpDisplayString(false);
        text += u", ";
    }
    AppendName(text, m_unspecified, {u"OR_VALUE_IS_UNSPECIFIED", u"AND_VALUE_IS_NOT_UNSPECIFIED"});
    AppendName(text, m_unspecifiedInSpecialPages, {u"USE_JOB_LEVEL_VALUE", u"USE_UNSPECIFIED"});
    AppendName(text, m_unsupportedFeature,
               {u"CONDITION_INVALID_IF_FEATURE_UNSUPPORTED", u"CONDITION_TRUE_IF_FEATURE_UNSUPPORTED",
                u"CONDITION_FALSE_IF_FEATURE_UNSUPPORTED"});
    AppendName(text, m_onlyUnsupportedValues,
               {u"CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED", u"CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED",
                u"CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED"});
    AppendName(text, m_featureRelation,
               {u"FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE", u"FEATURE_RELATION_PREFER_SET_LEFT_FEATURE",
                u"FEATURE_RELATION_ONLY_SET_LEFT_FEATURE"});
    // Checked before the prefix is added, so options with nothing to show leave no bare heading.
    if (text.IsEmpty()) return text;
    return CZString(u"Condition Options: ") + text;
}
