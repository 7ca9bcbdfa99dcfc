#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datamodel/datamodeldll/dictionaries/CapabilityDictionary.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "utilities/ground/Exceptions.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "tests/support/TestSupport.h"
#include "platform/system/PlatformDebug.h"

namespace capability_dictionary_test {

namespace {

using namespace DataModelIds;
using AV = AttributeValue;
using CS = CpssSyntax;
using kqtest::N;

tagFeatureEnum F(int n) { return static_cast<tagFeatureEnum>(n); }
std::string Text(const CZString& text) { return N(text.c_str()); }

using BlockFunction = const CapabilityRowData* (*)(std::size_t&);
const BlockFunction kBlocks[] = {CapabilityDictionaryRows::Block1, CapabilityDictionaryRows::Block2,
                                 CapabilityDictionaryRows::Block3, CapabilityDictionaryRows::Block4,
                                 CapabilityDictionaryRows::Block5, CapabilityDictionaryRows::Block6};

std::vector<CapabilityRowData> AllRows() {
    std::vector<CapabilityRowData> rows;
    for (BlockFunction block : kBlocks) {
        std::size_t count = 0;
        const CapabilityRowData* data = block(count);
        rows.insert(rows.end(), data, data + count);
    }
    return rows;
}

// ---- A small feature dictionary with the columns the analysis reads ------------

class TestFeatureRow : public FeatureDictionaryRow {
public:
    TestFeatureRow(int number, const char* keyword, AV::AttributeValueEnum syntax, CS::CpssSyntaxEnum cpss,
                   int parentType)
        : m_number(F(number)), m_keyword(keyword), m_syntax(syntax), m_cpss(cpss), m_nested(m_number) {
        for (int& p : m_properties) p = 0;
        m_properties[PROP_PARENT_FEATURE] = parentType;
        m_properties[PROP_DEFAULT_NAME] = DNE_NO_DEFAULT_NAME;
    }
    tagFeatureEnum GetFeatureEnum() const override { return m_number; }
    AV::AttributeValueEnum GetSyntax() const override { return m_syntax; }
    int GetProperty(PropertyEnum property) const override { return m_properties[property]; }
    const CpssSyntax& GetCpssSyntax() const override { return m_cpss; }
    const FeatureIdList& GetFeaturesWithSameValues() const override { return m_same; }
    const CZString& GetUniqueName() const override { return m_keyword; }
    const CZString& GetUniqueNameForDefaults() const override { return m_keyword; }
    const CZString& GetDisplayString() const override { return m_keyword; }
    const NestedAttributeId& GetNestedAttributeId() const override { return m_nested; }
    const CZString& GetNestedLeafName() const override { return m_keyword; }
    AV::AttributeValueEnum GetNestedUniqueSyntax() const override { return AV::AVTE_UNSPECIFIED; }
    const AttributeId& GetNestedResolvedAttributeId() const override { return m_nested.GetAttributeId(); }
    std::vector<const AttributeId*> GetNestedComponents() const override { return {}; }

private:
    tagFeatureEnum m_number;
    CZString m_keyword;
    AV::AttributeValueEnum m_syntax;
    CpssSyntax m_cpss;
    int m_properties[PROP_COUNT];
    NestedAttributeId m_nested;
    FeatureIdList m_same;
};

struct TestFeature {
    int number;
    const char* keyword;
    AV::AttributeValueEnum syntax;
    CS::CpssSyntaxEnum cpss;
    int parentType;
};

// Compiled-in features with their real columns, and features "created at run
// time" (numbers from 2100).
const TestFeature kTestFeatures[] = {
    {2, "zdrv-job", AV::AVTE_LISTOFATTRIBUTES, CS::ECPSS_COLLECTION, PFE_CONTEXT_PARENT},
    {60, "page-ranges", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_1SETOF_RANGE, PFE_NOT_A_PARENT},
    {148, "pages-per-subset", AV::AVTE_INTEGER, CS::ECPSS_1SETOF_INTEGER, PFE_NOT_A_PARENT},
    {187, "input-documents", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_1SETOF_RANGE, PFE_NOT_A_PARENT},
    {539, "zdrv-media-weight-depiction", AV::AVTE_OPTION, CS::ECPSS_KEYWORD, PFE_NOT_A_PARENT},
    {540, "zdrv-media-weight-groups", AV::AVTE_INTEGER, CS::ECPSS_INTEGER, PFE_NOT_A_PARENT},
    {2100, "sample-label", AV::AVTE_STRING, CS::ECPSS_TEXT, PFE_NOT_A_PARENT},
    {2101, "zdrv-sample-label", AV::AVTE_STRING, CS::ECPSS_TEXT, PFE_NOT_A_PARENT},
    {2102, "sample-choice", AV::AVTE_OPTION, CS::ECPSS_KEYWORD, PFE_NOT_A_PARENT},
    {2103, "sample-states", AV::AVTE_OPTION, CS::ECPSS_1SETOF_ENUM, PFE_NOT_A_PARENT},
    {2104, "sample-count", AV::AVTE_INTEGER, CS::ECPSS_INTEGER, PFE_NOT_A_PARENT},
    {2105, "sample-flag", AV::AVTE_BOOLEAN, CS::ECPSS_BOOLEAN, PFE_NOT_A_PARENT},
    {2106, "sample-things-supported", AV::AVTE_OPTION, CS::ECPSS_KEYWORD, PFE_NOT_A_PARENT},
    {2107, "zdrv-sample-things-with-a-long-keyword-supported", AV::AVTE_OPTION, CS::ECPSS_KEYWORD, PFE_NOT_A_PARENT},
    {2108, "sample-col", AV::AVTE_LISTOFATTRIBUTES, CS::ECPSS_COLLECTION, PFE_IMPLIED_PARENT},
    {2109, "sample-plain-col", AV::AVTE_LISTOFATTRIBUTES, CS::ECPSS_COLLECTION, PFE_NOT_A_PARENT},
    {2110, "sample-col-context", AV::AVTE_LISTOFATTRIBUTES, CS::ECPSS_COLLECTION, PFE_CPSS_CONTEXT_PARENT},
    {2111, "sample-tray", AV::AVTE_OPTION, CS::ECPSS_NAME, PFE_NOT_A_PARENT},
    {2112, "sample-link", AV::AVTE_OPTION, CS::ECPSS_URI, PFE_NOT_A_PARENT},
    {2113, "sample-password", AV::AVTE_BYTES, CS::ECPSS_OCTETSTRING, PFE_NOT_A_PARENT},
    {2114, "sample-paper", AV::AVTE_OPTION, CS::ECPSS_KEYWORD_OR_NAME, PFE_NOT_A_PARENT},
    {2115, "sample-resolution", AV::AVTE_RESOLUTION, CS::ECPSS_RESOLUTION, PFE_NOT_A_PARENT},
    {2116, "sample-width", AV::AVTE_DIMENSION, CS::ECPSS_DIMENSION, PFE_NOT_A_PARENT},
    {2117, "sample-time", AV::AVTE_DATETIME, CS::ECPSS_DATETIME, PFE_NOT_A_PARENT},
    {2118, "sample-levels", AV::AVTE_OPTION, CS::ECPSS_INTEGER, PFE_NOT_A_PARENT},
    // A name from device data whose derived capability name is taken.
    {2119, "media-weight-groups", AV::AVTE_INTEGER, CS::ECPSS_INTEGER, PFE_NOT_A_PARENT},
};

class TestFeatureDictionary : public FeatureDictionaryInterface {
public:
    TestFeatureDictionary() {
        for (const TestFeature& f : kTestFeatures)
            m_rows[f.number].reset(new TestFeatureRow(f.number, f.keyword, f.syntax, f.cpss, f.parentType));
    }
    const FeatureDictionaryRow* FindFeature(tagFeatureEnum feature) const override {
        auto found = m_rows.find(feature);
        return found == m_rows.end() ? nullptr : found->second.get();
    }
    const FeatureDictionaryRow* FindFeature(const CZString& name) const override {
        for (const auto& row : m_rows)
            if (row.second->GetUniqueName() == name) return row.second.get();
        return nullptr;
    }
    bool IsDeprecatedFeature(tagFeatureEnum) const override { return false; }

private:
    std::map<int, std::unique_ptr<TestFeatureRow>> m_rows;
};

class CapabilityDictionaryTest : public ::testing::Test {
protected:
    void InstallTestFeatures() {
        DataModelDictionaries::SetFeatureDictionaryFactory(
            [] { return std::unique_ptr<FeatureDictionaryInterface>(new TestFeatureDictionary()); });
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
    }

