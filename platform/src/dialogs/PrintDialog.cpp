// The print dialog, answered from the tests' queue.
#include <deque>
#include <mutex>
#include "platform/src/dialogs/CommonDialogError.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/dialogs/WinPrintDlg.h"
#include "platform/spooler/WinPrinterDC.h"
#include "platform/spooler/WinSpool.h"

namespace {

constexpr size_t kMaxPrintDialogRecords = 100;

struct PrintDialogStore {
    std::mutex lock;
    std::deque<PlatformPrintDialogAnswer> queued;
    std::deque<DWORD> records;
};

PrintDialogStore& PrintDialogs() {
    static auto* store = new PrintDialogStore;
    return *store;
}

BOOL PrintDialogFails(DWORD error) {
    kqplatform::filedialog::SetExtendedError(error);
    return FALSE;
}

}  // namespace

BOOL PrintDlgW(LPPRINTDLGW pd) {
    if (pd == nullptr || pd->lStructSize != sizeof(PRINTDLGW)) return PrintDialogFails(CDERR_STRUCTSIZE);
    PlatformPrintDialogAnswer answer;
    {
        PrintDialogStore& store = PrintDialogs();
        std::lock_guard<std::mutex> guard(store.lock);
        store.records.push_back(pd->Flags);
        if (store.records.size() > kMaxPrintDialogRecords) store.records.pop_front();
        // PD_RETURNDEFAULT shows nothing: the default queue, one copy.
        if (!(pd->Flags & PD_RETURNDEFAULT)) {
            if (store.queued.empty()) return PrintDialogFails(0);
            answer = store.queued.front();
            store.queued.pop_front();
        }
    }
    std::u16string queue = answer.queue;
    if (queue.empty()) {
        WCHAR name[256];
        DWORD size = 256;
        if (!GetDefaultPrinterW(name, &size)) return PrintDialogFails(PDERR_NODEFAULTPRN);
        queue = name;
    }
    HDC dc = CreateDCW(nullptr, queue.c_str(), nullptr, nullptr);
    if (dc == nullptr) return PrintDialogFails(PDERR_PRINTERNOTFOUND);
    if (pd->Flags & PD_RETURNDC)
        pd->hDC = dc;
    else
        DeleteDC(dc);
    pd->nCopies = answer.copies;
    kqplatform::filedialog::SetExtendedError(0);
    return TRUE;
}

void PlatformQueuePrintDialogAnswer(const PlatformPrintDialogAnswer& answer) {
    PrintDialogStore& store = PrintDialogs();
    std::lock_guard<std::mutex> guard(store.lock);
    store.queued.push_back(answer);
}

std::vector<DWORD> PlatformPrintDialogRecords() {
    PrintDialogStore& store = PrintDialogs();
    std::lock_guard<std::mutex> guard(store.lock);
    return std::vector<DWORD>(store.records.begin(), store.records.end());
}

void PlatformResetPrintDialogs() {
    PrintDialogStore& store = PrintDialogs();
    std::lock_guard<std::mutex> guard(store.lock);
    store.queued.clear();
    store.records.clear();
}
