#pragma once
// The sibling-library delay-load hook: one library-lifetime instance per
// library that links kqdelayload. On the first call into a delay-loaded
// sibling it looks for the sibling already loaded in the process, then next
// to this library; it records every sibling it finds and unloads them when
// the instance is destroyed. A sibling found nowhere raises
// ExceptionDelayLoadDllLoadFailure out of that first call (except kqutil,
// and while throwing is deferred: then the routine's DelayLoadError).
#include <string>
#include <vector>
#include "utilitiesstaticlib/DelayLoad.h"

class DllDelayLoader {
public:
    // deferThrow: raise for a missing sibling only once kqutil has been
    // recorded by this hook. Installs the notification and failure hooks.
    explicit DllDelayLoader(bool deferThrow);
    // Unloads every recorded sibling once; notifications pass through after.
    virtual ~DllDelayLoader();
    DllDelayLoader(const DllDelayLoader&) = delete;
    DllDelayLoader& operator=(const DllDelayLoader&) = delete;

    // The pre-load-library notification's answer: the sibling's module with
    // a reference of its own, or null to let the routine go on.
    HMODULE NotifyHook(unsigned notification, const DelayLoadInfo* info);
    // The recorded module names, in order of first load.
    std::vector<std::string> GetLoadedLibraries() const;

    static void ThrowDelayLoadDllLoadFailureException(const char* moduleName);

    // Set by the owning library's entry point at process attach; the hook
    // does nothing before.
    bool m_bAttached;

private:
    static FARPROC sfnNotifyHook(unsigned notification, DelayLoadInfo* info);
    static FARPROC sfnFailureHook(unsigned notification, DelayLoadInfo* info);
    void Record(const char* moduleName, bool isUtilities);

    bool m_bShutDown;
    bool m_bDeferThrow;
    bool m_bUtilitiesLoaded;
    std::vector<std::string> m_loadedLibraries;
};
