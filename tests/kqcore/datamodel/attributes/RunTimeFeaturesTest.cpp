#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/RunTimeNumbers.h"
#include "tests/kqcore/SmallDictionaries.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/FeatureIds.h"

namespace run_time_features_test {

namespace {

std::vector<int> TakeAll(RunTimeNumberCounter& counter, int attempts) {
    std::vector<int> taken;
    int number = 0;
    for (int i = 0; i < attempts; ++i)
        if (counter.TryTake(number)) taken.push_back(number);
    return taken;
}

TEST(RunTimeFeaturesTest, CounterHandsOutItsRangeOnceThenRefusesWithoutMoving) {
    struct Case {
        int first, last;
        std::vector<int> expected;
    } cases[] = {
        {5, 7, {5, 6, 7}},
        {5, 5, {5}},
        {5, 4, {}},
        {0x7FFFFFFE, 0x7FFFFFFF, {0x7FFFFFFE, 0x7FFFFFFF}},  // at the top of the type: no wrap
    };
    for (const Case& c : cases) {
        RunTimeNumberCounter counter(c.first, c.last);
        EXPECT_EQ(TakeAll(counter, 10), c.expected) << c.first << ".." << c.last;
        int untouched = -1;
        EXPECT_FALSE(counter.TryTake(untouched));
        EXPECT_EQ(untouched, -1);
    }
}

TEST(RunTimeFeaturesTest, ThreadsTakingAtOnceGetDistinctNumbersCoveringTheRange) {
    RunTimeNumberCounter counter(100, 100 + 3999);
    std::vector<std::vector<int>> perThread(4);
    std::vector<std::thread> threads;
    for (auto& taken : perThread) threads.emplace_back([&counter, &taken] { taken = TakeAll(counter, 1500); });
    for (std::thread& t : threads) t.join();
    std::vector<int> all;
    for (const auto& taken : perThread) {
        EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));  // later calls get higher numbers
        all.insert(all.end(), taken.begin(), taken.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), 4000u);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(all[i], 100 + i);
}

