#include "datamodel/datamodeldll/dictionaries/FeatureDictionaryEntry.h"

#include "utilities/ground/ThrowSupport.h"

using namespace DataModelIds;

FeatureDictionaryEntry::FeatureDictionaryEntry(
    const NestedAttributeId& id, AttributeValue::AttributeValueEnum syntax, DataModelModeEnum mode,
    CapabilitySourceEnum capabilitySource, RequiredEnum required, MutabilityEnum mutability, StatusEnum status,
    ZpifCapableEnum zpifCapable, CodeDrivenEnum codeDriven, SaveInDevModeEnum saveInDevMode,
    LoadDevModeEnum loadFromDevMode, SavedSettingsSupportEnum savedSettings, LoadSettingsSupportEnum loadSettings,
    SaveDefaultsSupportEnum saveDefaults, LoadDefaultsSupportEnum loadDefaults,
    DriverDefaultsSupportEnum driverDefaults, StockListParticipateEnum stockList,
    ValidateCapabilitiesEnum validateCapabilities, KindOfFeatureEnum kindOfFeature, ParentFeatureEnum parentType,
    ManagedParentEnum managedParentType, DefaultNameEnum defaultName, const FeatureIdList& featuresWithSameValues,
    const CpssSyntax& cpssSyntax, const CZString& name)
    : FeatureDictionaryEntry(id, syntax, mode, capabilitySource, required, mutability, status, zpifCapable,
                             codeDriven, saveInDevMode, loadFromDevMode, savedSettings, loadSettings, saveDefaults,
                             loadDefaults, driverDefaults, stockList, validateCapabilities, kindOfFeature, parentType,
                             managedParentType, defaultName, featuresWithSameValues, cpssSyntax, name, name) {}

FeatureDictionaryEntry::FeatureDictionaryEntry(
    const NestedAttributeId& id, AttributeValue::AttributeValueEnum syntax, DataModelModeEnum mode,
    CapabilitySourceEnum capabilitySource, RequiredEnum required, MutabilityEnum mutability, StatusEnum status,
    ZpifCapableEnum zpifCapable, CodeDrivenEnum codeDriven, SaveInDevModeEnum saveInDevMode,
    LoadDevModeEnum loadFromDevMode, SavedSettingsSupportEnum savedSettings, LoadSettingsSupportEnum loadSettings,
    SaveDefaultsSupportEnum saveDefaults, LoadDefaultsSupportEnum loadDefaults,
    DriverDefaultsSupportEnum driverDefaults, StockListParticipateEnum stockList,
    ValidateCapabilitiesEnum validateCapabilities, KindOfFeatureEnum kindOfFeature, ParentFeatureEnum parentType,
    ManagedParentEnum managedParentType, DefaultNameEnum defaultName, const FeatureIdList& featuresWithSameValues,
    const CpssSyntax& cpssSyntax, const CZString& name, const CZString& displayString)
    : NestedAttributeId(id),
      m_eSyntax(syntax),
      m_eMode(mode),
      m_eCapabilitySource(capabilitySource),
      m_eRequired(required),
      m_eMutability(mutability),
      m_eStatus(status),
      m_eZpifCapable(zpifCapable),
      m_eCodeDriven(codeDriven),
      m_eSaveInDevMode(saveInDevMode),
      m_eLoadFromDevMode(loadFromDevMode),
      m_eSavedSettings(savedSettings),
      m_eLoadSettings(loadSettings),
      m_eSaveDefaults(saveDefaults),
      m_eLoadDefaults(loadDefaults),
      m_eDriverDefaults(driverDefaults),
      m_eStockList(stockList),
      m_eValidateCapabilities(validateCapabilities),
      m_eKindOfFeature(kindOfFeature),
      m_eParentType(parentType),
      m_eManagedParentType(managedParentType),
      m_eDefaultName(defaultName),
      m_cpssSyntax(cpssSyntax),
      m_featuresWithSameValues(featuresWithSameValues),
      m_name(name),
      m_displayString(displayString) {}

