// Icons from RT_GROUP_ICON resources, the system's icons and their drawing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/windows/IconResource.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinIcon.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"

// The platform's drawings of the system icons (platform/resources).
void RegisterSystemIcons(HMODULE module);

namespace {

// Turns icon group resources into 32-bit pixel pictures, hands them out as handles and draws them.
// LoadGroupIcon reads the group's directory, picks the best image, decodes it and scales it to the
// wanted size; LoadIconW is a shared load at the system size. A handle is the picture's address,
// so DestroyIcon and DrawIconEx look it up in the store's live set before they read through it.
// Shared icons are cached by module, resource and size, and stay until ForgetSharedIcons drops
// their module. The store's lock guards the set and the cache.
struct IconObject {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // top row first
    bool shared = false;
};

// A shared icon by its group resource and size.
using IconSharedKey = std::tuple<HMODULE, HRSRC, int, int>;

// The live set holds every icon with a valid handle, shared ones included; the map finds the
// shared ones again. A shared icon must be entered in both and removed from both under one hold of
// the lock.
struct IconStore {
    std::mutex lock;
    std::set<IconObject*> live;
    std::map<IconSharedKey, HICON> shared;
};

// Icons outlive static destruction: shared ones belong to the process.
IconStore& Icons() {
    static IconStore* store = new IconStore;
    return *store;
}

// The top byte is widened to unsigned first, because 0x80 or more shifted by 24 does not fit the
// int it would be promoted to.
uint32_t IconLe32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t IconLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct IconGroupEntry {
    int width;
    int height;
    int bits;
    WORD id;
};

// The entries of a group icon's directory; empty when its sizes do not fit.
std::vector<IconGroupEntry> ReadIconGroup(const uint8_t* d, DWORD n) {
    std::vector<IconGroupEntry> entries;
    // The directory is a 6-byte header, with a zero word and the type 1 for icons, then 14 bytes
    // for each entry. Two entries need 6 + 28 = 34 bytes.
    if (d == nullptr || n < 6 || IconLe16(d) != 0 || IconLe16(d + 2) != 1) return entries;
    const size_t count = IconLe16(d + 4);
    if (count == 0 || n < 6 + 14 * count) return entries;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = d + 6 + 14 * i;
        // A width or height byte of 0 stands for 256, which does not fit a byte.
        entries.push_back(IconGroupEntry{e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1], IconLe16(e + 6), IconLe16(e + 12)});
    }
    return entries;
}

// The same size first, then the smallest larger one, then the largest; of
// one size the most bits.
const IconGroupEntry& ChooseIconImage(const std::vector<IconGroupEntry>& entries, int cx, int cy) {
    // Tuples compare from the left, so the smallest rank wins. With images of 16, 32 and 48
    // pixels, a wish for 24 ranks 32 first as (1, 1024); a wish for 64 finds none large enough and
    // takes 48, whose -2304 is the lowest. The list must not be empty, and the result refers into
    // it.
    const auto rank = [cx, cy](const IconGroupEntry& e) {
        const bool exact = e.width == cx && e.height == cy;
        const bool larger = e.width >= cx && e.height >= cy;
        const long area = static_cast<long>(e.width) * e.height;
        return std::make_tuple(exact ? 0 : larger ? 1 : 2, larger ? area : -area, -e.bits);
    };
    return *std::min_element(entries.begin(), entries.end(),
                             [&](const IconGroupEntry& a, const IconGroupEntry& b) { return rank(a) < rank(b); });
}

