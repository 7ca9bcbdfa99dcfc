#pragma once
// One fuzz input as the contents of a bitmap file: CDIB::LoadFromFileImage,
// and when it answers true, CDIB::Paint into a memory context, stretched
// and at the bitmap's own size. Nothing may be read past the input or the
// copy, and a refused input must leave the CDIB empty.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/WinGdi.h"
#include "registration/channels/CDIB.h"

namespace dibimagefuzz {

inline bool Run(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy: a read past the file is a sanitizer finding.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size ? size : 1]);
    if (size) std::copy(data, data + size, bytes.get());
    CDIB dib;
    if (!dib.LoadFromFileImage(bytes.get(), size)) return dib.IsEmpty() && dib.Width() == 0 && dib.GetBits() == nullptr;
    if (dib.Width() < 1 || dib.Height() < 1 || dib.GetBits() == nullptr) return false;
    bytes.reset();  // the CDIB keeps its own copy
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 24, 24);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, canvas);
    dib.Paint(memory, 24, 24);
    dib.Paint(memory, dib.Width() < 64 ? dib.Width() : 64, dib.Height() < 64 ? dib.Height() : 64);
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    return true;
}

}  // namespace dibimagefuzz
