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
