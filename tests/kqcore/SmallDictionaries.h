#pragma once
// Small feature, value and capability dictionaries for the data-model tests,
// installed through the same look-up interfaces as the real ones.
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/ValueId.h"

namespace kqtest {

class SmallFeatureRow : public FeatureDictionaryRow {
public:
    SmallFeatureRow(int feature, const char* name, AttributeValue::AttributeValueEnum syntax, int parentType,
                    int defaultName = DataModelIds::DNE_NO_DEFAULT_NAME)
        : m_feature(static_cast<DataModelIds::tagFeatureEnum>(feature)),
          m_syntax(syntax),
          m_name(name),
          m_nameForDefaults(defaultName == DataModelIds::DNE_XXX_DEFAULT_NAME ? m_name + u"-default" : m_name),
          m_resolved(m_feature) {
        m_display = m_name;
        for (int& p : m_properties) p = 0;
        m_properties[PROP_PARENT_FEATURE] = parentType;
        m_properties[PROP_DEFAULT_NAME] = defaultName;
        m_properties[PROP_REQUIRED] = DataModelIds::RE_MAY_BE_REQUIRED;
    }
    DataModelIds::tagFeatureEnum GetFeatureEnum() const override { return m_feature; }
    AttributeValue::AttributeValueEnum GetSyntax() const override { return m_syntax; }
    int GetProperty(PropertyEnum property) const override { return m_properties[property]; }
    const CpssSyntax& GetCpssSyntax() const override { return m_cpss; }
    const FeatureIdList& GetFeaturesWithSameValues() const override { return m_same; }
    const CZString& GetUniqueName() const override { return m_name; }
    const CZString& GetUniqueNameForDefaults() const override { return m_nameForDefaults; }
    const CZString& GetDisplayString() const override { return m_display; }
    const NestedAttributeId& GetNestedAttributeId() const override { throw std::logic_error("not in these tests"); }
    const CZString& GetNestedLeafName() const override { return m_name; }
    AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const override { return AttributeValue::AVTE_UNSPECIFIED; }
    const AttributeId& GetNestedResolvedAttributeId() const override { return m_resolved; }
    std::vector<const AttributeId*> GetNestedComponents() const override { return {}; }

