#include "deviceinterface/DiscoveryComs.h"

#include <memory>
#include <new>
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/DeviceDiscovery.h"
#include "communications/commdll/ModelsToDiscover.h"
#include "communications/commdll/PrintingDevice.h"
#include "utilitiesstaticlib/DelayLoad.h"
#include "platform/process/WinLibrary.h"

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

// The record's enumerations are kqcoms' own values.
static_assert(int(DiscoveredDevice::USB) == int(PrintingDevice::USB) &&
                  int(DiscoveredDevice::MANUAL) == int(PrintingDevice::MANUAL) &&
                  int(DiscoveredDevice::SNMP_BROADCAST) == int(PrintingDevice::SNMP_BROADCAST) &&
                  int(DiscoveredDevice::NETWORK_SWEEP) == int(PrintingDevice::NETWORK_SWEEP) &&
                  int(DiscoveredDevice::WALKUP) == int(PrintingDevice::WALKUP),
              "discovery types");
static_assert(int(DiscoveredDevice::POSTSCRIPT) == int(PrintingDevice::POSTSCRIPT) &&
                  int(DiscoveredDevice::PCL) == int(PrintingDevice::PCL) &&
                  int(DiscoveredDevice::PCL_XL) == int(PrintingDevice::PCL_XL) &&
                  int(DiscoveredDevice::ANY_PDL) == int(PrintingDevice::ANY_PDL),
              "page description languages");
static_assert(int(DiscoveredDevice::COLOR) == int(PrintingDevice::COLOR) &&
                  int(DiscoveredDevice::BLACK_AND_WHITE) == int(PrintingDevice::BLACK_AND_WHITE) &&
                  int(DiscoveredDevice::COLOR_UNKNOWN) == int(PrintingDevice::COLOR_UNKNOWN),
              "colour capabilities");
static_assert(int(kAnyAddressVersion) == int(CIPAddress::IPV_NOT_SET) &&
                  int(kAddressVersion4) == int(CIPAddress::IPV_4) && int(kAddressVersion6) == int(CIPAddress::IPV_6),
              "address versions");
static_assert(int(DEVICE_FOUND) == int(DeviceDiscovery::DEVICE_FOUND) &&
                  int(DISCOVERY_COMPLETE) == int(DeviceDiscovery::DISCOVERY_COMPLETE) &&
                  int(WALKUP_INSTALL_REQUEST) == int(DeviceDiscovery::WALKUP_INSTALL_REQUEST),
              "engine events");

// PrintingDevice is polymorphic and its type information lives in kqcoms: a
// function that touches its fields is kept from the sanitizer's dynamic-type
// check, which would name that type information from here.
#define KQ_DEVICE_FIELDS_ACCESS __attribute__((no_sanitize("vptr")))

// Both ways: a record into a kqcoms device and back; the two name their
// fields alike.
template <class To, class From>
KQ_DEVICE_FIELDS_ACCESS void CopyFields(To& target, const From& source) {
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

#undef KQ_DEVICE_FIELDS_ACCESS

// A kqcoms device holding a record's fields for one bound call, made and
// destroyed through the bound constructor and destructor.
class BoundDevice {
public:
    explicit BoundDevice(const DiscoveredDevice& source) : m_storage(::operator new(sizeof(PrintingDevice))) {
        try {
            BindDiscovery<void (*)(void*)>(kDeviceConstruct)(m_storage);
        } catch (...) {
            ::operator delete(m_storage);
            throw;
        }
        CopyFields(*Device(), source);
    }
    BoundDevice(const BoundDevice&) = delete;
    BoundDevice& operator=(const BoundDevice&) = delete;
    ~BoundDevice() {
        BindDiscovery<void (*)(void*)>(kDeviceDestroy)(m_storage);
        ::operator delete(m_storage);
    }
    PrintingDevice* Device() const { return static_cast<PrintingDevice*>(m_storage); }
    void ReadInto(DiscoveredDevice& target) const { CopyFields(target, *Device()); }

private:
    void* m_storage;
};

}  // namespace

// The engine's storage with the callback the search gave it.
class Engine {
public:
    void* storage = nullptr;  // a DeviceDiscovery
    Callback callback = nullptr;
    void* userData = nullptr;

    // Hands the engine's device to the search's callback as a record and
    // gives the device back to the engine, as its callbacks must.
    static void Forward(DeviceDiscovery::DiscoveryCallbackType type, PrintingDevice* device, void* self) {
        Engine* engine = static_cast<Engine*>(self);
        struct Release {
            PrintingDevice* device;
            bool owned;
            ~Release() {
                if (owned && device != nullptr) BindDiscovery<void (*)(PrintingDevice*)>(kDiscoveryRelease)(device);
            }
        } release{device, type == DeviceDiscovery::DEVICE_FOUND || type == DeviceDiscovery::WALKUP_INSTALL_REQUEST};
        if (engine == nullptr || engine->callback == nullptr) return;
        if (device == nullptr) {
            engine->callback(static_cast<Event>(type), nullptr, engine->userData);
            return;
        }
        DiscoveredDevice record;
        CopyFields(record, *device);
        engine->callback(static_cast<Event>(type), &record, engine->userData);
    }
};

const char* const* BoundOperationNames(unsigned& count) {
    count = kDiscoveryOperationCount;
    return kDiscoveryNames;
}

