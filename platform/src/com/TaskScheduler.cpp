// CLSID_TaskScheduler: the task service over a file store under the machine root.
#include "platform/com/WinTaskScheduler.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <system_error>
#include <vector>
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/security/WinSecurity.h"
#include "platform/src/com/ComObject.h"
#include "platform/src/files/PathText.h"
#include "platform/src/com/TaskStore.h"

const CLSID CLSID_TaskScheduler = {0x0F87369F, 0xA4E5, 0x4CFC, {0xBD, 0x3E, 0x73, 0xE6, 0x15, 0x45, 0x72, 0xDD}};
const IID IID_ITaskService = {0x2FABA4C7, 0x4DA9, 0x4013, {0x96, 0x97, 0x20, 0xCC, 0x3F, 0xD4, 0x0F, 0x85}};
const IID IID_ITaskFolder = {0x8CFAC062, 0xA080, 0x4C15, {0x9A, 0x88, 0xAA, 0x7C, 0x2A, 0xF8, 0x0D, 0xFC}};
const IID IID_ITaskDefinition = {0xF5BC8FC5, 0x536D, 0x4F77, {0xB8, 0x52, 0xFB, 0xC1, 0x35, 0x6F, 0xDE, 0xB6}};
const IID IID_IRegistrationInfo = {0x416D8B73, 0xCB41, 0x4EA1, {0x80, 0x5C, 0x9B, 0xE9, 0xA5, 0xAC, 0x4A, 0x74}};
const IID IID_ITaskSettings = {0x8FD4711D, 0x2D02, 0x4C8C, {0x87, 0xE3, 0xEF, 0xF6, 0x99, 0xDE, 0x12, 0x7E}};
const IID IID_ITriggerCollection = {0x85DF5081, 0x1B24, 0x4F32, {0x87, 0x8A, 0xD9, 0xD1, 0x4D, 0xF4, 0xCB, 0x77}};
const IID IID_ITrigger = {0x09941815, 0xEA89, 0x4B5B, {0x89, 0xE0, 0x2A, 0x77, 0x38, 0x01, 0xFA, 0xC3}};
const IID IID_ITimeTrigger = {0xB45747E0, 0xEBA7, 0x4276, {0x9F, 0x29, 0x85, 0xC5, 0xBB, 0x30, 0x00, 0x06}};
const IID IID_IRepetitionPattern = {0x7FB9ACF1, 0x26BE, 0x400E, {0x85, 0xB5, 0x29, 0x4B, 0x9C, 0x75, 0xDF, 0xD6}};
const IID IID_IActionCollection = {0x02820E19, 0x7B98, 0x4ED2, {0xB2, 0xE8, 0xFD, 0xCC, 0xCE, 0xFF, 0x61, 0x9B}};
const IID IID_IAction = {0xBAE54997, 0x48B1, 0x4CBE, {0x99, 0x65, 0xD6, 0xBE, 0x26, 0x3E, 0xBE, 0xA4}};
const IID IID_IExecAction = {0x4C3D624D, 0xFD6B, 0x49A3, {0xB9, 0xB7, 0x09, 0xCB, 0x3C, 0xD3, 0xF0, 0x47}};
const IID IID_IRegisteredTask = {0x9C86F320, 0xDEE3, 0x4DD1, {0xB9, 0x72, 0xA3, 0x03, 0xF2, 0x6B, 0x06, 0x1E}};

