// ShellExecuteExW: a program found by name on the search path, its
// parameters and working folder, the process handle on request, and the
// errors for what is no program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "tests/support/TestSupport.h"
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/shell/WinHtmlHelp.h"
#include "platform/system/WinError.h"
#include "platform/process/WinProcess.h"
#include "platform/shell/WinShell.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace shell_execute_test {

namespace {

using kqtest::W;

// Starts programs through ShellExecuteExW and ShellExecuteW and checks the result code, last error
// and process handle. The fixture puts a script on the search path and a text file in the working
// folder, and the Info helper fills the request the tests then vary. The script leaves its
// evidence in out.txt, so a test has to wait for the process before reading it. Web addresses and
// help calls start nothing here: they land in record lists shared by the whole process, which the
// tests reset before counting.
class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = PlatformMachineRoot() + "/drive_c/shell";
        bin = PlatformMachineRoot() + "/bin";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(bin);
        // Writes its working folder and arguments to out.txt there, exits 7.
        std::ofstream(bin + "/kqshelltool")
            << "#!/bin/sh\npwd > out.txt\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> out.txt\nexit 7\n";
        // The temporary stream is closed at the end of its statement, so the script is complete on
        // disk before it becomes executable. A new file has no execute permission, and without it
        // the search could not start the script.
        chmod((bin + "/kqshelltool").c_str(), 0755);
        // Executable but no program format.
        std::ofstream(folder + "/notes.txt") << "a document\n";
        // With the execute permission set, a refusal of this file has to come from its content and
        // not from its mode.
        chmod((folder + "/notes.txt").c_str(), 0755);
        const char* path = std::getenv("PATH");
        // The folder goes first so that the bare name kqshelltool resolves to this script. The
        // null check matters because a std::string cannot be built from a null pointer.
        setenv("PATH", (bin + ":" + (path ? path : "")).c_str(), 1);
    }

    // The structure only borrows the pointers, so the strings must outlive the call; the tests
    // pass literals. The mask asks for the process handle, which the caller must close after a
    // successful start.
    SHELLEXECUTEINFOW Info(const char16_t* file, const char16_t* parameters) const {
        SHELLEXECUTEINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpFile = file;
        info.lpParameters = parameters;
        info.lpDirectory = u"C:\\shell";
        info.nShow = SW_HIDE;
        return info;
    }

    std::string folder, bin;
};

TEST_F(ShellExecuteTest, StartsAProgramByNameInTheWorkingFolder) {
    // The parameters are one string that must be split into six arguments. The leading space gives
    // no empty argument, the quotes keep the path with its space together and are dropped, and the
    // semicolon arrives as plain text instead of ending a shell command.
    SHELLEXECUTEINFOW info = Info(u"kqshelltool", u" -cp .;a.jar 999 http://host -o \"C:\\x y\\out.zcp\"");
    ASSERT_TRUE(ShellExecuteExW(&info)) << GetLastError();
    // By the old convention of this field a value above 32 means success and smaller values are
    // error codes.
    EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
    ASSERT_NE(info.hProcess, nullptr);
    // The wait comes before the exit code and out.txt are read, since a running process has no
    // final code and may not have written everything. Ten seconds bound a hang.
    ASSERT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(info.hProcess);
    std::ifstream in(folder + "/out.txt");
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The path is resolved through symbolic links because the script reports the real folder it
    // runs in, which can be spelled differently from the machine root.
    EXPECT_EQ(written, std::filesystem::canonical(folder).string() +
                           "\n[-cp]\n[.;a.jar]\n[999]\n[http://host]\n[-o]\n[C:\\x y\\out.zcp]\n");

    // Without the mask no handle is handed out.
    SHELLEXECUTEINFOW plain = Info(u"kqshelltool", nullptr);
    plain.fMask = SEE_MASK_DEFAULT;
    ASSERT_TRUE(ShellExecuteExW(&plain));
    EXPECT_EQ(plain.hProcess, nullptr);
}

