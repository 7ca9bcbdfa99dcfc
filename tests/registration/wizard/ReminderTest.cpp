// Reminders: the check at a reminder start, the scheduled task as the store
// keeps it, the Startup shortcut instead, and cancelling every trace.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/PlatformTesting.h"
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"
#include "platform/shell/WinShellLink.h"
#include "platform/com/WinTaskScheduler.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"
#include "registration/probes/OsVersion.h"
#include "registration/script/PmStrStream.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/ReminderKeeper.h"
#include "tests/registration/WizardScripts.h"
#include "tests/support/TestSupport.h"

namespace reminder_test {

namespace {

constexpr int64_t kNow = 1800000000;  // 2027-01-15
int64_t FixedNow() { return kNow; }

const char16_t kFolder[] = u"\\Pelmar Technologies\\Tamrelon";

std::u16string UserName() {
    WCHAR name[257] = {};
    DWORD size = 257;
    GetUserNameW(name, &size);
    return name;
}

std::u16string OwnProgram() {
    WCHAR path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::u16string Local(int64_t seconds) {
    std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return kqtest::W(text);
}

struct ReminderWizard {
    explicit ReminderWizard(const std::u16string& extra = u"", const std::u16string& productName = u"Printer \"Q\"")
        : product(productName) {
        const std::u16string text =
            u">STRINGTABLE TASK ENGL\r\n1 Pelmar Technologies\\Tamrelon\r\n2 Pelmar Technologies, Inc.\r\n"
            u"3 Zelor Registration\r\n"
            u">WIND -REG 0 0 300 200 0 Remind\r\n"
            u">SETHEADER MFGR ZELR\r\n>SETHEADER PROD PRNT\r\n>SETHEADER PRNM " + product + u"\r\n" +
            extra + u">PAGE -P00 0 0 300 200 1 One\r\n>END\r\n";
        std::filesystem::remove_all(kqtest::MachineRoot() + "/tasks");
        PlatformSetTaskSchedulerConnectResult(S_OK);
        SetReminderClock(&FixedNow);
        ReminderFlagsInForce() = 3;
        HKEY test = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tamrelon\\Tamrelon", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &test, nullptr) == ERROR_SUCCESS) {
            RegDeleteValueW(test, u"TestVals");
            RegCloseKey(test);
        }
        stream = std::make_unique<PmStrStream>(text);
        parser = std::make_unique<RegScript>(stream.get(), PmString(), LangCode("EN"));
        parser->ParseScript();
        wizard = parser->GetRegWind();
        wizard->OpenProductRegistryKey();
        RegDeleteValueW(wizard->GetProductKey(), u"RegStatus");
        RegDeleteValueW(wizard->GetProductKey(), u"RemindTime");
        DeleteFileW(Shortcut().c_str());
    }
    ~ReminderWizard() {
        delete parser->ReleaseWizard();
        ClearStringTables();
        SetReminderClock(nullptr);
        ReminderFlagsInForce() = 3;
        PlatformSetTaskSchedulerConnectResult(S_OK);
        while (kqtest::TakePosted(WM_QUIT)) {
        }
    }
    std::u16string Shortcut() const { return GetStartupShortcutPath(PmString(product + u" Registration")).str(); }
    void SetStatus(const char16_t* status) {
        RegSetValueExW(wizard->GetProductKey(), u"RegStatus", 0, REG_SZ, reinterpret_cast<const BYTE*>(status),
                       static_cast<DWORD>((std::char_traits<char16_t>::length(status) + 1) * 2));
    }
    std::u16string Status() const {
        WCHAR value[64] = {};
        DWORD size = sizeof(value) - 2, type = 0;
        if (RegQueryValueExW(wizard->GetProductKey(), u"RegStatus", nullptr, &type, reinterpret_cast<BYTE*>(value),
                             &size) != ERROR_SUCCESS)
            return u"<none>";
        return value;
    }
    // "RemindTime", -1 when missing.
    int64_t RemindTime() const {
        uint64_t value = 0;
        DWORD size = sizeof value, type = 0;
        if (RegQueryValueExW(wizard->GetProductKey(), u"RemindTime", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size) != ERROR_SUCCESS)
            return -1;
        EXPECT_EQ(type, static_cast<DWORD>(REG_QWORD));
        return static_cast<int64_t>(value);
    }

    std::u16string product;
    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    RegWind* wizard = nullptr;
};

TEST(ReminderTest, AReminderStartGoesOnOnlyForADueL) {
    struct Case {
        const char16_t* status;
        DWORD type;
        DWORD bytes;
        int64_t due;
        bool shows;
    };
    const Case cases[] = {
        {u"L 2701150000", REG_QWORD, 8, kNow + 1, false},
        {u"L 2701150000", REG_QWORD, 8, kNow, true},
        {u"L 2701150000", REG_DWORD, 4, kNow - 60, true},
        {u"L 2701150000", REG_DWORD, 3, kNow - 60, false},
        {u"L 2701150000", REG_BINARY, 8, kNow - 60, false},
        {u"N 2701150000", REG_QWORD, 8, kNow - 60, false},
        {u"I 2701150000", REG_QWORD, 8, kNow - 60, false},
        {u"R 2701150000", REG_QWORD, 8, kNow - 60, false},
        {u"F 2701150000", REG_QWORD, 8, kNow - 60, false},
        {u"", REG_QWORD, 8, kNow - 60, false},
        {nullptr, REG_QWORD, 8, kNow - 60, false},
        {u"L 2701150000", REG_NONE, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.status ? kqtest::N(c.status) : "no status") << " type " << c.type
                                        << " bytes " << c.bytes << " due " << c.due - kNow);
        ReminderWizard w;
        if (c.status != nullptr) w.SetStatus(c.status);
        const uint64_t due = static_cast<uint64_t>(c.due);
        if (c.type != REG_NONE) {
            RegSetValueExW(w.wizard->GetProductKey(), u"RemindTime", 0, c.type, reinterpret_cast<const BYTE*>(&due),
                           c.bytes);
        }
        EXPECT_EQ(w.wizard->CheckReminder(), c.shows);
    }
}

TEST(ReminderTest, TheArgumentsNameTheProductKeyOnce) {
    struct Case {
        const char16_t* language;
        const char16_t* relaunch;
        const char16_t* value;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"EN", u"", u"Printer", u"/remind /language=EN /PRNM=\"Printer\""},
        {u"", u"/a /b", u"Say \"hi\"", u"/remind /a /b /PRNM=\"Say \\\"hi\\\"\""},
        {u"DE", u"/PRNM=\"Other\" /x", u"Printer", u"/remind /language=DE /PRNM=\"Other\" /x"},
        {u"", u"", u"", u"/remind /PRNM=\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildReminderArguments(PmString(c.language), PmString(c.relaunch), FieldTag("PRNM"),
                                         PmString(c.value))
                      .str(),
                  c.expected);
    }
    const std::u16string path = GetStartupShortcutPath(PmString(u"A:B?C\\D/E*F\"G<H>I|J")).str();
    EXPECT_NE(path.find(u"\\Start Menu\\Programs\\Startup\\A_B_C_D_E_F_G_H_I_J.lnk"), std::u16string::npos) << kqtest::N(path.c_str());
}

