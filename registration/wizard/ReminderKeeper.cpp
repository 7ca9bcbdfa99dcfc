// Reminders: the due time, the scheduled task and the Startup shortcut.
#include "registration/wizard/ReminderKeeper.h"

#include <cstdio>
#include <memory>
#include <ctime>
#include <regex>
#include <string>
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/security/WinSecurity.h"
#include "platform/shell/WinShellLink.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "registration/probes/OsVersion.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/record/RegFile.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/record/TextConversion.h"

namespace {

int64_t SystemReminderNow() { return static_cast<int64_t>(std::time(nullptr)); }

ReminderClock& CurrentReminderClock() {
    static ReminderClock clock = &SystemReminderNow;
    return clock;
}

const WCHAR kTaskSddl[] = u"D:(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;CO)(A;;FXSD;;;WD)";
const WCHAR kAuthenticatedUsersEntry[] = u"(A;CI;FWSD;;;AU)";
constexpr long kDaclSecurityInformation = 4;
constexpr int64_t kTaskLifetimeSeconds = 60LL * 24 * 60 * 60;

// A BSTR for one call.
class ReminderBstr {
public:
    explicit ReminderBstr(const WCHAR* text) : m_text(SysAllocString(text)) {}
    ~ReminderBstr() { SysFreeString(m_text); }
    ReminderBstr(const ReminderBstr&) = delete;
    ReminderBstr& operator=(const ReminderBstr&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

// Releases an interface pointer at the end of a scope.
template <class Interface>
class Held {
public:
    Held() = default;
    ~Held() {
        if (m_pointer != nullptr) m_pointer->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Interface** Out() { return &m_pointer; }
    Interface* operator->() const { return m_pointer; }
    Interface* Get() const { return m_pointer; }

private:
    Interface* m_pointer = nullptr;
};

VARIANT ReminderEmptyVariant() {
    VARIANT value;
    VariantInit(&value);
    return value;
}

// A failed step of the task: the text goes to the debug output only.
HRESULT SchedulerError(HRESULT hr, const WCHAR* text) {
    PmString line;
    line.Format(u"ReminderTask: %s (0x%08X)", text, static_cast<unsigned>(hr));
    WizardDebugLine(line);
    return FAILED(hr) ? hr : E_FAIL;
}

PmString LocalBoundary(int64_t seconds) {
    std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    PmString wide;
    for (const char* c = text; *c != 0; ++c) wide += PmString(static_cast<WCHAR>(*c));
    return wide;
}

// The Startup shortcut: ANSI with the name as description on 9x, Unicode
// without one elsewhere.
void CreateStartupShortcut(const PmString& name, const PmString& program, const PmString& arguments) {
    const PmString path = GetStartupShortcutPath(name);
    if (path.IsEmpty()) {
        WizardDebugLine(u"ReminderKeeper: no Startup folder; no shortcut");
        return;
    }
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IUnknown* link = nullptr;
    HRESULT hr = E_FAIL;
    if (IsWindows9x()) {
        IShellLinkA* ansi = nullptr;
        hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&ansi));
        if (SUCCEEDED(hr)) {
            ansi->SetPath(std::unique_ptr<char[]>(WideToAnsiWhole(program.c_str())).get());
            ansi->SetArguments(std::unique_ptr<char[]>(WideToAnsiWhole(arguments.c_str())).get());
            ansi->SetDescription(std::unique_ptr<char[]>(WideToAnsiWhole(name.c_str())).get());
            link = ansi;
        }
    } else {
        IShellLinkW* wide = nullptr;
        hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&wide));
        if (SUCCEEDED(hr)) {
            wide->SetPath(program.c_str());
            wide->SetArguments(arguments.c_str());
            link = wide;
        }
    }
    if (link != nullptr) {
        IPersistFile* file = nullptr;
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        if (SUCCEEDED(hr)) {
            hr = file->Save(path.c_str(), TRUE);
            file->Release();
        }
        link->Release();
    }
    if (FAILED(hr)) SchedulerError(hr, u"Cannot save the Startup shortcut");
    if (initialised) CoUninitialize();
}

}  // namespace

