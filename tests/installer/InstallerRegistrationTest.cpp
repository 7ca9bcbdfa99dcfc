// The registration wizard's start and information forwarding:
// the command line as the recorder program receives it, by the system, the
// connection, the serial number read from an snmpd agent and the UI
// language; the forwarding sets against the agent; the real enrolapp.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "communications/commdll/CSNMPTransaction.h"
#include "installer/installer2/pages/InfoForwardingDlg.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/wizard/RegistrationStart.h"
#include "platform/system/PlatformRecords.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/files/WinVersion.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/Medium.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/SnmpPeers.h"

namespace installer_registration_test {

namespace {

using kqtest::W;

constexpr DWORD kWait = 5000;
const char kSerialOid[] = "1.3.6.1.4.1.32473.8.1.0";
const char kForwardTestOid[] = "1.3.6.1.4.1.32473.9.1.0";
const char kForwardNumberOid[] = "1.3.6.1.4.1.32473.9.2.0";
const char kForwardTextOid[] = "1.3.6.1.4.1.32473.9.3.0";
const char kReadOnlyOid[] = "1.3.6.1.4.1.32473.9.4.0";
const std::u16string kLanguages = u"D:\\Windows Utilities\\LanguageFiles\\";

// Runs body in a forked child (the system's type is computed once per
// process); its status.
int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int status = body();
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

ElementToInstall Element(int connection, const char16_t* address, int result = 1) {
    ElementToInstall element;
    element.connection = connection;
    element.address = CZString(address);
    element.result = result;
    element.modelInfo.registrationModel = CZString(u"Lobby 5");
    return element;
}

class InstallerRegistrationTest : public testing::Test {
protected:
    void SetUp() override {
        folder.Configuration("");
        module = folder.Load();
        // In-process the program's folder is the test's: the medium's
        // installer folder stands for it.
        module->pathVariables.Set(CZString(u"!INSTALLERDIR!"), CZString(kqtest::kInstallerFolder.c_str()));
        // The registration program of the medium: the recorder, copied to
        // the temporary folder when it starts.
        const std::string source = kqtest::LinuxPath(kqtest::kInstallerFolder + u"\\enrol.exe");
        std::filesystem::copy_file(KQ_RECORDER, source);
        module->registrationEnabled = true;
        module->registrationFileSrc = CZString(u"!INSTALLERDIR!\\enrol.exe");
        module->registrationFileDst = CZString(u"!INSTALLERTEMPDIR!\\Registration\\enrolapp.exe");
        module->serialSnmpOid = CZString(W(kSerialOid).c_str());
        for (const char* code : {"en-us", "ja", "xx"})
            kqtest::PutFile(kLanguages + W(code) + u"\\kqtxt.dll", "41433\tReport\n");
        std::filesystem::remove(kqtest::MachineRoot() + "/records/programs");
    }
    // The arguments the recorder got (its path and folder left out), each
    // run's in turn.
    static std::vector<std::vector<std::u16string>> Started() {
        std::vector<std::vector<std::u16string>> runs;
        for (auto& row : PlatformReadRecords("programs"))
            runs.emplace_back(row.size() > 2 ? row.begin() + 2 : row.end(), row.end());
        return runs;
    }

