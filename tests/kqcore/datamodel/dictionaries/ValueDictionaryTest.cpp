#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "utilities/ground/Exceptions.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "tests/kqcore/SmallDictionaries.h"
#include "datamodel/datamodeldll/dictionaries/ValueDictionary.h"
#include "datamodel/attributes/ValueId.h"

namespace value_dictionary_test {

using namespace DataModelIds;

namespace {

tagFeatureEnum F(int number) { return static_cast<tagFeatureEnum>(number); }
tagValueEnum V(int number) { return static_cast<tagValueEnum>(number); }

std::string Text(const CZString& text) {
    std::string out;
    for (const WCHAR* p = text.c_str(); *p; ++p) out += static_cast<char>(*p);
    return out;
}

std::vector<int> Features(const ValueDictionaryEntry& row) {
    std::vector<int> out;
    const FeatureIdList& list = row.GetAssociatedFeatures();
    for (unsigned i = 0; i < list.GetNumberOfFeatures(); ++i) out.push_back(list.GetFeature(i).GetFeatureEnum());
    return out;
}

// A feature number that no table uses.
const int kNewFeature = 2400;

// Built once per test process; the tests of this fixture only read it.
class ValueDictionaryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dictionary = new ValueDictionary(); }
    static void TearDownTestSuite() {
        delete s_dictionary;
        s_dictionary = nullptr;
    }
    static const ValueDictionary& D() { return *s_dictionary; }
    static ValueDictionary* s_dictionary;
};
ValueDictionary* ValueDictionaryTest::s_dictionary = nullptr;

TEST_F(ValueDictionaryTest, HoldsTheStatedNumbersKeysAndKinds) {
    int rows = 0, kindThree = 0, widest = 0;
    for (int v = 5001; v <= 10145; ++v) {
        if (!D().Exists(V(v))) continue;
        const ValueDictionaryEntry& row = D().GetValueEntryRef(V(v));
        ++rows;
        EXPECT_EQ(row.GetValueEnum(), v);
        EXPECT_EQ(Text(row.GetDisplayString()), Text(row.GetKeyword())) << v;
        EXPECT_GT(row.GetAssociatedFeatures().GetNumberOfFeatures(), 0u) << v;
        widest = std::max<int>(widest, row.GetAssociatedFeatures().GetNumberOfFeatures());
        if (row.GetSyntax() == AttributeValue::AVTE_INTEGER) ++kindThree;
        else EXPECT_EQ(row.GetSyntax(), AttributeValue::AVTE_OPTION) << v;
        for (int f : Features(row)) EXPECT_EQ(&D().GetValueEntryRef(F(f), row.GetKeyword()), &row) << v;
    }
    EXPECT_EQ(rows, 1893);
    EXPECT_EQ(kindThree, 2);
    EXPECT_EQ(widest, 16);
    EXPECT_TRUE(D().Exists(V(5001)));
    EXPECT_TRUE(D().Exists(V(10145)));
    EXPECT_FALSE(D().Exists(V(10146)));
    EXPECT_FALSE(D().Exists(V(5000)));

    unsigned keys = 0, features = 0;
    for (int f = 1; f <= 2400; ++f) {
        unsigned n = D().NumberOfEntries(F(f));
        keys += n;
        if (n) ++features;
        EXPECT_EQ(D().AnyExist(F(f)), n != 0);
    }
    EXPECT_EQ(keys, 6600u);
    EXPECT_EQ(features, 327u);
}

TEST_F(ValueDictionaryTest, FeaturesHaveTheirStatedNumbersOfValues) {
    const std::map<int, unsigned> counts = {
        {162, 452}, {163, 452}, {177, 452}, {573, 452}, {191, 452}, {193, 452}, {803, 452}, {710, 452},
        {1, 1},     {144, 45},  {321, 4},   {323, 10},  {324, 3},   {262, 22},  {268, 18},  {237, 3},
        {432, 3},   {910, 39},  {889, 17},  {892, 4},   {123, 60},  {143, 60},  {263, 70},  {860, 27},
        {279, 21},  {574, 6},   {285, 5},   {489, 3},   {418, 3},   {419, 2},   {750, 2},   {344, 2},
        {8, 9},     {619, 9},   {854, 3},   {541, 1},   {2256, 3},  {2292, 2},  {174, 23},  {175, 73},
    };
    for (const auto& c : counts) EXPECT_EQ(D().NumberOfEntries(F(c.first)), c.second) << c.first;
    EXPECT_EQ(D().NumberOfEntries(F(kNewFeature)), 0u);
}

