// The colour-adjustment preview with a recording transform in place of the
// colour library: the profile chosen, the parameters divided and negated,
// the planes and row filler handed over, the bitmap replaced and the redraw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "uicomponent/featuremolecules/UIColorAdjustmentImageControl.h"
#include "tests/kqgui/ControlTestDialog.h"
#include "tests/support/DibWriter.h"
#include "tests/support/ScreenCanvas.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/gdi/WinPaint.h"

namespace ui_color_adjustment_image_control_test {

using kqguitest::ControlTestDialog;
using kqtest::ScreenCanvas;

namespace {

// What the last call got.
struct Recorded {
    int calls = 0;
    std::vector<float> table;  // empty: none
    std::vector<float> sliders;
    int stride = 0, count = 0, rowWidth = 0, rowPadding = 0;
    std::ptrdiff_t greenOffset = 0, blueOffset = 0;  // from the red byte, source and output alike
    bool planesAgree = false;
    unsigned firstSource = 0;  // 0xRRGGBB of the first pixel
    std::vector<std::string> phrases;
};
Recorded g_recorded;

// Records, and writes every output pixel inverted so that what is drawn
// can be told from the source.
void RecordingTransform(const unsigned char* const source[3], unsigned char* const destination[3], int stride,
                        int count, int rowWidth, int rowPadding, const float* table, const float* sliders,
                        const char* const* phrases) {
    Recorded& r = g_recorded;
    ++r.calls;
    r.table = table != nullptr ? std::vector<float>(table, table + 19) : std::vector<float>();
    r.sliders = std::vector<float>(sliders, sliders + 6);
    r.stride = stride;
    r.count = count;
    r.rowWidth = rowWidth;
    r.rowPadding = rowPadding;
    r.greenOffset = source[1] - source[0];
    r.blueOffset = source[2] - source[0];
    r.planesAgree = destination[1] - destination[0] == r.greenOffset && destination[2] - destination[0] == r.blueOffset;
    r.firstSource = (static_cast<unsigned>(*source[0]) << 16) | (static_cast<unsigned>(*source[1]) << 8) | *source[2];
    r.phrases.clear();
    for (const char* const* p = phrases; p != nullptr && *p != nullptr; ++p) r.phrases.emplace_back(*p);
    std::ptrdiff_t at = 0;
    for (int i = 0; i < count; ++i) {
        for (int plane = 0; plane < 3; ++plane) destination[plane][at] = static_cast<unsigned char>(255 - source[plane][at]);
        at += stride;
        if ((i + 1) % rowWidth == 0) at += rowPadding;
    }
}

// A 3 x 2 picture (rows of 9 bytes filled to 12), top row first.
const std::vector<unsigned> kPicture = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xC0D0E0, 0xE0F000};

std::vector<BYTE> BitmapResource(int width, int height, const std::vector<unsigned>& pixels) {
    kqtest::DibShape shape;
    shape.width = width;
    shape.height = height;
    shape.pixels = pixels;
    return kqtest::Dib(shape);
}

struct UIColorAdjustmentImageControlTest : ::testing::Test {
    void SetUp() override {
        previous = UIColorAdjustmentImageControl::setPreviewTransform(&RecordingTransform);
        g_recorded = Recorded();
        Register(901, first);
        Register(902, wider);
        Register(903, second);
    }
    void TearDown() override { UIColorAdjustmentImageControl::setPreviewTransform(previous); }
    static void Register(int id, const std::vector<BYTE>& bytes) {
        PlatformRegisterResource(GetUIDllModuleHandle(), MAKEINTRESOURCEW(id), RT_BITMAP, bytes.data(),
                                 static_cast<DWORD>(bytes.size()));
    }
    ColorPreviewTransform previous = nullptr;
    const std::vector<BYTE> first = BitmapResource(3, 2, kPicture);
    const std::vector<BYTE> wider = BitmapResource(5, 2, std::vector<unsigned>(10, 0x00FF00));
    const std::vector<BYTE> second = BitmapResource(3, 2, std::vector<unsigned>(6, 0x0000FF));
    ControlTestDialog harness;
};

const std::vector<float> kNeutralProfile = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};