TEST(ReminderTest, RemindLaterRegistersTheTaskAsTheStoreKeepsIt) {
    ReminderWizard w(u">REMINDLINK _<PRNM> Registration\r\n>REMINDDAYS 14\r\n");
    w.wizard->SetRelaunchArguments(PmString(u"/x"));
    w.wizard->RemindLater();
    w.wizard->RemindLater();  // replaced, not added
    EXPECT_EQ(w.Status()[0], u'L');
    EXPECT_EQ(w.RemindTime(), kNow + 14 * 1440 * 60);
    auto tasks = PlatformScheduledTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].folder, kFolder);
    EXPECT_EQ(tasks[0].name, u"Printer \"Q\" Registration (" + UserName() + u")");
    auto& f = tasks[0].fields;
    const int64_t start = kNow + 14 * 86400;
    const std::u16string program = OwnProgram();
    const std::pair<const char*, std::u16string> expected[] = {
        {"author", u"Pelmar Technologies, Inc."}, {"description", u"Zelor Registration"},
        {"logonType", u"3"}, {"sddl", u"D:(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;CO)(A;;FXSD;;;WD)"},
        {"multipleInstances", u"2"}, {"runOnlyIfNetworkAvailable", u"true"}, {"startWhenAvailable", u"true"},
        {"deleteExpiredTaskAfter", u"P1D"}, {"triggers", u"1"}, {"trigger1.id", u"Trigger1"},
        {"trigger1.start", Local(start)}, {"trigger1.end", Local(start + 60 * 86400)},
        {"trigger1.interval", u"PT1H"}, {"trigger1.duration", u""}, {"actions", u"1"},
        {"action1.path", program},
        {"action1.arguments", u"/remind /language=EN /x /PRNM=\"Printer \\\"Q\\\"\""},
        {"action1.workingDirectory", program.substr(0, program.rfind(u'\\'))}};
    for (const auto& [key, value] : expected) EXPECT_EQ(f[key], value) << key;
    EXPECT_EQ(f["user"], UserName());
    EXPECT_EQ(GetFileAttributesW(w.Shortcut().c_str()), INVALID_FILE_ATTRIBUTES) << "no shortcut";
}

