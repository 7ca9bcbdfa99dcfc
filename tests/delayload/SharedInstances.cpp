// A library the shared-instance tests load by name, as kqcore and kqgui load
// kqcoms: it links kqutil and the platform like kqcoms does, and answers
// what it sees of their process-wide state.
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/system/WinError.h"

extern "C" __attribute__((visibility("default"))) const void* SharedInstancesPrintQueueAccess() {
    return &PrintQueueAccess::Get();
}

extern "C" __attribute__((visibility("default"))) const void* SharedInstancesExecutionContextStack() {
    return &UtilitiesDllPerThreadStorage::GetExecutionContextStack();
}

extern "C" __attribute__((visibility("default"))) void SharedInstancesSetLastError(DWORD code) {
    SetLastError(code);
}
