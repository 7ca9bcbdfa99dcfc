/*
 * Implements an identifier made of a feature number and a capability type, with its properties
 * looked up in the capability dictionary on demand. The property getters go through GetRow, which
 * remembers the row it found together with the dictionary's serial number. Comparison, checksum
 * and wildcard tests use just the two numbers and so also work for pairs the dictionary lacks. The
 * static functions query or extend the dictionary without needing an id object.
 */
#include "datamodel/attributes/CapabilityId.h"

#include <map>
#include <utility>

#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/DebugNames.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

using DataModelDebugNames::NameOf;
using namespace DataModelIds;

namespace {
// Highest feature number that does not count as dynamically generated: 925 gives false, 926 gives
// true.
const int kLastGeneratedFeature = 925;
}

CapabilityId::CapabilityId() : CapabilityId(FEATURE_ANY, CAPTYPE_ANY) {}

CapabilityId::CapabilityId(tagFeatureEnum feature, CapabilityTypeEnum type)
    : SettingId(AIDE_CAPABILITY), m_eFeature(feature), m_eCapabilityType(type) {}

// The pair starts as the wildcard only because the members need a value before the look-up; a
// failed look-up throws, so no such half-made id remains. The row found is remembered, which can
// spare the first GetRow a second search.
CapabilityId::CapabilityId(const CZString& uniqueName)
    : SettingId(AIDE_CAPABILITY), m_eFeature(FEATURE_ANY), m_eCapabilityType(CAPTYPE_ANY) {
    const std::uint64_t serial = IdDictionaryAccess::Get().GetCapabilityDictionarySerial();
    const CapabilityDictionaryRow* row = IdDictionaryAccess::Get().GetCapabilityDictionary().FindCapability(uniqueName);
    if (!row) ZLR_THROW(ExceptionUnknownKeyRequest, u"no capability has the name \"%s\"", uniqueName.c_str());
    m_eFeature = row->GetFeatureEnum();
    m_eCapabilityType = row->GetCapabilityTypeEnum();
    SetCachedRow(row, serial);
}

CapabilityId::CapabilityId(const CZString& featureName, const CZString& typeWord)
    : SettingId(AIDE_CAPABILITY),
      m_eFeature(FeatureId(featureName).GetFeatureEnum()),
      m_eCapabilityType(GetCapabilityTypeFromString(typeWord)) {}

CapabilityId::CapabilityId(const CapabilityId& other) = default;

// GetRow does not compare a remembered row with the pair, so the two must stay in step. That is
// why the base part is assigned together with both numbers; code that changes the pair in another
// place has to look after the remembered row as well.
CapabilityId& CapabilityId::operator=(const CapabilityId& other) {
    if (this != &other) {
        SettingId::operator=(other);
        m_eFeature = other.m_eFeature;
        m_eCapabilityType = other.m_eCapabilityType;
    }
    return *this;
}

CapabilityId::~CapabilityId() = default;

// The serial goes to GetCachedRow, which answers null when it has no row to offer for it; then the
// dictionary is searched and the row stored under that same serial. A pair without a row throws,
// and nothing is remembered, so a later call searches again and can succeed once the row exists.
const CapabilityDictionaryRow& CapabilityId::GetRow() const {
    const std::uint64_t serial = IdDictionaryAccess::Get().GetCapabilityDictionarySerial();
    if (const void* cached = GetCachedRow(serial)) return *static_cast<const CapabilityDictionaryRow*>(cached);
    const CapabilityDictionaryRow* row =
        IdDictionaryAccess::Get().GetCapabilityDictionary().FindCapability(m_eFeature, m_eCapabilityType);
    if (!row) {
        ZLR_THROW(ExceptionUnknownKeyRequest, u"the feature number %ld has no capability of the type %s",
                  static_cast<LONG>(m_eFeature), GetCapTypeDebugDisplayString().c_str());
    }
    SetCachedRow(row, serial);
    return *row;
}

