#pragma once
// The widths and lengths the printer takes for a custom paper size (the
// range capabilities of the job's media size) and the lines that state
// them, "Width (a - b), Length (c - d)" in inches or millimetres. The
// custom-size molecule shows them; the custom-size popups' OK names them
// when a size lies outside them.
#include <utility>
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class FeatureServices;

namespace UICustomSizeRanges {

// A bound's range: minimum and maximum.
struct SizeRange {
    Dimension minimum;
    Dimension maximum;
};

// The width and length ranges as the capabilities give them (left as they
// are where there is no range).
void Read(FeatureServices& features, SizeRange& width, SizeRange& length);
// Whether the custom size's units are inches.
bool UnitsAreInches(FeatureServices& features);
// A number in inches (two decimals, trailing zeros dropped) or millimetres (whole).
CZString FormatLength(const Dimension& length, bool inches);
// "width (a - b), length (c - d)" in the units.
CZString RangeText(const SizeRange& first, const SizeRange& second, bool inches);
// The range lines for width range a and length range b: the second is
// empty when one line says it all.
std::pair<CZString, CZString> RangeLines(SizeRange a, SizeRange b, bool inches);

}  // namespace UICustomSizeRanges