void SetReminderClock(ReminderClock clock) { CurrentReminderClock() = clock != nullptr ? clock : &SystemReminderNow; }

int64_t ReminderNow() { return CurrentReminderClock()(); }

PmString BuildReminderArguments(const PmString& language, const PmString& relaunchArguments, const FieldTag& keyTag,
                                const PmString& keyValue) {
    PmString arguments(u"/remind");
    if (!language.IsEmpty()) arguments += PmString(u" /language=") + language;
    if (!relaunchArguments.IsEmpty()) arguments += PmString(u" ") + relaunchArguments;
    char tag[5] = {};
    keyTag.CopyTo(tag);
    PmString option(u"/");
    for (int i = 0; i < 4 && tag[i] != 0; ++i) option += PmString(static_cast<WCHAR>(static_cast<unsigned char>(tag[i])));
    option += PmString(u"=");
    if (arguments.Find(option.c_str()) < 0) {
        PmString quoted;
        for (int i = 0; i < keyValue.GetLength(); ++i) {
            if (keyValue.GetAt(i) == u'"') quoted += PmString(u"\\");
            quoted += PmString(keyValue.GetAt(i));
        }
        arguments += PmString(u" ") + option + PmString(u"\"") + quoted + PmString(u"\"");
    }
    return arguments;
}

// ---- ReminderKeeper ---------------------------------------------------------------

ReminderKeeper::ReminderKeeper() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tamrelon\\Tamrelon", 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    WCHAR text[51] = {};
    DWORD size = 100, type = 0;
    if (RegQueryValueExW(key, u"TestVals", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        std::string narrow;
        for (const WCHAR* c = text; *c != 0; ++c) narrow += *c < 0x80 ? static_cast<char>(*c) : '?';
        long first = 0, second = 0, third = 0;
        if (std::sscanf(narrow.c_str(), "%ld %ld %ld", &first, &second, &third) == 3) m_testMinutes = third;
    }
    RegCloseKey(key);
}

void ReminderKeeper::SetRemindTime(HKEY productKey, long minutes) const {
    if ((ReminderFlagsInForce() & 1) == 0) return;
    if (m_testMinutes > 0) minutes = m_testMinutes;
    if (productKey == nullptr) return;
    const uint64_t due = static_cast<uint64_t>(ReminderNow() + static_cast<int64_t>(minutes) * 60);
    RegSetValueExW(productKey, u"RemindTime", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&due), sizeof due);
}

void ReminderKeeper::Schedule(const PmString& name, const PmString& language, const PmString& relaunchArguments,
                              const FieldTag& keyTag, const PmString& keyValue, long minutes, bool copy) const {
    if ((ReminderFlagsInForce() & 2) == 0) return;
    const PmString program = copy ? CopyProgramForReminder(name) : ModuleFilePath();
    const PmString arguments = BuildReminderArguments(language, relaunchArguments, keyTag, keyValue);
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    HRESULT hr = E_FAIL;
    {
        ReminderTask task;
        task.Init();
        hr = task.CreateTask(name, program, arguments, minutes);
        task.Release();
    }
    if (initialised) CoUninitialize();
    if (hr >= 0) return;
    CreateStartupShortcut(name, program, arguments);
}

// ---- ReminderTask -------------------------------------------------------------------

void ReminderTask::Init() {
    Release();
    if (FAILED(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                reinterpret_cast<void**>(&m_service)))) {
        m_service = nullptr;
        return;
    }
    if (FAILED(m_service->Connect(ReminderEmptyVariant(), ReminderEmptyVariant(), ReminderEmptyVariant(),
                                  ReminderEmptyVariant()))) {
        Release();
        return;
    }
    m_connected = true;
}

