// A program by its content: SHGFI_EXETYPE answers for ELF and "#!" files
// whatever their mode bits, and CreateProcessW gives such a file of the
// caller its execute bits before starting it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/WinError.h"
#include "platform/process/WinProcess.h"
#include "platform/shell/WinShell.h"
#include "platform/process/WinThread.h"
#include "tests/support/TestSupport.h"

namespace program_content_test {

namespace {

std::string Put(const std::string& name, const std::string& content, mode_t mode) {
    const std::string path = kqtest::MachineRoot() + "/drive_c/" + name;
    std::filesystem::create_directories(kqtest::MachineRoot() + "/drive_c");
    std::ofstream(path, std::ios::binary) << content;
    chmod(path.c_str(), mode);
    return path;
}

mode_t ModeOf(const std::string& path) {
    // Zeroed, so a failed stat gives mode 0, which no test here expects.
    struct stat facts{};
    stat(path.c_str(), &facts);
    return facts.st_mode & 0777;
}

TEST(ProgramContentTest, TheExecutableTypeIsReadFromTheContent) {
    std::ifstream shell("/bin/sh", std::ios::binary);
    // The extra parentheses keep this line from being parsed as the declaration of a function.
    const std::string elf((std::istreambuf_iterator<char>(shell)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string content;
        mode_t mode;
        DWORD_PTR type;
    };
    // The value follows the content alone: 0644, 0600 and 0755 give the same answer for programs,
    // and 0755 does not help a text. "MZ" at the start is not enough, and a lone "#" is too short
    // for "#!".
    const Case cases[] = {
        {"elf.exe", elf, 0644, 0x4550},         {"script.exe", "#!/bin/sh\nexit 0\n", 0600, 0x4550},
        {"run.exe", "#!/bin/sh\nexit 0\n", 0755, 0x4550}, {"text.exe", "MZ not here", 0755, 0},
        {"short.exe", "#", 0755, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.name, c.content, c.mode);
        const std::u16string path = u"C:\\" + kqtest::W(c.name);
        // No structure is passed, since with this flag the answer is the return value itself.
        EXPECT_EQ(SHGetFileInfoW(path.c_str(), 0, nullptr, 0, SHGFI_EXETYPE), c.type);
    }
    EXPECT_EQ(SHGetFileInfoW(u"C:\\", 0, nullptr, 0, SHGFI_EXETYPE), 0u) << "a folder";
}

TEST(ProgramContentTest, AProgramWithoutExecuteBitsIsStartedAndKeepsThem) {
    const std::string script = Put("download.exe", "#!/bin/sh\nexit 5\n", 0640);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(u"C:\\download.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &started))
        << GetLastError();
    EXPECT_EQ(WaitForSingleObject(started.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(started.hProcess, &code));
    EXPECT_EQ(code, 5u);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    // Execute is added for those who can read: 0640 has read for owner and group, so 0110 is added
    // and the result is 0750. Others could not read and get nothing.
    EXPECT_EQ(ModeOf(script), 0750u) << "execute where it could be read";

    // A file that is no program stays refused and unchanged.
    const std::string text = Put("notes.exe", "plain text", 0644);
    EXPECT_FALSE(CreateProcessW(u"C:\\notes.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &started));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The refused start must not have added execute bits on its way.
    EXPECT_EQ(ModeOf(text), 0644u);
}

}  // namespace

}  // namespace program_content_test
