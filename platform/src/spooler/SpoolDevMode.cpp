// The stand-in driver's device modes, the execution context, and the
// spooler's test hooks.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/HostContext.h"
#include "platform/system/WinError.h"
#include "platform/spooler/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

// Builds the default device mode of a queue and answers the device mode, capability and execution
// context calls. The PlatformSpool functions at the end fill one process-wide state, which
// DriverDefaultDevMode, DeviceCapabilitiesW, LevelRefused, TakeFailure and GetPrintExecutionData
// read back under its lock. DocumentPropertiesW instead takes the mode stored for the user or the
// queue and merges the caller's changes into a copy, so nothing it does is saved.
constexpr LONG kIdOk = 1;

struct TestState {
    // Guards the other members; hold it for every read or write of them.
    std::mutex lock;
    bool hasDevMode = false;
    DEVMODEW devMode{};
    std::vector<BYTE> privateBytes;
    DWORD clientProcessId = 0;
    std::vector<DWORD> refusedLevels;
    // Keyed by function name, with one pending error for a name.
    std::map<std::string, DWORD> failures;
    struct Capability {
        DWORD recordSize = 0;
        std::vector<BYTE> records;
    };
    std::map<WORD, Capability> capabilities;
};

TestState& State() {
    // Allocated once and not deleted, so calls made while static objects are being destroyed still
    // find it.
    static auto* state = new TestState;
    return *state;
}

DEVMODEW BuiltInDevMode() {
    DEVMODEW d{};
    d.dmSpecVersion = DM_SPECVERSION;
    d.dmDriverVersion = 0x0600;
    d.dmSize = sizeof(DEVMODEW);
    d.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR | DM_DUPLEX | DM_COLLATE | DM_FORMNAME;
    d.dmOrientation = DMORIENT_PORTRAIT;
    d.dmPaperSize = DMPAPER_LETTER;
    d.dmScale = 100;
    d.dmCopies = 1;
    d.dmPrintQuality = 600;
    d.dmColor = DMCOLOR_COLOR;
    d.dmDuplex = 1;
    d.dmYResolution = 600;
    d.dmCollate = 1;
    const char16_t form[] = u"Letter";
    // Copies 14 bytes, six letters and the terminator; the rest of the name is already zero.
    std::memcpy(d.dmFormName, form, sizeof(form));
    return d;
}

// Copies the members a device mode marks in dmFields over another's.
void Merge(DEVMODEW& target, const DEVMODEW& input) {
    DWORD f = input.dmFields;
    if (f & DM_ORIENTATION) target.dmOrientation = input.dmOrientation;
    if (f & DM_PAPERSIZE) target.dmPaperSize = input.dmPaperSize;
    if (f & DM_PAPERLENGTH) target.dmPaperLength = input.dmPaperLength;
    if (f & DM_PAPERWIDTH) target.dmPaperWidth = input.dmPaperWidth;
    if (f & DM_SCALE) target.dmScale = input.dmScale;
    if (f & DM_COPIES) target.dmCopies = input.dmCopies;
    if (f & DM_DEFAULTSOURCE) target.dmDefaultSource = input.dmDefaultSource;
    if (f & DM_PRINTQUALITY) target.dmPrintQuality = input.dmPrintQuality;
    if (f & DM_COLOR) target.dmColor = input.dmColor;
    if (f & DM_DUPLEX) target.dmDuplex = input.dmDuplex;
    if (f & DM_YRESOLUTION) target.dmYResolution = input.dmYResolution;
    if (f & DM_COLLATE) target.dmCollate = input.dmCollate;
    // The fixed array is copied whole, so no tail of a longer old name is left behind.
    if (f & DM_FORMNAME) std::memcpy(target.dmFormName, input.dmFormName, sizeof(target.dmFormName));
    // Marks are added and none are cleared: a target marking copies and an input marking duplex
    // give both. The mask limits this to members copied above, so a mark can't appear for a value
    // that was not taken.
    target.dmFields |= f & (DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
                            DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_YRESOLUTION |
                            DM_COLLATE | DM_FORMNAME);
}

}  // namespace

