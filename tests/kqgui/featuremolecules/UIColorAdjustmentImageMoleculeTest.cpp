// The colour-adjustment preview molecule in popups 165 (one preview) and
// 166 (two) of tests/fixtures/pages/numbers.txt, with a recording transform
// in place of the colour library and 15 one-colour sample pictures: the
// factors, correction and phrases handed to the preview, the shared sample
// index stepped once per next or previous event and kept in the user's
// registry for the printer, and the adjustments zeroed when the correction
// moves between the RGB corrections and the press emulations.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/featuremolecules/UIColorAdjustmentImageControl.h"
#include "uicomponent/featuremolecules/UIColorAdjustmentImageMolecule.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/colorlibrary/ColorPreviewTransform.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "environment/User.h"
#include "platform/gdi/WinPaint.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/DibWriter.h"
#include "platform/gdi/WinBitmapResource.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_color_adjustment_image_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

// Each test plays a popup against features that the fixture has already filled, then reads what a
// replacement pixel transform last received from the preview. That transform writes its arguments
// into one record for the whole file, so an expectation speaks of the latest call and not of a
// history. The fixture installs the transform and resets the record in its constructor, and puts
// the earlier transform back in its destructor. Feature changes and events made while a popup is
// open run through OnUI, and the record is read after that call returns.
constexpr int kAdjustments[] = {120, 121, 122, 140, 141, 142};

// Holds copies of the floats and strings instead of the pointers the transform was given, so a
// test can read them long after the call has returned.
struct Recorded {
    int calls = 0;
    float table0 = 0, table1 = 0;
    std::vector<float> sliders;
    unsigned firstPixel = 0;
    std::vector<std::string> phrases;
};
Recorded g_last;

void RecordingTransform(const unsigned char* const source[3], unsigned char* const[3], int, int, int, int,
                        const float* table, const float* sliders, const char* const* phrases) {
    ++g_last.calls;
    // 99 marks a null table. The tests expect values between -0.2 and 1, so a missing table cannot
    // pass for one of the profiles.
    g_last.table0 = table != nullptr ? table[0] : 99;
    g_last.table1 = table != nullptr ? table[1] : 99;
    // Exactly six floats are read without a null check, so the caller has to hand over at least
    // six.
    g_last.sliders.assign(sliders, sliders + 6);
    // The first byte of each plane is packed from high to low: 0x0A, 0x00 and 0x0E give 0x0A000E,
    // which is SampleColour(14). One pixel is enough to name a sample, as each sample picture has
    // a single colour.
    g_last.firstPixel = (static_cast<unsigned>(*source[0]) << 16) | (static_cast<unsigned>(*source[1]) << 8) | *source[2];
    // The loop below appends, so without this the phrases of earlier calls would pile up.
    g_last.phrases.clear();
    // A null entry ends the list, and a null list counts as no phrases.
    for (const char* const* p = phrases; p != nullptr && *p != nullptr; ++p) g_last.phrases.emplace_back(*p);
}

// Records, then adjusts through the colour library.
void AdjustingTransform(const unsigned char* const source[3], unsigned char* const destination[3], int stride,
                        int count, int rowWidth, int rowPadding, const float* table, const float* sliders,
                        const char* const* phrases) {
    // Recording comes first, so firstPixel is taken before the library writes any pixel, even if
    // source and destination were to share memory.
    RecordingTransform(source, destination, stride, count, rowWidth, rowPadding, table, sliders, phrases);
    cp_adjust_pixels(source, destination, stride, count, rowWidth, rowPadding, table, sliders, phrases);
}

// Sample i is one colour: 0x0A0000 + i.
unsigned SampleColour(int index) { return 0x0A0000u + static_cast<unsigned>(index); }

