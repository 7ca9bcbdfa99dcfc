// Accelerator tables: each a list of entries behind a handle the process
// keeps, so a stale or foreign handle is refused.
#include <mutex>
#include <set>
#include <vector>

#include "platform/windows/WinAccelerator.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"

namespace {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

std::mutex g_acceleratorLock;
std::set<AcceleratorTable*>& AcceleratorTables() {
    static auto* tables = new std::set<AcceleratorTable*>();
    return *tables;
}

HACCEL KeepAcceleratorTable(std::vector<ACCEL> entries) {
    auto* table = new AcceleratorTable{std::move(entries)};
    std::lock_guard<std::mutex> hold(g_acceleratorLock);
    AcceleratorTables().insert(table);
    return static_cast<HACCEL>(table);
}

// The table's entries, or false for a handle that is not a live table.
bool AcceleratorEntries(HACCEL handle, std::vector<ACCEL>* entries) {
    std::lock_guard<std::mutex> hold(g_acceleratorLock);
    auto* table = static_cast<AcceleratorTable*>(handle);
    if (AcceleratorTables().count(table) == 0) return false;
    *entries = table->entries;
    return true;
}

bool KeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name) {
    HRSRC found = FindResourceW(module, name, RT_ACCELERATOR);
    if (found == nullptr) return nullptr;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    std::vector<ACCEL> entries;
    for (DWORD at = 0; bytes != nullptr && at + 8 <= size; at += 8) {
        auto word = [&](DWORD offset) { return static_cast<WORD>(bytes[at + offset] | bytes[at + offset + 1] << 8); };
        const WORD flags = word(0);
        entries.push_back(ACCEL{static_cast<BYTE>(flags & 0x7F), word(2), word(4)});
        if ((flags & 0x80) != 0) return KeepAcceleratorTable(std::move(entries));
    }
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
}

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
    if (entries == nullptr || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return KeepAcceleratorTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL handle) {
    auto* table = static_cast<AcceleratorTable*>(handle);
    {
        std::lock_guard<std::mutex> hold(g_acceleratorLock);
        if (AcceleratorTables().erase(table) == 0) return FALSE;
    }
    delete table;
    return TRUE;
}

int CopyAcceleratorTableW(HACCEL handle, ACCEL* out, int count) {
    std::vector<ACCEL> entries;
    if (!AcceleratorEntries(handle, &entries)) return 0;
    if (out == nullptr) return static_cast<int>(entries.size());
    int copied = 0;
    for (; copied < count && copied < static_cast<int>(entries.size()); ++copied) out[copied] = entries[copied];
    return copied;
}

int TranslateAcceleratorW(HWND window, HACCEL handle, const MSG* message) {
    if (window == nullptr || message == nullptr) return 0;
    const UINT kind = message->message;
    const bool keyDown = kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN;
    const bool character = kind == WM_CHAR || kind == WM_SYSCHAR;
    if (!keyDown && !character) return 0;
    std::vector<ACCEL> entries;
    if (!AcceleratorEntries(handle, &entries)) return 0;
    for (const ACCEL& entry : entries) {
        if (entry.key != message->wParam) continue;
        if ((entry.fVirt & FVIRTKEY) != 0) {
            if (!keyDown || KeyDown(VK_SHIFT) != ((entry.fVirt & FSHIFT) != 0) ||
                KeyDown(VK_CONTROL) != ((entry.fVirt & FCONTROL) != 0) ||
                KeyDown(VK_MENU) != ((entry.fVirt & FALT) != 0))
                continue;
        } else if (!character || (kind == WM_SYSCHAR) != ((entry.fVirt & FALT) != 0)) {
            continue;
        }
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
