// OperatingSystem: removing a folder once its program has ended, through
// the companion library kqutil carries and the system's rundll32.
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

#include <random>
#include "utilities/utilitiesdll/texts/ResourceLoader.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinProcess.h"
#include "platform/windows/WinResource.h"

namespace {

constexpr UINT kCompanionResource = 200;
constexpr const WCHAR* kCompanionType = u"BINARY_DATA";
constexpr int kFolderAttempts = 16;

// A new folder in the temporary folder that only the calling account can
// write, under a name nobody can have prepared; empty when none can be made.
CZString MakePrivateFolder() {
    std::random_device random;
    const CZString temp = OperatingSystem::GetTempPathW();
    if (temp.IsEmpty()) return CZString();
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        CZString folder;
        folder.Format(u"%sSelfDeleting-%08x%08x", temp.c_str(), static_cast<unsigned>(random()),
                      static_cast<unsigned>(random()));
        SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), PLATFORM_OWNER_ONLY_SECURITY_DESCRIPTOR, FALSE};
        if (CreateDirectoryW(folder.c_str(), &security)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return CZString();
}

CZString Quoted(const CZString& path) { return path.Find(u' ') >= 0 ? u"\"" + path + u"\"" : path; }

}  // namespace

bool OperatingSystem::DeleteDirUsingSelfDeletingDll(const CZString& folder) {
    const CZString privateFolder = MakePrivateFolder();
    if (privateFolder.IsEmpty()) return true;
    const CZString library = privateFolder + u"\\SelfDeleting.dll";
    ResourceLoader resources(GetUtilitiesDllModuleHandle());
    if (FAILED(resources.UnpackCustomResourceToFile(kCompanionResource, kCompanionType, library, false))) {
        ::DeleteFileW(library.c_str());
        RemoveDirectoryW(privateFolder.c_str());
        return true;
    }
    CZString rundll = GetWindowsDirectoryW() + u"\\rundll32.exe";
    if (!FileExists(rundll)) rundll = GetSystemDirectoryW() + u"\\rundll32.exe";
    CZString commandLine;
    commandLine.Format(u"%s %s,_MagicDelDir@16 %s", Quoted(rundll).c_str(), Quoted(library).c_str(), folder.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_FORCEOFFFEEDBACK;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(rundll.c_str(), commandLine.GetBuffer(0), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        // Nothing will run it: the companion and its folder go now.
        ::DeleteFileW(library.c_str());
        RemoveDirectoryW(privateFolder.c_str());
    }
    return true;
}