TEST(RunTimeFeaturesTest, NumbersAreClassifiedByTheirRanges) {
    struct Case {
        int number;
        bool feature, value;
    } cases[] = {{925, false, false}, {926, true, false},   {1999, true, false},  {2000, false, false},
                 {2330, false, false}, {2331, true, false}, {99999, true, true},  {100000, false, true},
                 {10145, true, false}, {10146, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(RunTimeNumbers::IsRunTimeFeatureEnum(c.number), c.feature) << c.number;
        EXPECT_EQ(RunTimeNumbers::IsRunTimeValueEnum(c.number), c.value) << c.number;
    }
}

// The process-wide generators are used up here, so this runs in a child.
TEST(RunTimeFeaturesTest, GeneratorsStayInTheirRangesAndRefusePastTheBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = true;
            int previous = RunTimeNumbers::kFirstValue - 1;
            for (int i = 0; i <= RunTimeNumbers::kLastValue - RunTimeNumbers::kFirstValue && ok; ++i) {
                int value = RunTimeNumbers::GenerateUniqueValueEnum();
                ok = value == previous + 1 || (i == 0 && value >= RunTimeNumbers::kFirstValue);
                previous = value;
            }
            ok = ok && previous == RunTimeNumbers::kLastValue;
            for (int again = 0; again < 2; ++again) {
                try {
                    RunTimeNumbers::GenerateUniqueValueEnum();
                    ok = false;
                } catch (const ExceptionOutOfMemory&) {
                }
            }
            // Public feature numbers first, then the private range.
            int feature = RunTimeNumbers::GenerateUniqueFeatureEnum(false);
            ok = ok && feature == RunTimeNumbers::kFirstPublicFeature;
            ok = ok && RunTimeNumbers::GenerateUniqueFeatureEnum(true) == RunTimeNumbers::kFirstPrivateFeature;
            while (ok && feature < RunTimeNumbers::kLastPublicFeature)
                ok = RunTimeNumbers::GenerateUniqueFeatureEnum(false) == ++feature;
            ok = ok && RunTimeNumbers::GenerateUniqueFeatureEnum(false) == RunTimeNumbers::kFirstPrivateFeature + 1;
            for (feature = RunTimeNumbers::kFirstPrivateFeature + 2; ok && feature <= RunTimeNumbers::kLastPrivateFeature;
                 ++feature)
                ok = RunTimeNumbers::GenerateUniqueFeatureEnum(feature % 2 == 0) == feature;
            for (bool isPrivate : {false, true}) {
                try {
                    RunTimeNumbers::GenerateUniqueFeatureEnum(isPrivate);
                    ok = false;
                } catch (const ExceptionOutOfMemory&) {
                }
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- Values created at run time -------------------------------------------------

using namespace DataModelIds;

class GroupedFeatureRow : public kqtest::SmallFeatureRow {
public:
    using SmallFeatureRow::SmallFeatureRow;
    const FeatureIdList& GetFeaturesWithSameValues() const override { return m_group; }
    FeatureIdList m_group;
};

class GroupedFeatureDictionary : public FeatureDictionaryInterface {
public:
    GroupedFeatureRow& Add(int feature, const char* name, AttributeValue::AttributeValueEnum syntax) {
        m_rows.emplace_back(new GroupedFeatureRow(feature, name, syntax, PFE_NOT_A_PARENT));
        return *m_rows.back();
    }
    const FeatureDictionaryRow* FindFeature(tagFeatureEnum feature) const override {
        for (const auto& row : m_rows)
            if (row->GetFeatureEnum() == feature) return row.get();
        return nullptr;
    }
    const FeatureDictionaryRow* FindFeature(const CZString& name) const override {
        for (const auto& row : m_rows)
            if (row->GetUniqueName() == name) return row.get();
        return nullptr;
    }
    bool IsDeprecatedFeature(tagFeatureEnum) const override { return false; }

private:
    std::vector<std::unique_ptr<GroupedFeatureRow>> m_rows;
};

class WritableValueRow : public ValueDictionaryRow {
public:
    WritableValueRow(tagValueEnum value, const FeatureIdList& features, AttributeValue::AttributeValueEnum syntax,
                     const CZString& keyword, const CZString& display)
        : m_value(value), m_features(features), m_syntax(syntax), m_keyword(keyword), m_display(display) {}
    tagValueEnum GetValueEnum() const override { return m_value; }
    const FeatureIdList& GetAssociatedFeatures() const override { return m_features; }
    bool IsAssociatedWith(tagFeatureEnum feature) const override { return m_features.IsFeatureInList(FeatureId(feature)); }
    AttributeValue::AttributeValueEnum GetSyntax() const override { return m_syntax; }
    const CZString& GetKeyword() const override { return m_keyword; }
    const CZString& GetDisplayString() const override { return m_display; }

    tagValueEnum m_value;
    FeatureIdList m_features;
    AttributeValue::AttributeValueEnum m_syntax;
    CZString m_keyword, m_display;
};

class WritableValueDictionary : public ValueDictionaryInterface {
public:
    void Add(int value, int feature, const char* keyword) {
        AddNewEntry(tagValueEnum(value), FeatureIdList(tagFeatureEnum(feature)), AttributeValue::AVTE_OPTION,
                    CZString(keyword), CZString(keyword));
    }
    const ValueDictionaryRow* FindValue(tagValueEnum value) const override { return Find(value); }
    const ValueDictionaryRow* FindValue(tagFeatureEnum feature, const CZString& keyword) const override {
        for (const auto& row : m_rows)
            if (row->IsAssociatedWith(feature) && row->GetKeyword() == keyword) return row.get();
        return nullptr;
    }
    const ValueDictionaryRow& AddNewEntry(tagValueEnum value, const FeatureIdList& features,
                                          AttributeValue::AttributeValueEnum syntax, const CZString& keyword,
                                          const CZString& display) override {
        m_rows.emplace_back(new WritableValueRow(value, features, syntax, keyword, display));
        return *m_rows.back();
    }
    void ChangeDisplayString(tagValueEnum value, const CZString& display) override { Find(value)->m_display = display; }
    void AssociateFeature(tagValueEnum value, tagFeatureEnum feature) override { Find(value)->m_features.AddFeature(feature); }
    std::vector<const ValueDictionaryRow*> GetValuesOfFeature(tagFeatureEnum feature) const override {
        std::vector<const ValueDictionaryRow*> rows;
        for (const auto& row : m_rows)
            if (row->IsAssociatedWith(feature)) rows.push_back(row.get());
        return rows;
    }
    size_t Size() const { return m_rows.size(); }

private:
    WritableValueRow* Find(tagValueEnum value) const {
        for (const auto& row : m_rows)
            if (row->GetValueEnum() == value) return row.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<WritableValueRow>> m_rows;
};

enum { kMediaType = 300, kCopies = 301, kOutputBin = 302, kTray = 303, kStapler = 304 };

// Features: media (option, grouped with media-type), media-type (option),
// copies (integer), output-bin and tray (option, no values), stapler (option).
class RunTimeValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataModelDictionaries::SetFeatureDictionaryFactory([] {
            std::unique_ptr<GroupedFeatureDictionary> d(new GroupedFeatureDictionary());
            d->Add(FeatureIds::kMedia, "media", AttributeValue::AVTE_OPTION)
                .m_group.AddFeature(tagFeatureEnum(kMediaType));
            d->Add(kMediaType, "media-type", AttributeValue::AVTE_OPTION);
            d->Add(kCopies, "copies", AttributeValue::AVTE_INTEGER);
            d->Add(kOutputBin, "output-bin", AttributeValue::AVTE_OPTION);
            d->Add(kTray, "tray", AttributeValue::AVTE_OPTION);
            d->Add(kStapler, "stapler", AttributeValue::AVTE_OPTION);
            return std::unique_ptr<FeatureDictionaryInterface>(std::move(d));
        });
        DataModelDictionaries::SetValueDictionaryFactory([] {
            std::unique_ptr<WritableValueDictionary> d(new WritableValueDictionary());
            d->Add(6000, FeatureIds::kMedia, "iso-a4");
            d->Add(6001, kMediaType, "plain");
            d->Add(6002, kOutputBin, "top");
            d->Add(6003, kOutputBin, "side");
            return std::unique_ptr<ValueDictionaryInterface>(std::move(d));
        });
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
    }
    void TearDown() override {
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
        DataModelDictionaries::SetFeatureDictionaryFactory(nullptr);
        DataModelDictionaries::SetValueDictionaryFactory(nullptr);
    }
    static FeatureId Feature(int number) { return FeatureId(tagFeatureEnum(number)); }
    static size_t Rows() {
        return static_cast<const WritableValueDictionary&>(DataModelDictionaries::GetValueDictionary()).Size();
    }
    static std::string Text(const CZString& text) {
        std::string out;
        for (const WCHAR* p = text.c_str(); *p; ++p) out += static_cast<char>(*p);
        return out;
    }
    static std::vector<int> Features(const ValueId& value) {
        std::vector<int> out;
        const FeatureIdList& list = value.GetAssociatedFeatures();
        for (unsigned i = 0; i < list.GetNumberOfFeatures(); ++i) out.push_back(list.GetFeature(i).GetFeatureEnum());
        return out;
    }
};

TEST_F(RunTimeValuesTest, NewValuesJoinTheFeatureAndItsGroupUnderIncreasingNumbers) {
    const ValueId first = ValueId::CreateNewValue(Feature(FeatureIds::kMedia), CZString(u"custom-1"), VALUE_ANY);
    const ValueId second =
        ValueId::CreateNewValue(Feature(FeatureIds::kMedia), CZString(u"custom-2"), CZString(u"Custom 2"), VALUE_ANY);
    EXPECT_GE(first.GetValueEnum(), RunTimeNumbers::kFirstValue);
    EXPECT_GT(second.GetValueEnum(), first.GetValueEnum());
    EXPECT_TRUE(first.IsDynamicallyGeneratedAttributeId());
    EXPECT_EQ(Features(first), (std::vector<int>{kMediaType, FeatureIds::kMedia}));
    EXPECT_EQ(Text(first.GetDisplayString()), "custom-1");
    EXPECT_EQ(Text(second.GetDisplayString()), "Custom 2");
    EXPECT_EQ(ValueId(Feature(kMediaType), CZString(u"custom-2")), second);

    const ValueId chosen = ValueId::CreateNewValue(Feature(kStapler), CZString(u"left"), tagValueEnum(7000));
    EXPECT_EQ(chosen.GetValueEnum(), 7000);
    EXPECT_EQ(chosen.GetSyntax(), AttributeValue::AVTE_OPTION);

    // On another thread the values do not exist, and numbers are not reused.
    std::thread other([&] {
        EXPECT_FALSE(ValueId::DoesValueIdExist(Feature(FeatureIds::kMedia), CZString(u"custom-1")));
        EXPECT_GT(ValueId::CreateNewValue(Feature(FeatureIds::kMedia), CZString(u"custom-1"), VALUE_ANY).GetValueEnum(),
                  second.GetValueEnum());
    });
    other.join();
}

TEST_F(RunTimeValuesTest, ExistingKeywordsAndNumbersAreRefusedBeforeAnyChange) {
    struct Case {
        int feature;
        const char16_t* keyword;
        int number;
    } cases[] = {{FeatureIds::kMedia, u"iso-a4", VALUE_ANY}, {kMediaType, u"plain", 7001}, {kStapler, u"new", 6002}};
    for (const Case& c : cases) {
        const size_t before = Rows();
        EXPECT_THROW(ValueId::CreateNewValue(Feature(c.feature), CZString(c.keyword), tagValueEnum(c.number)),
                     ExceptionDuplicateDictionaryIndexEntry);
        EXPECT_EQ(Rows(), before);
    }
}

TEST_F(RunTimeValuesTest, LookUpByKeywordRenamesFindsOrCreatesAsTheFeatureAllows) {
    const size_t before = Rows();
    const ValueId renamed =
        ValueId::GetValueIdForStringValue(Feature(FeatureIds::kMedia), CZString(u"iso-a4"), CZString(u"A4"));
    EXPECT_EQ(renamed.GetValueEnum(), 6000);
    EXPECT_EQ(Text(renamed.GetDisplayString()), "A4");
    EXPECT_EQ(ValueId::GetValueIdForStringValue(Feature(FeatureIds::kMedia), CZString(u"iso-a4")).GetValueEnum(), 6000);
    EXPECT_EQ(Rows(), before);

    const ValueId created = ValueId::GetValueIdForStringValue(Feature(kStapler), CZString(u"saddle"));
    EXPECT_TRUE(created.IsDynamicallyGeneratedAttributeId());
    EXPECT_EQ(Rows(), before + 1);
    EXPECT_THROW(ValueId::GetValueIdForStringValue(Feature(kCopies), CZString(u"many")), ExceptionUnknownKeyRequest);
    EXPECT_EQ(Rows(), before + 1);
}

TEST_F(RunTimeValuesTest, SharingGivesEachFeatureTheOthersValues) {
    // Only output-bin has values: tray gains them, output-bin's set stays.
    ValueId::ShareValuesBetweenTheseFeatures(Feature(kOutputBin), Feature(kTray));
    EXPECT_EQ(ValueId(Feature(kTray), CZString(u"top")).GetValueEnum(), 6002);
    EXPECT_EQ(ValueId(Feature(kTray), CZString(u"side")).GetValueEnum(), 6003);
    EXPECT_EQ(DataModelDictionaries::GetValueDictionary().GetValuesOfFeature(tagFeatureEnum(kOutputBin)).size(), 2u);
    // Both ways, and a second share adds nothing twice.
    ValueId::CreateNewValue(Feature(kStapler), CZString(u"left"), VALUE_ANY);
    for (int round = 0; round < 2; ++round) ValueId::ShareValuesBetweenTheseFeatures(Feature(kTray), Feature(kStapler));
    EXPECT_EQ(Features(ValueId(Feature(kTray), CZString(u"left"))), (std::vector<int>{kStapler, kTray}));
    EXPECT_EQ(Features(ValueId(Feature(kStapler), CZString(u"top"))), (std::vector<int>{kOutputBin, kTray, kStapler}));
}

TEST_F(RunTimeValuesTest, ADictionaryWithoutRunTimeRowsRefusesThemClearly) {
    DataModelDictionaries::SetValueDictionaryFactory(nullptr);
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
    EXPECT_THROW(ValueId::CreateNewValue(Feature(kStapler), CZString(u"left"), tagValueEnum(7000)),
                 ExceptionInvalidArgument);
}

// ---- Features created at run time -----------------------------------------------

class RunTimeFeatureRow : public FeatureDictionaryRow {
public:
    explicit RunTimeFeatureRow(const NewFeatureRow& row) : m_row(row), m_resolved(row.feature) {
        for (tagFeatureEnum f : row.featuresWithSameValues) m_group.AddFeature(f);
    }
    tagFeatureEnum GetFeatureEnum() const override { return m_row.feature; }
    AttributeValue::AttributeValueEnum GetSyntax() const override { return m_row.syntax; }
    int GetProperty(PropertyEnum property) const override { return m_row.properties[property]; }
    const CpssSyntax& GetCpssSyntax() const override { return m_row.cpssSyntax; }
    const FeatureIdList& GetFeaturesWithSameValues() const override { return m_group; }
    const CZString& GetUniqueName() const override { return m_row.name; }
    const CZString& GetUniqueNameForDefaults() const override { return m_row.name; }
    const CZString& GetDisplayString() const override { return m_row.displayString; }
    const NestedAttributeId& GetNestedAttributeId() const override { throw std::logic_error("not in these tests"); }
    const CZString& GetNestedLeafName() const override { return m_row.name; }
    AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const override { return AttributeValue::AVTE_UNSPECIFIED; }
    const AttributeId& GetNestedResolvedAttributeId() const override { return m_resolved; }
    std::vector<const AttributeId*> GetNestedComponents() const override { return {}; }

    NewFeatureRow m_row;
    FeatureIdList m_group;
    FeatureId m_resolved;
};

// The features of RunTimeValuesTest, as rows that take new features.
class WritableFeatureDictionary : public FeatureDictionaryInterface {
public:
    WritableFeatureDictionary() {
        Add(FeatureIds::kMedia, "media", AttributeValue::AVTE_OPTION, {tagFeatureEnum(kMediaType)});
        Add(kMediaType, "media-type", AttributeValue::AVTE_OPTION, {});
        Add(kTray, "tray", AttributeValue::AVTE_OPTION, {});
        Add(2500, "finisher-col-context", AttributeValue::AVTE_LISTOFATTRIBUTES, {}, PFE_CPSS_CONTEXT_PARENT);
    }
    const FeatureDictionaryRow* FindFeature(tagFeatureEnum feature) const override { return Find(feature); }
    const FeatureDictionaryRow* FindFeature(const CZString& name) const override {
        for (const auto& row : m_rows)
            if (row->GetUniqueName() == name) return row.get();
        return nullptr;
    }
    bool IsDeprecatedFeature(tagFeatureEnum) const override { return false; }
    const FeatureDictionaryRow& AddNewEntry(const NewFeatureRow& row) override {
        m_rows.emplace_back(new RunTimeFeatureRow(row));
        return *m_rows.back();
    }
    void AddFeatureWithSameValues(tagFeatureEnum feature, tagFeatureEnum other) override {
        Find(feature)->m_group.AddFeature(other);
    }
    size_t Size() const { return m_rows.size(); }

private:
    void Add(int feature, const char* name, AttributeValue::AttributeValueEnum syntax, std::vector<tagFeatureEnum> group,
             int parentType = PFE_NOT_A_PARENT) {
        NewFeatureRow row;
        row.feature = tagFeatureEnum(feature);
        row.syntax = syntax;
        for (int& p : row.properties) p = 0;
        row.properties[FeatureDictionaryRow::PROP_PARENT_FEATURE] = parentType;
        row.featuresWithSameValues = std::move(group);
        row.name = CZString(name);
        row.displayString = row.name;
        AddNewEntry(row);
    }
    RunTimeFeatureRow* Find(tagFeatureEnum feature) const {
        for (const auto& row : m_rows)
            if (row->GetFeatureEnum() == feature) return row.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<RunTimeFeatureRow>> m_rows;
};

class RunTimeFeatureCreationTest : public RunTimeValuesTest {
protected:
    void SetUp() override {
        RunTimeValuesTest::SetUp();
        DataModelDictionaries::SetFeatureDictionaryFactory(
            [] { return std::unique_ptr<FeatureDictionaryInterface>(new WritableFeatureDictionary()); });
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
    }
    static size_t FeatureRows() {
        return static_cast<const WritableFeatureDictionary&>(DataModelDictionaries::GetFeatureDictionary()).Size();
    }
    static FeatureId Create(const char* name, AttributeValue::AttributeValueEnum syntax, ParentFeatureEnum parent,
                            const FeatureIdList& group = FeatureIdList(),
                            CpssSyntax cpss = CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX),
                            tagFeatureEnum number = FEATURE_ANY) {
        return FeatureId::CreateNewFeature(
            CZString(name), syntax, DM_MODE_DOCUMENT, E_CAPSOURCE_DEVICE, RE_MAY_BE_REQUIRED, ME_ALWAYS_MUTABLE,
            SE_NOT_STATUS, ZCE_ZPIF_ALL, CDE_NOT_CODE_DRIVEN, SIDE_SAVE_IN_DEVMODE, LDE_LOAD_DEVMODE_AFFECTS,
            SSSE_ADD_TO_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_AFFECTS, SDSE_ADD_TO_DEFAULT_SETTINGS,
            LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS, DDSE_DRIVER_DEFAULTS_AFFECTS, SLPE_NOT_IN_STOCK_LIST,
            VCE_FULLY_VALIDATED, KFE_NORMAL, parent, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME, group, cpss, number, nullptr);
    }
};

TEST_F(RunTimeFeatureCreationTest, ParentFeaturesGetTheirContextFeatureOnce) {
    struct Case {
        const char* name;
        ParentFeatureEnum parent;
        size_t rowsAdded;
    } cases[] = {{"abc", PFE_CONTEXT_PARENT, 2}, {"plain-feature", PFE_NOT_A_PARENT, 1},
                 {"finisher-col", PFE_IMPLIED_PARENT, 1},  // its context feature already exists
                 {"cpss-ctx", PFE_CPSS_CONTEXT_PARENT, 1}};
    for (const Case& c : cases) {
        const size_t before = FeatureRows();
        const FeatureId created = Create(c.name, AttributeValue::AVTE_LISTOFATTRIBUTES, c.parent);
        EXPECT_TRUE(RunTimeNumbers::IsRunTimeFeatureEnum(created.GetFeatureEnum())) << c.name;
        EXPECT_LT(created.GetFeatureEnum(), 2000) << c.name;
        EXPECT_EQ(Text(created.GetUniqueName()), c.name);
        EXPECT_EQ(FeatureRows(), before + c.rowsAdded) << c.name;
    }
    const FeatureId context(CZString(u"abc-context"));
    EXPECT_EQ(context.GetSyntax(), AttributeValue::AVTE_LISTOFATTRIBUTES);
    EXPECT_EQ(context.GetParentFeatureTypeEnum(), PFE_CPSS_CONTEXT_PARENT);
    EXPECT_EQ(context.GetCpssSyntax().GetCpssSyntaxEnum(), CpssSyntax::ECPSS_COLLECTION);
    EXPECT_EQ(context.GetRequiredEnum(), RE_NEVER_REQUIRED);
}

TEST_F(RunTimeFeatureCreationTest, TakenNamesAndNumbersAreRefusedWithoutUsingANumber) {
    const FeatureId first = Create("one", AttributeValue::AVTE_OPTION, PFE_NOT_A_PARENT);
    const size_t before = FeatureRows();
    EXPECT_THROW(Create("one", AttributeValue::AVTE_OPTION, PFE_NOT_A_PARENT), ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_THROW(Create("media", AttributeValue::AVTE_OPTION, PFE_NOT_A_PARENT), ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_THROW(Create("new", AttributeValue::AVTE_OPTION, PFE_NOT_A_PARENT, FeatureIdList(), CpssSyntax(),
                        tagFeatureEnum(kTray)),
                 ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_EQ(FeatureRows(), before);
    EXPECT_EQ(Create("two", AttributeValue::AVTE_OPTION, PFE_NOT_A_PARENT).GetFeatureEnum(), first.GetFeatureEnum() + 1);
    EXPECT_EQ(Create("chosen", AttributeValue::AVTE_OPTION, PFE_NOT_A_PARENT, FeatureIdList(), CpssSyntax(),
                     tagFeatureEnum(2400))
                  .GetFeatureEnum(),
              2400);
}

TEST_F(RunTimeFeatureCreationTest, CpssSyntaxIsDerivedOnlyWhenAskedFor) {
    struct Case {
        AttributeValue::AttributeValueEnum syntax;
        CpssSyntax::CpssSyntaxEnum given, expected;
    } cases[] = {
        {AttributeValue::AVTE_PAGESIZE, CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX, CpssSyntax::ECPSS_KEYWORD},
        {AttributeValue::AVTE_INTEGER, CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX, CpssSyntax::ECPSS_INTEGER},
        {AttributeValue::AVTE_LISTOFVALUES, CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX, CpssSyntax::ECPSS_1SETOF},
        {AttributeValue::AVTE_BYTES, CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX, CpssSyntax::ECPSS_OCTETSTRING},
        {AttributeValue::AVTE_INTEGER, CpssSyntax::ECPSS_ENUM, CpssSyntax::ECPSS_ENUM},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "syntax-" + std::to_string(n++);
        const FeatureId created = Create(name.c_str(), c.syntax, PFE_NOT_A_PARENT, FeatureIdList(), CpssSyntax(c.given));
        EXPECT_EQ(created.GetCpssSyntax().GetCpssSyntaxEnum(), c.expected) << name;
    }
}

TEST_F(RunTimeFeatureCreationTest, ANewFeatureJoinsTheGroupOfTheFirstListedFeatureOnly) {
    FeatureIdList asked{Feature(FeatureIds::kMedia)};
    asked.AddFeature(Feature(kTray));
    const FeatureId created = Create("media-alias", AttributeValue::AVTE_OPTION, PFE_NOT_A_PARENT, asked);
    FeatureIdList expectedGroup(Feature(kMediaType));
    expectedGroup.AddFeature(Feature(FeatureIds::kMedia));
    EXPECT_TRUE(created.GetFeaturesWithSameValues() == expectedGroup);
    EXPECT_TRUE(Feature(FeatureIds::kMedia).GetFeaturesWithSameValues().IsFeatureInList(created));
    EXPECT_TRUE(Feature(kMediaType).GetFeaturesWithSameValues().IsFeatureInList(created));
    EXPECT_FALSE(Feature(kTray).GetFeaturesWithSameValues().IsFeatureInList(created));
    // The values of the group's first feature are the new feature's too.
    EXPECT_EQ(ValueId(created, CZString(u"plain")).GetValueEnum(), 6001);
    EXPECT_FALSE(ValueId::DoesValueIdExist(Feature(kTray), CZString(u"plain")));
}

}  // namespace

}  // namespace run_time_features_test
