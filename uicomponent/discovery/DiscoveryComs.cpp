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
    kValidateAddress,
    kForwardLookup,
    kDiscoveryConstruct,
    kDiscoveryDestroy,
    kDiscoveryInitialize,
    kDiscoveryLocal,
    kDiscoveryNetwork,
    kDiscoveryAutomatic,
    kDiscoveryWalkupStart,
    kDiscoveryWalkupStop,
    kDiscoveryRelease,
    kModelsConstruct,
    kModelsDestroy,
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
    "_ZN10CIPAddress16ValidateIPFormatERK8CZStringNS_10IP_VERSIONEb",
    "_ZN10CIPAddress21ConvertDNSToIPAddressERK8CZStringRS0_",
    "_ZN15DeviceDiscoveryC1Ev",
    "_ZN15DeviceDiscoveryD1Ev",
    ("_ZN15DeviceDiscovery10InitializeEPvPFvNS_21DiscoveryCallbackTypeEP14PrintingDeviceS0_ERKSt6vectorINS2_"
     "14DiscoveryTypesESaIS7_EERK16ModelsToDiscoverRK8CZStringNS2_4PDLsE"),
    "_ZN15DeviceDiscovery20DiscoverLocalDevicesEv",
    "_ZN15DeviceDiscovery21ExtendSearchToNetworkERK8CZStringS2_",
    "_ZN15DeviceDiscovery25ExtendSearchAutomaticallyEv",
    "_ZN15DeviceDiscovery23StartListeningForWalkupEv",
    "_ZN15DeviceDiscovery22StopListeningForWalkupEv",
    "_ZN15DeviceDiscovery13ReleaseObjectEP14PrintingDevice",
    "_ZN16ModelsToDiscoverC1Ev",
    "_ZN16ModelsToDiscoverD1Ev",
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

PrintingDevice* NewDevice() {
    void* storage = ::operator new(sizeof(PrintingDevice));
    try {
        BindDiscovery<void (*)(void*)>(kDeviceConstruct)(storage);
    } catch (...) {
        ::operator delete(storage);
        throw;
    }
    return static_cast<PrintingDevice*>(storage);
}

PrintingDevice* CopyDevice(const PrintingDevice& source) {
    PrintingDevice* device = NewDevice();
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

bool ValidateIPFormat(const CZString& text, CIPAddress::IP_VERSION version, bool allowZeroLastOctet) {
    return BindDiscovery<bool (*)(const CZString&, CIPAddress::IP_VERSION, bool)>(kValidateAddress)(
        text, version, allowZeroLastOctet);
}

bool ConvertDNSToIPAddress(const CZString& hostName, CZString& address) {
    return BindDiscovery<bool (*)(const CZString&, CZString&)>(kForwardLookup)(hostName, address);
}

DeviceDiscovery* NewDiscovery() {
    void* storage = ::operator new(sizeof(DeviceDiscovery));
    try {
        BindDiscovery<void (*)(void*)>(kDiscoveryConstruct)(storage);
    } catch (...) {
        ::operator delete(storage);
        throw;
    }
    return static_cast<DeviceDiscovery*>(storage);
}

void DeleteDiscovery(DeviceDiscovery* discovery) {
    if (discovery == nullptr) return;
    BindDiscovery<void (*)(void*)>(kDiscoveryDestroy)(discovery);
    ::operator delete(discovery);
}

void InitializeDiscovery(DeviceDiscovery& discovery, void* userData, DeviceDiscovery::DiscoveryCallback callback,
                         const std::vector<PrintingDevice::DiscoveryTypes>& methods, const ModelsToDiscover* models,
                         const CZString& community, PrintingDevice::PDLs language) {
    typedef void (*InitializeCall)(void*, void*, DeviceDiscovery::DiscoveryCallback,
                                   const std::vector<PrintingDevice::DiscoveryTypes>&, const void*, const CZString&,
                                   PrintingDevice::PDLs);
    const InitializeCall initialize = BindDiscovery<InitializeCall>(kDiscoveryInitialize);
    if (models != nullptr) {
        initialize(&discovery, userData, callback, methods, models, community, language);
        return;
    }
    // The engine copies the filter; an empty one lives only for the call.
    alignas(ModelsToDiscover) unsigned char storage[sizeof(ModelsToDiscover)];
    BindDiscovery<void (*)(void*)>(kModelsConstruct)(storage);
    try {
        initialize(&discovery, userData, callback, methods, storage, community, language);
    } catch (...) {
        BindDiscovery<void (*)(void*)>(kModelsDestroy)(storage);
        throw;
    }
    BindDiscovery<void (*)(void*)>(kModelsDestroy)(storage);
}

void DiscoverLocalDevices(DeviceDiscovery& discovery) {
    BindDiscovery<void (*)(void*)>(kDiscoveryLocal)(&discovery);
}

void ExtendSearchToNetwork(DeviceDiscovery& discovery, const CZString& network, const CZString& mask) {
    // kqcoms takes the mask first.
    BindDiscovery<void (*)(void*, const CZString&, const CZString&)>(kDiscoveryNetwork)(&discovery, mask, network);
}

bool ExtendSearchAutomatically(DeviceDiscovery& discovery) {
    return BindDiscovery<bool (*)(void*)>(kDiscoveryAutomatic)(&discovery);
}

void StartListeningForWalkup(DeviceDiscovery& discovery) {
    BindDiscovery<void (*)(void*)>(kDiscoveryWalkupStart)(&discovery);
}

void StopListeningForWalkup(DeviceDiscovery& discovery) {
    BindDiscovery<void (*)(void*)>(kDiscoveryWalkupStop)(&discovery);
}

void ReleaseDevice(PrintingDevice* device) {
    if (device != nullptr) BindDiscovery<void (*)(PrintingDevice*)>(kDiscoveryRelease)(device);
}

}  // namespace DiscoveryComs
