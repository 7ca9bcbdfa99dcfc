/*
 * Builds a feature dictionary from plain rows of numbers and installs it through the base scope.
 * PropertyRow holds the data, PropertyFeatureRow answers the dictionary's property queries from
 * its own copy of it, and PropertyFeatureDictionary collects such rows. PropertyDictionaryScope
 * passes its base a factory that builds the dictionary from the captured rows, so the rows must be
 * complete before the scope is constructed; later changes to the test's own vector have no effect.
 */
#pragma once
// Feature rows with every property settable, installed as the feature
// dictionary of every thread for the lifetime of the scope. A row starts as
// an ordinary document feature; tests change the properties that matter.
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "tests/kqcore/TestFeatureDictionary.h"

namespace kqcoretest {

struct PropertyRow {
    using AV = AttributeValue;
    using Prop = FeatureDictionaryRow::PropertyEnum;

    explicit PropertyRow(int number_, AV::AttributeValueEnum syntax_ = AV::AVTE_INTEGER,
                         AV::AttributeValueEnum uniqueSyntax_ = AV::AVTE_UNSPECIFIED)
        : number(number_), syntax(syntax_), uniqueSyntax(uniqueSyntax_) {
        using namespace DataModelIds;
        // The values are matched to PropertyEnum by position alone, so they must follow the order
        // of the enum. If PROP_COUNT grew without a value here, the new last property would
        // silently be 0.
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
    // Changes the row in place and returns it, so calls can be chained. The property is used as an
    // index unchecked and must lie below PROP_COUNT.
    PropertyRow& Set(Prop property, int value) {
        properties[property] = value;
        return *this;
    }

    int number;
    AV::AttributeValueEnum syntax;
    AV::AttributeValueEnum uniqueSyntax;  // AVTE_LISTOFVALUES for a list feature
    int properties[FeatureDictionaryRow::PROP_COUNT];
};

class PropertyFeatureRow : public TestFeatureRow {
public:
    // The base is initialised before m_row, so the name and the nested id come from static helpers
    // that read the argument and not the member.
    explicit PropertyFeatureRow(const PropertyRow& row)
        : TestFeatureRow(row.number, Name(row), row.syntax, row.uniqueSyntax, Nested(row)), m_row(row) {}
    int GetProperty(PropertyEnum property) const override { return m_row.properties[property]; }

private:
    static CZString Name(const PropertyRow& row) { return CZString(("feature-" + std::to_string(row.number)).c_str()); }
    // An ordinary feature is its own nested id. A list feature starts from list item 0 instead and
    // then adds the feature, under the same name that the row itself carries.
    static NestedAttributeId Nested(const PropertyRow& row) {
        const auto feature = static_cast<DataModelIds::tagFeatureEnum>(row.number);
        if (row.uniqueSyntax != AttributeValue::AVTE_LISTOFVALUES) return NestedAttributeId(FeatureId(feature));
        NestedAttributeId nested{ListOfValuesItemId(0)};
        nested.AddFeatureComponent(feature, Name(row), AttributeValue::AVTE_LISTOFVALUES, 1);
        return nested;
    }

    PropertyRow m_row;
};

class PropertyFeatureDictionary : public TestFeatureDictionary {
public:
    explicit PropertyFeatureDictionary(const std::vector<PropertyRow>& rows) {
        // Each row is handed over as a unique_ptr, so the dictionary owns it and does not depend
        // on the vector it was built from.
        for (const PropertyRow& row : rows) AddRow(std::unique_ptr<FeatureDictionaryRow>(new PropertyFeatureRow(row)));
    }
};

// Installs the rows (and the job, feature 2, unless given) for the test.
class PropertyDictionaryScope : public FeatureDictionaryScope {
public:
    explicit PropertyDictionaryScope(std::vector<PropertyRow> rows) : FeatureDictionaryScope(Factory(std::move(rows))) {}

private:
    // Static because it runs while the base's argument is being made, before the scope object
    // exists.
    static DataModelDictionaries::Factory<FeatureDictionaryInterface> Factory(std::vector<PropertyRow> rows) {
        bool hasJob = false;
        for (const PropertyRow& row : rows) hasJob = hasJob || row.number == DataModelIds::FEATURE_JOB_LEVEL;
        // A job row given by the test is kept as it is; the default is added only when none has
        // that number, so the job does not appear twice.
        if (!hasJob)
            rows.push_back(PropertyRow(DataModelIds::FEATURE_JOB_LEVEL, AttributeValue::AVTE_LISTOFATTRIBUTES));
        // The lambda captures a copy of the rows, because the parameter is gone by the time the
        // factory is called. Each call builds a separate dictionary from that copy.
        return [rows] { return std::unique_ptr<FeatureDictionaryInterface>(new PropertyFeatureDictionary(rows)); };
    }
};

}  // namespace kqcoretest