bool CapabilityId::IsDynamicallyGeneratedAttributeId() const { return m_eFeature > kLastGeneratedFeature; }
// Both parts must be wildcards here, while ContainsWildcard needs just one: FEATURE_ANY with
// CAPTYPE_INT_RANGE contains a wildcard but is not the wildcard.
bool CapabilityId::IsWildcard() const { return m_eFeature == FEATURE_ANY && m_eCapabilityType == CAPTYPE_ANY; }
bool CapabilityId::ContainsWildcard() const { return m_eFeature == FEATURE_ANY || m_eCapabilityType == CAPTYPE_ANY; }

// The type sits above the low 16 bits and the feature is added below: type 3 and feature 5 give
// 196608 + 5 = 196613. Different pairs keep different results as long as feature numbers stay
// below 65536.
unsigned int CapabilityId::GetValueForChecksum() const {
    return (static_cast<unsigned int>(m_eCapabilityType) << 16) + static_cast<unsigned int>(m_eFeature);
}

// Needs the dictionary row, so it throws for a pair without one.
CZString CapabilityId::GetAsCpssString() const { return GetUniqueName(); }

std::unique_ptr<AttributeId> CapabilityId::Clone() const {
    return std::unique_ptr<AttributeId>(new CapabilityId(*this));
}
std::unique_ptr<SettingId> CapabilityId::CloneSettingId() const {
    return std::unique_ptr<SettingId>(new CapabilityId(*this));
}
// Same copy as the other two clone functions, but under shared ownership and as a CapabilityId,
// not cut down to its base.
SharedPtr<AttributeId, AttributeIdCompare> CapabilityId::CloneShared() const {
    return SharedPtr<AttributeId, AttributeIdCompare>::MakeAs<CapabilityId>(*this);
}

bool CapabilityId::IsEqual(const AttributeId& other) const {
    return other.GetAttributeIdType() == AIDE_CAPABILITY && *this == static_cast<const CapabilityId&>(other);
}

// A wildcard on either side matches, for each part separately. The relation is not transitive:
// features 5 and 6 both match FEATURE_ANY but not each other, so it cannot serve as the equality
// of a sorted or hashed container.
bool CapabilityId::IsEqualWithWildcards(const AttributeId& other) const {
    if (other.GetAttributeIdType() != AIDE_CAPABILITY) return false;
    const CapabilityId& theirs = static_cast<const CapabilityId&>(other);
    const bool features = theirs.m_eFeature == FEATURE_ANY || m_eFeature == FEATURE_ANY ||
                          theirs.m_eFeature == m_eFeature;
    const bool types = theirs.m_eCapabilityType == CAPTYPE_ANY || m_eCapabilityType == CAPTYPE_ANY ||
                       theirs.m_eCapabilityType == m_eCapabilityType;
    return features && types;
}

// Here a wildcard in this id is an ordinary value: feature 5 matches a right side of FEATURE_ANY,
// but FEATURE_ANY on the left does not match 5 on the right.
bool CapabilityId::IsEqualWithWildcardsOnlyOnRight(const AttributeId& other) const {
    if (other.GetAttributeIdType() != AIDE_CAPABILITY) return false;
    const CapabilityId& theirs = static_cast<const CapabilityId&>(other);
    return (theirs.m_eFeature == FEATURE_ANY || theirs.m_eFeature == m_eFeature) &&
           (theirs.m_eCapabilityType == CAPTYPE_ANY || theirs.m_eCapabilityType == m_eCapabilityType);
}

// Ids of other kinds order by their kind number, which keeps the kinds grouped in a mixed sorted
// sequence. Two capabilities order by feature first, then by type.
bool CapabilityId::LessThan(const AttributeId& other) const {
    if (other.GetAttributeIdType() != AIDE_CAPABILITY) return GetAttributeIdType() < other.GetAttributeIdType();
    return *this < static_cast<const CapabilityId&>(other);
}

