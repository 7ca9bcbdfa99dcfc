#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/threads/ZProcess.h"
#include "tests/support/TestSupport.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/security/WinSecurity.h"
#include "platform/windows/WinUser.h"

namespace child_process_test {

namespace {

std::string LinuxPath(const CZString& windowsPath) {
    std::string path;
    EXPECT_TRUE(PlatformWindowsPathToLinux(windowsPath.c_str(), path));
    return path;
}

// A copy of a system program under a Windows-form name.
void Install(const char* original, const CZString& name) {
    std::string path = LinuxPath(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
    chmod(path.c_str(), 0755);
}

TEST(ChildProcessTest, SpawnAndWaitAnswersTheExitCode) {
    ZProcess process;
    for (DWORD code : {0u, 3u, 200u}) {
        CZString line;
        line.Format(u"/bin/sh -c \"exit %lu\"", code);
        EXPECT_EQ(process.SpawnProcessAndWait(line, 0), code);
    }
}

TEST(ChildProcessTest, SpawnFailureRaisesAndLeavesNoHandles) {
    ZProcess process;
    EXPECT_THROW(process.SpawnProcessAndWait(u"C:\\absent\\program.exe", 0), ExceptionProcessSpawnFailure);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    EXPECT_THROW(process.SpawnProcess(u"C:\\absent\\program.exe", u"program", startup, info, 0, nullptr),
                 ExceptionProcessSpawnFailure);
    EXPECT_EQ(info.hProcess, nullptr);
    EXPECT_EQ(info.hThread, nullptr);
    CZString folder(u"C:\\absent");
    EXPECT_THROW(process.SpawnProcess(u"/bin/sh -c \"exit 0\"", 0, &folder), ExceptionProcessSpawnFailure);
}

TEST(ChildProcessTest, ProgramPathWithBlanksStartsThatProgramOnly) {
    // A program planted at the prefix of the path must never be the one started.
    const CZString planted(u"C:\\child\\dir");
    const CZString program(u"C:\\child\\dir with space\\prog");
    Install("/bin/false", planted);
    Install("/bin/sh", program);
    ZProcess process;
    EXPECT_EQ(process.SpawnProcessAndWait(u"\"C:\\child\\dir with space\\prog\" -c \"exit 7\"", 0), 7u);

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    HANDLE started = process.SpawnProcess(program, u"prog -c \"exit 8\"", startup, info,
                                          0, nullptr);
    ASSERT_EQ(started, info.hProcess);
    ASSERT_TRUE(process.WaitForProcess(started, 10));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(started, &code));
    EXPECT_EQ(code, 8u);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);

    CZString folder(u"C:\\child\\dir with space");
    HANDLE inFolder = process.SpawnProcess(u"/bin/sh -c \"test -x prog\"", 0, &folder);
    ASSERT_TRUE(process.WaitForProcess(inFolder));
    EXPECT_TRUE(GetExitCodeProcess(inFolder, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(inFolder);
}

TEST(ChildProcessTest, WaitDispatchesMessagesAndKeepsTheQuitMessage) {
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);  // may fail: the thread has no queue yet
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0));
    PostQuitMessage(5);

    ZProcess process;
    HANDLE child = process.SpawnProcess(u"/bin/sh -c \"sleep 0.2\"", 0, nullptr);
    EXPECT_TRUE(process.WaitForProcess(child, 1));
    CloseHandle(child);

    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 5u);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST(ChildProcessTest, FactsOfTheCurrentProcess) {
    ZProcess process;
    WCHAR own[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, own, MAX_PATH), 0u);
    EXPECT_EQ(std::u16string(process.GetProcessExecutableName(GetCurrentProcessId()).c_str()), std::u16string(own));
    EXPECT_TRUE(process.GetProcessExecutableName(0x7FFFFFF0u).IsEmpty());

    PROCESSENTRY32W entry;
    ASSERT_TRUE(process.GetParentPID(entry));
    EXPECT_EQ(entry.th32ProcessID, GetCurrentProcessId());
    EXPECT_EQ(entry.th32ParentProcessID, static_cast<DWORD>(getppid()));

    WCHAR user[256] = {};
    DWORD size = 256;
    ASSERT_TRUE(GetUserNameW(user, &size));
    EXPECT_EQ(std::u16string(process.GetProcessOwner().c_str()), std::u16string(user));
}

TEST(ChildProcessTest, OwnerOfAnotherProcessRaises) {
    ZProcess process;
    HANDLE child = process.SpawnProcess(u"/bin/sh -c \"sleep 5\"", 0, nullptr);
    EXPECT_THROW(process.GetProcessOwner(child), ExceptionProcessFailure);
    TerminateProcess(child, 1);
    WaitForSingleObject(child, 5000);
    CloseHandle(child);
}

TEST(ChildProcessTest, HeldTokenIsReplacedAndClosed) {
    ZProcess process;
    EXPECT_EQ(process.GetProcessToken(), nullptr);
    HANDLE first = process.CreateProcessToken(TOKEN_QUERY);
    ASSERT_NE(first, nullptr);
    HANDLE second = process.CreateProcessToken(TOKEN_QUERY);
    EXPECT_EQ(process.GetProcessToken(), second);
    DWORD size = 0;
    EXPECT_FALSE(GetTokenInformation(second, TokenUser, nullptr, 0, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    if (first != second) {
        EXPECT_FALSE(GetTokenInformation(first, TokenUser, nullptr, 0, &size));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    process.CloseProcessToken();
    EXPECT_EQ(process.GetProcessToken(), nullptr);
}

}  // namespace

}  // namespace child_process_test
