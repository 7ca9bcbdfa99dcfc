#pragma once
// Facts about the machine and file and folder chores. This holds the file
// and folder part the installer routines stand on; the other questions
// (versions, sessions, locale, modules) join it as their callers arrive.
#include "CZString.h"
#include "KqUtilApi.h"
#include "platform/WinTypes.h"

class KQUTIL_API OperatingSystem {
public:
    OperatingSystem();
    virtual ~OperatingSystem();
    OperatingSystem(const OperatingSystem&) = delete;
    OperatingSystem& operator=(const OperatingSystem&) = delete;

    // The shell's path-exists test: a file or a folder.
    static bool FileExists(const CZString& path);
    static bool DeleteFileW(const CZString& path);
    // Creates the folder with every missing ancestor (below "X:\" or the
    // share of "\\server\share"); true when it exists afterwards.
    static bool CreateDirectoryW(const CZString& path);
    // The fixed file version, most significant double word first. Files on
    // this platform carry no version block, so the answer is always false.
    bool GetFileVersion(const CZString& path, ULONGLONG& version);
    // The folder and all it holds, without any user interface.
    static bool DeleteDirectoryUsingShell(const CZString& folder);
    // Everything in source ("source\*.*") into target, created when missing.
    static bool CopyDirectoryUsingShell(const CZString& source, const CZString& target);
};
