#include "communications/commdll/NetworkInterfaces.h"

#include <cstring>
#include <vector>
#include "communications/commdll/CIPAddress.h"
#include "environment/User.h"
#include "platform/system/WinError.h"
#include "platform/network/WinIpHlpApi.h"
#include "platform/network/WinSock.h"

std::vector<_NetworkAttributes> NetworkInterfaces::m_Networks;
CriticalResource NetworkInterfaces::m_CriticalResource(u"NetworkInterfaces");

NetworkInterfaces::~NetworkInterfaces() = default;

void NetworkInterfaces::Read() {
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return;
    std::vector<unsigned char> buffer(size);
    auto* adapters = reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data());
    if (GetAdaptersInfo(adapters, &size) != ERROR_SUCCESS) return;
    for (PIP_ADAPTER_INFO adapter = adapters; adapter != nullptr; adapter = adapter->Next) {
        const IP_ADDR_STRING& first = adapter->IpAddressList;
        CZString address(first.IpAddress.String, static_cast<int>(strnlen(first.IpAddress.String, 16)));
        CZString mask(first.IpMask.String, static_cast<int>(strnlen(first.IpMask.String, 16)));
        if (address.IsBlank() || mask.IsBlank() || address.Compare(u"0.0.0.0") == 0 ||
            mask.Compare(u"0.0.0.0") == 0)
            continue;
        _NetworkAttributes entry;
        entry.m_Address = address;
        entry.m_Mask = mask;
        m_Networks.push_back(entry);
    }
}

std::vector<_NetworkAttributes> NetworkInterfaces::GetInterfaces() {
    ZLR_OWN_RESOURCE(m_CriticalResource);
    if (m_Networks.empty()) Read();
    return m_Networks;
}

std::vector<_NetworkAttributes> NetworkInterfaces::Refresh() {
    ZLR_OWN_RESOURCE(m_CriticalResource);
    m_Networks.clear();
    Read();
    return m_Networks;
}

std::vector<CZString> NetworkInterfaces::GetLocations() {
    CZString domain;
    User::GetCurrentUsersDomain(domain);
    std::vector<CZString> locations;
    for (const _NetworkAttributes& entry : GetInterfaces()) {
        IN_ADDR network{};
        network.S_un.S_addr = CIPAddress::GetLong(entry.m_Address) & CIPAddress::GetLong(entry.m_Mask);
        CZString text;
        text.Format(u"%s_%hs", domain.c_str(), inet_ntoa(network));
        locations.push_back(text);
    }
    return locations;
}
