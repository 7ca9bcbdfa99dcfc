// Process snapshots from /proc.
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>
#include "platform/src/process/HandleTable.h"
#include "platform/src/files/PathText.h"
#include "platform/system/WinError.h"
#include "platform/process/WinProcess.h"

namespace kqplatform {
namespace {

class SnapshotObject : public KernelObject {
public:
    std::vector<PROCESSENTRY32W> entries;
    size_t next = 0;
};

// The program's file name: from the executable's link where it can be read,
// else the kernel's short command name.
std::string ProgramName(const std::string& folder, const std::string& command) {
    std::string path(PATH_MAX, '\0');
    ssize_t length = readlink((folder + "/exe").c_str(), path.data(), path.size() - 1);
    if (length <= 0) return command;
    path.resize(static_cast<size_t>(length));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
        path.resize(path.size() - deleted.size());
    }
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadEntry(pid_t pid, PROCESSENTRY32W& entry) {
    const std::string folder = "/proc/" + std::to_string(pid);
    std::ifstream file(folder + "/stat");
    std::string text;
    if (!std::getline(file, text)) return false;
    size_t open = text.find('(');
    size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    long parent = 0;
    fields >> state >> parent;
    if (!fields || state == "Z" || state == "X") return false;
    std::string skipped;
    for (int i = 0; i < 15; ++i) fields >> skipped;
    long threads = 0;
    fields >> threads;

    entry = PROCESSENTRY32W{};
    entry.dwSize = sizeof(PROCESSENTRY32W);
    entry.th32ProcessID = static_cast<DWORD>(pid);
    entry.th32ParentProcessID = static_cast<DWORD>(parent);
    entry.cntThreads = static_cast<DWORD>(threads);
    entry.pcPriClassBase = 8;  // normal priority
    std::u16string name = WidePath(ProgramName(folder, text.substr(open + 1, close - open - 1)));
    name = name.substr(0, MAX_PATH - 1);
    name.copy(entry.szExeFile, name.size());
    return true;
}

BOOL CopyEntry(HANDLE snapshot, LPPROCESSENTRY32W entry, bool first) {
    std::shared_ptr<SnapshotObject> list = LookupHandleAs<SnapshotObject>(snapshot);
    if (!list) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32W)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    if (first) list->next = 0;
    if (list->next >= list->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    DWORD size = entry->dwSize;
    *entry = list->entries[list->next++];
    entry->dwSize = size;
    return TRUE;
}

}  // namespace
}  // namespace kqplatform

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if (!(flags & TH32CS_SNAPPROCESS)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    auto snapshot = std::make_shared<kqplatform::SnapshotObject>();
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    while (dirent* item = readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(item->d_name, &end, 10);
        if (end == item->d_name || *end != '\0' || pid <= 0) continue;
        PROCESSENTRY32W entry;
        if (kqplatform::ReadEntry(static_cast<pid_t>(pid), entry)) snapshot->entries.push_back(entry);
    }
    closedir(proc);
    return kqplatform::RegisterHandle(snapshot);
}

BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return kqplatform::CopyEntry(snapshot, entry, true); }

BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return kqplatform::CopyEntry(snapshot, entry, false); }
