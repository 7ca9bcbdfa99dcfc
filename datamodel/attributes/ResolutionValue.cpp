#include "datamodel/attributes/ResolutionValue.h"

#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

ResolutionValue::ResolutionValue() : AttributeValue(AVTE_RESOLUTION, false) {}

ResolutionValue::ResolutionValue(int crossFeed, int feed, int units)
    : AttributeValue(AVTE_RESOLUTION, true), m_iCrossFeed(crossFeed), m_iFeed(feed), m_iUnits(units) {}

ResolutionValue::ResolutionValue(const CZString& crossFeed, const CZString& feed, const CZString& units)
    : ResolutionValue(RangeOfIntegerValue::ReadLeadingInteger(crossFeed), RangeOfIntegerValue::ReadLeadingInteger(feed),
                      RangeOfIntegerValue::ReadLeadingInteger(units) == UNITS_DPCM ? UNITS_DPCM : UNITS_DPI) {}

ResolutionValue::ResolutionValue(const ResolutionValue& other) = default;
ResolutionValue::~ResolutionValue() = default;

CZString ResolutionValue::GetAsCpssString() const {
    return ZelorUtilities::formatString("%ldx%ldx%ld", static_cast<LONG>(m_iCrossFeed), static_cast<LONG>(m_iFeed),
                                        static_cast<LONG>(m_iUnits));
}

CZString ResolutionValue::GetCrossFeedDirectionAsCpssString() const {
    return IntegerValue::FormatCpssInteger(m_iCrossFeed);
}
CZString ResolutionValue::GetFeedDirectionAsCpssString() const { return IntegerValue::FormatCpssInteger(m_iFeed); }
CZString ResolutionValue::GetUnitsAsCpssString() const { return IntegerValue::FormatCpssInteger(m_iUnits); }

std::unique_ptr<AttributeValue> ResolutionValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new ResolutionValue(*this));
}
std::unique_ptr<AttributeValue> ResolutionValue::ShallowClone() const { return Clone(); }

bool ResolutionValue::IsEqual(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_RESOLUTION) return false;
    const ResolutionValue& theirs = static_cast<const ResolutionValue&>(other);
    return AttributeValue::operator==(theirs) && m_iCrossFeed == theirs.m_iCrossFeed && m_iFeed == theirs.m_iFeed &&
           m_iUnits == theirs.m_iUnits;
}

bool ResolutionValue::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_RESOLUTION) return false;
    *this = static_cast<const ResolutionValue&>(other);
    return true;
}

bool ResolutionValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_RESOLUTION) return AttributeValue::operator<(other);
    const ResolutionValue& theirs = static_cast<const ResolutionValue&>(other);
    if (m_iCrossFeed != theirs.m_iCrossFeed) return m_iCrossFeed < theirs.m_iCrossFeed;
    return m_iFeed < theirs.m_iFeed;
}

CZString ResolutionValue::GetDumpDisplayString(bool verbose) const {
    const char16_t* units = m_iUnits == UNITS_DPI ? u"UNITS_DPI" : m_iUnits == UNITS_DPCM ? u"UNITS_DPCM" : u"";
    return ZelorUtilities::formatString("%s: (%ld, %ld, %s)", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        static_cast<LONG>(m_iFeed), static_cast<LONG>(m_iCrossFeed), units);
}

void ResolutionValue::Dump(bool) const {}

ResolutionValue& ResolutionValue::operator=(const ResolutionValue& other) {
    if (this == &other) return *this;
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_iCrossFeed = other.m_iCrossFeed;
    m_iFeed = other.m_iFeed;
    m_iUnits = other.m_iUnits;
    return *this;
}
