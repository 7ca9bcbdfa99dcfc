#pragma once
// The hardware facts of the system parameters, from WMI and the device
// setup library. Every probe answers a text in every case; a failure gives
// its fallback.
#include "platform/setup/WinSetupApi.h"
#include "registration/script/PmString.h"

PmString GetMemoryMB();             // "MEMORY": installed megabytes
PmString FormatMemory();            // "MEMORYPRINTABLE": "512 MB", "1.0 GB"
PmString IsRaidInUse();             // "RAIDINUSE": "Yes" or "No"
PmString HasDedicatedGraphics();    // "DEDICATEDGFX": "Yes" or "No"
PmString GetChassisType();          // "CHASSISTYPE": "Desktop", "Laptop" or "Unknown"
PmString GetVideoManufacturer();    // "VIDMFGR": a maker or "Unknown"
PmString GetChipsetId();            // "CHIPSETID": the host bridge's hardware id, or empty
PmString GetChipsetManufacturer();  // "CHIPSETMFGR": a vendor name or "Unknown"

// A device's registry property as text: REG_SZ as it is, REG_DWORD in
// decimal, REG_MULTI_SZ joined by tabs; empty for other types or none.
PmString GetDeviceProperty(DWORD property, HDEVINFO set, SP_DEVINFO_DATA* device);
// The vendor's name of a PCI vendor id, or null.
const char* FindPciVendorName(unsigned id);
