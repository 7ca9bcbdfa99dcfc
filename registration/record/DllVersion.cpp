#include "registration/record/DllVersion.h"

#include "platform/process/WinLibrary.h"
#include "platform/system/WinError.h"
#include "platform/shell/WinShell.h"

uint32_t GetDllVersion(const WCHAR* library) {
    HMODULE module = LoadLibraryW(library);
    if (module == nullptr) return 0;
    typedef HRESULT (*GetVersionCall)(DLLVERSIONINFO*);
    auto call = reinterpret_cast<GetVersionCall>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetVersion")));
    uint32_t version = 0;
    if (call != nullptr) {
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        if (SUCCEEDED(call(&info))) version = (info.dwMajorVersion & 0xFFFF) << 16 | (info.dwMinorVersion & 0xFFFF);
    }
    FreeLibrary(module);
    return version;
}
