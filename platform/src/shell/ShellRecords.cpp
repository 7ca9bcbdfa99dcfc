// HtmlHelpW and the URLs ShellExecuteW opens: recorded for tests, never shown.
#include "platform/src/shell/ShellRecords.h"

#include <deque>
#include <mutex>
#include "platform/system/PlatformRecords.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/shell/WinHtmlHelp.h"

namespace kqplatform {
namespace {

// Remembers help requests and opened URLs in memory so that they can be read back later. HtmlHelpW
// and RecordShellOpen add entries through Keep, which holds each list to this many by dropping the
// oldest. The Platform functions copy the lists out or clear them. One sink with one lock serves
// both lists.
constexpr size_t kKeptShellRecords = 1000;

struct ShellSink {
    std::mutex lock;
    std::deque<PlatformHtmlHelpRecord> help;
    std::deque<PlatformShellOpenRecord> opened;
};

ShellSink& GetShellSink() {
    // Allocated once and never freed, so calls made while static objects are being destroyed still
    // find it.
    static ShellSink* sink = new ShellSink;
    return *sink;
}

// The caller must hold the sink's lock. The 1001st record pushes out the first.
template <class Record>
void Keep(std::deque<Record>& records, Record record) {
    records.push_back(std::move(record));
    if (records.size() > kKeptShellRecords) records.pop_front();
}

}  // namespace

void RecordShellOpen(HWND owner, const std::u16string& url, int show) {
    // A program's opens reach the test that ran it through the machine root.
    PlatformAppendRecord("shell-opened", {url});
    ShellSink& sink = GetShellSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    Keep(sink.opened, PlatformShellOpenRecord{owner, url, show});
}

}  // namespace kqplatform

// The result is null on every path, as no window is made; the last error is what separates a
// recorded call from a refused one.
HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data) {
    if (command != HH_DISPLAY_TOPIC && command != HH_HELP_CONTEXT && command != HH_CLOSE_ALL) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // Closing all help needs no file; the other two commands do.
    if (command != HH_CLOSE_ALL && (file == nullptr || file[0] == 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    kqplatform::ShellSink& sink = kqplatform::GetShellSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    kqplatform::Keep(sink.help, PlatformHtmlHelpRecord{caller, file ? std::u16string(file) : std::u16string(),
                                                       command, command == HH_CLOSE_ALL ? 0 : data});
    // Cleared explicitly so that an older error is not taken for a refusal.
    SetLastError(ERROR_SUCCESS);
    return nullptr;
}

std::vector<PlatformHtmlHelpRecord> PlatformHtmlHelpRecords() {
    kqplatform::ShellSink& sink = kqplatform::GetShellSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    // The copy is made while the guard is held, so the caller gets a list that later calls cannot
    // change.
    return {sink.help.begin(), sink.help.end()};
}

std::vector<PlatformShellOpenRecord> PlatformShellOpenRecords() {
    kqplatform::ShellSink& sink = kqplatform::GetShellSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    return {sink.opened.begin(), sink.opened.end()};
}

// Empties the two lists in memory; the entries sent through PlatformAppendRecord are not touched.
void PlatformResetHelpAndShellRecords() {
    kqplatform::ShellSink& sink = kqplatform::GetShellSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    sink.help.clear();
    sink.opened.clear();
}
