// GetObjectW: the description of a GDI object.
#include <algorithm>
#include <cstring>
#include "platform/src/gdi/GdiContext.h"
#include "platform/system/WinError.h"

using namespace kqplatform::gdi;

namespace {

// Copies the whole description, or nothing when the buffer is too small.
int Whole(const void* description, int needed, int size, LPVOID buffer) {
    // A null buffer asks for the size needed; nothing is copied and size is not looked at.
    if (buffer == nullptr) return needed;
    if (size < needed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(buffer, description, static_cast<size_t>(needed));
    return needed;
}

}  // namespace

// Builds the description for the object's kind on the stack and copies it out under the lock. Only
// fonts may be copied in part; the other kinds go through Whole.
int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    auto guard = Lock();
    std::shared_ptr<Object> object = FindObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind) {
    case Kind::Font: {
        const LOGFONTW& font = static_cast<Font*>(object.get())->log;
        if (buffer == nullptr) return static_cast<int>(sizeof(LOGFONTW));
        // A short buffer takes the first bytes.
        int copied = std::clamp(size, 0, static_cast<int>(sizeof(LOGFONTW)));
        std::memcpy(buffer, &font, static_cast<size_t>(copied));
        return copied;
    }
    case Kind::Bitmap: {
        const auto* bitmap = static_cast<Bitmap*>(object.get());
        BITMAP description{};
        description.bmWidth = bitmap->surface.width;
        description.bmHeight = bitmap->surface.height;
        // Rows are rounded up to 2 bytes here, not to the 4 of DIB rows: 10 pixels at 1 bit give
        // 2.
        description.bmWidthBytes = ((bitmap->surface.width * bitmap->bitCount + 15) / 16) * 2;
        description.bmPlanes = 1;
        description.bmBitsPixel = static_cast<WORD>(bitmap->bitCount);
        return Whole(&description, static_cast<int>(sizeof(description)), size, buffer);
    }
    case Kind::Pen: {
        const auto* pen = static_cast<Pen*>(object.get());
        // The pen's width goes in the x of a POINT; y is unused and set to 0.
        LOGPEN description{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->colour};
        return Whole(&description, static_cast<int>(sizeof(description)), size, buffer);
    }
    case Kind::Brush: {
        const auto* brush = static_cast<Brush*>(object.get());
        // The last field is 0 for every brush, so a pattern brush reports its style but not its
        // pattern.
        LOGBRUSH description{brush->style, brush->colour, 0};
        return Whole(&description, static_cast<int>(sizeof(description)), size, buffer);
    }
    case Kind::Palette: {
        // Reports only the number of entries, as one WORD; GetPaletteEntries gives the colours.
        WORD entries = static_cast<WORD>(static_cast<Palette*>(object.get())->entries.size());
        return Whole(&entries, static_cast<int>(sizeof(entries)), size, buffer);
    }
    }
    return 0;
}