// Leaves every test with the preview switched on, the sRGB correction and six different
// adjustments, all set before a popup opens, so that a test only has to change what it is about.
// The sample bytes belong to the fixture and live as long as the test.
class UIColorAdjustmentImageMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIColorAdjustmentImageMoleculeTest() {
        // The transform is shared by all previews, so the earlier one is kept here for the
        // destructor to put back.
        previous = UIColorAdjustmentImageControl::setPreviewTransform(&RecordingTransform);
        // The record outlives a test. Without the reset, the check that calls is above zero could
        // pass on calls made by the test before.
        g_last = Recorded();
        for (int i = 0; i < UIColorAdjustmentImageMolecule::kSampleCount; ++i) {
            kqtest::DibShape shape;
            shape.width = 3;
            shape.height = 2;
            shape.pixels.assign(6, SampleColour(i));
            // When the outer vector grows it moves the inner ones, whose buffers stay where they
            // are, so the pointers registered for earlier samples remain valid.
            pictures.push_back(kqtest::Dib(shape));
            PlatformRegisterResource(GetUIDllModuleHandle(),
                                     MAKEINTRESOURCEW(UIColorAdjustmentImageMolecule::kSamples[i]), RT_BITMAP,
                                     pictures.back().data(), static_cast<DWORD>(pictures.back().size()));
        }
        kqguitest::RegisterFeatureRows({{2328, u"zdrv-priv-ui-color-mimic-show-preview", 778}});
        CapabilitiesManager& caps = features.GetCapabilitiesRef();
        for (int feature : kAdjustments) {
            features.Support(feature);
            caps.AddSupportedFeature(FeatureIdWithContext(), FeatureId(static_cast<tagFeatureEnum>(feature)), true);
        }
        caps.SetIntRange(Numbered(120), -100, 100);
        for (int feature : {143, 161, 2328, 673}) features.Support(feature);
        // StoredIndex and StoreIndex look under the same name P, so the three have to change
        // together.
        features.SetPrinterName(u"P");
        ShowPreview(true);
        Correction(ValueIds::kUndefinedSourceRgbImages_Srgb);
        int value = 10;
        // The value grows before it is stored, so 120, 121 and 122 get 20, 30 and 40, and 140, 141
        // and 142 get 50, 60 and 70. As all six differ, a swapped pair of factors shows up.
        for (int feature : kAdjustments) features.GetIntegerFeature(Numbered(feature)).SetValue(value += 10);
    }
    // Without this, later tests in the same process would go on painting through the transform of
    // this file.
    ~UIColorAdjustmentImageMoleculeTest() override { UIColorAdjustmentImageControl::setPreviewTransform(previous); }

    void ShowPreview(bool on) { features.GetBooleanFeature(Numbered(2328)).SetValue(on); }
    void Correction(int value) {
        features.GetOptionFeature(Numbered(143)).SetValue(ValueId(static_cast<tagValueEnum>(value)));
    }
    int Adjustment(int feature) {
        int value = 0;
        features.GetIntegerFeature(Numbered(feature)).GetValue(value);
        return value;
    }
    static long StoredIndex() {
        // -99 lies outside 0 to 14, so getting it back cannot be mistaken for a stored sample
        // index.
        return User(CZString(u"PrinterDriver"))
            .GetUserDataLongFromRegistry(CZString(u"P"), CZString(u"MimicIndex"), -99, true);
    }
    static void StoreIndex(long index) {
        User(CZString(u"PrinterDriver")).StoreUserDataLongInRegistry(CZString(u"P"), CZString(u"MimicIndex"), false,
                                                                       index, true);
    }
    // The event goes to the features and not to one molecule, so with two previews open both have
    // to react to the same single event.
    void Step(HWND popup, EventEnum event) {
        OnUI(popup, [&] { features.ProcessEvent(EventNotification(EventId(event))); });
    }

    ColorPreviewTransform previous = nullptr;
    std::vector<std::vector<BYTE>> pictures;
};

TEST_F(UIColorAdjustmentImageMoleculeTest, ThePreviewGetsTheCorrectionAndTheSixFactors) {
    Play(165, [&](HWND popup) {
        EXPECT_GT(g_last.calls, 0);
        // srgb: the neutral profile; each factor the value over 100, the
        // colour balances negated.
        EXPECT_FLOAT_EQ(g_last.table1, 1.0f);
        // The order is that of kAdjustments: 20 in feature 120 becomes 0.2, and 50 in feature 140
        // becomes -0.5.
        const std::vector<float> expected = {0.2f, 0.3f, 0.4f, -0.5f, -0.6f, -0.7f};
        // The loop below indexes all six, so a shorter record must end the check here.
        ASSERT_EQ(g_last.sliders.size(), 6u);
        for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(g_last.sliders[i], expected[i], 1e-6) << i;
        EXPECT_EQ(g_last.firstPixel, SampleColour(0));
        // Feature 121 is not a colour balance, so its sign is kept: -50 arrives as -0.5.
        OnUI(popup, [&] { features.GetIntegerFeature(Numbered(121)).SetValue(-50); });
        EXPECT_NEAR(g_last.sliders[1], -0.5f, 1e-6);
        kqguitest::CaptureState(popup, "srgb");
    });
}

