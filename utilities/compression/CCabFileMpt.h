#pragma once
// CCabFileMpt: unpacks a cabinet file on disk into a folder through the Setup
// cabinet iteration, keeping the cabinet's relative paths and making the
// folders they name.
//
// Every target stays inside the destination folder: an entry whose name is
// absolute, has a drive or a "." or ".." component, a destination folder
// longer than MAX_PATH - 1 characters and a target path that does not fit in
// MAX_PATH - 1 characters are refused (the call answers false), never cut
// or followed.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

// What happens to a target file that already exists.
enum _CAB_OverwriteFlags : LONG {
    CAB_OverwriteNever = 0,            // kept; the entry is skipped
    CAB_OverwriteIfDifferentTime = 1,  // kept when its last-write time is the entry's, otherwise replaced
    CAB_OverwriteAlways = 2,           // replaced
};

class KQUTIL_API CCabFileMpt {
public:
    // Result codes left in the result out after a completed iteration.
    static constexpr DWORD kResultExtracted = 0;
    static constexpr DWORD kResultCannotMakeFolder = 5501;  // the iteration was stopped
    static constexpr DWORD kResultNoEntryMatched = 5502;    // single-entry form only
    static constexpr DWORD kResultSkippedUnchanged = 5503;  // the last entry handled was kept as unchanged
    static constexpr DWORD kResultFailure = 5504;           // an exception was raised (and shown) inside

    CCabFileMpt() = default;
    CCabFileMpt(const CCabFileMpt&) = default;
    CCabFileMpt& operator=(const CCabFileMpt&) = default;
    virtual ~CCabFileMpt();

    // Extracts every entry. result receives the code of the last entry that
    // set one, or the system error when the iteration failed or a target
    // could not be written (the other entries are still extracted). True when
    // the iteration succeeded, every target was written and the code is none
    // of 5501, 5502 and 5504.
    // Inside the spooler the thread's impersonation is dropped for the call.
    bool ExtractCabFile(const CZString& cabinetPath, const CZString& destinationFolder, DWORD& result,
                        _CAB_OverwriteFlags overwrite);
    // Extracts the first entry whose target path contains entryName (ignoring
    // case) into destinationFolder and stops; 5502 when none matched.
    bool ExtractCabFile(const CZString& cabinetPath, const CZString& destinationFolder, const CZString& entryName,
                        DWORD& result, _CAB_OverwriteFlags overwrite);

    // Makes the folder (with every missing level) that holds the file path:
    // the text before its last backslash. 0 when there is none or it cannot
    // be made.
    static int CreateDirectoryW(const CZString& targetPath);
};
