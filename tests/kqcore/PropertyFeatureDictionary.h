#pragma once
// Feature rows with every property settable, installed as the feature
// dictionary of every thread for the lifetime of the scope. A row starts as
// an ordinary document feature; tests change the properties that matter.
#include <map>
#include <memory>
#include <vector>
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/NestedAttributeId.h"
#include "datamodel/datamodeldll/DataModelDictionaries.h"

namespace kqcoretest {

struct PropertyRow {
    using AV = AttributeValue;
    using Prop = FeatureDictionaryRow::PropertyEnum;

    explicit PropertyRow(int number_, AV::AttributeValueEnum syntax_ = AV::AVTE_INTEGER,
                         AV::AttributeValueEnum uniqueSyntax_ = AV::AVTE_UNSPECIFIED)
        : number(number_), syntax(syntax_), uniqueSyntax(uniqueSyntax_) {
        using namespace DataModelIds;
        const int normal[FeatureDictionaryRow::PROP_COUNT] = {DM_MODE_DOCUMENT,
                                                              E_CAPSOURCE_DEVICE,
                                                              RE_MAY_BE_REQUIRED,
                                                              ME_ALWAYS_MUTABLE,
                                                              SE_NOT_STATUS,
                                                              ZCE_ZPIF_ALL,
                                                              CDE_NOT_CODE_DRIVEN,
                                                              SIDE_SAVE_IN_DEVMODE,
                                                              LDE_LOAD_DEVMODE_AFFECTS,
                                                              SSSE_ADD_TO_SAVED_SETTINGS,
                                                              LSSE_LOAD_SETTINGS_AFFECTS,
                                                              SDSE_ADD_TO_DEFAULT_SETTINGS,
                                                              LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS,
                                                              DDSE_DRIVER_DEFAULTS_AFFECTS,
                                                              SLPE_NOT_IN_STOCK_LIST,
                                                              VCE_FULLY_VALIDATED,
                                                              KFE_NORMAL,
                                                              PFE_NOT_A_PARENT,
                                                              MPE_NOT_A_PARENT,
                                                              DNE_NO_DEFAULT_NAME};
        for (int i = 0; i < FeatureDictionaryRow::PROP_COUNT; ++i) properties[i] = normal[i];
    }
    PropertyRow& Set(Prop property, int value) {
        properties[property] = value;
        return *this;
    }

    int number;
    AV::AttributeValueEnum syntax;
    AV::AttributeValueEnum uniqueSyntax;  // AVTE_LISTOFVALUES for a list feature
    int properties[FeatureDictionaryRow::PROP_COUNT];
};

class PropertyFeatureRow : public FeatureDictionaryRow {
public:
    explicit PropertyFeatureRow(const PropertyRow& row)
        : m_row(row), m_name(("feature-" + std::to_string(row.number)).c_str()), m_nested(Nested(row)) {
        for (const NestedAttributeIdComponent& c : m_nested.GetComponents())
            m_components.push_back(&c.GetAttributeId());
    }
    DataModelIds::tagFeatureEnum GetFeatureEnum() const override {
        return static_cast<DataModelIds::tagFeatureEnum>(m_row.number);
    }
    AttributeValue::AttributeValueEnum GetSyntax() const override { return m_row.syntax; }
    int GetProperty(PropertyEnum property) const override { return m_row.properties[property]; }
    const CpssSyntax& GetCpssSyntax() const override { return m_cpss; }
    const FeatureIdList& GetFeaturesWithSameValues() const override { return m_same; }
    const CZString& GetUniqueName() const override { return m_name; }
    const CZString& GetUniqueNameForDefaults() const override { return m_name; }
    const CZString& GetDisplayString() const override { return m_name; }
    const NestedAttributeId& GetNestedAttributeId() const override { return m_nested; }
    const CZString& GetNestedLeafName() const override { return m_name; }
    AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const override { return m_row.uniqueSyntax; }
    const AttributeId& GetNestedResolvedAttributeId() const override { return m_nested.GetAttributeId(); }
    std::vector<const AttributeId*> GetNestedComponents() const override { return m_components; }

private:
    static NestedAttributeId Nested(const PropertyRow& row) {
        const auto feature = static_cast<DataModelIds::tagFeatureEnum>(row.number);
        if (row.uniqueSyntax != AttributeValue::AVTE_LISTOFVALUES) return NestedAttributeId(FeatureId(feature));
        NestedAttributeId nested{ListOfValuesItemId(0)};
        const CZString name(("feature-" + std::to_string(row.number)).c_str());
        nested.AddFeatureComponent(feature, name, AttributeValue::AVTE_LISTOFVALUES, 1);
        return nested;
    }

    PropertyRow m_row;
    CZString m_name;
    NestedAttributeId m_nested;
    std::vector<const AttributeId*> m_components;
    CpssSyntax m_cpss;
    FeatureIdList m_same;
};

class PropertyFeatureDictionary : public FeatureDictionaryInterface {
public:
    explicit PropertyFeatureDictionary(const std::vector<PropertyRow>& rows) {
        for (const PropertyRow& row : rows) m_byNumber[row.number].reset(new PropertyFeatureRow(row));
    }
    const FeatureDictionaryRow* FindFeature(DataModelIds::tagFeatureEnum feature) const override {
        auto found = m_byNumber.find(feature);
        return found == m_byNumber.end() ? nullptr : found->second.get();
    }
    const FeatureDictionaryRow* FindFeature(const CZString& name) const override {
        for (const auto& entry : m_byNumber)
            if (entry.second->GetUniqueName() == name) return entry.second.get();
        return nullptr;
    }
    bool IsDeprecatedFeature(DataModelIds::tagFeatureEnum) const override { return false; }

private:
    std::map<int, std::unique_ptr<PropertyFeatureRow>> m_byNumber;
};

// Installs the rows (and the job, feature 2, unless given) for the test.
class PropertyDictionaryScope {
public:
    explicit PropertyDictionaryScope(std::vector<PropertyRow> rows) {
        bool hasJob = false;
        for (const PropertyRow& row : rows) hasJob = hasJob || row.number == DataModelIds::FEATURE_JOB_LEVEL;
        if (!hasJob)
            rows.push_back(PropertyRow(DataModelIds::FEATURE_JOB_LEVEL, AttributeValue::AVTE_LISTOFATTRIBUTES));
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
        DataModelDictionaries::SetFeatureDictionaryFactory(
            [rows] { return std::unique_ptr<FeatureDictionaryInterface>(new PropertyFeatureDictionary(rows)); });
    }
    ~PropertyDictionaryScope() {
        DataModelDictionaries::SetFeatureDictionaryFactory(nullptr);
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
    }
    PropertyDictionaryScope(const PropertyDictionaryScope&) = delete;
    PropertyDictionaryScope& operator=(const PropertyDictionaryScope&) = delete;
};

}  // namespace kqcoretest
