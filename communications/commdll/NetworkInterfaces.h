#pragma once
// NetworkInterfaces: the IPv4 networks the machine is attached to, one entry
// per adapter (its first address and mask), read from the adapter list once
// per process and kept under the lock "NetworkInterfaces". Callers get
// copies.
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"

struct _NetworkAttributes {
    CZString m_Address;  // dotted IPv4
    CZString m_Mask;     // dotted IPv4
    CZString m_Unused1;
    CZString m_Unused2;
};

class NetworkInterfaces {
public:
    virtual ~NetworkInterfaces();

    // The list, read first when it is empty.
    static std::vector<_NetworkAttributes> GetInterfaces();
    // Reads the list again.
    static std::vector<_NetworkAttributes> Refresh();
    // "<domain>_<network address>" per entry.
    static std::vector<CZString> GetLocations();

private:
    static void Read();

    static std::vector<_NetworkAttributes> m_Networks;
    static CriticalResource m_CriticalResource;
};
