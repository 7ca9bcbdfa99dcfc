#pragma once
// A few feature rows for the path, list and nested-id tests, installed as
// the feature dictionary of every thread for the lifetime of the object.
#include <memory>
#include <utility>
#include "tests/kqcore/TestFeatureDictionary.h"
#include "datamodel/ground/FeatureIds.h"

namespace kqcoretest {

// Feature numbers of the small dictionary (media ones as the media table
// numbers them).
enum : int {
    kMediaColDatabase = 300,  // a list of collections
    kMediaColContext = 301,   // twin of media-col
    kFinishings = 302,        // a list of options
    kOrphanContext = 303,     // a context twin without a plain feature
    kLanguageCol = 310,
    kLanguageVersion = 311,  // nested in kLanguageCol
    kLanguageString = 312,   // list nested in kLanguageCol
    kImpliedParent = 320,
    kCopies = 330,
};

class SmallFeatureRow : public TestFeatureRow {
public:
    SmallFeatureRow(int number, const char* name, AttributeValue::AttributeValueEnum syntax,
                    AttributeValue::AttributeValueEnum uniqueSyntax, int parentType, NestedAttributeId nested)
        : TestFeatureRow(number, CZString(name), syntax, uniqueSyntax, std::move(nested)), m_parentType(parentType) {}
    int GetProperty(PropertyEnum property) const override {
        if (property == PROP_PARENT_FEATURE) return m_parentType;
        if (property == PROP_DEFAULT_NAME) return DataModelIds::DNE_NO_DEFAULT_NAME;
        return 0;
    }

private:
    int m_parentType;
};

class SmallFeatureDictionary : public TestFeatureDictionary {
public:
    SmallFeatureDictionary() {
        using AV = AttributeValue;
        const int plain = DataModelIds::PFE_NOT_A_PARENT;
        Add(FeatureIds::kZdrvJob, "zdrv-job", AV::AVTE_LISTOFATTRIBUTES, AV::AVTE_UNSPECIFIED, plain,
            Flat(FeatureIds::kZdrvJob));
        Add(FeatureIds::kMediaKey, "media-key", AV::AVTE_OPTION, AV::AVTE_UNSPECIFIED, plain,
            Flat(FeatureIds::kMediaKey));
        Add(FeatureIds::kMediaSize, "media-size", AV::AVTE_PAGESIZE, AV::AVTE_UNSPECIFIED, plain,
            Flat(FeatureIds::kMediaSize));
        Add(FeatureIds::kMediaCol, "media-col", AV::AVTE_LISTOFATTRIBUTES, AV::AVTE_UNSPECIFIED,
            DataModelIds::PFE_CONTEXT_PARENT, Flat(FeatureIds::kMediaCol));
        NestedAttributeId database{ListOfValuesItemId(0)};
        database.AddFeatureComponent(F(kMediaColDatabase), u"media-col-database", AV::AVTE_LISTOFVALUES, 1);
        Add(kMediaColDatabase, "media-col-database", AV::AVTE_LISTOFATTRIBUTES, AV::AVTE_LISTOFVALUES, plain,
            database);
        Add(kMediaColContext, "media-col-context", AV::AVTE_LISTOFATTRIBUTES, AV::AVTE_UNSPECIFIED,
            DataModelIds::PFE_CPSS_CONTEXT_PARENT, Flat(kMediaColContext));
        NestedAttributeId finishings{ListOfValuesItemId(0)};
        finishings.AddFeatureComponent(F(kFinishings), u"finishings", AV::AVTE_LISTOFVALUES, 1);
        Add(kFinishings, "finishings", AV::AVTE_OPTION, AV::AVTE_LISTOFVALUES, plain, finishings);
        Add(kOrphanContext, "orphan-context", AV::AVTE_LISTOFATTRIBUTES, AV::AVTE_UNSPECIFIED,
            DataModelIds::PFE_CPSS_CONTEXT_PARENT, Flat(kOrphanContext));
        Add(kLanguageCol, "natural-language-adjustment-col", AV::AVTE_LISTOFATTRIBUTES, AV::AVTE_UNSPECIFIED,
            DataModelIds::PFE_CONTEXT_PARENT, Flat(kLanguageCol));
        NestedAttributeId version{FeatureId(F(kLanguageVersion))};
        version.AddFeatureComponent(F(kLanguageCol), u"natural-language-adjustment-col", AV::AVTE_LISTOFATTRIBUTES, 3);
        Add(kLanguageVersion, "natural-language-adjustment-version", AV::AVTE_STRING, AV::AVTE_UNSPECIFIED, plain,
            version);
        NestedAttributeId string{ListOfValuesItemId(0)};
        string.AddFeatureComponent(F(kLanguageCol), u"natural-language-adjustment-col", AV::AVTE_LISTOFATTRIBUTES, 3);
        string.AddFeatureComponent(F(kLanguageString), u"natural-language-adjustment-string", AV::AVTE_LISTOFVALUES, 1);
        Add(kLanguageString, "natural-language-adjustment-string", AV::AVTE_STRING, AV::AVTE_LISTOFVALUES, plain,
            string);
        Add(kImpliedParent, "implied-parent", AV::AVTE_LISTOFATTRIBUTES, AV::AVTE_UNSPECIFIED,
            DataModelIds::PFE_IMPLIED_PARENT, Flat(kImpliedParent));
        Add(kCopies, "copies", AV::AVTE_INTEGER, AV::AVTE_UNSPECIFIED, plain, Flat(kCopies));
    }

    static DataModelIds::tagFeatureEnum F(int number) { return static_cast<DataModelIds::tagFeatureEnum>(number); }

private:
    static NestedAttributeId Flat(int number) { return NestedAttributeId(F(number)); }
    void Add(int number, const char* name, AttributeValue::AttributeValueEnum syntax,
             AttributeValue::AttributeValueEnum uniqueSyntax, int parentType, const NestedAttributeId& nested) {
        AddRow(std::unique_ptr<FeatureDictionaryRow>(
            new SmallFeatureRow(number, name, syntax, uniqueSyntax, parentType, nested)));
    }
};

// Installs the small dictionary for the test's thread.
class SmallDictionaryScope : public FeatureDictionaryScope {
public:
    SmallDictionaryScope()
        : FeatureDictionaryScope(
              [] { return std::unique_ptr<FeatureDictionaryInterface>(new SmallFeatureDictionary()); }) {}
};

}  // namespace kqcoretest
