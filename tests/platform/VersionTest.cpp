#include <gtest/gtest.h>

#include <string>
#include "platform/WinError.h"
#include "platform/WinLocale.h"
#include "platform/WinThread.h"
#include "platform/WinVersion.h"

namespace {

class VersionTest : public ::testing::Test {
protected:
    void TearDown() override {
        PlatformResetWindowsVersion();
        PlatformSetUserLocale(1, 1);
    }
};

TEST_F(VersionTest, VersionRecordsByTheirSize) {
    OSVERSIONINFOEXW extended = {};
    extended.dwOSVersionInfoSize = sizeof(extended);
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&extended)));
    EXPECT_EQ(extended.dwMajorVersion, 6u);
    EXPECT_EQ(extended.dwMinorVersion, 1u);
    EXPECT_EQ(extended.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(extended.wProductType, VER_NT_WORKSTATION);

    PlatformSetWindowsVersion(5, 2, 3790, VER_NT_SERVER, u"Service Pack 2", PROCESSOR_ARCHITECTURE_INTEL);
    OSVERSIONINFOW plain = {};
    plain.dwOSVersionInfoSize = sizeof(plain);
    ASSERT_TRUE(GetVersionExW(&plain));
    EXPECT_EQ(plain.dwBuildNumber, 3790u);
    EXPECT_EQ(std::u16string(plain.szCSDVersion), u"Service Pack 2");
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL);

    plain.dwOSVersionInfoSize = 7;
    EXPECT_FALSE(GetVersionExW(&plain));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(VersionTest, TheCommandLineStartsWithTheProgram) {
    WCHAR program[4096] = {};
    GetModuleFileNameW(nullptr, program, 4096);
    const std::u16string line = GetCommandLineW();
    EXPECT_EQ(line.compare(0, std::u16string(program).size(), program), 0);
    EXPECT_NE(line.find(u"--gtest"), std::u16string::npos);
}

TEST_F(VersionTest, CountryAndMeasurement) {
    WCHAR text[8] = {};
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, 8), 2);
    EXPECT_EQ(std::u16string(text), u"1");
    PlatformSetUserLocale(506, 0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, nullptr, 0), 4);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, 8), 4);
    EXPECT_EQ(std::u16string(text), u"506");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, text, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, text, 8);
    EXPECT_EQ(std::u16string(text), u"0");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x1234, text, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    EXPECT_EQ(GetUserDefaultLangID(), GetUserDefaultUILanguage());
}

TEST_F(VersionTest, ClockFollowsTheUsersSetting) {
    WCHAR text[4] = {};
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, text, 4), 2);
    EXPECT_EQ(std::u16string(text), u"0") << "the 12-hour clock of English (United States)";
    PlatformSetUserTwentyFourHourClock(true);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, text, 4);
    EXPECT_EQ(std::u16string(text), u"1");
}

}  // namespace
