// A library the user interface's shared-instance tests load by name: it
// links kqcore (and so kqutil and the platform) as kqcoms and the other
// libraries the UI's program loads do, and answers what it sees of their
// process-wide state.
#include "datamodel/datamodeldll/manager/CoreDllMain.h"
#include "datamodel/datamodeldll/manager/CoreDllPerThreadStorage.h"
#include "utilities/utilitiesdll/machine/PrintQueueAccess.h"
#include "utilities/utilitiesdll/library/UtilitiesDllPerThreadStorage.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinError.h"

#define KQ_TEST_EXPORT extern "C" __attribute__((visibility("default")))

KQ_TEST_EXPORT const void* GuiInstancesPrintQueueAccess() { return &PrintQueueAccess::Get(); }

KQ_TEST_EXPORT const void* GuiInstancesExecutionContextStack() {
    return &UtilitiesDllPerThreadStorage::GetExecutionContextStack();
}

KQ_TEST_EXPORT const void* GuiInstancesCoreModule() { return GetCoreDllModuleHandle(); }

KQ_TEST_EXPORT const void* GuiInstancesCoreThreadStorage() {
    return &CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject();
}

KQ_TEST_EXPORT DWORD GuiInstancesCoreTlsSlot() { return CoreDllPerThreadStorage::GetTlsSlot(); }

KQ_TEST_EXPORT const void* GuiInstancesUserInterfaceModule() { return GetModuleHandleW(u"kqgui.dll"); }

KQ_TEST_EXPORT void GuiInstancesSetLastError(DWORD code) { SetLastError(code); }
