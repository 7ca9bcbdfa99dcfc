// GDI objects and the handle table of objects and contexts.
#include <cmath>
#include <cstring>
#include <algorithm>
#include <map>
#include "platform/src/gdi/GdiContext.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinUser.h"

namespace kqplatform::gdi {
namespace {

// Owns the GDI objects and device contexts behind the handles, and creates, selects and deletes
// them. A handle is just a number that keys one of two maps; FindDc and FindObject turn it back
// into an object. Contexts share ownership of what is selected into them, while each object's
// selections count decides whether DeleteObject may remove it. The internal helpers take no lock
// themselves, so their callers must hold Lock(), as the exported functions here do.
struct Table {
    // Recursive because locked functions call one another: CreateCompatibleBitmap holds it while
    // CreateBitmap takes it again.
    std::recursive_mutex lock;
    std::map<uintptr_t, std::shared_ptr<Object>> objects;
    std::map<uintptr_t, std::unique_ptr<Dc>> contexts;
    // Both counters go up by 4 before use, so the first object handle is 0x5A000004. Numbers are
    // not given out again after a deletion.
    uintptr_t nextObject = 0x5A000000;
    uintptr_t nextDc = 0x5D000000;
    // Stock objects by index, made on first request; they are also in objects, where their handles
    // are.
    std::map<int, std::shared_ptr<Object>> stock;
};

Table& Tables() {
    // Never deleted, so the tables still work for calls made while static objects are destroyed at
    // exit.
    static auto* table = new Table;
    return *table;
}

std::shared_ptr<Object> DefaultFont();

void SetFace(LOGFONTW& font, const char16_t* face) {
    // Stops one short of the array and writes no terminator, so lfFaceName must start out zeroed.
    for (int i = 0; i < LF_FACESIZE - 1 && face[i] != 0; ++i) font.lfFaceName[i] = face[i];
}

// Only builds the object; Stock marks it and gives it a handle. An index with no case here gives
// null, which GetStockObject passes on.
std::shared_ptr<Object> MakeStock(int index) {
    switch (index) {
    case SYSTEM_FONT:
        return DefaultFont();
    case DEFAULT_GUI_FONT: {
        auto f = std::make_shared<Font>();
        f->log.lfHeight = -11;
        f->log.lfWeight = 400;
        f->log.lfCharSet = 1;  // DEFAULT_CHARSET
        SetFace(f->log, u"MS Shell Dlg");
        return f;
    }
    case WHITE_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: {
        auto b = std::make_shared<Brush>();
        b->style = index == NULL_BRUSH ? BS_NULL : BS_SOLID;
        b->colour = index == WHITE_BRUSH ? RGB(255, 255, 255) : 0;
        return b;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
        auto p = std::make_shared<Pen>();
        p->style = index == NULL_PEN ? PS_NULL : PS_SOLID;
        p->colour = index == WHITE_PEN ? RGB(255, 255, 255) : 0;
        return p;
    }
    case DEFAULT_PALETTE: {
        auto p = std::make_shared<Palette>();
        static const BYTE base[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                         {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                         {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                         {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                         {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        for (const auto& c : base) p->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        return p;
    }
    default:
        return nullptr;
    }
}

std::shared_ptr<Object> Stock(int index) {
    Table& t = Tables();
    auto it = t.stock.find(index);
    // Repeated requests get the same object, and with it the same handle.
    if (it != t.stock.end()) return it->second;
    auto object = MakeStock(index);
    if (!object) return nullptr;
    // This flag makes DeleteObject report success while leaving the object in place.
    object->stock = true;
    t.stock[index] = object;
    // DefaultFont has already registered its font by the time SYSTEM_FONT gets here; adding it
    // again would give one object two handles.
    if (HandleOf(object.get()) == nullptr) AddObject(object);
    return object;
}

std::shared_ptr<Object> DefaultFont() {
    // Built once and shared by every context's initial state and by SYSTEM_FONT.
    static std::shared_ptr<Object> font = [] {
        // The stock SYSTEM_FONT.
        auto f = std::make_shared<Font>();
        f->log.lfHeight = -13;
        f->log.lfWeight = 400;
        SetFace(f->log, u"System");
        f->stock = true;
        return f;
    }();
    if (HandleOf(font.get()) == nullptr) AddObject(font);
    return font;
}

// Fills in the objects a new context starts with but does not touch their selections counts; AddDc
// and FindDc do that afterwards.
void InitState(DcState& s, Dc& dc) {
    s.pen = Stock(BLACK_PEN);
    s.brush = Stock(WHITE_BRUSH);
    s.palette = Stock(DEFAULT_PALETTE);
    s.font = DefaultFont();
    // Each memory context gets a 1x1 monochrome bitmap of its own, since a bitmap can be selected
    // into only one context at a time. Being marked stock, it survives DeleteObject;
    // ReleaseContext removes it when it is selected at that point.
    if (dc.kind == DcKind::Memory) {
        auto bitmap = std::make_shared<Bitmap>();
        bitmap->bitCount = 1;
        bitmap->surface.width = bitmap->surface.height = 1;
        bitmap->surface.pixels.assign(1, 0);
        bitmap->stock = true;
        AddObject(bitmap);
        s.bitmap = bitmap;
    }
}

// Gives back one selection for each object in a state. ReleaseContext runs it over the current
// state and every saved one, so each saved state must have counted its own. Contexts other than
// memory ones start with no bitmap, hence the null test.
void Unselect(DcState& s) {
    for (auto* o : {s.pen.get(), s.brush.get(), s.palette.get(), s.font.get(), s.bitmap.get()})
        if (o) --o->selections;
}

}  // namespace

HDC AddDc(std::unique_ptr<Dc> dc) {
    Table& t = Tables();
    t.nextDc += 4;
    InitState(dc->state, *dc);
    for (auto* o : {dc->state.pen.get(), dc->state.brush.get(), dc->state.palette.get(), dc->state.font.get(),
                    dc->state.bitmap.get()})
        if (o) ++o->selections;
    HDC handle = reinterpret_cast<HDC>(t.nextDc);
    // Must be the same handle callers will pass in, because SelectObject and GetDIBits compare
    // selectedInto with their hdc.
    if (dc->state.bitmap) static_cast<Bitmap*>(dc->state.bitmap.get())->selectedInto = handle;
    t.contexts[t.nextDc] = std::move(dc);
    return handle;
}

// The lock lasts as long as the returned guard, so callers must keep it in a variable.
std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(Tables().lock); }

// The pointer belongs to the table and is good only until the context is released, so it must not
// be kept after the lock is dropped.
Dc* FindDc(HDC hdc) {
    Table& t = Tables();
    auto it = t.contexts.find(reinterpret_cast<uintptr_t>(hdc));
    if (it != t.contexts.end()) return it->second.get();
    // Printer handles are issued by the spooler, not by AddDc. The drawing state for one is made
    // at its first lookup and stored under the spooler's own handle.
    if (hdc != nullptr && spool::IsPrinterContext(hdc)) {
        auto dc = std::make_unique<Dc>();
        dc->kind = DcKind::Printer;
        // At 600 dots per inch this is a page of 8.5 by 11 inches.
        dc->width = 5100;
        dc->height = 6600;
        dc->dpi = 600;
        InitState(dc->state, *dc);
        for (auto* o : {dc->state.pen.get(), dc->state.brush.get(), dc->state.palette.get(), dc->state.font.get()})
            ++o->selections;
        Dc* raw = dc.get();
        t.contexts[reinterpret_cast<uintptr_t>(hdc)] = std::move(dc);
        return raw;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// Sets no last error on failure; callers choose their own. The returned pointer keeps the object
// alive even if its handle is deleted meanwhile.
std::shared_ptr<Object> FindObject(HGDIOBJ handle) {
    Table& t = Tables();
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end()) return nullptr;
    return it->second;
}

// Does not look for duplicates: each call makes a new handle, which is why Stock and DefaultFont
// ask HandleOf first.
HGDIOBJ AddObject(std::shared_ptr<Object> object) {
    Table& t = Tables();
    t.nextObject += 4;
    t.objects[t.nextObject] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(t.nextObject);
}

// Searches the whole table, so its cost grows with the number of objects. Null means the object
// has no handle.
HGDIOBJ HandleOf(const Object* object) {
    for (const auto& [handle, o] : Tables().objects)
        if (o.get() == object) return reinterpret_cast<HGDIOBJ>(handle);
    return nullptr;
}

bool ReleaseContext(HDC hdc) {
    auto guard = Lock();
    Table& t = Tables();
    auto it = t.contexts.find(reinterpret_cast<uintptr_t>(hdc));
    if (it == t.contexts.end()) return false;
    Dc& dc = *it->second;
    // False for a printer context as well as for an unknown handle, although the printer's state
    // here is released all the same.
    bool own = dc.kind != DcKind::Printer;
    // Lets a bitmap still selected here be selected into another context later.
    if (dc.state.bitmap) static_cast<Bitmap*>(dc.state.bitmap.get())->selectedInto = nullptr;
    Unselect(dc.state);
    for (auto& s : dc.saved) Unselect(s);
    // Must run before the context is erased, because dc refers into that map entry. The handle is
    // looked up while the state still holds the bitmap.
    if (dc.kind == DcKind::Memory && dc.state.bitmap && dc.state.bitmap->stock)
        t.objects.erase(reinterpret_cast<uintptr_t>(HandleOf(dc.state.bitmap.get())));
    t.contexts.erase(it);
    return own;
}

Surface* Target(Dc& dc) {
    if (dc.kind == DcKind::Memory) {
        auto* bitmap = static_cast<Bitmap*>(dc.state.bitmap.get());
        // Drawing changes only the surface's pixels, so the stored colour indexes would no longer
        // match them. Without indexes GetDIBits works from the pixels. Call Target only when about
        // to draw, since this happens even if nothing is drawn afterwards.
        bitmap->indices.clear();
        return &bitmap->surface;
    }
    // Other contexts get a white raster at the first drawing call, not on creation: a printer page
    // of 5100 x 6600 pixels at 4 bytes each takes about 135 MB.
    if (!dc.raster) {
        dc.raster = std::make_shared<Surface>();
        dc.raster->width = dc.width;
        dc.raster->height = dc.height;
        dc.raster->pixels.assign(static_cast<size_t>(dc.width) * dc.height, 0xFFFFFF);
    }
    return dc.raster.get();
}

}  // namespace kqplatform::gdi

using namespace kqplatform::gdi;

HDC CreateCompatibleDC(HDC hdc) {
    auto guard = Lock();
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Memory;
    if (hdc != nullptr) {
        Dc* other = FindDc(hdc);
        if (other == nullptr) return nullptr;
        // Only the resolution is taken over; the new context starts with its own default objects
        // and 1x1 bitmap.
        dc->dpi = other->dpi;
    }
    return AddDc(std::move(dc));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    auto guard = Lock();
    auto pen = std::make_shared<Pen>();
    // Has to be settled before the style, which tests it: a PS_DOT pen of width 0 becomes 1 and
    // stays dotted, one of width 2 turns solid. Styles other than PS_NULL and PS_DOT turn solid
    // too.
    pen->width = width < 1 ? 1 : width;
    // Dots are drawn at width 1 only.
    pen->style = style == PS_NULL ? PS_NULL : (style == PS_DOT && pen->width == 1) ? PS_DOT : PS_SOLID;
    pen->colour = colour & 0xFFFFFF;
    return AddObject(pen);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto guard = Lock();
    auto brush = std::make_shared<Brush>();
    // Drops the top byte of the COLORREF, which holds flags and no colour.
    brush->colour = colour & 0xFFFFFF;
    return static_cast<HBRUSH>(AddObject(brush));
}

HBRUSH CreatePatternBrush(HBITMAP handle) {
    auto guard = Lock();
    auto object = FindObject(handle);
    if (!object || object->kind != Kind::Bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const Surface& s = static_cast<Bitmap*>(object.get())->surface;
    auto brush = std::make_shared<Brush>();
    brush->style = BS_PATTERN;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The modulo repeats a small bitmap, so a 4x4 one appears four times; of a larger one
            // only the top left 8x8 pixels are used. Any colour but black sets the bit, with the
            // leftmost pixel in the highest. The pattern is copied, so the bitmap may be deleted
            // afterwards.
            uint32_t p = s.pixels[static_cast<size_t>(y % s.height) * s.width + (x % s.width)];
            if (p != 0) brush->pattern[y] |= static_cast<uint8_t>(0x80 >> x);
        }
    return static_cast<HBRUSH>(AddObject(brush));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    // The pixel count is worked out in 64 bits, so a huge width and height cannot wrap round and
    // pass. The limit itself is allowed: 16384 x 16384 is exactly 1 << 28.
    if (width <= 0 || height <= 0 || planes != 1 || (bitCount != 1 && bitCount != 32) ||
        static_cast<int64_t>(width) * height > (1 << 28)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto guard = Lock();
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->bitCount = static_cast<int>(bitCount);
    bitmap->surface.width = width;
    bitmap->surface.height = height;
    bitmap->surface.pixels.assign(static_cast<size_t>(width) * height, 0);
    if (bits != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(bits);
        if (bitCount == 1) {
            // Rows here are padded to 2 bytes, unlike the 4 of DIB rows, and run from the top
            // down: 10 pixels take 2 bytes.
            size_t stride = ((static_cast<size_t>(width) + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    bitmap->surface.pixels[static_cast<size_t>(y) * width + x] =
                        (bytes[y * stride + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
        } else {
            for (size_t i = 0; i < bitmap->surface.pixels.size(); ++i) {
                uint32_t v;
                std::memcpy(&v, bytes + i * 4, 4);
                // Surface pixels are kept as 0xRRGGBB with a zero top byte; CreatePatternBrush
                // relies on this when it compares a pixel with 0.
                bitmap->surface.pixels[i] = v & 0xFFFFFF;
            }
        }
    }
    return AddObject(bitmap);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return nullptr;
    // A memory context follows its selected bitmap. A fresh one holds the 1x1 monochrome bitmap,
    // so asking for a compatible bitmap before selecting a colour one gives 1 bit per pixel.
    if (dc->kind == DcKind::Memory && static_cast<Bitmap*>(dc->state.bitmap.get())->bitCount == 1)
        return CreateBitmap(width, height, 1, 1, nullptr);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    return bitmap;
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (font == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto guard = Lock();
    auto f = std::make_shared<Font>();
    f->log = *font;
    return AddObject(f);
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    // Refusing an empty palette matters to ReadSource, which falls back to entry 0.
    if (palette == nullptr || palette->palVersion != 0x300 || palette->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto guard = Lock();
    auto p = std::make_shared<Palette>();
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return AddObject(p);
}

HGDIOBJ GetStockObject(int index) {
    auto guard = Lock();
    auto object = Stock(index);
    return object ? HandleOf(object.get()) : nullptr;
}

// Puts the object in the slot for its kind and returns the handle it replaces, which the caller
// needs to restore the old state. Palettes are refused here and go through SelectPalette.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    auto object = FindObject(handle);
    if (dc == nullptr || !object || object->kind == Kind::Palette) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::shared_ptr<Object>* slot = nullptr;
    switch (object->kind) {
    case Kind::Pen: slot = &dc->state.pen; break;
    case Kind::Brush: slot = &dc->state.brush; break;
    case Kind::Font: slot = &dc->state.font; break;
    case Kind::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object.get());
        // Bitmaps go only into memory contexts, and into one at a time; selecting one again into
        // the same context is allowed.
        if (dc->kind != DcKind::Memory || (bitmap->selectedInto != nullptr && bitmap->selectedInto != hdc)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // Clearing comes before setting, so that reselecting the current bitmap leaves it marked
        // as selected.
        static_cast<Bitmap*>(dc->state.bitmap.get())->selectedInto = nullptr;
        bitmap->selectedInto = hdc;
        slot = &dc->state.bitmap;
        break;
    }
    default: return nullptr;
    }
    // Looked up before the slot is overwritten, while it still names the old object.
    HGDIOBJ previous = HandleOf(slot->get());
    --(*slot)->selections;
    *slot = object;
    ++object->selections;
    return previous;
}

BOOL DeleteObject(HGDIOBJ handle) {
    auto guard = Lock();
    auto object = FindObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->stock) return TRUE;
    // A selected object is not deleted: the call returns FALSE without setting the last error, and
    // the caller must select something else first.
    if (object->selections > 0) return FALSE;
    // Removes only the table's reference; the object is freed once nobody else holds it.
    Tables().objects.erase(reinterpret_cast<uintptr_t>(handle));
    return TRUE;
}

// The third argument is ignored. A context always holds a palette from InitState on, so the old
// one can be used without a null test.
HPALETTE SelectPalette(HDC hdc, HPALETTE handle, BOOL) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    auto object = FindObject(handle);
    if (dc == nullptr || !object || object->kind != Kind::Palette) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ previous = HandleOf(dc->state.palette.get());
    --dc->state.palette->selections;
    dc->state.palette = object;
    ++object->selections;
    return previous;
}

UINT RealizePalette(HDC hdc) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return GDI_ERROR;
    // Nothing is mapped to a device palette; the result is simply the size of the selected one.
    return static_cast<UINT>(static_cast<Palette*>(dc->state.palette.get())->entries.size());
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, LPPALETTEENTRY entries) {
    auto guard = Lock();
    auto object = FindObject(handle);
    if (!object || object->kind != Kind::Palette) return 0;
    const auto& e = static_cast<Palette*>(object.get())->entries;
    if (entries == nullptr) return static_cast<UINT>(e.size());
    UINT n = 0;
    // Copies what exists: with 20 entries, start 18 and count 5 give 2, and a start past the end
    // gives 0.
    for (UINT i = start; i < e.size() && n < count; ++i, ++n) entries[n] = e[i];
    return n;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // Two 32-bit factors cannot overflow 64 bits, so only the final quotient needs a range check.
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t d = denominator;
    // Rounds half away from zero, as Windows does.
    bool negative = (product < 0) != (d < 0);
    int64_t ap = product < 0 ? -product : product;
    int64_t ad = d < 0 ? -d : d;
    // Works on absolute values and puts the sign back after: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and
    // -5 gives -3.
    int64_t q = (ap + ad / 2) / ad;
    int64_t r = negative ? -q : q;
    // -1 stands for overflow and for a zero denominator, but it can also be a true result, as for
    // -1 * 1 / 1.
    if (r > INT32_MAX || r < INT32_MIN) return -1;
    return static_cast<int>(r);
}