    // The rows of one feature, by type.
    static std::map<CapabilityTypeEnum, const CapabilityDictionaryEntry*> RowsOf(const CapabilityDictionary& d,
                                                                               int feature) {
        std::map<CapabilityTypeEnum, const CapabilityDictionaryEntry*> rows;
        if (!d.AnyExist(F(feature))) return rows;
        for (const CapabilityDictionaryEntry* row : d.GetCapabilityEntryRefs(F(feature)))
            rows[row->GetCapabilityTypeEnum()] = row;
        return rows;
    }
};

// ---- The compiled-in rows -------------------------------------------------------------

TEST_F(CapabilityDictionaryTest, HoldsEveryCompiledInRowAsItsBlockGivesIt) {
    const std::size_t kBlockSizes[] = {197, 144, 94, 201, 118, 243};
    for (int b = 0; b < 6; ++b) {
        std::size_t count = 0;
        kBlocks[b](count);
        EXPECT_EQ(kBlockSizes[b], count) << "block " << b + 1;
    }
    const CapabilityDictionary d;
    const std::vector<CapabilityRowData> rows = AllRows();
    ASSERT_EQ(997u, rows.size());
    std::map<CapabilityTypeEnum, int> byType;
    int driver = 0;
    for (const CapabilityRowData& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(d.Exists(F(row.feature), row.type));
        const CapabilityDictionaryEntry& entry = d.GetCapabilityEntryRef(F(row.feature), row.type);
        EXPECT_EQ(row.feature, entry.GetFeatureEnum());
        EXPECT_EQ(row.type, entry.GetCapabilityTypeEnum());
        EXPECT_EQ(row.name, Text(entry.GetUniqueName()));
        EXPECT_EQ(row.syntax, entry.GetSyntax());
        EXPECT_EQ(row.cpssSyntax, entry.GetCpssSyntax().GetCpssSyntaxEnum());
        EXPECT_EQ(row.scope, entry.GetSpecScopeEnum());
        EXPECT_TRUE(entry.GetCapabilityId() == CapabilityId(F(row.feature), row.type));
        if (row.shape == CapabilityRowData::kBasic) {
            EXPECT_TRUE(entry.IsFlat());
            EXPECT_EQ(row.name, Text(entry.GetName()));
            EXPECT_TRUE(entry.GetAttributeId().IsEqual(CapabilityId(F(row.feature), row.type)));
            EXPECT_EQ(AV::AVTE_UNSPECIFIED, entry.GetNestedUniqueSyntax());
        } else {
            EXPECT_EQ("value", Text(entry.GetName()));
            EXPECT_TRUE(entry.GetAttributeId().IsEqual(ListOfValuesItemId(0)));
            ASSERT_EQ(1u, entry.GetComponents().size());
            const NestedAttributeIdComponent& component = entry.GetComponents()[0];
            EXPECT_TRUE(component.GetAttributeId().IsEqual(CapabilityId(F(row.feature), row.type)));
            EXPECT_EQ(row.name, Text(component.GetName()));
            EXPECT_EQ(AV::AVTE_LISTOFVALUES, component.GetSyntax());
            EXPECT_EQ(2, component.GetRole());
            EXPECT_EQ(AV::AVTE_LISTOFVALUES, entry.GetNestedUniqueSyntax());
        }
        // The shape follows from the type.
        const bool listType = row.type == CAPTYPE_SUPPORTED_FEATURES || row.type == CAPTYPE_SUPPORTED_VALUES ||
                              row.type == CAPTYPE_REQUIRED_FEATURES || row.type == CAPTYPE_USER_DEFINABLE ||
                              row.type == CAPTYPE_LIST_OF_RANGES;
        EXPECT_EQ(listType, row.shape == CapabilityRowData::kListOfValues);
        ++byType[row.type];
        if (row.scope == ESS_DRIVER_DEFINED) ++driver;
    }
    const std::map<CapabilityTypeEnum, int> expected = {
        {CAPTYPE_INT_RANGE, 290},         {CAPTYPE_DIMENSION_RANGE, 11}, {CAPTYPE_SUPPORTED_FEATURES, 69},
        {CAPTYPE_SUPPORTED_VALUES, 342},  {CAPTYPE_SUPPORTED_CHARS, 199}, {CAPTYPE_REQUIRED_FEATURES, 1},
        {CAPTYPE_USER_DEFINABLE, 1},      {CAPTYPE_IS_SUPPORTED, 81},     {CAPTYPE_LIST_OF_RANGES, 3}};
    EXPECT_EQ(expected, byType);
    EXPECT_EQ(22 + 92 + 75 + 20 + 66 + 32 + 57, driver);

    // Only the first index exists until something asks by name or feature.
    EXPECT_FALSE(d.IsCapabilityNameIndexBuilt());
    EXPECT_FALSE(d.IsCapabilityEnumIndexBuilt());
}

TEST_F(CapabilityDictionaryTest, IndexesMadeOnFirstUseHoldEveryRowOnceAndCompareNamesExactly) {
    const CapabilityDictionary d;
    // Building the name index is where a repeated name would show.
    ASSERT_NO_THROW(d.Exists(CZString(u"copies-supported")));
    EXPECT_TRUE(d.IsCapabilityNameIndexBuilt());
    std::set<int> features;
    for (const CapabilityRowData& row : AllRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(&d.GetCapabilityEntryRef(F(row.feature), row.type), &d.GetCapabilityEntryRef(CZString(row.name)));
        features.insert(row.feature);
    }
    unsigned total = 0;
    for (int feature : features) total += d.NumberOfEntries(F(feature));
    EXPECT_TRUE(d.IsCapabilityEnumIndexBuilt());
    EXPECT_EQ(997u, total);

    EXPECT_TRUE(d.Exists(CZString(u"job-creation-attributes-supported")));
    EXPECT_FALSE(d.Exists(CZString(u"JOB-CREATION-ATTRIBUTES-SUPPORTED")));
    EXPECT_FALSE(d.Exists(CZString(u"value")));
    EXPECT_FALSE(d.Exists(CZString(u"max-recipients-col-supported")));
    EXPECT_FALSE(d.Exists(CZString(u"zdrv-media-weight-groups-supported")));
    EXPECT_FALSE(d.Exists(CZString(u"zdrv-ui-finishing-booklet-supported")));  // the rows spell it "finshing"
    EXPECT_TRUE(d.Exists(CZString(u"zdrv-ui-finshing-booklet-supported")));
}

TEST_F(CapabilityDictionaryTest, HandPickedRows) {
    const CapabilityDictionary d;
    struct Case {
        int feature;
        CapabilityTypeEnum type;
        const char* name;
        bool list;
        AV::AttributeValueEnum syntax;
        CS::CpssSyntaxEnum cpss;
        SpecScopeEnum scope;
    };
    const Case cases[] = {
        {2, CAPTYPE_REQUIRED_FEATURES, "attributes-required", true, AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD,
         ESS_CPSS_DEFINED},
        {60, CAPTYPE_INT_RANGE, "page-ranges-range", false, AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE,
         ESS_DRIVER_DEFINED},
        {60, CAPTYPE_IS_SUPPORTED, "page-ranges-supported", false, AV::AVTE_BOOLEAN, CS::ECPSS_BOOLEAN,
         ESS_CPSS_DEFINED},
        {148, CAPTYPE_INT_RANGE, "pages-per-subset-range", false, AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE,
         ESS_DRIVER_DEFINED},
        {187, CAPTYPE_INT_RANGE, "input-documents-range", false, AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE,
         ESS_DRIVER_DEFINED},
        {187, CAPTYPE_IS_SUPPORTED, "input-documents-supported", false, AV::AVTE_BOOLEAN, CS::ECPSS_BOOLEAN,
         ESS_CPSS_DEFINED},
        {540, CAPTYPE_LIST_OF_RANGES, "media-weight-groups-supported", true, AV::AVTE_RANGEOFINTEGER,
         CS::ECPSS_1SETOF_RANGE, ESS_CPSS_DEFINED},
        {539, CAPTYPE_SUPPORTED_VALUES, "media-weight-depiction-supported", true, AV::AVTE_OPTION,
         CS::ECPSS_1SETOF_KEYWORD, ESS_CPSS_DEFINED},
        {94, CAPTYPE_SUPPORTED_VALUES, "printer-resolution-supported", true, AV::AVTE_RESOLUTION,
         CS::ECPSS_1SETOF_RESOLUTION, ESS_CPSS_DEFINED},
        {889, CAPTYPE_SUPPORTED_VALUES, "colorant-supported", true, AV::AVTE_OPTION,
         CS::ECPSS_1SETOF_KEYWORD_OR_NAME, ESS_CPSS_DEFINED},
        {905, CAPTYPE_INT_RANGE, "ldap-server-password-length", false, AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE,
         ESS_CPSS_DEFINED},
        {861, CAPTYPE_INT_RANGE, "limit-supported", false, AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE,
         ESS_CPSS_DEFINED},
        {39, CAPTYPE_SUPPORTED_CHARS, "zdrv-delay-print-hour-characters-supported", false, AV::AVTE_STRING,
         CS::ECPSS_TEXT, ESS_DRIVER_DEFINED},
        {842, CAPTYPE_SUPPORTED_CHARS, "media-info-priv-characters-supported", false, AV::AVTE_STRING,
         CS::ECPSS_TEXT, ESS_CPSS_DEFINED},
        {350, CAPTYPE_INT_RANGE, "max-recipients-col-supported-supported", false, AV::AVTE_RANGEOFINTEGER,
         CS::ECPSS_RANGE, ESS_CPSS_DEFINED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CapabilityDictionaryEntry& row = d.GetCapabilityEntryRef(CZString(c.name));
        EXPECT_EQ(c.feature, row.GetFeatureEnum());
        EXPECT_EQ(c.type, row.GetCapabilityTypeEnum());
        EXPECT_EQ(c.list ? "value" : c.name, Text(row.GetName()));
        EXPECT_EQ(c.syntax, row.GetSyntax());
        EXPECT_EQ(c.cpss, row.GetCpssSyntax().GetCpssSyntaxEnum());
        EXPECT_EQ(c.scope, row.GetSpecScopeEnum());
    }
    // The key of a pair, and features whose rows come from several blocks.
    EXPECT_EQ("0000224004", Text(CapabilityEnumAndTypeIndex().MakeKeyValue(F(2), CAPTYPE_SUPPORTED_FEATURES)));
    EXPECT_EQ("0092524002", Text(CapabilityEnumAndTypeIndex().MakeKeyValue(F(925), CAPTYPE_INT_RANGE)));
    EXPECT_EQ(3u, d.NumberOfEntries(F(2)));
    EXPECT_EQ(3u, d.NumberOfEntries(F(65)));   // save-name: blocks 1 and 6
    EXPECT_EQ(3u, d.NumberOfEntries(F(483)));  // zdrv-media-weight-option: blocks 1, 4 and 6
    EXPECT_EQ(2u, d.NumberOfEntries(F(187)));
    std::set<CapabilityTypeEnum> jobTypes;
    for (const CapabilityDictionaryEntry* row : d.GetCapabilityEntryRefs(F(2)))
        jobTypes.insert(row->GetCapabilityTypeEnum());
    EXPECT_EQ((std::set<CapabilityTypeEnum>{CAPTYPE_SUPPORTED_FEATURES, CAPTYPE_REQUIRED_FEATURES,
                                            CAPTYPE_USER_DEFINABLE}),
              jobTypes);

    const std::set<CapabilityId> reversed = {
        CapabilityId(F(60), CAPTYPE_INT_RANGE), CapabilityId(F(148), CAPTYPE_INT_RANGE),
        CapabilityId(F(187), CAPTYPE_INT_RANGE), CapabilityId(F(539), CAPTYPE_SUPPORTED_VALUES),
        CapabilityId(F(540), CAPTYPE_LIST_OF_RANGES)};
    EXPECT_EQ(reversed, d.GetCapabilitiesWithReversedScope());
    EXPECT_EQ((std::set<CapabilityId>{CapabilityId(F(60), CAPTYPE_INT_RANGE), CapabilityId(F(148), CAPTYPE_INT_RANGE),
                                      CapabilityId(F(187), CAPTYPE_INT_RANGE)}),
              d.GetCapabilitiesWithoutSupportedSuffix());
}

TEST_F(CapabilityDictionaryTest, MissingKeysThrowUnknownKeyNamingTheKey) {
    const CapabilityDictionary d;
    EXPECT_FALSE(d.Exists(F(2), CAPTYPE_INT_RANGE));
    try {
        d.GetCapabilityEntryRef(F(2), CAPTYPE_INT_RANGE);
        FAIL() << "no exception";
    } catch (const ExceptionUnknownKeyRequest& e) {
        EXPECT_FALSE(e.GetExceptionMesage().IsEmpty());
    }
    try {
        d.GetCapabilityEntryRef(CZString(u"value"));
        FAIL() << "no exception";
    } catch (const ExceptionUnknownKeyRequest& e) {
        EXPECT_EQ(Text(e.GetExceptionMesage()), "the dictionary has no row under the key \"value\"");
    }
    EXPECT_THROW(d.GetCapabilityEntryRef(CZString(u"Copies-supported")), ExceptionUnknownKeyRequest);
    EXPECT_FALSE(d.AnyExist(F(3000)));
    EXPECT_EQ(0u, d.NumberOfEntries(F(3000)));
    EXPECT_THROW(d.GetCapabilityEntryRefs(F(3000)), ExceptionUnknownKeyRequest);
    EXPECT_TRUE(d.GetCapabilities(F(3000)).empty());
    EXPECT_EQ(nullptr, d.FindCapability(F(3000), CAPTYPE_INT_RANGE));
    EXPECT_EQ(nullptr, d.FindCapability(CZString(u"value")));

    // The same through the ids and this thread's dictionary.
    EXPECT_TRUE(CapabilityId::GetCapabilityTypes(F(3000)).empty());
    EXPECT_EQ(3u, CapabilityId::GetCapabilityTypes(F(2)).size());
    EXPECT_EQ(CAPTYPE_IS_SUPPORTED, CapabilityId(CZString(u"page-ranges-supported")).GetCapabilityTypeEnum());
    EXPECT_EQ("page-ranges-range", Text(CapabilityId(F(60), CAPTYPE_INT_RANGE).GetUniqueName()));
    EXPECT_THROW(CapabilityId(F(60), CAPTYPE_SUPPORTED_CHARS).GetUniqueName(), ExceptionUnknownKeyRequest);
}

// Against the feature dictionary the library installs: every row's name is
// its feature's keyword with the suffix of its type (five stated exceptions),
// its scope follows the keyword (the reversed set and the job aside), and the
// analysis of any compiled-in feature finds no capability missing.
TEST_F(CapabilityDictionaryTest, CompiledInRowsFollowTheNameAndScopeRulesOfTheirFeatures) {
    CapabilityDictionary d;
    const std::set<std::string> nameExceptions = {
        "job-creation-attributes-supported", "user-defined-values-supported", "attributes-required",
        "media-weight-depiction-supported", "media-weight-groups-supported"};
    int followingNameRule = 0;
    for (const CapabilityRowData& row : AllRows()) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(FeatureId::DoesFeatureIdExist(F(row.feature)));
        const FeatureId feature(F(row.feature));
        const std::string keyword = Text(feature.GetUniqueName());
        const AV::AttributeValueEnum syntax = feature.GetSyntax();
        const bool driverKeyword = keyword.compare(0, 5, "zdrv-") == 0;
        const CapabilityId id(F(row.feature), row.type);
        std::string suffix = "-supported";
        if (row.type == CAPTYPE_SUPPORTED_CHARS) {
            suffix = "-characters-supported";
        } else if (row.type == CAPTYPE_INT_RANGE) {
            if (d.GetCapabilitiesWithoutSupportedSuffix().count(id))
                suffix = "-range";
            else if (syntax == AV::AVTE_STRING ? !driverKeyword
                                               : (syntax == AV::AVTE_OPTION || syntax == AV::AVTE_BYTES))
                suffix = "-length";
        }
        if (nameExceptions.count(row.name)) {
            EXPECT_NE(keyword + suffix, row.name);
        } else {
            EXPECT_EQ(keyword + suffix, row.name);
            ++followingNameRule;
        }
        bool driverScope = driverKeyword != (d.GetCapabilitiesWithReversedScope().count(id) == 1);
        if (row.feature == FEATURE_JOB_LEVEL) driverScope = false;
        EXPECT_EQ(driverScope ? ESS_DRIVER_DEFINED : ESS_CPSS_DEFINED, row.scope);
    }
    EXPECT_EQ(992, followingNameRule);

    std::vector<CZString> lines;
    int features = 0;
    for (int number = 1; number < 3000; ++number) {
        if (!FeatureId::DoesFeatureIdExist(F(number))) continue;
        ++features;
        d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(number)), false, lines);
    }
    EXPECT_EQ(773, features);
    EXPECT_TRUE(lines.empty()) << lines.size() << " lines, the first: " << (lines.empty() ? "" : Text(lines[0]));
}

