// The stand-in for programs of other makers and outside the system that the
// package's programs start: it appends one line to <root>/records/programs
// (its own file, its current folder, then its arguments, one field each),
// and exits with the status the test gives.
//   KQ_RECORDER_STATUS      the exit status (0 when unset)
//   KQ_RECORDER_DELAY_MS    waited before the line is written
//   KQ_RECORDER_READ        "key|value" of the current user's hive: its text
//                           (or "(none)") is added to the line
//   KQ_RECORDER_WRITE       "key|value|number", ";" between several: written
//                           as REG_DWORD into the current user's hive
//   KQ_RECORDER_COPY        "source|target" (Windows paths): the file copied,
//                           so a test sees what the caller wrote by then
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/PlatformRecords.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/shell/WinShell.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"

namespace {

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// "key|value" of the current user's hive as text; "(none)" when missing.
std::u16string ReadValue(const std::string& entry) {
    const size_t bar = entry.find('|');
    if (bar == std::string::npos) return u"(none)";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(entry.substr(0, bar)).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return u"(none)";
    WCHAR text[512] = {};
    DWORD size = sizeof(text) - sizeof(WCHAR);
    DWORD type = 0;
    const bool found = RegQueryValueExW(key, Wide(entry.substr(bar + 1)).c_str(), nullptr, &type,
                                        reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
                       type == REG_SZ;
    RegCloseKey(key);
    return found ? std::u16string(text) : u"(none)";
}

void WriteValues(const std::string& entryList) {
    size_t start = 0;
    while (start < entryList.size()) {
        size_t end = entryList.find(';', start);
        if (end == std::string::npos) end = entryList.size();
        const std::string entry = entryList.substr(start, end - start);
        start = end + 1;
        const size_t first = entry.find('|');
        const size_t second = first == std::string::npos ? first : entry.find('|', first + 1);
        if (second == std::string::npos) continue;
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(entry.substr(0, first)).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            continue;
        const DWORD number = static_cast<DWORD>(std::strtoul(entry.c_str() + second + 1, nullptr, 10));
        RegSetValueExW(key, Wide(entry.substr(first + 1, second - first - 1)).c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&number), sizeof(number));
        RegCloseKey(key);
    }
}

}  // namespace

int main() {
    PlatformRecordToMachineRoot(TRUE);
    if (const char* delay = std::getenv("KQ_RECORDER_DELAY_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    }
    std::vector<std::u16string> fields;
    WCHAR path[MAX_PATH + 1] = {};
    fields.emplace_back(path, GetModuleFileNameW(nullptr, path, MAX_PATH + 1));
    WCHAR folder[MAX_PATH + 1] = {};
    fields.emplace_back(folder, GetCurrentDirectoryW(MAX_PATH + 1, folder));
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; arguments != nullptr && i < count; ++i) fields.emplace_back(arguments[i]);
    if (arguments != nullptr) LocalFree(arguments);
    if (const char* read = std::getenv("KQ_RECORDER_READ")) fields.push_back(ReadValue(read));
    if (const char* write = std::getenv("KQ_RECORDER_WRITE")) WriteValues(write);
    if (const char* copy = std::getenv("KQ_RECORDER_COPY")) {
        const std::string entry(copy);
        const size_t bar = entry.find('|');
        if (bar != std::string::npos)
            CopyFileW(Wide(entry.substr(0, bar)).c_str(), Wide(entry.substr(bar + 1)).c_str(), FALSE);
    }
    PlatformAppendRecord("programs", fields);
    const char* status = std::getenv("KQ_RECORDER_STATUS");
    return status != nullptr ? std::atoi(status) : 0;
}
