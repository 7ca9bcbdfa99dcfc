// The colour library's transform as this build carries it: the output is
// the source, and the bytes that fill each row are left alone.
#include <gtest/gtest.h>

#include <vector>
#include "uicomponent/colorlibrary/ColorPreviewTransform.h"

TEST(ColorPreviewTransformTest, CopiesThePixelsAndLeavesTheRowFillerAlone) {
    // 3 x 2 pixels of blue, green, red; rows of 9 bytes filled to 12.
    std::vector<unsigned char> source(24), output(24, 0xEE);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i + 1);
    const unsigned char* const in[3] = {&source[2], &source[1], &source[0]};
    unsigned char* const out[3] = {&output[2], &output[1], &output[0]};
    const float table[19] = {0.2f};
    const float sliders[6] = {0.5f};
    const char* phrases[] = {"much more red", nullptr};
    cp_adjust_pixels(in, out, 3, 6, 3, 3, table, sliders, phrases);
    for (size_t row = 0; row < 2; ++row) {
        for (size_t i = 0; i < 12; ++i) {
            const size_t at = row * 12 + i;
            EXPECT_EQ(output[at], i < 9 ? source[at] : 0xEE) << "byte " << at;
        }
    }
}
