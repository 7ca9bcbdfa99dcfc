// Module handles and file names: the test program and libkqplatform.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/process/WinThread.h"

namespace module_test {

namespace {

// Module handles are checked against what Linux itself reports: /proc/self/exe for the program and
// dladdr for the platform library. An address stands for the module that contains it, so this
// function identifies the program and TlsAlloc the library. The expected paths are turned into
// Windows form before they are compared with GetModuleFileNameW. The remaining tests cover short
// buffers, the spellings a module name may take, and handles that belong to no module.
int FunctionOfTheProgram() { return 0; }

std::u16string ModuleFileName(HMODULE module) {
    WCHAR buffer[4096];
    DWORD length = GetModuleFileNameW(module, buffer, 4096);
    return std::u16string(buffer, length);
}

std::u16string WindowsFormOf(const std::string& linuxPath) {
    // The path is made absolute and tidied as text only; symbolic links are not resolved.
    return PlatformLinuxPathToWindows(std::filesystem::absolute(linuxPath).lexically_normal().string());
}

std::string ProgramPath() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // readlink writes no terminator, so the string is built from the length; a failure, -1, gives
    // an empty string.
    return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}

std::string PlatformLibraryPath() {
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&TlsAlloc), &info);
    return info.dli_fname != nullptr ? info.dli_fname : "";
}

bool EndsWith(const std::u16string& text, const std::u16string& tail) {
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ModuleTest, FileNamesOfTheProgramAndOfTheLibrary) {
    HMODULE program = GetModuleHandleW(nullptr);
    HMODULE library = PlatformModuleFromAddress(reinterpret_cast<const void*>(&TlsAlloc));
    ASSERT_NE(program, nullptr);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(program, library);
    EXPECT_EQ(PlatformModuleFromAddress(reinterpret_cast<const void*>(&FunctionOfTheProgram)), program);

    std::u16string programName = ModuleFileName(nullptr);
    EXPECT_EQ(programName, WindowsFormOf(ProgramPath()));
    EXPECT_TRUE(EndsWith(programName, u"\\platform_tests")) << kqtest::N(programName.c_str());
    EXPECT_EQ(ModuleFileName(program), programName);

    std::u16string libraryName = ModuleFileName(library);
    EXPECT_EQ(libraryName, WindowsFormOf(PlatformLibraryPath()));
    EXPECT_TRUE(EndsWith(libraryName, u"\\libkqplatform.so")) << kqtest::N(libraryName.c_str());
}

TEST(ModuleTest, TruncatedFileNameIsTerminatedAndReportsTheSize) {
    const std::u16string full = ModuleFileName(nullptr);
    // Makes sure that the case with a buffer of 4 really truncates.
    ASSERT_GT(full.size(), 4u);
    const DWORD length = static_cast<DWORD>(full.size());
    struct Case {
        DWORD size;
        DWORD result;
        DWORD copied;
    };
    // For a name of 30 characters: size 31 returns 30 and copies all; size 30 also returns 30 but
    // copies 29 and a terminator; size 4 returns 4 and copies 3. The first two results are equal,
    // so only the last error tells a full name from a cut one.
    for (Case c : {Case{length + 1, length, length}, Case{length, length, length - 1}, Case{4, 4, 3}}) {
        SCOPED_TRACE(c.size);
        // Filled with a marker to expose stray writes. The 8 spare characters keep index copied +
        // 1 inside the string even when the whole name is copied.
        std::u16string buffer(length + 8, u'#');
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), c.size), c.result);
        EXPECT_EQ(GetLastError(), c.copied < length ? static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER) : 0u);
        EXPECT_EQ(buffer.substr(0, c.copied), full.substr(0, c.copied));
        EXPECT_EQ(buffer[c.copied], u'\0');
        EXPECT_EQ(buffer[c.copied + 1], u'#') << "wrote past the terminator";
    }
}

TEST(ModuleTest, HandleByNameFormsOfTheLibrary) {
    HMODULE library = PlatformModuleFromAddress(reinterpret_cast<const void*>(&TlsAlloc));
    // Case, the lib prefix and the extension make no difference, and the folder in the last form
    // need not be where the library lies.
    for (const char* name : {"kqplatform", "kqplatform.dll", "libkqplatform.so", "LIBKQPLATFORM.SO", "KqPlatform.DLL",
                             "C:\\Program Files\\Kq\\kqplatform.dll"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetModuleHandleW(kqtest::W(name).c_str()), library);
    }
    EXPECT_EQ(GetModuleHandleW(u"platform_tests.exe"), GetModuleHandleW(nullptr));
    // A mere prefix of the name does not match, and an empty name is an unknown module, not the
    // program as a null one would be.
    for (const char* name : {"nosuchmodule.dll", "kqplat", "", "libkqplatform2.so"}) {
        SCOPED_TRACE(name);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetModuleHandleW(kqtest::W(name).c_str()), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
}

TEST(ModuleTest, UnknownModuleHasNoFileName) {
    int onTheStack = 0;
    WCHAR buffer[16];
    SetLastError(ERROR_SUCCESS);
    // A stack address lies in no loaded module, so it serves as a handle that cannot be valid.
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&onTheStack), buffer, 16), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace

}  // namespace module_test
