#include "environment/WindowsColorSystem.h"

#include <vector>
#include "environment/Printer.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "platform/process/WinLibrary.h"

WindowsColorSystem::WindowsColorSystem(const CZString& printerName)
    : m_printerName(printerName), m_available(false), m_library(nullptr), m_getSize(nullptr), m_getProfile(nullptr) {
    Load();
}

WindowsColorSystem::WindowsColorSystem(HANDLE printer)
    : m_available(false), m_library(nullptr), m_getSize(nullptr), m_getProfile(nullptr) {
    Printer(printer).GetPrinterName(printer, m_printerName);
    Load();
}

WindowsColorSystem::~WindowsColorSystem() {
    if (m_library != nullptr) FreeLibrary(m_library);
}

void WindowsColorSystem::Load() {
    if (!OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0)) return;
    m_library = LoadLibraryW(u"mscms.dll");
    if (m_library == nullptr) return;
    m_getSize = PlatformProcAs<SizeFunction>(GetProcAddress(m_library, "WcsGetDefaultColorProfileSize"));
    m_getProfile = PlatformProcAs<ProfileFunction>(GetProcAddress(m_library, "WcsGetDefaultColorProfile"));
    m_available = m_getSize != nullptr && m_getProfile != nullptr;
}

CZString WindowsColorSystem::WcsGetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE scope, const CZString& deviceName,
                                                       COLORPROFILETYPE type, COLORPROFILESUBTYPE subType,
                                                       DWORD profileId) {
    if (!m_available) return CZString();
    DWORD size = 0;
    if (!m_getSize(scope, deviceName.c_str(), type, subType, profileId, &size) || size == 0) return CZString();
    std::vector<WCHAR> buffer(size / 2 + 1, 0);
    if (!m_getProfile(scope, deviceName.c_str(), type, subType, profileId, size, buffer.data())) return CZString();
    buffer.back() = 0;
    return CZString(buffer.data());
}

CZString WindowsColorSystem::GetDefaultColorProfile(COLORPROFILETYPE type, COLORPROFILESUBTYPE subType,
                                                    DWORD profileId) {
    return WcsGetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER, m_printerName, type, subType,
                                     profileId);
}
