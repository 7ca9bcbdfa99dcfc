#pragma once
// The user's interface language: the machine setting REG_DWORD "UILanguage"
// under KQ_LOCALE_SETTINGS_KEY of HKEY_LOCAL_MACHINE, read once when first
// asked, English (United States) without it, unless a test or a host program
// sets another one for the process.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

typedef WORD LANGID;

#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)

#define KQ_LOCALE_SETTINGS_KEY u"Software\\Zelor\\Platform\\Locale"

// The process's interface language; the machine's, or 0x0409, until one is set.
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
#define LOCALE_SABBREVLANGNAME 0x00000003u
#define LOCALE_ICOUNTRY 0x00000005u
#define LOCALE_IMEASURE 0x0000000Du
#define LOCALE_ITIME 0x00000023u
#define LOCALE_SENGLANGUAGE 0x00001001u
// The user's country code (LOCALE_ICOUNTRY, decimal text; 1 unless set)
// and measurement system (LOCALE_IMEASURE, "0" metric, "1" US; "1" unless
// set) and clock (LOCALE_ITIME, "0" 12-hour, "1" 24-hour; "0" unless
// set), and the abbreviation of the user's language (LOCALE_SABBREVLANGNAME:
// "ENU", "DEU", "CHS", ... of the interface language, for the languages of
// platform/src/rows/LocaleLanguages.tsv). Other locales and types fail with
// ERROR_INVALID_PARAMETER / ERROR_INVALID_FLAGS. size 0 answers the characters needed with terminator;
// a buffer too small fails with ERROR_INSUFFICIENT_BUFFER.
KQPLATFORM_API int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
// Sets the user's country code and measurement system for the process.
KQPLATFORM_API void PlatformSetUserLocale(int countryCode, int measurementSystem);
// Sets the user's clock for the process: true the 24-hour clock.
KQPLATFORM_API void PlatformSetUserTwentyFourHourClock(bool twentyFourHour);

// ---- Dates and times ------------------------------------------------------------------
#define DATE_SHORTDATE 0x00000001u
#define DATE_LONGDATE 0x00000002u
#define TIME_NOSECONDS 0x00000002u
#define TIME_FORCE24HOURFORMAT 0x00000008u
// English (United States) pictures: short date "M/d/yyyy", long date
// "dddd, MMMM d, yyyy", time "h:mm:ss tt". A picture of d, dd, ddd, dddd,
// M to MMMM, y, yy, yyyy (dates) or h, hh, H, HH, m, mm, s, ss, t, tt (times)
// with 'quoted' text. A null time is the local time now. size 0 answers the
// characters needed with terminator; ERROR_INSUFFICIENT_BUFFER when short.
KQPLATFORM_API int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR text,
                                  int size);
KQPLATFORM_API int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR text,
                                  int size);
