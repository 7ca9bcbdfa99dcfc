#pragma once
// What a program process records instead of doing (boxes shown, ...), as
// tab-separated lines appended to <machine root>/records/<name>, one line
// per event, written by every process whose entry turned it on (the
// programs' main, kqwinmain); test processes keep their records in memory
// (PlatformTesting.h). Fields escape '\' as "\\", tab as "\t", CR as "\r"
// and LF as "\n".
#include <string>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

// Turns the machine-root records of this process on or off (off at start).
KQPLATFORM_API void PlatformRecordToMachineRoot(BOOL on);
KQPLATFORM_API BOOL PlatformRecordsToMachineRoot();
// Appends one line of fields to records/<name> when the records are on.
KQPLATFORM_API void PlatformAppendRecord(const char* name, const std::vector<std::u16string>& fields);
// The lines of records/<name> of the current machine root, fields unescaped;
// empty when there is none.
KQPLATFORM_API std::vector<std::vector<std::u16string>> PlatformReadRecords(const char* name);