CZString CapabilityId::GetDumpDisplayString(bool verbose) const {
    const LONG feature = m_eFeature;
    const LONG type = m_eCapabilityType;
    CZString featurePart;
    // The short form prints numbers only and needs no dictionary: feature 12 appears as "12
    // (0xc)".
    if (!verbose) {
        featurePart = ZelorUtilities::formatString("%ld (0x%lx)", feature, feature);
    } else if (DoesCapabilityIdExist(FeatureId(m_eFeature), m_eCapabilityType)) {
        featurePart = ZelorUtilities::formatString("'%s' %ld (0x%lx)", GetUniqueName().c_str(), feature, feature);
    } else {
        featurePart = FeatureId(m_eFeature).GetDumpDisplayString(true);
    }
    return ZelorUtilities::formatString("Cap=%s & %s (%ld / 0x%lx)", featurePart.c_str(),
                                        GetCapTypeDebugDisplayString().c_str(), type, type);
}

void CapabilityId::Dump(bool) const {}

// A remembered row for the current serial settles the question without a search. Otherwise it
// searches without throwing, and does not store the row it finds.
bool CapabilityId::IsInDictionary() const {
    const std::uint64_t serial = IdDictionaryAccess::Get().GetCapabilityDictionarySerial();
    return GetCachedRow(serial) != nullptr ||
           IdDictionaryAccess::Get().GetCapabilityDictionary().FindCapability(m_eFeature, m_eCapabilityType) != nullptr;
}

// This getter and the ones below that use GetRow throw ExceptionUnknownKeyRequest for a pair
// without a row. References they return lead into dictionary data, not into this id.
const AttributeId& CapabilityId::GetAttributeId() const { return GetRow().GetNestedResolvedAttributeId(); }
AttributeValue::AttributeValueEnum CapabilityId::GetSyntax() const { return GetRow().GetSyntax(); }
const NestedAttributeId& CapabilityId::GetNestedAttributeId() const { return GetRow().GetNestedAttributeId(); }
const CZString& CapabilityId::GetUniqueName() const { return GetRow().GetUniqueName(); }

AttributeValue::AttributeValueEnum CapabilityId::GetUniqueSyntax() const {
    const CapabilityDictionaryRow& row = GetRow();
    const AttributeValue::AttributeValueEnum unique = row.GetNestedUniqueSyntax();
    // AVTE_UNSPECIFIED from the nested attribute means it has no syntax to offer; the row's own
    // syntax, say AVTE_INTEGER, is then the answer.
    return unique != AttributeValue::AVTE_UNSPECIFIED ? unique : row.GetSyntax();
}

CpssSyntax CapabilityId::GetCpssSyntax() const { return GetRow().GetCpssSyntax(); }
SpecScopeEnum CapabilityId::GetSpecScopeEnum() const { return GetRow().GetSpecScopeEnum(); }

CZString CapabilityId::GetCapabilityTypeString() const { return GetCapabilityTypeString(m_eCapabilityType); }

// The three state types are left out, so they have no word. These words must match the table in
// GetCapabilityTypeFromString: a word found only here would read back as
// CAPTYPE_SUPPORTED_FEATURES.
CZString CapabilityId::GetCapabilityTypeString(CapabilityTypeEnum type) {
    return NameOf(type, {{CAPTYPE_ANY, "any"},
                         {CAPTYPE_INT_RANGE, "range"},
                         {CAPTYPE_DIMENSION_RANGE, "dimension-range"},
                         {CAPTYPE_SUPPORTED_FEATURES, "features"},
                         {CAPTYPE_SUPPORTED_VALUES, "values"},
                         {CAPTYPE_SUPPORTED_CHARS, "characters"},
                         {CAPTYPE_REQUIRED_FEATURES, "required"},
                         {CAPTYPE_USER_DEFINABLE, "user-definable"},
                         {CAPTYPE_IS_SUPPORTED, "is-supported"},
                         {CAPTYPE_LIST_OF_RANGES, "list-of-ranges"}});
}