    kqtest::InstallerFolder folder;
    std::unique_ptr<InstallerDataModule> module;
};

// The command line by the system and its edition, the connection, the
// serial number read or not and the UI language, as the program got it.
TEST_F(InstallerRegistrationTest, TheCommandLineByVersionEditionConnectionSerialAndLanguage) {
    KQ_REQUIRE_NET_NAMESPACE();
    const struct {
        DWORD major, minor;
        BYTE product;
        WORD architecture;
        int connection;
        bool serialAnswered;
        const char* language;
        const char16_t* osys;
        const char16_t* serv;
        const char16_t* prtp;
        const char16_t* srnu;
        const char16_t* identifier;
    } cases[] = {
        {5, 0, VER_NT_SERVER, PROCESSOR_ARCHITECTURE_INTEL, 2, true, "en-us", u"Windows 2000 Server",
         u"Windows 2000 Server", u"Ethernet", u"SN-4711", u"EN"},
        {5, 0, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_INTEL, 2, true, "en-us", u"Windows 2000", u"", u"Ethernet",
         u"SN-4711", u"EN"},
        {5, 1, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_INTEL, 1, true, "ja", u"Windows XP", u"", u"USB", u"", u"JP"},
        {5, 2, VER_NT_SERVER, PROCESSOR_ARCHITECTURE_AMD64, 2, false, "en-us", u"Windows 2003 Server",
         u"Windows 2003 Server", u"Ethernet", u"", u"EN"},
        {6, 0, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, 2, true, "xx", u"Windows Vista", u"", u"Ethernet",
         u"SN-4711", u""},
        {6, 1, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, 0, true, "en-us", u"Windows 7", u"", u"Ethernet", u"",
         u"EN"},
        {6, 0, VER_NT_SERVER, PROCESSOR_ARCHITECTURE_AMD64, 2, true, "en-us", u"Windows 2008 Server",
         u"Windows 2008 Server", u"Ethernet", u"SN-4711", u"EN"},
        {6, 2, VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, 2, true, "en-us", u"Other", u"", u"Ethernet", u"SN-4711",
         u"EN"},
    };
    EXPECT_EQ(0, kqtest::RunInNetNamespace([&] {
        kqtest::TempFolder agentFolder;
        kqtest::SimulatedPrinter printer;
        printer.extra = kqtest::OverrideOctets(kSerialOid, {'S', 'N', '-', '"', '4', '7', '1', '1', '"'});
        kqtest::SnmpAgent agent;
        EXPECT_TRUE(agent.StartPrinter(agentFolder.Path(), "lobby", "127.0.0.1", printer)) << agent.Error();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " " + std::to_string(c.product) +
                         " " + std::to_string(c.connection) + " " + c.language);
            std::filesystem::remove(kqtest::MachineRoot() + "/records/programs");
            const int status = InChild([&] {
                PlatformSetWindowsVersion(c.major, c.minor, 1000, c.product, nullptr, c.architecture);
                EXPECT_TRUE(TextResourceLoader::Initialize(CZString((kLanguages + W(c.language) + u"\\kqtxt.dll").c_str()),
                                                           true));
                module->serialSnmpOid = CZString(W(c.serialAnswered ? kSerialOid : kqtest::kAgentMissing).c_str());
                module->elementsToInstall.Append(Element(2, u"127.0.0.1", 2));  // failed: not the one
                module->elementsToInstall.Append(Element(c.connection, u"127.0.0.1"));
                EXPECT_TRUE(LaunchRegistrationProgram(*module));
                return ::testing::Test::HasFailure() ? 1 : 0;
            });
            EXPECT_EQ(status, 0);
            const auto started = Started();
            EXPECT_EQ(started.size(), 1u);
            if (started.size() != 1u) continue;
            const std::vector<std::u16string> expected = {
                u"/Install",
                u"/MODL=Lobby 5",
                std::u16string(u"/PRTP=") + c.prtp,
                std::u16string(u"/OSYS=") + c.osys,
                std::u16string(u"/SERV=") + c.serv,
                std::u16string(u"/SRNU=") + c.srnu,
                std::u16string(u"/language=") + c.identifier};
            EXPECT_EQ(started[0], expected);
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    }));
    // The copy is where the configuration says.
    EXPECT_TRUE(std::filesystem::exists(kqtest::LinuxPath(
        std::u16string(module->pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!")).c_str()) +
        u"\\Registration\\enrolapp.exe")));
}

// The mend: a serial number ending in backslashes keeps them and does not
// swallow the closing quotation mark and the language after it.
TEST_F(InstallerRegistrationTest, ASerialNumberEndingInABackslashStaysOneArgument) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(SerialNumberArgument(CZString(u"A\"B\\")), CZString(u"AB\\\\"));
    EXPECT_EQ(SerialNumberArgument(CZString(u"AB\\\\")), CZString(u"AB\\\\\\\\"));
    EXPECT_EQ(SerialNumberArgument(CZString(u"A\\B")), CZString(u"A\\B")) << "inside, before no quote: as it is";
    EXPECT_EQ(0, kqtest::RunInNetNamespace([&] {
        kqtest::TempFolder agentFolder;
        kqtest::SimulatedPrinter printer;
        printer.extra = kqtest::OverrideOctets(kSerialOid, {'Z', '9', '\\', '\\'});
        EXPECT_TRUE(TextResourceLoader::Initialize(CZString((kLanguages + u"en-us\\kqtxt.dll").c_str()), true));
        kqtest::SnmpAgent agent;
        EXPECT_TRUE(agent.StartPrinter(agentFolder.Path(), "lobby", "127.0.0.1", printer)) << agent.Error();
        module->elementsToInstall.Append(Element(2, u"127.0.0.1"));
        EXPECT_TRUE(LaunchRegistrationProgram(*module));
        return ::testing::Test::HasFailure() ? 1 : 0;
    }));
    const auto started = Started();
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(started[0].size(), 7u);
    EXPECT_EQ(started[0][5], u"/SRNU=Z9\\\\");
    EXPECT_EQ(started[0][6], u"/language=EN");
}

// Not started when switched off, without the source, when the copy is no
// program, or when nothing was installed; a scanner or software element
// alone is enough.
TEST_F(InstallerRegistrationTest, NotStartedWithoutItsConditions) {
    module->elementsToInstall.Append(Element(2, u"", 2));
    EXPECT_FALSE(LaunchRegistrationProgram(*module)) << "nothing installed";
    ElementToInstall software = Element(0, u"");
    software.driver.kind = 2;
    module->elementsToInstall.Append(software);
    module->registrationEnabled = false;
    EXPECT_FALSE(LaunchRegistrationProgram(*module)) << "switched off";
    module->registrationEnabled = true;
    module->registrationFileSrc = CZString(u"!INSTALLERDIR!\\missing.exe");
    EXPECT_FALSE(LaunchRegistrationProgram(*module)) << "no source";
    folder.Put("text.exe", "plain text, no program");
    module->registrationFileSrc = CZString(u"!INSTALLERDIR!\\text.exe");
    module->registrationFileDst = CZString(u"!INSTALLERTEMPDIR!\\Registration\\text.exe");
    EXPECT_FALSE(LaunchRegistrationProgram(*module)) << "the copy is no program";
    EXPECT_TRUE(Started().empty());
    module->registrationFileSrc = CZString(u"!INSTALLERDIR!\\enrol.exe");
    module->registrationFileDst = CZString(u"!INSTALLERTEMPDIR!\\Registration\\enrolapp.exe");
    EXPECT_TRUE(LaunchRegistrationProgram(*module)) << "a software package alone";
    const auto started = Started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0][2], u"/PRTP=Ethernet");
    EXPECT_EQ(started[0][5], u"/SRNU=") << "not a network element: no serial number";
}

