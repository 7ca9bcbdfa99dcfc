/*
 * Answers questions about an option value from its number alone where it can, and turns to the
 * dictionary for the keyword, display string, syntax and features. Comparison, ordering, wildcard
 * checks and the checksum need no look-up, so they work for a number the dictionary lacks. The row
 * accessors go through GetRow, which throws for such a number, while the static existence checks
 * report it through their result.
 */
#include "datamodel/attributes/ValueId.h"

#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/FeatureId.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

using namespace DataModelIds;

namespace {
// These two must stay adjacent, as they split the numbers into two ranges: 10145 is not
// dynamically generated, 10146 is.
const int kLastGeneratedValue = 10145;
const int kFirstDynamicValue = 10146;

// The feature's keyword, or its number when it has none, for a message.
CZString FeatureText(const FeatureId& feature) {
    if (FeatureId::DoesFeatureIdExist(feature.GetFeatureEnum())) return feature.GetUniqueName();
    return ZelorUtilities::formatString(u"number %ld", static_cast<LONG>(feature.GetFeatureEnum()));
}
}  // namespace

ValueId::ValueId() : ValueId(VALUE_ANY) {}
ValueId::ValueId(tagValueEnum value) : AttributeId(AIDE_VALUE), m_eValue(value) {}

ValueId::ValueId(const FeatureId& feature, const CZString& keyword) : AttributeId(AIDE_VALUE), m_eValue(VALUE_ANY) {
    const ValueDictionaryRow* row =
        IdDictionaryAccess::Get().GetValueDictionary().FindValue(feature.GetFeatureEnum(), keyword);
    if (!row) {
        ZLR_THROW(ExceptionUnknownKeyRequest, u"the feature %s has no value \"%s\"", FeatureText(feature).c_str(),
                  keyword.c_str());
    }
    m_eValue = row->GetValueEnum();
}

ValueId::ValueId(const ValueId& other) = default;
// Only the number is copied; the AttributeId base part is not assigned.
ValueId& ValueId::operator=(const ValueId& other) {
    m_eValue = other.m_eValue;
    return *this;
}
ValueId::~ValueId() = default;

// The row belongs to the dictionary, not to this id, so the references returned by the accessors
// below depend on the dictionary keeping that row.
const ValueDictionaryRow& ValueId::GetRow() const {
    const ValueDictionaryRow* row = IdDictionaryAccess::Get().GetValueDictionary().FindValue(m_eValue);
    if (!row) ZLR_THROW(ExceptionUnknownKeyRequest, u"no value has the number %ld", static_cast<LONG>(m_eValue));
    return *row;
}

bool ValueId::IsDynamicallyGeneratedAttributeId() const { return m_eValue > kLastGeneratedValue; }
bool ValueId::IsWildcard() const { return m_eValue == VALUE_ANY; }
bool ValueId::ContainsWildcard() const { return m_eValue == VALUE_ANY; }
unsigned int ValueId::GetValueForChecksum() const { return static_cast<unsigned int>(m_eValue); }

CZString ValueId::GetAsCpssString() const {
    // Answered before any look-up, so the wildcard needs no row of its own.
    if (m_eValue == VALUE_ANY) return CZString();
    return GetValueName();
}

std::unique_ptr<AttributeId> ValueId::Clone() const { return std::unique_ptr<AttributeId>(new ValueId(*this)); }

bool ValueId::IsEqual(const AttributeId& other) const {
    return other.GetAttributeIdType() == AIDE_VALUE && static_cast<const ValueId&>(other).m_eValue == m_eValue;
}

// A wildcard on either side matches any value, so the result is the same when the two sides are
// swapped.
bool ValueId::IsEqualWithWildcards(const AttributeId& other) const {
    if (other.GetAttributeIdType() != AIDE_VALUE) return false;
    const tagValueEnum theirs = static_cast<const ValueId&>(other).m_eValue;
    return m_eValue == VALUE_ANY || theirs == VALUE_ANY || theirs == m_eValue;
}

// Not symmetric: value 7 matches a wildcard passed as other, but a wildcard here does not match 7
// passed as other.
bool ValueId::IsEqualWithWildcardsOnlyOnRight(const AttributeId& other) const {
    if (other.GetAttributeIdType() != AIDE_VALUE) return false;
    const tagValueEnum theirs = static_cast<const ValueId&>(other).m_eValue;
    return theirs == VALUE_ANY || theirs == m_eValue;
}

