// Files and folders by name: delete, copy, move, create and remove folders.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include "platform/src/files/FileErrors.h"
#include "platform/src/files/FileInfo.h"
#include "platform/src/files/FileObject.h"
#include "platform/src/files/PathResolve.h"
#include "platform/src/files/PathText.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

namespace {

// Failure exit for the calls below: sets the last error and yields FALSE, so a caller can return
// it in one expression. Where a call returns plain FALSE after TranslatePath, the last error stays
// as TranslatePath left it.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Copies one file as CopyFileW does; answers 0 or the Windows error.
DWORD CopyOne(const std::string& from, const std::string& to, bool failIfExists) {
    // Sharing delete is needed by the cross-device path of MoveFileExW, which still holds a
    // DeleteClaim on this file. Without that bit the move would conflict with its own claim.
    kqplatform::OpenResult source =
        kqplatform::OpenFileObject(from, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING, 0);
    if (!source.file) return source.error;
    struct stat facts;
    // Taken from the descriptor, so the times and mode belong to the file being read even if its
    // name changes meanwhile.
    if (fstat(source.file->fd, &facts) != 0) return kqplatform::ErrorFromErrno(errno);
    // Share mode 0 tolerates no other reader, writer or deleter. Copying a file onto itself
    // therefore conflicts with the read claim that source holds.
    kqplatform::OpenResult target =
        kqplatform::OpenFileObject(to, GENERIC_WRITE, 0, failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0);
    if (!target.file) return target.error;

    DWORD error = 0;
    char block[64 * 1024];
    for (;;) {
        ssize_t n = read(source.file->fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = kqplatform::ErrorFromErrno(errno);
            break;
        }
        if (n == 0) break;
        // A write may take only part of the block. If 65536 bytes were read and 40000 written, the
        // next turn writes the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < n && error == 0;) {
            ssize_t written = write(target.file->fd, block + done, static_cast<size_t>(n - done));
            if (written < 0 && errno == EINTR) continue;
            // A write that makes no progress without an errno counts as a full disk; otherwise the
            // loop would spin forever.
            if (written <= 0) error = written == 0 ? ERROR_DISK_FULL : kqplatform::ErrorFromErrno(errno);
            done += written > 0 ? written : 0;
        }
        if (error != 0) break;
    }
    if (error != 0) {
        // Lets go of the target handle and its share claim before the name is removed, so a failed
        // copy leaves no partial file behind.
        target.file.reset();
        unlink(to.c_str());
        return error;
    }
    // Set after the last write, because writing moves the modification time. The results of these
    // calls are not checked: once the data is across, the copy counts as done.
    timespec times[2] = {facts.st_atim, facts.st_mtim};
    futimens(target.file->fd, times);
    // The mask keeps the permission, set-id and sticky bits and drops the file type bits that
    // st_mode also carries.
    fchmod(target.file->fd, facts.st_mode & 07777);
    kqplatform::StoreAttributes(to, kqplatform::StoredAttributes(from));
    return 0;
}

// Normalises a path for the pending list. A path that does not parse is kept as the caller wrote
// it, and the parse error is dropped.
std::u16string FullPath(LPCWSTR path) {
    kqplatform::WindowsPath parsed;
    DWORD ignored = 0;
    if (path == nullptr || !kqplatform::ParseWindowsPath(path, 0, parsed, ignored)) return kqplatform::WideFrom(path);
    return kqplatform::FormatWindowsPath(parsed);
}

