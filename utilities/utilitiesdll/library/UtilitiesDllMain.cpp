// Library entry of kqutil: what Windows does through DllMain, done by a
// static object at load and unload and by the platform's thread-exit hook.
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/process/WinThread.h"

namespace {

HINSTANCE g_moduleHandle = nullptr;

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

BOOL UtilitiesDllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            g_moduleHandle = module;
            break;
        case DLL_THREAD_DETACH:
            UtilitiesDllPerThreadStorage::CleanUpDueToThreadDetach(false);
            break;
        default:
            break;
    }
    return TRUE;
}

void ThreadDetachHook(void*) { UtilitiesDllMain(g_moduleHandle, DLL_THREAD_DETACH, nullptr); }

// Built by the run-time start-up code before any other use of the library;
// destroyed at unload or process exit. The thread-exit hook stays: threads
// still running at exit free their own storage when they end.
struct LibraryLifetime {
    LibraryLifetime() {
        UtilitiesDllMain(PlatformModuleFromAddress(&g_moduleHandle), DLL_PROCESS_ATTACH, nullptr);
        PlatformRegisterThreadDetach(&ThreadDetachHook, nullptr);
        UtilitiesDllPerThreadStorage::InitializeDueToProcessAttach();
    }
    ~LibraryLifetime() { UtilitiesDllPerThreadStorage::CleanUpDueToProcessDetach(); }
};

LibraryLifetime g_libraryLifetime;

}  // namespace

HINSTANCE GetUtilitiesDllModuleHandle() { return g_moduleHandle; }
