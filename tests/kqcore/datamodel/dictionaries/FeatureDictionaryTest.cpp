/*
 * Checks a dictionary of numbered features against counts, codes and names stated here. Fixture
 * tests look at a dictionary of their own, first by number and then by name, and most compare row
 * addresses to show that both ways reach one stored row. The thread tests go through FeatureId
 * instead, which uses the dictionary belonging to the calling thread. The name index is built when
 * a name is first asked for, so tests that check its state must keep to lookups by number until
 * then. Run-time additions and in-place changes come after the checks of the fixed table.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "utilities/ground/Exceptions.h"
#include "datamodel/datamodeldll/dictionaries/FeatureDictionary.h"
#include "datamodel/datamodeldll/dictionaries/FeatureDictionaryEntry.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "tests/support/TestSupport.h"
#include "platform/process/WinThread.h"

namespace feature_dictionary_test {

namespace {

using namespace DataModelIds;
using AV = AttributeValue;
using kqtest::N;

// Lets the tests use plain numbers, including ones that have no row, such as 0 or 99999.
tagFeatureEnum F(int n) { return static_cast<tagFeatureEnum>(n); }

// Numbers are below this one, run-time ones aside.
const int kNumberBound = 3000;

// The rows in number order.
std::vector<const FeatureDictionaryEntry*> AllRows(const FeatureDictionary& d) {
    // The scan asks by number, so it leaves the name index unbuilt. The pointers lead into the
    // dictionary's own rows and are good only while that dictionary lives.
    std::vector<const FeatureDictionaryEntry*> rows;
    for (int n = 0; n < kNumberBound; ++n)
        if (d.Exists(F(n))) rows.push_back(&d.GetFeatureEntryRef(F(n)));
    return rows;
}

// The twenty property values of a code such as 10.312.82.1111111.121.321:
// each digit added to its column's base.
std::vector<int> DecodeProperties(const std::string& code) {
    // The column is the count of digits decoded so far, so dots take no column and a code may hold
    // no more than twenty digits. The bases are distinct multiples of ten, so values of different
    // columns cannot coincide. In 10.312.82 the digits give 1, 110, 23, 11, 32, 48 and 52.
    static const int bases[] = {0, 110, 20, 10, 30, 40, 50, 60, 70, 80, 90, 140, 150, 170, 180, 190, 100, 130, 210, 220};
    std::vector<int> values;
    for (char c : code)
        if (c != '.') values.push_back(bases[values.size()] + (c - '0'));
    return values;
}

// Walks the columns in PropertyEnum order, which must match the digit order of the codes for the
// comparison with DecodeProperties to hold.
std::vector<int> PropertiesOf(const FeatureDictionaryRow& row) {
    std::vector<int> values;
    for (int p = 0; p < FeatureDictionaryRow::PROP_COUNT; ++p)
        values.push_back(row.GetProperty(static_cast<FeatureDictionaryRow::PropertyEnum>(p)));
    return values;
}

// GoogleTest constructs the fixture anew for each test, so rows changed or added in one test do
// not reach another, and each test starts with the name index unbuilt.
class FeatureDictionaryTest : public ::testing::Test {
protected:
    FeatureDictionary dictionary;
};

TEST_F(FeatureDictionaryTest, HoldsEveryNumberOnceAsRowOrAsDeprecated) {
    // The two totals close the table: 773 + 153 = 926, which is the 925 numbers from 1 to 925 plus
    // 2329. As no number may be in both groups, 0 and the remaining numbers below the bound must
    // be in neither.
    int rows = 0, deprecated = 0;
    for (int n = 0; n < kNumberBound; ++n) {
        const bool row = dictionary.Exists(F(n)), retired = dictionary.IsDeprecatedFeature(F(n));
        EXPECT_FALSE(row && retired) << n;
        if (n >= 1 && n <= 925) {
            EXPECT_TRUE(row || retired) << n;
        }
        // A bool adds as 0 or 1, so this counts the numbers that have a row.
        rows += row;
        deprecated += retired;
    }
    EXPECT_EQ(rows, 773);
    EXPECT_EQ(deprecated, 153);
    EXPECT_TRUE(dictionary.Exists(F(2329)));
    for (int n : {1, 7, 12, 14, 310, 851}) EXPECT_TRUE(dictionary.IsDeprecatedFeature(F(n))) << n;
    // Not deprecated covers two cases: numbers that have a row, such as 2 and 925, and numbers the
    // dictionary does not know, such as 926 and 100000.
    for (int n : {2, 803, 925, 926, 2329, 100000}) EXPECT_FALSE(dictionary.IsDeprecatedFeature(F(n))) << n;
    EXPECT_FALSE(dictionary.IsFeatureNameIndexBuilt());  // only numbers were asked for
}

TEST_F(FeatureDictionaryTest, ColumnsHoldTheStatedNumberOfRowsPerValue) {
    // Per column: value -> number of rows.
    const std::map<int, int> stated[FeatureDictionaryRow::PROP_COUNT] = {
        {{1, 615}, {2, 120}, {3, 38}},
        {{110, 363}, {111, 410}},
        {{21, 218}, {22, 168}, {23, 387}},
        {{11, 495}, {12, 57}, {13, 221}},
        {{31, 113}, {32, 660}},
        {{41, 544}, {42, 5}, {45, 6}, {47, 1}, {48, 217}},
        {{51, 26}, {52, 747}},
        {{61, 352}, {62, 421}},
        {{71, 335}, {72, 438}},
        {{81, 360}, {82, 413}},
        {{91, 345}, {92, 428}},
        {{141, 510}, {142, 263}},
        {{151, 495}, {152, 278}},
        {{171, 430}, {172, 343}},
        {{181, 750}, {182, 1}, {184, 2}, {185, 19}, {186, 1}},
        {{191, 21}, {192, 603}, {194, 67}, {195, 82}},
        {{101, 772}, {103, 1}},
        {{131, 638}, {133, 68}, {134, 67}},
        {{211, 638}, {212, 120}, {213, 15}},
        {{221, 657}, {222, 116}},
    };
    // Operator[] starts a new value at 0, so a value missing from the stated lists still gets an
    // entry and makes the whole-map comparison fail. Each stated column adds up to the 773 rows,
    // for example 615 + 120 + 38.
    std::map<int, int> counted[FeatureDictionaryRow::PROP_COUNT];
    std::map<std::pair<int, int>, int> pairs;
    int listRows = 0, sharing = 0;
    for (const FeatureDictionaryEntry* row : AllRows(dictionary)) {
        for (int p = 0; p < FeatureDictionaryRow::PROP_COUNT; ++p) ++counted[p][PropertiesOf(*row)[p]];
        // Syntax and cpss syntax are counted as a pair because one does not settle the other:
        // syntax 2 occurs with 403, 415, 406 and several more.
        ++pairs[{row->GetSyntax(), row->GetCpssSyntax().GetCpssSyntaxEnum()}];
        listRows += row->GetUniqueSyntax() == AV::AVTE_LISTOFVALUES;
        // An empty list means that the row shares its values with no feature. Such rows are left
        // out of the sharing count, and the other rows may have only one of four list lengths.
        const unsigned same = row->GetFeaturesWithSameValues().GetNumberOfFeatures();
        if (same > 0) {
            ++sharing;
            EXPECT_TRUE(same == 1 || same == 2 || same == 7 || same == 15) << row->GetFeatureEnum();
        }
        // Holds for the rows of the fixed table. A row added at run time can have a display string
        // that differs from its name.
        EXPECT_EQ(row->GetDisplayString(), row->GetFeatureLeafName()) << row->GetFeatureEnum();
    }
    for (int p = 0; p < FeatureDictionaryRow::PROP_COUNT; ++p) EXPECT_EQ(counted[p], stated[p]) << "column " << p;
    const std::map<std::pair<int, int>, int> statedPairs = {
        {{2, 403}, 240}, {{12, 416}, 109}, {{6, 402}, 78}, {{3, 401}, 75}, {{2, 415}, 62}, {{5, 406}, 54},
        {{5, 405}, 46},  {{12, 432}, 26},  {{2, 406}, 13}, {{4, 413}, 11}, {{5, 407}, 11}, {{2, 419}, 6},
        {{14, 412}, 6},  {{13, 411}, 5},   {{2, 404}, 5},  {{2, 409}, 4},  {{7, 424}, 4},  {{2, 407}, 4},
        {{2, 431}, 3},   {{5, 423}, 2},    {{3, 418}, 2},  {{2, 401}, 2},  {{2, 421}, 2},  {{10, 410}, 1},
        {{2, 420}, 1},   {{5, 419}, 1}};
    EXPECT_EQ(pairs, statedPairs);
    EXPECT_EQ(listRows, 43);
    EXPECT_EQ(sharing, 71);
}

// Where the column counts would miss two rows with swapped values, this pins whole rows. Each code
// spells out the twenty properties, one digit per column, and the keyword is the row's unique
// name.
TEST_F(FeatureDictionaryTest, HandPickedRowsHoldTheirColumns) {
    struct Case {
        int number;
        const char* keyword;
        int syntax, cpss;
        const char* code;
    } cases[] = {
        {2, "zdrv-job", 12, 416, "10.312.82.1111111.121.321"},
        {43, "copies", 3, 401, "10.312.82.1111111.121.112"},
        {236, "document-format", 2, 409, "10.322.22.2222222.121.112"},
        {163, "media-key", 2, 415, "10.312.72.1111111.521.111"},
        {567, "media-col-database", 12, 432, "11.212.12.2222222.651.321"},
        {722, "zdrv-use-1st-gen-constraint-engine", 6, 402, "30.212.12.2222222.113.111"},
        {911, "host-address-col", 12, 432, "30.332.52.1222222.121.321"},
        {912, "host-address-col-context", 12, 416, "30.232.52.1222222.141.421"},
        {705, "zdrv-watermark-col-context", 12, 416, "11.232.12.2222112.141.421"},
        {915, "web-link-user-restrictions", 5, 407, "11.311.12.2222222.151.111"},
        {2329, "zdrv-priv-ui-job-accounting-user-id-edit", 2, 403, "20.332.12.2222222.121.111"},
    };
    for (const Case& c : cases) {
        const FeatureDictionaryEntry& row = dictionary.GetFeatureEntryRef(F(c.number));
        EXPECT_EQ(N(row.GetUniqueName().c_str()), c.keyword) << c.number;
        // Compares addresses, not contents: the name lookup must lead to the same stored object as
        // the number lookup.
        EXPECT_EQ(&dictionary.GetFeatureEntryRef(CZString(c.keyword)), &row) << c.keyword;
        EXPECT_EQ(row.GetSyntax(), c.syntax) << c.keyword;
        EXPECT_EQ(row.GetCpssSyntax().GetCpssSyntaxEnum(), c.cpss) << c.keyword;
        EXPECT_EQ(PropertiesOf(row), DecodeProperties(c.code)) << c.keyword;
    }
    // The typed accessors read the same columns.
    const FeatureDictionaryEntry& engine = dictionary.GetFeatureEntryRef(F(722));
    // The three rows used here each hold a value that the column counts give to one row alone: 103
    // for 722, 186 for 567 and 47 for 163.
    EXPECT_EQ(engine.GetKindOfFeatureEnum(), KFE_STATE_ONLY);
    EXPECT_EQ(engine.GetValidateCapabilitiesEnum(), VCE_NOT_VALIDATED);
    EXPECT_EQ(engine.GetMode(), DM_MODE_DOC_AND_DEVICE);
    EXPECT_EQ(dictionary.GetFeatureEntryRef(F(567)).GetStockListParticipateEnum(),
              SLPE_IN_STOCK_LIST_PRINTER_OR_ANY_IF_PARENT);
    EXPECT_EQ(dictionary.GetFeatureEntryRef(F(163)).GetZpifCapableEnum(), ZCE_ZPIF_EXPORT_AND_IMPORT);
}

// For a list row, the syntax is that of one element while the unique syntax is that of the list.
// Row 60 is thus a range of integers by the first and a list of values by the second. Row 730 is
// both a list entry and nested in 728, so the two traits are checked separately.
TEST_F(FeatureDictionaryTest, ListAndNestedRowsHaveTheirIds) {
    struct Case {
        int number;
        const char* leafName;
        AV::AttributeValueEnum syntax, uniqueSyntax;
        int parent;  // 0: none
        bool listEntry;
    } cases[] = {
        {60, "value", AV::AVTE_RANGEOFINTEGER, AV::AVTE_LISTOFVALUES, 0, true},
        {144, "value", AV::AVTE_OPTION, AV::AVTE_LISTOFVALUES, 0, true},
        {377, "recipients-col", AV::AVTE_LISTOFATTRIBUTES, AV::AVTE_LISTOFVALUES, 0, true},
        {383, "recipient-email-address", AV::AVTE_STRING, AV::AVTE_LISTOFVALUES, 0, true},
        {729, "natural-language-adjustment-version", AV::AVTE_OPTION, AV::AVTE_OPTION, 728, false},
        {730, "value", AV::AVTE_STRING, AV::AVTE_LISTOFVALUES, 728, true},
        {911, "host-address-col", AV::AVTE_LISTOFATTRIBUTES, AV::AVTE_LISTOFATTRIBUTES, 0, false},
    };
    for (const Case& c : cases) {
        const FeatureDictionaryEntry& row = dictionary.GetFeatureEntryRef(F(c.number));
        EXPECT_EQ(row.GetFeatureEnum(), c.number);
        EXPECT_EQ(N(row.GetFeatureLeafName().c_str()), c.leafName) << c.number;
        EXPECT_EQ(row.GetSyntax(), c.syntax) << c.number;
        EXPECT_EQ(row.GetUniqueSyntax(), c.uniqueSyntax) << c.number;
        EXPECT_EQ(row.GetNestedAttributeId().GetAttributeId().GetAttributeIdType() == AttributeId::AIDE_LISTITEM,
                  c.listEntry)
            << c.number;
        const FeatureId feature(F(c.number));
        // The returned pointer is null for a feature without a parent, which the next line turns
        // into the 0 used in the cases.
        std::unique_ptr<FeatureId> parent = feature.GetParentFeature();
        EXPECT_EQ(parent ? parent->GetFeatureEnum() : 0, c.parent) << c.number;
        EXPECT_EQ(feature.GetUniqueSyntax(), c.uniqueSyntax) << c.number;
    }
    // The name that finds a list row is its unique name, not its leaf name: row 60 has the leaf
    // name "value" but is found as "page-ranges".
    const FeatureDictionaryEntry& pageRanges = dictionary.GetFeatureEntryRef(CZString(u"page-ranges"));
    EXPECT_EQ(pageRanges.GetFeatureEnum(), 60);
    EXPECT_EQ(pageRanges.GetCpssSyntax().GetCpssSyntaxEnum(), CpssSyntax::ECPSS_1SETOF_RANGE);
    EXPECT_EQ(N(pageRanges.GetUniqueName().c_str()), "page-ranges");
    // A list row's component is the feature itself; 730 sits in the collection first.
    ASSERT_EQ(dictionary.GetFeatureEntryRef(F(730)).GetComponents().size(), 2u);
    EXPECT_EQ(dictionary.GetFeatureEntryRef(F(730)).GetComponents()[0].GetRole(),
              NestedAttributeIdComponent::ROLE_COLLECTION);
    // Rows 60, 144 and 730 share this leaf name, so it could not identify one row and is no key.
    EXPECT_FALSE(dictionary.Exists(CZString(u"value")));
}

TEST_F(FeatureDictionaryTest, NameIndexKeysEveryUniqueNameAndEveryNameForDefaults) {
    int keys = 0;
    for (const FeatureDictionaryEntry* row : AllRows(dictionary)) {
        ASSERT_EQ(&dictionary.GetFeatureEntryRef(row->GetUniqueName()), row);
        ++keys;
        // The name is built by hand here, so the dictionary's own "-default" key is checked
        // against an independent spelling of it.
        const CZString defaults = row->GetUniqueName() + u"-default";
        const bool hasDefaultsName = row->GetDefaultNameEnum() == DNE_XXX_DEFAULT_NAME;
        // Checked in both directions: the key must exist for rows with this default-name kind and
        // must be absent for the others, whose name for defaults falls back to the unique name.
        EXPECT_EQ(dictionary.Exists(defaults), hasDefaultsName) << N(defaults.c_str());
        if (hasDefaultsName) {
            EXPECT_EQ(&dictionary.GetFeatureEntryRef(defaults), row);
            EXPECT_EQ(row->GetUniqueNameForDefaults(), defaults);
            ++keys;
        } else {
            EXPECT_EQ(row->GetUniqueNameForDefaults(), row->GetUniqueName());
        }
    }
    EXPECT_TRUE(dictionary.IsFeatureNameIndexBuilt());
    // 773 unique names plus the 116 rows whose last column is 222 give 889 keys.
    EXPECT_EQ(keys, 889);
    EXPECT_EQ(&dictionary.GetFeatureEntryRef(CZString(u"copies-default")),
              &dictionary.GetFeatureEntryRef(CZString(u"copies")));
    EXPECT_FALSE(dictionary.Exists(CZString(u"media-size-default")));
    // Names match case-sensitively, so the capital letter makes this an unknown key.
    EXPECT_FALSE(dictionary.Exists(CZString(u"Copies")));
}

TEST_F(FeatureDictionaryTest, UnknownNumbersAndNamesFailAsLookUpsOfAbsentKeys) {
    // Numbers 1 and 7 are deprecated and still fail like numbers that were never used: being
    // deprecated does not make a row available.
    for (int n : {0, 1, 7, 926, 2000, 99999}) {
        EXPECT_FALSE(dictionary.Exists(F(n))) << n;
        EXPECT_EQ(dictionary.FindFeature(F(n)), nullptr) << n;
        EXPECT_THROW(dictionary.GetFeatureEntryRef(F(n)), ExceptionUnknownKeyRequest) << n;
    }
    // Names are matched exactly: an empty name, other case or a trailing space is not tidied up
    // into a match.
    for (const char16_t* name : {u"", u"no-such-feature", u"COPIES", u"copies ", u"media-size-default"}) {
        EXPECT_FALSE(dictionary.Exists(CZString(name))) << N(name);
        EXPECT_EQ(dictionary.FindFeature(CZString(name)), nullptr) << N(name);
        EXPECT_THROW(dictionary.GetFeatureEntryRef(CZString(name)), ExceptionUnknownKeyRequest) << N(name);
    }
}

// Through FeatureId and the calling thread's storage: the library installs
// this dictionary for every thread.
TEST(FeatureDictionaryThreadTest, IdsReachTheThreadsOwnDictionary) {
    // An id made from a name is looked up while it is constructed, which is why the unknown name
    // further down throws without a further call.
    const FeatureId copies(CZString(u"copies"));
    EXPECT_EQ(copies.GetFeatureEnum(), 43);
    EXPECT_EQ(copies.GetSyntax(), AV::AVTE_INTEGER);
    EXPECT_EQ(copies.GetDefaultNameEnum(), DNE_XXX_DEFAULT_NAME);
    EXPECT_EQ(FeatureId(CZString(u"copies-default")).GetFeatureEnum(), 43);
    EXPECT_THROW(FeatureId(CZString(u"no-such-feature")), ExceptionUnknownKeyRequest);
    EXPECT_THROW(FeatureId(F(1)).GetSyntax(), ExceptionUnknownKeyRequest);
    EXPECT_TRUE(FeatureId::IsDeprecatedFeature(F(1)));
    EXPECT_FALSE(FeatureId::IsDeprecatedFeature(F(2329)));

    // The accessor returns the interface, and the cast reaches the members that only the concrete
    // class offers. It gives null for another implementation, so the assertion has to stand before
    // the first use of the pointer.
    const auto* own = dynamic_cast<const FeatureDictionary*>(&DataModelDictionaries::GetFeatureDictionary());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetThreadIdAtCreation(), GetCurrentThreadId());
    // The starting values are ones that fail the checks below: the two ids differ and both flags
    // have the wrong state. If the thread finds no dictionary of the expected type, the test fails
    // instead of passing by default.
    unsigned long otherThread = 0, otherCreator = 1;
    bool otherIsOwn = false, otherBuiltNameIndex = true;
    // The thread writes to locals captured by reference. Joining at once keeps them alive for as
    // long as it runs and makes its results visible before they are checked.
    std::thread([&] {
        otherThread = GetCurrentThreadId();
        // Must be asked for inside the thread, since the answer depends on which thread calls.
        const FeatureDictionaryInterface& d = DataModelDictionaries::GetFeatureDictionary();
        const auto* theirs = dynamic_cast<const FeatureDictionary*>(&d);
        otherIsOwn = theirs != nullptr && theirs != own;
        if (theirs) {
            otherCreator = theirs->GetThreadIdAtCreation();
            FeatureId(F(43)).GetSyntax();  // by number only
            otherBuiltNameIndex = theirs->IsFeatureNameIndexBuilt();
        }
    }).join();
    EXPECT_TRUE(otherIsOwn);
    EXPECT_EQ(otherCreator, otherThread);
    EXPECT_FALSE(otherBuiltNameIndex);
}

TEST_F(FeatureDictionaryTest, ContextTwinsPairWithTheirCollections) {
    int twins = 0;
    for (const FeatureDictionaryEntry* row : AllRows(dictionary)) {
        if (row->GetParentFeatureTypeEnum() != PFE_CONTEXT_PARENT) continue;
        const CZString twinName = row->GetUniqueName() + u"-context";
        // The one context parent without a twin. It is skipped before the count, which is why 67
        // twins stand against the 68 rows with value 133 in the column counts.
        if (row->GetFeatureEnum() == FEATURE_JOB_LEVEL) {
            EXPECT_FALSE(dictionary.Exists(twinName));
            continue;
        }
        // Has to stop the test on failure, because the reference lookup below throws for an
        // unknown name.
        ASSERT_TRUE(dictionary.Exists(twinName)) << N(twinName.c_str());
        const FeatureDictionaryEntry& twin = dictionary.GetFeatureEntryRef(twinName);
        EXPECT_EQ(twin.GetParentFeatureTypeEnum(), PFE_CPSS_CONTEXT_PARENT);
        EXPECT_EQ(twin.GetManagedParentTypeEnum(), MPE_UNMANAGED_PARENT);
        EXPECT_EQ(twin.GetSyntax(), AV::AVTE_LISTOFATTRIBUTES);
        EXPECT_EQ(twin.GetCpssSyntax().GetCpssSyntaxEnum(), CpssSyntax::ECPSS_COLLECTION);
        ++twins;
    }
    EXPECT_EQ(twins, 67);

    // Goes from the collection to its twin and back again through FeatureId, arriving at 210, the
    // number of media-col.
    std::unique_ptr<FeatureId> twin = FeatureId(CZString(u"media-col")).TryToGetCorrespondingContextFeature();
    ASSERT_TRUE(twin);
    EXPECT_EQ(N(twin->GetUniqueName().c_str()), "media-col-context");
    EXPECT_EQ(twin->TryToGetParentFeatureCorrespondingToThisContextFeature()->GetFeatureEnum(), 210);
    EXPECT_FALSE(FeatureId(F(FEATURE_JOB_LEVEL)).TryToGetCorrespondingContextFeature());
    // The ending "-context" alone does not make a twin: this feature is not a parent, so no
    // collection is found for it.
    const FeatureId saveContext(CZString(u"save-context"));
    EXPECT_EQ(saveContext.GetParentFeatureTypeEnum(), PFE_NOT_A_PARENT);
    EXPECT_FALSE(saveContext.TryToGetParentFeatureCorrespondingToThisContextFeature());
}

// Comparing vectors checks order as well as content. The lists are not mirrored between rows
// either: 854 names 191, but 191 does not name 854.
TEST_F(FeatureDictionaryTest, FeaturesWithTheSameValuesKeepTheirListOrder) {
    struct Case {
        int number;
        std::vector<int> same;
    } cases[] = {
        {91, {92, 93}},
        {470, {470, 8}},  // the row's own number included
        {8, {470, 8}},
        {191, {193, 803, 710, 162, 163, 177, 573}},
        {854, {191, 162, 163, 177, 573, 193, 803}},
        {143, {129, 130, 131, 693, 694, 123, 124, 125, 293, 294, 295, 128, 127, 126, 673}},
        {43, {}},
    };
    for (const Case& c : cases) {
        const FeatureIdList& list = dictionary.GetFeatureEntryRef(F(c.number)).GetFeaturesWithSameValues();
        std::vector<int> got;
        for (unsigned i = 0; i < list.GetNumberOfFeatures(); ++i) got.push_back(list.GetFeature(i).GetFeatureEnum());
        EXPECT_EQ(got, c.same) << c.number;
    }
}

TEST_F(FeatureDictionaryTest, ChangeNonKeyValuesWritesTheStoredRowInPlaceOrReturnsAnUnknownRow) {
    // Held across the change on purpose: the row must be rewritten where it lies, so that
    // references taken earlier and the name lookup still lead to it.
    const FeatureDictionaryEntry& stored = dictionary.GetFeatureEntryRef(F(43));
    FeatureDictionaryEntry changed(stored);
    changed.SetFeaturesWithSameValues(FeatureIdList(F(79)));
    const FeatureDictionaryEntry& result = dictionary.ChangeNonKeyValuesInEntry(changed, changed);
    EXPECT_EQ(&result, &stored);
    EXPECT_EQ(stored.GetFeaturesWithSameValues(), FeatureIdList(F(79)));
    EXPECT_EQ(&dictionary.GetFeatureEntryRef(CZString(u"copies")), &stored);

    // Number 1500 has no row, so there is nothing stored to change.
    FeatureDictionaryEntry stranger(NestedAttributeId(F(1500)), AV::AVTE_INTEGER, DM_MODE_DOCUMENT, E_CAPSOURCE_OTHER,
                                    RE_NEVER_REQUIRED, ME_ALWAYS_MUTABLE, SE_NOT_STATUS, ZCE_ZPIF_NONE,
                                    CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES,
                                    SSSE_OMIT_FROM_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES,
                                    SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES,
                                    DDSE_DRIVER_DEFAULTS_IGNORES, SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED,
                                    KFE_NORMAL, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME,
                                    FeatureIdList(), CpssSyntax(CpssSyntax::ECPSS_INTEGER), CZString(u"stranger"));
    // The copy taken beforehand shows that the unknown row comes back unwritten, although new
    // values were passed along with it. The row is not added to the dictionary either.
    const FeatureDictionaryEntry before(stranger);
    EXPECT_EQ(&dictionary.ChangeNonKeyValuesInEntry(stranger, changed), &stranger);
    EXPECT_TRUE(stranger == before);
    EXPECT_FALSE(dictionary.Exists(F(1500)));
}

TEST_F(FeatureDictionaryTest, RowsAddedAtRunTimeAreFoundAndRepeatsRefused) {
    NewFeatureRow row;
    row.feature = F(1900);
    row.syntax = AV::AVTE_OPTION;
    // Sets each column to 0 before the two that matter here. The default-name column is what makes
    // the row answer to "made-at-run-time-default" as well.
    for (int& p : row.properties) p = 0;
    row.properties[FeatureDictionaryRow::PROP_PARENT_FEATURE] = PFE_NOT_A_PARENT;
    row.properties[FeatureDictionaryRow::PROP_DEFAULT_NAME] = DNE_XXX_DEFAULT_NAME;
    row.featuresWithSameValues = {F(91)};
    row.cpssSyntax = CpssSyntax(CpssSyntax::ECPSS_KEYWORD);
    row.name = u"made-at-run-time";
    row.displayString = u"Made at run time";
    // Returns the stored row itself, as the equal addresses from both lookups show.
    const FeatureDictionaryRow& added = dictionary.AddNewEntry(row);
    EXPECT_EQ(dictionary.FindFeature(F(1900)), &added);
    EXPECT_EQ(dictionary.FindFeature(CZString(u"made-at-run-time-default")), &added);
    EXPECT_EQ(N(added.GetDisplayString().c_str()), "Made at run time");

    // Taken before the change so that a row replaced by a new object would be noticed. Row 91
    // starts with 92 and 93, so the added feature becomes the third, at index 2.
    const FeatureDictionaryRow* halftone = dictionary.FindFeature(F(91));
    dictionary.AddFeatureWithSameValues(F(91), F(1900));
    EXPECT_EQ(dictionary.FindFeature(F(91)), halftone);  // changed in place
    EXPECT_EQ(halftone->GetFeaturesWithSameValues().GetNumberOfFeatures(), 3u);
    EXPECT_EQ(halftone->GetFeaturesWithSameValues().GetFeature(2).GetFeatureEnum(), 1900);

    // Number and name must each be new. This row repeats only the number 1900, and the next one
    // repeats only a name that belongs to the fixed table.
    NewFeatureRow sameNumber = row;
    sameNumber.name = u"another-name";
    EXPECT_THROW(dictionary.AddNewEntry(sameNumber), ExceptionDuplicateDictionaryIndexEntry);
    NewFeatureRow sameName = row;
    sameName.feature = F(1901);
    sameName.name = u"copies";
    EXPECT_THROW(dictionary.AddNewEntry(sameName), ExceptionDuplicateDictionaryIndexEntry);
    // A row refused for its name must not stay behind under its new number.
    EXPECT_FALSE(dictionary.Exists(F(1901)));
    EXPECT_THROW(dictionary.AddFeatureWithSameValues(F(1901), F(43)), ExceptionUnknownKeyRequest);
}

TEST_F(FeatureDictionaryTest, EntryKeepsItsNameForDefaultsAndCopiesEveryField) {
    const FeatureDictionaryEntry& mediaSize = dictionary.GetFeatureEntryRef(F(164));
    // Copied before the name for defaults is first asked for, so that a name stored by that call
    // would show up as a difference.
    const FeatureDictionaryEntry untouched(mediaSize);
    EXPECT_EQ(N(mediaSize.GetUniqueNameForDefaults().c_str()), "media-size");
    EXPECT_TRUE(mediaSize == untouched);  // nothing stored for default name 221

    const FeatureDictionaryEntry& copies = dictionary.GetFeatureEntryRef(F(43));
    // This copy has to be made before the next line, because the first call stores the built name
    // in the row even through a const reference. Equality includes that stored name, so the early
    // copy then differs from the row.
    FeatureDictionaryEntry early(copies);
    EXPECT_EQ(N(copies.GetUniqueNameForDefaults().c_str()), "copies-default");
    // The same address twice shows that the name is kept and not built again for each call.
    EXPECT_EQ(&copies.GetUniqueNameForDefaults(), &copies.GetUniqueNameForDefaults());
    EXPECT_FALSE(copies == early);  // the name is kept in the row
    // A copy made after the call carries the stored name along, and so does the assignment to the
    // early copy below.
    FeatureDictionaryEntry late(copies);
    EXPECT_TRUE(late == copies);
    early = late;
    EXPECT_TRUE(early == copies);
    // Assigning through an alias makes this a self-assignment, which must leave the fields and the
    // stored name intact.
    FeatureDictionaryEntry& self = late;
    late = self;
    EXPECT_TRUE(late == copies);
    EXPECT_EQ(N(late.GetUniqueNameForDefaults().c_str()), "copies-default");
}

TEST(FeatureDictionaryThreadTest, FeaturesCreatedAtRunTimeJoinTheTable) {
    // Varies just the name and the parent type. No fixture is involved: the rows go in through
    // FeatureId and are found again the same way.
    auto create = [](const char16_t* name, ParentFeatureEnum parentType) {
        return FeatureId::CreateNewFeature(
            CZString(name), AV::AVTE_LISTOFATTRIBUTES, DM_MODE_DOCUMENT, E_CAPSOURCE_OTHER, RE_MAY_BE_REQUIRED,
            ME_ALWAYS_MUTABLE, SE_NOT_STATUS, ZCE_ZPIF_NONE, CDE_NOT_CODE_DRIVEN, SIDE_SAVE_IN_DEVMODE,
            LDE_LOAD_DEVMODE_AFFECTS, SSSE_ADD_TO_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_AFFECTS,
            SDSE_ADD_TO_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS, DDSE_DRIVER_DEFAULTS_AFFECTS,
            SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED, KFE_NORMAL, parentType, MPE_UNMANAGED_PARENT,
            DNE_NO_DEFAULT_NAME, FeatureIdList(), CpssSyntax(CpssSyntax::ECPSS_COLLECTION), FEATURE_ANY, nullptr);
    };
    const FeatureId created = create(u"zdrv-made-col", PFE_CONTEXT_PARENT);
    // The new number lies above the range 1 to 925 that the fixed table takes up with its rows and
    // deprecated numbers.
    EXPECT_GT(created.GetFeatureEnum(), 925);
    EXPECT_EQ(FeatureId(CZString(u"zdrv-made-col")).GetFeatureEnum(), created.GetFeatureEnum());
    // Only the collection was created explicitly, yet its twin can be had, because the parent type
    // marks it as a context parent.
    std::unique_ptr<FeatureId> twin = created.TryToGetCorrespondingContextFeature();
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->GetParentFeatureTypeEnum(), PFE_CPSS_CONTEXT_PARENT);
    EXPECT_THROW(create(u"copies", PFE_NOT_A_PARENT), ExceptionDuplicateDictionaryIndexEntry);
    // The refused creation must leave the name with its first owner.
    EXPECT_EQ(FeatureId(CZString(u"copies")).GetFeatureEnum(), 43);
}

}  // namespace

}  // namespace feature_dictionary_test