bool ValueId::LessThan(const AttributeId& other) const {
    // Ids of different types are ordered by type, so a mixed collection keeps its values together.
    if (other.GetAttributeIdType() != AIDE_VALUE) return GetAttributeIdType() < other.GetAttributeIdType();
    return m_eValue < static_cast<const ValueId&>(other).m_eValue;
}

CZString ValueId::GetDumpDisplayString(bool verbose) const {
    const LONG number = m_eValue;
    // The short form of a value below the dynamic range skips the dictionary and so cannot fail on
    // an unknown number; 255 gives "255 (0xff)".
    if (m_eValue < kFirstDynamicValue && !verbose) return ZelorUtilities::formatString("%ld (0x%lx)", number, number);
    CZString name;
    // The first dynamic number may have no row yet, and GetValueName would throw. The fixed text
    // stands in, giving "<first dynamic enum> 10146 (0x27a2)" in the short form. Other dynamic
    // numbers without a row still throw.
    if (m_eValue == kFirstDynamicValue && !DoesValueIdExist(m_eValue)) {
        name = u"<first dynamic enum>";
    } else {
        name = GetValueName();
    }
    if (m_eValue < kFirstDynamicValue) {
        return ZelorUtilities::formatString("'%s' %ld (0x%lx)", name.c_str(), number, number);
    }
    if (!verbose) return ZelorUtilities::formatString("%s %ld (0x%lx)", name.c_str(), number, number);
    return ZelorUtilities::formatString("'%s' %s %ld (0x%lx)", name.c_str(), name.c_str(), number, number);
}

void ValueId::Dump(bool) const {}

const CZString& ValueId::GetValueName() const { return GetRow().GetKeyword(); }
const CZString& ValueId::GetDisplayString() const { return GetRow().GetDisplayString(); }
AttributeValue::AttributeValueEnum ValueId::GetSyntax() const { return GetRow().GetSyntax(); }
const FeatureIdList& ValueId::GetAssociatedFeatures() const { return GetRow().GetAssociatedFeatures(); }

bool ValueId::IsAssociatedWithThisFeature(const FeatureId& feature) const {
    return GetRow().IsAssociatedWith(feature.GetFeatureEnum());
}

// True when the row itself lists FEATURE_ANY; being associated with some particular feature is not
// enough.
bool ValueId::IsAssociatedWithAnyFeature() const { return GetRow().IsAssociatedWith(FEATURE_ANY); }

bool ValueId::DoesValueIdExist(const FeatureId& feature, const CZString& keyword) {
    return IdDictionaryAccess::Get().GetValueDictionary().FindValue(feature.GetFeatureEnum(), keyword) != nullptr;
}

bool ValueId::TryGetValueEnum(const FeatureId& feature, const CZString& keyword, tagValueEnum& found) {
    const ValueDictionaryRow* row =
        IdDictionaryAccess::Get().GetValueDictionary().FindValue(feature.GetFeatureEnum(), keyword);
    if (!row) return false;
    // Written only after the row is found, so a caller's preset default survives a failed look-up.
    found = row->GetValueEnum();
    return true;
}

bool ValueId::DoesValueIdExist(tagValueEnum value) {
    return IdDictionaryAccess::Get().GetValueDictionary().FindValue(value) != nullptr;
}

CZString ValueId::GetCpssDisplayStringForValueList(const std::vector<ValueId>& values) {
    CZString joined;
    for (size_t i = 0; i < values.size(); ++i) {
        // The separator depends on the position, not on the text, so a wildcard followed by a
        // value named A gives ", A".
        if (i > 0) joined += u", ";
        joined += values[i].GetAsCpssString();
    }
    return joined;
}

CZString ValueId::GetVectorOfValuesDumpDisplayString(const std::vector<ValueId>& values) {
    CZString joined;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) joined += u", ";
        joined += values[i].GetDumpDisplayString(false);
    }
    return joined;
}

const CZString& ValueId::GetValueEnumDumpString(tagValueEnum, bool) {
    // Static, so the returned reference stays valid after the call.
    static const CZString empty;
    return empty;
}
