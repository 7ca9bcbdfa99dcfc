// The user's nation (GetUserGeoID, GetGeoInfoW, also by name from
// "kernel32.dll") and the wide profile reads over the ANSI engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinGeo.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinProfile.h"
#include "platform/registry/WinRegistry.h"

namespace geo_and_wide_profile_test {

namespace {

// Writes a nation into the registry and checks that the geo calls follow it, then writes an ANSI
// ini file and reads it back through the wide profile calls. The nation goes through the machine's
// registry, so the check of the default has to run before SetNation stores a value. GeoText and
// Items turn raw buffers into strings and vectors that the expectations can compare.
void SetNation(DWORD nation) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_GEO_SETTINGS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Nation", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nation), sizeof nation);
    RegCloseKey(key);
}

std::u16string GeoText(GEOID id, GEOTYPE type) {
    WCHAR text[64] = {};
    return GetGeoInfoW(id, type, text, 64, 0) > 0 ? std::u16string(text) : u"<none>";
}

TEST(GeoTest, TheNationIsAMachineSetting) {
    EXPECT_EQ(GetUserGeoID(GEOCLASS_NATION), 244) << "the United States without a setting";
    EXPECT_EQ(GetUserGeoID(0), GEOID_NOT_AVAILABLE);
    SetNation(94);
    EXPECT_EQ(GetUserGeoID(GEOCLASS_NATION), 94);
    EXPECT_EQ(GeoText(94, GEO_ISO3), u"DEU");
    EXPECT_EQ(GeoText(94, GEO_ISO2), u"DE");
    EXPECT_EQ(GeoText(94, GEO_FRIENDLYNAME), u"Germany");
    EXPECT_EQ(GeoText(12345, GEO_ISO3), u"<none>");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GeoText(94, 99), u"<none>");
    // A null buffer of size 0 asks for the size needed: 14 characters plus the terminator give 15.
    EXPECT_EQ(GetGeoInfoW(242, GEO_FRIENDLYNAME, nullptr, 0, 0), 15) << "United Kingdom and its terminator";
    WCHAR small[3];
    // "DEU" needs four units with its terminator, so three are refused instead of being cut.
    EXPECT_EQ(GetGeoInfoW(94, GEO_ISO3, small, 3, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    HMODULE kernel = LoadLibraryW(u"kernel32.dll");
    ASSERT_NE(kernel, nullptr);
    // The pointer found by name must be the very function linked here, not a second copy or a
    // wrapper.
    EXPECT_EQ(GetProcAddress(kernel, "GetUserGeoID"),
              reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&GetUserGeoID)));
    EXPECT_EQ(GetProcAddress(kernel, "GetGeoInfoW"), reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&GetGeoInfoW)));
    FreeLibrary(kernel);
}

std::vector<std::u16string> Items(const WCHAR* list) {
    std::vector<std::u16string> items;
    // The list is a run of terminated strings closed by an empty one. Each step skips a string and
    // its terminator, and an empty list gives an empty vector.
    for (const WCHAR* p = list; *p != 0; p += std::char_traits<char16_t>::length(p) + 1) items.push_back(p);
    return items;
}

TEST(WideProfileTest, ReadsThroughTheAnsiCodePage) {
    WCHAR folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    const std::u16string path = std::u16string(folder) + u"\\wide.ini";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The bytes 0xE9 and 0xEB stand for é and ë in the ANSI code page. The blanks around the value
    // and after it are there to test trimming.
    const char text[] = "[Caf\xe9]\r\nName = Zo\xeb \r\nTwo=2\r\n[Other]\r\n";
    DWORD written = 0;
    WriteFile(file, text, sizeof text - 1, &written, nullptr);
    CloseHandle(file);

    WCHAR buffer[64] = {};
    // The bare file name is looked up in the Windows directory, where the file was just written.
    // The key matches without regard to case.
    EXPECT_EQ(GetPrivateProfileStringW(u"Café", u"name", u"x", buffer, 64, u"wide.ini"), 3u);
    EXPECT_EQ(std::u16string(buffer), u"Zoë");
    EXPECT_EQ(GetPrivateProfileStringW(u"Café", u"none", u"fall back ", buffer, 64, path.c_str()), 9u);
    EXPECT_EQ(std::u16string(buffer), u"fall back");
    // A size of 3 leaves room for two characters and the terminator, so here the value is cut and
    // 2 is returned.
    EXPECT_EQ(GetPrivateProfileStringW(u"Café", u"Name", nullptr, buffer, 3, u"wide.ini"), 2u);
    EXPECT_EQ(std::u16string(buffer), u"Zo");
    // A null key lists the key names. The count includes each name's terminator but not the
    // closing one: 5 for "Name" and 4 for "Two" make 9.
    EXPECT_EQ(GetPrivateProfileStringW(u"Café", nullptr, nullptr, buffer, 64, u"wide.ini"), 9u);
    EXPECT_EQ(Items(buffer), (std::vector<std::u16string>{u"Name", u"Two"}));
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 64, u"wide.ini"), 11u);
    EXPECT_EQ(Items(buffer), (std::vector<std::u16string>{u"Café", u"Other"}));
    EXPECT_EQ(GetPrivateProfileSectionW(u"café", buffer, 64, u"wide.ini"), 17u);
    EXPECT_EQ(Items(buffer), (std::vector<std::u16string>{u"Name = Zoë", u"Two=2"}));
    // The first item needs 11 units and does not fit in 8, so no part of it is delivered. The
    // result is still the size less 2.
    EXPECT_EQ(GetPrivateProfileSectionW(u"Café", buffer, 8, u"wide.ini"), 6u) << "only whole items";
    EXPECT_EQ(Items(buffer), std::vector<std::u16string>{});
}

}  // namespace

}  // namespace geo_and_wide_profile_test