TEST_F(UIColorAdjustmentImageMoleculeTest, WithoutThePreviewSettingItShowsAutomaticWithNothing) {
    // The features still hold 20 to 70, so the zeros seen below come from the setting and not from
    // the values.
    ShowPreview(false);
    Play(165, [&](HWND popup) {
        EXPECT_FLOAT_EQ(g_last.table0, 0.0f);  // automatic: the neutral profile
        EXPECT_FLOAT_EQ(g_last.table1, 1.0f);
        for (float factor : g_last.sliders) EXPECT_EQ(factor, 0.0f);
        EXPECT_TRUE(g_last.phrases.empty());
        // Changes of the factors are not shown.
        OnUI(popup, [&] { features.GetIntegerFeature(Numbered(120)).SetValue(90); });
        EXPECT_EQ(g_last.sliders[0], 0.0f);
        // The 90 was stored although it was not shown. Turning the setting on brings it to the
        // preview as 90 / 100 = 0.9.
        OnUI(popup, [&] { ShowPreview(true); });
        EXPECT_NEAR(g_last.sliders[0], 0.9f, 1e-6);
    });
    (void)ValueIds::kUndefinedSourceRgbImages_Automatic;
}

TEST_F(UIColorAdjustmentImageMoleculeTest, ThePhrasesFollowTheCustomCorrection) {
    // The phrase list is addressed inside feature 728, so the path needs both parts.
    FeatureIdWithContext strings = Numbered(728);
    strings.PushFeature(FeatureId(FeatureIds::kNaturalLanguageAdjustmentString));
    // Each call adds one more entry to the list, and the preview is expected to receive the
    // phrases in the order of these calls.
    auto addPhrase = [&](const char16_t* phrase) {
        features.GetListOfValues(strings).CreateStringFeature().SetValue(CZString(phrase));
    };
    auto adjustmentSet = [&](int value) {
        features.GetOptionFeature(Numbered(673)).SetValue(ValueId(static_cast<tagValueEnum>(value)));
    };
    adjustmentSet(6087);
    addPhrase(u"warmer");
    addPhrase(u"brighter");
    features.GetFeature(Numbered(728))->SetIsSpecified(true);
    Play(165, [&](HWND popup) {
        EXPECT_EQ(g_last.phrases, (std::vector<std::string>{"warmer", "brighter"}));
        // Only the choice changes here. The list keeps both phrases, which is why switching back
        // to 6087 shows two again without adding any.
        OnUI(popup, [&] { adjustmentSet(6086); });
        EXPECT_TRUE(g_last.phrases.empty());
        OnUI(popup, [&] { adjustmentSet(6087); });
        EXPECT_EQ(g_last.phrases.size(), 2u);
        OnUI(popup, [&] { addPhrase(u"softer"); });
        EXPECT_EQ(g_last.phrases, (std::vector<std::string>{"warmer", "brighter", "softer"}));
    });
}

TEST_F(UIColorAdjustmentImageMoleculeTest, MovingBetweenRgbAndPressZeroesTheAdjustments) {
    // Set before the popup opens, so the preview starts from an RGB correction and the next change
    // crosses over to a press emulation.
    Correction(ValueIds::kUndefinedSourceRgbImages_VividRgb);
    Play(165, [&](HWND popup) {
        EXPECT_FLOAT_EQ(g_last.table0, -0.2f);  // vivid
        OnUI(popup, [&] { Correction(ValueIds::kUndefinedSourceRgbImages_Swop); });
        // This reads the features themselves, so the user's stored values are zeroed and not just
        // the factors given to the preview.
        for (int feature : kAdjustments) EXPECT_EQ(Adjustment(feature), 0) << feature;
        EXPECT_FLOAT_EQ(g_last.table1, 0.92f);  // swop
        for (float factor : g_last.sliders) EXPECT_EQ(factor, 0.0f);
        // The 30 is set first and is not zero, so a reset caused by the correction change would be
        // seen.
        OnUI(popup, [&] {
            features.GetIntegerFeature(Numbered(120)).SetValue(30);
            Correction(ValueIds::kUndefinedSourceRgbImages_JapanColor);
        });
        EXPECT_EQ(Adjustment(120), 30) << "swop to japan-color keeps them";
        EXPECT_FLOAT_EQ(g_last.table1, 0.9f);
    });
}

