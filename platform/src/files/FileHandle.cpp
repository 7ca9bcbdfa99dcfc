// The handle calls on files: open, read, write, position, size, times.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include "platform/src/files/FileDevices.h"
#include "platform/src/files/FileErrors.h"
#include "platform/src/files/FileInfo.h"
#include "platform/src/files/FileObject.h"
#include "platform/src/files/PathResolve.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"

using kqplatform::FileObject;
using kqplatform::LookupFile;

namespace {

bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

HANDLE OpenDevice(kqplatform::FileDeviceKind kind, LPCWSTR name, DWORD access, DWORD disposition) {
    const kqplatform::FileDevice& device = kqplatform::InstalledFileDevice(kind);
    return device.open == nullptr ? nullptr : device.open(name, access, disposition);
}

bool ReadDevice(kqplatform::FileDeviceKind kind, HANDLE handle, LPVOID buffer, DWORD size, LPDWORD done,
                LPOVERLAPPED overlapped, BOOL& result) {
    const kqplatform::FileDevice& device = kqplatform::InstalledFileDevice(kind);
    return device.read != nullptr && device.read(handle, buffer, size, done, overlapped, result);
}

bool WriteDevice(kqplatform::FileDeviceKind kind, HANDLE handle, LPCVOID buffer, DWORD size, LPDWORD done,
                 LPOVERLAPPED overlapped, BOOL& result) {
    const kqplatform::FileDevice& device = kqplatform::InstalledFileDevice(kind);
    return device.write != nullptr && device.write(handle, buffer, size, done, overlapped, result);
}

// A time to set, or UTIME_OMIT for none (null or zero, as on Windows;
// all ones asks Windows to stop updating, which Linux cannot).
timespec TimeToSet(const FILETIME* time) {
    timespec out{};
    if (time == nullptr || (time->dwLowDateTime == 0 && time->dwHighDateTime == 0) ||
        (time->dwLowDateTime == 0xFFFFFFFFu && time->dwHighDateTime == 0xFFFFFFFFu)) {
        out.tv_nsec = UTIME_OMIT;
        return out;
    }
    return kqplatform::TimespecFromFileTime(*time);
}

bool Seek(HANDLE handle, LONGLONG distance, DWORD method, LONGLONG& position) {
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return false;
    int whence;
    switch (method) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: return Fail(ERROR_INVALID_PARAMETER);
    }
    off_t result = lseek(file->fd, static_cast<off_t>(distance), whence);
    if (result < 0) return Fail(errno == EINVAL ? ERROR_NEGATIVE_SEEK : kqplatform::ErrorFromErrno(errno));
    position = result;
    return true;
}

