// The Task Scheduler service over its file store, read back through the testing call.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "platform/PlatformTesting.h"
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/com/WinTaskScheduler.h"
#include "tests/support/TestSupport.h"

namespace task_scheduler_test {

namespace {

// A BSTR for one call.
class Text {
public:
    explicit Text(const char16_t* text) : m_text(SysAllocString(text)) {}
    ~Text() { SysFreeString(m_text); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

// ERROR_SERVICE_NOT_ACTIVE
const HRESULT kServiceNotActive = HRESULT_FROM_WIN32(1062);

VARIANT Empty() {
    VARIANT value;
    VariantInit(&value);
    return value;
}

class TaskSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(kqtest::MachineRoot() + "/tasks");
        PlatformSetTaskSchedulerConnectResult(S_OK);
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_EQ(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                   reinterpret_cast<void**>(&m_service)),
                  S_OK);
    }
    void TearDown() override {
        if (m_service != nullptr) m_service->Release();
        PlatformSetTaskSchedulerConnectResult(S_OK);
        CoUninitialize();
    }
    ITaskFolder* Root() {
        ITaskFolder* root = nullptr;
        EXPECT_EQ(m_service->GetFolder(Text(u"\\"), &root), S_OK);
        return root;
    }
    // A definition with one exec action and a time trigger repeating hourly.
    ITaskDefinition* Definition(const char16_t* arguments) {
        ITaskDefinition* task = nullptr;
        EXPECT_EQ(m_service->NewTask(0, &task), S_OK);
        IRegistrationInfo* info = nullptr;
        EXPECT_EQ(task->get_RegistrationInfo(&info), S_OK);
        info->put_Author(Text(u"Author"));
        info->put_Description(Text(u"What it does"));
        info->Release();
        ITaskSettings* settings = nullptr;
        EXPECT_EQ(task->get_Settings(&settings), S_OK);
        EXPECT_EQ(settings->put_MultipleInstances(TASK_INSTANCES_IGNORE_NEW), S_OK);
        settings->put_RunOnlyIfNetworkAvailable(VARIANT_TRUE);
        settings->put_StartWhenAvailable(VARIANT_FALSE);
        settings->put_DeleteExpiredTaskAfter(Text(u"P1D"));
        settings->Release();
        ITriggerCollection* triggers = nullptr;
        EXPECT_EQ(task->get_Triggers(&triggers), S_OK);
        ITrigger* trigger = nullptr;
        EXPECT_EQ(triggers->Create(TASK_TRIGGER_TIME, &trigger), S_OK);
        ITimeTrigger* time = nullptr;
        EXPECT_EQ(trigger->QueryInterface(IID_ITimeTrigger, reinterpret_cast<void**>(&time)), S_OK);
        time->put_Id(Text(u"Trigger1"));
        time->put_StartBoundary(Text(u"2026-12-18T10:00:00"));
        time->put_EndBoundary(Text(u"2027-02-16T10:00:00"));
        IRepetitionPattern* repetition = nullptr;
        EXPECT_EQ(time->get_Repetition(&repetition), S_OK);
        repetition->put_Interval(Text(u"PT1H"));
        repetition->put_Duration(Text(u""));
        repetition->Release();
        time->Release();
        trigger->Release();
        triggers->Release();
        IActionCollection* actions = nullptr;
        EXPECT_EQ(task->get_Actions(&actions), S_OK);
        IAction* action = nullptr;
        EXPECT_EQ(actions->Create(TASK_ACTION_EXEC, &action), S_OK);
        IExecAction* exec = nullptr;
        EXPECT_EQ(action->QueryInterface(IID_IExecAction, reinterpret_cast<void**>(&exec)), S_OK);
        exec->put_Path(Text(u"C:\\Apps\\run.exe"));
        exec->put_Arguments(Text(arguments));
        exec->put_WorkingDirectory(Text(u"C:\\Apps"));
        exec->Release();
        action->Release();
        actions->Release();
        return task;
    }
    HRESULT Register(ITaskFolder* folder, const char16_t* name, ITaskDefinition* task, LONG flags) {
        VARIANT sddl;
        VariantInit(&sddl);
        return folder->RegisterTaskDefinition(Text(name), task, flags, Empty(), Empty(),
                                              TASK_LOGON_INTERACTIVE_TOKEN, sddl, nullptr);
    }

