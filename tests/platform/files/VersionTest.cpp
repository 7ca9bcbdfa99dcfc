/*
 * Checks what a range of Win32 calls answer about the system they run on: its version and
 * processor, the user's locale, the shell's version, file associations, version blocks and command
 * lines. Many tests first pretend a state through the Platform setters and then read it back
 * through the public calls. That state is shared by the whole process, so the fixture puts the
 * version, country, measurement and language back after each test, and the test of the machine's
 * own language runs in a child process. A version is set before its platform kind, because setting
 * a version clears the R2 mark.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/system/WinLocale.h"
#include "platform/registry/WinRegistry.h"
#include "platform/shell/WinShell.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/files/WinVersion.h"

namespace version_test {

namespace {

// Tests may change the pretended version and locale freely, since the defaults return after each
// one. The locale defaults are those of English (United States): country 1, measurement 1 and
// language 0x0409.
class VersionTest : public ::testing::Test {
protected:
    void TearDown() override {
        PlatformResetWindowsVersion();
        PlatformSetUserLocale(1, 1);
        PlatformSetUserDefaultUILanguage(0x0409);
    }
};

// The extended record begins with the same fields as the plain one, which is what the cast relies
// on. The size field must be filled in first, as it tells the call which of the two it was given.
OSVERSIONINFOEXW Extended() {
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    EXPECT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)));
    return info;
}

std::u16string Abbreviation() {
    WCHAR text[8] = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, text, 8) == 4 ? text : u"<none>";
}

TEST_F(VersionTest, VersionRecordsByTheirSize) {
    OSVERSIONINFOEXW extended = {};
    extended.dwOSVersionInfoSize = sizeof(extended);
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&extended)));
    EXPECT_EQ(extended.dwMajorVersion, 6u);
    EXPECT_EQ(extended.dwMinorVersion, 1u);
    EXPECT_EQ(extended.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(extended.wProductType, VER_NT_WORKSTATION);

    // From here on the plain, shorter record is used, so the service pack text must arrive without
    // the extended fields. The processor set here is reported by GetNativeSystemInfo, not by the
    // version record.
    PlatformSetWindowsVersion(5, 2, 3790, VER_NT_SERVER, u"Service Pack 2", PROCESSOR_ARCHITECTURE_INTEL);
    OSVERSIONINFOW plain = {};
    plain.dwOSVersionInfoSize = sizeof(plain);
    ASSERT_TRUE(GetVersionExW(&plain));
    EXPECT_EQ(plain.dwBuildNumber, 3790u);
    EXPECT_EQ(std::u16string(plain.szCSDVersion), u"Service Pack 2");
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL);

    // 7 is the size of neither record, and the call must refuse it instead of writing into a
    // buffer of unknown length.
    plain.dwOSVersionInfoSize = 7;
    EXPECT_FALSE(GetVersionExW(&plain));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(VersionTest, NinetyEightAndServerR2) {
    // The build comes back as 0x040A08AE: 4 in the top byte, 10 (0x0A) in the next, and 2222
    // (0x08AE) in the low word. The text " A " contains no number, so the service pack's major
    // number is 0.
    PlatformSetWindowsVersion(4, 10, 2222, VER_NT_WORKSTATION, u" A ", PROCESSOR_ARCHITECTURE_INTEL);
    PlatformSetWindowsPlatform(VER_PLATFORM_WIN32_WINDOWS, FALSE);
    OSVERSIONINFOEXW info = Extended();
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
    EXPECT_EQ(info.dwBuildNumber, 0x040A08AEu) << "major and minor in the high word, as Windows 98 gives them";
    EXPECT_EQ(info.wServicePackMajor, 0);

    // R2 has the same version number as the plain server, 5.2, so it is a separate mark that only
    // PlatformSetWindowsPlatform turns on. Setting the version again clears it, which is why that
    // call has to come first.
    PlatformSetWindowsVersion(5, 2, 3790, VER_NT_SERVER, u"Service Pack 2", PROCESSOR_ARCHITECTURE_INTEL);
    EXPECT_EQ(GetSystemMetrics(SM_SERVERR2), 0);
    PlatformSetWindowsPlatform(VER_PLATFORM_WIN32_NT, TRUE);
    EXPECT_EQ(GetSystemMetrics(SM_SERVERR2), 1);
    info = Extended();
    EXPECT_EQ(info.dwBuildNumber, 3790u);
    EXPECT_EQ(info.wServicePackMajor, 2);
    PlatformSetWindowsVersion(5, 2, 3790, VER_NT_SERVER, nullptr, PROCESSOR_ARCHITECTURE_INTEL);
    EXPECT_EQ(GetSystemMetrics(SM_SERVERR2), 0) << "a new version is not R2 until set";
}

// A setting is a version with an optional build and an optional word. "9x" selects the Windows 98
// family on an Intel processor, "x86" only the processor, and no word means AMD64. An unknown word
// discards the whole setting: "5.1 vax" gives the default 6.1, not 5.1.
TEST_F(VersionTest, TheSettingNamesThePlatformAndProcessor) {
    struct Case {
        const char* setting;
        DWORD major, minor, platform;
        WORD architecture;
    } cases[] = {
        {"4.10 9x", 4, 10, VER_PLATFORM_WIN32_WINDOWS, PROCESSOR_ARCHITECTURE_INTEL},
        {"5.1 x86", 5, 1, VER_PLATFORM_WIN32_NT, PROCESSOR_ARCHITECTURE_INTEL},
        {"6.0.6002", 6, 0, VER_PLATFORM_WIN32_NT, PROCESSOR_ARCHITECTURE_AMD64},
        {"5.1 vax", 6, 1, VER_PLATFORM_WIN32_NT, PROCESSOR_ARCHITECTURE_AMD64},
    };
    for (const Case& c : cases) {
        setenv("KQ_WINDOWS_VERSION", c.setting, 1);
        // The reset is what reads the variable, so it has to follow setenv for each row.
        PlatformResetWindowsVersion();
        OSVERSIONINFOEXW info = Extended();
        SYSTEM_INFO system;
        GetNativeSystemInfo(&system);
        // Major and minor are folded into one number, so 4.10 compares as 410 and 5.1 as 501.
        EXPECT_EQ(info.dwMajorVersion * 100 + info.dwMinorVersion, c.major * 100 + c.minor) << c.setting;
        EXPECT_EQ(info.dwPlatformId, c.platform) << c.setting;
        EXPECT_EQ(system.wProcessorArchitecture, c.architecture) << c.setting;
    }
    // Removed before TearDown, whose reset reads the variable again.
    unsetenv("KQ_WINDOWS_VERSION");
}

// The low ten bits of a language id are the language and the bits above them the variant. 0x0407
// and 0x0807 are both German yet give DEU and DES, so looking at the language alone would not be
// enough.
TEST_F(VersionTest, AbbreviatedLanguageNames) {
    const struct {
        LANGID language;
        const char16_t* abbreviation;
    } cases[] = {{0x0409, u"ENU"}, {0x0407, u"DEU"}, {0x0807, u"DES"}, {0x0804, u"CHS"},
                 {0x0404, u"CHT"}, {0x0411, u"JPN"}, {0x0422, u"UKR"}, {0x1809, u"ENI"},
                 {0x0401, u"ARA"}, {0x7F7F, u"<none>"}};
    for (const auto& c : cases) {
        PlatformSetUserDefaultUILanguage(c.language);
        EXPECT_EQ(Abbreviation(), c.abbreviation) << std::hex << c.language;
    }
    PlatformSetUserDefaultUILanguage(0x0407);
    WCHAR text[3] = {};
    // Without a buffer the call answers the size needed, 4. A buffer of 3 would hold the letters
    // but not the terminator, so it fails instead of cutting the name short.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, nullptr, 0), 4);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, text, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// The machine's interface language, read when first asked; one the process
// sets takes its place.
TEST(LocaleMachineSettingTest, TheMachinesLanguageUntilTheProcessSetsOne) {
    // Runs in a child process because the machine's language is read only when first asked for,
    // and earlier tests here may already have set one. The exit code tells which step failed: 10
    // the key could not be made, 11 the registry's German was not used, 12 French set by the
    // process did not replace it.
    EXPECT_EXIT(
        {
            HKEY key = nullptr;
            const DWORD german = 0x0407;
            if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_LOCALE_SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                nullptr) != ERROR_SUCCESS)
                std::_Exit(10);
            RegSetValueExW(key, u"UILanguage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&german), sizeof(german));
            RegCloseKey(key);
            if (GetUserDefaultUILanguage() != 0x0407 || Abbreviation() != u"DEU") std::_Exit(11);
            PlatformSetUserDefaultUILanguage(0x040C);
            std::_Exit(GetUserDefaultLangID() == 0x040C && Abbreviation() == u"FRA" ? 0 : 12);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(VersionTest, TheShellsVersionFollowsTheSystem) {
    typedef HRESULT (*GetVersionCall)(DLLVERSIONINFO*);
    HMODULE shell = LoadLibraryW(u"shell32.dll");
    ASSERT_NE(shell, nullptr);
    auto call = reinterpret_cast<GetVersionCall>(reinterpret_cast<void*>(GetProcAddress(shell, "DllGetVersion")));
    ASSERT_NE(call, nullptr);
    // The shell mostly carries the system's own version, with exceptions: 5.1 reports 6.0, while
    // 4.10 and 4.90 of the Windows 98 family report 4.72. Version 4.0 stays 4.0 in both families.
    const struct {
        DWORD major, minor;
        bool nineX;
        DWORD shellMajor, shellMinor;
    } cases[] = {{6, 1, false, 6, 1}, {6, 0, false, 6, 0}, {5, 1, false, 6, 0}, {5, 0, false, 5, 0},
                 {4, 90, true, 4, 72}, {4, 10, true, 4, 72}, {4, 0, true, 4, 0}, {4, 0, false, 4, 0},
                 {6, 2, false, 6, 2}};
    for (const auto& c : cases) {
        PlatformSetWindowsVersion(c.major, c.minor, 1000, VER_NT_WORKSTATION, nullptr, PROCESSOR_ARCHITECTURE_INTEL);
        // Comes after the version is set, the order these setters are used in throughout, since a
        // new version resets part of what this call sets.
        if (c.nineX) PlatformSetWindowsPlatform(VER_PLATFORM_WIN32_WINDOWS, FALSE);
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        ASSERT_EQ(call(&info), S_OK);
        EXPECT_EQ(info.dwMajorVersion * 100 + info.dwMinorVersion, c.shellMajor * 100 + c.shellMinor)
            << c.major << "." << c.minor;
    }
    DLLVERSIONINFO wrong = {};
    // As with the version records, the size field identifies the structure, and one that does not
    // match is refused.
    wrong.cbSize = 8;
    EXPECT_EQ(call(&wrong), E_INVALIDARG);
    FreeLibrary(shell);

    // Starts as TRUE so that the FALSE expected below must have been written by the call.
    BOOL wow64 = TRUE;
    // The name is given in capitals and without an extension; the lookup ignores case and supplies
    // ".dll" itself.
    HMODULE kernel = GetModuleHandleW(u"KERNEL32");
    ASSERT_NE(kernel, nullptr) << "the base library is always loaded";
    auto isWow64 = reinterpret_cast<BOOL (*)(HANDLE, BOOL*)>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
    ASSERT_NE(isWow64, nullptr);
    EXPECT_TRUE(isWow64(GetCurrentProcess(), &wow64));
    EXPECT_FALSE(wow64);
}

// Writes the default value of HKCR\path.
void SetClassesDefault(const char16_t* path, const std::u16string& value) {
    // A null value name stands for the key's default value. The size is in bytes and includes the
    // terminator, so "txtfile" is stored as 16 bytes.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

TEST_F(VersionTest, AssociationsFromTheRegistrysClasses) {
    WCHAR out[64] = {};
    DWORD size = 64;
    // Asked before any class is written, since the lines below create the very association that
    // must be absent here.
    EXPECT_EQ(AssocQueryStringW(0, ASSOCSTR_EXECUTABLE, u"http", u"open", out, &size),
              HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION));
    SetClassesDefault(u"http\\shell\\open\\command", u"\"C:\\Program Files\\Web\\web.exe\" -url \"%1\"");
    SetClassesDefault(u".txt", u"txtfile");
    SetClassesDefault(u"txtfile\\shell\\open\\command", u"C:\\Windows\\notepad.exe %1");
    // A protocol such as http holds its command directly, while .txt names a class, txtfile, whose
    // command is used. The program is cut from the command line: the text between the quotes if it
    // is quoted, otherwise up to the first space. The verb is left null in this loop, and the open
    // command still answers.
    const struct {
        const char16_t* assoc;
        ASSOCSTR what;
        const char16_t* answer;
    } cases[] = {{u"http", ASSOCSTR_EXECUTABLE, u"C:\\Program Files\\Web\\web.exe"},
                 {u"HTTP", ASSOCSTR_COMMAND, u"\"C:\\Program Files\\Web\\web.exe\" -url \"%1\""},
                 {u".txt", ASSOCSTR_EXECUTABLE, u"C:\\Windows\\notepad.exe"}};
    for (const auto& c : cases) {
        // The size goes in as the buffer's capacity and comes out as the length with the
        // terminator, so it must be set again for each row.
        size = 64;
        ASSERT_EQ(AssocQueryStringW(0, c.what, c.assoc, nullptr, out, &size), S_OK) << std::u16string(c.assoc).size();
        EXPECT_EQ(std::u16string(out), c.answer);
        EXPECT_EQ(size, std::u16string(c.answer).size() + 1);
    }
    // The program's path has 28 characters, so 29 are needed. A buffer that is too small gives
    // E_POINTER and no buffer at all gives S_FALSE; the first also stores the size needed.
    size = 5;
    EXPECT_EQ(AssocQueryStringW(0, ASSOCSTR_EXECUTABLE, u"http", nullptr, out, &size), E_POINTER);
    EXPECT_EQ(size, 29u);
    EXPECT_EQ(AssocQueryStringW(0, ASSOCSTR_EXECUTABLE, u"http", nullptr, nullptr, &size), S_FALSE);
    EXPECT_EQ(AssocQueryStringW(0, 3, u"http", nullptr, out, &size), E_INVALIDARG);

    HMODULE shlwapi = LoadLibraryW(u"SHLWAPI.DLL");
    EXPECT_NE(GetProcAddress(shlwapi, "AssocQueryStringW"), nullptr);
    FreeLibrary(shlwapi);
}

TEST_F(VersionTest, FileVersionBlocksKeptByPath) {
    // Starts at 7 to show that the call sets it to 0 even when the file has no version block.
    DWORD handle = 7;
    EXPECT_EQ(GetFileVersionInfoSizeW(u"C:\\Web\\web.exe", &handle), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(handle, 0u);
    const PlatformVersionString strings[] = {{u"FileDescription", u"Web Browser"}, {u"ProductVersion", u"8.0.7601"}};
    // The file need not exist, as the block is kept under its path. 0x00080000 is version 8.0, and
    // 0x1DB1 in the next number is 7601, matching the text in the strings.
    PlatformRegisterFileVersionInfo(u"C:\\Web\\web.exe", 0x00080000, 0x1DB10000, 0x0409, 1200, strings, 2);

    // The same path with other slashes and letter case must find the block.
    const DWORD size = GetFileVersionInfoSizeW(u"c:/web/WEB.EXE", &handle);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    // One byte too few is refused whole, so no partly filled block is handed out.
    EXPECT_FALSE(GetFileVersionInfoW(u"C:\\Web\\web.exe", 0, size - 1, &block[0]));
    ASSERT_TRUE(GetFileVersionInfoW(u"C:\\Web\\web.exe", 0, size, &block[0]));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwFileVersionLS, 0x1DB10000u);
    // The table's name is the language and the code page in hex: 0409, then 04b0, which is 1200.
    // The value returned points into the block, so the block must outlive it. Its length counts
    // characters with the terminator, 11 + 1 for "Web Browser".
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\FileDescription", &value, &length));
    EXPECT_EQ(std::u16string(static_cast<WCHAR*>(value)), u"Web Browser");
    EXPECT_EQ(length, 12u);
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\productversion", &value, &length));
    EXPECT_EQ(std::u16string(static_cast<WCHAR*>(value)), u"8.0.7601");
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
    // The language is in the low word and the code page in the high word, the reverse of their
    // order in the table's name.
    EXPECT_EQ(*static_cast<DWORD*>(value), 0x04B00409u);
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\000004b0\\FileDescription", &value, &length));
    EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\Comments", &value, &length));

    // A block cut short or with a length past its end reads nothing.
    std::string cut = block;
    // The first two bytes hold the block's total length, low byte first. Setting it to 32 ends the
    // block before its strings, although the memory behind it is still filled.
    cut[0] = static_cast<char>(0x20);
    cut[1] = 0;
    EXPECT_FALSE(VerQueryValueW(cut.data(), u"\\StringFileInfo\\040904b0\\FileDescription", &value, &length));
}

TEST_F(VersionTest, TheCommandLineStartsWithTheProgram) {
    WCHAR program[4096] = {};
    GetModuleFileNameW(nullptr, program, 4096);
    const std::u16string line = GetCommandLineW();
    // Only the start is compared, because the arguments depend on how the test program was
    // started.
    EXPECT_EQ(line.compare(0, std::u16string(program).size(), program), 0);
    // Then this process's own arguments, however many it was started with (none too).
    std::vector<std::u16string> expected{program};
    const std::vector<std::string> argv = testing::internal::GetArgvs();
    // Begins at 1 because entry 0 is the program, already placed from GetModuleFileNameW. Each
    // byte is widened to one UTF-16 unit, which is right for ASCII arguments only.
    for (size_t i = 1; i < argv.size(); ++i) expected.emplace_back(argv[i].begin(), argv[i].end());
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(std::vector<std::u16string>(split, split + count), expected);
    // The array and the strings it points to share one allocation, so a single LocalFree releases
    // them after the comparison has copied them.
    LocalFree(split);
}

TEST_F(VersionTest, CommandLinesSplitByTheArgumentRules) {
    // In the first row the quotes open inside an argument and keep its space, and \" stands for a
    // quote itself, so /SRNU="a\" b" becomes /SRNU=a" b. In the second, two backslashes before a
    // quote give one backslash and the quote still closes, and "" is an empty argument, not
    // nothing.
    const struct {
        const char16_t* line;
        const char16_t* arguments;  // after the program's name
        std::vector<std::u16string> split;
    } cases[] = {
        {u"\"C:\\Program Files\\enrolapp.exe\" /SRNU=\"a\\\" b\" x", u"/SRNU=\"a\\\" b\" x",
         {u"C:\\Program Files\\enrolapp.exe", u"/SRNU=a\" b", u"x"}},
        {u"prog.exe \t \"C:\\dir\\\\\" \"\"", u"\"C:\\dir\\\\\" \"\"", {u"prog.exe", u"C:\\dir\\", u""}},
        {u"prog.exe", u"", {u"prog.exe"}},
    };
    for (const auto& c : cases) {
        // This call returns the rest of the line unsplit, quotes and backslashes untouched, with
        // the blanks after the program skipped. A line with only the program gives an empty
        // string, not null.
        EXPECT_EQ(std::u16string(PathGetArgsW(c.line)), c.arguments);
        int count = 0;
        LPWSTR* arguments = CommandLineToArgvW(c.line, &count);
        ASSERT_NE(arguments, nullptr);
        EXPECT_EQ(std::vector<std::u16string>(arguments, arguments + count), c.split);
        LocalFree(arguments);
    }
}

TEST_F(VersionTest, CountryAndMeasurement) {
    WCHAR text[8] = {};
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, 8), 2);
    EXPECT_EQ(std::u16string(text), u"1");
    // Country 506 and measurement 0, the metric system. The longer code moves the returned size
    // from 2 to 4, and a buffer of 3 then fails for want of room for the terminator.
    PlatformSetUserLocale(506, 0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, nullptr, 0), 4);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, 8), 4);
    EXPECT_EQ(std::u16string(text), u"506");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, text, 8);
    EXPECT_EQ(std::u16string(text), u"0");
    // A kind of information the call does not know has an error of its own, distinct from the one
    // for a short buffer.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x1234, text, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    EXPECT_EQ(GetUserDefaultLangID(), GetUserDefaultUILanguage());
}

TEST_F(VersionTest, ClockFollowsTheUsersSetting) {
    WCHAR text[4] = {};
    // Read before the setting changes, so this answer is the locale's default; the count of 2 is
    // one digit and the terminator.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, text, 4), 2);
    EXPECT_EQ(std::u16string(text), u"0") << "the 12-hour clock of English (United States)";
    PlatformSetUserTwentyFourHourClock(true);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, text, 4);
    EXPECT_EQ(std::u16string(text), u"1");
}

}  // namespace

}  // namespace version_test
