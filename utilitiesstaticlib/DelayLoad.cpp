#include "utilitiesstaticlib/DelayLoad.h"
#include <algorithm>
#include <vector>
#include "platform/system/WinError.h"

DelayLoadHook g_pfnDelayLoadNotifyHook = nullptr;
DelayLoadHook g_pfnDelayLoadFailureHook = nullptr;

namespace {

std::mutex g_tableLock;

std::vector<DelayLoadedLibrary*>& Table() {
    static std::vector<DelayLoadedLibrary*> table;
    return table;
}

FARPROC Notify(DelayLoadHook hook, unsigned notification, DelayLoadInfo& info) {
    return hook != nullptr ? hook(notification, &info) : nullptr;
}

}  // namespace

DelayLoadError::DelayLoadError(DWORD error, const char* moduleName, const char* procName)
    : m_error(error), m_moduleName(moduleName != nullptr ? moduleName : "") {
    m_text = error == ERROR_PROC_NOT_FOUND ? "delay-loaded operation not found: " : "delay-loaded library not found: ";
    m_text += m_moduleName;
    if (error == ERROR_PROC_NOT_FOUND && procName != nullptr) m_text += std::string("!") + procName;
}

DelayLoadedLibrary::DelayLoadedLibrary(const char* moduleName) : m_name(moduleName) {
    std::lock_guard<std::mutex> guard(g_tableLock);
    Table().push_back(this);
}

DelayLoadedLibrary::~DelayLoadedLibrary() {
    std::lock_guard<std::mutex> guard(g_tableLock);
    auto& table = Table();
    table.erase(std::remove(table.begin(), table.end(), this), table.end());
}

HMODULE DelayLoadedLibrary::GetModule() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_module;
}

// Loading runs without the lock: the hooks may load other libraries or
// raise. When two threads bind at once the second gives its reference back.
HMODULE DelayLoadedLibrary::Bind(const char* procName) {
    DelayLoadInfo info{m_name.c_str(), procName, nullptr, nullptr, 0};
    HMODULE module = reinterpret_cast<HMODULE>(Notify(g_pfnDelayLoadNotifyHook, DelayLoadPreLoadLibrary, info));
    if (module == nullptr) module = LoadLibraryA(m_name.c_str());
    if (module == nullptr) {
        info.lastError = GetLastError();
        module = reinterpret_cast<HMODULE>(Notify(g_pfnDelayLoadFailureHook, DelayLoadFailLoadLibrary, info));
        if (module == nullptr) throw DelayLoadError(ERROR_MOD_NOT_FOUND, m_name.c_str(), procName);
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_module == nullptr) {
        m_module = module;
    } else {
        FreeLibrary(module);
    }
    return m_module;
}

FARPROC DelayLoadedLibrary::Resolve(const char* procName) {
    HMODULE module = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_procs.find(procName);
        if (found != m_procs.end()) return found->second;
        module = m_module;
    }
    if (module == nullptr) module = Bind(procName);

    DelayLoadInfo info{m_name.c_str(), procName, module, nullptr, 0};
    FARPROC proc = Notify(g_pfnDelayLoadNotifyHook, DelayLoadPreGetProcAddress, info);
    if (proc == nullptr) proc = GetProcAddress(module, procName);
    if (proc == nullptr) {
        info.lastError = GetLastError();
        proc = Notify(g_pfnDelayLoadFailureHook, DelayLoadFailGetProcAddress, info);
        if (proc == nullptr) throw DelayLoadError(ERROR_PROC_NOT_FOUND, m_name.c_str(), procName);
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_module == module) m_procs[procName] = proc;
    return proc;
}

void DelayLoadedLibrary::Unload() {
    HMODULE module = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        module = m_module;
        m_module = nullptr;
        m_procs.clear();
    }
    if (module != nullptr) FreeLibrary(module);
}

bool DelayLoadUnload(const char* moduleName) {
    DelayLoadedLibrary* entry = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_tableLock);
        for (DelayLoadedLibrary* candidate : Table()) {
            if (moduleName != nullptr && candidate->GetName() == moduleName) {
                entry = candidate;
                break;
            }
        }
    }
    if (entry == nullptr) return false;
    entry->Unload();
    return true;
}