FeatureDictionaryEntry::FeatureDictionaryEntry(tagFeatureEnum feature, AttributeValue::AttributeValueEnum syntax,
                                               const short (&p)[PROP_COUNT], const FeatureIdList& featuresWithSameValues,
                                               const CpssSyntax& cpssSyntax, const CZString& name)
    : NestedAttributeId(feature),
      m_eSyntax(syntax),
      m_eMode(static_cast<DataModelModeEnum>(p[PROP_MODE])),
      m_eCapabilitySource(static_cast<CapabilitySourceEnum>(p[PROP_CAPABILITY_SOURCE])),
      m_eRequired(static_cast<RequiredEnum>(p[PROP_REQUIRED])),
      m_eMutability(static_cast<MutabilityEnum>(p[PROP_MUTABILITY])),
      m_eStatus(static_cast<StatusEnum>(p[PROP_STATUS])),
      m_eZpifCapable(static_cast<ZpifCapableEnum>(p[PROP_ZPIF_CAPABLE])),
      m_eCodeDriven(static_cast<CodeDrivenEnum>(p[PROP_CODE_DRIVEN])),
      m_eSaveInDevMode(static_cast<SaveInDevModeEnum>(p[PROP_SAVE_IN_DEVMODE])),
      m_eLoadFromDevMode(static_cast<LoadDevModeEnum>(p[PROP_LOAD_DEVMODE])),
      m_eSavedSettings(static_cast<SavedSettingsSupportEnum>(p[PROP_SAVED_SETTINGS])),
      m_eLoadSettings(static_cast<LoadSettingsSupportEnum>(p[PROP_LOAD_SETTINGS])),
      m_eSaveDefaults(static_cast<SaveDefaultsSupportEnum>(p[PROP_SAVE_DEFAULTS])),
      m_eLoadDefaults(static_cast<LoadDefaultsSupportEnum>(p[PROP_LOAD_DEFAULTS])),
      m_eDriverDefaults(static_cast<DriverDefaultsSupportEnum>(p[PROP_DRIVER_DEFAULTS])),
      m_eStockList(static_cast<StockListParticipateEnum>(p[PROP_STOCK_LIST])),
      m_eValidateCapabilities(static_cast<ValidateCapabilitiesEnum>(p[PROP_VALIDATE_CAPABILITIES])),
      m_eKindOfFeature(static_cast<KindOfFeatureEnum>(p[PROP_KIND_OF_FEATURE])),
      m_eParentType(static_cast<ParentFeatureEnum>(p[PROP_PARENT_FEATURE])),
      m_eManagedParentType(static_cast<ManagedParentEnum>(p[PROP_MANAGED_PARENT])),
      m_eDefaultName(static_cast<DefaultNameEnum>(p[PROP_DEFAULT_NAME])),
      m_cpssSyntax(cpssSyntax),
      m_featuresWithSameValues(featuresWithSameValues),
      m_name(name),
      m_displayString(name) {}

FeatureDictionaryEntry::FeatureDictionaryEntry(const FeatureDictionaryEntry& other) = default;

FeatureDictionaryEntry& FeatureDictionaryEntry::operator=(const FeatureDictionaryEntry& other) = default;

FeatureDictionaryEntry::~FeatureDictionaryEntry() = default;

