#include "uicomponent/datalayer/UICustomSizeRanges.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/ground/ValueIds.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace UICustomSizeRanges {

namespace {
constexpr double kHalfAdjust = 0.499999;
// Texts: the inch and millimetre unit words, the range names.
constexpr int kInchUnitText = 11002;
constexpr int kMillimetreUnitText = 164;
constexpr int kWidthRangeText = 339;
constexpr int kLengthRangeText = 338;

CZString Text(int number) { return TextResourceLoader::LoadStringW(number); }

FeatureIdWithContext Path(std::initializer_list<const char16_t*> keywords) {
    FeatureIdWithContext feature;
    for (const char16_t* keyword : keywords) feature.PushFeature(FeatureId(CZString(keyword)));
    return feature;
}

// A bound near a tenth of an inch (within 0.019 inch) is that tenth.
Dimension SnappedToTenth(const Dimension& bound) {
    const int thousandths = Number(bound.GetDoubleValue(Dimension::THOUSANDTHS_OF_INCHES)).GetIntValue(kHalfAdjust);
    const int tenths = Number(bound.GetDoubleValue(Dimension::TENTHS_OF_INCHES)).GetIntValue(kHalfAdjust);
    if (std::abs(thousandths - 100 * tenths) <= 19) return Dimension(100.0 * tenths, Dimension::THOUSANDTHS_OF_INCHES);
    return bound;
}
}  // namespace

void Read(FeatureServices& features, SizeRange& width, SizeRange& length) {
    const struct {
        const char16_t* bound;
        SizeRange* range;
    } bounds[] = {{u"x-dimension", &width}, {u"y-dimension", &length}};
    for (const auto& b : bounds) {
        std::unique_ptr<const RangeOfDimensionCapability> range =
            features.GetDimensionFeature(Path({u"media-col", u"media-size", b.bound})).GetRangeOfDimensionCapabilities();
        if (range) range->GetRangeValues(b.range->minimum, b.range->maximum);
    }
}

bool UnitsAreInches(FeatureServices& features) {
    ValueId units;
    features.GetOptionFeature(Path({u"zdrv-media-size-custom-units"})).GetValue(units, FeatureRef::UFAE_NO_ASSERT);
    return units.GetValueEnum() == ValueIds::kZdrvUnits_DrvUnitsInches;
}

CZString FormatLength(const Dimension& length, bool inches) {
    return inches ? length.GetStringValue(Dimension::INCHES, 2, kHalfAdjust, true, true)
                  : length.GetStringValue(Dimension::MILLIMETERS, 0, kHalfAdjust, false, true);
}

CZString RangeText(const SizeRange& first, const SizeRange& second, bool inches) {
    const CZString mark = inches ? CZString(u"\"") : CZString();
    const CZString unit = Text(inches ? kInchUnitText : kMillimetreUnitText);
    return Text(kWidthRangeText) + CZString(u" (") + FormatLength(first.minimum, inches) + mark + CZString(u" - ") +
           FormatLength(first.maximum, inches) + unit + CZString(u"), ") + Text(kLengthRangeText) + CZString(u" (") +
           FormatLength(second.minimum, inches) + mark + CZString(u" - ") + FormatLength(second.maximum, inches) +
           unit + CZString(u")");
}

std::pair<CZString, CZString> RangeLines(SizeRange a, SizeRange b, bool inches) {
    if (inches) {
        for (Dimension* bound : {&a.minimum, &a.maximum, &b.minimum, &b.maximum}) *bound = SnappedToTenth(*bound);
    }
    // A is the range that does not lie above the other.
    if (b.minimum <= a.minimum && b.maximum <= a.maximum) std::swap(a, b);
    if (b.minimum >= a.minimum && b.maximum >= a.maximum) return {RangeText(a, b, inches), CZString()};
    if (b.minimum < a.minimum) {
        return {RangeText({b.minimum, a.minimum}, {a.minimum, a.maximum}, inches),
                RangeText({a.minimum, a.maximum}, {a.minimum, b.maximum}, inches)};
    }
    return {RangeText({a.minimum, b.maximum}, {b.minimum, b.maximum}, inches),
            RangeText({b.minimum, b.maximum}, {b.minimum, a.maximum}, inches)};
}

}  // namespace UICustomSizeRanges
