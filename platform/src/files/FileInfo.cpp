#include "platform/src/files/FileInfo.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include "platform/files/WinFile.h"

namespace kqplatform {
namespace {

constexpr char kAttributeName[] = "user.kq.attributes";
// Seconds from 1601-01-01 to 1970-01-01.
constexpr LONGLONG kEpochDifference = 11644473600LL;

FILETIME FromTicks(ULONGLONG ticks) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

void FillFacts(const struct statx& st, const std::string& linuxPath, FileFacts& facts) {
    auto stamp = [](const statx_timestamp& t) {
        timespec time;
        time.tv_sec = t.tv_sec;
        time.tv_nsec = t.tv_nsec;
        return FileTimeFromTimespec(time);
    };
    facts.mode = st.stx_mode;
    facts.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    facts.inode = st.stx_ino;
    facts.size = S_ISDIR(st.stx_mode) ? 0 : st.stx_size;
    facts.lastAccess = stamp(st.stx_atime);
    facts.lastWrite = stamp(st.stx_mtime);
    facts.creation = (st.stx_mask & STATX_BTIME) ? stamp(st.stx_btime) : facts.lastWrite;
    DWORD attributes = StoredAttributes(linuxPath);
    if (S_ISDIR(st.stx_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    } else if (IsReadOnlyMode(st.stx_mode)) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    facts.attributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

}  // namespace

FILETIME FileTimeFromTimespec(const timespec& time) {
    LONGLONG ticks = (static_cast<LONGLONG>(time.tv_sec) + kEpochDifference) * 10000000LL + time.tv_nsec / 100;
    return FromTicks(ticks < 0 ? 0 : static_cast<ULONGLONG>(ticks));
}

timespec TimespecFromFileTime(const FILETIME& time) {
    ULONGLONG ticks = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    timespec out;
    out.tv_sec = static_cast<time_t>(static_cast<LONGLONG>(ticks / 10000000ULL) - kEpochDifference);
    out.tv_nsec = static_cast<long>((ticks % 10000000ULL) * 100);
    return out;
}

bool FactsOfPath(const std::string& linuxPath, FileFacts& facts) {
    struct statx st;
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(AT_FDCWD, linuxPath.c_str(), 0, mask, &st) != 0 &&
        statx(AT_FDCWD, linuxPath.c_str(), AT_SYMLINK_NOFOLLOW, mask, &st) != 0) {
        return false;
    }
    FillFacts(st, linuxPath, facts);
    return true;
}

bool FactsOfDescriptor(int fd, const std::string& linuxPath, FileFacts& facts) {
    struct statx st;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return false;
    FillFacts(st, linuxPath, facts);
    return true;
}

DWORD StoredAttributes(const std::string& linuxPath) {
    char value[16] = {};
    ssize_t length = getxattr(linuxPath.c_str(), kAttributeName, value, sizeof value - 1);
    if (length <= 0) return 0;
    return static_cast<DWORD>(std::strtoul(value, nullptr, 10)) & kStoredAttributes;
}

bool StoreAttributes(const std::string& linuxPath, DWORD attributes) {
    attributes &= kStoredAttributes;
    int result;
    if (attributes == 0) {
        result = removexattr(linuxPath.c_str(), kAttributeName);
        if (result != 0 && errno == ENODATA) return true;
    } else {
        std::string value = std::to_string(attributes);
        result = setxattr(linuxPath.c_str(), kAttributeName, value.data(), value.size(), 0);
    }
    return result == 0 || errno == ENOTSUP;
}

}  // namespace kqplatform