// ---- Rows added at run time --------------------------------------------------------------

std::unique_ptr<CapabilityDictionaryEntry> BasicRow(int feature, CapabilityTypeEnum type, const char* name) {
    return std::unique_ptr<CapabilityDictionaryEntry>(
        new CapabilityDictionaryEntry(NestedAttributeId(CapabilityId(F(feature), type)), CZString(name),
                                      AV::AVTE_RANGEOFINTEGER, CpssSyntax(CS::ECPSS_RANGE), ESS_CPSS_DEFINED));
}

TEST_F(CapabilityDictionaryTest, AddNewEntryIsAllOrNothing) {
    {
        // A taken pair.
        CapabilityDictionary d;
        EXPECT_THROW(d.AddNewEntry(BasicRow(60, CAPTYPE_INT_RANGE, "page-ranges-other")),
                     ExceptionDuplicateDictionaryIndexEntry);
        EXPECT_FALSE(d.Exists(CZString(u"page-ranges-other")));
        EXPECT_EQ("page-ranges-range", Text(d.GetCapabilityEntryRef(F(60), CAPTYPE_INT_RANGE).GetUniqueName()));
    }
    {
        // A taken name on a fresh dictionary, before anything asked by name:
        // refused at once, and the pair is not left behind in the first index.
        CapabilityDictionary d;
        ASSERT_FALSE(d.IsCapabilityNameIndexBuilt());
        EXPECT_THROW(d.AddNewEntry(BasicRow(2200, CAPTYPE_INT_RANGE, "media-weight-groups-supported")),
                     ExceptionDuplicateDictionaryIndexEntry);
        EXPECT_FALSE(d.Exists(F(2200), CAPTYPE_INT_RANGE));
        EXPECT_FALSE(d.AnyExist(F(2200)));
        EXPECT_EQ(540, d.GetCapabilityEntryRef(CZString(u"media-weight-groups-supported")).GetFeatureEnum());
        // The dictionary still takes good rows and finds them every way.
        d.AddNewEntry(BasicRow(2200, CAPTYPE_INT_RANGE, "sample-range"));
        const CapabilityDictionaryEntry& added = d.GetCapabilityEntryRef(CZString(u"sample-range"));
        EXPECT_EQ(&added, &d.GetCapabilityEntryRef(F(2200), CAPTYPE_INT_RANGE));
        ASSERT_EQ(1u, d.NumberOfEntries(F(2200)));
        EXPECT_EQ(&added, d.GetCapabilityEntryRefs(F(2200))[0]);
    }
    {
        // The feature index is built after the row was added and finds it;
        // a row added after it exists joins it.
        CapabilityDictionary d;
        d.AddNewEntry(BasicRow(2201, CAPTYPE_INT_RANGE, "sample-a"));
        EXPECT_FALSE(d.IsCapabilityEnumIndexBuilt());
        EXPECT_EQ(1u, d.NumberOfEntries(F(2201)));
        d.AddNewEntry(BasicRow(2201, CAPTYPE_IS_SUPPORTED, "sample-b"));
        EXPECT_EQ(2u, d.NumberOfEntries(F(2201)));
    }
}

