#include "uicomponent/discovery/DeviceList.h"

#include "uicomponent/discovery/DeviceListElement.h"
#include "uicomponent/discovery/DiscoveryComs.h"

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

DeviceListElement* DeviceList::Append(const PrintingDevice& device, bool foundByDiscovery, bool inMyPrinters,
                                      bool foundByManualSearch, bool forceReachable) {
    DeviceListElement* element = new DeviceListElement(device, m_printerHandle, m_driverModelName, m_communityName,
                                                       m_molecule, foundByDiscovery, inMyPrinters,
                                                       foundByManualSearch, forceReachable);
    ZLR_OWN_RESOURCE(m_lock);
    m_elements.push_back(element);
    return element;
}

DeviceListElement* DeviceList::AddDiscoveredDevice(const PrintingDevice& device) {
    if (DeviceListElement* found = FindElement(device)) {
        found->Update(device, false);
        return found;
    }
    return Append(device, true, false, false, false);
}

DeviceListElement* DeviceList::AddManualDevice(const PrintingDevice& device, bool forceReachable) {
    if (DeviceListElement* found = FindElement(device)) {
        found->Update(device, true);
        return found;
    }
    return Append(device, false, false, true, forceReachable);
}

void DeviceList::AddMyPrinters(const std::vector<PrintingDevice>& devices) {
    for (const PrintingDevice& device : devices) Append(device, false, true, false, false);
}

KQ_DEVICE_FIELDS_ACCESS DeviceListElement* DeviceList::FindElementLocked(const PrintingDevice& device) {
    for (DeviceListElement* element : m_elements) {
        if (element->GetDiscoveryType() != PrintingDevice::USB) {
            if (element->GetAddress() == device.m_IPAddress) return element;
        } else if (element->GetUsbProductId() == device.m_USBProductID && element->GetModel() == device.m_Model) {
            return element;
        }
    }
    return nullptr;
}

DeviceListElement* DeviceList::FindElement(const PrintingDevice& device) {
    ZLR_OWN_RESOURCE(m_lock);
    return FindElementLocked(device);
}

void DeviceList::MarkInMyPrinters(const PrintingDevice& device) {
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

void DeviceList::CollectMyPrinters(std::list<PrintingDevice*>& out, const PrintingDevice* selected) {
    ZLR_OWN_RESOURCE(m_lock);
    for (DeviceListElement* element : m_elements) {
        if (!element->IsInMyPrinters()) continue;
        PrintingDevice* device = element->GetDevice();
        if (selected != nullptr && DiscoveryComs::SameDevice(*device, *selected)) {
            out.push_front(device);
        } else {
            out.push_back(device);
        }
    }
}
