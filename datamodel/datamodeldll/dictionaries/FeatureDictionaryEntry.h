#pragma once
// FeatureDictionaryEntry: one row of the feature dictionary. The base is the
// feature's nested id (its key: the owning feature's number); after it come
// the value syntax, the twenty property enumerations, the CPSS syntax, the
// features that share the feature's values, and three names: the name given
// to the row (the leaf name), the name for defaults (filled on first use)
// and the display string.
#include <vector>
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/ground/CZString.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/attributes/NestedAttributeId.h"

class FeatureDictionaryEntry : public NestedAttributeId, public FeatureDictionaryRow {
public:
    // The display string is the name.
    FeatureDictionaryEntry(const NestedAttributeId& id, AttributeValue::AttributeValueEnum syntax,
                           DataModelIds::DataModelModeEnum mode, DataModelIds::CapabilitySourceEnum capabilitySource,
                           DataModelIds::RequiredEnum required, DataModelIds::MutabilityEnum mutability,
                           DataModelIds::StatusEnum status, DataModelIds::ZpifCapableEnum zpifCapable,
                           DataModelIds::CodeDrivenEnum codeDriven, DataModelIds::SaveInDevModeEnum saveInDevMode,
                           DataModelIds::LoadDevModeEnum loadFromDevMode,
                           DataModelIds::SavedSettingsSupportEnum savedSettings,
                           DataModelIds::LoadSettingsSupportEnum loadSettings,
                           DataModelIds::SaveDefaultsSupportEnum saveDefaults,
                           DataModelIds::LoadDefaultsSupportEnum loadDefaults,
                           DataModelIds::DriverDefaultsSupportEnum driverDefaults,
                           DataModelIds::StockListParticipateEnum stockList,
                           DataModelIds::ValidateCapabilitiesEnum validateCapabilities,
                           DataModelIds::KindOfFeatureEnum kindOfFeature, DataModelIds::ParentFeatureEnum parentType,
                           DataModelIds::ManagedParentEnum managedParentType, DataModelIds::DefaultNameEnum defaultName,
                           const FeatureIdList& featuresWithSameValues, const CpssSyntax& cpssSyntax,
                           const CZString& name);
    // The same with a display string of its own (features made at run time).
    FeatureDictionaryEntry(const NestedAttributeId& id, AttributeValue::AttributeValueEnum syntax,
                           DataModelIds::DataModelModeEnum mode, DataModelIds::CapabilitySourceEnum capabilitySource,
                           DataModelIds::RequiredEnum required, DataModelIds::MutabilityEnum mutability,
                           DataModelIds::StatusEnum status, DataModelIds::ZpifCapableEnum zpifCapable,
                           DataModelIds::CodeDrivenEnum codeDriven, DataModelIds::SaveInDevModeEnum saveInDevMode,
                           DataModelIds::LoadDevModeEnum loadFromDevMode,
                           DataModelIds::SavedSettingsSupportEnum savedSettings,
                           DataModelIds::LoadSettingsSupportEnum loadSettings,
                           DataModelIds::SaveDefaultsSupportEnum saveDefaults,
                           DataModelIds::LoadDefaultsSupportEnum loadDefaults,
                           DataModelIds::DriverDefaultsSupportEnum driverDefaults,
                           DataModelIds::StockListParticipateEnum stockList,
                           DataModelIds::ValidateCapabilitiesEnum validateCapabilities,
                           DataModelIds::KindOfFeatureEnum kindOfFeature, DataModelIds::ParentFeatureEnum parentType,
                           DataModelIds::ManagedParentEnum managedParentType, DataModelIds::DefaultNameEnum defaultName,
                           const FeatureIdList& featuresWithSameValues, const CpssSyntax& cpssSyntax,
                           const CZString& name, const CZString& displayString);
    // A plain feature's row, its path the feature itself built in place;
    // properties holds the twenty property columns in PropertyEnum order.
    FeatureDictionaryEntry(DataModelIds::tagFeatureEnum feature, AttributeValue::AttributeValueEnum syntax,
                           const short (&properties)[PROP_COUNT], const FeatureIdList& featuresWithSameValues,
                           const CpssSyntax& cpssSyntax, const CZString& name);
    FeatureDictionaryEntry(const FeatureDictionaryEntry& other);
    FeatureDictionaryEntry& operator=(const FeatureDictionaryEntry& other);
    ~FeatureDictionaryEntry() override;

    // Every field, the name for defaults included.
    bool operator==(const FeatureDictionaryEntry& other) const;
    bool operator!=(const FeatureDictionaryEntry& other) const { return !(*this == other); }
    void Dump() const override {}

