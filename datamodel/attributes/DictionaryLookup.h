#pragma once
// The rows and look-up interfaces through which the ids read the feature,
// value and capability dictionaries. The dictionaries implement them; the ids
// reach the calling thread's instances through IdDictionaryAccess.
#include <vector>
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/ground/CZString.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class AttributeId;
class FeatureId;
class FeatureIdList;
class NestedAttributeId;

// One feature row as the ids read it.
class FeatureDictionaryRow {
public:
    // The twenty property columns, in row order.
    enum PropertyEnum : int {
        PROP_MODE,
        PROP_CAPABILITY_SOURCE,
        PROP_REQUIRED,
        PROP_MUTABILITY,
        PROP_STATUS,
        PROP_ZPIF_CAPABLE,
        PROP_CODE_DRIVEN,
        PROP_SAVE_IN_DEVMODE,
        PROP_LOAD_DEVMODE,
        PROP_SAVED_SETTINGS,
        PROP_LOAD_SETTINGS,
        PROP_SAVE_DEFAULTS,
        PROP_LOAD_DEFAULTS,
        PROP_DRIVER_DEFAULTS,
        PROP_STOCK_LIST,
        PROP_VALIDATE_CAPABILITIES,
        PROP_KIND_OF_FEATURE,
        PROP_PARENT_FEATURE,
        PROP_MANAGED_PARENT,
        PROP_DEFAULT_NAME,
        PROP_COUNT
    };

    virtual ~FeatureDictionaryRow();
    virtual DataModelIds::tagFeatureEnum GetFeatureEnum() const = 0;
    virtual AttributeValue::AttributeValueEnum GetSyntax() const = 0;
    virtual int GetProperty(PropertyEnum property) const = 0;
    virtual const CpssSyntax& GetCpssSyntax() const = 0;
    virtual const FeatureIdList& GetFeaturesWithSameValues() const = 0;
    virtual const CZString& GetUniqueName() const = 0;
    virtual const CZString& GetUniqueNameForDefaults() const = 0;
    virtual const CZString& GetDisplayString() const = 0;
    // Facts of the row's nested id.
    virtual const NestedAttributeId& GetNestedAttributeId() const = 0;
    virtual const CZString& GetNestedLeafName() const = 0;
    // AVTE_UNSPECIFIED when the nested id names no syntax of its own.
    virtual AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const = 0;
    virtual const AttributeId& GetNestedResolvedAttributeId() const = 0;
    // The path components, outermost first; empty for a single id.
    virtual std::vector<const AttributeId*> GetNestedComponents() const = 0;
};

// The columns of a feature row created at run time.
struct NewFeatureRow {
    DataModelIds::tagFeatureEnum feature;
    AttributeValue::AttributeValueEnum syntax;
    int properties[FeatureDictionaryRow::PROP_COUNT];
    std::vector<DataModelIds::tagFeatureEnum> featuresWithSameValues;
    CpssSyntax cpssSyntax;
    CZString name;
    CZString displayString;
};

class FeatureDictionaryInterface {
public:
    virtual ~FeatureDictionaryInterface();
    // Null when absent; never throw.
    virtual const FeatureDictionaryRow* FindFeature(DataModelIds::tagFeatureEnum feature) const = 0;
    // By either name of a row (unique name, or name for defaults).
    virtual const FeatureDictionaryRow* FindFeature(const CZString& name) const = 0;
    virtual bool IsDeprecatedFeature(DataModelIds::tagFeatureEnum feature) const = 0;

    // Rows of features created at run time, on this thread's dictionary only.
    // Changes keep every row where it is, so row pointers stay valid. A
    // dictionary that takes none keeps these defaults, which throw
    // ExceptionInvalidArgument.
    virtual const FeatureDictionaryRow& AddNewEntry(const NewFeatureRow& row);
    // Appends other to the feature's features with the same values.
    virtual void AddFeatureWithSameValues(DataModelIds::tagFeatureEnum feature, DataModelIds::tagFeatureEnum other);
};

