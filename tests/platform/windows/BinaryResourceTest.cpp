/*
 * Registers small byte blocks as resources of a module and finds them again by ordinal, by name
 * and by type. The lookups go through the usual chain of FindResourceW, SizeofResource,
 * LoadResource and LockResource, and the failing ones check which error is left behind. A last
 * test only looks for rundll32.exe in the machine root's System32 folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinResource.h"

namespace binary_resource_test {

namespace {
const unsigned char kBlob[] = {1, 2, 3, 4, 5};
// A made-up handle that serves purely as a key; the functions must not read memory through it.
HMODULE Module() { return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x77000000)); }
}  // namespace

TEST(BinaryResourceTest, FoundByOrdinalOrNameAndType) {
    PlatformRegisterResource(Module(), MAKEINTRESOURCEW(200), u"BINARY_DATA", kBlob, sizeof kBlob);
    PlatformRegisterResource(Module(), u"Logo", RT_RCDATA, kBlob + 1, 2);
    // "#200" is the text form of ordinal 200, and leading zeros do not change it. The type is
    // asked for in lower case, so letter case must not matter either.
    const LPCWSTR names[] = {MAKEINTRESOURCEW(200), u"#200", u"#0200"};
    for (LPCWSTR name : names) {
        HRSRC found = FindResourceW(Module(), name, u"binary_data");
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(SizeofResource(Module(), found), sizeof kBlob);
        EXPECT_EQ(LockResource(LoadResource(Module(), found)), static_cast<const void*>(kBlob));
    }
    // RT_RCDATA is ordinal 10, so the number finds what was registered under the constant.
    HRSRC logo = FindResourceW(Module(), u"LOGO", MAKEINTRESOURCEW(10));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(SizeofResource(Module(), logo), 2u);

    EXPECT_EQ(FindResourceW(Module(), MAKEINTRESOURCEW(201), u"BINARY_DATA"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // The error tells the cases apart: a known type without the name above, and here a type the
    // module does not have at all.
    EXPECT_EQ(FindResourceW(Module(), MAKEINTRESOURCEW(200), u"OTHER"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(200), u"BINARY_DATA"), nullptr);
    PlatformUnregisterResources(Module());
    EXPECT_EQ(FindResourceW(Module(), MAKEINTRESOURCEW(200), u"BINARY_DATA"), nullptr);
}

TEST(BinaryResourceTest, TheSystemFolderHoldsTheRundll32StandIn) {
    std::filesystem::path program =
        std::filesystem::path(PlatformMachineRoot()) / "drive_c" / "Windows" / "System32" / "rundll32.exe";
    EXPECT_TRUE(std::filesystem::exists(program));
}

}  // namespace binary_resource_test
