#include "uicomponent/discovery/DeviceList.h"

#include "uicomponent/discovery/DeviceListElement.h"
#include "deviceinterface/DiscoveryComs.h"

DeviceList::DeviceList(HANDLE printerHandle, const CZString& driverModelName, const CZString& communityName,
                       DeviceDiscoveryUIMolecule* molecule)
    : m_molecule(molecule),
      m_printerHandle(printerHandle),
      m_driverModelName(driverModelName),
      m_communityName(communityName),
      m_lock(u"DeviceList Object") {}

DeviceList::~DeviceList() {
    for (DeviceListElement* element : m_elements) delete element;
    m_elements.clear();
}

DeviceListElement* DeviceList::Append(const DiscoveredDevice& device, bool foundByDiscovery, bool inMyPrinters,
                                      bool foundByManualSearch, bool forceReachable) {
    DeviceListElement* element = new DeviceListElement(device, m_printerHandle, m_driverModelName, m_communityName,
                                                       m_molecule, foundByDiscovery, inMyPrinters,
                                                       foundByManualSearch, forceReachable);
    ZLR_OWN_RESOURCE(m_lock);
    m_elements.push_back(element);
    return element;
}

DeviceListElement* DeviceList::AddDiscoveredDevice(const DiscoveredDevice& device) {
    if (DeviceListElement* found = FindElement(device)) {
        found->Update(device, false);
        return found;
    }
    return Append(device, true, false, false, false);
}

DeviceListElement* DeviceList::AddManualDevice(const DiscoveredDevice& device, bool forceReachable) {
    if (DeviceListElement* found = FindElement(device)) {
        found->Update(device, true);
        return found;
    }
    return Append(device, false, false, true, forceReachable);
}

void DeviceList::AddMyPrinters(const std::vector<DiscoveredDevice>& devices) {
    for (const DiscoveredDevice& device : devices) Append(device, false, true, false, false);
}

DeviceListElement* DeviceList::FindElementLocked(const DiscoveredDevice& device) {
    for (DeviceListElement* element : m_elements) {
        if (element->GetDiscoveryType() != DiscoveredDevice::USB) {
            if (element->GetAddress() == device.m_IPAddress) return element;
        } else if (element->GetUsbProductId() == device.m_USBProductID && element->GetModel() == device.m_Model) {
            return element;
        }
    }
    return nullptr;
}

DeviceListElement* DeviceList::FindElement(const DiscoveredDevice& device) {
    ZLR_OWN_RESOURCE(m_lock);
    return FindElementLocked(device);
}

void DeviceList::MarkInMyPrinters(const DiscoveredDevice& device) {
    ZLR_OWN_RESOURCE(m_lock);
    if (DeviceListElement* element = FindElementLocked(device)) element->SetInMyPrinters(true);
}

void DeviceList::RemoveFromMyPrinters(DeviceListElement* element) {
    if (element != nullptr) element->SetInMyPrinters(false);
}

void DeviceList::ClearMyPrinters() {
    ZLR_OWN_RESOURCE(m_lock);
    for (DeviceListElement* element : m_elements) element->SetInMyPrinters(false);
}

void DeviceList::CollectMyPrinters(std::list<DiscoveredDevice*>& out, const DiscoveredDevice* selected) {
    ZLR_OWN_RESOURCE(m_lock);
    for (DeviceListElement* element : m_elements) {
        if (!element->IsInMyPrinters()) continue;
        DiscoveredDevice* device = element->GetDevice();
        if (selected != nullptr && DiscoveryComs::SameDevice(*device, *selected)) {
            out.push_front(device);
        } else {
            out.push_back(device);
        }
    }
}