TEST_F(ValueDictionaryTest, KeywordsResolveWithinTheirFeatureOnly) {
    struct Case {
        int feature;
        const char* keyword;
        int value;  // 0: no such value
    };
    const Case cases[] = {
        {1, "unspecified", 5001},
        {196, "jammed", 7562},
        {196, "Jammed", 0},
        {45, "collated", 5410},
        {6, "collated", 5410},
        {168, "na-letter", 6430},
        {374, "na-letter", 6430},
        {162, "na-letter", 9189},
        {174, "custom1", 6764},
        {175, "custom1", 6840},
        {859, "stationery", 6800},
        {162, "stationery", 9148},
        {175, "plain", 0},
        {191, "1", 7120},
        {191, "7", 0},
        {710, "tray-1", 7153},
        {139, "top", 6381},
        {193, "is-designated-long-envelope", 8932},
        {193, "iso-designated-long-envelope", 0},
        {162, "isa-a0xsynchro-white", 9108},
        {162, "a-white", 8997},
        {163, "auto-synchro-translucent", 9131},
        {177, "a", 9217},
        {890, "oader-jam", 9995},
        {889, "none", 9969},
        {910, "none", 10026},
        {890, "none", 0},
        {2256, "ms-landscape", 5011},
        {30, "ms-on", 5221},
        {21, "ms-on", 0},
        {123, "Adobe RGB", 6020},
        {123, "adobe rgb", 0},
        {143, "Japan Color 2001 (Type1:Art) CMYK", 6070},
        {127, "enhanced-swop", 0},
        {132, "enhanced-swop", 6114},
        {323, "zdrv-1008", 8046},
        {144, "1008", 6274},
        {144, "2002", 0},
        {314, "zdrv-2002", 8066},
        {347, "super-g3", 9805},
        {337, "never", 8220},
        {139, "stacker1", 6387},
        {139, "stacker-1", 6403},
        {767, "Off", 9735},
        {815, "off", 9802},
        {613, "explorer", 8836},
        {262, "optional-trays-6-paper-trays", 8882},
        {279, "4", 8354},
        {279, "3", 10100},
        {619, "4", 8746},
        {655, "2", 8745},
        {574, "zdrv-upd-family-v", 8844},
        {574, "zdrv-upd-family_v", 0},
        {860, "en-us", 9867},
        {860, "EN-US", 0},
        {263, "optional-dfa-finisher-installed", 0},
        {263, "optional-finisher-hcs+dfa", 7821},
        {691, "Enabled", 9560},
        {691, "enabled", 0},
        {688, "Enabled", 9545},
        {41, "AM", 8000},
        {344, "AM", 8000},
        {344, "am", 0},
        {470, "1200 x 600 x 3", 5025},
        {470, "1200x600x3", 0},
        {2292, "numeric", 9787},
        {657, "application/vnd.zelor-zcap+xml", 9932},
        {kNewFeature, "none", 0},
    };
    for (const Case& c : cases) {
        const CZString keyword(c.keyword);
        ASSERT_EQ(D().Exists(F(c.feature), keyword), c.value != 0) << c.feature << " " << c.keyword;
        if (c.value) {
            EXPECT_EQ(D().GetValueEntryRef(F(c.feature), keyword).GetValueEnum(), c.value) << c.keyword;
            EXPECT_EQ(D().FindValue(F(c.feature), keyword)->GetValueEnum(), c.value);
        } else {
            EXPECT_THROW(D().GetValueEntryRef(F(c.feature), keyword), ExceptionUnknownKeyRequest) << c.keyword;
            EXPECT_EQ(D().FindValue(F(c.feature), keyword), nullptr);
        }
    }
}

