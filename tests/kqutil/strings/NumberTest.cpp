#include <gtest/gtest.h>

#include <climits>
#include <string>
#include "utilities/utilitiesdll/strings/Number.h"
#include "tests/support/TestSupport.h"

namespace number_test {

namespace {
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }
const double kHalfUp = 0.499999;
}  // namespace

TEST(NumberTest, ComparisonsUseTheTolerance) {
    struct Case {
        double a, b;
        bool eq, ne, lt, gt, le, ge;
    } cases[] = {
        {0.0000005, 0.0, true, false, false, false, true, true},
        {0.000002, 0.0, false, true, false, true, false, true},
        {-0.000002, 0.0, false, true, true, false, true, false},
        {1.0, 1.0000009, true, false, false, false, true, true},
        {3.0, 2.0, false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        Number a(c.a), b(c.b);
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(a == b, c.eq);
        EXPECT_EQ(a != b, c.ne);
        EXPECT_EQ(a < b, c.lt);
        EXPECT_EQ(a > b, c.gt);
        EXPECT_EQ(a <= b, c.le);
        EXPECT_EQ(a >= b, c.ge);
    }
}

TEST(NumberTest, RoundFollowsTheThresholdAndCarriesTheBias) {
    struct Case {
        double value;
        unsigned decimals;
        double threshold;
        double expected;
    } cases[] = {
        {2.5, 0, 0.5, 2.0000001},
        {2.5, 0, kHalfUp, 3.0000001},
        {-1.26, 1, kHalfUp, -1.3000001},
        {-1.24, 1, kHalfUp, -1.2000001},
        {1234.5678, 2, 0.5, 1234.5700001},
        {0.0, 3, kHalfUp, 0.0000001},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Number::Round(c.value, c.decimals, c.threshold), c.expected, 1e-12) << c.value;
    }
    // Far beyond 64 bits there is no fraction left: the value stays.
    EXPECT_EQ(Number::Round(1e20, 2, kHalfUp), 1e20);
}

TEST(NumberTest, WholeValuesAndEquivalence) {
    EXPECT_EQ(Number(2.5).GetLongValue(kHalfUp), 3);
    EXPECT_EQ(Number(-2.5).GetLongValue(kHalfUp), -3);
    EXPECT_EQ(Number(2.5).GetIntValue(0.5), 2);
    EXPECT_EQ(Number(3e10).GetLongValue(kHalfUp), INT_MAX);
    EXPECT_EQ(Number(-3e10).GetLongValue(kHalfUp), INT_MIN);
    EXPECT_TRUE(Number::IsEquivalent(Number(1.004), Number(1.0), 2, kHalfUp));
    EXPECT_FALSE(Number::IsEquivalent(Number(1.006), Number(1.0), 2, kHalfUp));
    EXPECT_TRUE(Number::IsEquivalent(Number(99.6), Number(100.4), 0, kHalfUp));
    EXPECT_NEAR(Number(7.25).GetValue(1, kHalfUp).GetDoubleValue(), 7.3, 1e-6);
    Number reversed(LONG(4));
    reversed.ReverseSign();
    EXPECT_EQ(reversed.GetDoubleValue(), -4.0);
}

TEST(NumberTest, StringValues) {
    struct Case {
        double value;
        unsigned decimals;
        bool group, trim;
        const char* expected;
    } cases[] = {
        {3, 2, false, false, "3.00"},
        {3, 2, false, true, "3"},
        {-0.25, 2, false, false, "-0.25"},
        {3.05, 2, false, false, "3.05"},
        {12.5, 2, false, true, "12.5"},
        {1234567, 0, true, false, "1,234,567"},
        {-1234, 0, true, false, "-1,234"},
        {123, 0, true, false, "123"},
        {1234.5, 2, true, true, "1,234.5"},
        {-9876543.219, 2, true, false, "-9,876,543.22"},
        {5e9, 0, true, false, "5,000,000,000"},
    };
    for (const Case& c : cases) {
        Number n(c.value);
        EXPECT_EQ(S(n.GetStringValue(c.decimals, kHalfUp, c.group, c.trim, false)), kqtest::W(c.expected)) << c.value;
        // The language forms are their defaults until the text library is in.
        EXPECT_EQ(S(n.GetStringValue(c.decimals, kHalfUp, c.group, c.trim, true)), kqtest::W(c.expected)) << c.value;
    }
    EXPECT_EQ(S(Number(2.375).GetDumpDisplayString(2, kHalfUp)), u"2.38");
}

