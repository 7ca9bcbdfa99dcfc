// The stand-in for programs of other makers and outside the system that the
// package's programs start: it appends one line to <root>/records/programs
// (its own file, its current folder, then its arguments, one field each),
// and exits with the status the test gives.
//   KQ_RECORDER_STATUS      the exit status (0 when unset)
//   KQ_RECORDER_DELAY_MS    waited before the line is written
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformRecords.h"
#include "platform/WinFile.h"
#include "platform/WinShell.h"
#include "platform/WinThread.h"
#include "platform/WinVersion.h"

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
    PlatformAppendRecord("programs", fields);
    const char* status = std::getenv("KQ_RECORDER_STATUS");
    return status != nullptr ? std::atoi(status) : 0;
}
