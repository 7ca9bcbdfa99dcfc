#pragma once
// The Task Scheduler's file store: <root>/tasks, a folder per task folder
// ("<name>.folder", its SDDL text in ".descriptor") and a text file per
// task ("<name>.task": escaped key/value lines). Names match ignoring case.
#include <map>
#include <string>
#include <vector>
#include "platform/system/WinTypes.h"

struct IUnknown;

namespace kqplatform {

struct TaskRecord {
    std::map<std::string, std::u16string> fields;
};

// Appends the components of a '\'-separated task path; false for an empty,
// "." or ".." component or a forbidden character.
bool SplitTaskPath(const std::u16string& path, std::vector<std::u16string>& parts);
std::u16string TaskFolderPath(const std::vector<std::u16string>& parts);
bool ValidTaskName(const std::u16string& name);
bool ValidTaskSddl(const std::u16string& sddl);

bool TaskFolderExists(const std::vector<std::u16string>& parts);
// Creates the folder and missing ones above it; an empty sddl takes the
// parent's descriptor. HRESULT of ERROR_ALREADY_EXISTS for an existing folder.
HRESULT CreateTaskFolder(const std::vector<std::u16string>& parts, const std::u16string& sddl);
// Not found, not empty (tasks or folders inside), or removed.
HRESULT DeleteTaskFolder(const std::vector<std::u16string>& parts);
HRESULT TaskFolderDescriptor(const std::vector<std::u16string>& parts, std::u16string& sddl);
HRESULT SetTaskFolderDescriptor(const std::vector<std::u16string>& parts, const std::u16string& sddl);

bool TaskRecordExists(const std::vector<std::u16string>& parts, const std::u16string& name);
// Writes or replaces the task (a whole file, renamed into place).
HRESULT WriteTaskRecord(const std::vector<std::u16string>& parts, const std::u16string& name,
                        const TaskRecord& record);
HRESULT DeleteTaskRecord(const std::vector<std::u16string>& parts, const std::u16string& name);

IUnknown* NewTaskService();

}  // namespace kqplatform
