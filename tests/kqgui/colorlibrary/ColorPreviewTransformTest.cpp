// The colour library's preview transform: the copy without stages, the
// slider stage's gain and contrast, the correction table's sectors, the
// phrases, the row filler left alone and the clamp before the byte
// conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "uicomponent/colorlibrary/ColorPreviewTransform.h"

namespace color_preview_transform_test {

namespace {

const float kNeutralTable[19] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};
// The press emulation of the previews ("swop").
const float kSwopTable[19] = {0, 0.92f, 0, 0.02f, 0, 0.8f, 0.3f, 0, 0.23f, 0.71f, 0, 0.81f, 0.98f, 0.98f, 0, 0.74f, 1, 1, 0};

// One row of red-green-blue pixels through the transform.
std::vector<unsigned char> Adjust(const std::vector<unsigned char>& rgb, const float* table, const float* sliders,
                                  const char* const* phrases) {
    std::vector<unsigned char> out(rgb.size(), 0xEE);
    const unsigned char* const in[3] = {&rgb[0], &rgb[1], &rgb[2]};
    unsigned char* const planes[3] = {&out[0], &out[1], &out[2]};
    const int count = static_cast<int>(rgb.size() / 3);
    cp_adjust_pixels(in, planes, 3, count, count, 0, table, sliders, phrases);
    return out;
}

// Every byte value in every plane.
std::vector<unsigned char> AllBytes() {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 256; ++i) {
        rgb.push_back(static_cast<unsigned char>(i));
        rgb.push_back(static_cast<unsigned char>(255 - i));
        rgb.push_back(static_cast<unsigned char>((i * 7) & 0xFF));
    }
    return rgb;
}

struct Colour {
    float r, g, b;
};
Colour Sliders(Colour c, std::vector<float> values) {
    cp_apply_sliders(c.r, c.g, c.b, values.data());
    return c;
}
Colour Corrected(Colour c, const float* table) {
    cp_apply_correction(c.r, c.g, c.b, table);
    return c;
}

}  // namespace

TEST(ColorPreviewTransformTest, WithoutStagesOrWithZeroSlidersThePixelsStay) {
    const std::vector<unsigned char> rgb = AllBytes();
    EXPECT_EQ(Adjust(rgb, nullptr, nullptr, nullptr), rgb);
    const float zero[6] = {};
    EXPECT_EQ(Adjust(rgb, nullptr, zero, nullptr), rgb);
    EXPECT_EQ(Adjust(rgb, kNeutralTable, zero, nullptr), rgb);
    // A phrase array whose first entry is null builds no mutation.
    const char* const later[] = {nullptr, "Make reds a lot more vivid", nullptr};
    EXPECT_EQ(Adjust(rgb, nullptr, nullptr, later), rgb);
    // Phrases that do not parse add nothing.
    const char* const broken[] = {"Make reds", "", "REDS more warm", nullptr};
    EXPECT_EQ(Adjust(rgb, nullptr, nullptr, broken), rgb);
}

TEST(ColorPreviewTransformTest, TheSliderStageFollowsItsCurves) {
    const Colour warm{0.6f, 0.5f, 0.4f};
    // Gain 1 + S, times 1.5 above 1.
    EXPECT_NEAR(Sliders(warm, {0, 0, 0.01f, 0, 0, 0}).r, 0.5f + 1.515f * 0.1f, 1e-6);
    EXPECT_NEAR(Sliders(warm, {0, 0, -0.2f, 0, 0, 0}).r, 0.5f + 0.8f * 0.1f, 1e-6);
    // Contrast within +-0.001 leaves the mean; -0.5 moves a grey of 0.8
    // twice as far as 0.5 does, the other way.
    const Colour grey{0.8f, 0.8f, 0.8f};
    EXPECT_FLOAT_EQ(Sliders(grey, {0, 0.0005f, 0, 0, 0, 0}).r, 0.8f);
    const float steeper = Sliders(grey, {0, 0.5f, 0, 0, 0, 0}).r - 0.8f;
    const float flatter = Sliders(grey, {0, -0.5f, 0, 0, 0, 0}).r - 0.8f;
    EXPECT_NEAR(steeper, 0.048f, 1e-6);
    EXPECT_NEAR(flatter, -2 * steeper, 1e-6);
    // Lightness lifts the mean by L (m - m^2); the curves per channel.
    EXPECT_NEAR(Sliders({0.5f, 0.5f, 0.5f}, {0.4f, 0, 0, 0, 0, 0}).g, 0.6f, 1e-6);
    const Colour curved = Sliders({0.5f, 0.5f, 0.5f}, {0, 0, 0, 0.4f, -0.4f, 0});
    EXPECT_NEAR(curved.r, 0.4f, 1e-6);
    EXPECT_NEAR(curved.g, 0.6f, 1e-6);
    EXPECT_NEAR(curved.b, 0.5f, 1e-6);
    // Beyond [0, 1] the soft clip brings the colour back around f.
    const Colour strong = Sliders({0.9f, 0.5f, 0.1f}, {0, 0, 1, 0, 0, 0});
    EXPECT_NEAR(strong.r, 1.0f, 1e-6);
    EXPECT_GE(strong.b, 0.0f);
}

