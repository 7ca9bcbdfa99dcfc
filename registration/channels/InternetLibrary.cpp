#include "registration/channels/InternetLibrary.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/process/WinLibrary.h"
#include "platform/system/WinTime.h"
#include "registration/channels/TransferPump.h"

namespace {

InternetEntries g_internetEntries{};
bool g_internetBound = false;

template <class T>
bool ResolveInternetEntry(HMODULE library, const char* name, T& target) {
    target = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return target != nullptr;
}

}  // namespace

bool BindWinInet() {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (g_internetBound) return true;
    HMODULE library = LoadLibraryW(u"WININET");
    if (library == nullptr) return false;
    InternetEntries& e = g_internetEntries;
    const bool all = ResolveInternetEntry(library, "InternetAttemptConnect", e.attemptConnect) &&
                     ResolveInternetEntry(library, "InternetCloseHandle", e.closeHandle) &&
                     ResolveInternetEntry(library, "InternetReadFile", e.readFile) &&
                     ResolveInternetEntry(library, "InternetOpenUrlW", e.openUrl) &&
                     ResolveInternetEntry(library, "InternetGetConnectedState", e.getConnectedState) &&
                     ResolveInternetEntry(library, "InternetSetOptionW", e.setOption) &&
                     ResolveInternetEntry(library, "InternetQueryOptionW", e.queryOption) &&
                     ResolveInternetEntry(library, "InternetOpenW", e.open) &&
                     ResolveInternetEntry(library, "InternetSetStatusCallback", e.setStatusCallback) &&
                     ResolveInternetEntry(library, "HttpQueryInfoW", e.queryInfo) &&
                     ResolveInternetEntry(library, "InternetConnectW", e.connect) &&
                     ResolveInternetEntry(library, "HttpOpenRequestW", e.openRequest) &&
                     ResolveInternetEntry(library, "HttpSendRequestW", e.sendRequest) &&
                     ResolveInternetEntry(library, "InternetGoOnline", e.goOnline) &&
                     ResolveInternetEntry(library, "InternetErrorDlg", e.errorDlg) &&
                     ResolveInternetEntry(library, "InternetCrackUrlW", e.crackUrl);
    // The library stays loaded for the process once bound.
    if (!all) FreeLibrary(library);
    g_internetBound = all;
    return all;
}

bool IsWinInetBound() { return g_internetBound; }

const InternetEntries& WinInet() { return g_internetEntries; }

RequestContext* RequestContext::Create(HINTERNET* target) {
    auto* context = new RequestContext;
    context->handleTarget = target;
    return context;
}

void RequestContext::ReleaseIfNotCreated(HINTERNET created) {
    if (created == nullptr) delete this;
}

void RequestContext::PublishHandle(HINTERNET created) {
    std::lock_guard<std::mutex> guard(targetLock);
    if (handleTarget != nullptr) *handleTarget = created;
    handleTarget = nullptr;
}

void InternetStatusCallback(HINTERNET, DWORD_PTR value, DWORD status, LPVOID information, DWORD) {
    auto* context = reinterpret_cast<RequestContext*>(value);
    if (context == nullptr) return;
    switch (status) {
        case INTERNET_STATUS_HANDLE_CREATED: {
            std::lock_guard<std::mutex> guard(context->targetLock);
            if (context->handleTarget != nullptr && information != nullptr)
                *context->handleTarget = reinterpret_cast<HINTERNET>(static_cast<INTERNET_ASYNC_RESULT*>(information)->dwResult);
            context->handleCreated.store(true);
            break;
        }
        case INTERNET_STATUS_REQUEST_COMPLETE:
            if (information != nullptr) {
                const auto* result = static_cast<INTERNET_ASYNC_RESULT*>(information);
                context->result.store(result->dwResult);
                context->error.store(result->dwError);
            }
            context->requestComplete.store(true);
            break;
        case INTERNET_STATUS_HANDLE_CLOSING: delete context; break;
        default: break;
    }
}

bool WaitForFlag(const std::atomic<bool>& flag, int timeLimitSeconds, bool pumpMessages) {
    const LONG start = ProcessClock();
    while (!flag.load()) {
        if (pumpMessages) {
            bool cancelled = false;
            if (PumpPendingMessages(&cancelled)) return false;
        } else if (TransferCancelFlag() != 0) {
            return false;
        }
        if (timeLimitSeconds >= 1 && ProcessClock() - start > static_cast<LONG>(timeLimitSeconds) * PROCESS_CLOCKS_PER_SEC)
            return false;
        if (!flag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool IsOfflineByUser() {
    if (!BindWinInet()) return false;
    INTERNET_CONNECTED_INFO info{};
    DWORD size = sizeof(info);
    return WinInet().queryOption(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, &size) &&
           (info.dwConnectedState & INTERNET_STATE_DISCONNECTED_BY_USER) != 0;
}

const WCHAR* InternetAvailableText() {
    if (!BindWinInet()) return u"";
    DWORD flags = 0;
    return WinInet().getConnectedState(&flags, 0) ? u"1" : u"0";
}