TEST_F(ValueDictionaryTest, RowsReadBackByNumber) {
    struct Case {
        int value;
        const char* keyword;
        std::vector<int> features;
        AttributeValue::AttributeValueEnum syntax;
    };
    const auto option = AttributeValue::AVTE_OPTION;
    const Case cases[] = {
        {5001, "unspecified", {1}, option},
        {6430, "na-letter", {168, 732, 747, 374}, option},
        {8836, "explorer", {612, 628, 613}, option},
        {8036, "zdrv-94", {320, 321, 322}, option},
        {8046, "zdrv-1008", {324, 323}, option},
        {5011, "ms-landscape", {3, 2256}, option},
        {6920, "0", {178}, AttributeValue::AVTE_INTEGER},
        {6921, "3", {178}, AttributeValue::AVTE_INTEGER},
        {7788, "optional-finisher-not-installed", {263}, option},
        {9286, "lightweight-cardstock-side2", {162, 163, 177, 573, 191, 193, 803, 710}, option},
        {10145, "zdrv-config-sixteen-up", {924}, option},
        {6012, "srgb", {123, 124, 125, 129, 130, 131, 694, 693, 293, 294, 295, 126, 127, 128, 673, 143}, option},
    };
    for (const Case& c : cases) {
        const ValueDictionaryEntry& row = D().GetValueEntryRef(V(c.value));
        EXPECT_EQ(Text(row.GetValueName()), c.keyword);
        EXPECT_EQ(Features(row), c.features) << c.value;
        EXPECT_EQ(row.GetSyntax(), c.syntax) << c.value;
    }
    for (int absent : {5013, 6465, 6763, 7152, 9254, 9255, 9256, 9943, 10024, 10109, 6045, 6295, 8051}) {
        EXPECT_FALSE(D().Exists(V(absent))) << absent;
        EXPECT_EQ(D().FindValue(V(absent)), nullptr);
        EXPECT_THROW(D().GetValueEntryRef(V(absent)), ExceptionUnknownKeyRequest);
    }
}

TEST_F(ValueDictionaryTest, ValuesOfAFeature) {
    std::vector<const ValueDictionaryEntry*> rows = D().GetValueEntryRefs(F(321));
    std::set<int> numbers;
    for (const ValueDictionaryEntry* row : rows) numbers.insert(row->GetValueEnum());
    EXPECT_EQ(numbers, (std::set<int>{8035, 8036, 8037, 8038}));
    EXPECT_EQ(D().GetValuesOfFeature(F(6)).size(), 2u);
    EXPECT_THROW(D().GetValueEntryRefs(F(kNewFeature)), ExceptionUnknownKeyRequest);
    EXPECT_TRUE(D().GetValuesOfFeature(F(kNewFeature)).empty());
}

TEST_F(ValueDictionaryTest, CustomColorModeSlotsAreCheckedAndNamed) {
    for (int slot = 1; slot <= 20; ++slot) {
        const tagValueEnum value = ValueDictionary::GetCustomColorModeValueEnum(slot);
        EXPECT_EQ(value, 6020 + slot);
        EXPECT_EQ(Text(D().GetValueEntryRef(value).GetValueName()), "zdrv-custom-vcd-" + std::to_string(slot));
    }
    for (int slot : {0, 21, -1, 6020})
        EXPECT_THROW(ValueDictionary::GetCustomColorModeValueEnum(slot), ExceptionIndexOutOfBounds) << slot;
}

// Tests that change a dictionary build their own.
class ValueDictionaryChangeTest : public ::testing::Test {
protected:
    ValueDictionary d;
};

TEST_F(ValueDictionaryChangeTest, AssociatedFeatureBeforeAndAfterTheNameIndex) {
    d.AssociateFeature(V(7562), F(kNewFeature));  // nothing looked up by keyword yet
    EXPECT_EQ(d.GetValueEntryRef(F(kNewFeature), CZString("jammed")).GetValueEnum(), 7562);
    EXPECT_EQ(Features(d.GetValueEntryRef(V(7562))), (std::vector<int>{196, kNewFeature}));
    d.AssociateFeature(V(7569), F(kNewFeature));
    EXPECT_EQ(d.GetValueEntryRef(F(kNewFeature), CZString("ready")).GetValueEnum(), 7569);
    EXPECT_EQ(d.NumberOfEntries(F(kNewFeature)), 2u);
    d.AssociateFeature(V(7569), F(kNewFeature));  // already associated: nothing changes
    EXPECT_EQ(d.NumberOfEntries(F(kNewFeature)), 2u);
    EXPECT_EQ(d.NumberOfEntries(F(196)), 13u);
}

