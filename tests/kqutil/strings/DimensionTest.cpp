#include <gtest/gtest.h>

#include <string>
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "tests/support/TestSupport.h"

namespace dimension_test {

namespace {
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }
const double kHalfUp = 0.499999;
const Dimension::UnitsEnum kUnknownUnit = static_cast<Dimension::UnitsEnum>(12);
}  // namespace

TEST(DimensionTest, ConvertsBetweenUnits) {
    struct Case {
        double value;
        Dimension::UnitsEnum from, to;
        double expected;
    } cases[] = {
        {1, Dimension::INCHES, Dimension::MILLIMETERS, 25.4},
        {2, Dimension::INCHES, Dimension::HUNDREDTHS_OF_MILLIMETERS, 5080},
        {1, Dimension::TENTHS_OF_INCHES, Dimension::THOUSANDTHS_OF_INCHES, 100},
        {100, Dimension::HUNDREDTHS_OF_INCHES, Dimension::MILLIMETERS, 25.4},
        {10000, Dimension::TEN_THOUSANDTHS_OF_INCHES, Dimension::INCHES, 1},
        {72, Dimension::POINTS, Dimension::INCHES, 1},
        {10, Dimension::TENTHS_OF_POINTS, Dimension::POINTS, 1},
        {7200, Dimension::HUNDREDTHS_OF_POINTS, Dimension::INCHES, 1},
        {1, Dimension::MILLIMETERS, Dimension::THOUSANDTHS_OF_MILLIMETERS, 1000},
        {5, Dimension::TENTHS_OF_MILLIMETERS, Dimension::MILLIMETERS, 0.5},
        {1, kUnknownUnit, Dimension::MILLIMETERS, 0},
        {1, Dimension::INCHES, kUnknownUnit, 0},
    };
    for (const Case& c : cases) {
        Dimension d(c.value, c.from);
        EXPECT_NEAR(d.GetDoubleValue(c.to), c.expected, 1e-9) << c.value << " in " << c.from << " to " << c.to;
        EXPECT_NEAR(d.GetValue(c.to).GetDoubleValue(), c.expected, 1e-9);
    }
    EXPECT_NEAR(Dimension(1, Dimension::INCHES).GetDoubleValue(Dimension::POINTS, 0, kHalfUp), 72.0000001, 1e-9);
    EXPECT_EQ(S(Dimension(210, Dimension::MILLIMETERS)
                    .GetStringValue(Dimension::HUNDREDTHS_OF_MILLIMETERS, 0, kHalfUp, false, true)),
              u"21000");
    EXPECT_EQ(S(Dimension(1234.5, Dimension::MILLIMETERS).GetStringValue(Dimension::MILLIMETERS, 2, kHalfUp, true, false)),
              u"1234.5");
}

TEST(DimensionTest, ComparesAtThousandthsOfAMillimetre) {
    struct Case {
        Dimension a, b;
        bool eq, lt;
    } cases[] = {
        {Dimension(1, Dimension::INCHES), Dimension(25.4, Dimension::MILLIMETERS), true, false},
        {Dimension(1, Dimension::POINTS), Dimension(0.35278, Dimension::MILLIMETERS), true, false},
        {Dimension(1, Dimension::MILLIMETERS), Dimension(1.0004, Dimension::MILLIMETERS), true, false},
        {Dimension(1, Dimension::MILLIMETERS), Dimension(1.001, Dimension::MILLIMETERS), false, true},
        {Dimension(1, Dimension::INCHES), Dimension(25, Dimension::MILLIMETERS), false, false},
        {Dimension(-1, Dimension::INCHES), Dimension(0.0, Dimension::MILLIMETERS), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kqtest::N(c.a.GetDumpDisplayString(false).c_str()) + " vs " +
                     kqtest::N(c.b.GetDumpDisplayString(false).c_str()));
        bool gt = !c.eq && !c.lt;
        EXPECT_EQ(c.a == c.b, c.eq);
        EXPECT_EQ(c.a != c.b, !c.eq);
        EXPECT_EQ(c.a < c.b, c.lt);
        EXPECT_EQ(c.a > c.b, gt);
        EXPECT_EQ(c.a <= c.b, !gt);
        EXPECT_EQ(c.a >= c.b, !c.lt);
    }
}

TEST(DimensionTest, EquivalenceRoundsInTheGivenUnit) {
    Dimension a(100.4, Dimension::MILLIMETERS), b(100.6, Dimension::MILLIMETERS), c(99.6, Dimension::MILLIMETERS);
    EXPECT_FALSE(Dimension::IsEquivalent(a, b, Dimension::MILLIMETERS, 0, kHalfUp));
    EXPECT_TRUE(Dimension::IsEquivalent(a, c, Dimension::MILLIMETERS, 0, kHalfUp));
    EXPECT_TRUE(Dimension::IsEquivalent(Dimension(1, Dimension::INCHES), Dimension(2540, Dimension::HUNDREDTHS_OF_MILLIMETERS),
                                        Dimension::TENTHS_OF_MILLIMETERS, 0, kHalfUp));
}

TEST(DimensionTest, SettersKeepOrReplaceTheUnit) {
    Dimension d(2, Dimension::INCHES);
    d.SetUnits(Dimension::MILLIMETERS);
    EXPECT_NEAR(d.GetValue().GetDoubleValue(), 50.8, 1e-9);
    EXPECT_EQ(S(d.GetDumpDisplayString(false)), u"50.80 [MMs]");

    d.SetStringValue(CZString(u"12.5"));
    EXPECT_EQ(S(d.GetDumpDisplayString(true)), u"12.50 [MMs]");
    d.SetDoubleValue(3, Dimension::POINTS);
    EXPECT_EQ(S(d.GetDumpDisplayString(false)), u"3.00 [Pts]");
    d.SetValue(Number(LONG(-4)));
    d.ReverseSign();
    EXPECT_EQ(S(d.GetDumpDisplayString(false)), u"4.00 [Pts]");
    d.SetStringValue(CZString(u"1,5"), Dimension::TENTHS_OF_MILLIMETERS);
    EXPECT_EQ(S(d.GetDumpDisplayString(false)), u"1.50 [10ths of MMs]");

    EXPECT_EQ(S(Dimension().GetDumpDisplayString(false)), u"0.00 [100ths of MMs]");
    EXPECT_EQ(S(Dimension(CZString(u"7"), Dimension::THOUSANDTHS_OF_INCHES).GetDumpDisplayString(false)),
              u"7.00 [1,000ths of Inches]");
}

TEST(DimensionTest, UnitDisplayStrings) {
    const char* expected[] = {"[Inches]",          "[10ths of Inches]", "[100ths of Inches]", "[1,000ths of Inches]",
                              "[10,000ths of Inches]", "[MMs]",         "[10ths of MMs]",     "[100ths of MMs]",
                              "[1,000ths of MMs]", "[Pts]",             "[10ths of Pts]",     "[100ths of Pts]"};
    for (int unit = 0; unit < 12; ++unit) {
        EXPECT_EQ(S(Dimension::GetDebugDisplayString(static_cast<Dimension::UnitsEnum>(unit))), kqtest::W(expected[unit]));
    }
    EXPECT_EQ(S(Dimension::GetDebugDisplayString(kUnknownUnit)), u"UNKNOWN!");
    EXPECT_EQ(S(Dimension::GetDebugDisplayString(static_cast<Dimension::UnitsEnum>(-1))), u"UNKNOWN!");
    EXPECT_EQ(S(Dimension(1, Dimension::POINTS).GetUnitsDebugDisplayString()), u"[Pts]");
}

}  // namespace dimension_test