TEST_F(UIColorAdjustmentImageControlTest, ProfilesAndParametersReachTheTransform) {
    const std::string failure = harness.Run(u"Colour preview", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            UIColorAdjustmentImageControl preview(dialog, 2000, harness.services, nullptr, {10, 10}, {40, 30}, true,
                                                  901, 100);
            // Before any choice: no call, no profile.
            EXPECT_EQ(g_recorded.calls, 0);
            preview.setLightness(25, false);
            preview.setCyanRed(25, false);
            EXPECT_EQ(g_recorded.calls, 0);  // no redraw asked
            preview.setContrast(-50, true);
            ASSERT_EQ(g_recorded.calls, 1);
            EXPECT_TRUE(g_recorded.table.empty());
            EXPECT_EQ(g_recorded.sliders, (std::vector<float>{0.25f, -0.5f, 0, -0.25f, 0, 0}));
            // The planes: red, green, blue of a bottom-up blue-green-red picture.
            EXPECT_EQ(g_recorded.stride, 3);
            EXPECT_EQ(g_recorded.count, 6);
            EXPECT_EQ(g_recorded.rowWidth, 3);
            EXPECT_EQ(g_recorded.rowPadding, 3);
            EXPECT_EQ(g_recorded.greenOffset, -1);
            EXPECT_EQ(g_recorded.blueOffset, -2);
            EXPECT_TRUE(g_recorded.planesAgree);
            EXPECT_EQ(g_recorded.firstSource, 0xA0B0C0u);  // the bottom-left pixel comes first

            struct Case {
                int value;
                float tone, firstMatrix, lastFurther;
            } cases[] = {{6019, 0, 1, 0},        {5971, 0, 0.3f, 0.89f}, {6018, 0, 0.3f, 0.89f},
                         {6041, -0.2f, 1, 0},    {6042, 0.2f, 1, 0},     {6061, 0, 0.92f, 0},
                         {6076, 0, 0.9f, 0},     {6074, 0, 0.8f, 0},     {6077, -0.05f, 0.93f, 0},
                         {6078, 0.2f, 0.93f, 0}, {1, 0, 1, 0}};
            for (const Case& c : cases) {
                SCOPED_TRACE(c.value);
                preview.setAdjustmentType(c.value, true);
                ASSERT_EQ(g_recorded.table.size(), 19u);
                EXPECT_EQ(g_recorded.table[0], c.tone);
                EXPECT_EQ(g_recorded.table[1], c.firstMatrix);
                EXPECT_EQ(g_recorded.table[18], c.lastFurther);
            }
            preview.setAdjustmentType(6019, true);
            EXPECT_EQ(g_recorded.table, kNeutralProfile);

            // All at once, in the order lightness, saturation, contrast.
            const int before = g_recorded.calls;
            preview.applyAdjustments(6018, 10, 20, 30, 40, 50, 60);
            EXPECT_EQ(g_recorded.calls, before + 1);
            EXPECT_EQ(g_recorded.sliders, (std::vector<float>{0.1f, 0.3f, 0.2f, -0.4f, -0.5f, -0.6f}));
            EXPECT_EQ(g_recorded.table[1], 0.3f);

            // The phrases, owned by the preview from now on.
            char** phrases = new char*[2];
            phrases[0] = new char[12];
            std::strcpy(phrases[0], "warmer reds");
            phrases[1] = nullptr;
            preview.setImagePlanes(phrases, 1, true);
            EXPECT_EQ(g_recorded.phrases, std::vector<std::string>{"warmer reds"});
            preview.setImagePlanes(nullptr, 0, true);
            EXPECT_TRUE(g_recorded.phrases.empty());
        });
    });
    EXPECT_EQ(failure, "");
}

TEST_F(UIColorAdjustmentImageControlTest, OutputIsDrawnAndTheRedrawInvalidatesTheControl) {
    const std::string failure = harness.Run(u"Colour preview drawn", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            UIColorAdjustmentImageControl preview(dialog, 2010, harness.services, nullptr, {10, 10}, {40, 30}, true,
                                                  901, 100);
            UpdateWindow(dialog);
            RECT update{};
            EXPECT_FALSE(GetUpdateRect(dialog, &update, FALSE));
            preview.setSaturation(10, true);
            ASSERT_TRUE(GetUpdateRect(dialog, &update, FALSE));
            RECT placed{};
            GetWindowRect(preview.getHwnd(), &placed);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
            EXPECT_EQ(update.left, placed.left);
            EXPECT_EQ(update.bottom, placed.bottom);
            // The output, upright at its natural size: the top-left pixel inverted.
            ScreenCanvas canvas(10, 10, RGB(1, 2, 3));
            preview.draw(preview.getHwnd(), canvas.dc);
            EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0xFF - 0x10, 0xFF - 0x20, 0xFF - 0x30));
            EXPECT_EQ(GetPixel(canvas.dc, 2, 1), RGB(0xFF - 0xE0, 0xFF - 0xF0, 0xFF));
            EXPECT_EQ(GetPixel(canvas.dc, 3, 0), RGB(1, 2, 3));
            EXPECT_EQ(GetPixel(canvas.dc, 0, 2), RGB(1, 2, 3));
        });
    });
    EXPECT_EQ(failure, "");
}

TEST_F(UIColorAdjustmentImageControlTest, ReplacementOfAnotherSizeIsRefused) {
    const std::string failure = harness.Run(u"Colour preview replaced", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            UIColorAdjustmentImageControl preview(dialog, 2020, harness.services, nullptr, {10, 10}, {40, 30}, true,
                                                  901, 100);
            // Wider rows would not fit the pixel blocks: the preview keeps its picture.
            preview.setBitmap(902, true);
            EXPECT_EQ(g_recorded.firstSource, 0xA0B0C0u);
            EXPECT_EQ(g_recorded.count, 6);
            preview.setBitmap(903, true);
            EXPECT_EQ(g_recorded.firstSource, 0x0000FFu);
            // No such bitmap: nothing changes either.
            preview.setBitmap(999, true);
            EXPECT_EQ(g_recorded.firstSource, 0x0000FFu);
        });
    });
    EXPECT_EQ(failure, "");
}

}  // namespace

}  // namespace ui_color_adjustment_image_control_test
