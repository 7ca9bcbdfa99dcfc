#pragma once
// The process-wide facts the wizard's start sets and its parts read: the
// current language, the program's registry key and folders, the system's
// message texts and the application-data folder.
#include "registration/record/RegFile.h"
#include "registration/script/LangCode.h"
#include "registration/script/PmString.h"

// "EN" until the start sets the application's language.
const LangCode& GetCurrentLanguage();
void SetCurrentLanguage(const LangCode& language);

// The program's key below the current user, the same with the unknown
// product's name, the name used when no product is known and the product
// key's value naming the update folder (its folder below the
// application-data folder is the data file's, kRegAppDataSubFolder).
extern const WCHAR* const kRegAppRegistryKey;         // "Software\Pelmartech\Tamrelon"
extern const WCHAR* const kRegAppUntitledRegistryKey;  // ... "\Untitled Registration App"
extern const WCHAR* const kRegAppUntitledName;         // "Untitled Registration App"
extern const WCHAR* const kRegAppUpdatesValue;         // "Updates"

// The system's text of the message number in the default language, else
// ERRS entry 1 ("Unknown error %08x") with the number; then ERRS entry 2
// ("%s (error %d).") with the text and the number. A table entry whose
// conversions are not the built-in text's is not used as a format.
PmString FormatSystemMessage(DWORD number);
// The conversion letters of a format ('s' for %s, 'd' for every integer
// one), or "?" for one no caller can pass arguments to: a table entry is
// used as a format only when its kinds are the built-in text's.
std::u16string FormatConversionKinds(const PmString& format);

// The common application-data folder on Windows Me and 2000 or later, else
// with a shell above 4.70 the user's, else the Windows folder; a non-empty
// subPath after a backslash. Empty when no folder is known.
PmString GetAppDataFolder(const PmString& subPath);

// The program's own file; empty when its path does not fit MAX_PATH.
PmString ModuleFilePath();