TEST_F(ShellExecuteTest, WhatIsNoProgramFailsWithItsCode) {
    // Each failure is reported twice, as the last error and as a code in hInstApp. The two do not
    // map one to one: SE_ERR_NOASSOC goes with ERROR_NO_ASSOCIATION for a document but with
    // ERROR_INVALID_PARAMETER for an empty name.
    const struct {
        const char* what;
        const char16_t* file;
        const char16_t* verb;
        DWORD error;
        INT_PTR code;
    } cases[] = {
        {"unknown program", u"kqnosuchtool", nullptr, ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
        {"a document", u"C:\\shell\\notes.txt", nullptr, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},
        {"another verb", u"kqshelltool", u"print", ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},
        {"no file", u"", nullptr, ERROR_INVALID_PARAMETER, SE_ERR_NOASSOC},
    };
    for (const auto& c : cases) {
        SHELLEXECUTEINFOW info = Info(c.file, nullptr);
        info.lpVerb = c.verb;
        EXPECT_FALSE(ShellExecuteExW(&info)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), c.code) << c.what;
        EXPECT_EQ(info.hProcess, nullptr) << c.what;
    }
    SHELLEXECUTEINFOW wrongSize = Info(u"kqshelltool", nullptr);
    // The name is valid, so only the size, which does not match the structure, can cause this
    // failure.
    wrongSize.cbSize = 12;
    EXPECT_FALSE(ShellExecuteExW(&wrongSize));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ShellExecuteW records web addresses and never opens them; everything else
// is what ShellExecuteExW does with the same arguments.
TEST_F(ShellExecuteTest, ShellExecuteWRecordsWebAddressesAndStartsOnlyPrograms) {
    PlatformResetHelpAndShellRecords();
    // The handle names no real window; the test only needs a recognisable value to find again in
    // the records.
    HWND owner = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    // An address is recorded when the verb is open in either case or null, and the scheme is http
    // or https in either case. The print verb and the ftp scheme both end in SE_ERR_NOASSOC
    // without a record.
    const struct {
        const char16_t* verb;
        const char16_t* file;
        bool recorded;
        INT_PTR code;  // 0: above 32
    } cases[] = {
        {u"open", u"https://printer.test/status?a=1&b=2", true, 0},
        {nullptr, u"HTTP://[fe80::1]/", true, 0},
        {u"OPEN", u"http://x", true, 0},
        {u"print", u"https://printer.test/", false, SE_ERR_NOASSOC},
        {u"open", u"ftp://printer.test/", false, SE_ERR_NOASSOC},
        {u"open", u"C:\\shell\\notes.txt", false, 0},  // a document: a shell request (ShellVerbsTest)
        {u"open", u"kqshelltool", false, 0},
        {u"open", u"kqnosuchtool", false, SE_ERR_FNF},
    };
    std::vector<std::u16string> expected;
    for (const auto& c : cases) {
        const std::string what = kqtest::N(c.file);
        const INT_PTR answer =
            reinterpret_cast<INT_PTR>(ShellExecuteW(owner, c.verb, c.file, nullptr, u"C:\\shell", SW_SHOW));
        if (c.code == 0) {
            EXPECT_GT(answer, 32) << what;
        } else {
            EXPECT_EQ(answer, c.code) << what;
        }
        if (c.recorded) expected.push_back(c.file);
    }
    std::vector<PlatformShellOpenRecord> opened = PlatformShellOpenRecords();
    // The sizes must agree before the loop, which uses one index for both lists. The first three
    // rows are recorded, so both should hold three entries in table order.
    ASSERT_EQ(opened.size(), expected.size());
    for (size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i].url, expected[i]);
        EXPECT_EQ(opened[i].owner, owner);
        EXPECT_EQ(opened[i].show, SW_SHOW);
    }
    PlatformResetHelpAndShellRecords();
    EXPECT_TRUE(PlatformShellOpenRecords().empty());
}

// Four calls are made and two are recorded: a context request with a file, and the request to
// close everything. The window result is null for successes too, so the last error is what tells
// them from failures.
TEST(HtmlHelpTest, CallsAreRecordedAndNoWindowIsMade) {
    PlatformResetHelpAndShellRecords();
    EXPECT_EQ(HtmlHelpW(nullptr, u"C:\\help\\driver.chm", HH_HELP_CONTEXT, 4711), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Closing everything needs no file, and its data is not kept: 99 goes in and the record holds
    // 0.
    EXPECT_EQ(HtmlHelpW(nullptr, nullptr, HH_CLOSE_ALL, 99), nullptr);
    // The same null file is refused for a command that has to open one.
    EXPECT_EQ(HtmlHelpW(nullptr, nullptr, HH_HELP_CONTEXT, 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(HtmlHelpW(nullptr, u"C:\\help\\driver.chm", 0x0010, 1), nullptr);  // another command
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

    std::vector<PlatformHtmlHelpRecord> help = PlatformHtmlHelpRecords();
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].file, u"C:\\help\\driver.chm");
    EXPECT_EQ(help[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
    EXPECT_EQ(help[0].data, 4711u);
    EXPECT_EQ(help[1].command, static_cast<UINT>(HH_CLOSE_ALL));
    EXPECT_TRUE(help[1].file.empty());
    EXPECT_EQ(help[1].data, 0u);
    PlatformResetHelpAndShellRecords();
    EXPECT_TRUE(PlatformHtmlHelpRecords().empty());
}

}  // namespace

}  // namespace shell_execute_test
