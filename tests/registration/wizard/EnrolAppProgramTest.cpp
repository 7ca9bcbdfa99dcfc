// The registration program run as the driver installer starts it, as a
// child process on the test's machine root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/PlatformRecords.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/system/WinLocale.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"
#include "platform/spooler/WinSpool.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ProgramRun.h"

namespace enrol_app_program_test {

namespace {

// Starts the registration program as a child process and judges it by what it leaves behind. A
// test prepares the machine root first (language, data file, reminder tasks, a script of user
// steps), then runs the program and reads its exit status, error text and records. In the
// user-script and user-waits records a row normally means trouble: a step that went wrong or a
// window nobody answered, and so it fails the test. The machine root keeps its state between runs
// of one test, which the tests for remembered data and for reminders depend on.
std::string Narrow(const std::vector<std::u16string>& row) {
    std::string text;
    for (const std::u16string& field : row) text += std::string(field.begin(), field.end()) + " | ";
    return text;
}

// The user's interface language, a machine setting the child reads.
void SetUserLanguage(DWORD language) {
    HKEY key = nullptr;
    // An ASSERT in a helper leaves the helper and not the test that called it, so the calling test
    // goes on even if the key could not be created.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_LOCALE_SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"UILanguage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&language), sizeof(language));
    RegCloseKey(key);
}

// The new user's data file.
const char16_t* const kNewUserDataFile = u"C:\\Users\\newuser\\AppData\\Roaming\\Pelmartech\\Tamrelon\\Tamrel.dat";

// Read in binary so that the bytes stay as stored. A missing file gives an empty string, and a
// search in it then fails the test with no special case.
std::string FileBytes(const std::u16string& path) {
    std::ifstream in(kqtest::LinuxPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the prepared run without starting it, so a test can add settings before it calls Run.
// The identity and the Windows version are fixed here, which lets the tests know the user's
// folders and the task's name beforehand.
kqtest::ProgramRun Enrolapp(std::vector<std::string> arguments, const std::string& shots = "enrolapp") {
    return kqtest::ProgramRun(KQ_ENROLAPP)
        .Arguments(std::move(arguments))
        .Setting("KQ_IDENTITY", "NEWPC\\newuser")
        .Setting("KQ_WINDOWS_VERSION", "6.1.7601 x64")
        .Setting("KQ_SCREENSHOT_NAME", shots);
}

// A new user's run as the installer starts it: the wizard in the user's
// language, the welcome page, the personal data refused once for the empty
// first name and then filled, the product page, back to the welcome page and
// Cancel; what was typed is in the data file for the next run.
TEST(EnrolAppProgramTest, ANewUserFillsThePagesAndCancels) {
    // The machine is set to German (0x0407) for both runs. Without an option the wizard follows
    // it; with FR the option must win over it.
    const struct {
        const char* language;  // the /language option, or null for the locale's
        const char* shots;
    } runs[] = {{nullptr, "de"}, {"FR", "fr"}};
    // The message-box record grows over both runs, so each run is checked for one box more than
    // before: 1 after the first, 2 after the second.
    size_t earlierBoxes = 0;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.shots);
        SetUserLanguage(0x0407);
        // With the data file left in place, the second run would find the first name filled in and
        // would not be refused.
        std::filesystem::remove(kqtest::LinuxPath(kNewUserDataFile));
        // Each step is a line of its own, so every piece must end with a line break or it would
        // run into the next. The first click on 1051 comes before any typing, to provoke the
        // refusal; the second must pass. The last step declines the reminder, so no task is left
        // behind.
        std::string steps = "window Zelor Product Registration\ncapture welcome-" + std::string(r.shots) + "\n";
        steps += "click 1021\n"                    // Next
                 "click 1051\n"                    // Next, the first name empty
                 // The page's edits among its captions, which share their id 1.
                 "type 1.3 Ann\ntype 1.5 Lee\ntype 1.7 ann@example.com\ntype 1.13 1 Main Street\n"
                 "type 1.18 Springfield\nchoose 1041 36\ntype 1.21 43004\n"
                 "capture personal-" + std::string(r.shots) + "\n"
                 "click 1051\n"
                 "capture product-" + std::string(r.shots) + "\n"
                 "click 1080\nclick 1050\nclick 1020\n"  // Back, Back, Cancel
                 "window Product Registration\nclick 3\n";  // Don't Remind Me
        // Written before the run, because the child reads its steps from this file through
        // KQ_USER_SCRIPT.
        kqtest::PutFile(u"C:\\script.txt", steps);
        std::vector<std::string> arguments = {"/Install", "/MODL=Zelor Quenta 300", "/PRTP=Zelor", "/SERV=1",
                                              "/OSYS=Windows 7"};
        if (r.language != nullptr) arguments.push_back(std::string("/language=") + r.language);
        const kqtest::ProgramResult result = Enrolapp(arguments, std::string("enrolapp-") + r.shots)
                                                 .Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\script.txt"))
                                                 .Setting("KQ_USER_WAIT_SECONDS", "5")
                                                 .Run();
        // Checked first, since the exit status of a run that was stopped for taking too long says
        // nothing.
        ASSERT_FALSE(result.timedOut) << result.standardError;
        EXPECT_EQ(result.status, 0) << result.standardError;
        for (const auto& row : PlatformReadRecords("user-script")) ADD_FAILURE() << "step " << Narrow(row);
        for (const auto& row : PlatformReadRecords("user-waits")) ADD_FAILURE() << "left waiting in " << Narrow(row);
        const std::vector<std::vector<std::u16string>> boxes = PlatformReadRecords("message-boxes");
        ASSERT_EQ(boxes.size(), earlierBoxes + 1) << "refused once";
        // Fields 0 and 1 of a row are the box's title and text. They are in English in both runs.
        EXPECT_EQ(boxes.back()[0], u"Required");
        EXPECT_EQ(boxes.back()[1], u"Please enter your First Name.");
        earlierBoxes = boxes.size();
        const std::string data = FileBytes(kNewUserDataFile);
        EXPECT_NE(data.find(std::string("\x01\x00\x0b\x00" "FNAMAnn")), std::string::npos) << "remembered";
        // The postcode was typed after the refusal, so finding it shows that the data is kept
        // although the user cancelled.
        EXPECT_NE(data.find("43004"), std::string::npos);
    }
}

// The second run of the same user finds the personal page filled from the
// data file: Next passes it without a word typed.
// Started with nothing on an empty machine root, it shows its welcome page
// (a manual registration); left unanswered, it ends saying so in one line.
TEST(EnrolAppProgramTest, LeftUnansweredItEndsSayingWhyInOneLine) {
    // No user script is given, so nobody answers the welcome page and the wait of 2 seconds runs
    // out.
    const kqtest::ProgramResult result =
        Enrolapp({}, "enrolapp-unanswered").Setting("KQ_USER_WAIT_SECONDS", "2").Run();
    ASSERT_FALSE(result.timedOut) << result.standardError;
    EXPECT_EQ(result.status, 3) << result.standardError;
    // The message repeats the window's title, the seconds and the exit status, so it must change
    // together with the setting and the status checked above. It is searched for and not compared
    // whole, as other output may surround it.
    const std::string said = "kqplatform: no one answered \"Zelor Product Registration\" for 2 s "
                             "(KQ_USER_WAIT_SECONDS), so the program ends (3)\n";
    EXPECT_NE(result.standardError.find(said), std::string::npos) << result.standardError;
    // Here one row is the expected result: the single window that was left waiting.
    EXPECT_EQ(PlatformReadRecords("user-waits").size(), 1u);
}

TEST(EnrolAppProgramTest, ASecondRunFindsThePagesFilled) {
    SetUserLanguage(0x0409);
    // Removed once, before both runs, because the second has to find the file that the first
    // wrote.
    std::filesystem::remove(kqtest::LinuxPath(kNewUserDataFile));
    const std::vector<std::string> arguments = {"/Install", "/MODL=Zelor Quenta 300", "/PRTP=Zelor", "/SERV=1",
                                                "/OSYS=Windows 7"};
    // The first script types the personal data and the second types nothing. In the second, the
    // click on 1051 gets past the required fields only if the values came back from the data file;
    // otherwise a message box would be recorded.
    const std::string steps[] = {
        "window Zelor Product Registration\nclick 1021\n"
        "type 1.3 Ann\ntype 1.5 Lee\ntype 1.7 ann@example.com\ntype 1.13 1 Main Street\n"
        "type 1.18 Springfield\nchoose 1041 36\ntype 1.21 43004\n"
        "click 1051\nclick 1080\nclick 1050\nclick 1020\nwindow Product Registration\nclick 3\n",
        "window Zelor Product Registration\nclick 1021\ncapture personal-remembered\n"
        "click 1051\ncapture product-remembered\nclick 1080\nclick 1050\nclick 1020\n"
        "window Product Registration\nclick 3\n",
    };
    for (const std::string& run : steps) {
        kqtest::PutFile(u"C:\\script.txt", run);
        const kqtest::ProgramResult result = Enrolapp(arguments, "enrolapp-remembered")
                                                 .Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\script.txt"))
                                                 .Setting("KQ_USER_WAIT_SECONDS", "5")
                                                 .Run();
        ASSERT_FALSE(result.timedOut) << result.standardError;
        EXPECT_EQ(result.status, 0) << result.standardError;
        for (const auto& row : PlatformReadRecords("user-script")) ADD_FAILURE() << "step " << Narrow(row);
        for (const auto& row : PlatformReadRecords("user-waits")) ADD_FAILURE() << "left waiting in " << Narrow(row);
    }
    // Covers both runs, since the record is read after the loop.
    EXPECT_TRUE(PlatformReadRecords("message-boxes").empty()) << "no required field was empty";
}

TEST(EnrolAppProgramTest, TheFrameworksSwitchesEndItBeforeAnyScript) {
    // No user script is set, so a wizard opened here would find no one to close it. Status 0
    // without a timeout shows that the program ended by itself.
    const kqtest::ProgramResult result = Enrolapp({"/Register", "/language=FR"}).Run();
    ASSERT_FALSE(result.timedOut) << result.standardError;
    EXPECT_EQ(result.status, 0) << result.standardError;
    EXPECT_TRUE(PlatformReadRecords("message-boxes").empty());
}

}  // namespace

namespace {

// The product key below the user's Tamrelon key that holds "RemindTime".
HKEY FindRemindKey(HKEY parent) {
    DWORD size = 0;
    // Asking with no data buffer is enough to learn whether the value exists. If it does, the key
    // passed in is itself the answer.
    if (RegQueryValueExW(parent, u"RemindTime", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) return parent;
    // Has no end condition of its own: the loop leaves through the return below when there are no
    // more subkeys.
    for (DWORD i = 0;; ++i) {
        WCHAR name[256];
        // Set again for every subkey, because RegEnumKeyExW takes the buffer's size here and
        // overwrites it with the length of the name. Kept outside the loop, a short name would
        // make the next longer one fail.
        DWORD length = 256;
        if (RegEnumKeyExW(parent, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return nullptr;
        HKEY child = nullptr;
        // A subkey that cannot be opened is passed over, and the search goes on with the next.
        if (RegOpenKeyExW(parent, name, 0, KEY_ALL_ACCESS, &child) != ERROR_SUCCESS) continue;
        HKEY found = FindRemindKey(child);
        if (found != nullptr) {
            // The handle returned stays open and is the caller's to close. If the value was found
            // deeper down, this level's handle is only a step on the way and is closed; if `found`
            // is `child` itself, closing it would hand back a dead handle.
            if (found != child) RegCloseKey(child);
            return found;
        }
        RegCloseKey(child);
    }
}

// Leaving with "Remind Me in 14 Days" schedules the task; a reminder start
// before the due time ends at once, after it shows the wizard.
TEST(EnrolAppProgramTest, ARemindedUserComesBackWhenTheReminderIsDue) {
    SetUserLanguage(0x0409);
    // Tasks left by another test would spoil the count of one below.
    std::filesystem::remove_all(kqtest::MachineRoot() + "/tasks");
    // Control 1020 is the wizard's Cancel. It opens the dialog in which 4 means to be reminded and
    // 3 not to be.
    kqtest::PutFile(u"C:\\script.txt",
                    "window Zelor Product Registration\nclick 1020\nwindow Product Registration\n"
                    "capture cancel-dialog\nclick 4\n");
    const std::vector<std::string> arguments = {"/Install", "/MODL=Zelor Quenta 300", "/PRTP=Zelor", "/SERV=1",
                                                "/OSYS=Windows 7"};
    kqtest::ProgramResult result = Enrolapp(arguments, "enrolapp-remind")
                                       .Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\script.txt"))
                                       .Setting("KQ_USER_WAIT_SECONDS", "5")
                                       .Run();
    ASSERT_FALSE(result.timedOut) << result.standardError;
    EXPECT_EQ(result.status, 0) << result.standardError;
    for (const auto& row : PlatformReadRecords("user-script")) ADD_FAILURE() << "step " << Narrow(row);
    for (const auto& row : PlatformReadRecords("user-waits")) ADD_FAILURE() << "left waiting in " << Narrow(row);
    const std::vector<PlatformScheduledTask> tasks = PlatformScheduledTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].folder, u"\\Pelmartech");
    const std::u16string name = tasks[0].name;
    EXPECT_EQ(name, u"Zelor Registration (newuser)");
    // The task must start the program with the options of the first run, so that the reminder
    // concerns the same product. The values are quoted because one holds spaces. /language is ENU
    // from the machine setting 0x0409, and /PRNM is added although the first run did not pass it.
    EXPECT_EQ(tasks[0].fields.at("action1.arguments"),
              u"/remind /language=ENU /MODL=\"Zelor Quenta 300\" /PRTP=\"Zelor\" /SERV=\"1\" /OSYS=\"Windows 7\" "
              u"/PRNM=\"Zelor\"");

    // The task's start, before the due time: no window at all.
    const std::vector<std::string> reminded = {"/remind", "/language=ENU", "/MODL=Zelor Quenta 300", "/PRTP=Zelor",
                                               "/SERV=1", "/OSYS=Windows 7", "/PRNM=Zelor"};
    // Runs without a script, so a window that opened by mistake would wait 2 seconds and leave a
    // row in user-waits. That is how the absence of a window is checked.
    result = Enrolapp(reminded, "enrolapp-remind-early").Setting("KQ_USER_WAIT_SECONDS", "2").Run();
    ASSERT_FALSE(result.timedOut) << result.standardError;
    EXPECT_EQ(result.status, 0) << result.standardError;
    for (const auto& row : PlatformReadRecords("user-waits")) ADD_FAILURE() << "a window showed: " << Narrow(row);

    // The time moved back: the wizard shows; Don't Remind Me removes the task.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"newuser", u"NEWPC", FALSE));
    HKEY tamrelon = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Pelmartech\\Tamrelon", 0, KEY_ALL_ACCESS, &tamrelon),
              ERROR_SUCCESS);
    // The search starts at the parent key because the test does not know the name of the product's
    // own key.
    HKEY product = FindRemindKey(tamrelon);
    ASSERT_NE(product, nullptr);
    // A time of 1 lies far before the present, so the reminder is due without the test waiting 14
    // days. It is stored as a 64-bit number, the form in which the reminder time is kept.
    const uint64_t past = 1;
    RegSetValueExW(product, u"RemindTime", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&past), sizeof past);
    // The search may return the key it was given. Closing only a different one keeps `tamrelon`
    // from being closed twice.
    if (product != tamrelon) RegCloseKey(product);
    RegCloseKey(tamrelon);
    PlatformSetProcessIdentity(nullptr, nullptr, FALSE);
    // Replaces the steps of the first run. The wizard must appear this time, or these steps would
    // find no window.
    kqtest::PutFile(u"C:\\script.txt",
                    "window Zelor Product Registration\nclick 1020\nwindow Product Registration\nclick 3\n");
    result = Enrolapp(reminded, "enrolapp-remind-due")
                 .Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\script.txt"))
                 .Setting("KQ_USER_WAIT_SECONDS", "5")
                 .Run();
    ASSERT_FALSE(result.timedOut) << result.standardError;
    EXPECT_EQ(result.status, 0) << result.standardError;
    for (const auto& row : PlatformReadRecords("user-script")) ADD_FAILURE() << "step " << Narrow(row);
    for (const auto& row : PlatformReadRecords("user-waits")) ADD_FAILURE() << "left waiting in " << Narrow(row);
    // Declining the reminder has to take away the task of the first run as well.
    EXPECT_TRUE(PlatformScheduledTasks().empty());
}

// The printed fax form end to end: the program with a page script that
// offers it, its user typing the name, answering the print dialog with the
// queue "Forms" and submitting; the form is printed on that queue and the
// program ends on its success.
TEST(EnrolAppProgramTest, TheUserPrintsTheFaxFormOnTheQueueHeChooses) {
    // The printed form is a PDF, and its text can be checked only with this tool.
    KQ_REQUIRE_TOOL("pdftotext");
    const std::string machine = kqtest::MachineRoot() + "/machine.ini";
    // The stream is a temporary, so the file is closed at the end of this statement, before
    // PlatformSeedMachine reads it. The queue named Forms is the one the user picks later.
    std::ofstream(machine, std::ios::binary)
        << "[driver Zelor Universal]\ndriver = unidrv.dll\n\n[printer Forms]\ndriver = Zelor Universal\nport = LPT1:\n";
    DWORD line = 0;
    // `line` tells where in the file the seeding stopped, for the failure message.
    ASSERT_TRUE(PlatformSeedMachine(kqtest::W(machine.c_str()).c_str(), &line)) << "line " << line;
    // The group for ;MTH has no size and holds a single choice, the fax form, so submitting leads
    // to the print dialog. REGSUCCESSPAGE QUIT makes the program end after success, which lets the
    // run finish without a further click.
    kqtest::PutFile(u"C:\\pages.txt",
                    ">WIND -REG 0 0 440 340 0 Print Registration\r\n"
                    ">SETHEADER PROD PRNT\r\n>SETHEADER MFGR Zelor\r\n"
                    ">REGSUCCESSPAGE QUIT\r\n"
                    ">PAGE -REG 0 0 440 310 1 Print Registration\r\n"
                    ">GROUP ;MTH 0 0 0 0 1070 0x105\r\n"
                    "  >RADIOBUTTON ;FMR 0 0 10 10 1071 0 0 Fax form\r\n"
                    ">ENDGROUP\r\n"
                    ">EDIT LNAM 20 60 200 22 _\r\n"
                    ">CAPTION -LBL 20 36 200 20 Last name:\r\n"
                    ">PUSHBUTTON -SUB 300 270 80 24 1081 824 8 Submit\r\n"
                    ">END\r\n");
    // The answer for the print dialog stands before the click that opens the dialog, so it is
    // ready when the dialog appears.
    kqtest::PutFile(u"C:\\script.txt",
                    "window Print Registration\ntype 1 Smith\ncapture print-page\nprint Forms\nclick 1081\n");
    // Built in full here, because the Enrolapp helper starts another program. This one takes its
    // pages from the file named in KQ_WIZARD_PAGES.
    const kqtest::ProgramResult result = kqtest::ProgramRun(KQ_WIZARD_PAGES_PROGRAM)
                                             .Arguments({"/language=EN"})
                                             .Setting("KQ_IDENTITY", "NEWPC\\newuser")
                                             .Setting("KQ_WINDOWS_VERSION", "6.1.7601 x64")
                                             .Setting("KQ_SCREENSHOT_NAME", "enrolapp-print")
                                             .Setting("KQ_WIZARD_PAGES", kqtest::LinuxPath(u"C:\\pages.txt"))
                                             .Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\script.txt"))
                                             .Setting("KQ_USER_WAIT_SECONDS", "5")
                                             .Run();
    ASSERT_FALSE(result.timedOut) << result.standardError;
    EXPECT_EQ(result.status, 0) << result.standardError;
    for (const auto& row : PlatformReadRecords("user-script")) ADD_FAILURE() << "step " << Narrow(row);
    for (const auto& row : PlatformReadRecords("user-waits")) ADD_FAILURE() << "left waiting in " << Narrow(row);
    for (const auto& row : PlatformReadRecords("message-boxes")) ADD_FAILURE() << "box " << Narrow(row);
    std::vector<std::string> printed;
    std::error_code error;
    const std::string spool = kqtest::LinuxPath(u"C:\\WINDOWS\\system32\\spool\\PRINTERS");
    // The overloads with an error code do not throw. If the spool folder does not exist, the loop
    // is not entered and the count below fails the test with a clear message. Files that are not
    // PDFs are passed over.
    for (auto it = std::filesystem::recursive_directory_iterator(spool, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().extension() == ".pdf") printed.push_back(it->path().string());
    }
    ASSERT_EQ(printed.size(), 1u) << "one form, on the queue chosen";
    // The queue's name is part of the file's path, which shows that the form went to the queue
    // chosen in the dialog.
    EXPECT_NE(printed[0].find("Forms"), std::string::npos) << printed[0];
    std::string text;
    // The quotes keep a path with spaces in one piece, and the final dash sends the text to
    // standard output, where it is caught in `text`.
    kqtest::RunCommand("pdftotext -raw '" + printed[0] + "' -", &text);
    // The form prints the field's tag next to the value, so this finds the name typed on the page
    // and not just any text.
    EXPECT_NE(text.find("<LNAM> Smith"), std::string::npos) << text;
    EXPECT_NE(text.find("Receiving is automated"), std::string::npos) << text;
}

}  // namespace

}  // namespace enrol_app_program_test