TEST(ReminderTest, TheFlagsChooseTimeOrTaskAndTheTestValueTheMinutes) {
    {
        ReminderWizard w(u">REMINDFLAGS 1\r\n");
        w.wizard->RemindLater();
        EXPECT_EQ(w.RemindTime(), kNow + 14 * 1440 * 60);
        EXPECT_TRUE(PlatformScheduledTasks().empty());
        EXPECT_EQ(GetFileAttributesW(w.Shortcut().c_str()), INVALID_FILE_ATTRIBUTES);
    }
    {
        ReminderWizard w(u">REMINDFLAGS 2\r\n");
        w.wizard->RemindLater();
        EXPECT_EQ(w.RemindTime(), -1);
        EXPECT_EQ(PlatformScheduledTasks().size(), 1u);
    }
    {
        ReminderWizard w;
        HKEY test = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tamrelon\\Tamrelon", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &test, nullptr),
                  ERROR_SUCCESS);
        const char16_t values[] = u"0 0 5";
        RegSetValueExW(test, u"TestVals", 0, REG_SZ, reinterpret_cast<const BYTE*>(values), sizeof values);
        w.wizard->RemindLater();
        EXPECT_EQ(w.RemindTime(), kNow + 5 * 60);
        EXPECT_EQ(ReminderKeeper().GetTestMinutes(), 5);
        RegDeleteValueW(test, u"TestVals");
        RegCloseKey(test);
    }
}

// The folder's descriptor gains write and delete for authenticated users
// unless an entry of theirs allows delete already.
TEST(ReminderTest, TheTaskFolderLetsAuthenticatedUsersDelete) {
    struct Case {
        const char16_t* before;  // null: the folder is made with the root's descriptor
        std::u16string after;
    };
    const Case cases[] = {
        {nullptr, u"D:(A;CI;FWSD;;;AU)(A;;FA;;;BA)(A;;FA;;;SY)(A;;FRFX;;;AU)"},
        {u"D:(A;;FA;;;SY)(A;;GRSD;;;AU)", u"D:(A;;FA;;;SY)(A;;GRSD;;;AU)"},
        {u"D:(A;;0x10000;;;AU)", u"D:(A;;0x10000;;;AU)"},
        {u"D:(A;;FA;;;SY)(A;;0x1;;;AU)", u"D:(A;CI;FWSD;;;AU)(A;;FA;;;SY)(A;;0x1;;;AU)"},
        {u"O:BA", u"O:BA"},
    };
    for (const Case& c : cases) {
        ReminderWizard w(u">REMINDFLAGS 2\r\n");
        if (c.before != nullptr) {
            ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
            ITaskService* service = nullptr;
            ASSERT_EQ(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                       reinterpret_cast<void**>(&service)),
                      S_OK);
            VARIANT none;
            VariantInit(&none);
            ASSERT_EQ(service->Connect(none, none, none, none), S_OK);
            ITaskFolder* root = nullptr;
            BSTR rootPath = SysAllocString(u"\\");
            ASSERT_EQ(service->GetFolder(rootPath, &root), S_OK);
            VARIANT sddl;
            VariantInit(&sddl);
            sddl.vt = VT_BSTR;
            sddl.bstrVal = SysAllocString(c.before);
            BSTR name = SysAllocString(kFolder);
            EXPECT_EQ(root->CreateFolder(name, sddl, nullptr), S_OK);
            SysFreeString(name);
            SysFreeString(sddl.bstrVal);
            SysFreeString(rootPath);
            root->Release();
            service->Release();
            CoUninitialize();
        }
        w.wizard->RemindLater();
        for (const auto& folder : PlatformTaskFolders()) {
            if (folder.path == kFolder) {
                EXPECT_EQ(folder.sddl, c.after);
            }
        }
        EXPECT_EQ(PlatformScheduledTasks().size(), 1u);
    }
}