    // The columns.
    AttributeValue::AttributeValueEnum GetSyntax() const override { return m_eSyntax; }
    DataModelIds::DataModelModeEnum GetMode() const { return m_eMode; }
    DataModelIds::CapabilitySourceEnum GetCapabilitySourceEnum() const { return m_eCapabilitySource; }
    DataModelIds::RequiredEnum GetRequiredEnum() const { return m_eRequired; }
    DataModelIds::MutabilityEnum GetMutabilityEnum() const { return m_eMutability; }
    DataModelIds::StatusEnum GetStatusEnum() const { return m_eStatus; }
    DataModelIds::ZpifCapableEnum GetZpifCapableEnum() const { return m_eZpifCapable; }
    DataModelIds::CodeDrivenEnum GetCodeDrivenEnum() const { return m_eCodeDriven; }
    DataModelIds::SaveInDevModeEnum GetSaveInDevModeEnum() const { return m_eSaveInDevMode; }
    DataModelIds::LoadDevModeEnum GetLoadFromDevModeEnum() const { return m_eLoadFromDevMode; }
    DataModelIds::SavedSettingsSupportEnum GetSavedSettingsSupportEnum() const { return m_eSavedSettings; }
    DataModelIds::LoadSettingsSupportEnum GetLoadSettingsSupportEnum() const { return m_eLoadSettings; }
    DataModelIds::SaveDefaultsSupportEnum GetSaveDefaultsSupportEnum() const { return m_eSaveDefaults; }
    DataModelIds::LoadDefaultsSupportEnum GetLoadDefaultsSupportEnum() const { return m_eLoadDefaults; }
    DataModelIds::DriverDefaultsSupportEnum GetDriverDefaultsSupportEnum() const { return m_eDriverDefaults; }
    DataModelIds::StockListParticipateEnum GetStockListParticipateEnum() const { return m_eStockList; }
    DataModelIds::ValidateCapabilitiesEnum GetValidateCapabilitiesEnum() const { return m_eValidateCapabilities; }
    DataModelIds::KindOfFeatureEnum GetKindOfFeatureEnum() const { return m_eKindOfFeature; }
    DataModelIds::ParentFeatureEnum GetParentFeatureTypeEnum() const { return m_eParentType; }
    DataModelIds::ManagedParentEnum GetManagedParentTypeEnum() const { return m_eManagedParentType; }
    DataModelIds::DefaultNameEnum GetDefaultNameEnum() const { return m_eDefaultName; }
    const CpssSyntax& GetCpssSyntax() const override { return m_cpssSyntax; }
    const FeatureIdList& GetFeaturesWithSameValues() const override { return m_featuresWithSameValues; }
    void SetFeaturesWithSameValues(const FeatureIdList& features) { m_featuresWithSameValues = features; }
    const CZString& GetFeatureLeafName() const { return m_name; }
    const CZString& GetDisplayString() const override { return m_displayString; }

    // The nested id's own name when it has one, else the row's name.
    const CZString& GetUniqueName() const override { return GetNameOrDefault(m_name); }
    // The unique name; for default name 222 the unique name followed by
    // "-default", made on the first call and kept in the row.
    const CZString& GetUniqueNameForDefaults() const override;
    // The syntax of the last owning component, else the row's syntax.
    AttributeValue::AttributeValueEnum GetUniqueSyntax() const;

    // FeatureDictionaryRow.
    DataModelIds::tagFeatureEnum GetFeatureEnum() const override { return NestedAttributeId::GetFeatureEnum(); }
    int GetProperty(PropertyEnum property) const override;
    const NestedAttributeId& GetNestedAttributeId() const override { return *this; }
    const CZString& GetNestedLeafName() const override { return m_name; }
    AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const override;
    const AttributeId& GetNestedResolvedAttributeId() const override { return GetAttributeId(); }
    std::vector<const AttributeId*> GetNestedComponents() const override;

private:
    AttributeValue::AttributeValueEnum m_eSyntax;
    DataModelIds::DataModelModeEnum m_eMode;
    DataModelIds::CapabilitySourceEnum m_eCapabilitySource;
    DataModelIds::RequiredEnum m_eRequired;
    DataModelIds::MutabilityEnum m_eMutability;
    DataModelIds::StatusEnum m_eStatus;
    DataModelIds::ZpifCapableEnum m_eZpifCapable;
    DataModelIds::CodeDrivenEnum m_eCodeDriven;
    DataModelIds::SaveInDevModeEnum m_eSaveInDevMode;
    DataModelIds::LoadDevModeEnum m_eLoadFromDevMode;
    DataModelIds::SavedSettingsSupportEnum m_eSavedSettings;
    DataModelIds::LoadSettingsSupportEnum m_eLoadSettings;
    DataModelIds::SaveDefaultsSupportEnum m_eSaveDefaults;
    DataModelIds::LoadDefaultsSupportEnum m_eLoadDefaults;
    DataModelIds::DriverDefaultsSupportEnum m_eDriverDefaults;
    DataModelIds::StockListParticipateEnum m_eStockList;
    DataModelIds::ValidateCapabilitiesEnum m_eValidateCapabilities;
    DataModelIds::KindOfFeatureEnum m_eKindOfFeature;
    DataModelIds::ParentFeatureEnum m_eParentType;
    DataModelIds::ManagedParentEnum m_eManagedParentType;
    DataModelIds::DefaultNameEnum m_eDefaultName;
    CpssSyntax m_cpssSyntax;
    FeatureIdList m_featuresWithSameValues;
    CZString m_name;
    mutable CZString m_nameForDefaults;
    CZString m_displayString;
};