void ReminderTask::Release() {
    if (m_service != nullptr) m_service->Release();
    m_service = nullptr;
    m_connected = false;
}

PmString ReminderTask::TaskName(const PmString& name) const {
    WCHAR user[257] = {};
    DWORD size = 257;
    if (!GetUserNameW(user, &size)) user[0] = 0;
    return name + PmString(u" (") + PmString(user) + PmString(u")");
}

HRESULT ReminderTask::GetTaskFolder(ITaskFolder** out, PmString& folderName) {
    *out = nullptr;
    folderName = GetTableText(u"", 1, FieldTag("TASK"));
    if (folderName.IsEmpty()) return SchedulerError(E_FAIL, u"Unable to get task folder name");
    Held<ITaskFolder> root;
    HRESULT hr = m_service->GetFolder(ReminderBstr(u"\\"), root.Out());
    if (FAILED(hr)) return SchedulerError(hr, u"Cannot get root folder pointer");
    ITaskFolder* folder = nullptr;
    hr = root->CreateFolder(ReminderBstr(folderName.c_str()), ReminderEmptyVariant(), &folder);
    if (hr == HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)) {
        hr = root->GetFolder(ReminderBstr(folderName.c_str()), &folder);
        if (FAILED(hr)) return SchedulerError(hr, u"Cannot get task folder pointer");
    } else if (FAILED(hr)) {
        return SchedulerError(hr, u"Cannot create task folder pointer");
    }
    BSTR descriptor = nullptr;
    if (SUCCEEDED(folder->GetSecurityDescriptor(kDaclSecurityInformation, &descriptor)) && descriptor != nullptr) {
        std::u16string sddl(descriptor);
        SysFreeString(descriptor);
        if (sddl.rfind(u"D:", 0) == 0) {
            std::string narrow;
            for (char16_t c : sddl) narrow += c < 0x80 ? static_cast<char>(c) : '?';
            static const std::regex kEntry(R"(\(A;[^;)]*;([^;)]*);[^)]*;AU\))");
            std::smatch match;
            bool allowed = false;
            if (std::regex_search(narrow, match, kEntry)) {
                const std::string rights = match[1].str();
                if (rights.find("SD") != std::string::npos) {
                    allowed = true;
                } else if (rights.size() > 2 && rights.compare(0, 2, "0x") == 0) {
                    allowed = (std::strtoul(rights.c_str() + 2, nullptr, 16) & 0x10000u) != 0;
                }
            }
            const size_t open = sddl.find(u'(');
            if (!allowed && open != std::u16string::npos && open >= 2) {
                sddl.insert(open, kAuthenticatedUsersEntry);
                folder->SetSecurityDescriptor(ReminderBstr(sddl.c_str()), 0);
            }
        }
    }
    *out = folder;
    return S_OK;
}