// Mend: the previous correction is the preview's own, so one seen in an
// earlier dialog does not zero the user's adjustments here.
TEST_F(UIColorAdjustmentImageMoleculeTest, ASecondDialogKeepsTheAdjustmentsOnItsFirstPressChange) {
    // The first dialog sees a change to an RGB correction.
    Play(165, [&](HWND popup) { OnUI(popup, [&] { Correction(ValueIds::kUndefinedSourceRgbImages_VividRgb); }); });
    // Changed while no popup is open, so no preview sees it. If the second dialog still remembered
    // VividRgb from the first, its change to JapanColor would count as a move from RGB to press
    // and wipe the 40.
    Correction(ValueIds::kUndefinedSourceRgbImages_Swop);
    features.GetIntegerFeature(Numbered(120)).SetValue(40);
    Play(165, [&](HWND popup) { OnUI(popup, [&] { Correction(ValueIds::kUndefinedSourceRgbImages_JapanColor); }); });
    EXPECT_EQ(Adjustment(120), 40);
}

TEST_F(UIColorAdjustmentImageMoleculeTest, TwoPreviewsStepTogetherAndTheIndexIsKept) {
    // The index is shared by the class and may have been left elsewhere by an earlier test.
    UIColorAdjustmentImageMolecule::SetSharedSampleIndex(0);
    Play(166, [&](HWND popup) {
        // Both indexes are read in one call on the popup's thread, so no step can fall between the
        // two reads.
        auto indexes = [&] {
            std::pair<int, int> both;
            OnUI(popup, [&] {
                both = {MoleculeOf<UIColorAdjustmentImageMolecule>(0).sampleIndex(),
                        MoleculeOf<UIColorAdjustmentImageMolecule>(1).sampleIndex()};
            });
            return both;
        };
        EXPECT_EQ(indexes(), std::make_pair(0, 0));
        // Going back from 0 wraps to 14, the last of 15 samples. If each of the two previews moved
        // the shared index, one event would lead to 13.
        Step(popup, EVENT_DRIVER_UI_PREVIOUS);
        EXPECT_EQ(indexes(), std::make_pair(14, 14));
        EXPECT_EQ(g_last.firstPixel, SampleColour(14));
        EXPECT_EQ(StoredIndex(), 14);
        Step(popup, EVENT_DRIVER_UI_NEXT);
        EXPECT_EQ(indexes(), std::make_pair(0, 0));
        Step(popup, EVENT_DRIVER_UI_NEXT);
        EXPECT_EQ(indexes(), std::make_pair(1, 1));
        EXPECT_EQ(UIColorAdjustmentImageMolecule::SharedSampleIndex(), 1);
        kqguitest::CaptureState(popup, "two-at-1");
    });
    EXPECT_EQ(StoredIndex(), 1);
    // The next dialog of that printer and user starts from it.
    UIColorAdjustmentImageMolecule::SetSharedSampleIndex(0);
    // The shared index was just put back to 0, so sample 1 can only come from the value in the
    // registry.
    Play(165, [&](HWND) { EXPECT_EQ(g_last.firstPixel, SampleColour(1)); });
}

// Mend: a stored index outside 0 to 14 shows sample 0.
TEST_F(UIColorAdjustmentImageMoleculeTest, AStoredIndexOutsideTheTableShowsTheFirstSample) {
    // 15 is one past the last sample and -1 one before the first, while 7 shows that a valid index
    // is still honoured.
    for (long stored : {15L, -1L, 7L}) {
        StoreIndex(stored);
        // 3 is none of the expected results, so a preview that merely kept the shared index would
        // fail every round.
        UIColorAdjustmentImageMolecule::SetSharedSampleIndex(3);
        Play(165, [&](HWND) {
            EXPECT_EQ(g_last.firstPixel, SampleColour(stored == 7 ? 7 : 0)) << stored;
        });
    }
}

