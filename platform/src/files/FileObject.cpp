#include "platform/src/files/FileObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include "platform/src/files/FileErrors.h"
#include "platform/src/files/FileInfo.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

namespace kqplatform {
namespace {

constexpr DWORD kFileGenericRead = FILE_READ_DATA | FILE_READ_EA | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;
constexpr DWORD kFileGenericWrite = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                    READ_CONTROL | SYNCHRONIZE;
constexpr DWORD kFileGenericExecute = FILE_EXECUTE | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE;

// Opens the data of a file. A descriptor is readable whenever the file lets
// us read it, so that the cross-process share locks can be taken on it.
int OpenData(const std::string& path, bool read, bool write, int flags) {
    int fd;
    if (write) {
        fd = open(path.c_str(), O_RDWR | flags, 0666);
        if (fd < 0 && errno == EACCES && !read) fd = open(path.c_str(), O_WRONLY | flags, 0666);
    } else {
        fd = open(path.c_str(), O_RDONLY | flags, 0666);
        if (fd < 0 && errno == EACCES && !read && !(flags & O_CREAT)) fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    }
    return fd;
}

bool SameFile(int fd, const std::string& path) {
    struct stat open;
    struct stat named;
    return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

FileObject::FileObject(int descriptor, DWORD mappedAccess, bool isDirectory, std::string path)
    : fd(descriptor), access(mappedAccess), directory(isDirectory), linuxPath(std::move(path)) {}

FileObject::~FileObject() {
    claim.Release();
    if (fd >= 0) close(fd);
}

void FileObject::OnLastHandleClosed() {
    if (deleteOnClose && SameFile(fd, linuxPath)) {
        if (directory) {
            rmdir(linuxPath.c_str());
        } else {
            unlink(linuxPath.c_str());
        }
    }
    claim.Release();
}

bool FileObject::CanRead() const { return (access & FILE_READ_DATA) != 0; }
bool FileObject::CanWrite() const { return (access & (FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0; }
bool FileObject::CanWriteAttributes() const { return (access & FILE_WRITE_ATTRIBUTES) != 0; }

std::shared_ptr<FileObject> LookupFile(HANDLE handle) {
    std::shared_ptr<FileObject> file = LookupHandleAs<FileObject>(handle);
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

DWORD MapFileAccess(DWORD desiredAccess) {
    DWORD access = desiredAccess & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
    if (desiredAccess & GENERIC_READ) access |= kFileGenericRead;
    if (desiredAccess & GENERIC_WRITE) access |= kFileGenericWrite;
    if (desiredAccess & GENERIC_EXECUTE) access |= kFileGenericExecute;
    if (desiredAccess & GENERIC_ALL) access |= FILE_ALL_ACCESS;
    return access;
}

OpenResult OpenFileObject(const std::string& path, DWORD desiredAccess, DWORD shareMode, DWORD disposition,
                          DWORD flagsAndAttributes) {
    OpenResult result;
    DWORD access = MapFileAccess(desiredAccess);
    const bool deleteOnClose = (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
    if (deleteOnClose) access |= DELETE;
    const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if (disposition == TRUNCATE_EXISTING && !(access & FILE_WRITE_DATA)) {
        result.error = ERROR_INVALID_PARAMETER;
        return result;
    }
    const bool wantsRead = (access & (FILE_READ_DATA | FILE_EXECUTE)) != 0;
    const bool wantsWrite = (access & (FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0 || truncates;
    int flags = O_CLOEXEC | O_NOCTTY;
    if ((access & FILE_APPEND_DATA) && !(access & FILE_WRITE_DATA)) flags |= O_APPEND;
    if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_DSYNC;

    int fd = -1;
    bool created = false;
    bool directory = false;
    // A few rounds, in case the file is created or removed by someone else
    // between the look and the open.
    for (int attempt = 0; fd < 0; ++attempt) {
        if (attempt == 8) {
            result.error = ERROR_ACCESS_DENIED;
            return result;
        }
        struct stat st;
        if (stat(path.c_str(), &st) == 0) {
            result.existed = true;
            if (disposition == CREATE_NEW) {
                result.error = ERROR_FILE_EXISTS;
                return result;
            }
            directory = S_ISDIR(st.st_mode);
            if (directory) {
                if (!(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || wantsWrite) {
                    result.error = ERROR_ACCESS_DENIED;
                    return result;
                }
                fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | flags);
                if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            } else {
                if ((wantsWrite || (access & DELETE)) && IsReadOnlyMode(st.st_mode)) {
                    result.error = ERROR_ACCESS_DENIED;
                    return result;
                }
                fd = OpenData(path, wantsRead, wantsWrite, flags);
            }
            if (fd < 0 && errno == ENOENT) continue;
        } else if (errno == ENOENT) {
            result.existed = false;
            if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
                result.error = MissingPathError(path);
                return result;
            }
            fd = OpenData(path, wantsRead, wantsWrite, flags | O_CREAT | O_EXCL);
            if (fd < 0 && errno == EEXIST) continue;
            created = fd >= 0;
        } else {
            result.error = ErrorForPath(errno, path);
            return result;
        }
        if (fd < 0) {
            result.error = ErrorForPath(errno, path);
            return result;
        }
    }

    struct stat st;
    fstat(fd, &st);
    if (created) {
        if (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) fchmod(fd, st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
        StoreAttributes(path, flagsAndAttributes & kStoredAttributes);
    }
    auto file = std::make_shared<FileObject>(fd, access, directory, path);
    if (!file->claim.Acquire(fd, st.st_dev, st.st_ino, SharingAccess(access), shareMode)) {
        if (created) unlink(path.c_str());
        result.error = ERROR_SHARING_VIOLATION;
        return result;
    }
    if (result.existed && truncates && ftruncate(fd, 0) != 0) {
        result.error = ErrorFromErrno(errno);
        return result;
    }
    file->deleteOnClose = deleteOnClose;
    result.file = std::move(file);
    return result;
}

DeleteClaim::~DeleteClaim() {
    m_claim.Release();
    if (m_fd >= 0) close(m_fd);
}

bool DeleteClaim::Acquire(const std::string& path, DWORD& error) {
    m_fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0 && (errno == EACCES || errno == ELOOP)) m_fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (m_fd < 0 || fstat(m_fd, &st) != 0) {
        error = ErrorForPath(errno, path);
        return false;
    }
    if (!m_claim.Acquire(m_fd, st.st_dev, st.st_ino, FILE_SHARE_DELETE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) {
        error = ERROR_SHARING_VIOLATION;
        return false;
    }
    return true;
}

}  // namespace kqplatform