HRESULT ReminderTask::CreateTask(const PmString& name, const PmString& program, const PmString& arguments,
                                 long minutes) {
    if (!m_connected) return E_FAIL;
    const PmString taskName = TaskName(name);
    PmString folderName;
    Held<ITaskFolder> folder;
    HRESULT hr = GetTaskFolder(folder.Out(), folderName);
    if (FAILED(hr)) return hr;
    folder->DeleteTask(ReminderBstr(taskName.c_str()), 0);

    Held<ITaskDefinition> task;
    if (FAILED(hr = m_service->NewTask(0, task.Out()))) return SchedulerError(hr, u"Failed to create a new ITaskDefinition");
    {
        Held<IRegistrationInfo> info;
        if (FAILED(hr = task->get_RegistrationInfo(info.Out())))
            return SchedulerError(hr, u"Cannot get identification pointer from ITaskDefinition");
        if (FAILED(hr = info->put_Author(ReminderBstr(GetTableText(u"", 2, FieldTag("TASK")).c_str()))) ||
            FAILED(hr = info->put_Description(ReminderBstr(GetTableText(u"", 3, FieldTag("TASK")).c_str()))))
            return SchedulerError(hr, u"Cannot put identification info");
    }
    {
        Held<ITaskSettings> settings;
        if (FAILED(hr = task->get_Settings(settings.Out()))) return SchedulerError(hr, u"Cannot get task settings");
        if (FAILED(hr = settings->put_MultipleInstances(TASK_INSTANCES_IGNORE_NEW)))
            return SchedulerError(hr, u"Cannot set task MultipleInstances");
        if (FAILED(hr = settings->put_RunOnlyIfNetworkAvailable(VARIANT_TRUE)))
            return SchedulerError(hr, u"Cannot set task RunOnlyIfNetworkAvailable");
        if (FAILED(hr = settings->put_StartWhenAvailable(VARIANT_TRUE)))
            return SchedulerError(hr, u"Cannot set task StartWhenAvailable");
        if (FAILED(hr = settings->put_DeleteExpiredTaskAfter(ReminderBstr(u"P1D"))))
            return SchedulerError(hr, u"Cannot set task DeleteExpiredTaskAfter");
    }
    {
        Held<ITriggerCollection> triggers;
        if (FAILED(hr = task->get_Triggers(triggers.Out()))) return SchedulerError(hr, u"Cannot get trigger collection");
        Held<ITrigger> trigger;
        if (FAILED(hr = triggers->Create(TASK_TRIGGER_TIME, trigger.Out())))
            return SchedulerError(hr, u"Cannot create the trigger");
        Held<ITimeTrigger> time;
        if (FAILED(hr = trigger->QueryInterface(IID_ITimeTrigger, reinterpret_cast<void**>(time.Out()))))
            return SchedulerError(hr, u"QueryInterface call on ITimeTrigger failed");
        time->put_Id(ReminderBstr(u"Trigger1"));
        const int64_t start = ReminderNow() + static_cast<int64_t>(minutes) * 60;
        if (FAILED(hr = time->put_StartBoundary(ReminderBstr(LocalBoundary(start).c_str()))))
            return SchedulerError(hr, u"Cannot put start boundary");
        if (FAILED(hr = time->put_EndBoundary(ReminderBstr(LocalBoundary(start + kTaskLifetimeSeconds).c_str()))))
            return SchedulerError(hr, u"Cannot put the end boundary");
        Held<IRepetitionPattern> repetition;
        if (FAILED(hr = time->get_Repetition(repetition.Out()))) return SchedulerError(hr, u"Cannot get repetition pattern");
        if (FAILED(hr = repetition->put_Duration(ReminderBstr(u""))))
            return SchedulerError(hr, u"Cannot put repetition duration");
        PmString interval;
        interval.Format(u"PT%dH", m_repeatHours);
        if (FAILED(hr = repetition->put_Interval(ReminderBstr(interval.c_str()))))
            return SchedulerError(hr, u"Cannot put repetition interval");
    }
    {
        Held<IActionCollection> actions;
        if (FAILED(hr = task->get_Actions(actions.Out()))) return SchedulerError(hr, u"Cannot get task collection pointer");
        Held<IAction> action;
        if (FAILED(hr = actions->Create(TASK_ACTION_EXEC, action.Out()))) return SchedulerError(hr, u"Cannot create action");
        Held<IExecAction> exec;
        if (FAILED(hr = action->QueryInterface(IID_IExecAction, reinterpret_cast<void**>(exec.Out()))))
            return SchedulerError(hr, u"QueryInterface call failed for IExecAction");
        if (FAILED(hr = exec->put_Path(ReminderBstr(program.c_str()))))
            return SchedulerError(hr, u"Cannot put the executable path");
        if (FAILED(hr = exec->put_Arguments(ReminderBstr(arguments.c_str()))))
            return SchedulerError(hr, u"Cannot put the arguments");
        const int slash = program.ReverseFind(u'\\');
        if (slash > 0 && FAILED(hr = exec->put_WorkingDirectory(ReminderBstr(program.Left(slash).c_str()))))
            return SchedulerError(hr, u"Cannot put the working directory");
    }
    VARIANT sddl = ReminderEmptyVariant();
    ReminderBstr sddlText(kTaskSddl);
    sddl.vt = VT_BSTR;
    sddl.bstrVal = sddlText;
    Held<IRegisteredTask> registered;
    hr = folder->RegisterTaskDefinition(ReminderBstr(taskName.c_str()), task.Get(), TASK_CREATE_OR_UPDATE,
                                        ReminderEmptyVariant(), ReminderEmptyVariant(),
                                        TASK_LOGON_INTERACTIVE_TOKEN, sddl, registered.Out());
    if (FAILED(hr)) return SchedulerError(hr, u"Error saving the Task");
    return S_OK;
}

