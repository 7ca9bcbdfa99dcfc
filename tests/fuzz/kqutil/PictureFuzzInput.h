#pragma once
// One fuzz input through the picture loader: BMP, JPEG or GIF bytes become a
// device-independent bitmap, which is measured, given a palette and
// lightened.
#include <cstddef>
#include <cstdint>
#include "watermark/CGDIGeneric.h"
#include "platform/gdi/WinPicture.h"

namespace picturefuzz {

// Whether the bytes made a picture.
inline bool Run(const uint8_t* data, size_t size) {
    HGLOBAL dib = CGDIGeneric::LoadPictureBytes(data, size);
    if (dib == nullptr) return false;
    LONG width = 0, height = 0;
    CGDIGeneric::PictureSize(dib, width, height);
    CGDIGeneric gdi;
    gdi.BuildPalette(dib, 50, false);
    CGDIGeneric::Lighten(dib, false, 50);
    GlobalFree(dib);
    return true;
}

}  // namespace picturefuzz
