#include "uicomponent/discovery/DiscoveryComs.h"

#include <new>
#include "utilitiesstaticlib/DelayLoad.h"
#include "platform/WinLibrary.h"

namespace DiscoveryComs {

namespace {

DelayLoadedLibrary g_discoveryComs("kqcoms.dll");

// Indexes into kDiscoveryNames.
enum DiscoveryOperation : unsigned {
    kDeviceConstruct,
    kDeviceDestroy,
    kDeviceEquals,
    kDeviceIdentify,
    kDeviceCanDuplex,
    kDeviceColor,
    kReverseLookup,
    kDiscoveryOperationCount
};

const char* const kDiscoveryNames[kDiscoveryOperationCount] = {
    "_ZN14PrintingDeviceC1Ev",
    "_ZN14PrintingDeviceD1Ev",
    "_ZNK14PrintingDeviceeqERKS_",
    "_ZN14PrintingDevice17GetIdentificationEbbbRK8CZString",
    "_ZN14PrintingDevice9CanDuplexERK8CZString",
    "_ZN14PrintingDevice21SupportsColorPrintingERK8CZString",
    "_ZN10CIPAddress21ConvertIPAddressToDNSERK8CZStringRS0_",
};

template <typename Function>
Function BindDiscovery(DiscoveryOperation operation) {
    return PlatformProcAs<Function>(g_discoveryComs.Resolve(kDiscoveryNames[operation]));
}

}  // namespace

const char* const* BoundOperationNames(unsigned& count) {
    count = kDiscoveryOperationCount;
    return kDiscoveryNames;
}

PrintingDevice* CopyDevice(const PrintingDevice& source) {
    void* storage = ::operator new(sizeof(PrintingDevice));
    try {
        BindDiscovery<void (*)(void*)>(kDeviceConstruct)(storage);
    } catch (...) {
        ::operator delete(storage);
        throw;
    }
    PrintingDevice* device = static_cast<PrintingDevice*>(storage);
    AssignDevice(*device, source);
    return device;
}

void DeleteDevice(PrintingDevice* device) {
    if (device == nullptr) return;
    BindDiscovery<void (*)(void*)>(kDeviceDestroy)(device);
    ::operator delete(device);
}

KQ_DEVICE_FIELDS_ACCESS void AssignDevice(PrintingDevice& target, const PrintingDevice& source) {
    target.m_CallerText1 = source.m_CallerText1;
    target.m_IPAddress = source.m_IPAddress;
    target.m_HostName = source.m_HostName;
    target.m_Subnet = source.m_Subnet;
    target.m_CallerText2 = source.m_CallerText2;
    target.m_SystemName = source.m_SystemName;
    target.m_CallerText3 = source.m_CallerText3;
    target.m_Model = source.m_Model;
    target.m_Location = source.m_Location;
    target.m_Contact = source.m_Contact;
    target.m_SysObjectID = source.m_SysObjectID;
    target.m_USBVendor = source.m_USBVendor;
    target.m_USBProductID = source.m_USBProductID;
    target.m_PnpID = source.m_PnpID;
    target.m_CallerFlag = source.m_CallerFlag;
    target.m_DiscoveryType = source.m_DiscoveryType;
    target.m_Color = source.m_Color;
}

bool SameDevice(const PrintingDevice& a, const PrintingDevice& b) {
    return BindDiscovery<bool (*)(const void*, const void*)>(kDeviceEquals)(&a, &b);
}

bool Identify(PrintingDevice& device, bool pingFirst, bool askSubnet, bool useBasicDeviceService,
              const CZString& community) {
    typedef bool (*IdentifyCall)(void*, bool, bool, bool, const CZString&);
    return BindDiscovery<IdentifyCall>(kDeviceIdentify)(&device, pingFirst, askSubnet, useBasicDeviceService,
                                                        community);
}

bool CanDuplex(PrintingDevice& device, const CZString& community) {
    return BindDiscovery<bool (*)(void*, const CZString&)>(kDeviceCanDuplex)(&device, community);
}

bool SupportsColorPrinting(PrintingDevice& device, const CZString& community) {
    return BindDiscovery<bool (*)(void*, const CZString&)>(kDeviceColor)(&device, community);
}

bool ConvertIPAddressToDNS(const CZString& address, CZString& hostName) {
    return BindDiscovery<bool (*)(const CZString&, CZString&)>(kReverseLookup)(address, hostName);
}

}  // namespace DiscoveryComs