// ---- Creation of missing capabilities ---------------------------------------------------

TEST_F(CapabilityDictionaryTest, CreatesTheRowsAFeatureCallsFor) {
    InstallTestFeatures();
    struct Expected {
        CapabilityTypeEnum type;
        const char* name;
        AV::AttributeValueEnum syntax;
        CS::CpssSyntaxEnum cpss;
        SpecScopeEnum scope;
    };
    struct Case {
        int feature;
        std::vector<Expected> rows;
    };
    const AV::AttributeValueEnum kRange = AV::AVTE_RANGEOFINTEGER;
    const Case cases[] = {
        {2100,
         {{CAPTYPE_IS_SUPPORTED, "sample-label-supported", AV::AVTE_BOOLEAN, CS::ECPSS_BOOLEAN, ESS_CPSS_DEFINED},
          {CAPTYPE_SUPPORTED_CHARS, "sample-label-characters-supported", AV::AVTE_STRING, CS::ECPSS_TEXT,
           ESS_CPSS_DEFINED},
          {CAPTYPE_INT_RANGE, "sample-label-length", kRange, CS::ECPSS_RANGE, ESS_CPSS_DEFINED}}},
        {2101,
         {{CAPTYPE_SUPPORTED_CHARS, "zdrv-sample-label-characters-supported", AV::AVTE_STRING, CS::ECPSS_TEXT,
           ESS_DRIVER_DEFINED},
          {CAPTYPE_INT_RANGE, "zdrv-sample-label-supported", kRange, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED}}},
        {2102,
         {{CAPTYPE_SUPPORTED_VALUES, "sample-choice-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD,
           ESS_CPSS_DEFINED}}},
        {2103,
         {{CAPTYPE_SUPPORTED_VALUES, "sample-states-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_ENUM,
           ESS_CPSS_DEFINED}}},
        {2104, {{CAPTYPE_INT_RANGE, "sample-count-supported", kRange, CS::ECPSS_RANGE, ESS_CPSS_DEFINED}}},
        {2105, {}},  // boolean
        {2106, {}},  // ends in "-supported"
        {2107,
         {{CAPTYPE_SUPPORTED_VALUES, "zdrv-sample-things-with-a-long-keyword-supported-supported", AV::AVTE_OPTION,
           CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED}}},
        {2108,
         {{CAPTYPE_SUPPORTED_FEATURES, "sample-col-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD,
           ESS_CPSS_DEFINED}}},
        {2109, {}},  // a collection that is no parent
        {2110, {}},  // a CPSS context twin
        {2111,
         {{CAPTYPE_SUPPORTED_VALUES, "sample-tray-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_NAME,
           ESS_CPSS_DEFINED},
          {CAPTYPE_SUPPORTED_CHARS, "sample-tray-characters-supported", AV::AVTE_STRING, CS::ECPSS_TEXT,
           ESS_CPSS_DEFINED},
          {CAPTYPE_INT_RANGE, "sample-tray-length", kRange, CS::ECPSS_RANGE, ESS_CPSS_DEFINED}}},
        {2112,
         {{CAPTYPE_SUPPORTED_VALUES, "sample-link-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_URI,
           ESS_CPSS_DEFINED},
          {CAPTYPE_INT_RANGE, "sample-link-length", kRange, CS::ECPSS_RANGE, ESS_CPSS_DEFINED}}},
        {2113,
         {{CAPTYPE_SUPPORTED_CHARS, "sample-password-characters-supported", AV::AVTE_STRING, CS::ECPSS_TEXT,
           ESS_CPSS_DEFINED},
          {CAPTYPE_INT_RANGE, "sample-password-length", kRange, CS::ECPSS_RANGE, ESS_CPSS_DEFINED}}},
        {2114,
         {{CAPTYPE_SUPPORTED_VALUES, "sample-paper-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD_OR_NAME,
           ESS_CPSS_DEFINED},
          {CAPTYPE_SUPPORTED_CHARS, "sample-paper-characters-supported", AV::AVTE_STRING, CS::ECPSS_TEXT,
           ESS_CPSS_DEFINED},
          {CAPTYPE_INT_RANGE, "sample-paper-length", kRange, CS::ECPSS_RANGE, ESS_CPSS_DEFINED}}},
        {2115,
         {{CAPTYPE_SUPPORTED_VALUES, "sample-resolution-supported", AV::AVTE_RESOLUTION,
           CS::ECPSS_1SETOF_RESOLUTION, ESS_CPSS_DEFINED}}},
        {2116,
         {{CAPTYPE_DIMENSION_RANGE, "sample-width-supported", AV::AVTE_RANGEOFDIMENSION,
           CS::ECPSS_RANGEOFDIMENSION, ESS_CPSS_DEFINED}}},
        {2117, {{CAPTYPE_INT_RANGE, "sample-time-supported", kRange, CS::ECPSS_RANGE, ESS_CPSS_DEFINED}}},
        {2118,
         {{CAPTYPE_SUPPORTED_VALUES, "sample-levels-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_RANGE,
           ESS_CPSS_DEFINED}}},
    };
    CapabilityDictionary d;
    std::vector<CZString> suggestions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feature);
        d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(c.feature)), true, suggestions);
        const auto rows = RowsOf(d, c.feature);
        ASSERT_EQ(c.rows.size(), rows.size());
        for (const Expected& e : c.rows) {
            SCOPED_TRACE(e.name);
            ASSERT_EQ(1u, rows.count(e.type));
            const CapabilityDictionaryEntry& row = *rows.at(e.type);
            EXPECT_EQ(&row, &d.GetCapabilityEntryRef(CZString(e.name)));
            // Created rows are named after the capability in both shapes.
            EXPECT_EQ(e.name, Text(row.GetName()));
            EXPECT_EQ(e.syntax, row.GetSyntax());
            EXPECT_EQ(e.cpss, row.GetCpssSyntax().GetCpssSyntaxEnum());
            EXPECT_EQ(e.scope, row.GetSpecScopeEnum());
            const bool list = e.type == CAPTYPE_SUPPORTED_FEATURES || e.type == CAPTYPE_SUPPORTED_VALUES;
            EXPECT_EQ(!list, row.IsFlat());
            if (list) {
                EXPECT_TRUE(row.GetAttributeId().IsEqual(ListOfValuesItemId(0)));
                ASSERT_EQ(1u, row.GetComponents().size());
                EXPECT_EQ(AV::AVTE_LISTOFVALUES, row.GetComponents()[0].GetSyntax());
                EXPECT_EQ(2, row.GetComponents()[0].GetRole());
            }
        }
    }
    EXPECT_TRUE(suggestions.empty());

    // A second analysis finds the rows and adds nothing.
    const unsigned before = d.NumberOfEntries(F(2100));
    d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(2100)), true, suggestions);
    d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(2100)), false, suggestions);
    EXPECT_EQ(before, d.NumberOfEntries(F(2100)));
    EXPECT_TRUE(suggestions.empty());
}

