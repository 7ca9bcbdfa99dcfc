// The colour library's transform as this build carries it: the output is
// the source, and the bytes that fill each row are left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/colorlibrary/ColorPreviewTransform.h"
#include "tests/kqutil/DebugConfigRegistry.h"
#include "platform/MachineRoot.h"

TEST(ColorPreviewTransformTest, CopiesThePixelsAndLeavesTheRowFillerAlone) {
    // 3 x 2 pixels of blue, green, red; rows of 9 bytes filled to 12.
    std::vector<unsigned char> source(24), output(24, 0xEE);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i + 1);
    const unsigned char* const in[3] = {&source[2], &source[1], &source[0]};
    unsigned char* const out[3] = {&output[2], &output[1], &output[0]};
    const float table[19] = {0.2f};
    const float sliders[6] = {0.5f};
    const char* phrases[] = {"much more red", nullptr};
    // Debug lines to a log file.
    debugtest::SetBool(u"NextGenDebugConfig", u"MessagesEnabled", true);
    debugtest::SetBool(u"NextGenDebugConfig", u"UseLogFile", true);
    debugtest::SetString(u"NextGenDebugConfig", u"LogFileName", u"C:\\colour.log");
    debugtest::SetString(u"NextGenDebugConfig", u"IncludedMsgCategories", u"all");
    cp_adjust_pixels(in, out, 3, 6, 3, 3, table, sliders, phrases);
    const std::string log = debugtest::ReadFileBytes(PlatformMachineRoot() + "/drive_c/colour.log");
    EXPECT_NE(log.find("no colour adjustment is applied"), std::string::npos) << log;
    for (size_t row = 0; row < 2; ++row) {
        for (size_t i = 0; i < 12; ++i) {
            const size_t at = row * 12 + i;
            EXPECT_EQ(output[at], i < 9 ? source[at] : 0xEE) << "byte " << at;
        }
    }
}
