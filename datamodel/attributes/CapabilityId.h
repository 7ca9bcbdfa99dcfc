#pragma once
// CapabilityId: names one capability (a feature number and a capability
// type). Properties are read from the calling thread's capability dictionary.
#include <memory>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/SettingId.h"

class CapabilityDictionaryRow;

class CapabilityId : public SettingId {
public:
    // Feature 1, type CAPTYPE_ANY: the wildcard.
    CapabilityId();
    // No look-up: any numbers are accepted.
    CapabilityId(DataModelIds::tagFeatureEnum feature, DataModelIds::CapabilityTypeEnum type);
    // By the capability's unique name; ExceptionUnknownKeyRequest when none has it.
    explicit CapabilityId(const CZString& uniqueName);
    // The named feature and the type of the word (unknown words give
    // CAPTYPE_SUPPORTED_FEATURES); the capability row is not looked up.
    CapabilityId(const CZString& featureName, const CZString& typeWord);
    CapabilityId(const CapabilityId& other);
    CapabilityId& operator=(const CapabilityId& other);
    // Whether the capability dictionary has this capability (GetRow throws
    // when it has not).
    bool IsInDictionary() const;
    ~CapabilityId() override;

    bool IsDynamicallyGeneratedAttributeId() const override;
    bool IsWildcard() const override;
    bool ContainsWildcard() const override;
    unsigned int GetValueForChecksum() const override;
    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeId> Clone() const override;
    bool IsEqual(const AttributeId& other) const override;
    bool IsEqualWithWildcards(const AttributeId& other) const override;
    bool IsEqualWithWildcardsOnlyOnRight(const AttributeId& other) const override;
    bool LessThan(const AttributeId& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    DataModelIds::tagFeatureEnum GetFeatureEnum() const override { return m_eFeature; }
    const AttributeId& GetAttributeId() const override;
    AttributeValue::AttributeValueEnum GetSyntax() const override;
    const NestedAttributeId& GetNestedAttributeId() const override;
    const CZString& GetUniqueName() const override;
    AttributeValue::AttributeValueEnum GetUniqueSyntax() const override;
    CpssSyntax GetCpssSyntax() const override;
    std::unique_ptr<SettingId> CloneSettingId() const override;
    SharedPtr<AttributeId, AttributeIdCompare> CloneShared() const override;

    bool operator==(const CapabilityId& other) const {
        return m_eFeature == other.m_eFeature && m_eCapabilityType == other.m_eCapabilityType;
    }
    bool operator!=(const CapabilityId& other) const { return !(*this == other); }
    bool operator<(const CapabilityId& other) const {
        return m_eFeature != other.m_eFeature ? m_eFeature < other.m_eFeature
                                              : m_eCapabilityType < other.m_eCapabilityType;
    }

    DataModelIds::CapabilityTypeEnum GetCapabilityTypeEnum() const { return m_eCapabilityType; }
    FeatureId GetFeatureId() const { return FeatureId(m_eFeature); }
    DataModelIds::SpecScopeEnum GetSpecScopeEnum() const;
    // The type's word; "UNKNOWN!" for a type without one.
    CZString GetCapabilityTypeString() const;
    CZString GetCapTypeDebugDisplayString() const { return GetCapTypeDebugDisplayString(m_eCapabilityType); }
    static CZString GetCapTypeDebugDisplayString(DataModelIds::CapabilityTypeEnum type);
    static CZString GetCapabilityTypeString(DataModelIds::CapabilityTypeEnum type);

    static bool DoesCapabilityIdExist(const FeatureId& feature, DataModelIds::CapabilityTypeEnum type);
    static bool DoesCapabilityIdExist(const CZString& uniqueName);
    static std::vector<DataModelIds::CapabilityTypeEnum> GetCapabilityTypes(DataModelIds::tagFeatureEnum feature);
    // Creates, in the calling thread's capability dictionary, the rows that
    // a feature created at run time needs and does not have yet.
    static void EnsureCapabilityIdsExistForFeature(const FeatureId& feature);
    // The calling thread's constant id of that pair.
    static const CapabilityId& GetConstantCapabilityId(DataModelIds::tagFeatureEnum feature,
                                                       DataModelIds::CapabilityTypeEnum type);

private:
    // Ordinal, case-sensitive; no match gives CAPTYPE_SUPPORTED_FEATURES.
    static DataModelIds::CapabilityTypeEnum GetCapabilityTypeFromString(const CZString& word);
    const CapabilityDictionaryRow& GetRow() const;

    DataModelIds::tagFeatureEnum m_eFeature;
    DataModelIds::CapabilityTypeEnum m_eCapabilityType;

};
