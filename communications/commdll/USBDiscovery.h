#pragma once
// USBDiscovery: the USB printers present, with vendor id, product id and the
// model of their IEEE 1284 device id.
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/PrintingDevice.h"
#include "communications/commdll/USBUtilities.h"

class USBDiscovery : public USBUtilities {
public:
    USBDiscovery();
    ~USBDiscovery() override;

    // Appends one record per printer that reports a model; the result is
    // always false.
    bool DiscoverDevices(std::vector<PrintingDevice>& devices);

    // The model of a 1284 device id (count bytes, read up to a NUL): the
    // first ";" part holding "MDL:", when it splits at ":" into exactly two.
    static bool ModelFromDeviceId(const char* id, int count, CZString& model);
    // The four characters after tag ("vid_", "pid_") as written; empty when
    // there are fewer.
    static CZString IdAfter(const CZString& path, const WCHAR* tag);
};