// One value row as the ids read it.
class ValueDictionaryRow {
public:
    virtual ~ValueDictionaryRow();
    virtual DataModelIds::tagValueEnum GetValueEnum() const = 0;
    virtual const FeatureIdList& GetAssociatedFeatures() const = 0;
    virtual bool IsAssociatedWith(DataModelIds::tagFeatureEnum feature) const = 0;
    // The row's kind, a value syntax.
    virtual AttributeValue::AttributeValueEnum GetSyntax() const = 0;
    virtual const CZString& GetKeyword() const = 0;
    virtual const CZString& GetDisplayString() const = 0;
};

class ValueDictionaryInterface {
public:
    virtual ~ValueDictionaryInterface();
    virtual const ValueDictionaryRow* FindValue(DataModelIds::tagValueEnum value) const = 0;
    virtual const ValueDictionaryRow* FindValue(DataModelIds::tagFeatureEnum feature,
                                                const CZString& keyword) const = 0;

    // Rows of values created at run time, on this thread's dictionary only.
    // Changes keep every row where it is, so row pointers stay valid. A
    // dictionary that takes none keeps these defaults: the changes throw
    // ExceptionInvalidArgument and a feature has no rows to list.
    virtual const ValueDictionaryRow& AddNewEntry(DataModelIds::tagValueEnum value, const FeatureIdList& features,
                                                  AttributeValue::AttributeValueEnum syntax, const CZString& keyword,
                                                  const CZString& displayString);
    virtual void ChangeDisplayString(DataModelIds::tagValueEnum value, const CZString& displayString);
    // Adds the feature to the row's associated features and files the row
    // under it, so it is found by the feature and its keyword.
    virtual void AssociateFeature(DataModelIds::tagValueEnum value, DataModelIds::tagFeatureEnum feature);
    // The rows filed under the feature, in dictionary order.
    virtual std::vector<const ValueDictionaryRow*> GetValuesOfFeature(DataModelIds::tagFeatureEnum feature) const;
};

// One capability row as the ids read it.
class CapabilityDictionaryRow {
public:
    virtual ~CapabilityDictionaryRow();
    virtual DataModelIds::tagFeatureEnum GetFeatureEnum() const = 0;
    virtual DataModelIds::CapabilityTypeEnum GetCapabilityTypeEnum() const = 0;
    virtual const CZString& GetUniqueName() const = 0;
    virtual AttributeValue::AttributeValueEnum GetSyntax() const = 0;
    virtual const CpssSyntax& GetCpssSyntax() const = 0;
    virtual DataModelIds::SpecScopeEnum GetSpecScopeEnum() const = 0;
    virtual const NestedAttributeId& GetNestedAttributeId() const = 0;
    virtual AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const = 0;
    virtual const AttributeId& GetNestedResolvedAttributeId() const = 0;
};

class CapabilityDictionaryInterface {
public:
    virtual ~CapabilityDictionaryInterface();
    virtual const CapabilityDictionaryRow* FindCapability(DataModelIds::tagFeatureEnum feature,
                                                          DataModelIds::CapabilityTypeEnum type) const = 0;
    virtual const CapabilityDictionaryRow* FindCapability(const CZString& uniqueName) const = 0;
    // The feature's rows in the dictionary's order.
    virtual std::vector<const CapabilityDictionaryRow*> GetCapabilities(
        DataModelIds::tagFeatureEnum feature) const = 0;

    // For a feature created at run time: adds the capability rows its
    // syntaxes call for (create), or appends to suggestions one table line
    // per missing row, on this thread's dictionary only. Rows never move. A
    // dictionary that takes none keeps this default, which throws
    // ExceptionInvalidArgument.
    virtual void AnalyzeFeatureAndValidateSuggestOrCreateCapability(const FeatureId& feature, bool create,
                                                                    std::vector<CZString>& suggestions);
};