// An RT_ICON image: a BITMAPINFOHEADER of twice the height, the colour
// table for 8 bits and less, the colour rows and the AND mask, bottom-up.
// False when a size does not fit the bytes.
bool DecodeIconImage(const uint8_t* d, DWORD n, IconObject& icon) {
    if (d == nullptr || n < 40) return false;
    // A PNG image has no BITMAPINFOHEADER to read, so it is refused here.
    if (n >= 8 && std::memcmp(d, "\x89PNG", 4) == 0) return false;
    const uint32_t headerSize = IconLe32(d);
    const int32_t width = static_cast<int32_t>(IconLe32(d + 4));
    const int32_t doubled = static_cast<int32_t>(IconLe32(d + 8));
    const int bits = IconLe16(d + 14);
    const uint32_t compression = IconLe32(d + 16);
    const uint32_t clrUsed = IconLe32(d + 32);
    // Width and height are held to 1 to 256 and the stored height must be even, as it counts the
    // colour rows and the mask rows. These limits also keep the size sums below small.
    if (headerSize < 40 || headerSize > n || width <= 0 || width > 256 || doubled <= 0 || doubled % 2 != 0 ||
        doubled / 2 > 256 || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const int height = doubled / 2;
    uint64_t table = 0;
    if (bits <= 8) {
        if (clrUsed > (1u << bits)) return false;
        // A count of 0 means the full table, such as 256 colours for 8 bits.
        table = clrUsed == 0 ? (1u << bits) : clrUsed;
    }
    // Rows are padded to 4 bytes. For 32 x 32 at 4 bits with a 40-byte header, the table takes 64
    // bytes, so the colours start at 104; 32 rows of 16 bytes put the mask at 616, and 32 mask
    // rows of 4 bytes end at 744. The sums are 64-bit, so they cannot wrap before they are
    // compared with n.
    const uint64_t colourAt = headerSize + table * 4;
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    const uint64_t maskStride = ((static_cast<uint64_t>(width) + 31) / 32) * 4;
    const uint64_t maskAt = colourAt + stride * height;
    if (maskAt + maskStride * height > n) return false;
    icon.width = width;
    icon.height = height;
    icon.argb.assign(static_cast<size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so the last stored row becomes row 0 of the picture.
        const uint8_t* row = d + colourAt + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            if (bits == 32) {
                const uint8_t* p = row + x * 4;
                pixel = (static_cast<uint32_t>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
                anyAlpha = anyAlpha || p[3] != 0;
            } else if (bits == 24) {
                const uint8_t* p = row + x * 3;
                pixel = (p[2] << 16) | (p[1] << 8) | p[0];
            } else {
                const int bit = x * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 reads the high
                // half of byte 1 (shift 4) and x = 3 its low half (shift 0). An index past a
                // shortened table leaves the pixel black.
                const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index < table) {
                    const uint8_t* q = d + headerSize + index * 4;
                    pixel = (q[2] << 16) | (q[1] << 8) | q[0];
                }
            }
            icon.argb[static_cast<size_t>(y) * width + x] = pixel;
        }
    }
    // A 32-bit image with some nonzero alpha carries its own transparency and the mask is ignored.
    // Every other image has alpha 0 throughout at this point and would be invisible without this
    // pass: a mask bit of 1 leaves the pixel clear, 0 makes it opaque.
    if (!anyAlpha) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* mask = d + maskAt + maskStride * (height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
                uint32_t& pixel = icon.argb[static_cast<size_t>(y) * width + x];
                pixel = (pixel & 0xFFFFFF) | (transparent ? 0 : 0xFF000000u);
            }
        }
    }
    return true;
}

// Takes the nearest source pixel to the left and above, without blending. From 48 to 32 pixels, x
// = 1 reads column 1, x = 2 column 3 and x = 31 column 46, so the index stays inside the source.
void ScaleIcon(IconObject& icon, int width, int height) {
    if (icon.width == width && icon.height == height) return;
    std::vector<uint32_t> scaled(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            scaled[static_cast<size_t>(y) * width + x] =
                icon.argb[static_cast<size_t>(y * icon.height / height) * icon.width + x * icon.width / width];
    icon.argb.swap(scaled);
    icon.width = width;
    icon.height = height;
}

// The store takes over the icon; from here on it is freed through DestroyIcon.
HICON RegisterIcon(IconObject* icon) {
    IconStore& store = Icons();
    std::lock_guard<std::mutex> guard(store.lock);
    store.live.insert(icon);
    return reinterpret_cast<HICON>(icon);
}

// The drawings are registered once, before the first caller gets the module to look them up in.
// The static's initialization makes other threads wait for it.
HMODULE PlatformIconModule() {
    static HMODULE module = [] {
        HMODULE own = PlatformModuleFromAddress(reinterpret_cast<const void*>(&PlatformIconModule));
        RegisterSystemIcons(own);
        return own;
    }();
    return module;
}

}  // namespace

