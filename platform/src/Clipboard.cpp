// The clipboard for text: one per process, held open by one thread at a time.
#include <mutex>
#include "platform/WinClipboard.h"
#include "platform/WinError.h"
#include "platform/WinPicture.h"
#include "platform/WinThread.h"

namespace {

struct Clipboard {
    std::mutex lock;
    DWORD openedBy = 0;  // thread id; 0 while closed
    HWND owner = nullptr;
    HGLOBAL text = nullptr;  // CF_UNICODETEXT, owned here
};

Clipboard& TheClipboard() {
    static Clipboard* clipboard = new Clipboard;
    return *clipboard;
}

bool OpenedByCaller(const Clipboard& clipboard) {
    if (clipboard.openedBy != GetCurrentThreadId()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return false;
    }
    return true;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> guard(clipboard.lock);
    if (clipboard.openedBy != 0 && clipboard.openedBy != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    clipboard.openedBy = GetCurrentThreadId();
    clipboard.owner = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> guard(clipboard.lock);
    if (!OpenedByCaller(clipboard)) return FALSE;
    clipboard.openedBy = 0;
    clipboard.owner = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> guard(clipboard.lock);
    if (!OpenedByCaller(clipboard)) return FALSE;
    if (clipboard.text != nullptr) GlobalFree(clipboard.text);
    clipboard.text = nullptr;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> guard(clipboard.lock);
    if (!OpenedByCaller(clipboard)) return nullptr;
    if (format != CF_UNICODETEXT) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (data == nullptr || GlobalSize(data) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (clipboard.text != nullptr && clipboard.text != data) GlobalFree(clipboard.text);
    clipboard.text = data;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> guard(clipboard.lock);
    if (!OpenedByCaller(clipboard)) return nullptr;
    if (format != CF_UNICODETEXT || clipboard.text == nullptr) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    return clipboard.text;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> guard(clipboard.lock);
    return format == CF_UNICODETEXT && clipboard.text != nullptr;
}
