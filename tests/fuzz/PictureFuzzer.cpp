// Picture bytes (BMP, JPEG, GIF) through the OLE picture loader into a
// device-independent bitmap.
#include <cstddef>
#include <cstdint>
#include "watermark/CGDIGeneric.h"
#include "platform/WinPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGLOBAL dib = CGDIGeneric::LoadPictureBytes(data, size);
    if (dib != nullptr) {
        LONG width = 0, height = 0;
        CGDIGeneric::PictureSize(dib, width, height);
        CGDIGeneric gdi;
        gdi.BuildPalette(dib, 50, false);
        CGDIGeneric::Lighten(dib, false, 50);
        GlobalFree(dib);
    }
    return 0;
}