namespace {

namespace fs = std::filesystem;
using kqplatform::TaskRecord;

std::atomic<HRESULT> g_taskConnectResult{S_OK};

HRESULT TsWin32(long error) { return HRESULT_FROM_WIN32(static_cast<DWORD>(error)); }

std::u16string TsText(BSTR text) { return text == nullptr ? std::u16string() : std::u16string(text); }

HRESULT TsOutText(const std::u16string& text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = SysAllocString(text.c_str());
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// ---- The definition and its parts ---------------------------------------------

struct TsDefinition {
    TaskRecord record;
};
using TsDefinitionPtr = std::shared_ptr<TsDefinition>;

class RegistrationInfo final : public kqplatform::ComObject<IRegistrationInfo> {
public:
    explicit RegistrationInfo(TsDefinitionPtr d) : m_d(std::move(d)) {}
    HRESULT put_Author(BSTR author) override { return Put("author", author); }
    HRESULT put_Description(BSTR description) override { return Put("description", description); }

private:
    HRESULT Put(const char* key, BSTR value) {
        m_d->record.fields[key] = TsText(value);
        return S_OK;
    }
    const IID& InterfaceId() const override { return IID_IRegistrationInfo; }
    TsDefinitionPtr m_d;
};

class TaskSettings final : public kqplatform::ComObject<ITaskSettings> {
public:
    explicit TaskSettings(TsDefinitionPtr d) : m_d(std::move(d)) {}
    HRESULT put_MultipleInstances(TASK_INSTANCES_POLICY policy) override {
        if (policy < TASK_INSTANCES_PARALLEL || policy > TASK_INSTANCES_STOP_EXISTING) return E_INVALIDARG;
        m_d->record.fields["multipleInstances"] = kqplatform::WidePath(std::to_string(policy));
        return S_OK;
    }
    HRESULT put_RunOnlyIfNetworkAvailable(VARIANT_BOOL value) override {
        return Flag("runOnlyIfNetworkAvailable", value);
    }
    HRESULT put_StartWhenAvailable(VARIANT_BOOL value) override { return Flag("startWhenAvailable", value); }
    HRESULT put_DeleteExpiredTaskAfter(BSTR duration) override {
        m_d->record.fields["deleteExpiredTaskAfter"] = TsText(duration);
        return S_OK;
    }

private:
    HRESULT Flag(const char* key, VARIANT_BOOL value) {
        m_d->record.fields[key] = value != VARIANT_FALSE ? u"true" : u"false";
        return S_OK;
    }
    const IID& InterfaceId() const override { return IID_ITaskSettings; }
    TsDefinitionPtr m_d;
};

class RepetitionPattern final : public kqplatform::ComObject<IRepetitionPattern> {
public:
    RepetitionPattern(TsDefinitionPtr d, std::string prefix) : m_d(std::move(d)), m_prefix(std::move(prefix)) {}
    HRESULT put_Duration(BSTR duration) override { return Put("duration", duration); }
    HRESULT put_Interval(BSTR interval) override { return Put("interval", interval); }

private:
    HRESULT Put(const char* key, BSTR value) {
        m_d->record.fields[m_prefix + key] = TsText(value);
        return S_OK;
    }
    const IID& InterfaceId() const override { return IID_IRepetitionPattern; }
    TsDefinitionPtr m_d;
    std::string m_prefix;
};

class TimeTrigger final : public kqplatform::ComObject<ITimeTrigger> {
public:
    TimeTrigger(TsDefinitionPtr d, std::string prefix) : m_d(std::move(d)), m_prefix(std::move(prefix)) {}
    HRESULT put_Id(BSTR id) override { return Put("id", id); }
    HRESULT put_StartBoundary(BSTR start) override { return Put("start", start); }
    HRESULT put_EndBoundary(BSTR end) override { return Put("end", end); }
    HRESULT get_Repetition(IRepetitionPattern** repetition) override {
        return kqplatform::HandOut<IRepetitionPattern>(new RepetitionPattern(m_d, m_prefix), repetition);
    }

private:
    HRESULT Put(const char* key, BSTR value) {
        m_d->record.fields[m_prefix + key] = TsText(value);
        return S_OK;
    }
    const IID& InterfaceId() const override { return IID_ITimeTrigger; }
    bool AlsoAnswers(REFIID riid) const override { return riid == IID_ITrigger; }
    TsDefinitionPtr m_d;
    std::string m_prefix;
};

// The prefix of the next numbered item ("trigger1.", "action2.") after
// recording its count and type.
std::string TsNextItem(TsDefinition& d, const char* kind, const char16_t* type) {
    std::u16string& count = d.record.fields[std::string(kind) + "s"];
    int next = count.empty() ? 1 : std::stoi(kqplatform::NarrowPath(count)) + 1;
    count = kqplatform::WidePath(std::to_string(next));
    std::string prefix = kind + std::to_string(next) + ".";
    d.record.fields[prefix + "type"] = type;
    return prefix;
}

class TriggerCollection final : public kqplatform::ComObject<ITriggerCollection> {
public:
    explicit TriggerCollection(TsDefinitionPtr d) : m_d(std::move(d)) {}
    HRESULT Create(TASK_TRIGGER_TYPE2 type, ITrigger** trigger) override {
        if (trigger == nullptr) return E_POINTER;
        *trigger = nullptr;
        if (type != TASK_TRIGGER_TIME) return E_NOTIMPL;
        return kqplatform::HandOut<ITrigger>(new TimeTrigger(m_d, TsNextItem(*m_d, "trigger", u"time")), trigger);
    }

private:
    const IID& InterfaceId() const override { return IID_ITriggerCollection; }
    TsDefinitionPtr m_d;
};

class ExecAction final : public kqplatform::ComObject<IExecAction> {
public:
    ExecAction(TsDefinitionPtr d, std::string prefix) : m_d(std::move(d)), m_prefix(std::move(prefix)) {}
    HRESULT put_Path(BSTR path) override { return Put("path", path); }
    HRESULT put_Arguments(BSTR arguments) override { return Put("arguments", arguments); }
    HRESULT put_WorkingDirectory(BSTR folder) override { return Put("workingDirectory", folder); }

private:
    HRESULT Put(const char* key, BSTR value) {
        m_d->record.fields[m_prefix + key] = TsText(value);
        return S_OK;
    }
    const IID& InterfaceId() const override { return IID_IExecAction; }
    bool AlsoAnswers(REFIID riid) const override { return riid == IID_IAction; }
    TsDefinitionPtr m_d;
    std::string m_prefix;
};

class ActionCollection final : public kqplatform::ComObject<IActionCollection> {
public:
    explicit ActionCollection(TsDefinitionPtr d) : m_d(std::move(d)) {}
    HRESULT Create(TASK_ACTION_TYPE type, IAction** action) override {
        if (action == nullptr) return E_POINTER;
        *action = nullptr;
        if (type != TASK_ACTION_EXEC) return E_NOTIMPL;
        return kqplatform::HandOut<IAction>(new ExecAction(m_d, TsNextItem(*m_d, "action", u"exec")), action);
    }

private:
    const IID& InterfaceId() const override { return IID_IActionCollection; }
    TsDefinitionPtr m_d;
};

class TaskDefinition final : public kqplatform::ComObject<ITaskDefinition> {
public:
    TaskDefinition() : m_d(std::make_shared<TsDefinition>()) {}
    HRESULT get_RegistrationInfo(IRegistrationInfo** info) override {
        return kqplatform::HandOut<IRegistrationInfo>(new RegistrationInfo(m_d), info);
    }
    HRESULT get_Settings(ITaskSettings** settings) override {
        return kqplatform::HandOut<ITaskSettings>(new TaskSettings(m_d), settings);
    }
    HRESULT get_Triggers(ITriggerCollection** triggers) override {
        return kqplatform::HandOut<ITriggerCollection>(new TriggerCollection(m_d), triggers);
    }
    HRESULT get_Actions(IActionCollection** actions) override {
        return kqplatform::HandOut<IActionCollection>(new ActionCollection(m_d), actions);
    }
    const TaskRecord& Record() const { return m_d->record; }

private:
    const IID& InterfaceId() const override { return IID_ITaskDefinition; }
    TsDefinitionPtr m_d;
};

// ---- Validation -----------------------------------------------------------------

bool TsValidBoundary(const std::u16string& text) {
    static const std::regex shape(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})?$)");
    return text.empty() || std::regex_match(kqplatform::NarrowPath(text), shape);
}

