// Install run as a child from a medium, alone and opened by Setup: its
// window shown and closed by the user, its start errors, and the menu
// opened by Setup.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/system/PlatformRecords.h"
#include "platform/process/WinProcess.h"
#include "platform/process/WinThread.h"
#include "tests/startup/StartupTestSupport.h"
#include "tests/support/Medium.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestSupport.h"

namespace startup_program_test {

namespace {

const std::u16string kInstallPath = u"Windows Utilities\\Installer64\\Install.exe";

// Links the program, writes the user's steps and returns the prepared run; nothing starts until
// the caller adds Run. The medium belongs to the caller and has to last as long as the run. The
// working folder is not the program's own, so the menu has to find its files by the program's
// path.
kqtest::ProgramRun FromMedium(const kqtest::Medium& medium, const std::string& steps) {
    const std::string linked = medium.Link(KQ_INSTALL, kInstallPath);
    kqtest::PutFile(u"C:\\user-script.txt", steps);
    return kqtest::ProgramRun(linked)
        .Folder(kqtest::MachineRoot())
        .Setting("KQ_SCREENSHOT_NAME", "Install")
        .Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\user-script.txt"))
        .Setting("KQ_USER_WAIT_SECONDS", "5");
}

std::vector<std::vector<std::u16string>> Records(const char* name) { return PlatformReadRecords(name); }

TEST(StartupProgramTest, ShowsTheMenuOfTheMediumAndEndsByItsExitButton) {
    const kqtest::Medium medium("startup");
    // The steps wait for the window by its title, take a picture and press button 2002, the one
    // that closes the menu.
    const kqtest::ProgramResult result =
        FromMedium(medium, "window Zelor Printer Software\ncapture menu\nclick 2002\n").Run();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.standardError;
    EXPECT_TRUE(Records("user-script").empty()) << "every step played";
    EXPECT_TRUE(Records("message-boxes").empty());
}

TEST(StartupProgramTest, AMissingDefinitionEndsTheStartWithItsMessage) {
    const kqtest::Medium medium("startup");
    medium.Drop(u"Windows Utilities\\Installer64\\StartupCore.xml");
    const kqtest::ProgramResult result = FromMedium(medium, "").Run();
    // A start that fails also ends with status 0, the same as a normal end, so only the message
    // box tells the two apart.
    EXPECT_EQ(result.status, 0) << result.standardError;
    const auto boxes = Records("message-boxes");
    ASSERT_EQ(boxes.size(), 1u);
    // Field 0 of a box record is the caption and field 1 the text; the text is compared at its
    // beginning only.
    EXPECT_EQ(boxes[0][0], u"Error");
    EXPECT_EQ(boxes[0][1].find(u"The startup utility could not parse the ZelorStartupCore.xml file."), 0u);
}

// Setup on the medium's root opens the menu, which the user closes.
TEST(StartupProgramTest, SetupOpensTheMenu) {
    const kqtest::Medium medium("startup");
    const std::string setup = medium.Link(KQ_SETUP, u"Setup.exe");
    medium.Link(KQ_INSTALL, kInstallPath);
    // A recorder copy stands in for the driver installer: had Setup or the menu started it, the
    // "programs" record at the end would not be empty.
    medium.Link(KQ_RECORDER, u"Windows Utilities\\Installer64\\ZDriverInstaller.exe");
    kqtest::PutFile(u"C:\\user-script.txt", "window Zelor Printer Software\ncapture opened-by-setup\nclick 2002\n");
    const kqtest::ProgramResult result = kqtest::ProgramRun(setup)
                                             .Folder(kqtest::LinuxPath(u"D:\\"))
                                             .Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\user-script.txt"))
                                             .Setting("KQ_SCREENSHOT_NAME", "Install")
                                             .Setting("KQ_USER_WAIT_SECONDS", "5")
                                             .Run();
    // 33 says that Setup opened a program by way of "autorun.inf"; it does not wait for the menu
    // to end.
    EXPECT_EQ(result.status, 33) << result.standardError;
    // The menu runs on after Setup has ended; it ends by the user's click.
    bool running = true;
    // Looks every 100 ms for at most 15 s and leaves the loop at the first look that finds no
    // Install.exe.
    for (int waited = 0; waited < 15000 && running; waited += 100) {
        Sleep(100);
        running = false;
        // A snapshot does not change after it is taken, so each look needs a new one, which is
        // closed again in the same round.
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W entry = {};
        // The process calls refuse an entry whose dwSize is not set.
        entry.dwSize = sizeof(entry);
        while (Process32NextW(snapshot, &entry)) running = running || std::u16string(entry.szExeFile) == u"Install.exe";
        CloseHandle(snapshot);
    }
    EXPECT_FALSE(running) << "the menu was closed by its user";
    // Read only after the wait, since the menu plays the user's steps while it runs on without
    // Setup.
    EXPECT_TRUE(Records("user-script").empty()) << "every step played";
    EXPECT_TRUE(Records("programs").empty()) << "the driver installer is not started by Setup";
}

}  // namespace

}  // namespace startup_program_test