bool FeatureDictionaryEntry::operator==(const FeatureDictionaryEntry& other) const {
    return NestedAttributeId::operator==(other) && m_eSyntax == other.m_eSyntax && m_eMode == other.m_eMode &&
           m_eCapabilitySource == other.m_eCapabilitySource && m_eRequired == other.m_eRequired &&
           m_eMutability == other.m_eMutability && m_eStatus == other.m_eStatus &&
           m_eZpifCapable == other.m_eZpifCapable && m_eCodeDriven == other.m_eCodeDriven &&
           m_eSaveInDevMode == other.m_eSaveInDevMode && m_eLoadFromDevMode == other.m_eLoadFromDevMode &&
           m_eSavedSettings == other.m_eSavedSettings && m_eLoadSettings == other.m_eLoadSettings &&
           m_eSaveDefaults == other.m_eSaveDefaults && m_eLoadDefaults == other.m_eLoadDefaults &&
           m_eDriverDefaults == other.m_eDriverDefaults && m_eStockList == other.m_eStockList &&
           m_eValidateCapabilities == other.m_eValidateCapabilities &&
           m_eKindOfFeature == other.m_eKindOfFeature && m_eParentType == other.m_eParentType &&
           m_eManagedParentType == other.m_eManagedParentType && m_eDefaultName == other.m_eDefaultName &&
           m_cpssSyntax == other.m_cpssSyntax && m_featuresWithSameValues == other.m_featuresWithSameValues &&
           m_name == other.m_name && m_nameForDefaults == other.m_nameForDefaults &&
           m_displayString == other.m_displayString;
}

const CZString& FeatureDictionaryEntry::GetUniqueNameForDefaults() const {
    if (m_eDefaultName == DNE_NO_DEFAULT_NAME) return GetUniqueName();
    if (m_nameForDefaults.IsEmpty()) m_nameForDefaults = GetUniqueName() + u"-default";
    return m_nameForDefaults;
}

AttributeValue::AttributeValueEnum FeatureDictionaryEntry::GetNestedUniqueSyntax() const {
    const std::vector<NestedAttributeIdComponent>& components = GetComponents();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (it->GetRole() == NestedAttributeIdComponent::ROLE_OWNING_FEATURE) return it->GetSyntax();
    return AttributeValue::AVTE_UNSPECIFIED;
}

AttributeValue::AttributeValueEnum FeatureDictionaryEntry::GetUniqueSyntax() const {
    const AttributeValue::AttributeValueEnum nested = GetNestedUniqueSyntax();
    return nested != AttributeValue::AVTE_UNSPECIFIED ? nested : m_eSyntax;
}

std::vector<const AttributeId*> FeatureDictionaryEntry::GetNestedComponents() const {
    std::vector<const AttributeId*> ids;
    for (const NestedAttributeIdComponent& component : GetComponents()) ids.push_back(&component.GetAttributeId());
    return ids;
}

int FeatureDictionaryEntry::GetProperty(PropertyEnum property) const {
    switch (property) {
        case PROP_MODE: return m_eMode;
        case PROP_CAPABILITY_SOURCE: return m_eCapabilitySource;
        case PROP_REQUIRED: return m_eRequired;
        case PROP_MUTABILITY: return m_eMutability;
        case PROP_STATUS: return m_eStatus;
        case PROP_ZPIF_CAPABLE: return m_eZpifCapable;
        case PROP_CODE_DRIVEN: return m_eCodeDriven;
        case PROP_SAVE_IN_DEVMODE: return m_eSaveInDevMode;
        case PROP_LOAD_DEVMODE: return m_eLoadFromDevMode;
        case PROP_SAVED_SETTINGS: return m_eSavedSettings;
        case PROP_LOAD_SETTINGS: return m_eLoadSettings;
        case PROP_SAVE_DEFAULTS: return m_eSaveDefaults;
        case PROP_LOAD_DEFAULTS: return m_eLoadDefaults;
        case PROP_DRIVER_DEFAULTS: return m_eDriverDefaults;
        case PROP_STOCK_LIST: return m_eStockList;
        case PROP_VALIDATE_CAPABILITIES: return m_eValidateCapabilities;
        case PROP_KIND_OF_FEATURE: return m_eKindOfFeature;
        case PROP_PARENT_FEATURE: return m_eParentType;
        case PROP_MANAGED_PARENT: return m_eManagedParentType;
        case PROP_DEFAULT_NAME: return m_eDefaultName;
        default: ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    }
}