TEST_F(CapabilityDictionaryTest, SuggestsTableLinesAndChangesNothing) {
    InstallTestFeatures();
    CapabilityDictionary d;
    std::vector<CZString> lines;
    d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(2100)), false, lines);
    EXPECT_FALSE(d.AnyExist(F(2100)));
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(std::string("             ADD_BASIC_CAP_ENTRY( ,") + std::string(32, ' ') +
                  " CAPTYPE_IS_SUPPORTED,       \"sample-label-supported\",                      "
                  " AVTE_BOOLEAN,           ECPSS_BOOLEAN,                 ESS_CPSS_DEFINED );",
              Text(lines[0]));
    EXPECT_EQ(std::string("             ADD_BASIC_CAP_ENTRY( ,") + std::string(32, ' ') +
                  " CAPTYPE_SUPPORTED_CHARS,    \"sample-label-characters-supported\",           "
                  " AVTE_STRING,            ECPSS_TEXT,                    ESS_CPSS_DEFINED );",
              Text(lines[1]));
    EXPECT_EQ(std::string("             ADD_BASIC_CAP_ENTRY( ,") + std::string(32, ' ') +
                  " CAPTYPE_INT_RANGE,          \"sample-label-length\",                         "
                  " AVTE_RANGEOFINTEGER,    ECPSS_RANGE,                   ESS_CPSS_DEFINED );",
              Text(lines[2]));

    lines.clear();
    d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(2114)), false, lines);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(std::string("    ADD_LIST_OF_VALUES_CAP_ENTRY( ,") + std::string(32, ' ') +
                  " CAPTYPE_SUPPORTED_VALUES,   \"sample-paper-supported\",                      "
                  " AVTE_OPTION,            ECPSS_1SETOF_KEYWORD_OR_NAME,  ESS_CPSS_DEFINED );",
              Text(lines[0]));

    // Longer texts are never cut.
    lines.clear();
    d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(2107)), false, lines);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos,
              Text(lines[0]).find("\"zdrv-sample-things-with-a-long-keyword-supported-supported\", AVTE_OPTION,"));
    EXPECT_NE(std::string::npos, Text(lines[0]).find(" ESS_DRIVER_DEFINED );"));
    EXPECT_FALSE(d.AnyExist(F(2107)));
}

