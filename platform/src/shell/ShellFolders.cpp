// Special folders as one-item lists of their path, and the shell allocator
// over task memory.
#include <cstring>
#include "platform/system/WinError.h"
#include "platform/shell/WinShellFolders.h"
#include "platform/system/WinString.h"

// Turns a special folder's path into an item list and back, and hands out the allocator for such
// lists. SHGetSpecialFolderLocation asks SHGetFolderPathW for the path and packs it behind a mark;
// SHGetPathFromIDListW accepts a list with that mark and copies the path out. The list is task
// memory owned by the caller, so it can go back through CoTaskMemFree or through Free on the
// object from SHGetMalloc.
const IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// The item: a mark, then the path with its terminator.
constexpr char kPathItemMark[4] = {'k', 'q', 'p', '1'};

class ShellAllocator final : public IMalloc {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == IID_IMalloc) {
            *object = static_cast<IMalloc*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One object for the process: references change nothing.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    void* Alloc(SIZE_T cb) override { return CoTaskMemAlloc(cb); }
    // Resizing is refused, and the block passed in stays allocated and unchanged.
    void* Realloc(void*, SIZE_T) override { return nullptr; }
    void Free(void* pv) override { CoTaskMemFree(pv); }
    // -1 here and in DidAlloc is the answer for "cannot tell", as no record of blocks is kept.
    SIZE_T GetSize(void*) override { return static_cast<SIZE_T>(-1); }
    int DidAlloc(void*) override { return -1; }
    void HeapMinimize() override {}
};

}  // namespace

HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list) {
    if (list == nullptr) return E_INVALIDARG;
    *list = nullptr;
    WCHAR path[MAX_PATH] = {};
    const HRESULT found = SHGetFolderPathW(owner, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    // Any result but S_OK is passed on as it is, with the list left null.
    if (found != S_OK) return found;
    const size_t pathBytes = (wcslen(path) + 1) * sizeof(WCHAR);
    // Size word, mark, path: for "C:\A" that is 2 + 4 + 10 = 16 bytes, and 18 are allocated to
    // hold the closing zero word.
    const size_t itemBytes = sizeof(WORD) + sizeof kPathItemMark + pathBytes;
    auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(itemBytes + sizeof(WORD)));
    if (bytes == nullptr) return E_OUTOFMEMORY;
    // The cast cannot lose bits: a path of MAX_PATH characters gives 2 + 4 + 520 = 526.
    const WORD size = static_cast<WORD>(itemBytes);
    const WORD end = 0;
    std::memcpy(bytes, &size, sizeof size);
    std::memcpy(bytes + sizeof(WORD), kPathItemMark, sizeof kPathItemMark);
    std::memcpy(bytes + sizeof(WORD) + sizeof kPathItemMark, path, pathBytes);
    std::memcpy(bytes + itemBytes, &end, sizeof end);
    *list = reinterpret_cast<LPITEMIDLIST>(bytes);
    return S_OK;
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path) {
    if (list == nullptr || path == nullptr) return FALSE;
    const auto* bytes = reinterpret_cast<const BYTE*>(list);
    WORD size = 0;
    std::memcpy(&size, bytes, sizeof size);
    const size_t header = sizeof(WORD) + sizeof kPathItemMark;
    // The size is tested first, so the mark is compared only in an item long enough to hold it.
    if (size <= header || std::memcmp(bytes + sizeof(WORD), kPathItemMark, sizeof kPathItemMark) != 0) return FALSE;
    const size_t characters = (size - header) / sizeof(WCHAR);
    // The caller's buffer must have room for MAX_PATH characters, the longest copy let through
    // here.
    if (characters == 0 || characters > MAX_PATH) return FALSE;
    std::memcpy(path, bytes + header, characters * sizeof(WCHAR));
    // The last character is overwritten, so the result is terminated whatever the item held there.
    path[characters - 1] = 0;
    return TRUE;
}

HRESULT SHGetMalloc(IMalloc** malloc) {
    if (malloc == nullptr) return E_INVALIDARG;
    static ShellAllocator allocator;
    *malloc = &allocator;
    return S_OK;
}
