#pragma once
// DeviceQueries: the device readers the UI runs, made here and used through
// their bases (DeviceStatus, ThreadedBidi), so that code above kqcore needs
// none of the reader classes. Each object is the caller's to delete.
#include <vector>
#include "deviceinterface/DeviceStatus.h"

namespace DeviceQueries {

// The status read from the device's status document (basic device service).
KQCORE_API DeviceStatus* NewStatusDocumentReader(void* printer, ULONGLONG queryFlags);
// The status read over SNMP.
KQCORE_API DeviceStatus* NewSnmpStatusReader(void* printer, const CZString& systemObjectId,
                                             const CZString& community, ULONGLONG queryFlags);

// The installable options read over SNMP (auto-configuration).
KQCORE_API ThreadedBidi* NewInstalledOptionsReader(const CZString& community);
// The feature and value keywords a reader of NewInstalledOptionsReader
// found, pair by pair.
KQCORE_API void GetInstalledOptions(ThreadedBidi& reader, std::vector<CZString>& features,
                                    std::vector<CZString>& values);

// The job tracker of a queue, its communities left empty.
KQCORE_API ThreadedBidi* NewJobTracker();
// Whether the printer of a tracker of NewJobTracker tracks its jobs.
KQCORE_API bool DoesPrinterTrackJobs(ThreadedBidi& tracker);

}  // namespace DeviceQueries