// The registration wizard itself, started from the medium: it shows its
// first page, which the user cancels.
TEST_F(InstallerRegistrationTest, StartsTheRealRegistrationWizardFromTheMedium) {
    const kqtest::Medium medium("installer");
    medium.Link(KQ_ENROLAPP, u"Registration\\enrolapp.exe");
    module->registrationFileSrc = CZString(u"D:\\Registration\\enrolapp.exe");
    module->registrationFileDst = CZString(u"!INSTALLERTEMPDIR!\\Registration\\enrolapp.exe");
    module->elementsToInstall.Append(Element(1, u""));
    kqtest::PutFile(u"C:\\enrol-script.txt",
                    "window Zelor Product Registration\ncapture enrolapp-welcome\nclick 1020\n"
                    "window Product Registration\nclick 3\n");
    // The child takes its user and its captures from the environment; its
    // capture proves it ran (the test's own are kept beside).
    const char* screenshots = std::getenv("KQ_SCREENSHOTS");
    const std::string shots = screenshots != nullptr ? screenshots : kqtest::MachineRoot() + "/shots";
    setenv("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\enrol-script.txt").c_str(), 1);
    setenv("KQ_USER_WAIT_SECONDS", "10", 1);
    setenv("KQ_SCREENSHOTS", shots.c_str(), 1);
    setenv("KQ_SCREENSHOT_NAME", "InstallerRegistrationTest.enrolapp", 1);
    std::filesystem::remove(shots + "/InstallerRegistrationTest.enrolapp/enrolapp-welcome.png");
    EXPECT_TRUE(LaunchRegistrationProgram(*module));
    unsetenv("KQ_USER_SCRIPT");
    EXPECT_TRUE(std::filesystem::exists(shots + "/InstallerRegistrationTest.enrolapp/enrolapp-welcome.png"))
        << "the wizard showed its first page";
    for (const auto& row : PlatformReadRecords("user-script")) ADD_FAILURE() << "a step left: " << kqtest::N(row[0].c_str());
    for (const auto& row : PlatformReadRecords("user-waits")) ADD_FAILURE() << "left waiting: " << kqtest::N(row[0].c_str());
}

