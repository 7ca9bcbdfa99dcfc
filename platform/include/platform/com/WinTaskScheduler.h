#pragma once
// The Task Scheduler 2.0 service (CLSID_TaskScheduler, in-process): folders
// of tasks with their security descriptors, task definitions with
// registration information, settings, time triggers with repetition and
// program actions, registered into a folder.
//
// Tasks and folders are files under the machine root (tasks/): every field
// and the folders' SDDL text are kept; access lists are stored, not
// enforced, and nothing fires. PlatformScheduledTasks (PlatformTesting.h)
// reads the store. Names compare case-insensitively (ASCII). Errors are
// Windows' codes: HRESULT_FROM_WIN32 of ERROR_FILE_NOT_FOUND (no such task
// or folder), ERROR_ALREADY_EXISTS (a folder created twice, TASK_CREATE of an
// existing task), ERROR_DIR_NOT_EMPTY (a folder that still holds tasks or
// folders), ERROR_INVALID_NAME, ERROR_ONLY_IF_CONNECTED (a call before
// ITaskService::Connect).
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"
#include "platform/system/WinTypes.h"

extern KQPLATFORM_API const CLSID CLSID_TaskScheduler;
extern KQPLATFORM_API const IID IID_ITaskService;
extern KQPLATFORM_API const IID IID_ITaskFolder;
extern KQPLATFORM_API const IID IID_ITaskDefinition;
extern KQPLATFORM_API const IID IID_IRegistrationInfo;
extern KQPLATFORM_API const IID IID_ITaskSettings;
extern KQPLATFORM_API const IID IID_ITriggerCollection;
extern KQPLATFORM_API const IID IID_ITrigger;
extern KQPLATFORM_API const IID IID_ITimeTrigger;
extern KQPLATFORM_API const IID IID_IRepetitionPattern;
extern KQPLATFORM_API const IID IID_IActionCollection;
extern KQPLATFORM_API const IID IID_IAction;
extern KQPLATFORM_API const IID IID_IExecAction;
extern KQPLATFORM_API const IID IID_IRegisteredTask;

#define ERROR_ONLY_IF_CONNECTED 1251L
#ifndef ERROR_INVALID_SECURITY_DESCR
#define ERROR_INVALID_SECURITY_DESCR 1338L
#endif

enum TASK_TRIGGER_TYPE2 { TASK_TRIGGER_TIME = 1 };
enum TASK_ACTION_TYPE { TASK_ACTION_EXEC = 0 };
enum TASK_INSTANCES_POLICY {
    TASK_INSTANCES_PARALLEL = 0,
    TASK_INSTANCES_QUEUE = 1,
    TASK_INSTANCES_IGNORE_NEW = 2,
    TASK_INSTANCES_STOP_EXISTING = 3
};
enum TASK_LOGON_TYPE {
    TASK_LOGON_NONE = 0,
    TASK_LOGON_PASSWORD = 1,
    TASK_LOGON_S4U = 2,
    TASK_LOGON_INTERACTIVE_TOKEN = 3
};
enum TASK_CREATION {
    TASK_VALIDATE_ONLY = 0x1,
    TASK_CREATE = 0x2,
    TASK_UPDATE = 0x4,
    TASK_CREATE_OR_UPDATE = 0x6
};

struct IRegistrationInfo : IUnknown {
    virtual HRESULT put_Author(BSTR author) = 0;
    virtual HRESULT put_Description(BSTR description) = 0;

protected:
    ~IRegistrationInfo() = default;
};

struct ITaskSettings : IUnknown {
    virtual HRESULT put_MultipleInstances(TASK_INSTANCES_POLICY policy) = 0;
    virtual HRESULT put_RunOnlyIfNetworkAvailable(VARIANT_BOOL value) = 0;
    virtual HRESULT put_StartWhenAvailable(VARIANT_BOOL value) = 0;
    // An ISO 8601 duration ("P1D"); empty: never deleted.
    virtual HRESULT put_DeleteExpiredTaskAfter(BSTR duration) = 0;

protected:
    ~ITaskSettings() = default;
};

struct IRepetitionPattern : IUnknown {
    // ISO 8601 durations: Interval at least one minute ("PT1H"), Duration
    // empty for "until the end boundary".
    virtual HRESULT put_Duration(BSTR duration) = 0;
    virtual HRESULT put_Interval(BSTR interval) = 0;

protected:
    ~IRepetitionPattern() = default;
};

