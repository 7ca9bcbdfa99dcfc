#include "uicomponent/discovery/DeviceListView.h"

#include <vector>
#include "deviceinterface/DiscoveredDevice.h"
#include "uicomponent/discovery/DeviceList.h"
#include "uicomponent/discovery/DeviceListElement.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

// Text of the USB connection, matched by the filter for USB devices.
constexpr UINT kUsbText = 278;

CZString Upper(CZString text) {
    text.MakeUpper();
    return text;
}

// Upper-cased texts by code unit; an empty key never sorts before another,
// and a key sorts before an empty one.
bool TextBefore(const CZString& a, const CZString& b) {
    if (a.IsEmpty()) return false;
    if (b.IsEmpty()) return true;
    return Upper(a).Compare(Upper(b).c_str()) < 0;
}

// Four dot-separated parts as numbers, or false.
bool AddressParts(const CZString& address, unsigned long parts[4]) {
    int count = 0;
    int start = 0;
    const int length = address.GetLength();
    for (int i = 0; i <= length; ++i) {
        if (i < length && address[i] != u'.') continue;
        if (count == 4) return false;
        unsigned long value = 0;
        for (int j = start; j < i; ++j) {
            const WCHAR c = address[j];
            if (c < u'0' || c > u'9') return false;
            if (value < 100000000UL) value = value * 10 + static_cast<unsigned long>(c - u'0');
        }
        parts[count++] = value;
        start = i + 1;
    }
    return count == 4;
}

bool AddressBefore(DeviceListElement* a, DeviceListElement* b) {
    const bool usbA = a->GetDiscoveryType() == DiscoveredDevice::USB;
    const bool usbB = b->GetDiscoveryType() == DiscoveredDevice::USB;
    if (usbA != usbB) return usbA;
    const CZString addressA = a->GetAddress();
    const CZString addressB = b->GetAddress();
    unsigned long partsA[4], partsB[4];
    if (AddressParts(addressA, partsA) && AddressParts(addressB, partsB)) {
        for (int i = 0; i < 4; ++i) {
            if (partsA[i] != partsB[i]) return partsA[i] < partsB[i];
        }
        return false;
    }
    return TextBefore(addressA, addressB);
}

}  // namespace

DeviceListView::DeviceListView(DeviceList& list) : m_list(list) {}

bool DeviceListView::MatchesFilter(DeviceListElement* element) const {
    if (m_filterText.IsEmpty()) return true;
    const WCHAR* filter = m_filterText.c_str();
    std::vector<CZString> fields = {element->GetSystemName(), element->GetCustomName(), element->GetModel(),
                                    element->GetAddress()};
    if (element->GetDiscoveryType() == DiscoveredDevice::USB) fields.push_back(TextResourceLoader::LoadStringW(kUsbText));
    fields.push_back(element->GetDnsName());
    fields.push_back(element->GetLocation());
    for (const CZString& field : fields) {
        if (Upper(field).Find(filter) != -1) return true;
    }
    return false;
}

void DeviceListView::Sort(Entries& entries, int kind) const {
    using Before = bool (*)(DeviceListElement*, DeviceListElement*);
    Before before = nullptr;
    switch (m_sortOrder) {
        case SORT_DEFAULT:
            if (kind == PSC_DISCOVERED_PRINTERS) {
                before = [](DeviceListElement* a, DeviceListElement* b) {
                    return a->IsMakerDevice() && !b->IsMakerDevice();
                };
            }
            break;
        case SORT_CUSTOM_NAME:
            if (kind == PSC_MY_PRINTERS) {
                before = [](DeviceListElement* a, DeviceListElement* b) {
                    return TextBefore(a->GetCustomName(), b->GetCustomName());
                };
            }
            break;
        case SORT_MODEL:
            before = [](DeviceListElement* a, DeviceListElement* b) { return TextBefore(a->GetModel(), b->GetModel()); };
            break;
        case SORT_DNS_NAME:
            before = [](DeviceListElement* a, DeviceListElement* b) {
                return TextBefore(a->GetDnsName(), b->GetDnsName());
            };
            break;
        case SORT_ADDRESS:
            before = &AddressBefore;
            break;
        case SORT_LOCATION:
            before = [](DeviceListElement* a, DeviceListElement* b) {
                return TextBefore(a->GetLocation(), b->GetLocation());
            };
            break;
        case SORT_DEVICE_STATE:
            before = [](DeviceListElement* a, DeviceListElement* b) { return a->GetDeviceState() < b->GetDeviceState(); };
            break;
        case SORT_SYSTEM_NAME:
            before = [](DeviceListElement* a, DeviceListElement* b) {
                return TextBefore(a->GetSystemName(), b->GetSystemName());
            };
            break;
        default:
            break;
    }
    // std::list::sort is a stable merge sort.
    if (before != nullptr) entries.sort(before);
}

const DeviceListView::Entries& DeviceListView::Rebuild(int kind, const _ViewData* viewData) {
    if (kind != PSC_MY_PRINTERS && kind != PSC_DISCOVERED_PRINTERS && kind != PSC_MANUAL_SEARCH) {
        return m_discoveryEntries;
    }
    const _ViewData settings = viewData != nullptr ? *viewData : _ViewData();
    m_sortOrder = settings.sortOrder;
    m_filterText = Upper(settings.filter);
    switch (kind) {
        case PSC_MY_PRINTERS:
            m_myPrinterEntries.clear();
            m_list.ForEachElement([&](DeviceListElement* element) {
                if (element->IsInMyPrinters() && MatchesFilter(element) &&
                    (settings.showUnavailable || element->IsReachable())) {
                    m_myPrinterEntries.push_back(element);
                }
            });
            Sort(m_myPrinterEntries, kind);
            if (settings.group) {
                m_myPrinterEntries.sort(
                    [](DeviceListElement* a, DeviceListElement* b) { return a->IsReachable() && !b->IsReachable(); });
            }
            return m_myPrinterEntries;
        case PSC_DISCOVERED_PRINTERS:
            m_discoveryEntries.clear();
            m_list.ForEachElement([&](DeviceListElement* element) {
                if (element->IsFoundByDiscovery() && MatchesFilter(element) &&
                    (!settings.makerOnly || element->IsMakerDevice())) {
                    m_discoveryEntries.push_back(element);
                }
            });
            Sort(m_discoveryEntries, kind);
            return m_discoveryEntries;
        default:
            m_manualEntries.clear();
            m_list.ForEachElement([&](DeviceListElement* element) {
                if (element->IsFoundByManualSearch()) m_manualEntries.push_back(element);
            });
            return m_manualEntries;
    }
}
