#pragma once
// Reminders: the due time in the product key, and the wizard started again
// with /remind by a Task Scheduler task (when due, then hourly for 60 days)
// or, failing that, by a shortcut in the user's Startup folder.
#include <cstdint>
#include "platform/registry/WinRegistry.h"
#include "platform/com/WinTaskScheduler.h"
#include "registration/script/FieldTag.h"
#include "registration/script/PmString.h"

// Seconds since 1970 UTC as the reminders read them (tests set a clock;
// null restores the system's).
using ReminderClock = int64_t (*)();
void SetReminderClock(ReminderClock clock);
int64_t ReminderNow();

// The arguments of the task's action and of the shortcut: "/remind", the
// language, the relaunch arguments and, unless they already hold
// "/<tag>=", the option naming the product key's value in quotes (each
// quote inside written \").
PmString BuildReminderArguments(const PmString& language, const PmString& relaunchArguments, const FieldTag& keyTag,
                                const PmString& keyValue);

class ReminderKeeper {
public:
    // Reads "TestVals" of the key Software\Tamrelon\Tamrelon of the user.
    ReminderKeeper();
    virtual ~ReminderKeeper() = default;

    // With REMINDFLAGS bit 0: "RemindTime" = now + minutes (the third test
    // value when positive) into productKey when it is open.
    void SetRemindTime(HKEY productKey, long minutes) const;
    // With REMINDFLAGS bit 1: the task, else the Startup shortcut.
    void Schedule(const PmString& name, const PmString& language, const PmString& relaunchArguments,
                  const FieldTag& keyTag, const PmString& keyValue, long minutes, bool copy) const;
    // The third test value (0 when none).
    long GetTestMinutes() const { return m_testMinutes; }

private:
    long m_testMinutes = 0;
};

// The Task Scheduler service of the reminder task.
class ReminderTask {
public:
    ReminderTask() = default;
    ~ReminderTask() { Release(); }
    ReminderTask(const ReminderTask&) = delete;
    ReminderTask& operator=(const ReminderTask&) = delete;

    void Init();
    // arguments: BuildReminderArguments' (beginning with "/remind").
    // 0 when the task is registered; a failure's (negative) code.
    HRESULT CreateTask(const PmString& name, const PmString& program, const PmString& arguments, long minutes);
    HRESULT DeleteTask(const PmString& name);
    void Release();

private:
    PmString TaskName(const PmString& name) const;
    HRESULT GetTaskFolder(ITaskFolder** folder, PmString& folderName);

    bool m_connected = false;
    ITaskService* m_service = nullptr;
    int m_repeatHours = 1;
};

// Removes the shortcut, "RemindTime" (productKey may be null), the
// program's copy and the task.
void CancelReminders(const PmString& name, HKEY productKey);
// Startup folder\name (\ / : * ? " < > | as '_').lnk; empty without the folder.
PmString GetStartupShortcutPath(const PmString& name);
// Product data folder\name.exe (empty name: the program's own file name).
PmString GetReminderExePath(const PmString& name);
PmString CopyProgramForReminder(const PmString& name);