bool TsValidDuration(const std::u16string& text) {
    static const std::regex shape(R"(^P(\d+Y)?(\d+M)?(\d+D)?(T(\d+H)?(\d+M)?(\d+S)?)?$)");
    std::string narrow = kqplatform::NarrowPath(text);
    return text.empty() || (narrow != "P" && narrow != "PT" && std::regex_match(narrow, shape));
}

bool TsValidDefinition(const TaskRecord& record) {
    int actions = 0;
    for (const auto& [key, value] : record.fields) {
        if (key.size() > 5 && key.compare(key.size() - 5, 5, ".path") == 0 && key.rfind("action", 0) == 0) {
            if (value.empty()) return false;
            ++actions;
        }
        bool boundary = key.size() > 6 && (key.compare(key.size() - 6, 6, ".start") == 0 ||
                                           (key.size() > 4 && key.compare(key.size() - 4, 4, ".end") == 0));
        if (key.rfind("trigger", 0) == 0 && boundary && !TsValidBoundary(value)) return false;
        bool duration = key == "deleteExpiredTaskAfter" ||
                        (key.rfind("trigger", 0) == 0 &&
                         (key.find(".interval") != std::string::npos || key.find(".duration") != std::string::npos));
        if (duration && !TsValidDuration(value)) return false;
    }
    return actions > 0;
}

std::u16string TsCallingUser() {
    WCHAR name[257];
    DWORD size = 257;
    return GetUserNameW(name, &size) ? std::u16string(name) : std::u16string();
}