// Whole values are written as the formatter writes "%I64d", sign and
// extremes included, with and without fraction digits.
TEST(NumberTest, WholeStringValuesMatchTheFormatter) {
    const LONGLONG values[] = {0, 1, -1, 9, 10, -10, 99, 100, 123456789, INT_MIN, INT_MAX,
                               1000000000000000LL, -999999999999999LL};
    for (LONGLONG value : values) {
        CZString expected;
        expected.Format(u"%I64d", value);
        const Number n(static_cast<double>(value));
        EXPECT_EQ(S(n.GetStringValue(0, kHalfUp, false, false, true)), S(expected)) << value;
        EXPECT_EQ(S(n.GetStringValue(2, kHalfUp, false, false, false)), S(expected) + u".00") << value;
        if (value >= INT_MIN && value <= INT_MAX) {
            EXPECT_EQ(S(Number(static_cast<LONG>(value)).GetStringValue(0, kHalfUp, false, false, true)), S(expected));
        }
    }
}

// Text it takes as its own reads back unchanged; the rest it refuses.
TEST(NumberTest, OwnIntegerTextReadsBackUnchanged) {
    const struct {
        const char* text;
        bool own;
    } cases[] = {
        {"0", true}, {"7", true}, {"-42", true}, {"123456789012345", true},
        {"", false}, {"-", false}, {"-0", false}, {"007", false}, {"+5", false}, {" 5", false},
        {"5 ", false}, {"1.5", false}, {"1,000", false}, {"0x10", false}, {"1234567890123456", false},
    };
    for (const auto& c : cases) {
        const CZString text(c.text);
        EXPECT_EQ(Number::IsOwnIntegerText(text, true), c.own) << c.text;
        EXPECT_EQ(Number::IsOwnIntegerText(text, false), c.own) << c.text;
        if (c.own) {
            EXPECT_EQ(S(Number(text).GetStringValue(0, kHalfUp, false, false, true)), kqtest::W(c.text)) << c.text;
        }
    }
}

TEST(NumberTest, ParsesDecimalAndHexadecimalText) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12.34", 12.34},
        {"-1,5", -1.5},
        {"1,5", 1.5},
        {"  42  ", 42},
        {"+7", 7},
        {"", 0},
        {"abc", 0},
        {"0x1F", 31},
        {"0x1.5", 0},
        {"1234,567", 1234.567},  // not grouped: the comma is the decimal point
        {"0,123", 0.123},
        {"1,234", 1234},  // the grouped output of 1234
        {"1,234,567", 1234567},
        {"1,234.5", 1234.5},
        {"-12,345,678.25", -12345678.25},
        {"21474.83648", 21474.83648},
        {"12345678901.5", 12345678901.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Number(CZString(c.text)).GetDoubleValue(), c.expected) << c.text;
    }
}

TEST(NumberTest, GroupedOutputReadsBackAsTheSameNumber) {
    const double values[] = {1234567, -1234, 1234.5, 9876543210.25, 1000, 999, 0.5};
    for (double value : values) {
        for (unsigned decimals : {0u, 2u}) {
            Number original(value);
            CZString text = original.GetStringValue(decimals, kHalfUp, true, false, true);
            Number parsed;
            parsed.SetStringValue(text);
            EXPECT_NEAR(parsed.GetDoubleValue(), original.GetDoubleValue(decimals, kHalfUp), 1e-6)
                << kqtest::N(text.c_str());
        }
    }
}

TEST(NumberTest, HexadecimalConversion) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"0x1F", 31}, {"1f", 31},      {"-0x10", -16}, {"0x", 0},  {"1G", 0},       {"--1", 0},
        {"1-", 0},    {"0X0x1", 0},    {" 0xff ", 255}, {"", 0},   {"FFFFFFFF", -1}, {"7fffffff", INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Number::ConvertHexStringToDecimalInt(CZString(c.text)), c.expected) << c.text;
    }
}

TEST(NumberTest, ColorRefAsHexText) {
    EXPECT_EQ(S(Number::ConvertColorRefToHexString(0x00FF8000)), u"#0080FF");
    EXPECT_EQ(S(Number::ConvertColorRefToHexString(0x00ABCDEF)), u"#EFCDAB");
    EXPECT_EQ(S(Number::ConvertColorRefToHexString(0)), u"#000000");
}

}  // namespace number_test
