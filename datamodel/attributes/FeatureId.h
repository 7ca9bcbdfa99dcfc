#pragma once
// FeatureId: names one feature of the data model by its number. Properties
// are read from the calling thread's feature dictionary.
#include <memory>
#include <vector>
#include "datamodel/attributes/SettingId.h"

class FeatureDictionaryRow;
class FeatureIdList;
class FeaturePolicies;

class KQCORE_API FeatureId : public SettingId {
public:
    // The wildcard feature.
    FeatureId();
    // No look-up: any number is accepted.
    FeatureId(DataModelIds::tagFeatureEnum feature);
    // The feature of that name; ExceptionUnknownKeyRequest when none has it.
    explicit FeatureId(const CZString& name);
    FeatureId(const FeatureId& other);
    FeatureId& operator=(const FeatureId& other);
    ~FeatureId() override;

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

    bool operator==(const FeatureId& other) const { return m_eFeature == other.m_eFeature; }
    bool operator!=(const FeatureId& other) const { return m_eFeature != other.m_eFeature; }
    bool operator<(const FeatureId& other) const { return m_eFeature < other.m_eFeature; }

    // The message of a caller that asks this feature as another syntax:
    // "the feature \"copies\" is of the syntax AVTE_INTEGER, not AVTE_STRING"
    // (a feature without a dictionary row is named by its number). Never
    // throws.
    CZString DescribeOtherSyntax(AttributeValue::AttributeValueEnum asked) const;
    // The keyword, or "number N" for a feature without a dictionary row.
    // Never throws.
    CZString GetNameForMessage() const;

    const CZString& GetUniqueNameForDefaults() const;
    const CZString& GetFeatureLeafName() const;
    const CZString& GetDisplayString() const;
    const FeatureIdList& GetFeaturesWithSameValues() const;

    DataModelIds::RequiredEnum GetRequiredEnum() const;
    DataModelIds::ParentFeatureEnum GetParentFeatureTypeEnum() const;
    DataModelIds::ManagedParentEnum GetManagedParentTypeEnum() const;
    DataModelIds::DefaultNameEnum GetDefaultNameEnum() const;

    bool IsParentFeature() const;
    bool IsImpliedParentFeature() const;
    bool IsContextParentFeature() const;
    bool IsCpssContextFeature() const;
    bool AreDynamicallyGeneratedValuesAllowed() const;
    AttributeValue::AttributeValueEnum GetDynamicallyGeneratedValueSyntax() const { return GetSyntax(); }
    bool IsNestedBelow(const FeatureId& parent) const;
    // The nearest enclosing feature of the nested id's path; null for none.
    std::unique_ptr<FeatureId> GetParentFeature() const;

    // "-context".
    static const CZString& GetCpssContextFeatureSuffix();
    std::unique_ptr<FeatureId> TryToGetCorrespondingContextFeature() const;
    // Null also when the name is not "<parent>-context".
    std::unique_ptr<FeatureId> TryToGetParentFeatureCorrespondingToThisContextFeature() const;
    CZString GetUniqueNameForFeatureCorrespondingToThisCpssContextFeature() const;
    CZString GetUniqueNameForCpssContextFeatureCorrespondingToThisFeature() const;

    static bool DoesFeatureIdExist(const CZString& name);
    // The feature of that name in one look-up; false, found untouched, when
    // none has it.
    static bool TryGetFeatureId(const CZString& name, FeatureId& found);
    static bool DoesFeatureIdExist(DataModelIds::tagFeatureEnum feature);
    static bool IsDeprecatedFeature(DataModelIds::tagFeatureEnum feature);
    // The calling thread's constant id of that number.
    static const FeatureId& GetConstantFeatureId(DataModelIds::tagFeatureEnum feature);
    static CZString GetCpssDisplayStringForFeatureList(const std::vector<FeatureId>& features);
    static CZString GetVectorOfFeaturesDumpDisplayString(const std::vector<FeatureId>& features);
    // One shared empty string, whatever the arguments.
    static const CZString& GetFeatureEnumDumpString(DataModelIds::tagFeatureEnum feature, bool verbose);

    // Creates the feature on the calling thread's dictionary under a new
    // number (featureNumber FEATURE_ANY asks for a generated one); CpssSyntax
    // 433 asks for the one that fits the syntax. The feature joins the group
    // of the first of featuresWithSameValues, and a parent feature gets its
    // "-context" feature too. ExceptionDuplicateDictionaryIndexEntry, before
    // any change, for a taken name or number; ExceptionOutOfMemory once the
    // generated numbers are used up.
    static FeatureId CreateNewFeature(
        const CZString& name, AttributeValue::AttributeValueEnum syntax, DataModelIds::DataModelModeEnum mode,
        DataModelIds::CapabilitySourceEnum capabilitySource, DataModelIds::RequiredEnum required,
        DataModelIds::MutabilityEnum mutability, DataModelIds::StatusEnum status,
        DataModelIds::ZpifCapableEnum zpifCapable, DataModelIds::CodeDrivenEnum codeDriven,
        DataModelIds::SaveInDevModeEnum saveInDevMode, DataModelIds::LoadDevModeEnum loadFromDevMode,
        DataModelIds::SavedSettingsSupportEnum savedSettings, DataModelIds::LoadSettingsSupportEnum loadSettings,
        DataModelIds::SaveDefaultsSupportEnum saveDefaults, DataModelIds::LoadDefaultsSupportEnum loadDefaults,
        DataModelIds::DriverDefaultsSupportEnum driverDefaults,
        DataModelIds::StockListParticipateEnum stockListParticipate,
        DataModelIds::ValidateCapabilitiesEnum validateCapabilities, DataModelIds::KindOfFeatureEnum kindOfFeature,
        DataModelIds::ParentFeatureEnum parentType, DataModelIds::ManagedParentEnum managedParentType,
        DataModelIds::DefaultNameEnum defaultName, const FeatureIdList& featuresWithSameValues,
        const CpssSyntax& cpssSyntax, DataModelIds::tagFeatureEnum featureNumber, const CZString* displayString);

