#include "uicomponent/ground/UIDllMain.h"

#include <atomic>
#include "utilitiesstaticlib/DllDelayLoader.h"
#include "platform/process/WinThread.h"

// The tray and named paper pictures (generated from resources/Pictures.txt).
void RegisterUIPictures(HMODULE module);
// The areas' tables (uicomponent/framework/UIAreaTables.h), filled by
// uicomponent/library/.
void InstallUIAreas();

namespace {

std::atomic<HINSTANCE> g_moduleHandle{nullptr};
std::atomic<DWORD> g_tlsSlot{TLS_OUT_OF_INDEXES};

// The sibling loader, made with no flags; it loads siblings only once the
// process-attach notification has switched it on, and unloads them when the
// library unloads.
DllDelayLoader g_delayLoader(false);

// Created at load after the delay loader, destroyed at unload before it.
struct UIDllLifetime {
    UIDllLifetime() { UIDllMain(PlatformModuleFromAddress(&g_moduleHandle), DLL_PROCESS_ATTACH, nullptr); }
    ~UIDllLifetime() { UIDllMain(g_moduleHandle.load(), DLL_PROCESS_DETACH, nullptr); }
};

UIDllLifetime g_lifetime;

}  // namespace

BOOL UIDllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            g_moduleHandle.store(module);
            RegisterUIPictures(module);
            InstallUIAreas();
            if (g_tlsSlot.load() == TLS_OUT_OF_INDEXES) g_tlsSlot.store(TlsAlloc());
            g_delayLoader.m_bAttached = true;
            break;
        case DLL_PROCESS_DETACH: {
            const DWORD slot = g_tlsSlot.exchange(TLS_OUT_OF_INDEXES);
            if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
            break;
        }
        default:
            break;
    }
    return TRUE;
}

HINSTANCE GetUIDllModuleHandle() { return g_moduleHandle.load(); }

DWORD GetUIDllTlsSlot() { return g_tlsSlot.load(); }