    ITaskService* m_service = nullptr;
};

TEST_F(TaskSchedulerTest, CallsBeforeConnectingAndAFailedConnectionAreRefused) {
    ITaskFolder* folder = nullptr;
    EXPECT_EQ(m_service->GetFolder(Text(u"\\"), &folder), HRESULT_FROM_WIN32(ERROR_ONLY_IF_CONNECTED));
    ITaskDefinition* task = nullptr;
    EXPECT_EQ(m_service->NewTask(0, &task), HRESULT_FROM_WIN32(ERROR_ONLY_IF_CONNECTED));
    VARIANT server = Empty();
    Text name(u"otherhost");
    server.vt = VT_BSTR;
    server.bstrVal = name;
    EXPECT_EQ(m_service->Connect(server, Empty(), Empty(), Empty()), HRESULT_FROM_WIN32(ERROR_BAD_NETPATH));
    PlatformSetTaskSchedulerConnectResult(kServiceNotActive);
    EXPECT_EQ(m_service->Connect(Empty(), Empty(), Empty(), Empty()), kServiceNotActive);
    VARIANT_BOOL connected = VARIANT_TRUE;
    EXPECT_EQ(m_service->get_Connected(&connected), S_OK);
    EXPECT_EQ(connected, VARIANT_FALSE);
    PlatformSetTaskSchedulerConnectResult(S_OK);
    EXPECT_EQ(m_service->Connect(Empty(), Empty(), Empty(), Empty()), S_OK);
    EXPECT_EQ(m_service->get_Connected(&connected), S_OK);
    EXPECT_EQ(connected, VARIANT_TRUE);
}

TEST_F(TaskSchedulerTest, ARegisteredTaskKeepsEveryFieldAndIsReplacedByName) {
    ASSERT_EQ(m_service->Connect(Empty(), Empty(), Empty(), Empty()), S_OK);
    ITaskFolder* root = Root();
    ITaskFolder* folder = nullptr;
    ASSERT_EQ(root->CreateFolder(Text(u"Maker\\Product"), Empty(), &folder), S_OK);
    EXPECT_EQ(root->CreateFolder(Text(u"maker\\PRODUCT"), Empty(), nullptr), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    ITaskDefinition* first = Definition(u"/remind /a");
    EXPECT_EQ(Register(folder, u"Reminder (alice)", first, TASK_CREATE_OR_UPDATE), S_OK);
    EXPECT_EQ(Register(folder, u"reminder (ALICE)", first, TASK_CREATE), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Register(folder, u"Other", first, TASK_UPDATE), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    first->Release();
    ITaskDefinition* second = Definition(u"/remind /b");
    EXPECT_EQ(Register(folder, u"Reminder (alice)", second, TASK_CREATE_OR_UPDATE), S_OK);
    second->Release();

    auto tasks = PlatformScheduledTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].folder, u"\\Maker\\Product");
    EXPECT_EQ(tasks[0].name, u"Reminder (alice)");
    auto& f = tasks[0].fields;
    const std::pair<const char*, const char16_t*> expected[] = {
        {"author", u"Author"}, {"description", u"What it does"}, {"logonType", u"3"},
        {"multipleInstances", u"2"}, {"runOnlyIfNetworkAvailable", u"true"}, {"startWhenAvailable", u"false"},
        {"deleteExpiredTaskAfter", u"P1D"}, {"triggers", u"1"}, {"trigger1.type", u"time"},
        {"trigger1.id", u"Trigger1"}, {"trigger1.start", u"2026-12-18T10:00:00"},
        {"trigger1.end", u"2027-02-16T10:00:00"}, {"trigger1.interval", u"PT1H"}, {"trigger1.duration", u""},
        {"actions", u"1"}, {"action1.type", u"exec"}, {"action1.path", u"C:\\Apps\\run.exe"},
        {"action1.arguments", u"/remind /b"}, {"action1.workingDirectory", u"C:\\Apps"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(f[key], value) << key;
    EXPECT_FALSE(f["user"].empty());
    folder->Release();
    root->Release();
}

TEST_F(TaskSchedulerTest, DeletingReportsNotFoundAndNotEmpty) {
    ASSERT_EQ(m_service->Connect(Empty(), Empty(), Empty(), Empty()), S_OK);
    ITaskFolder* root = Root();
    ITaskFolder* folder = nullptr;
    ASSERT_EQ(root->CreateFolder(Text(u"Maker"), Empty(), &folder), S_OK);
    ITaskDefinition* task = Definition(u"");
    ASSERT_EQ(Register(folder, u"Someone else's", task, TASK_CREATE_OR_UPDATE), S_OK);
    task->Release();
    EXPECT_EQ(folder->DeleteTask(Text(u"Mine"), 0), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(root->DeleteFolder(Text(u"Maker"), 0), HRESULT_FROM_WIN32(ERROR_DIR_NOT_EMPTY));
    EXPECT_EQ(folder->DeleteTask(Text(u"SOMEONE ELSE'S"), 0), S_OK);
    EXPECT_EQ(root->DeleteFolder(Text(u"Maker"), 0), S_OK);
    EXPECT_EQ(root->DeleteFolder(Text(u"Maker"), 0), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    ITaskFolder* gone = nullptr;
    EXPECT_EQ(root->GetFolder(Text(u"Maker"), &gone), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(root->CreateFolder(Text(u"..\\x"), Empty(), nullptr), HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
    folder->Release();
    root->Release();
}

TEST_F(TaskSchedulerTest, FoldersKeepTheirSddlTextAndRefuseDefinitionsWithoutActions) {
    ASSERT_EQ(m_service->Connect(Empty(), Empty(), Empty(), Empty()), S_OK);
    ITaskFolder* root = Root();
    ITaskFolder* folder = nullptr;
    ASSERT_EQ(root->CreateFolder(Text(u"Maker"), Empty(), &folder), S_OK);
    BSTR rootSddl = nullptr;
    BSTR sddl = nullptr;
    ASSERT_EQ(root->GetSecurityDescriptor(4, &rootSddl), S_OK);
    ASSERT_EQ(folder->GetSecurityDescriptor(4, &sddl), S_OK);
    EXPECT_EQ(std::u16string(sddl), std::u16string(rootSddl));  // inherited
    SysFreeString(rootSddl);
    SysFreeString(sddl);
    EXPECT_EQ(folder->SetSecurityDescriptor(Text(u"D:(A;CI;FWSD;;;AU)(A;;FA;;;SY)"), 0), S_OK);
    EXPECT_EQ(folder->SetSecurityDescriptor(Text(u"garbage"), 0), HRESULT_FROM_WIN32(ERROR_INVALID_SECURITY_DESCR));
    auto folders = PlatformTaskFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].path, u"\\");
    EXPECT_EQ(folders[1].path, u"\\Maker");
    EXPECT_EQ(folders[1].sddl, u"D:(A;CI;FWSD;;;AU)(A;;FA;;;SY)");

    ITaskDefinition* bare = nullptr;
    ASSERT_EQ(m_service->NewTask(0, &bare), S_OK);
    EXPECT_EQ(Register(folder, u"Bare", bare, TASK_CREATE_OR_UPDATE), E_INVALIDARG);
    bare->Release();
    EXPECT_TRUE(PlatformScheduledTasks().empty());
    folder->Release();
    root->Release();
}

}  // namespace

}  // namespace task_scheduler_test
