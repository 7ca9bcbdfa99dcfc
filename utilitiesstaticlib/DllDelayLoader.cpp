#include "utilitiesstaticlib/DllDelayLoader.h"
#include <cstring>
#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

namespace {

// Paths the search builds, terminator included.
constexpr size_t kPathCapacity = 261;

// Guards only the record; the search runs unlocked, each found handle
// carrying its own reference.
CRITICAL_SECTION g_recordLock;
DllDelayLoader* g_instance = nullptr;

std::u16string Wide(const char* text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::u16string();
    std::u16string wide(static_cast<size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length) - 1);
    return wide;
}

bool IsUtilitiesLibrary(const char* moduleName) {
    return moduleName != nullptr && _wcsicmp(Wide(moduleName).c_str(), u"kqutil.dll") == 0;
}

// The library this hook is linked into.
HMODULE OwnModule() { return PlatformModuleFromAddress(reinterpret_cast<const void*>(&OwnModule)); }

HMODULE FindAlreadyLoaded(const std::u16string& name) {
    HMODULE module = nullptr;
    return GetModuleHandleExW(0, name.c_str(), &module) ? module : nullptr;
}

HMODULE FindNextToLibrary(const std::u16string& name) {
    WCHAR path[kPathCapacity];
    DWORD length = GetModuleFileNameW(OwnModule(), path, kPathCapacity);
    if (length == 0 || length >= kPathCapacity) return nullptr;
    std::u16string folder(path, length);
    size_t slash = folder.find_last_of(u'\\');
    folder.resize(slash == std::u16string::npos ? 0 : slash + 1);
    if (folder.size() + name.size() >= kPathCapacity) return nullptr;
    return LoadLibraryExW((folder + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// The version-3 folder of the local printer-driver directory.
HMODULE FindInDriverFolder(const std::u16string& name) {
    WCHAR path[kPathCapacity];
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(path), sizeof(path), &needed)) {
        return nullptr;
    }
    std::u16string file(path);
    file += u"\\3\\";
    file += name;
    if (file.size() >= kPathCapacity) return nullptr;
    return LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

DllDelayLoader::DllDelayLoader(bool deferThrow)
    : m_bAttached(false), m_bShutDown(false), m_bDeferThrow(deferThrow), m_bUtilitiesLoaded(false) {
    InitializeCriticalSection(&g_recordLock);
    g_instance = this;
    g_pfnDelayLoadNotifyHook = &DllDelayLoader::sfnNotifyHook;
    g_pfnDelayLoadFailureHook = &DllDelayLoader::sfnFailureHook;
}

DllDelayLoader::~DllDelayLoader() {
    if (!m_bShutDown) {
        m_bShutDown = true;
        m_bUtilitiesLoaded = false;
        for (const std::string& name : m_loadedLibraries) DelayLoadUnload(name.c_str());
        if (g_instance == this) g_instance = nullptr;
        DeleteCriticalSection(&g_recordLock);
    }
}

FARPROC DllDelayLoader::sfnNotifyHook(unsigned notification, DelayLoadInfo* info) {
    return g_instance != nullptr ? reinterpret_cast<FARPROC>(g_instance->NotifyHook(notification, info)) : nullptr;
}

FARPROC DllDelayLoader::sfnFailureHook(unsigned, DelayLoadInfo*) { return nullptr; }

HMODULE DllDelayLoader::NotifyHook(unsigned notification, const DelayLoadInfo* info) {
    if (!m_bAttached || m_bShutDown || notification != DelayLoadPreLoadLibrary) return nullptr;
    if (info == nullptr || info->moduleName == nullptr) return nullptr;
    const bool isUtilities = IsUtilitiesLibrary(info->moduleName);
    const std::u16string name = Wide(info->moduleName);

    HMODULE module = FindAlreadyLoaded(name);
    if (module == nullptr) module = FindNextToLibrary(name);
    if (module == nullptr) module = FindInDriverFolder(name);
    if (module == nullptr) {
        const bool armed = !m_bDeferThrow || m_bUtilitiesLoaded;
        if (armed && !isUtilities) ThrowDelayLoadDllLoadFailureException(info->moduleName);
        return nullptr;
    }
    Record(info->moduleName, isUtilities);
    return module;
}

void DllDelayLoader::Record(const char* moduleName, bool isUtilities) {
    EnterCriticalSection(&g_recordLock);
    try {
        bool known = false;
        for (const std::string& name : m_loadedLibraries) known = known || name == moduleName;
        if (!known) {
            m_loadedLibraries.emplace_back(moduleName);
            if (isUtilities) m_bUtilitiesLoaded = true;
        }
    } catch (...) {
        // Not recorded: the sibling stays loaded until the process ends.
    }
    LeaveCriticalSection(&g_recordLock);
}

std::vector<std::string> DllDelayLoader::GetLoadedLibraries() const {
    EnterCriticalSection(&g_recordLock);
    std::vector<std::string> copy = m_loadedLibraries;
    LeaveCriticalSection(&g_recordLock);
    return copy;
}

void DllDelayLoader::ThrowDelayLoadDllLoadFailureException(const char* moduleName) {
    ZLR_THROW(ExceptionDelayLoadDllLoadFailure, u"cannot load the library %S: %s",
              moduleName != nullptr ? moduleName : "(unnamed)",
              ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
}