    static CZString GetDebugDisplayStringForMode(DataModelIds::DataModelModeEnum value);
    static CZString GetDebugDisplayStringForCapabilitySource(DataModelIds::CapabilitySourceEnum value);
    static CZString GetDebugDisplayStringForRequired(DataModelIds::RequiredEnum value);
    static CZString GetDebugDisplayStringForMutability(DataModelIds::MutabilityEnum value);
    static CZString GetDebugDisplayStringForStatus(DataModelIds::StatusEnum value);
    static CZString GetDebugDisplayStringForZpifCapable(DataModelIds::ZpifCapableEnum value);
    static CZString GetDebugDisplayStringForCodeDriven(DataModelIds::CodeDrivenEnum value);
    static CZString GetDebugDisplayStringForSaveInDevMode(DataModelIds::SaveInDevModeEnum value);
    static CZString GetDebugDisplayStringForLoadFromDevMode(DataModelIds::LoadDevModeEnum value);
    static CZString GetDebugDisplayStringForSavedSettings(DataModelIds::SavedSettingsSupportEnum value);
    static CZString GetDebugDisplayStringForLoadSettings(DataModelIds::LoadSettingsSupportEnum value);
    static CZString GetDebugDisplayStringForSaveDefaultSettings(DataModelIds::SaveDefaultsSupportEnum value);
    static CZString GetDebugDisplayStringForLoadDefaultSettings(DataModelIds::LoadDefaultsSupportEnum value);
    static CZString GetDebugDisplayStringForDriverDefaults(DataModelIds::DriverDefaultsSupportEnum value);
    static CZString GetDebugDisplayStringForStockListParticipate(DataModelIds::StockListParticipateEnum value);
    static CZString GetDebugDisplayStringForValidateCapabilities(DataModelIds::ValidateCapabilitiesEnum value);
    static CZString GetDebugDisplayStringForKindOfFeature(DataModelIds::KindOfFeatureEnum value);
    static CZString GetDebugDisplayStringForParentType(DataModelIds::ParentFeatureEnum value);
    static CZString GetDebugDisplayStringForManagedParentType(DataModelIds::ManagedParentEnum value);
    static CZString GetDebugDisplayStringForDefaultName(DataModelIds::DefaultNameEnum value);

private:
    friend class FeaturePolicies;

    DataModelIds::DataModelModeEnum GetMode() const;
    DataModelIds::CapabilitySourceEnum GetCapabilitySourceEnum() const;
    DataModelIds::MutabilityEnum GetMutabilityEnum() const;
    DataModelIds::StatusEnum GetStatusEnum() const;
    DataModelIds::ZpifCapableEnum GetZpifCapableEnum() const;
    DataModelIds::CodeDrivenEnum GetCodeDrivenEnum() const;
    DataModelIds::SaveInDevModeEnum GetSaveInDevModeEnum() const;
    DataModelIds::LoadDevModeEnum GetLoadFromDevModeEnum() const;
    DataModelIds::SavedSettingsSupportEnum GetSavedSettingsSupportEnum() const;
    DataModelIds::LoadSettingsSupportEnum GetLoadSettingsSupportEnum() const;
    DataModelIds::SaveDefaultsSupportEnum GetSaveDefaultsSupportEnum() const;
    DataModelIds::LoadDefaultsSupportEnum GetLoadDefaultsSupportEnum() const;
    DataModelIds::DriverDefaultsSupportEnum GetDriverDefaultsSupportEnum() const;
    DataModelIds::StockListParticipateEnum GetStockListParticipateEnum() const;
    DataModelIds::ValidateCapabilitiesEnum GetValidateCapabilitiesEnum() const;
    DataModelIds::KindOfFeatureEnum GetKindOfFeatureEnum() const;

    static DataModelIds::tagFeatureEnum GenerateUniqueFeatureEnum(bool isPrivate);
    void ShareValuesWithANewFeature(const FeatureId& newFeature) const;

    // The row of this thread's dictionary; ExceptionUnknownKeyRequest when none.
    const FeatureDictionaryRow& GetRow() const;
    int GetProperty(int property) const;

    DataModelIds::tagFeatureEnum m_eFeature;
};