bool Identify(DiscoveredDevice& device, bool pingFirst, bool askSubnet, bool useBasicDeviceService,
              const CZString& community) {
    BoundDevice bound(device);
    typedef bool (*IdentifyCall)(void*, bool, bool, bool, const CZString&);
    const bool answered = BindDiscovery<IdentifyCall>(kDeviceIdentify)(bound.Device(), pingFirst, askSubnet,
                                                                       useBasicDeviceService, community);
    bound.ReadInto(device);
    return answered;
}

bool CanDuplex(DiscoveredDevice& device, const CZString& community) {
    BoundDevice bound(device);
    const bool duplex = BindDiscovery<bool (*)(void*, const CZString&)>(kDeviceCanDuplex)(bound.Device(), community);
    bound.ReadInto(device);
    return duplex;
}

bool SupportsColorPrinting(DiscoveredDevice& device, const CZString& community) {
    BoundDevice bound(device);
    const bool answered = BindDiscovery<bool (*)(void*, const CZString&)>(kDeviceColor)(bound.Device(), community);
    bound.ReadInto(device);
    return answered;
}

bool ConvertIPAddressToDNS(const CZString& address, CZString& hostName) {
    return BindDiscovery<bool (*)(const CZString&, CZString&)>(kReverseLookup)(address, hostName);
}

bool ValidateIPFormat(const CZString& text, AddressVersion version, bool allowZeroLastOctet) {
    return BindDiscovery<bool (*)(const CZString&, CIPAddress::IP_VERSION, bool)>(kValidateAddress)(
        text, static_cast<CIPAddress::IP_VERSION>(version), allowZeroLastOctet);
}

bool ConvertDNSToIPAddress(const CZString& hostName, CZString& address) {
    return BindDiscovery<bool (*)(const CZString&, CZString&)>(kForwardLookup)(hostName, address);
}

Engine* NewDiscovery() {
    std::unique_ptr<Engine> engine(new Engine);
    engine->storage = ::operator new(sizeof(DeviceDiscovery));
    try {
        BindDiscovery<void (*)(void*)>(kDiscoveryConstruct)(engine->storage);
    } catch (...) {
        ::operator delete(engine->storage);
        throw;
    }
    return engine.release();
}

void DeleteDiscovery(Engine* discovery) {
    if (discovery == nullptr) return;
    BindDiscovery<void (*)(void*)>(kDiscoveryDestroy)(discovery->storage);
    ::operator delete(discovery->storage);
    delete discovery;
}

void InitializeDiscovery(Engine& discovery, void* userData, Callback callback,
                         const std::vector<DiscoveredDevice::DiscoveryTypes>& wanted, const ModelsToDiscover* models,
                         const CZString& community, DiscoveredDevice::PDLs pdl) {
    discovery.callback = callback;
    discovery.userData = userData;
    std::vector<PrintingDevice::DiscoveryTypes> methods;
    for (DiscoveredDevice::DiscoveryTypes method : wanted) {
        methods.push_back(static_cast<PrintingDevice::DiscoveryTypes>(method));
    }
    const PrintingDevice::PDLs language = static_cast<PrintingDevice::PDLs>(pdl);
    typedef void (*InitializeCall)(void*, void*, DeviceDiscovery::DiscoveryCallback,
                                   const std::vector<PrintingDevice::DiscoveryTypes>&, const void*, const CZString&,
                                   PrintingDevice::PDLs);
    const InitializeCall initialize = BindDiscovery<InitializeCall>(kDiscoveryInitialize);
    if (models != nullptr) {
        initialize(discovery.storage, &discovery, &Engine::Forward, methods, models, community, language);
        return;
    }
    // The engine copies the filter; an empty one lives only for the call.
    alignas(ModelsToDiscover) unsigned char storage[sizeof(ModelsToDiscover)];
    BindDiscovery<void (*)(void*)>(kModelsConstruct)(storage);
    try {
        initialize(discovery.storage, &discovery, &Engine::Forward, methods, storage, community, language);
    } catch (...) {
        BindDiscovery<void (*)(void*)>(kModelsDestroy)(storage);
        throw;
    }
    BindDiscovery<void (*)(void*)>(kModelsDestroy)(storage);
}

void DiscoverLocalDevices(Engine& discovery) {
    BindDiscovery<void (*)(void*)>(kDiscoveryLocal)(discovery.storage);
}

void ExtendSearchToNetwork(Engine& discovery, const CZString& network, const CZString& mask) {
    // kqcoms takes the mask first.
    BindDiscovery<void (*)(void*, const CZString&, const CZString&)>(kDiscoveryNetwork)(discovery.storage, mask,
                                                                                      network);
}

bool ExtendSearchAutomatically(Engine& discovery) {
    return BindDiscovery<bool (*)(void*)>(kDiscoveryAutomatic)(discovery.storage);
}

void StartListeningForWalkup(Engine& discovery) {
    BindDiscovery<void (*)(void*)>(kDiscoveryWalkupStart)(discovery.storage);
}

void StopListeningForWalkup(Engine& discovery) {
    BindDiscovery<void (*)(void*)>(kDiscoveryWalkupStop)(discovery.storage);
}

}  // namespace DiscoveryComs
