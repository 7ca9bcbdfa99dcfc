// The Task Scheduler's file store under the machine root.
#include "platform/src/com/TaskStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/src/shell/EscapedLine.h"
#include "platform/src/files/PathText.h"

namespace kqplatform {
namespace {

namespace fs = std::filesystem;

const char kFolderSuffix[] = ".folder";
const char kTaskSuffix[] = ".task";
const char kDescriptorFile[] = ".descriptor";
const char kRecordHeader[] = "kq-task 1";
const char16_t kRootDescriptor[] = u"D:(A;;FA;;;BA)(A;;FA;;;SY)(A;;FRFX;;;AU)";

HRESULT TaskStoreWin32(DWORD error) { return HRESULT_FROM_WIN32(error); }

fs::path TaskStoreRoot() { return fs::path(PlatformMachineRoot()) / "tasks"; }

// The entry of dir named name + suffix, ignoring case; empty when missing.
fs::path TaskStoreFindEntry(const fs::path& dir, const std::u16string& name, const std::string& suffix) {
    std::error_code ec;
    fs::path exact = dir / (NarrowPath(name) + suffix);
    if (fs::exists(exact, ec)) return exact;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        if (EqualNoCase(WidePath(file.substr(0, file.size() - suffix.size())), name)) return it->path();
    }
    return fs::path();
}

// The Linux folder of a task folder; empty when some level is missing.
fs::path TaskStoreFolderDir(const std::vector<std::u16string>& parts) {
    fs::path dir = TaskStoreRoot();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return fs::path();
    for (const auto& part : parts) {
        dir = TaskStoreFindEntry(dir, part, kFolderSuffix);
        if (dir.empty() || !fs::is_directory(dir, ec)) return fs::path();
    }
    return dir;
}

bool TaskStoreWrite(const fs::path& file, const std::string& content) {
    fs::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    return !ec;
}

bool TaskStoreRead(const fs::path& file, std::string& content) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    content = text.str();
    return true;
}

bool TaskStoreReadRecord(const fs::path& file, TaskRecord& record) {
    std::string content;
    if (!TaskStoreRead(file, content)) return false;
    std::istringstream lines(content);
    std::string line;
    if (!std::getline(lines, line) || line != kRecordHeader) return false;
    while (std::getline(lines, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        record.fields[line.substr(0, tab)] = UnescapeLineText(line.substr(tab + 1));
    }
    return true;
}

std::u16string TaskStoreName(const fs::path& entry, const std::string& suffix) {
    std::string file = entry.filename().string();
    return WidePath(file.substr(0, file.size() - suffix.size()));
}

bool TaskStoreForbidden(char16_t c) { return c < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'|'; }

}  // namespace

bool SplitTaskPath(const std::u16string& path, std::vector<std::u16string>& parts) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string::npos) end = path.size();
        std::u16string part = path.substr(start, end - start);
        bool edge = (start == 0 && end == 0) || (end == path.size() && part.empty());
        if (!edge) {
            if (!ValidTaskName(part)) return false;
            parts.push_back(part);
        }
        start = end + 1;
    }
    return true;
}

std::u16string TaskFolderPath(const std::vector<std::u16string>& parts) {
    if (parts.empty()) return u"\\";
    std::u16string path;
    for (const auto& part : parts) path += u"\\" + part;
    return path;
}

bool ValidTaskName(const std::u16string& name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    return std::none_of(name.begin(), name.end(), TaskStoreForbidden);
}

bool ValidTaskSddl(const std::u16string& sddl) {
    if (sddl.size() < 2 || sddl[1] != u':') return false;
    return sddl[0] == u'D' || sddl[0] == u'O' || sddl[0] == u'G' || sddl[0] == u'S';
}

bool TaskFolderExists(const std::vector<std::u16string>& parts) { return !TaskStoreFolderDir(parts).empty(); }

HRESULT CreateTaskFolder(const std::vector<std::u16string>& parts, const std::u16string& sddl) {
    std::error_code ec;
    fs::path dir = TaskStoreRoot();
    std::u16string inherited = kRootDescriptor;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec || !TaskStoreWrite(dir / kDescriptorFile, NarrowPath(kRootDescriptor))) return E_FAIL;
        if (parts.empty()) return S_OK;
    } else if (parts.empty()) {
        return TaskStoreWin32(ERROR_ALREADY_EXISTS);
    }
    TaskFolderDescriptor({}, inherited);
    for (size_t i = 0; i < parts.size(); ++i) {
        fs::path next = TaskStoreFindEntry(dir, parts[i], kFolderSuffix);
        bool last = i + 1 == parts.size();
        if (!next.empty()) {
            if (last) return TaskStoreWin32(ERROR_ALREADY_EXISTS);
            dir = next;
            std::string text;
            if (TaskStoreRead(dir / kDescriptorFile, text)) inherited = WidePath(text);
            continue;
        }
        dir /= NarrowPath(parts[i]) + kFolderSuffix;
        fs::create_directory(dir, ec);
        std::u16string own = last && !sddl.empty() ? sddl : inherited;
        if (ec || !TaskStoreWrite(dir / kDescriptorFile, NarrowPath(own))) return E_FAIL;
        inherited = own;
    }
    return S_OK;
}

