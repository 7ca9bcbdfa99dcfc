#pragma once
// The calls of the printer search into kqcoms. kqcore does not link kqcoms:
// each operation is bound by name on first use, so a missing kqcoms raises
// ExceptionDelayLoadDllLoadFailure (or DelayLoadError) out of the first call.
// The search speaks DiscoveredDevice records and an opaque engine; kqcoms'
// devices are made, read and destroyed here alone.
#include <vector>
#include "datamodel/ground/KqCoreApi.h"
#include "deviceinterface/DiscoveredDevice.h"
#include "utilities/ground/CZString.h"

class ModelsToDiscover;

namespace DiscoveryComs {

// The mangled names of every operation bound, for the check that kqcoms
// still exports them all.
KQCORE_API const char* const* BoundOperationNames(unsigned& count);

// A new empty device; free it with DeleteDevice.
inline DiscoveredDevice* NewDevice() { return new DiscoveredDevice(); }
// A new device holding the fields of source; free it with DeleteDevice.
inline DiscoveredDevice* CopyDevice(const DiscoveredDevice& source) { return new DiscoveredDevice(source); }
inline void DeleteDevice(DiscoveredDevice* device) { delete device; }
// Same address and system name.
inline bool SameDevice(const DiscoveredDevice& a, const DiscoveredDevice& b) { return a == b; }

// kqcoms' identification at the device's own address; the device's fields
// are those kqcoms kept, answered or not.
KQCORE_API bool Identify(DiscoveredDevice& device, bool pingFirst, bool askSubnet, bool useBasicDeviceService,
                         const CZString& community);
KQCORE_API bool CanDuplex(DiscoveredDevice& device, const CZString& community);
// Sets the device's colour mode.
KQCORE_API bool SupportsColorPrinting(DiscoveredDevice& device, const CZString& community);

// What an address must be for ValidateIPFormat.
enum AddressVersion { kAnyAddressVersion = 0, kAddressVersion4 = 1, kAddressVersion6 = 2 };
// CIPAddress::ConvertIPAddressToDNS.
KQCORE_API bool ConvertIPAddressToDNS(const CZString& address, CZString& hostName);
// CIPAddress::ValidateIPFormat (a mask, or a network, may end in 0).
KQCORE_API bool ValidateIPFormat(const CZString& text, AddressVersion version, bool allowZeroLastOctet);
// CIPAddress::ConvertDNSToIPAddress.
KQCORE_API bool ConvertDNSToIPAddress(const CZString& hostName, CZString& address);

// What the engine tells its callback.
enum Event { DEVICE_FOUND = 0, DISCOVERY_COMPLETE = 1, WALKUP_INSTALL_REQUEST = 2 };
// Runs on the engine's threads; device (null with DISCOVERY_COMPLETE) lives
// for the call only.
typedef void (*Callback)(Event event, const DiscoveredDevice* device, void* userData);

// kqcoms' discovery engine with the callback it reports to.
class Engine;

// An idle discovery engine; DeleteDiscovery stops and joins its threads.
KQCORE_API Engine* NewDiscovery();
KQCORE_API void DeleteDiscovery(Engine* discovery);
// DeviceDiscovery::Initialize; a null filter passes an empty one.
KQCORE_API void InitializeDiscovery(Engine& discovery, void* userData, Callback callback,
                                    const std::vector<DiscoveredDevice::DiscoveryTypes>& methods,
                                    const ModelsToDiscover* models, const CZString& community,
                                    DiscoveredDevice::PDLs language);
KQCORE_API void DiscoverLocalDevices(Engine& discovery);
// Sweeps network (with its mask) when the sweep method is configured.
KQCORE_API void ExtendSearchToNetwork(Engine& discovery, const CZString& network, const CZString& mask);
// Sweeps the networks of the machine's standard TCP/IP ports; false when
// there are none.
KQCORE_API bool ExtendSearchAutomatically(Engine& discovery);
KQCORE_API void StartListeningForWalkup(Engine& discovery);
KQCORE_API void StopListeningForWalkup(Engine& discovery);

}  // namespace DiscoveryComs
