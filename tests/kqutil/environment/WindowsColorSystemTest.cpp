/*
 * Checks which default ICC profile WindowsColorSystem gives for a printer, per user and machine
 * wide, against a seeded table of associations. SetUp writes that table to a text file and loads
 * it into the test machine, and the tests then query by printer name, by printer handle and under
 * another user. One test lowers the Windows version, which TearDown puts back.
 */
#include "environment/WindowsColorSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include "environment/Printer.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "platform/files/WinVersion.h"

namespace windows_color_system_test {

namespace {

class ColorSystemProbe : public WindowsColorSystem {
public:
    using WindowsColorSystem::WindowsColorSystem;
    // A null library handle is how the tests tell that the color functions were not loaded.
    bool Loaded() const { return GetColorSystemLibrary() != nullptr; }
};

class WindowsColorSystemTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        envtest::EnvironmentTest::SetUp();
        const std::string path = kqtest::MachineRoot() + "/profiles.txt";
        // The section without a user is the machine-wide association, the second holds for alice
        // only. Tests expect Alice.icc before any identity change, so the base fixture has to
        // leave alice as the process user.
        std::ofstream(path, std::ios::binary) << "[colorprofile Office]\nprofile = Machine.icc\n\n"
                                                 "[colorprofile Office]\nuser = alice\nprofile = Alice.icc\n";
        DWORD line = 0;
        ASSERT_TRUE(PlatformSeedMachine(kqtest::W(path.c_str()).c_str(), &line)) << line;
    }
    void TearDown() override {
        // Runs even after a fatal assertion, so a lowered version does not reach the next test.
        PlatformResetWindowsVersion();
        envtest::EnvironmentTest::TearDown();
    }
};

TEST_F(WindowsColorSystemTest, ProfileIsAnsweredPerUserAndMachineWide) {
    ColorSystemProbe office(CZString(u"Office"));
    EXPECT_TRUE(office.Loaded());
    EXPECT_EQ(office.GetDefaultColorProfile(CPT_ICC, CPST_NONE, 0), CZString(u"Alice.icc"));
    EXPECT_EQ(office.WcsGetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE_SYSTEM_WIDE, CZString(u"Office"), CPT_ICC,
                                               CPST_NONE, 0),
              CZString(u"Machine.icc"));
    // Another user falls back to the machine's association.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"bob", nullptr, FALSE));
    EXPECT_EQ(office.GetDefaultColorProfile(CPT_ICC, CPST_NONE, 0), CZString(u"Machine.icc"));
    // No association, another profile type.
    EXPECT_TRUE(WindowsColorSystem(CZString(u"Lobby")).GetDefaultColorProfile(CPT_ICC, CPST_NONE, 0).IsEmpty());
    EXPECT_TRUE(office.GetDefaultColorProfile(CPT_DMP, CPST_NONE, 0).IsEmpty());
}

TEST_F(WindowsColorSystemTest, PrinterHandleNamesThePrinter) {
    Printer queue(CZString(u"Office"), false);
    // Only the handle is passed, so getting Alice.icc shows that the name Office was found through
    // it.
    WindowsColorSystem colour(queue.GetPrinterHandle(false));
    EXPECT_EQ(colour.GetDefaultColorProfile(CPT_ICC, CPST_PERCEPTUAL, 0), CZString(u"Alice.icc"));
}

TEST_F(WindowsColorSystemTest, BeforeVersionSixNothingIsLoaded) {
    // Set before the probe is built, so construction and lookup both run under version 5.1.
    PlatformSetWindowsVersion(5, 1, 2600, 1, nullptr, 9);
    ColorSystemProbe office(CZString(u"Office"));
    EXPECT_FALSE(office.Loaded());
    EXPECT_TRUE(office.GetDefaultColorProfile(CPT_ICC, CPST_NONE, 0).IsEmpty());
}

TEST_F(WindowsColorSystemTest, SeedRefusesAnUnknownQueueOrUser) {
    const std::string path = kqtest::MachineRoot() + "/bad-profiles.txt";
    // The third text names a known queue but has no profile line, which is refused as well.
    for (const char* text : {"[colorprofile Nowhere]\nprofile = x.icc\n",
                             "[colorprofile Office]\nuser = nobody\nprofile = x.icc\n",
                             "[colorprofile Office]\n"}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        EXPECT_FALSE(PlatformSeedMachine(kqtest::W(path.c_str()).c_str(), nullptr)) << text;
    }
}

}  // namespace

}  // namespace windows_color_system_test