HRESULT DeleteTaskFolder(const std::vector<std::u16string>& parts) {
    fs::path dir = TaskStoreFolderDir(parts);
    if (dir.empty()) return TaskStoreWin32(ERROR_FILE_NOT_FOUND);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() != kDescriptorFile) return TaskStoreWin32(ERROR_DIR_NOT_EMPTY);
    }
    fs::remove_all(dir, ec);
    return ec ? E_FAIL : S_OK;
}

HRESULT TaskFolderDescriptor(const std::vector<std::u16string>& parts, std::u16string& sddl) {
    fs::path dir = TaskStoreFolderDir(parts);
    if (dir.empty()) return TaskStoreWin32(ERROR_FILE_NOT_FOUND);
    std::string text;
    if (!TaskStoreRead(dir / kDescriptorFile, text)) return E_FAIL;
    sddl = WidePath(text);
    return S_OK;
}

HRESULT SetTaskFolderDescriptor(const std::vector<std::u16string>& parts, const std::u16string& sddl) {
    fs::path dir = TaskStoreFolderDir(parts);
    if (dir.empty()) return TaskStoreWin32(ERROR_FILE_NOT_FOUND);
    return TaskStoreWrite(dir / kDescriptorFile, NarrowPath(sddl)) ? S_OK : E_FAIL;
}

bool TaskRecordExists(const std::vector<std::u16string>& parts, const std::u16string& name) {
    fs::path dir = TaskStoreFolderDir(parts);
    return !dir.empty() && !TaskStoreFindEntry(dir, name, kTaskSuffix).empty();
}

HRESULT WriteTaskRecord(const std::vector<std::u16string>& parts, const std::u16string& name,
                        const TaskRecord& record) {
    fs::path dir = TaskStoreFolderDir(parts);
    if (dir.empty()) return TaskStoreWin32(ERROR_FILE_NOT_FOUND);
    fs::path file = TaskStoreFindEntry(dir, name, kTaskSuffix);
    if (file.empty()) file = dir / (NarrowPath(name) + kTaskSuffix);
    std::string content = std::string(kRecordHeader) + "\n";
    for (const auto& [key, value] : record.fields) content += key + "\t" + EscapeLineText(value) + "\n";
    return TaskStoreWrite(file, content) ? S_OK : E_FAIL;
}

HRESULT DeleteTaskRecord(const std::vector<std::u16string>& parts, const std::u16string& name) {
    fs::path dir = TaskStoreFolderDir(parts);
    fs::path file = dir.empty() ? fs::path() : TaskStoreFindEntry(dir, name, kTaskSuffix);
    if (file.empty()) return TaskStoreWin32(ERROR_FILE_NOT_FOUND);
    std::error_code ec;
    fs::remove(file, ec);
    return ec ? E_FAIL : S_OK;
}

}  // namespace kqplatform

namespace {

void TaskStoreCollect(const std::filesystem::path& dir, const std::vector<std::u16string>& parts,
                  std::vector<PlatformScheduledTask>& tasks, std::vector<PlatformTaskFolder>& folders) {
    namespace fs = std::filesystem;
    PlatformTaskFolder folder{kqplatform::TaskFolderPath(parts), {}};
    kqplatform::TaskFolderDescriptor(parts, folder.sddl);
    folders.push_back(folder);
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        std::string file = entry.filename().string();
        if (file.size() > 5 && file.compare(file.size() - 5, 5, kqplatform::kTaskSuffix) == 0) {
            kqplatform::TaskRecord record;
            if (!kqplatform::TaskStoreReadRecord(entry, record)) continue;
            tasks.push_back({folder.path, kqplatform::TaskStoreName(entry, kqplatform::kTaskSuffix), record.fields});
        }
    }
    for (const auto& entry : entries) {
        std::string file = entry.filename().string();
        if (file.size() > 7 && file.compare(file.size() - 7, 7, kqplatform::kFolderSuffix) == 0) {
            std::vector<std::u16string> below = parts;
            below.push_back(kqplatform::TaskStoreName(entry, kqplatform::kFolderSuffix));
            TaskStoreCollect(entry, below, tasks, folders);
        }
    }
}

}  // namespace

std::vector<PlatformScheduledTask> PlatformScheduledTasks() {
    std::vector<PlatformScheduledTask> tasks;
    std::vector<PlatformTaskFolder> folders;
    if (std::filesystem::is_directory(kqplatform::TaskStoreRoot())) TaskStoreCollect(kqplatform::TaskStoreRoot(), {}, tasks, folders);
    return tasks;
}

std::vector<PlatformTaskFolder> PlatformTaskFolders() {
    std::vector<PlatformScheduledTask> tasks;
    std::vector<PlatformTaskFolder> folders;
    if (std::filesystem::is_directory(kqplatform::TaskStoreRoot())) TaskStoreCollect(kqplatform::TaskStoreRoot(), {}, tasks, folders);
    return folders;
}
