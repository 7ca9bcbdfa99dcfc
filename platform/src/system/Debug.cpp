// The debugger calls and the system debug output.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include "platform/system/PlatformDebug.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

namespace {

constexpr size_t kRecentCapacity = 256;

struct DebugOutput {
    std::mutex lock;
    std::deque<std::u16string> recent;
};

// Never destroyed: static destructors and ending threads may still write.
DebugOutput& Output() {
    static DebugOutput* output = new DebugOutput;
    return *output;
}

void WriteToStderr(const std::u16string& text) {
    int units = static_cast<int>(text.size());
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return;
    std::string narrow(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), units, narrow.data(), bytes, nullptr, nullptr);
    std::fwrite(narrow.data(), 1, narrow.size(), stderr);
}

void Emit(std::u16string text) {
    if (std::getenv("KQ_DEBUG_OUTPUT") != nullptr) WriteToStderr(text);
    DebugOutput& output = Output();
    std::lock_guard<std::mutex> guard(output.lock);
    if (output.recent.size() == kRecentCapacity) output.recent.pop_front();
    output.recent.push_back(std::move(text));
}

}  // namespace

BOOL IsDebuggerPresent() {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string field = "TracerPid:";
    while (std::getline(status, line)) {
        if (line.compare(0, field.size(), field) == 0) return std::atol(line.c_str() + field.size()) != 0 ? TRUE : FALSE;
    }
    return FALSE;
}

void DebugBreak() { std::raise(SIGTRAP); }

void OutputDebugStringW(LPCWSTR text) {
    if (text != nullptr) Emit(std::u16string(text));
}

void OutputDebugStringA(LPCSTR text) {
    if (text == nullptr) return;
    int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (units <= 0) return;
    std::u16string wide(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), units);
    wide.resize(static_cast<size_t>(units) - 1);  // the terminator
    Emit(std::move(wide));
}

std::vector<std::u16string> PlatformRecentDebugOutput() {
    DebugOutput& output = Output();
    std::lock_guard<std::mutex> guard(output.lock);
    return {output.recent.begin(), output.recent.end()};
}

void PlatformClearDebugOutput() {
    DebugOutput& output = Output();
    std::lock_guard<std::mutex> guard(output.lock);
    output.recent.clear();
}
