#include "installer/installer2/steps/FilePackFetcher.h"

#include "communications/commdll/ZHttp.h"
#include "installer/installer2/texts/InstallerTexts.h"
#include "installer/installer2/pages/ProgressDlg.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"
#include "platform/security/WinTrust.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

CZString FolderWithoutBackslash(CZString path) {
    path.TrimRight(u'\\');
    return path;
}

// True when folder lies inside root (not root itself), ignoring case.
bool IsBelow(const CZString& folder, const CZString& root) {
    const CZString base = FolderWithoutBackslash(root);
    if (base.IsEmpty() || folder.GetLength() <= base.GetLength() + 1) return false;
    return folder.Left(base.GetLength()).CompareNoCase(base.c_str()) == 0 && folder[base.GetLength()] == u'\\';
}

// The part of text after its last "/".
CZString AfterLastSlash(const CZString& text) {
    const int slash = text.ReverseFind(u'/');
    return slash < 0 ? text : text.Mid(slash + 1);
}

}  // namespace

bool FilePackFetcher::IsWebAddress(const CZString& url) {
    return url.Find(u"http://") >= 0 || url.Find(u"https://") >= 0;
}

bool FilePackFetcher::IsTrustedProgram(const CZString& file) {
    MiscRoutines routines;
    if (!OperatingSystem::FileExists(file) || !routines.IsFileValidExe(file)) return false;
    WINTRUST_FILE_INFO info{};
    info.cbStruct = sizeof(info);
    info.pcwszFilePath = file.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &info;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG verdict = WinVerifyTrust(nullptr, &action, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(nullptr, &action, &data);
    return verdict == 0;
}

void FilePackFetcher::PrepareDestination(const TargetEnvironment& target) const {
    const CZString folder = FolderWithoutBackslash(
        target.isFolderOnCD ? target.tempPath : ZelorUtilities::getPathFromFileName(target.tempPath));
    if (folder.IsEmpty()) return;
    // Only the installer's own folders are cleared: a Temp text naming a
    // folder of the user or the system is copied over, nothing deleted.
    if (IsBelow(folder, installerTempDir)) {
        OperatingSystem::DeleteDirectory(folder, CZString(u"*.*"));
    } else if (OperatingSystem::FileExists(folder)) {
        CZString line(u"ZDriverInstaller: ");
        line += folder;
        line += u" is outside the installer's temporary folder; the package is copied over it without clearing it";
        OutputDebugStringW(line.c_str());
    }
    OperatingSystem::CreateDirectoryW(folder);
}

bool FilePackFetcher::CopyFolderFromDisc(const TargetEnvironment& target) {
    const CZString from = FolderWithoutBackslash(target.cdPath);
    const CZString to = FolderWithoutBackslash(target.tempPath);
    if (from.IsEmpty() || !OperatingSystem::FileExists(from)) return false;
    if (!OperatingSystem::FileExists(to) && !OperatingSystem::CreateDirectoryW(to)) {
        writeError = GetLastError();
        return false;
    }
    // Entry by entry, so that the first one that cannot be written ends the
    // copy with its own error. A file kept because the one there is newer
    // is no failure; a file that is not there afterwards is.
    MiscRoutines routines;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((from + u"\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return true;
    DWORD error = ERROR_SUCCESS;
    do {
        const CZString name(data.cFileName);
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder && (name == CZString(u".") || name == CZString(u".."))) continue;
        const CZString source = from + u"\\" + name;
        const CZString copy = to + u"\\" + name;
        if (isFolder && !OperatingSystem::FileExists(copy) && !OperatingSystem::CreateDirectoryW(copy)) {
            error = GetLastError();
            break;
        }
        if (routines.ZCopyFile(source, copy, MiscRoutines::OverwriteIfNewerOrSame, false, isFolder)) continue;
        error = GetLastError();
        if (isFolder || !OperatingSystem::FileExists(copy)) break;
        error = ERROR_SUCCESS;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    if (error == ERROR_SUCCESS) return true;
    writeError = error;
    // A part of the package is no package: what came goes again.
    if (IsBelow(to, installerTempDir)) OperatingSystem::DeleteDirectory(to, CZString(u"*.*"));
    SetLastError(error);
    return false;
}

bool FilePackFetcher::CopyFromDisc(const TargetEnvironment& target) {
    if (target.isFolderOnCD) return CopyFolderFromDisc(target);
    MiscRoutines routines;
    const bool sourceThere = OperatingSystem::FileExists(target.cdPath);
    if (routines.ZCopyFile(target.cdPath, target.tempPath, MiscRoutines::OverwriteAlways, false, false) &&
        OperatingSystem::FileExists(target.tempPath))
        return true;
    if (sourceThere) writeError = GetLastError();
    return false;
}

bool FilePackFetcher::Download(const CZString& url, const CZString& file) const {
    for (ZHttp::HTTP_DOWNLOAD_PROTOCOLS protocol : {ZHttp::HTTP_PROTOCOL, ZHttp::HTTPS_PROTOCOL}) {
        ZHttp http(nullptr, owner);
        bool downloaded = false;
        try {
            downloaded = http.DownloadHttpContentToFileUsingFullURL(url, file, false, nullptr, nullptr, protocol);
        } catch (...) {
            downloaded = false;
        }
        if (downloaded && IsTrustedProgram(file)) return true;
        // What failed the check does not stay where a later step could run it.
        if (OperatingSystem::FileExists(file)) OperatingSystem::DeleteFileW(file);
    }
    return false;
}

void FilePackFetcher::RunUnpacker(const CZString& file, const CZString& folder) {
    WCHAR remembered[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, remembered);
    SetCurrentDirectoryW(folder.c_str());
    MiscRoutines routines;
    routines.LaunchBinary(file, CZString(), MiscRoutines::WaitForThreadEnd, nullptr, nullptr);
    if (length > 0 && length < MAX_PATH) SetCurrentDirectoryW(remembered);
}

void FilePackFetcher::ShowWebTexts(const DriverEntry& driver) const {
    if (progress == nullptr) return;
    UINT first = 41357;
    if (driver.kind == DriverKind::PrintDriver)
        first = installType == InstallType::GlobalDriver ? 41362 : installType == InstallType::GlobalDriverListOnly ? 41367 : 41357;
    else if (driver.kind == DriverKind::ScanDriver) first = 41456;
    else if (driver.kind == DriverKind::Software) first = 42308;
    for (int kind = 0; kind < 5; ++kind)
        progress->SetFirstStepText(TextWithValue(first + static_cast<UINT>(kind), driver.name), kind);
}

bool FilePackFetcher::Fetch(const DriverEntry* driver, const TargetEnvironment* target) {
    if (driver == nullptr || target == nullptr) return false;
    lastSource = None;
    writeError = ERROR_SUCCESS;
    PrepareDestination(*target);

    if (sources.copyFromDisc && CopyFromDisc(*target)) {
        lastSource = Disc;
        return true;
    }
    if (sources.downloadFromPrinter && IsWebAddress(target->webInstallPath)) {
        const CZString file = target->isFolderOnCD
                                  ? target->tempPath + u"\\" + AfterLastSlash(target->webInstallPath)
                                  : target->tempPath;
        if (Download(target->webInstallPath, file)) {
            lastSource = Printer;
            if (target->isFolderOnCD) RunUnpacker(file, target->tempPath);
            return true;
        }
    }
    if (sources.downloadFromWeb) {
        ShowWebTexts(*driver);
        if (IsWebAddress(target->webPath)) {
            CZString file = target->tempPath;
            if (target->isFolderOnCD) {
                const int name = target->webPath.Find(u"FileName=");
                if (name < 0) return Failed();
                file = target->tempPath + u"\\" + AfterLastSlash(target->webPath.Mid(name + 9));
            }
            if (Download(target->webPath, file)) {
                lastSource = Web;
                if (target->isFolderOnCD) RunUnpacker(file, target->tempPath);
                return true;
            }
        }
    }
    return Failed();
}

bool FilePackFetcher::Failed() const {
    // The disc's package that could not be written is the cause to name.
    if (writeError != ERROR_SUCCESS) SetLastError(writeError);
    return false;
}
