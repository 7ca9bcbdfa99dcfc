#pragma once
// DeviceList: every printer the discovery page knows, one element each, in
// order of addition; owns its elements, which live until the list goes. The
// list lock ("DeviceList Object") guards the element list; no code takes it
// while it holds an element's lock.
#include <list>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "platform/system/WinTypes.h"

class DeviceDiscoveryUIMolecule;
class DeviceListElement;
struct DiscoveredDevice;

class DeviceList {
public:
    DeviceList(HANDLE printerHandle, const CZString& driverModelName, const CZString& communityName,
               DeviceDiscoveryUIMolecule* molecule);
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;
    // Deletes the elements in list order (each joins its threads).
    ~DeviceList();

    // The element of a device found again is updated; a new one is appended.
    DeviceListElement* AddDiscoveredDevice(const DiscoveredDevice& device);
    DeviceListElement* AddManualDevice(const DiscoveredDevice& device, bool forceReachable);
    // One new element per device, no search for an existing one.
    void AddMyPrinters(const std::vector<DiscoveredDevice>& devices);
    // Network elements by address; USB elements by product id, then model.
    DeviceListElement* FindElement(const DiscoveredDevice& device);
    void MarkInMyPrinters(const DiscoveredDevice& device);
    void RemoveFromMyPrinters(DeviceListElement* element);
    void ClearMyPrinters();
    // The devices of my printers in list order, selected (when given and
    // equal to one) first; the pointers stay the elements'.
    void CollectMyPrinters(std::list<DiscoveredDevice*>& out, const DiscoveredDevice* selected);

    // For the views: the elements, walked under the list lock.
    template <typename Visit>
    void ForEachElement(Visit visit) {
        ZLR_OWN_RESOURCE(m_lock);
        for (DeviceListElement* element : m_elements) visit(element);
    }

private:
    DeviceListElement* FindElementLocked(const DiscoveredDevice& device);
    DeviceListElement* Append(const DiscoveredDevice& device, bool foundByDiscovery, bool inMyPrinters,
                              bool foundByManualSearch, bool forceReachable);

    std::list<DeviceListElement*> m_elements;
    DeviceDiscoveryUIMolecule* m_molecule;
    HANDLE m_printerHandle;
    CZString m_driverModelName;
    CZString m_communityName;
    CriticalResource m_lock;
};
