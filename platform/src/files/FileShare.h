#pragma once
// The Windows share-mode check between open handles of one file.
#include <sys/types.h>

#include <cstdint>
#include "platform/system/WinTypes.h"

namespace kqplatform {

// The parts of an access mask that sharing looks at, as FILE_SHARE_READ
// (read or execute data), FILE_SHARE_WRITE (write or append data) and
// FILE_SHARE_DELETE bits. Generic rights are mapped first.
DWORD SharingAccess(DWORD desiredAccess);

// One open's entry in the share check. Holds its claim until Release or
// destruction; the descriptor it was acquired on must outlive it.
class ShareClaim {
public:
    ShareClaim() = default;
    ~ShareClaim() { Release(); }
    ShareClaim(const ShareClaim&) = delete;
    ShareClaim& operator=(const ShareClaim&) = delete;

    // Registers an open of the file (dev, ino) with access bits (as
    // SharingAccess gives) and share mode. False on a sharing violation
    // with an open handle of this process or, through locks on fd, of
    // another. An open with no access bits always succeeds and claims nothing.
    bool Acquire(int fd, dev_t device, ino_t inode, DWORD access, DWORD shareMode);
    void Release();

private:
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::uint64_t m_id = 0;
    bool m_locked = false;
};

}  // namespace kqplatform