TEST(ColorPreviewTransformTest, TheCorrectionTableInterpolatesItsSectors) {
    // The pure colours as vertices with k = 0 change nothing.
    for (float r = 0; r <= 1.0001f; r += 0.125f) {
        for (float g = 0; g <= 1.0001f; g += 0.125f) {
            for (float b = 0; b <= 1.0001f; b += 0.125f) {
                const Colour c = Corrected({r, g, b}, kNeutralTable);
                EXPECT_NEAR(c.r, r, 1e-6);
                EXPECT_NEAR(c.g, g, 1e-6);
                EXPECT_NEAR(c.b, b, 1e-6);
            }
        }
    }
    // Neighbouring sectors agree on their border (any table).
    const float e = 1e-4f;
    const Colour borders[] = {{0.8f, 0.5f, 0.5f}, {0.5f, 0.8f, 0.5f}, {0.5f, 0.5f, 0.8f},
                              {0.8f, 0.8f, 0.3f}, {0.3f, 0.8f, 0.8f}, {0.8f, 0.3f, 0.8f}};
    for (const Colour& at : borders) {
        SCOPED_TRACE(std::to_string(at.r) + " " + std::to_string(at.g) + " " + std::to_string(at.b));
        // Move across the border between the two equal channels.
        Colour below = at, above = at;
        if (at.r == at.g) below.r -= e, above.r += e;
        else if (at.g == at.b) below.g -= e, above.g += e;
        else below.b -= e, above.b += e;
        const Colour x = Corrected(below, kSwopTable), y = Corrected(above, kSwopTable);
        EXPECT_NEAR(x.r, y.r, 1e-3);
        EXPECT_NEAR(x.g, y.g, 1e-3);
        EXPECT_NEAR(x.b, y.b, 1e-3);
    }
    // The midtone amount: C + k C (1 - C).
    float midtone[19];
    std::copy(kNeutralTable, kNeutralTable + 19, midtone);
    midtone[0] = 0.2f;
    EXPECT_NEAR(Corrected({0.5f, 0.5f, 0.5f}, midtone).r, 0.55f, 1e-6);
    // Swop maps pure red to its first vertex.
    EXPECT_NEAR(Corrected({1, 0, 0}, kSwopTable).b, 0.02f, 1e-6);
}

TEST(ColorPreviewTransformTest, PhrasesChangeTheirRegionOnly) {
    // Red, grey, green.
    const std::vector<unsigned char> rgb = {200, 60, 60, 128, 128, 128, 60, 200, 60};
    const char* const phrases[] = {"Make reds a lot more vivid", nullptr};
    const std::vector<unsigned char> out = Adjust(rgb, nullptr, nullptr, phrases);
    EXPECT_GT(out[0] - out[1], rgb[0] - rgb[1]) << "the red is more vivid";
    EXPECT_EQ(std::vector<unsigned char>(out.begin() + 3, out.end()), std::vector<unsigned char>(rgb.begin() + 3, rgb.end()));
}

TEST(ColorPreviewTransformTest, TheRowFillerIsNeitherReadNorWritten) {
    // 3 x 2 pixels of blue, green, red; rows of 9 bytes filled to 12.
    std::vector<unsigned char> source(24), output(24, 0xEE);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(20 * i + 1);
    const unsigned char* const in[3] = {&source[2], &source[1], &source[0]};
    unsigned char* const out[3] = {&output[2], &output[1], &output[0]};
    cp_adjust_pixels(in, out, 3, 6, 3, 3, nullptr, nullptr, nullptr);
    for (size_t row = 0; row < 2; ++row) {
        for (size_t i = 0; i < 12; ++i) {
            const size_t at = row * 12 + i;
            EXPECT_EQ(output[at], i < 9 ? source[at] : 0xEE) << "byte " << at;
        }
    }
}

// Mend: channels outside [0, 1] are clamped before the byte conversion,
// which would otherwise wrap (or be undefined, which the sanitizer traps).
TEST(ColorPreviewTransformTest, ChannelsOutsideTheRangeAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float channel;
        int byte;
    } cases[] = {{0, 0}, {0.5f, 128}, {1, 255}, {1.3f, 255}, {-0.5f, 0}, {1e10f, 255}, {-1e10f, 0},
                 {nan, 0}, {inf, 255}, {-inf, 0}, {0.998f, 254}, {0.002f, 1}};
    for (const Case& c : cases) EXPECT_EQ(cp_channel_byte(c.channel), c.byte) << c.channel;

    // A grey of 0.5 under a channel curve of -4 becomes 1.5, under +4 -0.5.
    const std::vector<unsigned char> grey = {128, 128, 128};
    const float lift[6] = {0, 0, 0, -4, -4, 4};
    EXPECT_EQ(Adjust(grey, nullptr, lift, nullptr), (std::vector<unsigned char>{255, 255, 0}));
    // Sliders of +-4 and forty phrases of "completely" over every byte value.
    std::vector<std::string> texts;
    const char* const words[] = {"colorful", "light", "vivid", "contrasty", "red"};
    for (int i = 0; i < 40; ++i) texts.push_back(std::string("Make colors completely ") + words[i % 5]);
    std::vector<const char*> phrases;
    for (const std::string& text : texts) phrases.push_back(text.c_str());
    phrases.push_back(nullptr);
    const std::vector<unsigned char> rgb = AllBytes();
    for (const std::vector<float>& sliders : {std::vector<float>{4, 4, 4, 4, 4, 4}, std::vector<float>{-4, -4, -4, -4, -4, -4},
                                              std::vector<float>{4, -4, 4, -4, 4, -4}}) {
        const std::vector<unsigned char> out = Adjust(rgb, kSwopTable, sliders.data(), phrases.data());
        EXPECT_EQ(out.size(), rgb.size());
    }
}

}  // namespace color_preview_transform_test
