#include "platform/src/files/FileShare.h"

#include <fcntl.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include "platform/files/WinFile.h"

namespace kqplatform {
namespace {

constexpr DWORD kAllSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct Open {
    std::uint64_t id;
    DWORD access;
    DWORD share;
};

struct Registry {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::vector<Open>> files;
    std::uint64_t nextId = 1;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

bool Conflicts(DWORD access, DWORD share, const Open& other) {
    return (access & ~other.share & kAllSharing) != 0 || (other.access & ~share & kAllSharing) != 0;
}

// Cross-process lock bytes, far above any real data: for each sharing bit
// one byte saying "an open has this access" and one saying "an open denies
// this sharing". Shared locks only, so taking them never blocks anyone.
constexpr off_t kLockBase = 0x7FFFFFFF00000000LL;
constexpr int kBits = 3;

off_t AccessByte(int bit) { return kLockBase + bit; }
off_t DenyByte(int bit) { return kLockBase + kBits + bit; }

bool LockByte(int fd, off_t offset) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

void UnlockAll(int fd) {
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockBase;
    lock.l_len = 2 * kBits;
    fcntl(fd, F_OFD_SETLK, &lock);
}

// True when an open file description other than fd's holds a lock on the byte.
bool HeldByOther(int fd, off_t offset) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
    return lock.l_type != F_UNLCK;
}

// Announces this open through locks, then looks for a conflicting one.
// Returns false on a conflict; *locked tells whether locks are held.
bool CheckOtherProcesses(int fd, DWORD access, DWORD share, bool& locked) {
    locked = false;
    const DWORD deny = ~share & kAllSharing;
    bool announced = true;
    for (int bit = 0; bit < kBits; ++bit) {
        if ((access >> bit) & 1) announced = announced && LockByte(fd, AccessByte(bit));
        if ((deny >> bit) & 1) announced = announced && LockByte(fd, DenyByte(bit));
    }
    if (!announced) {
        // No locks here (descriptor not readable, file system without them):
        // the check stays within the process.
        UnlockAll(fd);
        return true;
    }
    for (int bit = 0; bit < kBits; ++bit) {
        if (((access >> bit) & 1) && HeldByOther(fd, DenyByte(bit))) {
            UnlockAll(fd);
            return false;
        }
        if (((deny >> bit) & 1) && HeldByOther(fd, AccessByte(bit))) {
            UnlockAll(fd);
            return false;
        }
    }
    locked = true;
    return true;
}

}  // namespace

DWORD SharingAccess(DWORD desiredAccess) {
    DWORD bits = 0;
    if (desiredAccess & (GENERIC_READ | GENERIC_EXECUTE | GENERIC_ALL | FILE_READ_DATA | FILE_EXECUTE)) {
        bits |= FILE_SHARE_READ;
    }
    if (desiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) {
        bits |= FILE_SHARE_WRITE;
    }
    if (desiredAccess & (GENERIC_ALL | DELETE)) bits |= FILE_SHARE_DELETE;
    return bits;
}

bool ShareClaim::Acquire(int fd, dev_t device, ino_t inode, DWORD access, DWORD shareMode) {
    Release();
    access &= kAllSharing;
    shareMode &= kAllSharing;
    if (access == 0) return true;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    std::vector<Open>& opens = registry.files[{device, inode}];
    for (const Open& other : opens) {
        if (Conflicts(access, shareMode, other)) {
            if (opens.empty()) registry.files.erase({device, inode});
            return false;
        }
    }
    bool locked = false;
    if (!CheckOtherProcesses(fd, access, shareMode, locked)) {
        if (opens.empty()) registry.files.erase({device, inode});
        return false;
    }
    m_fd = fd;
    m_device = device;
    m_inode = inode;
    m_id = registry.nextId++;
    m_locked = locked;
    opens.push_back(Open{m_id, access, shareMode});
    return true;
}

void ShareClaim::Release() {
    if (m_id == 0) return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto it = registry.files.find({m_device, m_inode});
    if (it != registry.files.end()) {
        std::vector<Open>& opens = it->second;
        for (size_t i = 0; i < opens.size(); ++i) {
            if (opens[i].id == m_id) {
                opens.erase(opens.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        if (opens.empty()) registry.files.erase(it);
    }
    if (m_locked) UnlockAll(m_fd);
    m_id = 0;
    m_locked = false;
    m_fd = -1;
}

}  // namespace kqplatform
