#pragma once
// The named system parameters of the SYSPARAMETER directive and the probes
// behind them: disk space, the modem, the hardware keys of a setup class,
// the display devices and the processor clock.
#include "platform/system/WinTypes.h"
#include "registration/script/PmString.h"

// One row of the parameter table: an upper-case name and its producer.
struct SysParameterRow {
    const WCHAR* name;
    PmString (*produce)();
};
extern const SysParameterRow SysParameterTable[24];

// The answer for the name (any case), cut to capacity - 1 characters and
// terminated; "Unknown" for a name no one knows.
void GetSysParameter(const WCHAR* name, WCHAR* buffer, int capacity);
// Free and total megabytes of the root; nonzero on success (both 0 on failure).
int GetDiskSpaceMB(const WCHAR* root, uint32_t& freeMB, uint32_t& totalMB);
// The driver key (below HKEY_LOCAL_MACHINE) of the first device of the setup
// class whose description names no joystick; empty when none.
PmString FindHardwareKey(const WCHAR* setupClass);
void GetHardwareDescription(const WCHAR* setupClass, WCHAR* buffer, int capacity);
void GetHardwareVersion(const WCHAR* setupClass, WCHAR* buffer, int capacity);
// Display device index's adapter and monitor texts, 128 characters each.
int GetDisplayDevices(DWORD index, WCHAR* adapter, WCHAR* monitor);
// The clock in MHz that WMI reports (maximum, else current); 0 when none.
unsigned long GetWmiCpuSpeed();
// "999 MHz", "1.00 GHz".
PmString FormatCpuSpeed();
