// The companion library kqutil carries as its resource "BINARY_DATA" 200
// (OperatingSystem::DeleteDirUsingSelfDeletingDll). Run by rundll32 as
// "rundll32 <library>,_MagicDelDir@16 <folder>", after its caller has had
// time to end it removes the folder, then its own file and the folder that
// holds it (when that is empty), and ends its process.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>
#include "platform/shell/WinShell.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

namespace {

constexpr DWORD kCallerGraceMilliseconds = 2000;
constexpr size_t kMaximumFolderLength = 519;

void DeleteFolder(const char* folder) {
    std::string ansi(folder != nullptr ? folder : "");
    if (ansi.size() > kMaximumFolderLength) ansi.resize(kMaximumFolderLength);
    while (!ansi.empty() && ansi.back() == ' ') ansi.pop_back();
    if (ansi.empty()) return;
    int needed = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    if (needed <= 0) return;
    // The shell's list of names: each terminated, the list ending in an empty name.
    std::vector<WCHAR> names(static_cast<size_t>(needed) + 2, u'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), names.data(), needed);
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = names.data();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
    SHFileOperationW(&operation);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void MagicDelDir(HWND, HINSTANCE, LPSTR commandLine, int) {
    Sleep(kCallerGraceMilliseconds);
    DeleteFolder(commandLine);
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&MagicDelDir), &self) != 0 && self.dli_fname != nullptr) {
        std::string file = self.dli_fname;
        unlink(file.c_str());
        size_t slash = file.rfind('/');
        if (slash != std::string::npos && slash > 0) rmdir(file.substr(0, slash).c_str());
    }
    _exit(0);
}
