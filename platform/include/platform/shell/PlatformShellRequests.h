#pragma once
// What ShellExecuteW was asked to do that is recorded instead of done: the
// "open" of a document, the "explore" of a folder and the elevation of a
// "runas". Each is kept in the process (for its in-process tests) and, in a
// program, appended to records/shell-requests (PlatformRecords.h) as
// verb, file, parameters, folder.
#include <string>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

struct PlatformShellRequest {
    std::u16string verb;
    std::u16string file;
    std::u16string parameters;
    std::u16string folder;
};
// Oldest first; the process keeps the last 1000.
KQPLATFORM_API std::vector<PlatformShellRequest> PlatformShellRequests();
KQPLATFORM_API void PlatformResetShellRequests();