// The second row with the same keyword is refused before it changes, so the
// row, its feature list and both indexes stay as they were.
TEST_F(ValueDictionaryChangeTest, SecondRowWithTheSameKeywordIsRefusedWhole) {
    d.AssociateFeature(V(6911), F(kNewFeature));  // "none" of media-recycled
    EXPECT_EQ(d.NumberOfEntries(F(kNewFeature)), 1u);
    const ValueDictionaryEntry& coating = d.GetValueEntryRef(V(6930));  // "none" of the coatings
    const std::vector<int> before = Features(coating);
    EXPECT_THROW(d.AssociateFeature(V(6930), F(kNewFeature)), ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_EQ(Features(coating), before);
    EXPECT_FALSE(coating.IsAssociatedWith(F(kNewFeature)));
    EXPECT_EQ(d.NumberOfEntries(F(kNewFeature)), 1u);
    EXPECT_EQ(d.GetValueEntryRef(F(kNewFeature), CZString("none")).GetValueEnum(), 6911);

    ValueDictionaryEntry replacement(coating);
    FeatureIdList more(coating.GetAssociatedFeatures());
    more.AddFeature(F(kNewFeature));
    replacement.SetAssociatedFeatures(more);
    EXPECT_THROW(d.ReplaceEntryAndIndexForNewAssociatedFeature(coating, replacement, FeatureId(F(kNewFeature))),
                 ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_EQ(Features(coating), before);

    // A row the dictionary does not hold is refused before any key is added.
    ValueDictionaryEntry stranger(V(7152), FeatureIdList(F(kNewFeature)), AttributeValue::AVTE_OPTION, CZString("lost"));
    ValueDictionaryEntry strangerCopy(stranger);
    EXPECT_THROW(d.ReplaceEntryAndIndexForNewAssociatedFeature(stranger, strangerCopy, FeatureId(F(kNewFeature))),
                 ExceptionUnknownKeyRequest);
    EXPECT_FALSE(d.Exists(F(kNewFeature), CZString("lost")));
    EXPECT_EQ(d.NumberOfEntries(F(kNewFeature)), 1u);
}

TEST_F(ValueDictionaryChangeTest, ChangedDisplayStringIsSeenEverywhereAndKeysStay) {
    EXPECT_EQ(d.NumberOfEntries(F(196)), 13u);  // the feature index exists before the change
    d.ChangeDisplayString(V(7562), CZString("Paper jam"));
    EXPECT_EQ(Text(d.GetValueEntryRef(V(7562)).GetDisplayString()), "Paper jam");
    EXPECT_EQ(Text(d.GetValueEntryRef(F(196), CZString("jammed")).GetDisplayString()), "Paper jam");
    bool seen = false;
    for (const ValueDictionaryEntry* row : d.GetValueEntryRefs(F(196)))
        if (row->GetValueEnum() == 7562) seen = Text(row->GetDisplayString()) == "Paper jam";
    EXPECT_TRUE(seen);
    EXPECT_EQ(Text(d.GetValueEntryRef(V(7562)).GetValueName()), "jammed");
    EXPECT_FALSE(d.Exists(F(196), CZString("Paper jam")));
    EXPECT_THROW(d.ChangeDisplayString(V(7152), CZString("x")), ExceptionUnknownKeyRequest);

    // A row the dictionary does not hold is handed back unchanged.
    ValueDictionaryEntry stranger(V(7152), FeatureIdList(F(196)), AttributeValue::AVTE_OPTION, CZString("lost"));
    ValueDictionaryEntry replacement(stranger);
    replacement.SetDisplayString(CZString("found"));
    EXPECT_EQ(&d.ChangeNonKeyValuesInEntry(stranger, replacement), &stranger);
    EXPECT_FALSE(d.Exists(V(7152)));
}

TEST_F(ValueDictionaryChangeTest, NewRowsAreCheckedAgainstEveryKey) {
    const ValueDictionaryEntry& added = d.AddNewEntry(std::make_unique<ValueDictionaryEntry>(
        V(10146), FeatureIdList(F(196)), AttributeValue::AVTE_OPTION, CZString("on-fire")));
    EXPECT_EQ(&d.GetValueEntryRef(F(196), CZString("on-fire")), &added);
    EXPECT_EQ(d.NumberOfEntries(F(196)), 14u);
    EXPECT_THROW(d.AddNewEntry(std::make_unique<ValueDictionaryEntry>(V(10147), FeatureIdList(F(196)),
                                                                      AttributeValue::AVTE_OPTION, CZString("jammed"))),
                 ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_THROW(d.AddNewEntry(std::make_unique<ValueDictionaryEntry>(V(7562), FeatureIdList(F(kNewFeature)),
                                                                      AttributeValue::AVTE_OPTION, CZString("x"))),
                 ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_FALSE(d.Exists(V(10147)));
    EXPECT_FALSE(d.Exists(F(kNewFeature), CZString("x")));
    EXPECT_EQ(d.NumberOfEntries(F(196)), 14u);
}

class TablesAgain : public ValueDictionary {
public:
    void AddMoreEntriesAgain() { AddMoreEntries(); }
};

TEST(ValueDictionaryTablesTest, ATableAddedTwiceFailsAtItsFirstRow) {
    TablesAgain d;
    EXPECT_THROW(d.AddMoreEntriesAgain(), ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_EQ(d.NumberOfEntries(F(263)), 70u);
    EXPECT_EQ(d.NumberOfEntries(F(657)), 3u);
}

TEST(ValueDictionaryEntryTest, RowValueSemantics) {
    FeatureIdList features(F(196));
    ValueDictionaryEntry row(V(7562), features, AttributeValue::AVTE_OPTION, CZString("jammed"));
    EXPECT_EQ(Text(row.GetDisplayString()), "jammed");
    ValueDictionaryEntry copy(row);
    EXPECT_TRUE(copy == row);
    copy.SetDisplayString(CZString("Jammed"));
    EXPECT_FALSE(copy == row);
    EXPECT_EQ(copy.GetValueEnum(), 7562);
    EXPECT_EQ(Text(copy.GetValueName()), "jammed");
    EXPECT_EQ(copy.GetAssociatedFeatures(), features);
    ValueDictionaryEntry& self = row;
    row = self;
    EXPECT_EQ(Text(row.GetValueName()), "jammed");
    EXPECT_EQ(row.GetAssociatedFeatures(), features);
    row = copy;
    EXPECT_TRUE(row == copy);
}

// The installed dictionary behind ValueId, with a few feature rows.
class ValueDictionaryThroughIdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataModelDictionaries::SetFeatureDictionaryFactory([] {
            std::unique_ptr<kqtest::SmallFeatureDictionary> d(new kqtest::SmallFeatureDictionary());
            d->Add(196, "tray-status", AttributeValue::AVTE_OPTION, PFE_NOT_A_PARENT);
            d->Add(178, "media-hole-count", AttributeValue::AVTE_INTEGER, PFE_NOT_A_PARENT);
            return std::unique_ptr<FeatureDictionaryInterface>(std::move(d));
        });
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
    }
    void TearDown() override { DataModelDictionaries::ReleaseCallingThreadDictionaries(); }
};

TEST_F(ValueDictionaryThroughIdsTest, IdsResolveThroughTheInstalledDictionary) {
    EXPECT_EQ(Text(ValueId().GetValueName()), "unspecified");
    EXPECT_EQ(ValueId(FeatureId(F(196)), CZString("jammed")).GetValueEnum(), 7562);
    EXPECT_TRUE(ValueId::DoesValueIdExist(V(9932)));
    EXPECT_FALSE(ValueId::DoesValueIdExist(V(7152)));
}

TEST_F(ValueDictionaryThroughIdsTest, UnknownKeywordsOfOptionFeaturesBecomeValues) {
    const FeatureId trayStatus(F(196));
    const ValueId created = ValueId::GetValueIdForStringValue(trayStatus, CZString("on-fire"));
    EXPECT_GE(created.GetValueEnum(), 10146);
    EXPECT_TRUE(created.IsDynamicallyGeneratedAttributeId());
    EXPECT_EQ(Text(created.GetValueName()), "on-fire");
    EXPECT_EQ(created.GetSyntax(), AttributeValue::AVTE_OPTION);
    EXPECT_EQ(created.GetAssociatedFeatures(), FeatureIdList(F(196)));
    EXPECT_EQ(ValueId::GetValueIdForStringValue(trayStatus, CZString("on-fire")), created);

    const ValueId jammed = ValueId::GetValueIdForStringValue(trayStatus, CZString("jammed"), CZString("Paper jam"));
    EXPECT_EQ(jammed.GetValueEnum(), 7562);
    EXPECT_EQ(Text(jammed.GetDisplayString()), "Paper jam");

    EXPECT_THROW(ValueId::GetValueIdForStringValue(FeatureId(F(178)), CZString("7")), ExceptionUnknownKeyRequest);
    EXPECT_EQ(ValueId::GetValueIdForStringValue(FeatureId(F(178)), CZString("3")).GetValueEnum(), 6921);

    // Values made at run time belong to the thread that made them.
    const tagValueEnum number = created.GetValueEnum();
    bool seenElsewhere = true;
    std::thread other([&] {
        seenElsewhere = ValueId::DoesValueIdExist(number);
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
    });
    other.join();
    EXPECT_FALSE(seenElsewhere);
}

TEST_F(ValueDictionaryThroughIdsTest, SharedValuesReachANewFeature) {
    ValueId::ShareValuesBetweenTheseFeatures(FeatureId(F(196)), FeatureId(F(kNewFeature)));
    EXPECT_EQ(ValueId(FeatureId(F(kNewFeature)), CZString("jammed")).GetValueEnum(), 7562);
    EXPECT_EQ(DataModelDictionaries::GetValueDictionary().GetValuesOfFeature(F(kNewFeature)).size(), 13u);
    EXPECT_EQ(DataModelDictionaries::GetValueDictionary().GetValuesOfFeature(F(196)).size(), 13u);
}

// With the feature table installed at load.
TEST(ValueDictionaryWithFeatureTableTest, EveryFeatureWithValuesIsAFeatureOfTheTable) {
    const FeatureDictionaryInterface& features = DataModelDictionaries::GetFeatureDictionary();
    const ValueDictionaryInterface& values = DataModelDictionaries::GetValueDictionary();
    std::vector<int> missing;
    for (int f = 2; f <= 2400; ++f)
        if (!values.GetValuesOfFeature(F(f)).empty() && features.FindFeature(F(f)) == nullptr) missing.push_back(f);
    // The two private features that the user interface registers at run time.
    EXPECT_EQ(missing, (std::vector<int>{2256, 2292}));
    EXPECT_EQ(Text(features.FindFeature(F(655))->GetUniqueName()), "operation-id");
    EXPECT_EQ(Text(features.FindFeature(F(344))->GetUniqueName()), "lanfax-delay-am-pm");
}

TEST(ValueDictionaryWithFeatureTableTest, NewMediaKeywordJoinsTheWholeFamily) {
    const ValueId created = ValueId::GetValueIdForStringValue(FeatureId(F(162)), CZString("zdrv-test-stock"));
    EXPECT_TRUE(created.IsDynamicallyGeneratedAttributeId());
    const std::vector<int> family = {162, 163, 177, 573, 191, 193, 803, 710};
    std::set<int> listed;
    const FeatureIdList& list = created.GetAssociatedFeatures();
    for (unsigned i = 0; i < list.GetNumberOfFeatures(); ++i) listed.insert(list.GetFeature(i).GetFeatureEnum());
    EXPECT_EQ(listed, std::set<int>(family.begin(), family.end()));
    EXPECT_EQ(list.GetFeature(list.GetNumberOfFeatures() - 1).GetFeatureEnum(), 162);
    for (int f : family) {
        EXPECT_EQ(ValueId(FeatureId(F(f)), CZString("zdrv-test-stock")), created) << f;
        EXPECT_EQ(DataModelDictionaries::GetValueDictionary().GetValuesOfFeature(F(f)).size(), 453u) << f;
    }
}

}  // namespace

}  // namespace value_dictionary_test
