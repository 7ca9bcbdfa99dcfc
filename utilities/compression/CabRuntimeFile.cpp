#include "utilities/compression/CabRuntimeFile.h"

#include <map>
#include <mutex>
#include "utilities/ground/CZString.h"
#include "platform/setup/WinCabinet.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"

namespace CabRuntimeFile {
namespace {

struct Descriptor {
    HANDLE file;
    bool append;
};

std::mutex& TableLock() {
    static std::mutex lock;
    return lock;
}

std::map<int, Descriptor>& Table() {
    static std::map<int, Descriptor> table;
    return table;
}

int ErrorFromLastError() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return kErrorNoEntry;
        case ERROR_ACCESS_DENIED: return kErrorAccess;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return kErrorExists;
        default: return kErrorInvalid;
    }
}

bool Find(int descriptor, Descriptor& found) {
    std::lock_guard<std::mutex> guard(TableLock());
    auto entry = Table().find(descriptor);
    if (entry == Table().end()) return false;
    found = entry->second;
    return true;
}

}  // namespace

int Open(const char* name, int openFlags, int, int& error) {
    if (name == nullptr || *name == '\0') {
        error = kErrorNoEntry;
        return -1;
    }
    DWORD access = GENERIC_READ;
    if ((openFlags & 0x3) == _O_WRONLY) access = GENERIC_WRITE;
    if ((openFlags & 0x3) == _O_RDWR) access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    if (openFlags & _O_CREAT) {
        if (openFlags & _O_EXCL) disposition = CREATE_NEW;
        else if (openFlags & _O_TRUNC) disposition = CREATE_ALWAYS;
        else disposition = OPEN_ALWAYS;
    } else if (openFlags & _O_TRUNC) {
        disposition = TRUNCATE_EXISTING;
    }
    CZString wide(name);
    HANDLE file = CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ErrorFromLastError();
        return -1;
    }
    std::lock_guard<std::mutex> guard(TableLock());
    int descriptor = 3;
    while (Table().count(descriptor) != 0) ++descriptor;
    Table()[descriptor] = Descriptor{file, (openFlags & _O_APPEND) != 0};
    error = 0;
    return descriptor;
}

int Read(int descriptor, void* destination, UINT count, int& error) {
    Descriptor entry{};
    if (!Find(descriptor, entry)) {
        error = kErrorBadHandle;
        return -1;
    }
    DWORD done = 0;
    if (!ReadFile(entry.file, destination, count, &done, nullptr)) {
        error = ErrorFromLastError();
        return -1;
    }
    error = 0;
    return static_cast<int>(done);
}

int Write(int descriptor, const void* source, UINT count, int& error) {
    Descriptor entry{};
    if (!Find(descriptor, entry)) {
        error = kErrorBadHandle;
        return -1;
    }
    if (entry.append) SetFilePointer(entry.file, 0, nullptr, FILE_END);
    DWORD done = 0;
    if (!WriteFile(entry.file, source, count, &done, nullptr)) {
        error = ErrorFromLastError();
        return -1;
    }
    error = 0;
    return static_cast<int>(done);
}

LONG Seek(int descriptor, LONG offset, int origin, int& error) {
    Descriptor entry{};
    if (!Find(descriptor, entry)) {
        error = kErrorBadHandle;
        return -1;
    }
    if (origin < 0 || origin > 2) {
        error = kErrorInvalid;
        return -1;
    }
    SetLastError(NO_ERROR);
    DWORD position = SetFilePointer(entry.file, offset, nullptr, static_cast<DWORD>(origin));
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
        error = kErrorInvalid;
        return -1;
    }
    error = 0;
    return static_cast<LONG>(position);
}

int Close(int descriptor, int& error) {
    HANDLE file = nullptr;
    {
        std::lock_guard<std::mutex> guard(TableLock());
        auto entry = Table().find(descriptor);
        if (entry == Table().end()) {
            error = kErrorBadHandle;
            return -1;
        }
        file = entry->second.file;
        Table().erase(entry);
    }
    if (!CloseHandle(file)) {
        error = kErrorBadHandle;
        return -1;
    }
    error = 0;
    return 0;
}

int Remove(const char* name, int& error) {
    CZString wide(name != nullptr ? name : "");
    if (!DeleteFileW(wide.c_str())) {
        error = ErrorFromLastError();
        return -1;
    }
    error = 0;
    return 0;
}

}  // namespace CabRuntimeFile
