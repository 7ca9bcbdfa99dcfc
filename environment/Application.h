#pragma once
// Application: the application the driver runs for, and the few
// applications that need special treatment. Every answer is computed afresh.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"

class KQUTIL_API Application {
public:
    Application();
    virtual ~Application();

    // "acrobat.exe", "acrord32.exe" or "acrord64.exe", lower-cased.
    static bool IsApplicationFromAdobeAcrobatFamily(const CZString& fileName);
    static bool IsApplicationMicrosoftWord(const CZString& fileName);
    // The photo printing wizard's "photowiz.dll" is loaded in the process.
    static bool IsCallingApplicationUsingPhotoWizDll();
    static bool DoesApplicationNeedCustomSizeRemovedFromPrintCapabilitiesXml();
    // Not empty and, lower-cased, holds ".tmp" and "\obd".
    bool IsMsBinderTempSpoolFile(const CZString& path);

    // The program's lower-case path up to and including ".exe" (else the
    // cleaned command line).
    CZString GetCallingApplicationPathAndFilename();
    // As above; in the 32-bit print host the client's program, under
    // rundll32 the library and arguments it runs.
    CZString GetCallingApplicationOrDllPathAndFilename();
    CZString GetCallingApplicationFilename();
    // Empty when the file has no version.
    CZString GetCallingApplicationOrDllVersionString();
    CZString GetCallingApplicationFilenameWithoutExtensionOrSpaces();
    static bool IsCallingApplicationTheBoundsCheckerTestApp();
    // The file's descriptive name; raises ExceptionApplicationFailure for an
    // empty path and for a version block without any name.
    CZString GetCallingApplicationDescription(const CZString& path);
    CZString GetCallingApplicationDescription();
    // The job ticket's application name and version; false (with the
    // exception shown) on failure.
    static bool GetApplicationNameAndVersionForZpif(CZString& name, CZString& version);
};
