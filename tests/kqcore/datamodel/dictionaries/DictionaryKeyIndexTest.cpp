#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "utilities/dictionary/Dictionary.h"
#include "datamodel/datamodeldll/dictionaries/DictionaryKeyIndexes.h"
#include "utilities/ground/Exceptions.h"
#include "datamodel/datamodeldll/dictionaries/FeatureDictionaryLookups.h"
#include "datamodel/datamodeldll/dictionaries/ValueDictionaryLookups.h"

namespace dictionary_key_index_test {

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

// The casts let a test use any small number as an enum value, without depending on which
// enumerators exist.
tagFeatureEnum F(int n) { return static_cast<tagFeatureEnum>(n); }
tagValueEnum V(int n) { return static_cast<tagValueEnum>(n); }
// Converting to std::u16string makes EXPECT_EQ compare characters and not pointers.
std::u16string Text(const CZString& text) { return text.c_str(); }

// Rows with just what the indexes read.
struct OwnerId {
    tagFeatureEnum feature;
    tagFeatureEnum GetFeatureEnum() const { return feature; }
};

// An aggregate without constructors: Feature() fills it by braces in declaration order, so
// reordering the fields or adding a constructor breaks that helper.
struct FeatureRow {
    OwnerId owner;
    CZString name;
    int defaultName;
    const OwnerId& GetNestedAttributeId() const { return owner; }
    const CZString& GetUniqueName() const { return name; }
    int GetDefaultNameEnum() const { return defaultName; }
    // A second name for the row. Only DNE_XXX_DEFAULT_NAME gives a different one, so "media" can
    // also be found as "media-default", while for other rows both names are equal.
    CZString GetUniqueNameForDefaults() const {
        return defaultName == DataModelIds::DNE_XXX_DEFAULT_NAME ? name + u"-default" : name;
    }
    // Leaves out defaultName, so rows that differ just in that field count as equal.
    bool operator==(const FeatureRow& o) const { return owner.feature == o.owner.feature && name == o.name; }
    void Dump() const {}
};

std::unique_ptr<FeatureRow> Feature(int number, const char16_t* name,
                                    int defaultName = DataModelIds::DNE_NO_DEFAULT_NAME) {
    return std::unique_ptr<FeatureRow>(new FeatureRow{{F(number)}, name, defaultName});
}

struct ValueRow {
    tagValueEnum value;
    FeatureIdList features;
    CZString keyword;
    CZString display;
    tagValueEnum GetValueEnum() const { return value; }
    const FeatureIdList& GetAssociatedFeatures() const { return features; }
    const CZString& GetKeyword() const { return keyword; }
    bool operator==(const ValueRow& o) const {
        return value == o.value && features == o.features && keyword == o.keyword && display == o.display;
    }
    void Dump() const {}
};

// Starts from an empty feature list and adds the numbers in order. An empty vector therefore gives
// a row without features, which the refusal test relies on.
std::unique_ptr<ValueRow> Value(int number, std::vector<int> features, const char16_t* keyword,
                                const char16_t* display = u"") {
    auto row = std::unique_ptr<ValueRow>(new ValueRow{V(number), FeatureIdList(), keyword, display});
    for (int feature : features) row->features.AddFeature(F(feature));
    return row;
}

struct PageSizeRow {
    int id;
    Dimension width, length;
    const Dimension& GetWidth() const { return width; }
    const Dimension& GetLength() const { return length; }
    // Compares the id alone, so two sizes with the same dimensions remain different rows.
    bool operator==(const PageSizeRow& o) const { return id == o.id; }
    void Dump() const {}
};

class PageSizeIdIndex : public DictionaryIndexWithUnique<int, PageSizeRow> {
public:
    // Each row has exactly one key here, so the position argument is ignored and more is set to
    // false to end the enumeration.
    int GetKeyFromEntry(const PageSizeRow& row, unsigned, bool& more) const override {
        more = false;
        return row.id;
    }
    CZString GetKeyNameForDebugDisplay(const int&) const override { return CZString(); }
};

TEST(DictionaryKeyIndex, KeyBuildersAndDebugTexts) {
    BasicValueNameIndex<ValueRow> names;
    // Five digits is a minimum width, not a fixed one: 42 is padded to 00042, but 123456 keeps all
    // six digits. An empty keyword leaves just the number.
    struct {
        int feature;
        const char16_t* keyword;
        const char16_t* key;
    } nameCases[] = {{42, u"a4", u"00042a4"}, {1037, u"a4", u"01037a4"}, {123456, u"a4", u"123456a4"}, {7, u"", u"00007"}};
    for (const auto& c : nameCases) EXPECT_EQ(c.key, Text(names.MakeKeyValue(F(c.feature), c.keyword)));

    const Dimension::UnitsEnum mm = Dimension::MILLIMETERS;
    BasicPageSizeDimensionIndex<PageSizeRow> sizes;
    // The longer side goes into the upper 16 bits and the shorter into the lower, both in
    // millimeters, so portrait and landscape share a key. The expected numbers fit rounding to the
    // nearest millimeter, with one more added to the longer side: 8.5 x 11 inches is 215.9 x 279.4
    // mm, giving 216 and 279 + 1 = 280. Likewise 297.49 gives 298 and 297.5 gives 299.
    struct {
        Dimension width, length;
        int key;
    } sizeCases[] = {
        {Dimension(210.0, mm), Dimension(297.0, mm), 298 * 65536 + 210},
        {Dimension(297.0, mm), Dimension(210.0, mm), 298 * 65536 + 210},
        {Dimension(8.5, Dimension::INCHES), Dimension(11.0, Dimension::INCHES), 280 * 65536 + 216},
        {Dimension(210.0, mm), Dimension(297.5, mm), 299 * 65536 + 210},
        {Dimension(210.0, mm), Dimension(297.49, mm), 298 * 65536 + 210},
    };
    for (const auto& c : sizeCases) EXPECT_EQ(c.key, sizes.CreateUniqueIdFromWidthAndLength(c.width, c.length));

    EXPECT_EQ(u"42", Text(BasicFeatureEnumIndex<FeatureRow>().GetKeyNameForDebugDisplay(F(42))));
    EXPECT_EQ(u"-3", Text(BasicValueEnumIndex<ValueRow>().GetKeyNameForDebugDisplay(V(-3))));
    EXPECT_EQ(u"media", Text(BasicFeatureNameIndex<FeatureRow>().GetKeyNameForDebugDisplay(u"media")));
    // The row lists feature 3 but 9 comes back: the key is the feature passed in, not one read
    // from the row.
    EXPECT_EQ(F(9), BasicValueFeatureEnumIndex<ValueRow>().GetKeyFromEntryForFeature(*Value(1, {3}, u"x"), F(9)));
}

TEST(DictionaryKeyIndex, FeatureNamesAreBuiltOnFirstUseAndCheckedAtAdd) {
    BasicFeatureDictionaryLookups<FeatureRow> features;
    // Rows added straight to the dictionary do not build the name index; the first lookup by name
    // below does.
    features.GetDictionary().AddEntry(Feature(10, u"media", DataModelIds::DNE_XXX_DEFAULT_NAME));
    features.GetDictionary().AddEntry(Feature(11, u"copies"));
    EXPECT_FALSE(features.IsFeatureNameIndexBuilt());

    EXPECT_TRUE(features.Exists(u"media"));
    EXPECT_TRUE(features.IsFeatureNameIndexBuilt());
    // Names are case-sensitive.
    EXPECT_FALSE(features.Exists(u"Media"));
    EXPECT_EQ(&features.GetFeatureEntryRef(u"media"), &features.GetFeatureEntryRef(u"media-default"));
    EXPECT_EQ(&features.GetFeatureEntryRef(F(10)), &features.GetFeatureEntryRef(u"media"));
    EXPECT_FALSE(features.Exists(u"copies-default"));
    EXPECT_THROW(features.GetFeatureEntryRef(u"nothing"), ExceptionUnknownKeyRequest);
    EXPECT_THROW(features.GetFeatureEntryRef(F(12)), ExceptionUnknownKeyRequest);

    features.AddNewEntry(Feature(12, u"tray"));
    EXPECT_EQ(12, features.GetFeatureEntryRef(u"tray").owner.feature);
    // The number 12 is taken although the name is new. The check after it shows that the refused
    // row's name was not left behind in the name index.
    EXPECT_THROW(features.AddNewEntry(Feature(12, u"other")), ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_FALSE(features.Exists(u"other"));
}

// A repeated name added before the name index exists must be refused then,
// not make every later build of the index fail.
TEST(DictionaryKeyIndex, RepeatedNameBeforeTheIndexExistsIsRefusedAtAdd) {
    BasicFeatureDictionaryLookups<FeatureRow> features;
    features.GetDictionary().AddEntry(Feature(10, u"media"));
    ASSERT_FALSE(features.IsFeatureNameIndexBuilt());
    // The numbers 10 and 13 differ, so the clash is in the name alone. Afterwards 13 must be
    // unknown and "media" must still lead to row 10.
    EXPECT_THROW(features.AddNewEntry(Feature(13, u"media")), ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_THROW(features.GetFeatureEntryRef(F(13)), ExceptionUnknownKeyRequest);
    EXPECT_EQ(10, features.GetFeatureEntryRef(u"media").owner.feature);
    EXPECT_TRUE(features.Exists(u"media"));

    BasicValueDictionaryLookups<ValueRow> values;
    values.GetDictionary().AddEntry(Value(1, {42}, u"a4"));
    // The same rule for values: both rows would have the pair of feature 42 and keyword "a4". The
    // count of 1 shows that the feature index did not keep the refused row either.
    EXPECT_THROW(values.AddNewEntry(Value(2, {42}, u"a4")), ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_FALSE(values.Exists(V(2)));
    EXPECT_EQ(1u, values.NumberOfEntries(F(42)));
}

TEST(DictionaryKeyIndex, ValuesAreFoundByFeatureAndKeyword) {
    BasicValueDictionaryLookups<ValueRow> values;
    // One row with three features gets three name keys, one per feature, all with the same
    // keyword. Row 2 may reuse "a4" because its feature is different.
    values.GetDictionary().AddEntry(Value(1, {42, 43, 44}, u"a4", u"A4 sheet"));
    values.GetDictionary().AddEntry(Value(2, {50}, u"a4"));
    values.GetDictionary().AddEntry(Value(3, {42}, u"letter"));

    for (int feature : {42, 43, 44}) {
        SCOPED_TRACE(feature);
        EXPECT_EQ(1, values.GetValueEntryRef(F(feature), u"a4").value);
    }
    EXPECT_EQ(2, values.GetValueEntryRef(F(50), u"a4").value);
    EXPECT_FALSE(values.Exists(F(42), u"A4 sheet"));  // never by display string
    EXPECT_TRUE(values.GetValueNameIndex().Exists(u"00042a4"));
    EXPECT_THROW(values.GetValueEntryRef(F(45), u"a4"), ExceptionUnknownKeyRequest);
    EXPECT_TRUE(values.Exists(V(3)));
    EXPECT_EQ(3, values.GetValueEntryRef(V(3)).value);
    EXPECT_THROW(values.GetValueEntryRef(V(4)), ExceptionUnknownKeyRequest);

    EXPECT_EQ(2u, values.NumberOfEntries(F(42)));
    EXPECT_EQ(1u, values.NumberOfEntries(F(43)));
    // Asking for a count or for existence under an unknown feature gives zero or false, whereas
    // fetching an entry by an unknown key throws.
    EXPECT_FALSE(values.AnyExist(F(45)));
    EXPECT_EQ(0u, values.NumberOfEntries(F(45)));

    values.AddNewEntry(Value(4, {43}, u"legal"));
    EXPECT_EQ(4, values.GetValueEntryRef(F(43), u"legal").value);
    EXPECT_EQ(2u, values.NumberOfEntries(F(43)));

    // Associating a further feature re-keys the row in every index.
    const ValueRow& letter = values.GetValueEntryRef(V(3));
    // The change is made on a copy, because the indexes hold keys taken from the stored row and
    // must be updated together with it.
    ValueRow widened = letter;
    widened.features.AddFeature(F(50));
    // The same address comes back, so references to the row stay valid across the replacement.
    // Feature 50 now counts rows 2 and 3, and feature 42 still counts rows 1 and 3.
    EXPECT_EQ(&letter, &values.ReplaceEntryAndReIndex(letter, widened));
    EXPECT_EQ(3, values.GetValueEntryRef(F(50), u"letter").value);
    EXPECT_EQ(2u, values.NumberOfEntries(F(50)));
    EXPECT_EQ(2u, values.NumberOfEntries(F(42)));
}

// A value row without features has no key 0: it is refused, and the
// dictionary and its indexes keep working.
TEST(DictionaryKeyIndex, ValueRowWithoutFeaturesIsRefused) {
    // Starts as true so that the later check proves the call cleared it before throwing; a caller
    // looping on this flag would stop.
    bool more = true;
    ValueRow bare = *Value(9, {}, u"bare");
    EXPECT_THROW(BasicValueNameIndex<ValueRow>().GetKeyFromEntry(bare, 0, more), ExceptionUnknownKeyRequest);
    EXPECT_FALSE(more);
    EXPECT_THROW(BasicValueFeatureEnumIndex<ValueRow>().GetKeyFromEntry(bare, 0, more), ExceptionUnknownKeyRequest);

    BasicValueDictionaryLookups<ValueRow> values;
    values.GetDictionary().AddEntry(Value(1, {42}, u"a4"));
    EXPECT_THROW(values.AddNewEntry(Value(9, {}, u"bare")), ExceptionUnknownKeyRequest);
    EXPECT_FALSE(values.Exists(V(9)));

    const ValueRow& a4 = values.GetValueEntryRef(V(1));
    // Replacement follows the same rule as adding. After the exception the old row must be intact,
    // at the same address and under its old keys.
    ValueRow emptied = a4;
    emptied.features = FeatureIdList();
    EXPECT_THROW(values.ReplaceEntryAndReIndex(a4, emptied), ExceptionUnknownKeyRequest);
    EXPECT_EQ(1u, values.NumberOfEntries(F(42)));
    EXPECT_EQ(&a4, &values.GetValueEntryRef(F(42), u"a4"));
}

TEST(DictionaryKeyIndex, SizesOfEqualDimensionsComeBackInTheIndexOrder) {
    const Dimension::UnitsEnum mm = Dimension::MILLIMETERS;
    Dictionary<PageSizeRow> sizes;
    sizes.AddIndex(std::make_unique<PageSizeIdIndex>());
    // The dictionary takes ownership of the index; the returned reference is kept to query it
    // directly.
    auto& byDimension = sizes.AddIndex(std::make_unique<BasicPageSizeDimensionIndex<PageSizeRow>>());
    sizes.AddEntry(std::unique_ptr<PageSizeRow>(new PageSizeRow{1, Dimension(210.0, mm), Dimension(297.0, mm)}));
    sizes.AddEntry(std::unique_ptr<PageSizeRow>(new PageSizeRow{2, Dimension(297.0, mm), Dimension(210.0, mm)}));
    // 297.2 mm rounds to 297 like rows 1 and 2, so all three share the key 298 * 65536 + 210. Row
    // 4 gets 280 * 65536 + 216.
    sizes.AddEntry(std::unique_ptr<PageSizeRow>(new PageSizeRow{3, Dimension(2100.0, Dimension::TENTHS_OF_MILLIMETERS),
                                                           Dimension(2972.0, Dimension::TENTHS_OF_MILLIMETERS)}));
    sizes.AddEntry(std::unique_ptr<PageSizeRow>(new PageSizeRow{4, Dimension(216.0, mm), Dimension(279.0, mm)}));

    std::vector<int> ids;
    int key = byDimension.CreateUniqueIdFromWidthAndLength(Dimension(297.0, mm), Dimension(210.0, mm));
    for (const PageSizeRow* row : byDimension.GetEntryRefs(key, true)) ids.push_back(row->id);
    // The order among equal keys is part of what is checked: it is neither insertion order, which
    // would be 1, 2, 3, nor its reverse.
    EXPECT_EQ((std::vector<int>{2, 3, 1}), ids);
    EXPECT_EQ(1u, byDimension.NumberOfEntries(280 * 65536 + 216));
}

// The text form reads back as every pair that gives it: "%.5d" pads to five
// digits and never writes "-0", so only a number of six digits or more
// followed by a keyword that starts with a digit has two readings.
TEST(DictionaryKeyIndex, TextKeysReadBackAsThePairsThatGiveThem) {
    struct {
        const char16_t* text;
        std::vector<std::pair<int, std::u16string>> pairs;
    } cases[] = {
        {u"00042a4", {{42, u"a4"}}},
        {u"000422up", {{42, u"2up"}}},
        {u"00007", {{7, u""}}},
        {u"-00007x", {{-7, u"x"}}},
        {u"123456a4", {{12345, u"6a4"}, {123456, u"a4"}}},
        {u"012345a", {{1234, u"5a"}}},
        {u"0042a4", {}},
        {u"-00000a", {}},
        {u"a4", {}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        std::vector<std::pair<int, std::u16string>> read;
        for (const auto& key : DictionaryKeys::ValueNameKeysOfText(c.text)) {
            read.emplace_back(key.feature, Text(key.keyword));
            // The reverse direction: every pair that was read must produce the original text
            // again.
            EXPECT_EQ(Text(c.text), Text(DictionaryKeys::MakeValueNameKey(key.feature, key.keyword)));
        }
        EXPECT_EQ(c.pairs, read);
    }

    auto capabilityKeys = [](const char16_t* text) { return DictionaryKeys::CapabilityKeysOfText(text); };
    using DataModelIds::CapabilityTypeEnum;
    const CapabilityTypeEnum supported = DataModelIds::CAPTYPE_SUPPORTED_FEATURES;
    EXPECT_EQ(std::vector<std::uint64_t>{DictionaryKeys::MakeCapabilityKey(F(2), supported)},
              capabilityKeys(u"0000224004"));
    EXPECT_EQ(u"0000224004", Text(DictionaryKeys::MakeCapabilityKeyText(F(2), supported)));
    // Both halves are numbers of at least five digits, so 12345|624004 and 123456|24004 are valid,
    // but 1234562|4004 is not because its second half is too short.
    EXPECT_EQ((std::vector<std::uint64_t>{
                  DictionaryKeys::MakeCapabilityKey(F(12345), static_cast<CapabilityTypeEnum>(624004)),
                  DictionaryKeys::MakeCapabilityKey(F(123456), supported)}),
              capabilityKeys(u"12345624004"));
    EXPECT_EQ(std::vector<std::uint64_t>{DictionaryKeys::MakeCapabilityKey(F(-3), static_cast<CapabilityTypeEnum>(-4))},
              capabilityKeys(u"-00003-00004"));
    // In turn: no second number, a second number of four digits, a character left over at the end,
    // and no text at all.
    for (const char16_t* text : {u"00002", u"000022400", u"0000224004x", u""}) EXPECT_TRUE(capabilityKeys(text).empty());
}

// Pairs are keys of their own: two pairs with one text form are two rows, and
// the text form still finds a row it names and adds under the row's pair.
TEST(DictionaryKeyIndex, PairsWithOneTextFormAreDistinctKeys) {
    BasicValueDictionaryLookups<ValueRow> values;
    values.GetDictionary().AddEntry(Value(1, {123456}, u"a4"));
    // Written as text, this pair is "123456a4", just like row 1's. It is accepted because the
    // index compares the pair and not the text.
    values.AddNewEntry(Value(2, {12345}, u"6a4"));
    EXPECT_EQ(1, values.GetValueEntryRef(F(123456), u"a4").value);
    EXPECT_EQ(2, values.GetValueEntryRef(F(12345), u"6a4").value);
    EXPECT_FALSE(values.Exists(F(12345), u"a4"));

    BasicValueNameIndex<ValueRow>& names = values.GetValueNameIndex();
    EXPECT_TRUE(names.Exists(u"123456a4"));
    EXPECT_FALSE(names.Exists(u"123457a4"));
    EXPECT_THROW(names.GetEntryRef(u"00001a4"), ExceptionUnknownKeyRequest);
    EXPECT_EQ(u"123456a4", Text(names.GetKeyNameForDebugDisplay(names.MakeKey(F(123456), u"a4"))));

    // An explicit text key takes the reading with the row's keyword.
    ValueRow& row = const_cast<ValueRow&>(values.GetValueEntryRef(V(1)));
    // Adds a further key for a row already stored, though 99999 is not among the row's features.
    // Repeating it is a duplicate, and "a4" is rejected as an argument because it has no leading
    // number and so names no pair.
    names.AddIndexEntry(&row, CZString(u"99999a4"));
    EXPECT_EQ(&row, &values.GetValueEntryRef(F(99999), u"a4"));
    EXPECT_THROW(names.AddIndexEntry(&row, CZString(u"99999a4")), ExceptionDuplicateDictionaryIndexEntry);
    EXPECT_THROW(names.AddIndexEntry(&row, CZString(u"a4")), ExceptionInvalidArgument);
}

}  // namespace

}  // namespace dictionary_key_index_test
