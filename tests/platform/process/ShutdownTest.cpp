// Shutdown requests: the privilege they need and their record.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/security/WinSecurity.h"
#include "platform/process/WinShutdown.h"
#include "platform/process/WinThread.h"

namespace shutdown_test {

namespace {

// Asks for a logoff and a restart and reads back the text file in which the requests are recorded,
// one line each with flags and reason. EnableShutdownPrivilege() switches the privilege in the
// token of the whole test process, so its state lasts beyond the call and the test sets it before
// each part that depends on it.
std::string Requests() {
    std::ifstream in(kqtest::MachineRoot() + "/shutdown-requests");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void EnableShutdownPrivilege(bool enable) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    // Attributes of 0 switch the privilege off.
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid));
    EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), nullptr, nullptr));
    CloseHandle(token);
}

TEST(ShutdownTest, RestartNeedsTheEnabledPrivilegeAndIsOnlyRecorded) {
    EnableShutdownPrivilege(false);
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
    // A logoff succeeds with the privilege still off.
    EXPECT_TRUE(ExitWindowsEx(EWX_LOGOFF, 0));

    EnableShutdownPrivilege(true);
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0x40000));
    // The refused restart left no line. The first line is the logoff with flags 0, the second has
    // 0x6, which is EWX_REBOOT (2) and EWX_FORCE (4) together, and the reason as it was given.
    EXPECT_EQ(Requests(), "0x0 0x0\n0x6 0x40000\n");
}

}  // namespace

}  // namespace shutdown_test