namespace kqplatform {
namespace spool {

// Returns one block, the public DEVMODEW followed directly by the private bytes. The mode set
// through PlatformSpoolSetDriverDevMode is used if there is one, else the built-in mode.
std::vector<BYTE> DriverDefaultDevMode(const std::u16string& printer) {
    TestState& state = State();
    DEVMODEW d;
    std::vector<BYTE> extra;
    {
        // Both parts are copied under one lock, so they belong to the same setting call.
        std::lock_guard<std::mutex> guard(state.lock);
        d = state.hasDevMode ? state.devMode : BuiltInDevMode();
        extra = state.privateBytes;
    }
    std::memset(d.dmDeviceName, 0, sizeof(d.dmDeviceName));
    // Longer printer names are cut to 31 characters, which leaves the last zero of the cleared
    // array as terminator.
    std::memcpy(d.dmDeviceName, printer.data(), std::min<size_t>(printer.size(), CCHDEVICENAME - 1) * sizeof(WCHAR));
    // The size is set here whatever the supplied mode said, so dmSize is the offset where the
    // private bytes start.
    d.dmSize = sizeof(DEVMODEW);
    d.dmDriverExtra = static_cast<WORD>(extra.size());
    // The record and its private bytes, sized once.
    std::vector<BYTE> bytes(sizeof(d) + extra.size());
    std::memcpy(bytes.data(), &d, sizeof(d));
    std::copy(extra.begin(), extra.end(), bytes.begin() + sizeof(d));
    return bytes;
}

bool LevelRefused(DWORD level) {
    TestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return std::find(state.refusedLevels.begin(), state.refusedLevels.end(), level) != state.refusedLevels.end();
}

// Hands out a planned error once and forgets it, so the following call gets 0. Finding and erasing
// share one lock, so two threads can't both take the same failure.
DWORD TakeFailure(const char* function) {
    TestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto found = state.failures.find(function);
    if (found == state.failures.end()) return 0;
    DWORD error = found->second;
    state.failures.erase(found);
    return error;
}

}  // namespace spool
}  // namespace kqplatform

LONG DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                         PDEVMODEW pDevModeInput, DWORD fMode) {
    std::vector<BYTE> current;
    // Without a handle the device name names the queue.
    HANDLE own = nullptr;
    // own is set just for a handle opened here; a handle passed in by the caller is left open.
    if (hPrinter == nullptr && pDeviceName != nullptr && OpenPrinterW(pDeviceName, &own, nullptr)) hPrinter = own;
    DWORD status = GuardedStatus([&]() -> DWORD {
        SpoolHandle handle;
        DWORD found = PrinterOfHandle(hPrinter, handle);
        if (found != ERROR_SUCCESS) return found;
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        return SpoolStore::Current()->Read([&](SqlConnection& db) -> DWORD {
            std::optional<PrinterRow> row = LoadPrinter(db, handle.printer);
            if (!row) return ERROR_INVALID_HANDLE;
            std::optional<std::vector<BYTE>> users = UserDevMode(db, row->id, *who);
            // A mode the user saved for this printer wins over the queue's own.
            current = users ? std::move(*users) : QueueDevMode(*row);
            return ERROR_SUCCESS;
        });
    });
    // Closed before the status is looked at, so failures release it too, and before SetLastError,
    // so closing can't replace the reported error.
    if (own != nullptr) ClosePrinter(own);
    if (status != ERROR_SUCCESS || current.size() < sizeof(DEVMODEW)) {
        SetLastError(status != ERROR_SUCCESS ? status : ERROR_INVALID_DATA);
        return -1;
    }
    // With fMode 0 the return value is the byte size to allocate, private bytes included.
    if (fMode == 0) return static_cast<LONG>(current.size());
    if ((fMode & DM_OUT_BUFFER) == 0) return kIdOk;
    if (pDevModeOutput == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    DEVMODEW merged;
    std::memcpy(&merged, current.data(), sizeof(DEVMODEW));
    // An input shorter than a full DEVMODEW is ignored without an error, because Merge may read up
    // to the last members; the output is then the stored mode unchanged.
    if ((fMode & DM_IN_BUFFER) != 0 && pDevModeInput != nullptr && pDevModeInput->dmSize >= sizeof(DEVMODEW)) {
        Merge(merged, *pDevModeInput);
    }
    // Just the public part is replaced. The private bytes behind it stay those of the stored mode,
    // and the input's private bytes are not taken.
    std::memcpy(current.data(), &merged, sizeof(DEVMODEW));
    // The caller's buffer has to be as large as the size reported for fMode 0.
    std::memcpy(pDevModeOutput, current.data(), current.size());
    return kIdOk;
}

int DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR /*pPort*/, WORD fwCapability, LPWSTR pOutput,
                        const DEVMODEW* /*pDevMode*/) {
    HANDLE printer = nullptr;
    // The printer is opened merely to learn whether the name is valid; the answers below are the
    // same for every printer.
    if (pDevice == nullptr || !OpenPrinterW(const_cast<LPWSTR>(pDevice), &printer, nullptr)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return -1;
    }
    ClosePrinter(printer);
    TestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto found = state.capabilities.find(fwCapability);
    if (found == state.capabilities.end()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return -1;
    }
    const TestState::Capability& answer = found->second;
    // The result counts records, not bytes: 12 bytes with a record size of 4 give 3. A null
    // pOutput gets the count alone, which lets a caller size its buffer first.
    size_t count = answer.records.size() / answer.recordSize;
    if (pOutput != nullptr && count > 0) std::memcpy(pOutput, answer.records.data(), count * answer.recordSize);
    return static_cast<int>(count);
}

