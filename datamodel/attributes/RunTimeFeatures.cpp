// The features created at run time: FeatureId's creation over the calling
// thread's feature dictionary, with the context feature of a parent feature
// and the sharing of value sets within a group.
#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/RunTimeNumbers.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/attributes/ValueId.h"

using namespace DataModelIds;

namespace {

constexpr int kFirstPrivateFeature = 2000;

CpssSyntax::CpssSyntaxEnum CpssSyntaxForValueSyntax(AttributeValue::AttributeValueEnum syntax) {
    switch (syntax) {
        case AttributeValue::AVTE_OPTION: return CpssSyntax::ECPSS_KEYWORD;
        case AttributeValue::AVTE_INTEGER: return CpssSyntax::ECPSS_INTEGER;
        case AttributeValue::AVTE_DIMENSION: return CpssSyntax::ECPSS_DIMENSION;
        case AttributeValue::AVTE_STRING: return CpssSyntax::ECPSS_TEXT;
        case AttributeValue::AVTE_BOOLEAN: return CpssSyntax::ECPSS_BOOLEAN;
        case AttributeValue::AVTE_RANGEOFINTEGER: return CpssSyntax::ECPSS_RANGE;
        case AttributeValue::AVTE_RANGEOFDIMENSION: return CpssSyntax::ECPSS_RANGEOFDIMENSION;
        case AttributeValue::AVTE_RESOLUTION: return CpssSyntax::ECPSS_RESOLUTION;
        case AttributeValue::AVTE_LISTOFVALUES: return CpssSyntax::ECPSS_1SETOF;
        case AttributeValue::AVTE_LISTOFATTRIBUTES: return CpssSyntax::ECPSS_COLLECTION;
        case AttributeValue::AVTE_BYTES: return CpssSyntax::ECPSS_OCTETSTRING;
        case AttributeValue::AVTE_DATETIME: return CpssSyntax::ECPSS_DATETIME;
        default: return CpssSyntax::ECPSS_KEYWORD;
    }
}

}  // namespace

tagFeatureEnum FeatureId::GenerateUniqueFeatureEnum(bool isPrivate) {
    return RunTimeNumbers::GenerateUniqueFeatureEnum(isPrivate);
}

void FeatureId::ShareValuesWithANewFeature(const FeatureId& newFeature) const {
    if (GetFeaturesWithSameValues().IsFeatureInList(newFeature)) return;
    IdDictionaryAccess::Get().GetFeatureDictionaryForChange().AddFeatureWithSameValues(m_eFeature,
                                                                                   newFeature.GetFeatureEnum());
}

