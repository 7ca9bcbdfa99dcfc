/*
 * Converts and compares lengths by way of a fixed table that holds the size of each unit. A stored
 * number is multiplied by its own unit's factor and, to be read in another unit, divided by that
 * unit's factor. The setters replace the number, and the unit where one is given, without
 * converting; SetUnits is the one that rewrites the number to keep the length. The comparison
 * operators work on a rounded integer rather than on the stored double.
 */
#include "utilities/utilitiesdll/strings/Dimension.h"

namespace {

struct UnitRow {
    double thousandthsOfMM;  // one unit in thousandths of a millimetre
    const WCHAR* display;
};

// Indexed by the numeric value of UnitsEnum, so the rows must stay in the order of the
// enumeration.
const UnitRow kUnits[] = {
    {25400.0, u"[Inches]"},
    {2540.0, u"[10ths of Inches]"},
    {254.0, u"[100ths of Inches]"},
    {25.4, u"[1,000ths of Inches]"},
    {2.54, u"[10,000ths of Inches]"},
    {1000.0, u"[MMs]"},
    {100.0, u"[10ths of MMs]"},
    {10.0, u"[100ths of MMs]"},
    {1.0, u"[1,000ths of MMs]"},
    {25400.0 / 72.0, u"[Pts]"},
    {2540.0 / 72.0, u"[10ths of Pts]"},
    {254.0 / 72.0, u"[100ths of Pts]"},
};
const int kUnitCount = static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0]));

const UnitRow* FindUnit(Dimension::UnitsEnum units) {
    int index = static_cast<int>(units);
    return index >= 0 && index < kUnitCount ? &kUnits[index] : nullptr;
}

double Factor(Dimension::UnitsEnum units) {
    const UnitRow* row = FindUnit(units);
    return row != nullptr ? row->thousandthsOfMM : 0.0;
}

// Number::Round keeps five digits of the fraction and rounds up only when they exceed the
// threshold's. This one is cut to 49999, so a fraction of exactly .5 (50000) goes up; 0.5 itself
// would leave it down.
const double kHalfUp = 0.499999;

}  // namespace

Dimension& Dimension::SetValue(const Number& value) {
    // The unit stays as it was, so the same length is not kept: 5 set on a dimension in inches
    // means 5 inches.
    m_value = value;
    return *this;
}

Dimension& Dimension::SetValue(const Number& value, UnitsEnum units) {
    m_value = value;
    m_units = units;
    return *this;
}

Dimension& Dimension::SetDoubleValue(double value) {
    m_value.SetValue(value);
    return *this;
}

Dimension& Dimension::SetDoubleValue(double value, UnitsEnum units) {
    m_value.SetValue(value);
    m_units = units;
    return *this;
}

Dimension& Dimension::SetStringValue(const CZString& text) {
    m_value.SetStringValue(text);
    return *this;
}

Dimension& Dimension::SetStringValue(const CZString& text, UnitsEnum units) {
    m_value.SetStringValue(text);
    m_units = units;
    return *this;
}

double Dimension::GetDimensionInThousandthsOfMM() const { return m_value.GetDoubleValue() * Factor(m_units); }

double Dimension::GetDoubleValue(UnitsEnum units) const {
    double thousandths = GetDimensionInThousandthsOfMM();
    if (units == THOUSANDTHS_OF_MILLIMETERS) return thousandths;
    double factor = Factor(units);
    // One inch read in MILLIMETERS is 25400 / 1000 = 25.4. The zero factor of an unknown unit must
    // not reach the division.
    return factor != 0.0 ? thousandths / factor : 0.0;
}

double Dimension::GetDoubleValue(UnitsEnum units, unsigned decimals, double threshold) const {
    return Number::Round(GetDoubleValue(units), decimals, threshold);
}

CZString Dimension::GetStringValue(UnitsEnum units, unsigned decimals, double threshold, bool trim,
                                   bool localised) const {
    return GetValue(units).GetStringValue(decimals, threshold, false, trim, localised);
}

void Dimension::SetUnits(UnitsEnum units) {
    // The conversion reads the old m_units, so it has to come before the assignment below. An
    // unknown unit stores 0 and the length is lost.
    m_value.SetValue(GetDoubleValue(units));
    m_units = units;
}

// 1 inch and 25.4 mm both become 25400. GetLongValue clamps to the 32-bit range, so lengths beyond
// about 2,147 metres compare as equal.
LONG Dimension::GetComparableValue() const { return Number(GetDimensionInThousandthsOfMM()).GetLongValue(kHalfUp); }

bool Dimension::operator==(const Dimension& other) const { return GetComparableValue() == other.GetComparableValue(); }
bool Dimension::operator!=(const Dimension& other) const { return GetComparableValue() != other.GetComparableValue(); }
bool Dimension::operator<(const Dimension& other) const { return GetComparableValue() < other.GetComparableValue(); }
bool Dimension::operator>(const Dimension& other) const { return GetComparableValue() > other.GetComparableValue(); }
bool Dimension::operator<=(const Dimension& other) const { return GetComparableValue() <= other.GetComparableValue(); }
bool Dimension::operator>=(const Dimension& other) const { return GetComparableValue() >= other.GetComparableValue(); }

bool Dimension::IsEquivalent(const Dimension& a, const Dimension& b, UnitsEnum units, unsigned decimals,
                             double threshold) {
    // An unknown unit turns both sides into 0, which makes them equivalent.
    return Number::IsEquivalent(a.GetValue(units), b.GetValue(units), decimals, threshold);
}

CZString Dimension::GetDebugDisplayString(UnitsEnum units) {
    const UnitRow* row = FindUnit(units);
    return CZString(row != nullptr ? row->display : u"UNKNOWN!");
}

CZString Dimension::GetDumpDisplayString(bool) const {
    CZString text;
    text.Format(u"%s %s", m_value.GetDumpDisplayString(2, kHalfUp).c_str(), GetUnitsDebugDisplayString().c_str());
    return text;
}
