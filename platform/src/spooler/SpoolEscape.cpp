// Printer device contexts and the stand-in driver's escapes.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/WinError.h"
#include "platform/spooler/WinPrinterDC.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

constexpr size_t kMaxRecords = 1000;
constexpr int kSpError = -1;

struct Answer {
    int result;
    std::vector<BYTE> output;
};

struct EscapeState {
    std::mutex lock;
    std::map<ULONG_PTR, std::u16string> contexts;
    ULONG_PTR next = 0x6E000000;
    std::deque<PlatformEscapeRecord> records;
    std::map<int, Answer> answers;
};

EscapeState& State() {
    static auto* state = new EscapeState;
    return *state;
}

void Record(EscapeState& state, const std::u16string& device, int escape, const BYTE* data, size_t size) {
    PlatformEscapeRecord record{device, escape, std::vector<BYTE>(data, data + size)};
    state.records.push_back(std::move(record));
    if (state.records.size() > kMaxRecords) state.records.pop_front();
}

}  // namespace

HDC CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR pszPort, const DEVMODEW* pdm) {
    if (pwszDevice == nullptr || *pwszDevice == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::u16string device = pwszDevice;
    std::optional<PrinterRow> row;
    DWORD status = GuardedStatus([&]() -> DWORD {
        row = SpoolStore::Current()->Read([&](SqlConnection& db) { return FindPrinter(db, device); });
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS || !row) {
        SetLastError(status != ERROR_SUCCESS ? status : ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    if (pwszDriver != nullptr && *pwszDriver != 0 && !SameName(pwszDriver, u"WINSPOOL") &&
        !SameName(pwszDriver, row->driver)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    EscapeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.next += 4;
    state.contexts[state.next] = row->name;
    return reinterpret_cast<HDC>(state.next);
}

size_t PlatformPrinterDCCount() {
    EscapeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.contexts.size();
}

bool kqplatform::spool::IsPrinterContext(HDC hdc) {
    EscapeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.contexts.count(reinterpret_cast<ULONG_PTR>(hdc)) != 0;
}

bool kqplatform::spool::PrinterContextDevice(HDC hdc, std::u16string& device) {
    EscapeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto context = state.contexts.find(reinterpret_cast<ULONG_PTR>(hdc));
    if (context == state.contexts.end()) return false;
    device = context->second;
    return true;
}

BOOL DeleteDC(HDC hdc) {
    kqplatform::spool::DropPrintJob(hdc);
    if (kqplatform::gdi::ReleaseContext(hdc)) return TRUE;
    EscapeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.contexts.erase(reinterpret_cast<ULONG_PTR>(hdc)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int ExtEscape(HDC hdc, int iEscape, int cjInput, LPCSTR lpInData, int cjOutput, LPSTR lpOutData) {
    EscapeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto context = state.contexts.find(reinterpret_cast<ULONG_PTR>(hdc));
    if (context == state.contexts.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return kSpError;
    }
    auto answer = state.answers.find(iEscape);
    const BYTE* input = reinterpret_cast<const BYTE*>(lpInData);
    if (iEscape == QUERYESCSUPPORT) {
        if (input == nullptr) return 0;
        DWORD asked = 0;
        std::memcpy(&asked, input, sizeof(asked));
        int escape = static_cast<int>(asked);
        return (escape == PASSTHROUGH || escape == QUERYESCSUPPORT || state.answers.count(escape) != 0) ? 1 : 0;
    }
    int result = 0;
    if (iEscape == PASSTHROUGH) {
        if (input == nullptr) return kSpError;
        size_t count = static_cast<size_t>(input[0] | (input[1] << 8));
        Record(state, context->second, iEscape, input + 2, count);
        result = static_cast<int>(count);
    } else {
        Record(state, context->second, iEscape, input, input == nullptr || cjInput < 0 ? 0 : static_cast<size_t>(cjInput));
    }
    if (answer != state.answers.end()) {
        result = answer->second.result;
        if (lpOutData != nullptr && cjOutput > 0) {
            size_t size = std::min(answer->second.output.size(), static_cast<size_t>(cjOutput));
            if (size > 0) std::memcpy(lpOutData, answer->second.output.data(), size);
        }
    }
    return result;
}

std::vector<PlatformEscapeRecord> PlatformEscapeRecords() {
    EscapeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return std::vector<PlatformEscapeRecord>(state.records.begin(), state.records.end());
}

void PlatformSpoolSetEscapeAnswer(int escape, int result, const std::vector<BYTE>& output) {
    EscapeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.answers[escape] = Answer{result, output};
}

void PlatformResetEscapes() {
    EscapeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.records.clear();
    state.answers.clear();
}
