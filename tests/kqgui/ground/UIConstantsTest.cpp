#include <gtest/gtest.h>

#include <set>
#include <string>
#include "uicomponent/ground/UIConstants.h"
#include "datamodel/ground/DataModelIds.h"

namespace ui_constants_test {

using namespace UIConstants;

TEST(UIConstantsTest, WordsFindTheirValueByExactMatchOnly) {
    struct Case {
        const WordTable& table;
        const char16_t* word;
        int value;
    } cases[] = {
        {kLightnessWords, u"light", 20229},
        {kLightnessWords, u"Light", DataModelIds::VALUE_ANY},
        {kLightnessWords, u"light ", DataModelIds::VALUE_ANY},
        {kLightnessWords, u"", DataModelIds::VALUE_ANY},
        {kLightnessWords, u"all colors except", 20228},
        // One word in two tables: each answers its own.
        {kLightnessWords, u"dark", 20231},
        {kAdjectiveWords, u"dark", 20273},
        {kColorRangeWords, u"dark", DataModelIds::VALUE_ANY},
        {kColorRangeWords, u"foliage-green colors", 20247},
        {kAmountWords, u"a lot less", 20271},
        {kAdjectiveWords, u"white", 20283},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindValueOfWord(c.table, CZString(c.word)), c.value) << std::u16string(c.word).size();
    }
}

TEST(UIConstantsTest, ValuesGiveTheirWordAndTextOrNothing) {
    EXPECT_EQ(FindWordOfValue(kLightnessWords, 20231), CZString(u"dark"));
    EXPECT_EQ(FindWordOfValue(kAdjectiveWords, 20273), CZString(u"dark"));
    EXPECT_TRUE(FindWordOfValue(kLightnessWords, 20273).IsEmpty());
    EXPECT_EQ(FindTextOfValue(kAdjectiveWords, 20273), CZString(u"darker"));
    EXPECT_EQ(FindTextOfValue(kColorRangeWords, 20253), CZString(u"red"));
    EXPECT_TRUE(FindTextOfValue(kAmountWords, 20229).IsEmpty());
}

TEST(UIConstantsTest, TablesHoldTheirRowsWithDistinctWordsAndValues) {
    struct Case {
        const WordTable& table;
        std::size_t count;
    } cases[] = {{kLightnessWords, 5}, {kColorRangeWords, 17}, {kAmountWords, 7}, {kAdjectiveWords, 26}};
    for (const Case& c : cases) {
        ASSERT_EQ(c.table.count, c.count);
        std::set<std::u16string> words;
        std::set<int> values;
        for (std::size_t i = 0; i < c.table.count; ++i) {
            words.insert(c.table.rows[i].word);
            values.insert(c.table.rows[i].value);
        }
        EXPECT_EQ(words.size(), c.count);
        EXPECT_EQ(values.size(), c.count);
    }
    ASSERT_EQ(kSpecialFeatureCount, 11u);
    EXPECT_EQ(std::u16string(kSpecialFeatures[1].key), u"code2");
    EXPECT_EQ(std::u16string(kSpecialFeatures[1].feature), u"zdrv-device-advanced-secure-print");
    EXPECT_EQ(kSpecialFeatures[1].text, 40983);
    EXPECT_EQ(kSpecialFeatures[1].second, 167);
    EXPECT_EQ(std::u16string(kSpecialFeatures[10].key), u"code11");
}

TEST(UIConstantsTest, StringConstantsHoldTheirText) {
    EXPECT_EQ(kOffTab, CZString(u"Off Tab"));
    EXPECT_EQ(kSummarySeparator.GetLength(), 44);
    EXPECT_EQ(kSummarySeparator, CZString(std::u16string(42, u'-').append(u"\r\n").c_str()));
    EXPECT_EQ(kColorAdjustmentImageRecord[0], 6019);
}

}  // namespace ui_constants_test
