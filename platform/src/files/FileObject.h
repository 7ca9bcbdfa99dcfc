#pragma once
// The kernel object behind a file or folder handle.
#include <memory>
#include <string>
#include "platform/src/files/FileShare.h"
#include "platform/src/process/HandleTable.h"
#include "platform/system/WinTypes.h"

namespace kqplatform {

class FileObject : public KernelObject {
public:
    FileObject(int fd, DWORD access, bool directory, std::string linuxPath);
    ~FileObject() override;
    void OnLastHandleClosed() override;

    bool CanRead() const;
    bool CanWrite() const;
    bool CanWriteAttributes() const;

    const int fd;
    const DWORD access;  // generic rights mapped to specific ones
    const bool directory;
    const std::string linuxPath;
    bool deleteOnClose = false;
    ShareClaim claim;
};

// The file object behind a handle; null with ERROR_INVALID_HANDLE.
std::shared_ptr<FileObject> LookupFile(HANDLE handle);

// Generic rights expanded to the file rights they stand for.
DWORD MapFileAccess(DWORD desiredAccess);

struct OpenResult {
    std::shared_ptr<FileObject> file;
    bool existed = false;
    DWORD error = 0;
};
// Opens or creates as CreateFileW does, sharing check included, without
// touching the last error.
OpenResult OpenFileObject(const std::string& linuxPath, DWORD desiredAccess, DWORD shareMode,
                          DWORD disposition, DWORD flagsAndAttributes);

// Holds a file or folder as an open with delete access and full sharing, so
// that it is removed or renamed only when no open handle forbids it.
class DeleteClaim {
public:
    DeleteClaim() = default;
    ~DeleteClaim();
    DeleteClaim(const DeleteClaim&) = delete;
    DeleteClaim& operator=(const DeleteClaim&) = delete;
    // False with *error (ERROR_SHARING_VIOLATION, or the open's error).
    bool Acquire(const std::string& linuxPath, DWORD& error);

private:
    int m_fd = -1;
    ShareClaim m_claim;
};

}  // namespace kqplatform