namespace kqplatform::icon {

HANDLE LoadGroupIcon(HMODULE module, LPCWSTR name, int cx, int cy, UINT flags) {
    if ((flags & ~(LR_DEFAULTSIZE | LR_SHARED)) != 0 || cx < 0 || cy < 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    HRSRC group = FindResourceW(module, name, RT_GROUP_ICON);
    if (group == nullptr) return nullptr;
    const auto* groupBytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, group)));
    const std::vector<IconGroupEntry> entries = ReadIconGroup(groupBytes, SizeofResource(module, group));
    if (entries.empty()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The size is settled before the key is built, so a shared load of the default size and one
    // that names the same size in numbers find the same icon.
    if (cx == 0) cx = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : entries.front().width;
    if (cy == 0) cy = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : entries.front().height;
    const IconSharedKey key{module, group, cx, cy};
    if (flags & LR_SHARED) {
        IconStore& store = Icons();
        std::lock_guard<std::mutex> guard(store.lock);
        const auto found = store.shared.find(key);
        if (found != store.shared.end()) return found->second;
    }
    // The lock is not held while the image is read and decoded, so other threads can use the store
    // meanwhile.
    const IconGroupEntry& chosen = ChooseIconImage(entries, cx, cy);
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(chosen.id), RT_ICON);
    if (image == nullptr) return nullptr;
    auto* icon = new IconObject;
    if (!DecodeIconImage(static_cast<const uint8_t*>(LockResource(LoadResource(module, image))),
                     SizeofResource(module, image), *icon)) {
        delete icon;
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    ScaleIcon(*icon, cx, cy);
    icon->shared = (flags & LR_SHARED) != 0;
    if (!icon->shared) return RegisterIcon(icon);
    IconStore& store = Icons();
    std::lock_guard<std::mutex> guard(store.lock);
    // Another thread may have loaded the same icon meanwhile: keep the first.
    const auto inserted = store.shared.emplace(key, reinterpret_cast<HICON>(icon));
    // The losing copy has not entered the live set and its handle was not given out, so it can
    // simply be deleted.
    if (!inserted.second) {
        delete icon;
        return inserted.first->second;
    }
    store.live.insert(icon);
    return inserted.first->second;
}

