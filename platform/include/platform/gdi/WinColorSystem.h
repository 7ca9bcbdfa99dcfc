#pragma once
// The colour system ("mscms.dll", built in as "winspool.drv" is): the
// default colour profile associated with a device, machine-wide or for the
// calling thread's user.
//
// Associations are seeded with the machine ([colorprofile <printer>] in
// WinSpool.h's seed file) for ICC profiles. WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER
// answers the user's own association, else the machine-wide one;
// WCS_PROFILE_MANAGEMENT_SCOPE_SYSTEM_WIDE the machine-wide one. The
// subtype and profile id do not narrow the answer. The name is the
// profile's file name, UTF-16 with its terminator. No association (or
// another profile type) fails with ERROR_FILE_NOT_FOUND; a buffer too small
// with ERROR_INSUFFICIENT_BUFFER.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

enum WCS_PROFILE_MANAGEMENT_SCOPE {
    WCS_PROFILE_MANAGEMENT_SCOPE_SYSTEM_WIDE = 0,
    WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER = 1
};
enum COLORPROFILETYPE { CPT_ICC = 0, CPT_DMP = 1, CPT_CAMP = 2, CPT_GMMP = 3 };
enum COLORPROFILESUBTYPE {
    CPST_PERCEPTUAL = 0,
    CPST_RELATIVE_COLORIMETRIC = 1,
    CPST_SATURATION = 2,
    CPST_ABSOLUTE_COLORIMETRIC = 3,
    CPST_NONE = 4,
    CPST_RGB_WORKING_SPACE = 5,
    CPST_CUSTOM_WORKING_SPACE = 6
};

// The bytes the profile's name needs, terminator included.
KQPLATFORM_API BOOL WcsGetDefaultColorProfileSize(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                                                  COLORPROFILETYPE cptColorProfileType,
                                                  COLORPROFILESUBTYPE cpstColorProfileSubType, DWORD dwProfileID,
                                                  PDWORD pcbProfileName);
KQPLATFORM_API BOOL WcsGetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                                              COLORPROFILETYPE cptColorProfileType,
                                              COLORPROFILESUBTYPE cpstColorProfileSubType, DWORD dwProfileID,
                                              DWORD cbProfileName, LPWSTR pProfileName);