// Information forwarding against two agents: the first printer answering 2
// is offered and written, group by group; an empty group sends nothing, a
// failed set ends the forwarding; a cleared box writes nothing.
TEST_F(InstallerRegistrationTest, ForwardingGoesToTheFirstPrinterThatAnswersTwo) {
    KQ_REQUIRE_NET_NAMESPACE();
    auto item = [](const char* oid, int type, int number, const char16_t* text, int length) {
        SetDataItem data;
        data.oid = CZString(W(oid).c_str());
        data.valueType = type;
        data.intValue = number;
        data.stringValue = CZString(text);
        data.valueLength = length;
        return data;
    };
    InfoForwardingData forwarding;
    forwarding.getOid = CZString(W(kForwardTestOid).c_str());
    forwarding.sets = {{item(kForwardNumberOid, 2, 7, u"", 4)},
                       {},
                       {item(kForwardTextOid, 4, 0, u"Zelor PS 5.167", 14)},
                       {item(kReadOnlyOid, 2, 1, u"", 4)},
                       {item(kForwardNumberOid, 2, 99, u"", 4)}};
    EXPECT_EQ(0, kqtest::RunInNetNamespace([&] {
        kqtest::TempFolder agentFolder;
        auto lines = [](int answer) {
            return kqtest::OverrideInteger(kForwardTestOid, answer) +
                   kqtest::OverrideInteger(kForwardNumberOid, 0, true) +
                   "override -rw ." + std::string(kForwardTextOid) + " octet_str \"none\"\n" +
                   kqtest::OverrideInteger(kReadOnlyOid, 0);
        };
        kqtest::SimulatedPrinter three, two;
        three.extra = lines(3);
        two.extra = lines(2);
        kqtest::SnmpAgent first, second;
        EXPECT_TRUE(first.StartPrinter(agentFolder.Path(), "three", "127.0.0.1", three)) << first.Error();
        EXPECT_TRUE(second.StartPrinter(agentFolder.Path(), "two", "127.0.0.2", two)) << second.Error();
        for (const char16_t* address : {u"127.0.0.1", u"127.0.0.2"}) {
            ElementToInstall element = Element(2, address);
            element.modelInfo.infoForwarding = forwarding;
            module->elementsToInstall.Append(element);
        }
        auto read = [](const char16_t* address, const char* oid) {
            SimpleOID record{};
            const std::u16string wide = W(oid);
            std::copy(wide.begin(), wide.end(), record.oid);
            CSNMPTransaction transaction;
            transaction.ExecuteOneOID(address, &record);
            return record.type == SNMP_TYPE_INTEGER ? std::to_string(record.intValue) : kqtest::N(record.value);
        };
        std::thread ui([&] {
            for (bool clear : {true, false}) {
                int shown = 0;
                PlatformScriptedUser user([&] {
                    HWND page = PlatformWaitForWindow(nullptr, nullptr, u"Information Forwarding", -1, kWait);
                    ASSERT_NE(page, nullptr);
                    ++shown;
                    ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
                    if (clear) {
                        EXPECT_TRUE(PlatformClickButton(GetDlgItem(page, InfoForwardingDlg::kEnableId)));
                    }
                    ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
                    EXPECT_TRUE(PlatformClickButton(GetDlgItem(page, InfoForwardingDlg::kCloseId)));
                });
                ForwardInstallInformation(*module);
                EXPECT_EQ(user.Finish(), "");
                EXPECT_EQ(shown, 1);
                if (clear) {
                    EXPECT_EQ(read(u"127.0.0.2", kForwardNumberOid), "0") << "cleared: nothing written";
                    continue;
                }
                EXPECT_EQ(read(u"127.0.0.2", kForwardNumberOid), "7") << "the first group";
                EXPECT_EQ(read(u"127.0.0.2", kForwardTextOid), "Zelor PS 5.167") << "past the empty group";
                EXPECT_EQ(read(u"127.0.0.1", kForwardNumberOid), "0") << "the printer answering 3 is passed over";
            }
        });
        ui.join();
        // The read-only object's group failed: the last group was not sent.
        EXPECT_EQ(read(u"127.0.0.2", kForwardNumberOid), "7");
        // Nothing installed over the network: no page.
        module->elementsToInstall.Clear();
        module->elementsToInstall.Append(Element(1, u""));
        ForwardInstallInformation(*module);
        return ::testing::Test::HasFailure() ? 1 : 0;
    }));
}

}  // namespace

}  // namespace installer_registration_test
