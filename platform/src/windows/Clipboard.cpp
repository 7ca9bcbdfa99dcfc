// The clipboard for text: one per process, held open by one thread at a time.
// CF_TEXT and CF_UNICODETEXT stand for each other: the one not put is made
// from the other when it is first asked for.
#include <cstring>
#include <mutex>
#include <string>
#include "platform/src/files/CodePage.h"
#include "platform/windows/WinClipboard.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPicture.h"
#include "platform/process/WinThread.h"

namespace {

struct ClipText {
    HGLOBAL block = nullptr;  // owned here
    bool made = false;        // made from the other format, not put
};

struct Clipboard {
    std::mutex lock;
    DWORD openedBy = 0;  // thread id; 0 while closed
    HWND owner = nullptr;
    ClipText unicode;    // CF_UNICODETEXT
    ClipText ansi;       // CF_TEXT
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

ClipText* SlotOf(Clipboard& clipboard, UINT format) {
    if (format == CF_UNICODETEXT) return &clipboard.unicode;
    if (format == CF_TEXT) return &clipboard.ansi;
    return nullptr;
}

void Drop(ClipText& slot) {
    if (slot.block != nullptr) GlobalFree(slot.block);
    slot = ClipText{};
}

HGLOBAL BlockOf(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr) return nullptr;
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

// The other format's text, up to its first terminator or the block's end,
// through the ANSI code page.
HGLOBAL Converted(HGLOBAL from, UINT toFormat) {
    const SIZE_T size = GlobalSize(from);
    const void* bytes = GlobalLock(from);
    HGLOBAL made = nullptr;
    if (toFormat == CF_TEXT) {
        const auto* wide = static_cast<const WCHAR*>(bytes);
        size_t length = 0;
        while (length < size / sizeof(WCHAR) && wide[length] != 0) ++length;
        const std::string narrow = kqplatform::WideToAnsi(wide, length);
        made = BlockOf(narrow.c_str(), narrow.size() + 1);
    } else {
        const auto* narrow = static_cast<const char*>(bytes);
        size_t length = 0;
        while (length < size && narrow[length] != 0) ++length;
        const std::u16string wide = kqplatform::AnsiToWide(narrow, length);
        made = BlockOf(wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    }
    GlobalUnlock(from);
    return made;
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
    Drop(clipboard.unicode);
    Drop(clipboard.ansi);
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> guard(clipboard.lock);
    if (!OpenedByCaller(clipboard)) return nullptr;
    ClipText* slot = SlotOf(clipboard, format);
    if (slot == nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (data == nullptr || GlobalSize(data) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (slot->block != data) Drop(*slot);
    slot->block = data;
    slot->made = false;
    // A text made from what was put before no longer stands for it.
    ClipText& other = format == CF_TEXT ? clipboard.unicode : clipboard.ansi;
    if (other.made) Drop(other);
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> guard(clipboard.lock);
    if (!OpenedByCaller(clipboard)) return nullptr;
    ClipText* slot = SlotOf(clipboard, format);
    if (slot == nullptr) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    if (slot->block == nullptr) {
        const ClipText& other = format == CF_TEXT ? clipboard.unicode : clipboard.ansi;
        if (other.block == nullptr) {
            SetLastError(ERROR_NOT_FOUND);
            return nullptr;
        }
        slot->block = Converted(other.block, format);
        slot->made = slot->block != nullptr;
    }
    return slot->block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard<std::mutex> guard(clipboard.lock);
    if (SlotOf(clipboard, format) == nullptr) return FALSE;
    return clipboard.unicode.block != nullptr || clipboard.ansi.block != nullptr;
}
