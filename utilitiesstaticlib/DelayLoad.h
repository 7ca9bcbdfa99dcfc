#pragma once
// Delay loading on Linux: a library calls into a sibling through a
// DelayLoadedLibrary, which binds the sibling on the first call and each
// operation on its first use. The order of events is the toolchain's:
//   pre-load-library notification (a non-null answer is the module to use),
//   else the routine's own LoadLibraryA of the name; on failure the failure
//   hook (a non-null answer is the module), else DelayLoadError;
//   pre-get-proc notification (a non-null answer is the operation), else
//   GetProcAddress; on failure the failure hook, else DelayLoadError.
// An exception from a hook leaves the call into the sibling. After a failure
// nothing is bound, so the next call starts again.
//
// The hooks and the table of delay-loaded libraries exist once per library
// that links this static library.
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include "platform/process/WinLibrary.h"
#include "platform/system/WinTypes.h"

enum DelayLoadNotification : unsigned {
    DelayLoadStartProcessing = 0,
    DelayLoadPreLoadLibrary = 1,
    DelayLoadPreGetProcAddress = 2,
    DelayLoadFailLoadLibrary = 3,
    DelayLoadFailGetProcAddress = 4,
    DelayLoadEndProcessing = 5,
};

struct DelayLoadInfo {
    const char* moduleName;  // as the import names it ("kqcoms.dll")
    const char* procName;
    HMODULE module;          // bound so far, or null
    FARPROC proc;
    DWORD lastError;         // of the step that failed
};

typedef FARPROC (*DelayLoadHook)(unsigned notification, DelayLoadInfo* info);

extern DelayLoadHook g_pfnDelayLoadNotifyHook;
extern DelayLoadHook g_pfnDelayLoadFailureHook;

// What the routine raises when neither it nor the failure hook produced the
// module (ERROR_MOD_NOT_FOUND) or the operation (ERROR_PROC_NOT_FOUND).
class DelayLoadError : public std::exception {
public:
    DelayLoadError(DWORD error, const char* moduleName, const char* procName);
    const char* what() const noexcept override { return m_text.c_str(); }
    DWORD GetError() const { return m_error; }
    const std::string& GetModuleName() const { return m_moduleName; }

private:
    DWORD m_error;
    std::string m_moduleName;
    std::string m_text;
};

// One delay-loaded sibling of this library: a static object next to the
// stubs that call through it. Safe to use from several threads.
class DelayLoadedLibrary {
public:
    explicit DelayLoadedLibrary(const char* moduleName);
    ~DelayLoadedLibrary();
    DelayLoadedLibrary(const DelayLoadedLibrary&) = delete;
    DelayLoadedLibrary& operator=(const DelayLoadedLibrary&) = delete;

    // The operation, binding the sibling first if needed; raises as above.
    FARPROC Resolve(const char* procName);
    // The bound module, or null.
    HMODULE GetModule() const;
    const std::string& GetName() const { return m_name; }
    // Resets the bindings, so the next call loads again, and frees the module.
    void Unload();

private:
    HMODULE Bind(const char* procName);

    const std::string m_name;
    mutable std::mutex m_lock;
    HMODULE m_module = nullptr;
    std::map<std::string, FARPROC> m_procs;
};

// Unloads this library's delay-loaded sibling of exactly that name; false
// when there is none.
bool DelayLoadUnload(const char* moduleName);