HRESULT ReminderTask::DeleteTask(const PmString& name) {
    if (!m_connected) return E_FAIL;
    const HRESULT notFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    PmString folderName;
    Held<ITaskFolder> folder;
    HRESULT hr = GetTaskFolder(folder.Out(), folderName);
    if (FAILED(hr)) return hr == notFound ? S_OK : hr;
    hr = folder->DeleteTask(ReminderBstr(TaskName(name).c_str()), 0);
    if (FAILED(hr) && hr != notFound) return SchedulerError(hr, u"ITaskFolder::DeleteTask failed");
    Held<ITaskFolder> root;
    hr = m_service->GetFolder(ReminderBstr(u"\\"), root.Out());
    if (FAILED(hr)) return SchedulerError(hr, u"Cannot get root folder pointer");
    hr = root->DeleteFolder(ReminderBstr(folderName.c_str()), 0);
    if (FAILED(hr) && hr != notFound && hr != HRESULT_FROM_WIN32(ERROR_DIR_NOT_EMPTY)) {
        return SchedulerError(hr, (PmString(u"ITaskFolder::DeleteFolder failed to delete ") + folderName).c_str());
    }
    return S_OK;
}

// ---- Paths and cancelling ---------------------------------------------------------

PmString GetStartupShortcutPath(const PmString& name) {
    WCHAR folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, folder)) || folder[0] == 0)
        return PmString();
    std::u16string file = name.str();
    for (char16_t& c : file) {
        if (std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) c = u'_';
    }
    return PmString(folder) + PmString(u"\\") + PmString(file) + PmString(u".lnk");
}

PmString GetReminderExePath(const PmString& name) {
    const PmString own = ModuleFilePath();
    const int slash = own.ReverseFind(u'\\');
    if (own.IsEmpty() || slash < 0) return PmString();
    bool writable = false;
    const PmString folder = GetProductDataFolder(writable);
    if (folder.IsEmpty()) return PmString();
    const PmString file = name.IsEmpty() ? own.Mid(slash + 1) : name + PmString(u".exe");
    return folder + PmString(u"\\") + file;
}

PmString CopyProgramForReminder(const PmString& name) {
    const PmString target = GetReminderExePath(name);
    const PmString own = ModuleFilePath();
    if (target.IsEmpty() || own.IsEmpty()) return PmString();
    if (target == own) return target;
    if (!CopyFileW(own.c_str(), target.c_str(), FALSE)) return PmString();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return target;
}

void CancelReminders(const PmString& name, HKEY productKey) {
    const PmString shortcut = GetStartupShortcutPath(name);
    if (!shortcut.IsEmpty()) DeleteFileW(shortcut.c_str());
    if (productKey != nullptr) RegDeleteValueW(productKey, u"RemindTime");
    const PmString copy = GetReminderExePath(name);
    if (!copy.IsEmpty()) DeleteFileW(copy.c_str());
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    {
        ReminderTask task;
        task.Init();
        task.DeleteTask(name);
        task.Release();
    }
    if (initialised) CoUninitialize();
}