CZString CapabilityId::GetCapTypeDebugDisplayString(CapabilityTypeEnum type) {
    return NameOf(type, {{CAPTYPE_ANY, "CAPTYPE_ANY"},
                         {CAPTYPE_INT_RANGE, "CAPTYPE_INT_RANGE"},
                         {CAPTYPE_DIMENSION_RANGE, "CAPTYPE_DIMENSION_RANGE"},
                         {CAPTYPE_SUPPORTED_FEATURES, "CAPTYPE_SUPPORTED_FEATURES"},
                         {CAPTYPE_SUPPORTED_VALUES, "CAPTYPE_SUPPORTED_VALUES"},
                         {CAPTYPE_SUPPORTED_CHARS, "CAPTYPE_SUPPORTED_CHARS"},
                         {CAPTYPE_REQUIRED_FEATURES, "CAPTYPE_REQUIRED_FEATURES"},
                         {CAPTYPE_USER_DEFINABLE, "CAPTYPE_USER_DEFINABLE"},
                         {CAPTYPE_IS_SUPPORTED, "CAPTYPE_IS_SUPPORTED"},
                         {CAPTYPE_LIST_OF_RANGES, "CAPTYPE_LIST_OF_RANGES"},
                         {CAPTYPE_FEATURE_STATE, "CAPTYPE_FEATURE_STATE"},
                         {CAPTYPE_OPTION_STATE, "CAPTYPE_OPTION_STATE"},
                         {CAPTYPE_UNSPECIFIED_STATE, "CAPTYPE_UNSPECIFIED_STATE"}});
}

CapabilityTypeEnum CapabilityId::GetCapabilityTypeFromString(const CZString& word) {
    static const std::pair<const char16_t*, CapabilityTypeEnum> kWords[] = {
        {u"any", CAPTYPE_ANY},
        {u"range", CAPTYPE_INT_RANGE},
        {u"is-supported", CAPTYPE_IS_SUPPORTED},
        {u"list-of-ranges", CAPTYPE_LIST_OF_RANGES},
        {u"dimension-range", CAPTYPE_DIMENSION_RANGE},
        {u"features", CAPTYPE_SUPPORTED_FEATURES},
        {u"values", CAPTYPE_SUPPORTED_VALUES},
        {u"characters", CAPTYPE_SUPPORTED_CHARS},
        {u"required", CAPTYPE_REQUIRED_FEATURES},
        {u"user-definable", CAPTYPE_USER_DEFINABLE},
    };
    for (const auto& entry : kWords) {
        if (word.Compare(entry.first) == 0) return entry.second;
    }
    // The fallback cannot be told from the real word "features", so a caller that must detect a
    // misspelt word has to check it beforehand.
    return CAPTYPE_SUPPORTED_FEATURES;
}

bool CapabilityId::DoesCapabilityIdExist(const FeatureId& feature, CapabilityTypeEnum type) {
    return IdDictionaryAccess::Get().GetCapabilityDictionary().FindCapability(feature.GetFeatureEnum(), type) !=
           nullptr;
}

bool CapabilityId::DoesCapabilityIdExist(const CZString& uniqueName) {
    return IdDictionaryAccess::Get().GetCapabilityDictionary().FindCapability(uniqueName) != nullptr;
}

// One entry per row, in the order the dictionary lists them; empty when it lists none for the
// feature.
std::vector<CapabilityTypeEnum> CapabilityId::GetCapabilityTypes(tagFeatureEnum feature) {
    std::vector<CapabilityTypeEnum> types;
    for (const CapabilityDictionaryRow* row : IdDictionaryAccess::Get().GetCapabilityDictionary().GetCapabilities(feature)) {
        types.push_back(row->GetCapabilityTypeEnum());
    }
    return types;
}

// Takes the dictionary through the accessor meant for changes, unlike the look-ups above. Nothing
// is returned, so a caller that needs certainty can ask DoesCapabilityIdExist afterwards.
void CapabilityId::EnsureCapabilityIdsExistForFeature(const FeatureId& feature) {
    std::vector<CZString> suggestions;  // not asked for: create mode
    IdDictionaryAccess::Get().GetCapabilityDictionaryForChange().AnalyzeFeatureAndValidateSuggestOrCreateCapability(
        feature, true, suggestions);
}

// Returns a reference to an id held elsewhere, not a new object; the caller does not own it and
// should copy it to keep it independently.
const CapabilityId& CapabilityId::GetConstantCapabilityId(tagFeatureEnum feature, CapabilityTypeEnum type) {
    return IdDictionaryAccess::Get().GetConstantCapabilityId(feature, type);
}
