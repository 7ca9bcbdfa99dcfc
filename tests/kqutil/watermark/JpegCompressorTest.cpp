#include "watermark/JpegCompressor.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#define XMD_H
#include <jpeglib.h>

namespace jpeg_compressor_test {

namespace {

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    int components = 0;
    std::vector<unsigned char> pixels;
};

struct DecodeErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void DecodeErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<DecodeErrors*>(info->err)->jump, 1); }

bool DecodeJpeg(const ByteBuffer& bytes, Picture& picture) {
    jpeg_decompress_struct decoder;
    DecodeErrors errors;
    decoder.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = &DecodeErrorExit;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    jpeg_start_decompress(&decoder);
    picture.width = decoder.output_width;
    picture.height = decoder.output_height;
    picture.components = decoder.output_components;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height * picture.components);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = picture.pixels.data() + static_cast<size_t>(decoder.output_scanline) * picture.width * picture.components;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return true;
}

std::vector<unsigned char> Gradient(unsigned width, unsigned height, int components) {
    std::vector<unsigned char> pixels;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) pixels.push_back(static_cast<unsigned char>((x * (c + 1) + y * 2) & 0xFF));
        }
    }
    return pixels;
}

TEST(JpegCompressorTest, OutputDecodesWithinJpegLoss) {
    for (bool colour : {true, false}) {
        const unsigned width = 120, height = 64;
        const int components = colour ? 3 : 1;
        const std::vector<unsigned char> pixels = Gradient(width, height, components);
        JpegCompressor compressor;
        for (unsigned y = 0; y < height; ++y)
            ASSERT_TRUE(compressor.AddRow(pixels.data() + y * width * components, width, height, colour));
        ByteBuffer out;
        const long size = compressor.Finish(out);
        ASSERT_GT(size, 0);
        ASSERT_EQ(static_cast<size_t>(size), out.size());
        EXPECT_LT(out.size(), pixels.size());
        Picture picture;
        ASSERT_TRUE(DecodeJpeg(out, picture));
        ASSERT_EQ(width, picture.width);
        ASSERT_EQ(height, picture.height);
        ASSERT_EQ(components, picture.components);
        double total = 0;
        for (size_t i = 0; i < pixels.size(); ++i) total += std::abs(pixels[i] - picture.pixels[i]);
        EXPECT_LT(total / pixels.size(), 4.0) << colour;
    }
}

// libjpeg's refusals end in -1, not in the end of the process.
TEST(JpegCompressorTest, RefusedPicturesGiveMinusOne) {
    {
        const std::vector<unsigned char> row(65501 * 3, 128);
        JpegCompressor compressor;
        EXPECT_FALSE(compressor.AddRow(row.data(), 65501, 2, true));
        EXPECT_FALSE(compressor.AddRow(row.data(), 65501, 2, true));
        ByteBuffer out;
        EXPECT_EQ(-1, compressor.Finish(out));
        EXPECT_TRUE(out.empty());
    }
    {
        // Too few rows for the picture's height.
        const std::vector<unsigned char> row(16, 1);
        JpegCompressor compressor;
        ASSERT_TRUE(compressor.AddRow(row.data(), 16, 4, false));
        ByteBuffer out;
        EXPECT_EQ(-1, compressor.Finish(out));
        // The object serves the next picture.
        for (int y = 0; y < 4; ++y) ASSERT_TRUE(compressor.AddRow(Gradient(16, 4, 1).data() + y * 16, 16, 4, false));
        EXPECT_NE(0, compressor.Finish(out));
    }
    {
        // A flat 8 x 8 picture does not compress below its 64 raw bytes.
        const std::vector<unsigned char> row(8, 200);
        JpegCompressor compressor;
        for (int y = 0; y < 8; ++y) ASSERT_TRUE(compressor.AddRow(row.data(), 8, 8, false));
        ByteBuffer out;
        EXPECT_EQ(-1, compressor.Finish(out));
    }
}

}  // namespace

}  // namespace jpeg_compressor_test