TEST_F(CapabilityDictionaryTest, LeavesExistingRowsAndTheJobAlone) {
    InstallTestFeatures();
    CapabilityDictionary d;
    const CapabilityDictionaryEntry& depiction = d.GetCapabilityEntryRef(F(539), CAPTYPE_SUPPORTED_VALUES);
    std::vector<CZString> lines;
    for (int feature : {2, 60, 148, 187, 539, 540}) {
        SCOPED_TRACE(feature);
        const unsigned before = d.NumberOfEntries(F(feature));
        d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(feature)), false, lines);
        d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(feature)), true, lines);
        EXPECT_EQ(before, d.NumberOfEntries(F(feature)));
    }
    EXPECT_TRUE(lines.empty());
    // The row stays as it was, although the analysis would name it otherwise.
    EXPECT_EQ(&depiction, &d.GetCapabilityEntryRef(F(539), CAPTYPE_SUPPORTED_VALUES));
    EXPECT_EQ("media-weight-depiction-supported", Text(depiction.GetUniqueName()));
    EXPECT_EQ(ESS_CPSS_DEFINED, depiction.GetSpecScopeEnum());
}

TEST_F(CapabilityDictionaryTest, ADerivedNameThatAnotherRowHoldsIsSkippedAndLogged) {
    InstallTestFeatures();
    CapabilityDictionary d;
    PlatformClearDebugOutput();
    std::vector<CZString> lines;
    ASSERT_NO_THROW(d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(2119)), true, lines));
    EXPECT_FALSE(d.AnyExist(F(2119)));
    EXPECT_EQ(540, d.GetCapabilityEntryRef(CZString(u"media-weight-groups-supported")).GetFeatureEnum());
    bool logged = false;
    for (const std::u16string& line : PlatformRecentDebugOutput())
        if (N(line.c_str()).find("\"media-weight-groups-supported\"") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);

    // The other rows of an analysis are still made.
    d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(2100)), true, lines);
    EXPECT_EQ(3u, d.NumberOfEntries(F(2100)));

    // Suggestion mode still gives the line, and logs the clash too.
    PlatformClearDebugOutput();
    d.AnalyzeFeatureAndValidateSuggestOrCreateCapability(FeatureId(F(2119)), false, lines);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, Text(lines[0]).find("\"media-weight-groups-supported\","));
    EXPECT_FALSE(PlatformRecentDebugOutput().empty());
}

