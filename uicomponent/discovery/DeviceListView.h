#pragma once
// DeviceListView: the filtered, sorted element lists of the discovery
// page's three views (kinds 1 my printers, 2 discovered printers, 5 manual
// search), rebuilt from the device list under its lock.
#include <list>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/discovery/DiscoveryViewData.h"
#include "utilities/ground/CZString.h"

class DeviceList;
class DeviceListElement;

class DeviceListView {
public:
    using Entries = std::list<DeviceListElement*>;

    explicit DeviceListView(DeviceList& list);
    DeviceListView(const DeviceListView&) = delete;
    DeviceListView& operator=(const DeviceListView&) = delete;

    // The list of that kind, rebuilt with the view's settings; another kind
    // changes nothing and gives the discovered printers' list. Kind 2 waits
    // for the elements' status runs (IsMakerDevice).
    const Entries& Rebuild(int kind, const _ViewData* viewData);
    // An empty filter matches; otherwise the filter occurs, case ignored, in
    // the system name, custom name, model, address, text 278 (USB only), DNS
    // name or location.
    bool MatchesFilter(DeviceListElement* element) const;

private:
    void Sort(Entries& entries, int kind) const;

    Entries m_discoveryEntries;
    Entries m_myPrinterEntries;
    Entries m_manualEntries;
    DeviceList& m_list;
    SortOrder m_sortOrder = SORT_DEFAULT;
    CZString m_filterText;
};
