// A library the data model's shared-instance tests load by name, as kqcore
// loads kqcoms: it links kqutil and the platform like kqcoms does (never
// kqcore), and answers what it sees of their process-wide state and which
// data model the process holds.
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinError.h"

#define KQ_TEST_EXPORT extern "C" __attribute__((visibility("default")))

KQ_TEST_EXPORT const void* CoreInstancesPrintQueueAccess() { return &PrintQueueAccess::Get(); }

KQ_TEST_EXPORT const void* CoreInstancesExecutionContextStack() {
    return &UtilitiesDllPerThreadStorage::GetExecutionContextStack();
}

KQ_TEST_EXPORT const void* CoreInstancesUtilitiesModule() { return GetModuleHandleW(u"kqutil.dll"); }

KQ_TEST_EXPORT const void* CoreInstancesDataModelModule() { return GetModuleHandleW(u"kqcore.dll"); }

KQ_TEST_EXPORT void CoreInstancesSetLastError(DWORD code) { SetLastError(code); }