TEST_F(CapabilityDictionaryTest, EnsureCapabilityIdsExistForFeatureFillsThisThreadsDictionary) {
    InstallTestFeatures();
    DataModelDictionaries::SetCapabilityDictionaryFactory(
        [] { return std::unique_ptr<CapabilityDictionaryInterface>(new CapabilityDictionary()); });
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
    EXPECT_FALSE(CapabilityId::DoesCapabilityIdExist(CZString(u"sample-label-length")));
    const CapabilityId length(F(2100), CAPTYPE_INT_RANGE);
    EXPECT_THROW(length.GetUniqueName(), ExceptionUnknownKeyRequest);

    CapabilityId::EnsureCapabilityIdsExistForFeature(FeatureId(F(2100)));
    CapabilityId::EnsureCapabilityIdsExistForFeature(FeatureId(F(2100)));
    EXPECT_TRUE(CapabilityId::DoesCapabilityIdExist(FeatureId(F(2100)), CAPTYPE_SUPPORTED_CHARS));
    EXPECT_EQ("sample-label-length", Text(length.GetUniqueName()));
    EXPECT_EQ(AV::AVTE_RANGEOFINTEGER, length.GetSyntax());
    EXPECT_EQ(CAPTYPE_IS_SUPPORTED, CapabilityId(CZString(u"sample-label-supported")).GetCapabilityTypeEnum());
    EXPECT_EQ(3u, CapabilityId::GetCapabilityTypes(F(2100)).size());
    // A capability id read before a row was added keeps reading the same row.
    const CapabilityId chars(F(2100), CAPTYPE_SUPPORTED_CHARS);
    const CZString& name = chars.GetUniqueName();
    CapabilityId::EnsureCapabilityIdsExistForFeature(FeatureId(F(2104)));
    EXPECT_EQ(&name, &chars.GetUniqueName());

    // A dictionary that takes no run-time rows says so.
    DataModelDictionaries::SetCapabilityDictionaryFactory(nullptr);
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
    InstallTestFeatures();
    EXPECT_THROW(CapabilityId::EnsureCapabilityIdsExistForFeature(FeatureId(F(2100))), ExceptionInvalidArgument);
}

