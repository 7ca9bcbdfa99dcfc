// A library the user interface's shared-instance tests load by name, as the
// UI loads kqcoms: it links kqutil and the platform like kqcoms does (never
// kqcore or kqgui, whose objects the program holds), and answers what it
// sees of their process-wide state and which of those libraries the process
// holds.
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinError.h"

#define KQ_TEST_EXPORT extern "C" __attribute__((visibility("default")))

KQ_TEST_EXPORT const void* GuiInstancesPrintQueueAccess() { return &PrintQueueAccess::Get(); }

KQ_TEST_EXPORT const void* GuiInstancesExecutionContextStack() {
    return &UtilitiesDllPerThreadStorage::GetExecutionContextStack();
}

KQ_TEST_EXPORT const void* GuiInstancesUtilitiesModule() { return GetModuleHandleW(u"kqutil.dll"); }

KQ_TEST_EXPORT const void* GuiInstancesDataModelModule() { return GetModuleHandleW(u"kqcore.dll"); }

KQ_TEST_EXPORT const void* GuiInstancesUserInterfaceModule() { return GetModuleHandleW(u"kqgui.dll"); }

KQ_TEST_EXPORT void GuiInstancesSetLastError(DWORD code) { SetLastError(code); }