    CZString m_display;  // tests mark rows through it

private:
    DataModelIds::tagFeatureEnum m_feature;
    AttributeValue::AttributeValueEnum m_syntax;
    CZString m_name;
    CZString m_nameForDefaults;
    int m_properties[PROP_COUNT];
    CpssSyntax m_cpss{CpssSyntax::ECPSS_KEYWORD};
    FeatureIdList m_same;
    FeatureId m_resolved;
};

class SmallFeatureDictionary : public FeatureDictionaryInterface {
public:
    SmallFeatureRow& Add(int feature, const char* name, AttributeValue::AttributeValueEnum syntax, int parentType,
                         int defaultName = DataModelIds::DNE_NO_DEFAULT_NAME) {
        m_rows.emplace_back(new SmallFeatureRow(feature, name, syntax, parentType, defaultName));
        return *m_rows.back();
    }
    const FeatureDictionaryRow* FindFeature(DataModelIds::tagFeatureEnum feature) const override {
        for (const auto& row : m_rows)
            if (row->GetFeatureEnum() == feature) return row.get();
        return nullptr;
    }
    const FeatureDictionaryRow* FindFeature(const CZString& name) const override {
        for (const auto& row : m_rows)
            if (row->GetUniqueName() == name || row->GetUniqueNameForDefaults() == name) return row.get();
        return nullptr;
    }
    bool IsDeprecatedFeature(DataModelIds::tagFeatureEnum feature) const override { return feature == 777; }

private:
    std::vector<std::unique_ptr<SmallFeatureRow>> m_rows;
};

class SmallValueRow : public ValueDictionaryRow {
public:
    SmallValueRow(int value, int feature, const char* keyword)
        : m_value(static_cast<DataModelIds::tagValueEnum>(value)), m_features(static_cast<DataModelIds::tagFeatureEnum>(feature)), m_keyword(keyword) {}
    DataModelIds::tagValueEnum GetValueEnum() const override { return m_value; }
    const FeatureIdList& GetAssociatedFeatures() const override { return m_features; }
    bool IsAssociatedWith(DataModelIds::tagFeatureEnum feature) const override {
        return m_features.IsFeatureInList(FeatureId(feature));
    }
    AttributeValue::AttributeValueEnum GetSyntax() const override { return AttributeValue::AVTE_OPTION; }
    const CZString& GetKeyword() const override { return m_keyword; }
    const CZString& GetDisplayString() const override { return m_keyword; }

private:
    DataModelIds::tagValueEnum m_value;
    FeatureIdList m_features;
    CZString m_keyword;
};

class SmallValueDictionary : public ValueDictionaryInterface {
public:
    void Add(int value, int feature, const char* keyword) { m_rows.emplace_back(new SmallValueRow(value, feature, keyword)); }
    const ValueDictionaryRow* FindValue(DataModelIds::tagValueEnum value) const override {
        for (const auto& row : m_rows)
            if (row->GetValueEnum() == value) return row.get();
        return nullptr;
    }
    const ValueDictionaryRow* FindValue(DataModelIds::tagFeatureEnum feature, const CZString& keyword) const override {
        for (const auto& row : m_rows)
            if (row->IsAssociatedWith(feature) && row->GetKeyword() == keyword) return row.get();
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<SmallValueRow>> m_rows;
};

class SmallCapabilityRow : public CapabilityDictionaryRow {
public:
    SmallCapabilityRow(int feature, DataModelIds::CapabilityTypeEnum type, const char* name)
        : m_feature(static_cast<DataModelIds::tagFeatureEnum>(feature)), m_type(type), m_name(name), m_resolved(m_feature) {}
    DataModelIds::tagFeatureEnum GetFeatureEnum() const override { return m_feature; }
    DataModelIds::CapabilityTypeEnum GetCapabilityTypeEnum() const override { return m_type; }
    const CZString& GetUniqueName() const override { return m_name; }
    AttributeValue::AttributeValueEnum GetSyntax() const override { return AttributeValue::AVTE_OPTION; }
    const CpssSyntax& GetCpssSyntax() const override { return m_cpss; }
    DataModelIds::SpecScopeEnum GetSpecScopeEnum() const override { return DataModelIds::ESS_CPSS_DEFINED; }
    const NestedAttributeId& GetNestedAttributeId() const override { throw std::logic_error("not in these tests"); }
    AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const override { return AttributeValue::AVTE_LISTOFVALUES; }
    const AttributeId& GetNestedResolvedAttributeId() const override { return m_resolved; }

private:
    DataModelIds::tagFeatureEnum m_feature;
    DataModelIds::CapabilityTypeEnum m_type;
    CZString m_name;
    CpssSyntax m_cpss{CpssSyntax::ECPSS_1SETOF_KEYWORD};
    FeatureId m_resolved;
};

class SmallCapabilityDictionary : public CapabilityDictionaryInterface {
public:
    void Add(int feature, DataModelIds::CapabilityTypeEnum type, const char* name) {
        m_rows.emplace_back(new SmallCapabilityRow(feature, type, name));
    }
    const CapabilityDictionaryRow* FindCapability(DataModelIds::tagFeatureEnum feature,
                                                  DataModelIds::CapabilityTypeEnum type) const override {
        for (const auto& row : m_rows)
            if (row->GetFeatureEnum() == feature && row->GetCapabilityTypeEnum() == type) return row.get();
        return nullptr;
    }
    const CapabilityDictionaryRow* FindCapability(const CZString& name) const override {
        for (const auto& row : m_rows)
            if (row->GetUniqueName() == name) return row.get();
        return nullptr;
    }
    std::vector<const CapabilityDictionaryRow*> GetCapabilities(DataModelIds::tagFeatureEnum feature) const override {
        std::vector<const CapabilityDictionaryRow*> rows;
        for (const auto& row : m_rows)
            if (row->GetFeatureEnum() == feature) rows.push_back(row.get());
        return rows;
    }

private:
    std::vector<std::unique_ptr<SmallCapabilityRow>> m_rows;
};

// Features 300 (media-type, option, defaults under "media-type-default"),
// 400/401 (a context parent and its "-context" twin), 402 "ctx" and 403
// "abcdefghij" (CPSS context features whose names do not end in the
// suffix), 404 "ab" (403's name less eight characters), values 6000
// "plain" and 6001 "glossy" of 300, and two capabilities of 300.
inline void InstallSmallDictionaries() {
    DataModelDictionaries::SetFeatureDictionaryFactory([] {
        std::unique_ptr<SmallFeatureDictionary> d(new SmallFeatureDictionary());
        d->Add(300, "media-type", AttributeValue::AVTE_OPTION, DataModelIds::PFE_NOT_A_PARENT,
               DataModelIds::DNE_XXX_DEFAULT_NAME);
        d->Add(400, "finishings-col", AttributeValue::AVTE_LISTOFATTRIBUTES, DataModelIds::PFE_CONTEXT_PARENT);
        d->Add(401, "finishings-col-context", AttributeValue::AVTE_LISTOFATTRIBUTES,
               DataModelIds::PFE_CPSS_CONTEXT_PARENT);
        d->Add(402, "ctx", AttributeValue::AVTE_LISTOFATTRIBUTES, DataModelIds::PFE_CPSS_CONTEXT_PARENT);
        d->Add(403, "abcdefghij", AttributeValue::AVTE_LISTOFATTRIBUTES, DataModelIds::PFE_CPSS_CONTEXT_PARENT);
        d->Add(404, "ab", AttributeValue::AVTE_INTEGER, DataModelIds::PFE_NOT_A_PARENT);
        return std::unique_ptr<FeatureDictionaryInterface>(std::move(d));
    });
    DataModelDictionaries::SetValueDictionaryFactory([] {
        std::unique_ptr<SmallValueDictionary> d(new SmallValueDictionary());
        d->Add(6000, 300, "plain");
        d->Add(6001, 300, "glossy");
        return std::unique_ptr<ValueDictionaryInterface>(std::move(d));
    });
    DataModelDictionaries::SetCapabilityDictionaryFactory([] {
        std::unique_ptr<SmallCapabilityDictionary> d(new SmallCapabilityDictionary());
        d->Add(300, DataModelIds::CAPTYPE_SUPPORTED_VALUES, "media-type-supported");
        d->Add(300, DataModelIds::CAPTYPE_IS_SUPPORTED, "media-type-is-supported");
        return std::unique_ptr<CapabilityDictionaryInterface>(std::move(d));
    });
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
}

}  // namespace kqtest
