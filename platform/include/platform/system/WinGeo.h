#pragma once
// The user's geographic location (the nation), a machine setting: the
// REG_DWORD "Nation" under KQ_GEO_SETTINGS_KEY of HKEY_LOCAL_MACHINE, the
// United States (244) when absent. The calls are also found by name in the
// built-in "kernel32.dll".
#include "platform/PlatformApi.h"
#include "platform/system/WinLocale.h"
#include "platform/system/WinTypes.h"

typedef LONG GEOID;
typedef DWORD GEOCLASS;
typedef DWORD GEOTYPE;

#define GEOCLASS_NATION 16
#define GEOID_NOT_AVAILABLE (-1)
#define GEO_ISO2 4
#define GEO_ISO3 5
#define GEO_FRIENDLYNAME 8

#define KQ_GEO_SETTINGS_KEY u"Software\\Zelor\\Platform\\Geo"

// The nation's id for GEOCLASS_NATION; GEOID_NOT_AVAILABLE for another class.
KQPLATFORM_API GEOID GetUserGeoID(GEOCLASS geoClass);
// GEO_ISO2, GEO_ISO3 or GEO_FRIENDLYNAME (English) of a nation the table
// knows; the characters with terminator, 0 with ERROR_INVALID_PARAMETER for
// an unknown id or type, ERROR_INSUFFICIENT_BUFFER when short. size 0
// answers the characters needed.
KQPLATFORM_API int GetGeoInfoW(GEOID location, GEOTYPE type, LPWSTR data, int size, LANGID language);