BOOL GetPrintExecutionData(PRINT_EXECUTION_DATA* pData) {
    if (pData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The process id stays 0 except in the print host, where the configured client id replaces it.
    pData->clientAppPID = 0;
    switch (PlatformGetHostContext()) {
    case PlatformHostContext::Spooler:
        pData->context = PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE;
        break;
    case PlatformHostContext::PrintHost: {
        pData->context = PRINT_EXECUTION_CONTEXT_WOW64;
        TestState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        pData->clientAppPID = state.clientProcessId;
        break;
    }
    default:
        pData->context = PRINT_EXECUTION_CONTEXT_APPLICATION;
        break;
    }
    return TRUE;
}

void PlatformSpoolSetDriverDevMode(const DEVMODEW& publicPart, const std::vector<BYTE>& privateBytes) {
    TestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.hasDevMode = true;
    state.devMode = publicPart;
    state.privateBytes = privateBytes;
}

void PlatformSpoolSetDriverCapability(WORD capability, DWORD recordSize, const std::vector<BYTE>& records) {
    // A zero size is dropped because DeviceCapabilitiesW divides by it.
    if (recordSize == 0) return;
    TestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.capabilities[capability] = TestState::Capability{recordSize, records};
}

void PlatformSpoolSetClientProcessId(DWORD processId) {
    TestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.clientProcessId = processId;
}

void PlatformSpoolRefuseLevel(DWORD level, BOOL refuse) {
    TestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto& levels = state.refusedLevels;
    // Removing first keeps a level in the list at most once, and is all that is needed when refuse
    // is false.
    levels.erase(std::remove(levels.begin(), levels.end(), level), levels.end());
    if (refuse) levels.push_back(level);
}

void PlatformSpoolFailNextCall(LPCSTR function, DWORD error) {
    if (function == nullptr) return;
    TestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // A second error for the same function replaces one not yet taken.
    state.failures[function] = error;
}

void PlatformSpoolResetTestState() {
    TestState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // devMode keeps its old contents, but with this flag off they are not read.
    state.hasDevMode = false;
    state.privateBytes.clear();
    state.clientProcessId = 0;
    state.refusedLevels.clear();
    state.failures.clear();
    state.capabilities.clear();
}
