// JPEG pictures decoded with libjpeg.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include "platform/src/gdi/GdiJpeg.h"

namespace kqplatform::gdi {
namespace {

// Decodes JPEG data from memory into packed RGB rows with libjpeg, and measures scan sizes without
// decoding. libjpeg reports fatal errors through a callback that must not return, so Fail jumps
// back into DecodeJpegBytes, which cleans up and returns false.
struct JpegError {
    // Must stay the first member: Fail turns the jpeg_error_mgr pointer libjpeg holds back into a
    // JpegError pointer.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void Fail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Drops libjpeg's warnings and trace messages, so damage it can recover from neither prints nor
// stops the decode.
void Quiet(j_common_ptr, int) {}

// Markers that stand alone, without a length: SOI, EOI, TEM and RST0 to RST7.
bool StandsAlone(uint8_t marker) { return marker == 0xD8 || marker == 0xD9 || marker == 0x01 || (marker & 0xF8) == 0xD0; }

}  // namespace

size_t JpegLargestScanBytes(const uint8_t* data, size_t size) {
    size_t largest = 0;
    size_t at = 0;
    while (at + 1 < size) {
        if (data[at] != 0xFF || data[at + 1] == 0xFF) {  // stray or fill bytes
            ++at;
            continue;
        }
        const uint8_t marker = data[at + 1];
        at += 2;
        if (marker == 0xD9) break;
        if (StandsAlone(marker)) continue;
        if (at + 2 > size) break;
        const size_t length = static_cast<size_t>(data[at]) << 8 | data[at + 1];
        // The big-endian length counts its own two bytes, so anything below 2 is malformed and
        // ends the walk. For 00 10 the next marker is 16 bytes on from the length field.
        if (length < 2) break;
        at += length;
        if (marker != 0xDA) continue;
        // The scan's data runs to the next marker but a restart; a stuffed
        // 0xFF is followed by 0.
        size_t scan = 0;
        while (at < size) {
            // Stuffed zeros and restart markers count as scan bytes: in 12 FF 00 34 FF D9 the scan
            // is 4 bytes long.
            if (data[at] == 0xFF && at + 1 < size && data[at + 1] != 0 && (data[at + 1] & 0xF8) != 0xD0) break;
            ++at;
            ++scan;
        }
        if (scan > largest) largest = scan;
    }
    return largest;
}

bool DecodeJpegBytes(const uint8_t* data, size_t size, int64_t maxPixels, JpegImage& image,
                     void (*startingDecode)(int64_t pixels)) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = Fail;
    error.manager.emit_message = Quiet;
    // Set before jpeg_create_decompress so that an error in any later libjpeg call lands here.
    // info starts zeroed, which lets the destroy call cope with a decompressor that was never
    // fully created.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Has to follow jpeg_read_header, which sets its own default output colour space.
    info.out_color_space = JCS_RGB;
    if (static_cast<int64_t>(info.image_width) * info.image_height > maxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (startingDecode != nullptr) startingDecode(static_cast<int64_t>(info.image_width) * info.image_height);
    jpeg_start_decompress(&info);
    // The row buffer below is sized for exactly 3 bytes per pixel.
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // From here on image is modified, even if a later error makes the call return false.
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    if (info.density_unit == 1) {  // per inch
        // An inch is 0.0254 m, so 96 per inch becomes 960000 / 254 = 3779. With any other density
        // unit than these two, the fields keep the values they came with.
        image.xPelsPerMeter = info.X_density * 10000L / 254;
        image.yPelsPerMeter = info.Y_density * 10000L / 254;
    } else if (info.density_unit == 2) {  // per centimetre
        image.xPelsPerMeter = info.X_density * 100L;
        image.yPelsPerMeter = info.Y_density * 100L;
    }
    size_t stride = static_cast<size_t>(info.output_width) * 3;
    image.rgb.assign(stride * info.output_height, 0xFF);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {image.rgb.data() + stride * info.output_scanline};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace kqplatform::gdi
