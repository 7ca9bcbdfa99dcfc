// Video for Windows drawing over StretchDIBits.
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/gdi/WinVfw.h"

namespace {

// Draws device-independent bitmaps by handing them to StretchDIBits. A handle carries no drawing
// state: it is only a number held in a set while open, which realizing and drawing look up before
// going on. Drawing reads the header's size field, finds the colour table and pixels behind it,
// fills in default sizes and makes one stretch call. The mutex guards both the set and the counter
// that numbers handles.
std::mutex g_lock;
std::set<HDRAWDIB>& OpenHandles() {
    static auto* handles = new std::set<HDRAWDIB>;
    return *handles;
}
// Raised by 4 before use, so the first handle is 0x4004, and a closed handle's value does not come
// back until the counter wraps.
uintptr_t g_next = 0x4000;

// Takes g_lock itself, and the mutex is not recursive, so a caller must not already hold it.
bool IsOpen(HDRAWDIB drawDib) {
    std::lock_guard<std::mutex> hold(g_lock);
    return OpenHandles().count(drawDib) != 0;
}

}  // namespace

HDRAWDIB DrawDibOpen() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_next += 4;
    HDRAWDIB handle = reinterpret_cast<HDRAWDIB>(g_next);
    OpenHandles().insert(handle);
    return handle;
}

BOOL DrawDibClose(HDRAWDIB drawDib) {
    std::lock_guard<std::mutex> hold(g_lock);
    return OpenHandles().erase(drawDib) != 0;
}

UINT DrawDibRealize(HDRAWDIB drawDib, HDC, BOOL) {
    if (!IsOpen(drawDib)) SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

BOOL DrawDibDraw(HDRAWDIB drawDib, HDC hdc, int xDest, int yDest, int destWidth, int destHeight, const void* header,
                 const void* bits, int xSrc, int ySrc, int srcWidth, int srcHeight, UINT) {
    if (!IsOpen(drawDib) || header == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD size = 0;
    std::memcpy(&size, header, sizeof size);
    // A core header becomes an information header with a table of quads.
    std::vector<BYTE> converted;
    const BITMAPINFO* info = static_cast<const BITMAPINFO*>(header);
    const BYTE* table = static_cast<const BYTE*>(header) + size;
    if (size == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, header, sizeof core);
        const int colours = core.bcBitCount <= 8 ? 1 << core.bcBitCount : 0;
        // Zero filled, so each quad's fourth byte stays 0 when only three colour bytes are copied
        // into it.
        converted.assign(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(colours) * sizeof(RGBQUAD), 0);
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = core.bcWidth;
        h.biHeight = core.bcHeight;
        h.biPlanes = 1;
        h.biBitCount = core.bcBitCount;
        h.biCompression = BI_RGB;
        h.biClrUsed = static_cast<DWORD>(colours);
        std::memcpy(converted.data(), &h, sizeof h);
        // Widens triples to quads: entry 2 is read at table + 6 and written at offset 40 + 8 = 48.
        for (int i = 0; i < colours; ++i) std::memcpy(&converted[sizeof h + i * sizeof(RGBQUAD)], table + i * 3, 3);
        info = reinterpret_cast<const BITMAPINFO*>(converted.data());
        table += static_cast<size_t>(colours) * 3;
    } else if (size >= sizeof(BITMAPINFOHEADER)) {
        const BITMAPINFOHEADER& h = info->bmiHeader;
        int colours = 0;
        // A count of 0 means the full table, so 4 bits give 16 entries.
        if (h.biBitCount <= 8) colours = h.biClrUsed != 0 ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
        else colours = static_cast<int>(h.biClrUsed);
        table += static_cast<size_t>(colours) * sizeof(RGBQUAD);
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (destWidth == -1) destWidth = width;
    if (destHeight == -1) destHeight = height;
    if (srcWidth == -1) srcWidth = width;
    if (srcHeight == -1) srcHeight = height;
    // Null bits mean a packed bitmap, whose pixels follow the colour table; table has been moved
    // past it by now.
    if (bits == nullptr) bits = table;
    return StretchDIBits(hdc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, info,
                         DIB_RGB_COLORS, SRCCOPY) != 0;
}
