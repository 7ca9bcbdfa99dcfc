#include "datamodel/datamodeldll/settings/Resolution.h"

#include "platform/system/WinTypes.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

bool Resolution::operator==(const Resolution& other) const {
    return m_iCrossFeed == other.m_iCrossFeed && m_iFeed == other.m_iFeed && m_iUnits == other.m_iUnits;
}

bool Resolution::operator<(const Resolution& other) const {
    if (m_iCrossFeed != other.m_iCrossFeed) return m_iCrossFeed < other.m_iCrossFeed;
    if (m_iFeed != other.m_iFeed) return m_iFeed < other.m_iFeed;
    return m_iUnits < other.m_iUnits;
}

CZString Resolution::GetDumpDisplayString(bool) const {
    const char* units = m_iUnits == UNITS_DPI ? "UNITS_DPI" : m_iUnits == UNITS_DPCM ? "UNITS_DPCM" : "";
    return ZelorUtilities::formatString("Resolution Values: Cross Feed=%ld, Feed Direction=%ld, units=%s",
                                        static_cast<LONG>(m_iCrossFeed), static_cast<LONG>(m_iFeed),
                                        CZString(units).c_str());
}