bool SizeOf(HANDLE handle, ULONGLONG& size) {
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return false;
    struct stat st;
    if (fstat(file->fd, &st) != 0) return Fail(kqplatform::ErrorFromErrno(errno));
    size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    return true;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
    using kqplatform::FileDeviceKind;
    if (HANDLE port = OpenDevice(FileDeviceKind::kSerialPort, fileName, desiredAccess, creationDisposition))
        return port;
    if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING ||
        (flagsAndAttributes & FILE_FLAG_OVERLAPPED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (HANDLE device = OpenDevice(FileDeviceKind::kUsbDevice, fileName, desiredAccess, creationDisposition))
        return device;
    std::string path;
    kqplatform::WindowsPath parsed;
    if (!kqplatform::TranslatePath(fileName, kqplatform::kParseCheckNames, path, &parsed)) {
        return INVALID_HANDLE_VALUE;
    }
    if (parsed.trailingSeparator) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_INVALID_NAME);
            return INVALID_HANDLE_VALUE;
        }
    }
    kqplatform::OpenResult opened =
        kqplatform::OpenFileObject(path, desiredAccess, shareMode, creationDisposition, flagsAndAttributes);
    if (!opened.file) {
        SetLastError(opened.error);
        return INVALID_HANDLE_VALUE;
    }
    if (!opened.existed) kqplatform::NoteEntryMade(path);
    HANDLE handle = kqplatform::RegisterHandle(std::move(opened.file));
    const bool reportsExisting = creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS;
    SetLastError(opened.existed && reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
    using kqplatform::FileDeviceKind;
    BOOL answer = FALSE;
    if (ReadDevice(FileDeviceKind::kSerialPort, handle, buffer, bytesToRead, bytesRead, overlapped, answer))
        return answer;
    if (bytesRead != nullptr) *bytesRead = 0;
    if (overlapped != nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (ReadDevice(FileDeviceKind::kUsbDevice, handle, buffer, bytesToRead, bytesRead, nullptr, answer)) return answer;
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return FALSE;
    if (file->directory) return Fail(ERROR_INVALID_FUNCTION);
    if (!file->CanRead()) return Fail(ERROR_ACCESS_DENIED);
    if (buffer == nullptr && bytesToRead != 0) return Fail(ERROR_NOACCESS);
    char* out = static_cast<char*>(buffer);
    DWORD total = 0;
    while (total < bytesToRead) {
        ssize_t n = read(file->fd, out + total, bytesToRead - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (bytesRead != nullptr) *bytesRead = total;
            return Fail(kqplatform::ErrorFromErrno(errno));
        }
        if (n == 0) break;
        total += static_cast<DWORD>(n);
    }
    if (bytesRead != nullptr) *bytesRead = total;
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
    using kqplatform::FileDeviceKind;
    BOOL answer = FALSE;
    if (WriteDevice(FileDeviceKind::kSerialPort, handle, buffer, bytesToWrite, bytesWritten, overlapped, answer))
        return answer;
    if (bytesWritten != nullptr) *bytesWritten = 0;
    if (overlapped != nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (WriteDevice(FileDeviceKind::kUsbDevice, handle, buffer, bytesToWrite, bytesWritten, nullptr, answer))
        return answer;
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return FALSE;
    if (file->directory) return Fail(ERROR_INVALID_FUNCTION);
    if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    if (buffer == nullptr && bytesToWrite != 0) return Fail(ERROR_NOACCESS);
    const char* in = static_cast<const char*>(buffer);
    DWORD total = 0;
    while (total < bytesToWrite) {
        ssize_t n = write(file->fd, in + total, bytesToWrite - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (bytesWritten != nullptr) *bytesWritten = total;
            return Fail(n == 0 ? ERROR_DISK_FULL : kqplatform::ErrorFromErrno(errno));
        }
        total += static_cast<DWORD>(n);
    }
    if (bytesWritten != nullptr) *bytesWritten = total;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
    LONGLONG move = distanceHigh != nullptr
                        ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                static_cast<DWORD>(distance))
                        : static_cast<LONGLONG>(distance);
    LONGLONG position = 0;
    if (!Seek(handle, move, moveMethod, position)) return INVALID_SET_FILE_POINTER;
    if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<ULONGLONG>(position) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<ULONGLONG>(position) & 0xFFFFFFFFu);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD moveMethod) {
    LONGLONG position = 0;
    if (!Seek(handle, distance.QuadPart, moveMethod, position)) return FALSE;
    if (newPosition != nullptr) newPosition->QuadPart = position;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE handle) {
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return FALSE;
    if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    off_t position = lseek(file->fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->fd, position) != 0) return Fail(kqplatform::ErrorFromErrno(errno));
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    ULONGLONG size = 0;
    if (!SizeOf(handle, size)) return INVALID_FILE_SIZE;
    if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size) {
    if (size == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    ULONGLONG value = 0;
    if (!SizeOf(handle, value)) return FALSE;
    size->QuadPart = static_cast<LONGLONG>(value);
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return FALSE;
    if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
    if (fsync(file->fd) != 0) return Fail(kqplatform::ErrorFromErrno(errno));
    return TRUE;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return FALSE;
    kqplatform::FileFacts facts;
    if (!kqplatform::FactsOfDescriptor(file->fd, file->linuxPath, facts)) {
        return Fail(kqplatform::ErrorFromErrno(errno));
    }
    if (creation != nullptr) *creation = facts.creation;
    if (lastAccess != nullptr) *lastAccess = facts.lastAccess;
    if (lastWrite != nullptr) *lastWrite = facts.lastWrite;
    return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite) {
    std::shared_ptr<FileObject> file = LookupFile(handle);
    if (!file) return FALSE;
    if (!file->CanWriteAttributes()) return Fail(ERROR_ACCESS_DENIED);
    timespec times[2] = {TimeToSet(lastAccess), TimeToSet(lastWrite)};
    if (futimens(file->fd, times) != 0 && utimensat(AT_FDCWD, file->linuxPath.c_str(), times, 0) != 0) {
        return Fail(kqplatform::ErrorFromErrno(errno));
    }
    return TRUE;
}

HFILE _lclose(HFILE file) {
    return CloseHandle(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file))) ? 0 : HFILE_ERROR;
}
