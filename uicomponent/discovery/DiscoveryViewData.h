#pragma once
// The discovery page's view kinds, sort orders and per-view settings.
#include "utilities/ground/CZString.h"

// The page's views; the device list views are kinds 1, 2 and 5.
enum PrintSelectionContext : int {
    PSC_MY_PRINTERS = 1,
    PSC_DISCOVERED_PRINTERS = 2,
    PSC_WALKUP = 3,
    PSC_MANUAL_SEARCH = 5,
};

// What a view sorts by (see DeviceListView).
enum SortOrder : int {
    SORT_DEFAULT = 1000,  // discovered printers: the maker's first; my printers: none
    SORT_CUSTOM_NAME = 1001,
    SORT_MODEL = 1002,
    SORT_DNS_NAME = 1003,
    SORT_ADDRESS = 1004,
    SORT_LOCATION = 1005,
    SORT_NONE = 1006,
    SORT_DEVICE_STATE = 1007,
    SORT_SYSTEM_NAME = 1008,
};

// The settings of one view.
struct _ViewData {
    SortOrder sortOrder = SORT_DEFAULT;
    bool showUnavailable = true;  // my printers: also those that do not answer
    bool group = false;           // my printers: reachable ones first
    bool more = false;            // entries drawn with their second block of detail lines
    bool makerOnly = false;       // discovered printers: only the maker's
    CZString filter;              // text an entry must contain
};
