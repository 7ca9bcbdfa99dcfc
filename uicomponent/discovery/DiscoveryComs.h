#pragma once
// The calls of the discovery page into kqcoms. kqgui does not link kqcoms:
// each operation is bound by name on first use, so a missing kqcoms raises
// ExceptionDelayLoadDllLoadFailure (or DelayLoadError) out of the first call.
// PrintingDevice objects of the page are made and destroyed through the
// bound constructor and destructor; their fields are read and written here.
#include <vector>
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/DeviceDiscovery.h"
#include "communications/commdll/PrintingDevice.h"
#include "uicomponent/framework/KqGuiApi.h"
#include "utilities/utilitiesdll/CZString.h"

// PrintingDevice is polymorphic and its type information lives in kqcoms: a
// function of kqgui that touches its fields is kept from the sanitizer's
// dynamic-type check, which would name that type information from here.
#define KQ_DEVICE_FIELDS_ACCESS __attribute__((no_sanitize("vptr")))

namespace DiscoveryComs {

// The mangled names of every operation bound, for the check that kqcoms
// still exports them all.
KQGUI_API const char* const* BoundOperationNames(unsigned& count);

// A new empty device; free it with DeleteDevice.
PrintingDevice* NewDevice();
// A new device holding the fields of source; free it with DeleteDevice.
PrintingDevice* CopyDevice(const PrintingDevice& source);
void DeleteDevice(PrintingDevice* device);
// Every field of source into target.
void AssignDevice(PrintingDevice& target, const PrintingDevice& source);

// PrintingDevice::operator== (same address and system name).
bool SameDevice(const PrintingDevice& a, const PrintingDevice& b);
// PrintingDevice::GetIdentification at the device's own address.
bool Identify(PrintingDevice& device, bool pingFirst, bool askSubnet, bool useBasicDeviceService,
              const CZString& community);
bool CanDuplex(PrintingDevice& device, const CZString& community);
// Sets the device's colour mode.
bool SupportsColorPrinting(PrintingDevice& device, const CZString& community);
// CIPAddress::ConvertIPAddressToDNS.
bool ConvertIPAddressToDNS(const CZString& address, CZString& hostName);
// CIPAddress::ValidateIPFormat (a mask, or a network, may end in 0).
bool ValidateIPFormat(const CZString& text, CIPAddress::IP_VERSION version, bool allowZeroLastOctet);
// CIPAddress::ConvertDNSToIPAddress.
bool ConvertDNSToIPAddress(const CZString& hostName, CZString& address);

// An idle discovery engine; DeleteDiscovery stops and joins its threads.
DeviceDiscovery* NewDiscovery();
void DeleteDiscovery(DeviceDiscovery* discovery);
// DeviceDiscovery::Initialize; a null filter passes an empty one.
void InitializeDiscovery(DeviceDiscovery& discovery, void* userData, DeviceDiscovery::DiscoveryCallback callback,
                         const std::vector<PrintingDevice::DiscoveryTypes>& methods, const ModelsToDiscover* models,
                         const CZString& community, PrintingDevice::PDLs language);
void DiscoverLocalDevices(DeviceDiscovery& discovery);
// Sweeps network (with its mask) when the sweep method is configured.
void ExtendSearchToNetwork(DeviceDiscovery& discovery, const CZString& network, const CZString& mask);
// Sweeps the networks of the machine's standard TCP/IP ports; false when
// there are none.
bool ExtendSearchAutomatically(DeviceDiscovery& discovery);
void StartListeningForWalkup(DeviceDiscovery& discovery);
void StopListeningForWalkup(DeviceDiscovery& discovery);
// DeviceDiscovery::ReleaseObject: a device handed to the callback.
void ReleaseDevice(PrintingDevice* device);

}  // namespace DiscoveryComs
