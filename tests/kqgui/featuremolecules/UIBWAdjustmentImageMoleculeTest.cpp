// The black-and-white preview molecule in popup 167 of
// tests/fixtures/pages/numbers.txt, with a recording transform in place of
// the colour library: sample 1512 in the monochrome correction, the
// lightness from 120 or ten times the darkness (152), the contrast from 121,
// the scale from whichever range is there.
#include <gtest/gtest.h>

#include <vector>
#include "uicomponent/featuremolecules/UIBWAdjustmentImageMolecule.h"
#include "uicomponent/featuremolecules/UIColorAdjustmentImageControl.h"
#include "uicomponent/ground/UIDllMain.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/DibWriter.h"
#include "platform/gdi/WinBitmapResource.h"

namespace uibw_adjustment_image_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

struct Recorded {
    int calls = 0;
    float table0 = 0, table1 = 0;
    std::vector<float> sliders;
    unsigned firstPixel = 0;
};
Recorded g_bw;

void RecordingTransform(const unsigned char* const source[3], unsigned char* const[3], int, int, int, int,
                        const float* table, const float* sliders, const char* const*) {
    ++g_bw.calls;
    g_bw.table0 = table != nullptr ? table[0] : 99;
    g_bw.table1 = table != nullptr ? table[1] : 99;
    g_bw.sliders.assign(sliders, sliders + 6);
    g_bw.firstPixel = (static_cast<unsigned>(*source[0]) << 16) | (static_cast<unsigned>(*source[1]) << 8) | *source[2];
}

class UIBWAdjustmentImageMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIBWAdjustmentImageMoleculeTest() {
        previous = UIColorAdjustmentImageControl::setPreviewTransform(&RecordingTransform);
        g_bw = Recorded();
        kqtest::DibShape shape;
        shape.width = 3;
        shape.height = 2;
        shape.pixels.assign(6, 0x123456);
        picture = kqtest::Dib(shape);
        PlatformRegisterResource(GetUIDllModuleHandle(), MAKEINTRESOURCEW(1512), RT_BITMAP, picture.data(),
                                 static_cast<DWORD>(picture.size()));
        features.Support(161);
        features.GetIntegerFeature(Numbered(120)).SetValue(30);
        features.GetIntegerFeature(Numbered(121)).SetValue(20);
        features.GetIntegerFeature(Numbered(152)).SetValue(-4);
    }
    ~UIBWAdjustmentImageMoleculeTest() override { UIColorAdjustmentImageControl::setPreviewTransform(previous); }
    void Supported(int feature, int lower, int upper) {
        features.Support(feature);
        features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                          FeatureId(static_cast<tagFeatureEnum>(feature)), true);
        if (upper != 0) features.GetCapabilitiesRef().SetIntRange(Numbered(feature), lower, upper);
    }

    ColorPreviewTransform previous = nullptr;
    std::vector<BYTE> picture;
};

TEST_F(UIBWAdjustmentImageMoleculeTest, LightnessAndContrastOverTheLightnessRange) {
    Supported(120, -100, 100);
    Supported(121, 0, 0);
    Play(167, [&](HWND popup) {
        EXPECT_GT(g_bw.calls, 0);
        EXPECT_EQ(g_bw.firstPixel, 0x123456u);
        EXPECT_FLOAT_EQ(g_bw.table1, 0.3f);  // the grayscale profile
        EXPECT_NEAR(g_bw.sliders[0], 0.3f, 1e-6);
        EXPECT_NEAR(g_bw.sliders[1], 0.2f, 1e-6);
        OnUI(popup, [&] { features.GetIntegerFeature(Numbered(121)).SetValue(-60); });
        EXPECT_NEAR(g_bw.sliders[1], -0.6f, 1e-6);
        kqguitest::CaptureState(popup, "lightness");
    });
}

TEST_F(UIBWAdjustmentImageMoleculeTest, TheDarknessDrivesTheLightnessAtTenTimes) {
    Supported(152, -10, 10);  // scale 100
    Play(167, [&](HWND popup) {
        EXPECT_NEAR(g_bw.sliders[0], -0.4f, 1e-6);
        EXPECT_EQ(g_bw.sliders[1], 0.0f) << "121 unsupported: never set";
        OnUI(popup, [&] { features.GetIntegerFeature(Numbered(152)).SetValue(7); });
        EXPECT_NEAR(g_bw.sliders[0], 0.7f, 1e-6);
    });
}

TEST_F(UIBWAdjustmentImageMoleculeTest, WithNeitherOnlyTheMonochromeCorrectionShows) {
    Play(167, [&](HWND) {
        EXPECT_FLOAT_EQ(g_bw.table1, 0.3f);
        for (float factor : g_bw.sliders) EXPECT_EQ(factor, 0.0f);
    });
}

}  // namespace

}  // namespace uibw_adjustment_image_molecule_test
