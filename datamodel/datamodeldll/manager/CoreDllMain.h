#pragma once
// Library entry of kqcore: what Windows does through DllMain. A load-time
// object sends the process-attach notification and hooks thread ends; its
// destruction at unload frees every thread's per-thread storage.
#include "datamodel/ground/KqCoreApi.h"
#include "platform/system/WinTypes.h"

#ifndef DLL_PROCESS_DETACH
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#endif

// Only the low 16 bits of the reason count. Always TRUE.
KQCORE_API BOOL CoreDllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
// kqcore's own module handle; null until the process-attach notification.
KQCORE_API HINSTANCE GetCoreDllModuleHandle();
