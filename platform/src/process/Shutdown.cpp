// Shutdown requests, recorded rather than carried out.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>
#include "platform/src/files/FileErrors.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/security/WinSecurity.h"
#include "platform/process/WinShutdown.h"
#include "platform/process/WinThread.h"

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

bool ShutdownPrivilegeEnabled() {
    LUID wanted;
    if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &wanted)) return false;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size == 0 ? sizeof(TOKEN_PRIVILEGES) : size);
    bool enabled = false;
    if (GetTokenInformation(token, TokenPrivileges, buffer.data(), static_cast<DWORD>(buffer.size()), &size)) {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD index = 0; index < privileges->PrivilegeCount; ++index) {
            const LUID_AND_ATTRIBUTES& entry = privileges->Privileges[index];
            if (entry.Luid.LowPart == wanted.LowPart && entry.Luid.HighPart == wanted.HighPart) {
                enabled = (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
            }
        }
    }
    CloseHandle(token);
    return enabled;
}

}  // namespace

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
    const UINT action = flags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF);
    if (action != 0 && !ShutdownPrivilegeEnabled()) return Fail(ERROR_PRIVILEGE_NOT_HELD);
    char line[64];
    int length = std::snprintf(line, sizeof(line), "0x%X 0x%X\n", flags, static_cast<unsigned>(reason));
    std::string file = PlatformMachineRoot() + "/shutdown-requests";
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(kqplatform::ErrorFromErrno(errno));
    ssize_t written = write(fd, line, static_cast<size_t>(length));
    int saved = errno;
    close(fd);
    if (written != length) return Fail(kqplatform::ErrorFromErrno(saved));
    return TRUE;
}
