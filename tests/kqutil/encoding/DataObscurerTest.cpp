#include <gtest/gtest.h>

#include "utilities/utilitiesdll/encoding/DataObscurer.h"

namespace data_obscurer_test {

namespace {

TEST(DataObscurerTest, EveryCharacterAndKeyIsItsOwnInverseAndAvoidsZeroAndQuote) {
    for (int key = 0; key < 16; ++key) {
        for (unsigned c = 0; c <= 0xFFFF; ++c) {
            WCHAR once = DataObscurer::ObscureUnobscureWchar(static_cast<WCHAR>(c), key);
            ASSERT_EQ(static_cast<WCHAR>(c), DataObscurer::ObscureUnobscureWchar(once, key)) << c << " " << key;
            if (c != 0 && c != '"') {
                ASSERT_NE(0, once);
                ASSERT_NE(u'"', once);
            }
        }
        for (int c = 0; c < 256; ++c) {
            char once = DataObscurer::ObscureUnobscureChar(static_cast<char>(c), key);
            ASSERT_EQ(static_cast<char>(c), DataObscurer::ObscureUnobscureChar(once, key));
            if (c != 0 && c != '"') {
                ASSERT_NE(0, once);
                ASSERT_NE('"', once);
            }
        }
    }
    EXPECT_EQ(u'"', DataObscurer::ObscureUnobscureWchar(u'"', 5));
    EXPECT_EQ(0, DataObscurer::ObscureUnobscureWchar(0, 5));
    // Nibbles swapped, then key 1 in each nibble: 0x1234 -> 0x2143 ^ 0x1111.
    EXPECT_EQ(0x3052, DataObscurer::ObscureUnobscureWchar(0x1234, 0x21));
    EXPECT_EQ(static_cast<char>(0x52), DataObscurer::ObscureUnobscureChar(0x34, 1));
}

TEST(DataObscurerTest, TextsRoundTripAndChange) {
    for (const WCHAR* text : {u"", u"password", u"say \"hi\"", u"\u00e9t\u00e9 \u4e2d"}) {
        CZString obscured = DataObscurer::ObscureUnobscureCZString(text);
        EXPECT_EQ(CZString(text).GetLength(), obscured.GetLength());
        EXPECT_EQ(CZString(text), DataObscurer::ObscureUnobscureCZString(obscured));
    }
    EXPECT_NE(CZString(u"password"), DataObscurer::ObscureUnobscureCZString(u"password"));
    // Quotes stay where they were.
    CZString quoted = DataObscurer::ObscureUnobscureCZString(u"a\"b");
    EXPECT_EQ(u'"', quoted[1]);
    // The key depends on the position: equal characters obscure differently.
    CZString same = DataObscurer::ObscureUnobscureCZString(u"aa");
    EXPECT_NE(same[0], same[1]);
}

}  // namespace

}  // namespace data_obscurer_test
