// Child processes: command-line splitting, the program started, waits, exit
// codes, termination, process handles and snapshots.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/process/WinProcess.h"
#include "platform/process/WinThread.h"

namespace process_test {

namespace {

using kqtest::N;
using kqtest::W;

// Bounded: a child that should end does so at once.
constexpr DWORD kWait = 10000;

// Starts real child processes through the Windows-style calls and checks them by their exit codes,
// the files they write and GetLastError. The tests share one fixture, which gives each test a
// folder on drive C named after it and two spellings of a path in there, Windows() and Linux().
// Start() adds each child it starts to a list and TearDown() ends and closes that list, so a test
// must not close those handles itself. RunToEnd() adds a bounded wait to Start() and returns the
// exit code. WriteArgumentsScript() and WrittenArguments() work as a pair through out.txt, which
// holds only if the child's working folder is the test's folder.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = PlatformMachineRoot() + "/drive_c/" + name;
        // Leftovers of an earlier run go first; an old out.txt would otherwise be read as the
        // output of this run.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        for (const PROCESS_INFORMATION& started : children) {
            // Ending the child comes before the wait, because a "sleep 1000" would otherwise use
            // up the whole of kWait. For a child that has already ended the call fails, which does
            // not matter here, so its result is not looked at.
            TerminateProcess(started.hProcess, 1);
            WaitForSingleObject(started.hProcess, kWait);
            CloseHandle(started.hProcess);
            CloseHandle(started.hThread);
        }
    }

    // An empty file name gives the test's folder with a trailing backslash, which the tests pass
    // as the working folder.
    std::string Windows(const std::string& file) const { return "C:\\" + name + "\\" + file; }
    std::string Linux(const std::string& file) const { return folder + "/" + file; }

    // A shell script that writes each argument it gets as a line to out.txt
    // in its working folder.
    void WriteArgumentsScript(const std::string& file) const {
        // The file may lie in a subfolder, as "Tool Dir/args" does, and a stream does not create
        // folders.
        std::filesystem::create_directories(std::filesystem::path(Linux(file)).parent_path());
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before it is made executable and run. The brackets make empty arguments and
        // inner blanks visible: an empty argument becomes the line "[]". Without arguments the
        // loop body never runs, but the redirection still creates an empty out.txt.
        std::ofstream(Linux(file)) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > out.txt\n";
        chmod(Linux(file).c_str(), 0755);
    }
    // A missing out.txt gives an empty list, just like a script that got no arguments.
    std::vector<std::string> WrittenArguments() const {
        std::ifstream in(Linux("out.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Starts a program; the handles are closed (and the child ended) by TearDown.
    bool Start(const char* application, const std::string& commandLine, PROCESS_INFORMATION& started,
               const char* workingFolder = nullptr) {
        // CreateProcessW takes the command line as a writable buffer, so it needs a string of its
        // own. The strings for the application and the folder are kept in locals so that their
        // pointers stay valid during the call.
        std::u16string line = W(commandLine.c_str());
        std::u16string app = application ? W(application) : u"";
        std::u16string cwd = workingFolder ? W(workingFolder) : u"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // Cleared first, so a failed start does not leave the caller with handles of an earlier
        // child.
        started = PROCESS_INFORMATION{};
        // An absent application, command line or folder is passed as a null pointer, not as an
        // empty string. For the command line the empty string stands for "absent", so a caller
        // cannot pass an empty one through here.
        BOOL ok = CreateProcessW(application ? app.c_str() : nullptr, commandLine.empty() ? nullptr : line.data(),
                                 nullptr, nullptr, FALSE, 0, nullptr, workingFolder ? cwd.c_str() : nullptr,
                                 &startup, &started);
        if (ok) children.push_back(started);
        return ok != FALSE;
    }

    // A failed start returns 0xDEAD, which is above 255, the largest status a program can exit
    // with on Linux, so it cannot pass for a code of the child. A wait that runs out is recorded
    // as a failure, and the exit code is still read afterwards.
    DWORD RunToEnd(const char* application, const std::string& commandLine, const char* workingFolder = nullptr) {
        PROCESS_INFORMATION started;
        if (!Start(application, commandLine, started, workingFolder)) return 0xDEAD;
        EXPECT_EQ(WaitForSingleObject(started.hProcess, kWait), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(started.hProcess, &code));
        return code;
    }

    std::string name;
    std::string folder;
    std::vector<PROCESS_INFORMATION> children;
};

TEST_F(ProcessTest, SplitsTheCommandLineByTheWindowsRules) {
    WriteArgumentsScript("args");
    struct Case {
        const char* arguments;
        std::vector<std::string> expected;
    };
    // Backslashes are special only before a quote. There each pair gives one backslash, and an odd
    // one left over makes the quote an ordinary character: three and a quote give one backslash
    // and a quote, two and a quote give one backslash and end the quoted part. In a\\b both
    // backslashes stay. A doubled quote inside quotes is one quote and the quoted part goes on, so
    // "a""b" is the single argument a"b.
    const Case cases[] = {
        {R"(a b  c)", {"[a]", "[b]", "[c]"}},
        {R"("a b" c)", {"[a b]", "[c]"}},
        {R"(a\\b c\d)", {R"([a\\b])", R"([c\d])"}},
        {R"(a\"b)", {R"([a"b])"}},
        {R"("a\\" b)", {R"([a\])", "[b]"}},
        {R"(a\\\"b)", {R"([a\"b])"}},
        {R"("a""b" c)", {R"([a"b])", "[c]"}},
        {R"("" x)", {"[]", "[x]"}},
        {R"(x"y z"w)", {"[xy zw]"}},
        {"\t lead\ttab  ", {"[lead]", "[tab]"}},
        {R"("open ended)", {"[open ended]"}},
    };
    const std::string script = Windows("args");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Without this, a script that did not run could be judged by the output of the previous
        // case.
        std::filesystem::remove(Linux("out.txt"));
        // The leading "args" fills the place of the program name, which "$@" does not include, so
        // only the text of the case shows up in out.txt.
        EXPECT_EQ(RunToEnd(script.c_str(), std::string("args ") + c.arguments, Windows("").c_str()), 0u);
        EXPECT_EQ(WrittenArguments(), c.expected);
    }
}

TEST_F(ProcessTest, StartsExactlyTheApplicationNamed) {
    // A decoy where a guess at the unquoted path with a space would land.
    WriteArgumentsScript("Tool Dir/args");
    // The folder is "Tool Dir", so cutting the path at its space leaves the path of this file,
    // "Tool". It is a valid program and would run if the path were cut there.
    std::ofstream(Linux("Tool")) << "#!/bin/sh\necho decoy > decoy.txt\n";
    chmod(Linux("Tool").c_str(), 0755);

    const std::string tool = Windows("Tool Dir\\args");
    const std::string cwd = Windows("");
    // The application name alone decides what runs. The command line is still split at its spaces:
    // its first piece, ending in "Tool", counts as the program name, and the rest of the path
    // arrives as the first argument, "Dir\args".
    EXPECT_EQ(RunToEnd(tool.c_str(), tool + " x", cwd.c_str()), 0u);
    EXPECT_EQ(WrittenArguments(), (std::vector<std::string>{"[Dir\\args]", "[x]"}));
    EXPECT_FALSE(std::filesystem::exists(Linux("decoy.txt")));

    // With no command line the program gets its name alone, not split at the space.
    std::filesystem::remove(Linux("out.txt"));
    EXPECT_EQ(RunToEnd(tool.c_str(), "", cwd.c_str()), 0u);
    // The list of arguments is empty whether the script ran without arguments or not at all; only
    // the file proves that it ran.
    EXPECT_TRUE(std::filesystem::exists(Linux("out.txt")));
    EXPECT_TRUE(WrittenArguments().empty());

    // Without an application name, a quoted program path is followed.
    std::filesystem::remove(Linux("out.txt"));
    // With a null application the program comes from the command line, and the quotes keep its
    // path together across the space.
    EXPECT_EQ(RunToEnd(nullptr, "\"" + tool + "\" one \"two three\"", cwd.c_str()), 0u);
    EXPECT_EQ(WrittenArguments(), (std::vector<std::string>{"[one]", "[two three]"}));
}

TEST_F(ProcessTest, WaitsAndReadsExitCodes) {
    for (DWORD code : {0u, 3u, 255u}) {
        SCOPED_TRACE(code);
        // The inner quotes keep "exit 3" together as the one argument that sh expects after -c.
        EXPECT_EQ(RunToEnd("/bin/sh", "sh -c \"exit " + std::to_string(code) + "\""), code);
    }
    // A bare program name is looked up.
    EXPECT_EQ(RunToEnd(nullptr, "sh -c \"exit 4\""), 4u);

    PROCESS_INFORMATION started;
    // Drive Z stands for the root of the Linux file system, so this is /bin/sh in Windows
    // spelling.
    ASSERT_TRUE(Start("Z:\\bin\\sh", "sh -c \"exit 5\"", started));
    EXPECT_EQ(started.dwProcessId, GetProcessId(started.hProcess));
    EXPECT_EQ(WaitForInputIdle(started.hProcess, kWait), 0u);
    EXPECT_EQ(WaitForSingleObject(started.hThread, kWait), WAIT_OBJECT_0);
    // The zero timeout makes this a check, not a wait: once the thread handle is signalled, the
    // process handle must be signalled too.
    EXPECT_EQ(WaitForSingleObject(started.hProcess, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(started.hProcess, &code));
    EXPECT_EQ(code, 5u);
}

TEST_F(ProcessTest, TerminatesARunningChild) {
    PROCESS_INFORMATION started;
    ASSERT_TRUE(Start("/bin/sleep", "sleep 1000", started));
    // A zero timeout only polls, so a child that is still running gives WAIT_TIMEOUT at once.
    EXPECT_EQ(WaitForSingleObject(started.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(started.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

    // A second handle from the process id is the same process.
    HANDLE opened = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE,
                                started.dwProcessId);
    ASSERT_NE(opened, nullptr);
    // The 7 given here becomes the exit code, and it must be readable both through this handle and
    // through the one from the start.
    EXPECT_TRUE(TerminateProcess(opened, 7));
    EXPECT_EQ(WaitForSingleObject(started.hProcess, kWait), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(started.hProcess, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(GetExitCodeProcess(opened, &code));
    EXPECT_EQ(code, 7u);
    // A process that has ended cannot be terminated again; the call is refused, so the 8 is not
    // taken as a new exit code.
    EXPECT_FALSE(TerminateProcess(started.hProcess, 8));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(opened);

    // SYNCHRONIZE alone is enough to wait on the handle but not to terminate. The target is the
    // test process itself, so if the rights were ignored, the test run would end here.
    HANDLE queryOnly = OpenProcess(SYNCHRONIZE, FALSE, GetCurrentProcessId());
    ASSERT_NE(queryOnly, nullptr);
    EXPECT_FALSE(TerminateProcess(queryOnly, 1));  // no terminate right
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(WaitForSingleObject(queryOnly, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(queryOnly);
}

TEST_F(ProcessTest, ReportsWhyAProgramCannotStart) {
    std::filesystem::create_directories(Linux("folder"));
    std::ofstream(Linux("plain.txt")) << "text";
    struct Case {
        std::string application;
        std::string workingFolder;
        DWORD error;
    };
    // A missing file in an existing folder and a missing folder on the way give different errors.
    // A folder and a text file do exist but cannot be run, hence access denied. In the last case
    // the program is fine and only the working folder is missing.
    const Case cases[] = {
        {Windows("missing"), "", ERROR_FILE_NOT_FOUND},
        {Windows("none\\missing"), "", ERROR_PATH_NOT_FOUND},
        {Windows("folder"), "", ERROR_ACCESS_DENIED},
        {Windows("plain.txt"), "", ERROR_ACCESS_DENIED},
        {"/bin/sh", Windows("none"), ERROR_DIRECTORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.application);
        PROCESS_INFORMATION started;
        // Clears the error left by the previous case, which could otherwise match the expected one
        // by chance.
        SetLastError(0);
        EXPECT_FALSE(Start(c.application.c_str(), "x", started,
                           c.workingFolder.empty() ? nullptr : c.workingFolder.c_str()));
        EXPECT_EQ(GetLastError(), c.error);
    }
    PROCESS_INFORMATION started;
    EXPECT_FALSE(Start(nullptr, "no-such-program-anywhere", started));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Start() turns the empty command line into a null pointer, so neither argument names a
    // program.
    EXPECT_FALSE(Start(nullptr, "", started));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // This id is far above the largest process id that Linux gives out, so no process can have it.
    EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0x7FFFFFF0u), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ProcessTest, SnapshotsListRunningProcesses) {
    PROCESS_INFORMATION started;
    ASSERT_TRUE(Start("/bin/sleep", "sleep 1000", started));
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);

    PROCESSENTRY32W entry{};
    // The caller states the size of its structure in dwSize; one byte too few must be refused
    // before an entry is filled in.
    entry.dwSize = sizeof entry - 1;
    EXPECT_FALSE(Process32FirstW(snapshot, &entry));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));

    entry.dwSize = sizeof entry;
    ASSERT_TRUE(Process32NextW(snapshot, &entry));  // a fresh snapshot starts at its first entry
    const DWORD firstId = entry.th32ProcessID;
    // Process32FirstW goes back to the start, so it must give the same entry that the first
    // Process32NextW gave.
    ASSERT_TRUE(Process32FirstW(snapshot, &entry));
    EXPECT_EQ(entry.th32ProcessID, firstId);
    bool sawChild = false;
    bool sawSelf = false;
    // The call above has already filled in the first entry, so it is examined before the next one
    // is fetched.
    do {
        if (entry.th32ProcessID == started.dwProcessId) {
            sawChild = true;
            EXPECT_EQ(entry.th32ParentProcessID, GetCurrentProcessId());
            EXPECT_EQ(N(entry.szExeFile), "sleep");
            EXPECT_GE(entry.cntThreads, 1u);
        }
        sawSelf = sawSelf || entry.th32ProcessID == GetCurrentProcessId();
    } while (Process32NextW(snapshot, &entry));
    // This code tells that the walk reached the end of the list and did not stop on another error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(sawChild);
    EXPECT_TRUE(sawSelf);
    EXPECT_TRUE(CloseHandle(snapshot));

    // Failure is reported as INVALID_HANDLE_VALUE here, not as null as with OpenProcess.
    EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

    WCHAR program[MAX_PATH];
    DWORD length = GetModuleFileNameExW(started.hProcess, nullptr, program, MAX_PATH);
    // /bin/sleep may be reached through links, while the process reports the file they lead to, so
    // the expected path is resolved first.
    char* sleepPath = realpath("/bin/sleep", nullptr);
    ASSERT_NE(sleepPath, nullptr);
    EXPECT_EQ(N(program), N(PlatformLinuxPathToWindows(sleepPath).c_str()));
    EXPECT_EQ(length, PlatformLinuxPathToWindows(sleepPath).size());
    free(sleepPath);
    // Room for four characters means three and the terminating null: the path is cut to "Z:\" and
    // the return value counts the three.
    EXPECT_EQ(GetModuleFileNameExW(started.hProcess, nullptr, program, 4), 3u);
    EXPECT_EQ(N(program), "Z:\\");
}

TEST_F(ProcessTest, ProcessesOfOtherUsersAreOnlyQueried) {
    std::uint32_t user = 0;
    ASSERT_TRUE(PlatformGetProcessUserId(GetCurrentProcess(), &user));
    EXPECT_EQ(user, geteuid());
    // Only root can switch to another user id, so the rest needs it. The check of the own user id
    // above runs for everyone.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to start a process of another user";

    const uid_t nobody = 65534;
    int dropped[2];
    // Close-on-exec keeps the pipe from staying open in the sleep program.
    ASSERT_EQ(pipe2(dropped, O_CLOEXEC), 0);
    pid_t other = fork();
    ASSERT_GE(other, 0);
    // The child of the fork makes plain system calls and leaves by _exit, so it never returns into
    // the test framework or runs the parent's exit handlers.
    if (other == 0) {
        // The group must change first: once the user id is no longer root, the process may not
        // change its group any more.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
        if (write(dropped[1], "k", 1) != 1) _exit(3);
        execl("/bin/sleep", "sleep", "1000", static_cast<char*>(nullptr));
        _exit(4);
    }
    // With the parent's copy of the write end closed, a child that exits early makes the read
    // below return 0; otherwise the read would block forever.
    close(dropped[1]);
    char signal = 0;
    ASSERT_EQ(read(dropped[0], &signal, 1), 1);  // the child runs as nobody from here on
    close(dropped[0]);

    HANDLE query = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(other));
    ASSERT_NE(query, nullptr);
    std::uint32_t seen = 0;
    ASSERT_TRUE(PlatformGetProcessUserId(query, &seen));
    EXPECT_EQ(seen, nobody);

    // The test runs as root, and the kill() further down does succeed, so this refusal comes from
    // the process layer and not from Linux. The right is denied when the handle is opened, and the
    // query handle cannot terminate either.
    EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(other)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(TerminateProcess(query, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(query, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

    // This child was forked directly and is not in the fixture's list, so the test must end and
    // reap it itself.
    kill(other, SIGKILL);
    int status = 0;
    waitpid(other, &status, 0);
    // Its end is seen through the handle; its exit code is not ours to know.
    EXPECT_EQ(WaitForSingleObject(query, kWait), WAIT_OBJECT_0);
    EXPECT_FALSE(GetExitCodeProcess(query, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    CloseHandle(query);
}

}  // namespace

}  // namespace process_test