// Through the colour library itself: a sample of a red and a grey half,
// shown without phrases and then with "Make reds a lot more vivid".
TEST_F(UIColorAdjustmentImageMoleculeTest, APhraseMakesTheRedsMoreVividAndLeavesTheGrey) {
    // The returned transform is ignored on purpose: previous still holds the one from before the
    // fixture, and the destructor restores that.
    UIColorAdjustmentImageControl::setPreviewTransform(&AdjustingTransform);
    // The picture takes colours as 0xRRGGBB, while a COLORREF has red in its low byte, so each
    // colour is needed in both forms.
    constexpr unsigned kRed = 0xB43C3C, kGrey = 0x808080;
    const COLORREF red = RGB(0xB4, 0x3C, 0x3C), grey = RGB(0x80, 0x80, 0x80);
    kqtest::DibShape shape;
    shape.width = 80;
    shape.height = 60;
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) shape.pixels.push_back(x < shape.width / 2 ? kRed : kGrey);
    }
    const std::vector<BYTE> halves = kqtest::Dib(shape);
    // Every sample gets the same picture, so the test does not depend on which index is current.
    for (int sample : UIColorAdjustmentImageMolecule::kSamples) {
        PlatformRegisterResource(GetUIDllModuleHandle(), MAKEINTRESOURCEW(sample), RT_BITMAP, halves.data(),
                                 static_cast<DWORD>(halves.size()));
    }
    // With all factors at zero, the phrase is the only thing left that can alter the colours.
    for (int feature : kAdjustments) features.GetIntegerFeature(Numbered(feature)).SetValue(0);
    FeatureIdWithContext strings = Numbered(728);
    strings.PushFeature(FeatureId(FeatureIds::kNaturalLanguageAdjustmentString));
    features.GetOptionFeature(Numbered(673))
        .SetValue(ValueId(ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection));  // custom
    features.GetFeature(Numbered(728))->SetIsSpecified(true);
    Play(165, [&](HWND popup) {
        const kqguitest::Picture plain = kqguitest::CaptureState(popup, "without-phrases");
        EXPECT_TRUE(g_last.phrases.empty());
        for (float factor : g_last.sliders) EXPECT_EQ(factor, 0.0f);
        EXPECT_EQ(g_last.table0, 0.0f);
        EXPECT_EQ(g_last.table1, 1.0f);
        // Where the preview shows the two halves untouched.
        int redAt = -1, greyAt = -1;
        // Finds the first pixel of exactly the red, then the first grey after it. Waiting for the
        // red keeps a matching grey that lies before the picture from being taken for the grey
        // half.
        for (size_t i = 0; i < plain.pixels.size() && (redAt < 0 || greyAt < 0); ++i) {
            if (plain.pixels[i] == red && redAt < 0) redAt = static_cast<int>(i);
            if (plain.pixels[i] == grey && greyAt < 0 && redAt >= 0) greyAt = static_cast<int>(i);
        }
        // A position of -1 turned into size_t would index far outside the capture, so the test
        // must stop here.
        ASSERT_GE(redAt, 0);
        ASSERT_GE(greyAt, 0);
        OnUI(popup, [&] {
            features.GetListOfValues(strings).CreateStringFeature().SetValue(CZString(u"Make reds a lot more vivid"));
            // Paint now: the capture reads the window's raster, which a queued paint has not reached yet.
            RedrawWindow(popup, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        });
        EXPECT_EQ(g_last.phrases, std::vector<std::string>{"Make reds a lot more vivid"});
        const kqguitest::Picture vivid = kqguitest::CaptureState(popup, "reds-a-lot-more-vivid");
        ASSERT_EQ(vivid.pixels.size(), plain.pixels.size());
        const COLORREF vividRed = vivid.pixels[static_cast<size_t>(redAt)];
        EXPECT_NE(vividRed, red);
        // Red minus green is 180 - 60 = 120 in the sample, and a more vivid red has to exceed
        // that.
        EXPECT_GT(GetRValue(vividRed) - GetGValue(vividRed), 0xB4 - 0x3C) << "more chroma";
        EXPECT_EQ(vivid.pixels[static_cast<size_t>(greyAt)], grey);
        size_t changed = 0;
        // Each differing pixel adds one, so the bound asks for a changed area and not just a stray
        // pixel.
        for (size_t i = 0; i < plain.pixels.size(); ++i) changed += plain.pixels[i] != vivid.pixels[i];
        EXPECT_GT(changed, 100u);
    });
}

}  // namespace

}  // namespace ui_color_adjustment_image_molecule_test
