#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryEntry.h"

#include <utility>
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

const double kRoundHalfAway = 0.499999;
const UINT kTextSizeInInches = 34604;
const UINT kTextSizeInMillimeters = 34605;

// A text of the table is used as a format only when its conversions are
// exactly two "%s" ("%%" aside); anything else could read arguments that are
// not there.
bool IsTwoSidesForm(const CZString& form) {
    int conversions = 0;
    for (int i = 0; i < form.GetLength(); ++i) {
        if (form[i] != u'%') continue;
        if (i + 1 < form.GetLength() && form[i + 1] == u'%') {
            ++i;
        } else if (i + 1 < form.GetLength() && form[i + 1] == u's') {
            ++conversions;
            ++i;
        } else {
            return false;
        }
    }
    return conversions == 2;
}

CZString TwoSides(UINT textNumber, const WCHAR* plainForm, bool localized, const CZString& shorter,
                  const CZString& longer) {
    CZString form(plainForm);
    if (localized) {
        CZString text = TextResourceLoader::LoadStringW(textNumber);
        if (IsTwoSidesForm(text)) form = text;
    }
    CZString result;
    result.Format(form.c_str(), shorter.c_str(), longer.c_str());
    return result;
}

// Within 0.019 in of a tenth of an inch, a side is shown as that tenth.
Dimension SnappedToTenthOfInch(const Dimension& side) {
    const int thousandths = side.GetValue(Dimension::THOUSANDTHS_OF_INCHES).GetIntValue(kRoundHalfAway);
    const int snapped = side.GetValue(Dimension::TENTHS_OF_INCHES).GetIntValue(kRoundHalfAway) * 100;
    const int difference = thousandths - snapped;
    if (difference >= -19 && difference <= 19)
        return Dimension(static_cast<double>(snapped), Dimension::THOUSANDTHS_OF_INCHES);
    return side;
}

}  // namespace

PageSizeDictionaryEntry::PageSizeDictionaryEntry(
    const ValueId& valueId, const Dimension& width, const Dimension& length, const ValueId& displayUnits,
    const CZString& overrideDisplayString, int msId, const CZString& msFormName, const Dimension& margin1,
    const Dimension& margin2, const Dimension& margin3, const Dimension& margin4, DataModelIds::PageSizeTypeEnum type,
    const CZString& adobeNameString, const CZString& msPageMediaSizeOptionName, bool predefinedMsOptionName,
    bool localized)
    : m_valueId(valueId),
      m_width(width),
      m_length(length),
      m_displayUnits(displayUnits),
      m_defaultDisplayString(GetPageSizeStringFromDimensions(width, length, displayUnits, localized)),
      m_overrideDisplayString(overrideDisplayString),
      m_msId(msId),
      m_msFormName(msFormName),
      m_margins{margin1, margin2, margin3, margin4},
      m_type(type),
      m_adobeNameString(adobeNameString),
      m_msPageMediaSizeOptionName(msPageMediaSizeOptionName),
      m_predefinedMsOptionName(predefinedMsOptionName) {
    if (m_length < m_width) std::swap(m_width, m_length);
}

PageSizeDictionaryEntry& PageSizeDictionaryEntry::operator=(const PageSizeDictionaryEntry& other) {
    if (this == &other) return *this;
    m_valueId = other.m_valueId;
    m_width = other.m_width;
    m_length = other.m_length;
    m_displayUnits = other.m_displayUnits;
    m_defaultDisplayString = other.m_defaultDisplayString;
    m_overrideDisplayString = other.m_overrideDisplayString;
    m_msId = other.m_msId;
    m_msFormName = other.m_msFormName;
    for (int i = 0; i < 4; ++i) m_margins[i] = other.m_margins[i];
    m_type = other.m_type;
    m_flaggedForDeletion = other.m_flaggedForDeletion;
    return *this;
}

bool PageSizeDictionaryEntry::operator==(const PageSizeDictionaryEntry& other) const {
    auto same = [](const Dimension& a, const Dimension& b) {
        return Dimension::IsEquivalent(a, b, Dimension::MILLIMETERS, 0, kRoundHalfAway);
    };
    if (m_valueId.GetValueEnum() != other.m_valueId.GetValueEnum()) return false;
    if (!same(m_width, other.m_width) || !same(m_length, other.m_length)) return false;
    if (m_displayUnits.GetValueEnum() != other.m_displayUnits.GetValueEnum()) return false;
    if (m_defaultDisplayString.compare(other.m_defaultDisplayString.c_str()) != 0) return false;
    if (m_overrideDisplayString.compare(other.m_overrideDisplayString.c_str()) != 0) return false;
    if (m_msId != other.m_msId) return false;
    if (m_msFormName.compare(other.m_msFormName.c_str()) != 0) return false;
    for (int i = 0; i < 4; ++i)
        if (!same(m_margins[i], other.m_margins[i])) return false;
    return m_type == other.m_type && m_flaggedForDeletion == other.m_flaggedForDeletion;
}

void PageSizeDictionaryEntry::GetMargins(Dimension& margin1, Dimension& margin2, Dimension& margin3,
                                         Dimension& margin4) const {
    margin1 = m_margins[0];
    margin2 = m_margins[1];
    margin3 = m_margins[2];
    margin4 = m_margins[3];
}

void PageSizeDictionaryEntry::SetDimensions(const Dimension& width, const Dimension& length) {
    m_width = width;
    m_length = length;
    if (m_length < m_width) std::swap(m_width, m_length);
}

void PageSizeDictionaryEntry::SetMargins(const Dimension& margin1, const Dimension& margin2,
                                         const Dimension& margin3, const Dimension& margin4) {
    m_margins[0] = margin1;
    m_margins[1] = margin2;
    m_margins[2] = margin3;
    m_margins[3] = margin4;
}

CZString PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(const Dimension& width, const Dimension& length,
                                                                 const ValueId& displayUnits, bool localized) {
    Dimension shorter(width), longer(length);
    if (longer < shorter) std::swap(shorter, longer);
    DataModelIds::tagValueEnum units = displayUnits.GetValueEnum();
    if (units != kInches && units != kMillimeters)
        units = OperatingSystem().UseEnglishPaperSizes() ? kInches : kMillimeters;
    if (units == kInches) {
        auto inches = [localized](const Dimension& side) {
            return SnappedToTenthOfInch(side).GetStringValue(Dimension::INCHES, 2, kRoundHalfAway, true, localized);
        };
        return TwoSides(kTextSizeInInches, u"%s x %s", localized, inches(shorter), inches(longer));
    }
    auto millimetres = [localized](const Dimension& side) {
        return side.GetStringValue(Dimension::MILLIMETERS, 0, kRoundHalfAway, false, localized);
    };
    return TwoSides(kTextSizeInMillimeters, u"%s x %s mm", localized, millimetres(shorter), millimetres(longer));
}
