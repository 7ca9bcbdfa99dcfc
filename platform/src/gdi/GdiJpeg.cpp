// JPEG pictures decoded with libjpeg.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include "platform/src/gdi/GdiJpeg.h"

namespace kqplatform::gdi {
namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void Fail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void Quiet(j_common_ptr, int) {}

}  // namespace

bool DecodeJpegBytes(const uint8_t* data, size_t size, int64_t maxPixels, JpegImage& image) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = Fail;
    error.manager.emit_message = Quiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    if (static_cast<int64_t>(info.image_width) * info.image_height > maxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    if (info.density_unit == 1) {  // per inch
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
