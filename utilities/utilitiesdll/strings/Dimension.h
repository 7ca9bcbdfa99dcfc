#pragma once
// Dimension: a length, a Number in one of 12 units. Conversions go through
// thousandths of a millimetre; comparisons are at the nearest thousandth of
// a millimetre, whatever the units of the two sides.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/utilitiesdll/strings/Number.h"

class KQUTIL_API Dimension {
public:
    enum UnitsEnum : int {
        INCHES = 0,
        TENTHS_OF_INCHES = 1,
        HUNDREDTHS_OF_INCHES = 2,
        THOUSANDTHS_OF_INCHES = 3,
        TEN_THOUSANDTHS_OF_INCHES = 4,
        MILLIMETERS = 5,
        TENTHS_OF_MILLIMETERS = 6,
        HUNDREDTHS_OF_MILLIMETERS = 7,
        THOUSANDTHS_OF_MILLIMETERS = 8,
        POINTS = 9,  // 1/72 inch
        TENTHS_OF_POINTS = 10,
        HUNDREDTHS_OF_POINTS = 11,
    };

    // 0 hundredths of a millimetre.
    Dimension() = default;
    Dimension(const Dimension&) = default;
    Dimension(const Number& value, UnitsEnum units) : m_value(value), m_units(units) {}
    Dimension(const CZString& text, UnitsEnum units) : m_value(text), m_units(units) {}
    Dimension(double value, UnitsEnum units) : m_value(value), m_units(units) {}
    Dimension& operator=(const Dimension&) = default;

    // In the own unit.
    Number GetValue() const { return m_value; }
    Dimension& SetValue(const Number& value);
    Dimension& SetValue(const Number& value, UnitsEnum units);
    Dimension& SetDoubleValue(double value);
    Dimension& SetDoubleValue(double value, UnitsEnum units);
    Dimension& SetStringValue(const CZString& text);
    Dimension& SetStringValue(const CZString& text, UnitsEnum units);
    void ReverseSign() { m_value.ReverseSign(); }

    // Converted into units (0 for an unknown unit on either side).
    double GetDoubleValue(UnitsEnum units) const;
    Number GetValue(UnitsEnum units) const { return Number(GetDoubleValue(units)); }
    // Converted, then rounded as Number::Round does.
    double GetDoubleValue(UnitsEnum units, unsigned decimals, double threshold) const;
    Number GetValue(UnitsEnum units, unsigned decimals, double threshold) const {
        return Number(GetDoubleValue(units, decimals, threshold));
    }
    // Converted and written by Number::GetStringValue without grouping.
    CZString GetStringValue(UnitsEnum units, unsigned decimals, double threshold, bool trim, bool localised) const;

    // Converts the value into units and keeps it there.
    void SetUnits(UnitsEnum units);

    bool operator==(const Dimension& other) const;
    bool operator!=(const Dimension& other) const;
    bool operator<(const Dimension& other) const;
    bool operator>(const Dimension& other) const;
    bool operator<=(const Dimension& other) const;
    bool operator>=(const Dimension& other) const;

    // Both converted into units and compared by Number::IsEquivalent.
    static bool IsEquivalent(const Dimension& a, const Dimension& b, UnitsEnum units, unsigned decimals,
                             double threshold);

    // "[MMs]" and the like; "UNKNOWN!" for a unit outside the enumeration.
    static CZString GetDebugDisplayString(UnitsEnum units);
    UnitsEnum GetUnits() const { return m_units; }
    CZString GetUnitsDebugDisplayString() const { return GetDebugDisplayString(m_units); }
    // The value to two decimals and the unit, e.g. "12.50 [MMs]".
    CZString GetDumpDisplayString(bool verbose) const;

private:
    double GetDimensionInThousandthsOfMM() const;
    // The value rounded to whole thousandths of a millimetre.
    LONG GetComparableValue() const;

    Number m_value;
    UnitsEnum m_units = HUNDREDTHS_OF_MILLIMETERS;
};
