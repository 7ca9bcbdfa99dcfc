#include "OperatingSystem.h"

#include <vector>
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinShell.h"

namespace {

// The shell takes lists of names, each terminated, ending in an empty name.
std::vector<WCHAR> NameList(const CZString& name) {
    std::vector<WCHAR> list(name.c_str(), name.c_str() + name.GetLength());
    list.push_back(0);
    list.push_back(0);
    return list;
}

const FILEOP_FLAGS kNoUserInterface = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;

}  // namespace

OperatingSystem::OperatingSystem() = default;
OperatingSystem::~OperatingSystem() = default;

bool OperatingSystem::FileExists(const CZString& path) {
    return PathFileExistsW(path.c_str()) != FALSE;
}

bool OperatingSystem::DeleteFileW(const CZString& path) {
    return ::DeleteFileW(path.c_str()) != FALSE;
}

bool OperatingSystem::CreateDirectoryW(const CZString& path) {
    if (::CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
    CZString folder = path;
    if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] == u'\\') folder = folder.Left(folder.GetLength() - 1);
    int start = -1;
    int drive = folder.Find(u":\\");
    int share = folder.Find(u"\\\\");
    if (drive >= 0) {
        start = drive + 2;
    } else if (share >= 0) {
        int serverEnd = folder.Find(u'\\', share + 2);
        if (serverEnd >= 0) start = serverEnd + 1;
    }
    if (start >= 0) {
        for (int slash = folder.Find(u'\\', start); slash >= 0; slash = folder.Find(u'\\', slash + 1)) {
            CZString ancestor = folder.Left(slash);
            if (!::CreateDirectoryW(ancestor.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
        }
    }
    ::CreateDirectoryW(folder.c_str(), nullptr);
    DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool OperatingSystem::GetFileVersion(const CZString&, ULONGLONG& version) {
    version = 0;
    return false;
}

bool OperatingSystem::DeleteDirectoryUsingShell(const CZString& folder) {
    std::vector<WCHAR> from = NameList(folder);
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.data();
    operation.fFlags = kNoUserInterface;
    return SHFileOperationW(&operation) == 0;
}

bool OperatingSystem::CopyDirectoryUsingShell(const CZString& source, const CZString& target) {
    CZString pattern;
    pattern.Format(u"%s\\*.*", source.c_str());
    std::vector<WCHAR> from = NameList(pattern);
    std::vector<WCHAR> to = NameList(target);
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_COPY;
    operation.pFrom = from.data();
    operation.pTo = to.data();
    operation.fFlags = kNoUserInterface;
    return SHFileOperationW(&operation) == 0;
}