TEST(ReminderTest, WithoutTheSchedulerTheStartupShortcutStartsTheWizard) {
    struct Case {
        bool nineX;
        const char16_t* description;
    };
    for (const Case& c : {Case{false, u""}, Case{true, u"Printer \"Q\" Registration"}}) {
        SCOPED_TRACE(c.nineX ? "98" : "7");
        if (c.nineX) {
            PlatformSetWindowsVersion(4, 10, 2222, 0, nullptr, PROCESSOR_ARCHITECTURE_INTEL);
            PlatformSetWindowsPlatform(VER_PLATFORM_WIN32_WINDOWS, FALSE);
        } else {
            PlatformSetWindowsVersion(6, 1, 7601, VER_NT_WORKSTATION, nullptr, PROCESSOR_ARCHITECTURE_INTEL);
        }
        ForgetOsVersion();
        LoadOsVersion();
        ReminderWizard w;
        PlatformSetTaskSchedulerConnectResult(E_ACCESSDENIED);
        w.wizard->RemindLater();
        EXPECT_TRUE(PlatformScheduledTasks().empty());
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        IShellLinkW* link = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)),
                  S_OK);
        IPersistFile* file = nullptr;
        ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
        EXPECT_EQ(file->Load(w.Shortcut().c_str(), 0), S_OK);
        WCHAR text[MAX_PATH] = {};
        link->GetPath(text, MAX_PATH, nullptr, 0);
        EXPECT_EQ(std::u16string(text), OwnProgram());
        link->GetArguments(text, MAX_PATH);
        EXPECT_EQ(std::u16string(text), u"/remind /language=EN /PRNM=\"Printer \\\"Q\\\"\"");
        link->GetDescription(text, MAX_PATH);
        EXPECT_EQ(std::u16string(text), c.description);
        file->Release();
        link->Release();
        CoUninitialize();
        PlatformResetWindowsVersion();
        ForgetOsVersion();
    }
}

TEST(ReminderTest, CancellingRemovesEveryTraceAndLeavesAnotherUsersTask) {
    ReminderWizard w(u"", u"Printer");
    w.wizard->RemindLater();
    PlatformSetTaskSchedulerConnectResult(E_ACCESSDENIED);
    w.wizard->RemindLater();  // the shortcut too
    PlatformSetTaskSchedulerConnectResult(S_OK);
    const PmString name(u"Printer Registration");
    const PmString copy = CopyProgramForReminder(name);
    ASSERT_FALSE(copy.IsEmpty());
    ASSERT_NE(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_NE(GetFileAttributesW(w.Shortcut().c_str()), INVALID_FILE_ATTRIBUTES);
    // Another user's reminder in the same folder.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    PlatformSetProcessIdentity(u"bob", nullptr, FALSE);
    {
        ReminderTask other;
        other.Init();
        EXPECT_EQ(other.CreateTask(name, PmString(u"C:\\x.exe"), PmString(u"/remind"), 60), S_OK);
    }
    PlatformSetProcessIdentity(nullptr, nullptr, FALSE);
    CoUninitialize();
    ASSERT_EQ(PlatformScheduledTasks().size(), 2u);

    w.wizard->HandleCommand(nullptr, 813, 0);
    EXPECT_EQ(w.Status()[0], u'N');
    EXPECT_EQ(w.RemindTime(), -1);
    EXPECT_EQ(GetFileAttributesW(w.Shortcut().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES);
    auto tasks = PlatformScheduledTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name, u"Printer Registration (bob)");

    PlatformSetProcessIdentity(u"bob", nullptr, FALSE);
    CancelReminders(name, nullptr);
    PlatformSetProcessIdentity(nullptr, nullptr, FALSE);
    EXPECT_TRUE(PlatformScheduledTasks().empty());
    for (const auto& folder : PlatformTaskFolders()) EXPECT_NE(folder.path, kFolder) << "the empty folder goes";
    CancelReminders(name, w.wizard->GetProductKey());  // nothing left: quietly done
}

}  // namespace

}  // namespace reminder_test
