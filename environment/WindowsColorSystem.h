#pragma once
// WindowsColorSystem: the default colour profile associated with a printer,
// from the colour system library, loaded on Windows 6.0 and later.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/gdi/WinColorSystem.h"
#include "platform/system/WinTypes.h"

class WindowsColorSystem {
public:
    explicit WindowsColorSystem(const CZString& printerName);
    // The name of the printer the handle designates.
    explicit WindowsColorSystem(HANDLE printer);
    virtual ~WindowsColorSystem();
    WindowsColorSystem(const WindowsColorSystem&) = delete;
    WindowsColorSystem& operator=(const WindowsColorSystem&) = delete;

    // The profile's file name; empty when unavailable.
    CZString WcsGetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE scope, const CZString& deviceName,
                                       COLORPROFILETYPE type, COLORPROFILESUBTYPE subType, DWORD profileId);
    // The same for this printer in the current user's scope.
    CZString GetDefaultColorProfile(COLORPROFILETYPE type, COLORPROFILESUBTYPE subType, DWORD profileId);

protected:
    HMODULE GetColorSystemLibrary() const { return m_library; }

private:
    typedef BOOL (*SizeFunction)(WCS_PROFILE_MANAGEMENT_SCOPE, LPCWSTR, COLORPROFILETYPE, COLORPROFILESUBTYPE, DWORD,
                                 PDWORD);
    typedef BOOL (*ProfileFunction)(WCS_PROFILE_MANAGEMENT_SCOPE, LPCWSTR, COLORPROFILETYPE, COLORPROFILESUBTYPE,
                                    DWORD, DWORD, LPWSTR);
    void Load();

    CZString m_printerName;
    bool m_available;
    HMODULE m_library;
    SizeFunction m_getSize;
    ProfileFunction m_getProfile;
};
