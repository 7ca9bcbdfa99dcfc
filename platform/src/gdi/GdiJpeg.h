#pragma once
// JPEG decoding, apart from the Windows types (libjpeg has types of the same names).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kqplatform::gdi {

struct JpegImage {
    int width = 0;
    int height = 0;
    long xPelsPerMeter = 0;
    long yPelsPerMeter = 0;
    std::vector<uint8_t> rgb;  // top row first
};

// The bytes of the largest entropy-coded scan in the data (markers walked
// from the start; the other segments, comments and application data, are
// not counted). 0 for data with no scan.
size_t JpegLargestScanBytes(const uint8_t* data, size_t size);

// False for bytes that are no JPEG picture or one of more than maxPixels,
// which is refused after the header, before any pixel is decoded.
// startingDecode, when given, is told the pixels of the buffer the decoder
// is about to make.
bool DecodeJpegBytes(const uint8_t* data, size_t size, int64_t maxPixels, JpegImage& image,
                     void (*startingDecode)(int64_t pixels) = nullptr);

}  // namespace kqplatform::gdi