// ---- Folders and the service -----------------------------------------------------

class RegisteredTask final : public kqplatform::ComObject<IRegisteredTask> {
public:
    RegisteredTask(std::u16string folder, std::u16string name) : m_folder(std::move(folder)), m_name(std::move(name)) {}
    HRESULT get_Name(BSTR* name) override { return TsOutText(m_name, name); }
    HRESULT get_Path(BSTR* path) override {
        return TsOutText((m_folder == u"\\" ? m_folder : m_folder + u"\\") + m_name, path);
    }

private:
    const IID& InterfaceId() const override { return IID_IRegisteredTask; }
    std::u16string m_folder;
    std::u16string m_name;
};

class TaskFolder final : public kqplatform::ComObject<ITaskFolder> {
public:
    explicit TaskFolder(std::vector<std::u16string> parts) : m_parts(std::move(parts)) {}
    HRESULT get_Path(BSTR* path) override { return TsOutText(kqplatform::TaskFolderPath(m_parts), path); }
    HRESULT GetFolder(BSTR path, ITaskFolder** folder) override {
        if (folder == nullptr) return E_POINTER;
        *folder = nullptr;
        std::vector<std::u16string> parts;
        if (!Below(path, parts)) return TsWin32(ERROR_INVALID_NAME);
        if (!kqplatform::TaskFolderExists(parts)) return TsWin32(ERROR_FILE_NOT_FOUND);
        return kqplatform::HandOut<ITaskFolder>(new TaskFolder(parts), folder);
    }
    HRESULT CreateFolder(BSTR subFolderName, VARIANT sddl, ITaskFolder** folder) override {
        if (folder != nullptr) *folder = nullptr;
        std::vector<std::u16string> parts;
        if (!Below(subFolderName, parts) || parts.size() == m_parts.size()) return TsWin32(ERROR_INVALID_NAME);
        std::u16string descriptor;
        if (sddl.vt == VT_BSTR) {
            descriptor = TsText(sddl.bstrVal);
            if (!kqplatform::ValidTaskSddl(descriptor)) return TsWin32(ERROR_INVALID_SECURITY_DESCR);
        } else if (sddl.vt != VT_EMPTY) {
            return E_INVALIDARG;
        }
        HRESULT hr = kqplatform::CreateTaskFolder(parts, descriptor);
        if (FAILED(hr)) return hr;
        if (folder == nullptr) return S_OK;
        return kqplatform::HandOut<ITaskFolder>(new TaskFolder(parts), folder);
    }
    HRESULT DeleteFolder(BSTR subFolderName, LONG) override {
        std::vector<std::u16string> parts;
        if (!Below(subFolderName, parts) || parts.size() == m_parts.size()) return TsWin32(ERROR_INVALID_NAME);
        return kqplatform::DeleteTaskFolder(parts);
    }
    HRESULT DeleteTask(BSTR name, LONG) override {
        std::u16string text = TsText(name);
        if (!kqplatform::ValidTaskName(text)) return TsWin32(ERROR_INVALID_NAME);
        return kqplatform::DeleteTaskRecord(m_parts, text);
    }
    HRESULT GetSecurityDescriptor(LONG, BSTR* sddl) override {
        std::u16string descriptor;
        HRESULT hr = kqplatform::TaskFolderDescriptor(m_parts, descriptor);
        return FAILED(hr) ? hr : TsOutText(descriptor, sddl);
    }
    HRESULT SetSecurityDescriptor(BSTR sddl, LONG) override {
        std::u16string descriptor = TsText(sddl);
        if (!kqplatform::ValidTaskSddl(descriptor)) return TsWin32(ERROR_INVALID_SECURITY_DESCR);
        return kqplatform::SetTaskFolderDescriptor(m_parts, descriptor);
    }
    HRESULT RegisterTaskDefinition(BSTR path, ITaskDefinition* definition, LONG flags, VARIANT userId, VARIANT,
                                   TASK_LOGON_TYPE logonType, VARIANT sddl, IRegisteredTask** task) override {
        if (task != nullptr) *task = nullptr;
        if (definition == nullptr) return E_POINTER;
        std::u16string name = TsText(path);
        if (!kqplatform::ValidTaskName(name)) return TsWin32(ERROR_INVALID_NAME);
        if ((flags & (TASK_CREATE | TASK_UPDATE | TASK_VALIDATE_ONLY)) == 0) return E_INVALIDARG;
        if (logonType < TASK_LOGON_NONE || logonType > TASK_LOGON_INTERACTIVE_TOKEN) return E_INVALIDARG;
        // Only definitions of this service can be registered.
        auto* own = dynamic_cast<TaskDefinition*>(definition);
        if (own == nullptr) return E_INVALIDARG;
        TaskRecord record = own->Record();
        if (!TsValidDefinition(record)) return E_INVALIDARG;
        if (!kqplatform::TaskFolderExists(m_parts)) return TsWin32(ERROR_FILE_NOT_FOUND);
        bool exists = kqplatform::TaskRecordExists(m_parts, name);
        if (exists && (flags & TASK_UPDATE) == 0 && (flags & TASK_CREATE) != 0) return TsWin32(ERROR_ALREADY_EXISTS);
        if (!exists && (flags & TASK_CREATE) == 0 && (flags & TASK_UPDATE) != 0) return TsWin32(ERROR_FILE_NOT_FOUND);
        if (flags & TASK_VALIDATE_ONLY) return S_OK;
        std::u16string user = userId.vt == VT_BSTR ? TsText(userId.bstrVal) : std::u16string();
        record.fields["user"] = user.empty() ? TsCallingUser() : user;
        record.fields["logonType"] = kqplatform::WidePath(std::to_string(logonType));
        if (sddl.vt == VT_BSTR) record.fields["sddl"] = TsText(sddl.bstrVal);
        HRESULT hr = kqplatform::WriteTaskRecord(m_parts, name, record);
        if (FAILED(hr) || task == nullptr) return hr;
        return kqplatform::HandOut<IRegisteredTask>(new RegisteredTask(kqplatform::TaskFolderPath(m_parts), name), task);
    }

private:
    const IID& InterfaceId() const override { return IID_ITaskFolder; }
    // The components of path below this folder (from the root when it begins with '\').
    bool Below(BSTR path, std::vector<std::u16string>& parts) const {
        std::u16string text = TsText(path);
        parts = (!text.empty() && text[0] == u'\\') ? std::vector<std::u16string>() : m_parts;
        return kqplatform::SplitTaskPath(text, parts);
    }
    std::vector<std::u16string> m_parts;
};