// The capabilities manager's road with the library's own dictionaries: a
// feature declared by name is created, then its capabilities.
TEST_F(CapabilityDictionaryTest, FeaturesCreatedAtRunTimeGetTheirCapabilities) {
    auto create = [](const char* name, AV::AttributeValueEnum syntax, CS::CpssSyntaxEnum cpss) {
        return FeatureId::CreateNewFeature(
            CZString(name), syntax, DM_MODE_DOCUMENT, E_CAPSOURCE_DEVICE, RE_MAY_BE_REQUIRED, ME_ALWAYS_MUTABLE,
            SE_NOT_STATUS, ZCE_ZPIF_ALL, CDE_NOT_CODE_DRIVEN, SIDE_SAVE_IN_DEVMODE, LDE_LOAD_DEVMODE_AFFECTS,
            SSSE_ADD_TO_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_AFFECTS, SDSE_ADD_TO_DEFAULT_SETTINGS,
            LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS, DDSE_DRIVER_DEFAULTS_AFFECTS, SLPE_NOT_IN_STOCK_LIST,
            VCE_FULLY_VALIDATED, KFE_NORMAL, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME, FeatureIdList(),
            CpssSyntax(cpss), FEATURE_ANY, nullptr);
    };
    const FeatureId label = create("sample-label", AV::AVTE_STRING, CS::ECPSS_TEXT);
    CapabilityId::EnsureCapabilityIdsExistForFeature(label);
    EXPECT_EQ(label.GetFeatureEnum(), CapabilityId(CZString(u"sample-label-length")).GetFeatureEnum());
    EXPECT_EQ(3u, CapabilityId::GetCapabilityTypes(label.GetFeatureEnum()).size());

    // Device data names a feature whose capability name another feature's
    // row already has: the population goes on without that row.
    const FeatureId groups = create("media-weight-groups", AV::AVTE_INTEGER, CS::ECPSS_INTEGER);
    EXPECT_NO_THROW(CapabilityId::EnsureCapabilityIdsExistForFeature(groups));
    EXPECT_FALSE(CapabilityId::DoesCapabilityIdExist(groups, CAPTYPE_INT_RANGE));
    EXPECT_EQ(540, CapabilityId(CZString(u"media-weight-groups-supported")).GetFeatureEnum());
}

TEST_F(CapabilityDictionaryTest, LeafAndSetForms) {
    struct Case {
        CS::CpssSyntaxEnum syntax, leaf, setOf;
    };
    const Case cases[] = {
        {CS::ECPSS_INTEGER, CS::ECPSS_INTEGER, CS::ECPSS_1SETOF_INTEGER},
        {CS::ECPSS_BOOLEAN, CS::ECPSS_BOOLEAN, CS::ECPSS_1SETOF_KEYWORD},
        {CS::ECPSS_KEYWORD, CS::ECPSS_KEYWORD, CS::ECPSS_1SETOF_KEYWORD},
        {CS::ECPSS_ENUM, CS::ECPSS_ENUM, CS::ECPSS_1SETOF_ENUM},
        {CS::ECPSS_TEXT, CS::ECPSS_TEXT, CS::ECPSS_1SETOF_TEXT},
        {CS::ECPSS_NAME, CS::ECPSS_NAME, CS::ECPSS_1SETOF_NAME},
        {CS::ECPSS_URI, CS::ECPSS_URI, CS::ECPSS_1SETOF_URI},
        {CS::ECPSS_RANGE, CS::ECPSS_RANGE, CS::ECPSS_1SETOF_RANGE},
        {CS::ECPSS_MIMEMEDIA, CS::ECPSS_MIMEMEDIA, CS::ECPSS_1SETOF_MIMEMEDIA},
        {CS::ECPSS_KEYWORD_OR_NAME, CS::ECPSS_KEYWORD_OR_NAME, CS::ECPSS_1SETOF_KEYWORD_OR_NAME},
        {CS::ECPSS_COLLECTION, CS::ECPSS_COLLECTION, CS::ECPSS_1SETOF_COLLECTION},
        {CS::ECPSS_1SETOF, CS::ECPSS_1SETOF, CS::ECPSS_1SETOF_KEYWORD},
        {CS::ECPSS_1SETOF_INTEGER, CS::ECPSS_INTEGER, CS::ECPSS_1SETOF_KEYWORD},
        {CS::ECPSS_1SETOF_KEYWORD, CS::ECPSS_KEYWORD, CS::ECPSS_1SETOF_KEYWORD},
        {CS::ECPSS_1SETOF_ENUM, CS::ECPSS_ENUM, CS::ECPSS_1SETOF_KEYWORD},
        {CS::ECPSS_1SETOF_TEXT, CS::ECPSS_TEXT, CS::ECPSS_1SETOF_KEYWORD},
        {CS::ECPSS_1SETOF_RANGE, CS::ECPSS_RANGE, CS::ECPSS_1SETOF_KEYWORD},
        {CS::ECPSS_1SETOF_MIMEMEDIA, CS::ECPSS_MIMEMEDIA, CS::ECPSS_1SETOF_KEYWORD},
        {CS::ECPSS_1SETOF_COLLECTION, CS::ECPSS_COLLECTION, CS::ECPSS_1SETOF_KEYWORD},
        {static_cast<CS::CpssSyntaxEnum>(400), CS::ECPSS_KEYWORD, CS::ECPSS_1SETOF_KEYWORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.syntax));
        EXPECT_EQ(c.leaf, CpssSyntax(c.syntax).GetLeafSyntax().GetCpssSyntaxEnum());
        EXPECT_EQ(c.setOf, CpssSyntax(c.syntax).Get1setOfSyntax().GetCpssSyntaxEnum());
    }
}

}  // namespace

}  // namespace capability_dictionary_test