FeatureId FeatureId::CreateNewFeature(
    const CZString& name, AttributeValue::AttributeValueEnum syntax, DataModelModeEnum mode,
    CapabilitySourceEnum capabilitySource, RequiredEnum required, MutabilityEnum mutability, StatusEnum status,
    ZpifCapableEnum zpifCapable, CodeDrivenEnum codeDriven, SaveInDevModeEnum saveInDevMode,
    LoadDevModeEnum loadFromDevMode, SavedSettingsSupportEnum savedSettings, LoadSettingsSupportEnum loadSettings,
    SaveDefaultsSupportEnum saveDefaults, LoadDefaultsSupportEnum loadDefaults, DriverDefaultsSupportEnum driverDefaults,
    StockListParticipateEnum stockListParticipate, ValidateCapabilitiesEnum validateCapabilities,
    KindOfFeatureEnum kindOfFeature, ParentFeatureEnum parentType, ManagedParentEnum managedParentType,
    DefaultNameEnum defaultName, const FeatureIdList& featuresWithSameValues, const CpssSyntax& cpssSyntax,
    tagFeatureEnum featureNumber, const CZString* displayString) {
    FeatureDictionaryInterface& dictionary = IdDictionaryAccess::Get().GetFeatureDictionaryForChange();
    if (dictionary.FindFeature(name) != nullptr) {
        ZLR_THROW(ExceptionDuplicateDictionaryIndexEntry, u"a feature named \"%s\" exists already", name.c_str());
    }
    if (featureNumber == FEATURE_ANY) {
        featureNumber = GenerateUniqueFeatureEnum(false);
    } else if (dictionary.FindFeature(featureNumber) != nullptr) {
        ZLR_THROW(ExceptionDuplicateDictionaryIndexEntry, u"the feature number %ld for \"%s\" is taken already",
                  static_cast<LONG>(featureNumber), name.c_str());
    }

    FeatureIdList group;
    if (featuresWithSameValues.GetNumberOfFeatures() > 0) {
        const FeatureId first = featuresWithSameValues.GetFeature(0);
        group = first.GetFeaturesWithSameValues();
        group.AddFeature(first);
    }

    NewFeatureRow row;
    row.feature = featureNumber;
    row.syntax = syntax;
    const int properties[FeatureDictionaryRow::PROP_COUNT] = {
        mode,          capabilitySource, required,     mutability,    status,           zpifCapable,
        codeDriven,    saveInDevMode,    loadFromDevMode, savedSettings, loadSettings,  saveDefaults,
        loadDefaults,  driverDefaults,   stockListParticipate, validateCapabilities, kindOfFeature, parentType,
        managedParentType, defaultName};
    for (int i = 0; i < FeatureDictionaryRow::PROP_COUNT; ++i) row.properties[i] = properties[i];
    for (unsigned i = 0; i < group.GetNumberOfFeatures(); ++i)
        row.featuresWithSameValues.push_back(group.GetFeature(i).GetFeatureEnum());
    row.cpssSyntax = cpssSyntax.GetCpssSyntaxEnum() == CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX ? CpssSyntax(CpssSyntaxForValueSyntax(syntax))
                                                                         : cpssSyntax;
    row.name = name;
    row.displayString = displayString != nullptr ? *displayString : name;
    dictionary.AddNewEntry(row);
    const FeatureId created(featureNumber);

    if (group.GetNumberOfFeatures() > 0) {
        for (unsigned i = 0; i < group.GetNumberOfFeatures(); ++i) group.GetFeature(i).ShareValuesWithANewFeature(created);
        ValueId::ShareValuesBetweenTheseFeatures(group.GetFeature(0), created);
    }

    const CZString contextName = name + GetCpssContextFeatureSuffix();
    if (parentType != PFE_NOT_A_PARENT && parentType != PFE_CPSS_CONTEXT_PARENT && !DoesFeatureIdExist(contextName)) {
        const bool isPrivate = featureNumber >= kFirstPrivateFeature;
        CreateNewFeature(contextName, AttributeValue::AVTE_LISTOFATTRIBUTES, mode, capabilitySource,
                         RE_NEVER_REQUIRED, ME_MAY_BE_IMMUTABLE, SE_NOT_STATUS, ZCE_ZPIF_NONE, CDE_NOT_CODE_DRIVEN,
                         SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS,
                         LSSE_LOAD_SETTINGS_IGNORES,
                         isPrivate ? SDSE_OMIT_FROM_DEFAULT_SETTINGS : SDSE_ADD_TO_DEFAULT_SETTINGS,
                         isPrivate ? LDSE_LOAD_DEFAULT_SETTINGS_IGNORES : LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS,
                         DDSE_DRIVER_DEFAULTS_IGNORES, SLPE_NOT_IN_STOCK_LIST, VCE_VALIDATE_ONLY_CHILDREN, KFE_NORMAL,
                         PFE_CPSS_CONTEXT_PARENT, MPE_UNMANAGED_PARENT, DNE_NO_DEFAULT_NAME, FeatureIdList(),
                         CpssSyntax(CpssSyntax::ECPSS_COLLECTION), GenerateUniqueFeatureEnum(isPrivate), nullptr);
    }
    return created;
}