class TaskService final : public kqplatform::ComObject<ITaskService> {
public:
    HRESULT Connect(VARIANT serverName, VARIANT, VARIANT, VARIANT) override {
        if (serverName.vt == VT_BSTR && serverName.bstrVal != nullptr && serverName.bstrVal[0] != 0) {
            return TsWin32(ERROR_BAD_NETPATH);
        }
        HRESULT failure = g_taskConnectResult.load();
        if (FAILED(failure)) return failure;
        if (!kqplatform::TaskFolderExists({})) {
            HRESULT hr = kqplatform::CreateTaskFolder({}, std::u16string());
            if (FAILED(hr) && hr != TsWin32(ERROR_ALREADY_EXISTS)) return hr;
        }
        m_connected = true;
        return S_OK;
    }
    HRESULT get_Connected(VARIANT_BOOL* connected) override {
        if (connected == nullptr) return E_POINTER;
        *connected = m_connected ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT GetFolder(BSTR path, ITaskFolder** folder) override {
        if (folder == nullptr) return E_POINTER;
        *folder = nullptr;
        if (!m_connected) return TsWin32(ERROR_ONLY_IF_CONNECTED);
        std::vector<std::u16string> parts;
        if (!kqplatform::SplitTaskPath(TsText(path), parts)) return TsWin32(ERROR_INVALID_NAME);
        if (!kqplatform::TaskFolderExists(parts)) return TsWin32(ERROR_FILE_NOT_FOUND);
        return kqplatform::HandOut<ITaskFolder>(new TaskFolder(parts), folder);
    }
    HRESULT NewTask(DWORD flags, ITaskDefinition** definition) override {
        if (definition == nullptr) return E_POINTER;
        *definition = nullptr;
        if (!m_connected) return TsWin32(ERROR_ONLY_IF_CONNECTED);
        if (flags != 0) return E_INVALIDARG;
        return kqplatform::HandOut<ITaskDefinition>(new TaskDefinition(), definition);
    }

private:
    const IID& InterfaceId() const override { return IID_ITaskService; }
    bool m_connected = false;
};

}  // namespace

namespace kqplatform {

IUnknown* NewTaskService() { return new TaskService(); }

}  // namespace kqplatform

void PlatformSetTaskSchedulerConnectResult(HRESULT result) { g_taskConnectResult = result; }
