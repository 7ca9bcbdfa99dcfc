#pragma once
// Library entry of kqgui: what Windows does through DllMain. A load-time
// object sends the process-attach notification and its destruction at
// unload the process-detach one.
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/datamodeldll/manager/CoreDllMain.h"  // the DLL_* notifications
#include "platform/system/WinTypes.h"

// Process attach keeps the module handle, installs the areas' tables
// (UIAreaTables), allocates the thread-local slot (once, however often it is
// sent) and switches the sibling loader on;
// process detach frees the slot. Thread notifications do nothing. Always TRUE.
BOOL UIDllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
// kqgui's own module: its dialog templates, pictures and strings.
HINSTANCE GetUIDllModuleHandle();
// The slot of the tree-view tab's keyboard hook; TLS_OUT_OF_INDEXES while
// the library is detached.
DWORD GetUIDllTlsSlot();
