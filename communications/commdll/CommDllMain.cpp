#include "communications/commdll/CommDllMain.h"

#include <mutex>
#include "communications/commdll/CSNMPSettings.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinThread.h"

namespace {

HMODULE g_module = nullptr;
HMODULE g_crypto = nullptr;
bool g_cryptoTried = false;
std::mutex g_cryptoLock;

// Process attach.
__attribute__((constructor)) void CommDllAttach() {
    g_module = PlatformModuleFromAddress(reinterpret_cast<const void*>(&CommDllAttach));
}

// Process detach.
__attribute__((destructor)) void CommDllDetach() {
    std::lock_guard<std::mutex> guard(g_cryptoLock);
    if (g_crypto != nullptr) {
        FreeLibrary(g_crypto);
        g_crypto = nullptr;
    }
}

}  // namespace

HMODULE CommDllModule() { return g_module; }

bool CommDllLoadCryptoLibrary() {
    std::lock_guard<std::mutex> guard(g_cryptoLock);
    if (g_cryptoTried) return g_crypto != nullptr;
    g_cryptoTried = true;
    const CZString name = CSNMPSettings::CryptoLibrary();
    if (name.IsBlank()) return false;
    CZString folder = ZelorUtilities::getModulePath(g_module);
    if (!folder.IsEmpty()) {
        CZString path = folder;
        if (path[path.GetLength() - 1] != u'\\') path += u"\\";
        g_crypto = LoadLibraryW(path + name);
    }
    // Where the platform loader finds it otherwise (a loaded module, the
    // program's folder), unless the name is a path of its own.
    if (g_crypto == nullptr && name.Find(u'\\') < 0 && name.Find(u'/') < 0) g_crypto = LoadLibraryW(name);
    return g_crypto != nullptr;
}
