#include "utilities/compression/CCabFileMpt.h"

#include <exception>
#include <string>
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/CabinetExtraction.h"
#include "utilities/utilitiesdll/threads/RevertToPrinterSelfWrapper.h"
#include "utilities/ground/ZelorException.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/setup/WinSetupApi.h"
#include "platform/system/WinString.h"
#include "platform/system/WinTime.h"

namespace {

constexpr std::size_t kLongestPath = MAX_PATH - 1;
constexpr ULONGLONG kDosTimeResolution = 2 * 10000000ull;  // two seconds in FILETIME ticks

// One extraction call's state, read and written by the callback.
struct ExtractionRecord {
    std::u16string folder;
    CZString wantedLower;  // single-entry mode only
    bool singleEntry = false;
    bool extracted = false;        // single-entry mode: the wanted entry was handled
    bool stoppedAfterEntry = false;
    DWORD writeError = NO_ERROR;  // the first target that could not be written
    DWORD code = CCabFileMpt::kResultExtracted;
    _CAB_OverwriteFlags overwrite = CAB_OverwriteNever;
    std::exception_ptr failure;
};

// A name that stays below the destination folder: relative, no drive or
// stream, no empty, "." or ".." component.
bool IsContainedName(const WCHAR* name) {
    const std::u16string text = name ? name : u"";
    if (text.empty() || text.find(u':') != std::u16string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of(u"\\/", start);
        const std::u16string part = text.substr(start, end == std::u16string::npos ? end : end - start);
        if (part.find_first_not_of(u". ") == std::u16string::npos) return false;
        if (end == std::u16string::npos) return true;
        start = end + 1;
    }
}

ULONGLONG Ticks(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The entry's DOS date and time are local time; the file system's are UTC.
bool EntryTimeAsUtc(WORD dosDate, WORD dosTime, ULONGLONG& ticks) {
    FILETIME local;
    SYSTEMTIME localFields, utcFields;
    FILETIME utc;
    if (!DosDateTimeToFileTime(dosDate, dosTime, &local) || !FileTimeToSystemTime(&local, &localFields) ||
        !TzSpecificLocalTimeToSystemTime(nullptr, &localFields, &utcFields) ||
        !SystemTimeToFileTime(&utcFields, &utc))
        return false;
    ticks = Ticks(utc);
    return true;
}

// Unchanged: the whole last-write time is the entry's, to the two seconds a
// DOS time can tell apart.
bool LooksUnchanged(const WIN32_FILE_ATTRIBUTE_DATA& existing, const FILE_IN_CABINET_INFO_W& entry) {
    ULONGLONG entryTicks = 0;
    if (!EntryTimeAsUtc(entry.DosDate, entry.DosTime, entryTicks)) return false;
    const ULONGLONG fileTicks = Ticks(existing.ftLastWriteTime);
    return fileTicks >= entryTicks && fileTicks - entryTicks < kDosTimeResolution;
}

UINT Refuse(DWORD error) {
    SetLastError(error);
    return FILEOP_ABORT;
}

UINT FileInCabinet(ExtractionRecord& record, FILE_IN_CABINET_INFO_W& entry) {
    if (record.singleEntry && record.extracted) {
        record.stoppedAfterEntry = true;
        return FILEOP_ABORT;
    }
    if (!IsContainedName(entry.NameInCabinet)) return Refuse(ERROR_INVALID_DATA);
    std::u16string target = record.folder + u'\\' + entry.NameInCabinet;
    for (char16_t& ch : target)
        if (ch == u'/') ch = u'\\';
    if (target.size() > kLongestPath) return Refuse(ERROR_FILENAME_EXCED_RANGE);
    target.copy(entry.FullTargetName, target.size());
    entry.FullTargetName[target.size()] = 0;

    const CZString targetPath(target.c_str());
    if (record.singleEntry) {
        CZString lower = targetPath;
        lower.MakeLower();
        if (lower.Find(record.wantedLower.c_str()) < 0) return FILEOP_SKIP;
        record.extracted = true;
    }
    if (CCabFileMpt::CreateDirectoryW(targetPath) == 0) {
        record.code = CCabFileMpt::kResultCannotMakeFolder;
        return FILEOP_ABORT;
    }
    WIN32_FILE_ATTRIBUTE_DATA existing{};
    if (!GetFileAttributesExW(targetPath.c_str(), GetFileExInfoStandard, &existing)) {
        record.code = CCabFileMpt::kResultExtracted;
        return FILEOP_DOIT;
    }
    if (record.overwrite == CAB_OverwriteNever) return FILEOP_SKIP;
    if (record.overwrite == CAB_OverwriteAlways) return FILEOP_DOIT;
    if (LooksUnchanged(existing, entry)) {
        record.code = CCabFileMpt::kResultSkippedUnchanged;
        return FILEOP_SKIP;
    }
    record.code = CCabFileMpt::kResultExtracted;
    return FILEOP_DOIT;
}

UINT CALLBACK ExtractionCallback(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR) {
    auto& record = *static_cast<ExtractionRecord*>(context);
    if (notification == SPFILENOTIFY_FILEEXTRACTED) {
        const auto* paths = reinterpret_cast<const FILEPATHS_W*>(param1);
        if (record.writeError == NO_ERROR && paths->Win32Error != NO_ERROR) record.writeError = paths->Win32Error;
        return NO_ERROR;
    }
    if (notification != SPFILENOTIFY_FILEINCABINET) return NO_ERROR;
    // An exception must not unwind through the iteration; it is raised again
    // once the iteration has returned.
    try {
        return FileInCabinet(record, *reinterpret_cast<FILE_IN_CABINET_INFO_W*>(param1));
    } catch (...) {
        record.failure = std::current_exception();
        return FILEOP_ABORT;
    }
}

bool IsFailureCode(DWORD code) {
    return code == CCabFileMpt::kResultCannotMakeFolder || code == CCabFileMpt::kResultNoEntryMatched ||
           code == CCabFileMpt::kResultFailure;
}

void ShowFailure(const std::exception* e, const CZString& cabinetPath, const ExtractionRecord& record) {
    try {
        CZString text;
        text.Format(u"Exception thrown while trying to unpack the CAB file, %s to %s", cabinetPath.c_str(),
                    record.folder.c_str());
        ZelorException::DisplayExceptionMessage(false, false, e, CZString(u"cabfilempt"), __LINE__,
                                                CZString(u"CCabFileMpt::ExtractCabFile"), nullptr, nullptr,
                                                CZString(), text);
    } catch (...) {
    }
}

bool Iterate(const CZString& cabinetPath, ExtractionRecord& record, DWORD& result) {
    try {
        if (record.folder.size() > kLongestPath) {
            result = ERROR_FILENAME_EXCED_RANGE;
            return false;
        }
        RevertToPrinterSelfWrapper revert;
        revert.RemoveImpersonationTokenOnlyIfInSpooler();
        const BOOL iterated = SetupIterateCabinetW(cabinetPath.c_str(), 0, ExtractionCallback, &record);
        const DWORD error = GetLastError();
        if (record.failure) std::rethrow_exception(record.failure);
        // The single-entry form stops the iteration after its entry: that is
        // its success, not an abort.
        if (!iterated && !record.stoppedAfterEntry) {
            result = error;
            return false;
        }
        // A target that could not be written fails the call, whatever came after.
        if (record.writeError != NO_ERROR) {
            result = record.writeError;
            return false;
        }
        result = record.code;
        return (iterated ? error == NO_ERROR : true) && !IsFailureCode(record.code);
    } catch (const std::exception& e) {
        ShowFailure(&e, cabinetPath, record);
    } catch (...) {
        ShowFailure(nullptr, cabinetPath, record);
    }
    result = CCabFileMpt::kResultFailure;
    return false;
}

}  // namespace

CCabFileMpt::~CCabFileMpt() = default;

bool CCabFileMpt::ExtractCabFile(const CZString& cabinetPath, const CZString& destinationFolder, DWORD& result,
                                 _CAB_OverwriteFlags overwrite) {
    ExtractionRecord record;
    record.folder = destinationFolder.c_str();
    record.code = kResultExtracted;
    record.overwrite = overwrite;
    return Iterate(cabinetPath, record, result);
}

bool CCabFileMpt::ExtractCabFile(const CZString& cabinetPath, const CZString& destinationFolder,
                                 const CZString& entryName, DWORD& result, _CAB_OverwriteFlags overwrite) {
    ExtractionRecord record;
    record.folder = destinationFolder.c_str();
    record.wantedLower = entryName;
    record.wantedLower.MakeLower();
    record.singleEntry = true;
    record.code = kResultNoEntryMatched;
    record.overwrite = overwrite;
    return Iterate(cabinetPath, record, result);
}

int CCabFileMpt::CreateDirectoryW(const CZString& targetPath) {
    const int slash = targetPath.ReverseFind(u'\\');
    if (slash <= 0) return 0;
    return OperatingSystem::CreateDirectoryW(targetPath.Left(slash)) ? 1 : 0;
}

namespace {

// The text loader's cabinets of language tables, unpacked by this extractor.
void ExtractLanguageCabinet(const CZString& cabinet, const CZString& target) {
    CCabFileMpt extractor;
    DWORD result = 0;
    extractor.ExtractCabFile(cabinet, target, result, CAB_OverwriteIfDifferentTime);
}

struct CabinetExtractorInstallation {
    CabinetExtractorInstallation() { InstallCabinetExtractor(&ExtractLanguageCabinet); }
} g_cabinetExtractorInstallation;

}  // namespace