// Handles to the module's shared icons go stale here: DrawIconEx and DestroyIcon then refuse them.
// Icons loaded without LR_SHARED are separate copies and stay.
void ForgetSharedIcons(HMODULE module) {
    IconStore& store = Icons();
    std::lock_guard<std::mutex> guard(store.lock);
    for (auto it = store.shared.begin(); it != store.shared.end();) {
        if (std::get<0>(it->first) != module) {
            ++it;
            continue;
        }
        auto* icon = reinterpret_cast<IconObject*>(it->second);
        store.live.erase(icon);
        delete icon;
        it = store.shared.erase(it);
    }
}

}  // namespace kqplatform::icon

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    if (instance == nullptr) {
        // A string name becomes id 0 and fails the range test, so without an instance only the
        // numbers 32512 to 32516 are accepted.
        const ULONG_PTR id = IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 0;
        if (id < 32512 || id > 32516) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        instance = PlatformIconModule();
    }
    return static_cast<HICON>(kqplatform::icon::LoadGroupIcon(instance, name, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

BOOL DestroyIcon(HICON handle) {
    IconStore& store = Icons();
    std::lock_guard<std::mutex> guard(store.lock);
    auto* icon = reinterpret_cast<IconObject*>(handle);
    // The handle is compared as an address before anything is read through it, since it may point
    // to freed memory.
    if (store.live.count(icon) == 0) {
        SetLastError(ERROR_INVALID_ICON_HANDLE);
        return FALSE;
    }
    // Other callers may hold the same shared handle, so the call succeeds and leaves the icon in
    // place.
    if (icon->shared) return TRUE;
    store.live.erase(icon);
    delete icon;
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH flickerFree, UINT flags) {
    using namespace kqplatform::gdi;
    if ((flags & DI_NORMAL) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A private copy lets the store's lock go before drawing starts, and another thread may
    // destroy the icon meanwhile.
    IconObject icon;
    {
        IconStore& store = Icons();
        std::lock_guard<std::mutex> guard(store.lock);
        auto* found = reinterpret_cast<IconObject*>(handle);
        if (store.live.count(found) == 0) {
            SetLastError(ERROR_INVALID_ICON_HANDLE);
            return FALSE;
        }
        icon = *found;
    }
    if (width == 0) width = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : icon.width;
    if (height == 0) height = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : icon.height;
    RECT area{x, y, x + width, y + height};
    // The brush goes down first, so it shows through wherever the icon is transparent.
    if (flickerFree != nullptr && FillRect(hdc, &area, flickerFree) == 0) return FALSE;
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    if (PrintsVectors(*dc)) {
        // The icon's picture placed at its rectangle of the page.
        std::vector<uint32_t> argb = icon.argb;
        // The mask alone prints as opaque black on white and the image alone as fully opaque; with
        // both, the pixels keep their alpha.
        for (uint32_t& p : argb) {
            if ((flags & DI_NORMAL) == DI_MASK) p = (p >> 24) != 0 ? 0xFF000000u : 0xFFFFFFFFu;
            else if ((flags & DI_NORMAL) == DI_IMAGE) p |= 0xFF000000u;
        }
        PrintImage(*dc, ToDeviceRect(dc->state, area), icon.width, icon.height, std::move(argb));
        return TRUE;
    }
    Surface* surface = Target(*dc);
    if (surface == nullptr) return TRUE;
    const RECT whole = ToDeviceRect(dc->state, area);
    const RECT drawn = DeviceRect(*dc, *surface, area);
    // Source pixels are measured from the whole rectangle, not from the part drawn, so an icon
    // that is partly cut off keeps its scale. A span of at least 1 avoids a division by zero.
    const LONG spanX = std::max<LONG>(whole.right - whole.left, 1), spanY = std::max<LONG>(whole.bottom - whole.top, 1);
    for (LONG py = drawn.top; py < drawn.bottom; ++py) {
        const int sy = static_cast<int>((py - whole.top) * icon.height / spanY);
        for (LONG px = drawn.left; px < drawn.right; ++px) {
            // With 32 source columns over a span of 64, the pixel 10 to the right of the left edge
            // reads column 10 * 32 / 64 = 5.
            const uint32_t source = icon.argb[static_cast<size_t>(sy) * icon.width + (px - whole.left) * icon.width / spanX];
            uint32_t& target = surface->pixels[static_cast<size_t>(py) * surface->width + px];
            const uint32_t alpha = source >> 24;
            if ((flags & DI_NORMAL) == DI_MASK) {
                target = alpha != 0 ? 0 : 0xFFFFFF;
            } else if ((flags & DI_NORMAL) == DI_IMAGE || alpha == 255) {
                target = source & 0xFFFFFF;
            } else if (alpha != 0) {
                uint32_t mixed = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const uint32_t s = (source >> shift) & 0xFF, t = (target >> shift) & 0xFF;
                    // The 127 rounds to the nearest value. Source 200 over target 100 at alpha 128
                    // gives (25600 + 12700 + 127) / 255 = 150.
                    mixed |= ((s * alpha + t * (255 - alpha) + 127) / 255) << shift;
                }
                target = mixed;
            }
        }
    }
    return TRUE;
}

// Zero sizes together with DI_DEFAULTSIZE draw at the system icon size, whatever size the icon was
// loaded at.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }
