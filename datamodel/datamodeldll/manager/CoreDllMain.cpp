#include "datamodel/datamodeldll/manager/CoreDllMain.h"

#include <atomic>
#include "datamodel/datamodeldll/dictionaries/CapabilityDictionary.h"
#include "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"
#include "utilitiesstaticlib/DllDelayLoader.h"
#include "datamodel/datamodeldll/dictionaries/FeatureDictionary.h"
#include "datamodel/datamodeldll/dictionaries/ValueDictionary.h"
#include "platform/process/WinThread.h"

namespace {

std::atomic<HINSTANCE> g_moduleHandle{nullptr};

// First of the library-lifetime objects, so it unloads the siblings only
// after every per-thread object is gone. Throws at once on a missing sibling.
DllDelayLoader g_delayLoader(false);

void ThreadDetachHook(void*) { CoreDllMain(g_moduleHandle.load(), DLL_THREAD_DETACH, nullptr); }

// Created at load after the delay loader; destroyed at unload, when it frees
// the per-thread objects of every thread while their lock and vector still
// exist (those are made inside this constructor, so they are destroyed after
// this object and before the delay loader).
struct CoreDllTlsSlotOwner {
    CoreDllTlsSlotOwner() {
        CoreDllPerThreadStorage::AllocateTlsSlot();
        // Each thread builds its own dictionaries on first use.
        DataModelDictionaries::SetFeatureDictionaryFactory(
            [] { return std::unique_ptr<FeatureDictionaryInterface>(new FeatureDictionary()); });
        DataModelDictionaries::SetValueDictionaryFactory(
            [] { return std::unique_ptr<ValueDictionaryInterface>(new ValueDictionary()); });
        DataModelDictionaries::SetCapabilityDictionaryFactory(
            [] { return std::unique_ptr<CapabilityDictionaryInterface>(new CapabilityDictionary()); });
        PlatformRegisterThreadDetach(&ThreadDetachHook, &g_moduleHandle);
        CoreDllMain(PlatformModuleFromAddress(&g_moduleHandle), DLL_PROCESS_ATTACH, nullptr);
    }
    ~CoreDllTlsSlotOwner() {
        CoreDllMain(g_moduleHandle.load(), DLL_PROCESS_DETACH, nullptr);
        PlatformUnregisterThreadDetach(&ThreadDetachHook, &g_moduleHandle);
        CoreDllPerThreadStorage::DeleteAllCoreDllPerThreadStorageObjects();
    }
};

CoreDllTlsSlotOwner g_slotOwner;

}  // namespace

BOOL CoreDllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason & 0xFFFF) {
        case DLL_PROCESS_ATTACH:
            g_moduleHandle.store(module);
            g_delayLoader.m_bAttached = true;
            break;
        case DLL_THREAD_DETACH:
            CoreDllPerThreadStorage::DeleteCoreDllPerThreadStorageObject();
            break;
        default:
            break;
    }
    return TRUE;
}

HINSTANCE GetCoreDllModuleHandle() { return g_moduleHandle.load(); }