struct ITrigger : IUnknown {
    virtual HRESULT put_Id(BSTR id) = 0;
    // "YYYY-MM-DDTHH:MM:SS", local time unless a zone follows.
    virtual HRESULT put_StartBoundary(BSTR start) = 0;
    virtual HRESULT put_EndBoundary(BSTR end) = 0;
    virtual HRESULT get_Repetition(IRepetitionPattern** repetition) = 0;

protected:
    ~ITrigger() = default;
};
struct ITimeTrigger : ITrigger {
protected:
    ~ITimeTrigger() = default;
};

struct ITriggerCollection : IUnknown {
    virtual HRESULT Create(TASK_TRIGGER_TYPE2 type, ITrigger** trigger) = 0;

protected:
    ~ITriggerCollection() = default;
};

struct IAction : IUnknown {
protected:
    ~IAction() = default;
};
struct IExecAction : IAction {
    virtual HRESULT put_Path(BSTR path) = 0;
    virtual HRESULT put_Arguments(BSTR arguments) = 0;
    virtual HRESULT put_WorkingDirectory(BSTR folder) = 0;

protected:
    ~IExecAction() = default;
};

struct IActionCollection : IUnknown {
    virtual HRESULT Create(TASK_ACTION_TYPE type, IAction** action) = 0;

protected:
    ~IActionCollection() = default;
};

struct ITaskDefinition : IUnknown {
    virtual HRESULT get_RegistrationInfo(IRegistrationInfo** info) = 0;
    virtual HRESULT get_Settings(ITaskSettings** settings) = 0;
    virtual HRESULT get_Triggers(ITriggerCollection** triggers) = 0;
    virtual HRESULT get_Actions(IActionCollection** actions) = 0;

protected:
    ~ITaskDefinition() = default;
};

struct IRegisteredTask : IUnknown {
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_Path(BSTR* path) = 0;

protected:
    ~IRegisteredTask() = default;
};

struct ITaskFolder : IUnknown {
    virtual HRESULT get_Path(BSTR* path) = 0;
    // A folder below this one ("A" or "A\B"; a leading '\' names it from the root).
    virtual HRESULT GetFolder(BSTR path, ITaskFolder** folder) = 0;
    // Creates the folder (and missing folders above it) with the SDDL text of
    // sddl (VT_BSTR) or the default descriptor (VT_EMPTY).
    virtual HRESULT CreateFolder(BSTR subFolderName, VARIANT sddl, ITaskFolder** folder) = 0;
    virtual HRESULT DeleteFolder(BSTR subFolderName, LONG flags) = 0;
    virtual HRESULT DeleteTask(BSTR name, LONG flags) = 0;
    // The folder's descriptor as SDDL text (task memory for the caller).
    virtual HRESULT GetSecurityDescriptor(LONG securityInformation, BSTR* sddl) = 0;
    virtual HRESULT SetSecurityDescriptor(BSTR sddl, LONG flags) = 0;
    // Stores the definition under path (a name in this folder). With no user
    // the principal is the calling thread's user; sddl (VT_BSTR) is kept
    // with the task. A definition needs an action.
    virtual HRESULT RegisterTaskDefinition(BSTR path, ITaskDefinition* definition, LONG flags, VARIANT userId,
                                           VARIANT password, TASK_LOGON_TYPE logonType, VARIANT sddl,
                                           IRegisteredTask** task) = 0;

protected:
    ~ITaskFolder() = default;
};

struct ITaskService : IUnknown {
    // Empty (VT_EMPTY) server, user, domain and password: the local
    // scheduler as the calling user. A named server: ERROR_BAD_NETPATH.
    virtual HRESULT Connect(VARIANT serverName, VARIANT user, VARIANT domain, VARIANT password) = 0;
    virtual HRESULT get_Connected(VARIANT_BOOL* connected) = 0;
    // "\" is the root folder.
    virtual HRESULT GetFolder(BSTR path, ITaskFolder** folder) = 0;
    virtual HRESULT NewTask(DWORD flags, ITaskDefinition** definition) = 0;

protected:
    ~ITaskService() = default;
};
