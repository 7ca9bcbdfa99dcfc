#pragma once
// The user's interface language. There is no desktop language setting
// behind it here: the language is English (United States) unless a test or
// a host program sets another one for the process.
#include "platform/PlatformApi.h"
#include "platform/WinTypes.h"

typedef WORD LANGID;

#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)

// The process's interface language; 0x0409 until one is set.
KQPLATFORM_API LANGID GetUserDefaultUILanguage();
// Sets the language GetUserDefaultUILanguage answers for the whole process.
KQPLATFORM_API void PlatformSetUserDefaultUILanguage(LANGID language);

// The user's default language; the interface language here.
KQPLATFORM_API LANGID GetUserDefaultLangID();

// ---- Locale information ---------------------------------------------------------------
typedef DWORD LCID;
typedef DWORD LCTYPE;
#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u
#define LOCALE_ICOUNTRY 0x00000005u
#define LOCALE_IMEASURE 0x0000000Du
#define LOCALE_SENGLANGUAGE 0x00001001u
// The user's country code (LOCALE_ICOUNTRY, decimal text; 1 unless set)
// and measurement system (LOCALE_IMEASURE, "0" metric, "1" US; "1" unless
// set). Other locales and types fail with ERROR_INVALID_PARAMETER /
// ERROR_INVALID_FLAGS. size 0 answers the characters needed with terminator;
// a buffer too small fails with ERROR_INSUFFICIENT_BUFFER.
KQPLATFORM_API int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
// Sets the user's country code and measurement system for the process.
KQPLATFORM_API void PlatformSetUserLocale(int countryCode, int measurementSystem);
