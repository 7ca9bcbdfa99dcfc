#pragma once
// The BMP file reader of the picture loader, shared with the bitmap resources.
#include <cstddef>
#include <cstdint>
#include <memory>
#include "platform/src/gdi/GdiContext.h"

namespace kqplatform::gdi {

// A bitmap of 1, 4, 8 (indices and colour table kept), 16, 24 or 32 bits
// from the bytes of a BMP file (uncompressed or bit fields); null when they
// are not one.
std::shared_ptr<Bitmap> DecodeBmpFile(const uint8_t* bytes, size_t size);

}  // namespace kqplatform::gdi
