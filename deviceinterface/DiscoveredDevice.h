#pragma once
// DiscoveredDevice: one printer as the printer search lists it, the plain
// record the search page and its host exchange. kqcoms' own device is made
// from it and read back into it behind DiscoveryComs.
#include "utilities/ground/CZString.h"

struct DiscoveredDevice {
    enum DiscoveryTypes { USB = 0, MANUAL = 2, SNMP_BROADCAST = 3, NETWORK_SWEEP = 4, WALKUP = 6 };
    enum PDLs { POSTSCRIPT = 0, PCL = 1, PCL_XL = 2, ANY_PDL = 4 };
    enum ColorCapability { COLOR = 0, BLACK_AND_WHITE = 1, COLOR_UNKNOWN = 2 };

    // Same m_IPAddress and m_SystemName.
    bool operator==(const DiscoveredDevice& other) const {
        return m_IPAddress.Compare(other.m_IPAddress) == 0 && m_SystemName.Compare(other.m_SystemName) == 0;
    }

    CZString m_CallerText1;
    CZString m_IPAddress;
    CZString m_HostName;
    CZString m_Subnet;
    CZString m_CallerText2;
    CZString m_SystemName;
    CZString m_CallerText3;
    CZString m_Model;
    CZString m_Location;
    CZString m_Contact;
    CZString m_SysObjectID;
    CZString m_USBVendor;
    CZString m_USBProductID;
    CZString m_PnpID;
    int m_CallerFlag = 0;
    int m_DiscoveryType = USB;
    int m_Color = COLOR_UNKNOWN;
};
