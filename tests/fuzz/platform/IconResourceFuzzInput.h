#pragma once
// One fuzz input through the group-icon reader: its first 20 bytes are an
// RT_GROUP_ICON (the directory and one entry; less: the whole input), the
// rest the RT_ICON image of the ordinal that entry names. The icon is loaded
// at its first image's size, at 16 x 16 and shared at 48 x 48, and each is
// drawn blended and as its mask onto a small canvas.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "platform/windows/WinIcon.h"
#include "platform/gdi/WinGdi.h"

namespace iconresourcefuzz {

inline HMODULE FuzzModule() { return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x77300000)); }

// Whether the bytes made an icon; every size must agree.
inline bool Run(const uint8_t* data, size_t size) {
    constexpr size_t kGroup = 20;
    const size_t group = size < kGroup ? size : kGroup;
    PlatformRegisterResource(FuzzModule(), MAKEINTRESOURCEW(1), RT_GROUP_ICON, data, static_cast<DWORD>(group));
    if (size > kGroup) {
        const WORD id = static_cast<WORD>(data[18] | (data[19] << 8));
        if (id != 0)
            PlatformRegisterResource(FuzzModule(), MAKEINTRESOURCEW(id), RT_ICON, data + kGroup,
                                     static_cast<DWORD>(size - kGroup));
    }
    HDC canvas = CreateCompatibleDC(nullptr);
    HBITMAP pixels = CreateBitmap(64, 64, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(canvas, pixels);
    int made = 0;
    const struct {
        int size;
        UINT flags;
    } kLoads[] = {{0, 0}, {16, 0}, {48, LR_SHARED}};
    for (const auto& load : kLoads) {
        HICON icon = static_cast<HICON>(
            LoadImageW(FuzzModule(), MAKEINTRESOURCEW(1), IMAGE_ICON, load.size, load.size, load.flags));
        if (icon == nullptr) continue;
        ++made;
        if (!DrawIconEx(canvas, -3, 5, icon, 0, 0, 0, nullptr, DI_NORMAL)) std::abort();
        if (!DrawIconEx(canvas, 10, 10, icon, 70, 3, 0, nullptr, DI_MASK)) std::abort();
        if (!DestroyIcon(icon)) std::abort();
    }
    SelectObject(canvas, previous);
    DeleteObject(pixels);
    DeleteDC(canvas);
    PlatformUnregisterResources(FuzzModule());
    if (made != 0 && made != 3) std::abort();
    return made == 3;
}

}  // namespace iconresourcefuzz