// Appends one line, source, tab, target, newline, and moves nothing now. A null or empty target
// leaves the second field empty. Neither path is checked for existence.
BOOL RecordPendingRename(LPCWSTR existing, LPCWSTR target) {
    if (existing == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::u16string line = FullPath(existing) + u"\t" + (target != nullptr && *target ? FullPath(target) : u"") + u"\n";
    std::string bytes = kqplatform::NarrowPath(line);
    std::string file = PlatformMachineRoot() + "/pending-file-renames";
    // O_APPEND together with a single write of the whole line puts each record at the current end
    // of the file, even when several processes add to it.
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(kqplatform::ErrorFromErrno(errno));
    ssize_t written = write(fd, bytes.data(), bytes.size());
    // Saved first because close may overwrite errno.
    int saved = errno;
    close(fd);
    if (written != static_cast<ssize_t>(bytes.size())) return Fail(kqplatform::ErrorFromErrno(saved));
    return TRUE;
}

// The folder part of an absolute path: "/a/b" gives "/a". For "/a" the slash is at 0 and the cut
// would be empty, so "/" is returned instead.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

BOOL DeleteFileW(LPCWSTR fileName) {
    std::string path;
    if (!kqplatform::TranslatePath(fileName, kqplatform::kParseCheckNames, path)) return FALSE;
    struct stat st;
    // lstat looks at a link itself, so deleting a link to a folder removes the link and is not
    // refused as a folder.
    if (lstat(path.c_str(), &st) != 0) return Fail(kqplatform::ErrorForPath(errno, path));
    if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    // Links are left out because their own mode bits do not say whether they are read-only.
    if (!S_ISLNK(st.st_mode) && kqplatform::IsReadOnlyMode(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    // Stays held until the function returns, so it covers the unlink. An open handle that does not
    // share delete makes Acquire fail, and the file stays.
    kqplatform::DeleteClaim claim;
    DWORD error = 0;
    if (!claim.Acquire(path, error)) return Fail(error);
    if (unlink(path.c_str()) != 0) return Fail(kqplatform::ErrorForPath(errno, path));
    kqplatform::NoteEntryRemoved(path);
    return TRUE;
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
    std::string from;
    std::string to;
    if (!kqplatform::TranslatePath(existingFileName, kqplatform::kParseCheckNames, from) ||
        !kqplatform::TranslatePath(newFileName, kqplatform::kParseCheckNames, to)) {
        return FALSE;
    }
    // Any nonzero BOOL counts as true, hence the comparison with FALSE.
    DWORD error = CopyOne(from, to, failIfExists != FALSE);
    if (error != 0) return Fail(error);
    kqplatform::NoteEntryMade(to);
    return TRUE;
}

// Without MOVEFILE_REPLACE_EXISTING an existing target gives ERROR_ALREADY_EXISTS, while a regular
// file may still move to another device by copying.
BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName) {
    return MoveFileExW(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
    if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) {
        // A delayed move is only recorded, so it cannot be combined with permission to copy.
        if (flags & MOVEFILE_COPY_ALLOWED) return Fail(ERROR_INVALID_PARAMETER);
        return RecordPendingRename(existingFileName, newFileName);
    }
    if (newFileName == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::string from;
    std::string to;
    kqplatform::WindowsPath target;
    // The parsed target is kept as well, because its last part holds the caller's spelling, which
    // a change of case needs.
    if (!kqplatform::TranslatePath(existingFileName, kqplatform::kParseCheckNames, from) ||
        !kqplatform::TranslatePath(newFileName, kqplatform::kParseCheckNames, to, &target)) {
        return FALSE;
    }
    struct stat source;
    if (lstat(from.c_str(), &source) != 0) return Fail(kqplatform::ErrorForPath(errno, from));
    // Held to the end of the function, across the rename and also across the copy and unlink of a
    // cross-device move.
    kqplatform::DeleteClaim sourceClaim;
    DWORD error = 0;
    if (!sourceClaim.Acquire(from, error)) return Fail(error);

    struct stat existing;
    int result;
    if (lstat(to.c_str(), &existing) == 0) {
        // Equal device and inode mean both paths lead to one file. This is tested before
        // MOVEFILE_REPLACE_EXISTING, so changing only the case needs no permission to replace.
        if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) {
            // The same file under a name that differs in case only: take the new spelling.
            if (target.parts.empty()) return TRUE;
            // If to came back as "/data/report.txt" and the caller asked for "Report.txt", this
            // gives "/data/Report.txt".
            std::string spelled = FolderOf(to) + "/" + kqplatform::NarrowPath(target.parts.back());
            if (spelled == to) return TRUE;
            if (rename(from.c_str(), spelled.c_str()) != 0) return Fail(kqplatform::ErrorForPath(errno, spelled));
            kqplatform::NoteEntryRemoved(from);
            kqplatform::NoteEntryMade(spelled);
            return TRUE;
        }
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
        // Folders neither replace anything nor get replaced, even with MOVEFILE_REPLACE_EXISTING.
        if (S_ISDIR(existing.st_mode) || S_ISDIR(source.st_mode)) return Fail(ERROR_ACCESS_DENIED);
        if (!S_ISLNK(existing.st_mode) && kqplatform::IsReadOnlyMode(existing.st_mode)) {
            return Fail(ERROR_ACCESS_DENIED);
        }
        // Must end with this block. The copy further down opens the target with share mode 0,
        // which would conflict with a delete claim still held here.
        kqplatform::DeleteClaim targetClaim;
        if (!targetClaim.Acquire(to, error)) return Fail(error);
        result = rename(from.c_str(), to.c_str());
    } else {
        // RENAME_NOREPLACE covers the gap since the lstat: a target created in between gives
        // EEXIST and is not overwritten. EINVAL or ENOSYS means the flag or call is not supported
        // here, and a plain rename is used.
        result = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) result = rename(from.c_str(), to.c_str());
    }
    if (result == 0) {
        kqplatform::NoteEntryRemoved(from);
        kqplatform::NoteEntryMade(to);
        return TRUE;
    }
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    if (errno != EXDEV) return Fail(kqplatform::ErrorForPath(errno, to));
    // A rename cannot cross file systems. Only regular files are copied instead; folders and links
    // report ERROR_NOT_SAME_DEVICE even when copying is allowed.
    if (!(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(source.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
    error = CopyOne(from, to, !(flags & MOVEFILE_REPLACE_EXISTING));
    if (error != 0) return Fail(error);
    kqplatform::NoteEntryMade(to);
    // The move succeeds even if the source cannot be removed; both files then exist, and the
    // source is not noted as gone.
    if (unlink(from.c_str()) == 0) kqplatform::NoteEntryRemoved(from);
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security) {
    std::string path;
    if (!kqplatform::TranslatePath(pathName, kqplatform::kParseCheckNames, path)) return FALSE;
    // Recognised by comparing the pointer with the platform's marker value. Any other descriptor
    // is ignored and the folder gets the default mode, for example 0755 under a umask of 022.
    bool ownerOnly = security != nullptr && security->lpSecurityDescriptor == PLATFORM_OWNER_ONLY_SECURITY_DESCRIPTOR;
    if (mkdir(path.c_str(), ownerOnly ? 0700 : 0777) == 0) {
        // mkdir's mode passes through the umask, which can only take rights away.
        if (ownerOnly && chmod(path.c_str(), 0700) != 0) {
            // Kept before rmdir can change errno. The new folder is removed so that a failed call
            // does not leave one with the wrong rights.
            const int failure = errno;
            rmdir(path.c_str());
            return Fail(kqplatform::ErrorFromErrno(failure));
        }
        kqplatform::NoteEntryMade(path);
        return TRUE;
    }
    if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
    // For mkdir these mean that a parent is missing or is not a folder.
    if (errno == ENOENT || errno == ENOTDIR) return Fail(ERROR_PATH_NOT_FOUND);
    return Fail(kqplatform::ErrorFromErrno(errno));
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
    std::string path;
    if (!kqplatform::TranslatePath(pathName, kqplatform::kParseCheckNames, path)) return FALSE;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return Fail(kqplatform::ErrorForPath(errno, path));
    // Because of lstat, a link to a folder also ends here with ERROR_DIRECTORY.
    if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
    kqplatform::DeleteClaim claim;
    DWORD error = 0;
    if (!claim.Acquire(path, error)) return Fail(error);
    if (rmdir(path.c_str()) == 0) {
        kqplatform::NoteEntryRemoved(path);
        return TRUE;
    }
    // POSIX lets rmdir report a folder with content by either code.
    if (errno == ENOTEMPTY || errno == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY);
    return Fail(kqplatform::ErrorForPath(errno, path));
}
