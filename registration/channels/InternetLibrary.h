#pragma once
// The internet library ("WININET"), bound by name on first use, and what
// every caller of it shares: the request context its status callback fills,
// the wait that keeps the windows alive, and the "offline by the user" test.
#include <atomic>
#include <mutex>

#include "platform/network/WinInet.h"

struct InternetEntries {
    decltype(&::InternetAttemptConnect) attemptConnect;
    decltype(&::InternetCloseHandle) closeHandle;
    decltype(&::InternetReadFile) readFile;
    decltype(&::InternetOpenUrlW) openUrl;
    decltype(&::InternetGetConnectedState) getConnectedState;
    decltype(&::InternetSetOptionW) setOption;
    decltype(&::InternetQueryOptionW) queryOption;
    decltype(&::InternetOpenW) open;
    decltype(&::InternetSetStatusCallback) setStatusCallback;
    decltype(&::HttpQueryInfoW) queryInfo;
    decltype(&::InternetConnectW) connect;
    decltype(&::HttpOpenRequestW) openRequest;
    decltype(&::HttpSendRequestW) sendRequest;
    decltype(&::InternetGoOnline) goOnline;
    decltype(&::InternetErrorDlg) errorDlg;
    decltype(&::InternetCrackUrlW) crackUrl;
};

// Loads "WININET" and resolves its 16 entry points once; true when bound.
bool BindWinInet();
bool IsWinInetBound();
// The bound entry points; only after BindWinInet answered true.
const InternetEntries& WinInet();

// Handed as the context of every handle request. The status callback frees
// it when the library reports the closing of its handle, so a context
// stays valid for a wait that was given up; a handle that was never made
// leaves it to its caller (ReleaseIfNotCreated). The callback runs on the
// library's thread: the handle target is written under targetLock only.
struct RequestContext {
    std::mutex targetLock;
    HINTERNET* handleTarget = nullptr;
    std::atomic<bool> handleCreated{false};
    std::atomic<bool> requestComplete{false};
    std::atomic<DWORD_PTR> result{0};
    std::atomic<DWORD> error{0};

    static RequestContext* Create(HINTERNET* target);
    DWORD_PTR Value() { return reinterpret_cast<DWORD_PTR>(this); }
    // Frees the context when created is null (the open failed).
    void ReleaseIfNotCreated(HINTERNET created);
    // Stores the handle the open returned through the target and detaches
    // the target: from then on the variable is the caller's alone and the
    // callback's creation report no longer writes it.
    void PublishHandle(HINTERNET created);
};

// 60 stores the new handle through the target and sets handle-created; 100
// sets request-complete with the result and error words; 70 frees the
// context; every other status is ignored.
void InternetStatusCallback(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID information, DWORD length);

// Waits until flag is set: false when the transfer cancel flag is set or
// more than timeLimitSeconds (when at least 1) passed. With pumpMessages the
// thread's messages and the application's idle work run meanwhile.
bool WaitForFlag(const std::atomic<bool>& flag, int timeLimitSeconds, bool pumpMessages);

// The connected state (option 50) says the user chose to work offline.
bool IsOfflineByUser();

// "" when the library is not bound, else "1" or "0" by the connected state.
const WCHAR* InternetAvailableText();
