#pragma once
// TextResourceLoader: the language texts, by number. Every thread chooses a
// text table (a data file per language, see ResourceLoader.h); tables are
// shared between threads by path, so one path is read once per process.
// Every operation is static and runs under the lock
// "TextResourceLoaderResource". Text requests never raise. English is the
// fall-back: a text that the thread's table lacks, or any text of a thread
// without a table, comes from the English table in kqutil's folder (empty
// when that lacks it too).
//
// Installed layout: "<folder of kqutil>\Zelor\Language Data\V5.0\<code>"
// holds the table files of a language, one folder per language code. A
// queue's tables live in the same layout below its driver data folder. Only
// the codes of GetCurrentUserUILanguage are accepted as language folders;
// any other code (from printer data or elsewhere) is refused and English is
// used.
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinLocale.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API TextResourceLoader {
public:
    TextResourceLoader() = delete;

    // What the loader needs to know of a printer queue.
    struct QueueFacts {
        CZString currentLanguage;   // printer data "PrinterDriverData" / "CurrentLanguage"
        CZString resourceLibrary;   // printer data "PrinterDriverData" / "zResDll"
        CZString driverDataFolder;  // the driver data folder of the queue
    };
    typedef QueueFacts (*QueueFactsSource)(HANDLE printer);
    // The default source reads the queue's printer data and its driver's
    // data folder (empty facts for a handle that is no open queue). A test
    // may install its own source; null restores the default.
    static void SetQueueFactsSource(QueueFactsSource source);

    // Gives the calling thread the table at path (see the layout). Without
    // reinitialise a thread that has a table keeps it and the answer is
    // true. False, and nothing changes, when the table cannot be read. The
    // thread's language becomes the folder above the file when the path
    // has at least three backslash-separated parts.
    static bool Initialize(const CZString& path, bool reinitialise);
    // A text literal is a path, not a queue handle.
    static bool Initialize(const WCHAR* path, bool reinitialise) { return Initialize(CZString(path), reinitialise); }
    // The table of the queue (GenerateTextDllFilePath).
    static bool Initialize(HANDLE printer, bool reinitialise);
    // "<folder>\<user's language>\<file>", or the English one when that is
    // missing.
    static bool InitializeFromDesignatedStartingPath(const CZString& folder, const CZString& file,
                                                     bool reinitialise);
    // The English table of the installed layout, without reinitialising.
    static bool InitializeEnglishFromCurrentModulePath();
    // Gives the calling thread the table and language of the thread with
    // the lowest id that has one; false when no thread has one.
    static bool InitializeByUsingFirstAvailableThreadData();

    // The queue's table path: its language (CurrentLanguage; the user's when
    // blank or "zdrv-language-use-system"; English for an unknown code),
    // falling back to English when that table is missing. Returned whether
    // or not the file exists.
    static CZString GenerateTextDllFilePath(HANDLE printer);
    // The table file of the queue by zResDll: "Z" kqtxt.txt, "D" kqdtxt.txt,
    // "JZ" kqftxt.txt (exact); empty for anything else.
    static CZString GetCompanySpecificLanguageDllFileName(HANDLE printer);
    static CZString GetCompanySpecificLanguageDllFileName(const CZString& resourceLibrary);
    static CZString GetCompanySpecificLanguageDllFileName(const WCHAR* resourceLibrary) {
        return GetCompanySpecificLanguageDllFileName(CZString(resourceLibrary));
    }
    // The code of the user's interface language ("en-us" when not listed).
    static CZString GetCurrentUserUILanguage();
    static CZString LanguageCodeFor(LANGID language);
    // True for the language codes that name language folders.
    static bool IsKnownLanguageCode(const CZString& code);
    // The calling thread's language code; empty when it has none.
    static CZString GetCurrentLanguage();

    static CZString LoadStringW(UINT id);
    // Copies the text into buffer (size in bytes, see
    // ResourceLoader::CopyText); E_FAIL for a thread without a table.
    static HRESULT LoadStringW(UINT id, WCHAR* buffer, DWORD sizeInBytes);
    // The text whose number is the decimal text; empty when it is not one.
    static CZString LoadStringFromResourceIdString(const CZString& number);
    // The module of the thread's loader; null for text tables.
    static HINSTANCE GetInstance();

    // The language's name in the thread's table; empty for an unknown code.
    static CZString GetTranslatedStringForLanguage(const CZString& code);

    // Appends the name of every sub-folder of folder that holds file.
    static void DetermineInstalledLanguageList(const CZString& folder, const CZString& file,
                                               std::vector<CZString>& codes);
    static void DetermineInstalledLanguageList(HANDLE printer, std::vector<CZString>& codes);

    // The queue form unpacks the cabinet of the queue's text library (by
    // "zResDll") into "<driver data folder>\Language Data"; the other the
    // cabinet into target. Both answer true: the existence checks that
    // follow decide.
    static bool UnpackLanguagesCabFile(HANDLE printer);
    static bool UnpackLanguagesCabFile(const CZString& cabinet, const CZString& target);

    // The folder that stands for kqutil's own folder in the installed
    // layout (ending in a backslash); empty restores the real one. For
    // tests and for programs run from the build tree.
    static void SetModuleFolderForTesting(const CZString& folder);
    // Forgets every thread's table and every shared table.
    static void ResetForTesting();
};
