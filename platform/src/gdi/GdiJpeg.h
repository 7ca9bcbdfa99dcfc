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

// False for bytes that are no JPEG picture or one of more than maxPixels.
bool DecodeJpegBytes(const uint8_t* data, size_t size, int64_t maxPixels, JpegImage& image);

}  // namespace kqplatform::gdi
