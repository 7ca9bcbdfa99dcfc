// The look's machine settings and the system parameters the code asks for.
#include <algorithm>

#include "platform/src/windows/LookSettings.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::look {

// Reads look settings from the machine hive, opening and closing the key on each call, so a
// changed value counts from the next call on. SystemParametersInfoW answers its two supported
// actions from these settings and reports anything else through the last error.
DWORD SettingValue(const char16_t* name, DWORD fallback) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KQ_LOOK_SETTINGS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return fallback;
    DWORD value = 0, type = 0, size = sizeof(value);
    LONG read = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // Type and size are both checked, since a short value of another type would also fit the
    // buffer and be taken for a number.
    return read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value) ? value : fallback;
}

bool SettingOn(const char16_t* name) { return SettingValue(name, 0) != 0; }

int ScreenDpi() {
    const DWORD dpi = SettingValue(u"ScreenDpi", 96);
    // A value out of range is replaced, not clamped: 600 gives 96, not 480.
    return dpi >= 48 && dpi <= 480 ? static_cast<int>(dpi) : 96;
}

}  // namespace kqplatform::look

BOOL SystemParametersInfoW(UINT action, UINT, PVOID parameter, UINT) {
    switch (action) {
    case SPI_GETWORKAREA: {
        if (parameter == nullptr) break;
        const auto offset = [](const char16_t* name) {
            // Clamped while still unsigned, so 0xFFFFFFFF becomes 512 and not -1.
            return static_cast<LONG>(std::min<DWORD>(kqplatform::look::SettingValue(name, 0), 512));
        };
        *static_cast<RECT*>(parameter) = RECT{offset(u"WorkAreaLeft"), offset(u"WorkAreaTop"),
                                              kqplatform::wm::kScreenWidth, kqplatform::wm::kScreenHeight};
        return TRUE;
    }
    case SPI_GETHIGHCONTRAST: {
        auto* contrast = static_cast<HIGHCONTRASTW*>(parameter);
        if (contrast == nullptr || contrast->cbSize != sizeof(HIGHCONTRASTW)) break;
        contrast->dwFlags = HCF_AVAILABLE | (kqplatform::look::SettingOn(u"HighContrast") ? HCF_HIGHCONTRASTON : 0u);
        contrast->lpszDefaultScheme = nullptr;
        return TRUE;
    }
    default:
        SetLastError(ERROR_INVALID_SPI_VALUE);
        return FALSE;
    }
    // Reached by the breaks above, for a supported action whose parameter was refused.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
