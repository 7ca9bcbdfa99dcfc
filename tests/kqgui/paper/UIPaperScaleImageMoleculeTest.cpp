// The paper scale picture (type 64) on popup 7 of
// tests/fixtures/pages/paper-menus.txt: the document's factor against the
// automatic scale (cleared, equal, double, and an automatic scale of 0),
// the nine anchor cells, the pictures and page areas of the orientations,
// and hiding with the anchor point's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/paper/UIPaperScaleImageMolecule.h"
#include "uicomponent/controls/UIScaledImageControl.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqgui/paper/PaperMenuTestSupport.h"
#include "tests/support/TestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_paper_scale_image_molecule_test {

using namespace DataModelIds;
using kqguitest::FrameMolecule;
using kqguitest::Numbered;
using kqguitest::Path;
using kqguitest::Value;

// The tests change features and then mostly call refreshPicture themselves, so they check the
// drawing's values without depending on a notification. The last test does the opposite and lets
// the notification do the work.
class UIPaperScaleImageMoleculeTest : public kqguitest::PaperMenuPopupTest {
protected:
    UIPaperScaleImageMoleculeTest() {
        for (const char16_t* name : {u"zdrv-scaling-fit-to", u"zdrv-anchor-point", u"zdrv-ms-orientation"}) {
            features.Support(name);
        }
        // The two sizes differ, and the automatic scale is worked out from them. Both must be set
        // before a test asks for that scale.
        SetSizes(u"iso-a4", u"na-letter");
        features.SetOption(u"zdrv-ms-orientation", u"ms-portrait");
    }
    // The output size goes below zdrv-effective-col and the application's below
    // zdrv-application-col; swapping the arguments would turn the scaling round.
    void SetSizes(const char16_t* output, const char16_t* application) {
        features.GetOptionFeature(Path({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}))
            .SetValue(Value(u"zdrv-media-size-option", output));
        features.GetOptionFeature(Path({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"}))
            .SetValue(Value(u"zdrv-media-size-option", application));
    }
    // Fetches the molecule anew at each call, so it can be used once the popup is open.
    UIPaperScaleImageMolecule& Scale() const { return Molecule<UIPaperScaleImageMolecule>(1); }
    // Reads the window's own style bit, independent of whether its parents are visible.
    static bool Shown(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }
    // Runs work on the popup's UI thread.
    static void OnUI(HWND popup, const std::function<void()>& work) { FrameMolecule::OnUIThread(popup, work); }
};

// The drawn scale is the set factor divided by the automatic scale. The steps run in one callback
// and build on each other's state.
TEST_F(UIPaperScaleImageMoleculeTest, TheDocumentIsDrawnAtThePercentageOverTheAutomaticScale) {
    Open(7, [&](HWND popup) {
        OnUI(popup, [&] {
            const int automatic = features.GetMediaHandlerRef().CalculateAutoScale();
            // An automatic scale of 0 would also draw at 1, and the first expectation would then
            // hold for the wrong reason.
            ASSERT_GT(automatic, 0);
            features.GetIntegerFeature(Numbered(FeatureIds::kZdrvScalingFitTo)).SetValue(automatic);
            Scale().refreshPicture();
            EXPECT_FLOAT_EQ(Scale().getDocument()->getScale(), 1.0f) << "the automatic scale itself";
            // Twice the automatic scale over the automatic scale gives 2, whatever number the two
            // sizes lead to.
            features.GetIntegerFeature(Numbered(FeatureIds::kZdrvScalingFitTo)).SetValue(2 * automatic);
            Scale().refreshPicture();
            EXPECT_FLOAT_EQ(Scale().getDocument()->getScale(), 2.0f);
            // The feature still holds the doubled factor, so a result of 1 shows that the cleared
            // state takes precedence over the value.
            features.states.cleared.insert(FeatureIds::kZdrvScalingFitTo);
            Scale().refreshPicture();
            EXPECT_FLOAT_EQ(Scale().getDocument()->getScale(), 1.0f) << "cleared, whatever it holds";
            // Undone before the last step, which would otherwise give 1 because of the cleared
            // state and not because of the scale of 0.
            features.states.cleared.clear();
            // An application size so much larger than the output size that
            // the automatic scale rounds to 0: drawn at 1, not infinitely.
            host.dictionary.SetDimensions(host.Entry(u"na-letter"), Dimension(5000.0, Dimension::INCHES),
                                          Dimension(5000.0, Dimension::INCHES));
            // Makes sure that the case really arises; the factor is still the doubled one, so the
            // division would be by 0.
            ASSERT_EQ(features.GetMediaHandlerRef().CalculateAutoScale(), 0);
            Scale().refreshPicture();
            EXPECT_FLOAT_EQ(Scale().getDocument()->getScale(), 1.0f);
        });
        kqguitest::CaptureState(popup, "portrait");
    });
}

TEST_F(UIPaperScaleImageMoleculeTest, EachAnchorPlacesTheDocumentInItsCell) {
    // The order is part of the test: the cells run row by row, and the index is the expected
    // alignment. "right" is entry 5, the last cell of the middle row.
    const char16_t* anchors[] = {u"top-left", u"top",         u"top-right", u"left",         u"center",
                                 u"right",    u"bottom-left", u"bottom",    u"bottom-right"};
    Open(7, [&](HWND popup) {
        OnUI(popup, [&] {
            for (int cell = 0; cell < 9; ++cell) {
                // Gives keywords such as "drv-anchor-point-top-left"; the feature's own name
                // starts with "zdrv", the keyword does not.
                const CZString keyword = CZString(u"drv-anchor-point-") + anchors[cell];
                features.GetOptionFeature(Numbered(FeatureIds::kZdrvAnchorPoint))
                    .SetValue(Value(u"zdrv-anchor-point", keyword.c_str()));
                Scale().refreshPicture();
                EXPECT_EQ(Scale().getDocument()->getAlignment(), cell) << kqtest::N(keyword.c_str());
            }
            // The loop ended on alignment 8, so 0 here is a newly set fallback and not a leftover.
            features.GetOptionFeature(Numbered(FeatureIds::kZdrvAnchorPoint))
                .SetValue(ValueId(ValueIds::kAny_Unspecified));
            Scale().refreshPicture();
            EXPECT_EQ(Scale().getDocument()->getAlignment(), 0) << "any other value";
        });
    });
}

TEST_F(UIPaperScaleImageMoleculeTest, TheOrientationSwapsThePicturesAndThePageArea) {
    // Area and origin are in dialog units. The portrait row's 59 by 72 at 12, 3 becomes 118 by 144
    // pixels at 24, 6. Both landscape rows share the page picture, area and origin, and differ in
    // the document picture alone.
    const struct {
        const char16_t* orientation;
        int page, document;
        SIZE area;
        POINT origin;
    } cases[] = {
        {u"ms-portrait", 11268, 11265, SIZE{59, 72}, POINT{12, 3}},
        {u"ms-landscape", 11267, 11266, SIZE{78, 55}, POINT{3, 11}},
        {u"ms-rotated-landscape", 11267, 11290, SIZE{78, 55}, POINT{3, 11}},
    };
    // Rows of the drawn pictures' heading (blue) and picture (green) ink.
    const auto meanRow = [](const kqguitest::Picture& picture, COLORREF colour) {
        long sum = 0, count = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.At(x, y) == colour) sum += y, ++count;
        return count == 0 ? -1.0 : static_cast<double>(sum) / count;
    };
    Open(7, [&](HWND popup) {
        OnUI(popup, [&] {
            // Brings the document to scale 1, so all three orientations are compared at the same
            // size.
            features.GetIntegerFeature(Numbered(FeatureIds::kZdrvScalingFitTo))
                .SetValue(features.GetMediaHandlerRef().CalculateAutoScale());
        });
        for (const auto& c : cases) {
            OnUI(popup, [&] {
                features.SetOption(u"zdrv-ms-orientation", c.orientation);
                Scale().refreshPicture();
                EXPECT_EQ(Scale().getPagePicture(), c.page) << kqtest::N(c.orientation);
                EXPECT_EQ(Scale().getDocumentPicture(), c.document) << kqtest::N(c.orientation);
                // Dialog units of 2 pixels.
                EXPECT_EQ(Scale().getDocument()->getImageArea().cx, 2 * c.area.cx);
                EXPECT_EQ(Scale().getDocument()->getImageArea().cy, 2 * c.area.cy);
                EXPECT_EQ(Scale().getDocument()->getImageOrigin().x, 2 * c.origin.x);
                EXPECT_EQ(Scale().getDocument()->getImageOrigin().y, 2 * c.origin.y);
            });
            // The page's frame and the document on it are drawn; the turned
            // document has its heading below its picture.
            const kqguitest::Picture picture = kqguitest::CaptureState(popup, kqtest::N(c.orientation));
            const double heading = meanRow(picture, RGB(40, 80, 160)), green = meanRow(picture, RGB(0, 150, 0));
            EXPECT_GE(meanRow(picture, RGB(150, 150, 150)), 0.0) << "the frame's shadow: " << kqtest::N(c.orientation);
            // Both colours must be present, since a mean of -1 would make the comparison below
            // meaningless.
            ASSERT_GE(heading, 0.0) << kqtest::N(c.orientation);
            ASSERT_GE(green, 0.0) << kqtest::N(c.orientation);
            // Compares two truth values, so it checks both directions: the heading is below for
            // picture 11290 and must not be for the other two.
            EXPECT_EQ(heading > green, c.document == 11290) << kqtest::N(c.orientation);
        }
    });
}

// The molecule follows the anchor point's state when that state is announced. Each check comes
// straight after the call in the same callback, so the windows have to change during AnnounceState
// itself.
TEST_F(UIPaperScaleImageMoleculeTest, HiddenWithTheAnchorPointAndBackOnItsStateNotification) {
    Open(7, [&](HWND popup) {
        OnUI(popup, [&] {
            EXPECT_TRUE(Shown(Scale().getPage()->getHwnd()));
            // Changing the set alone informs nobody; the call after it delivers the change.
            features.states.hidden.insert(FeatureIds::kZdrvAnchorPoint);
            features.AnnounceState(FeatureIds::kZdrvAnchorPoint);
            EXPECT_FALSE(Shown(Scale().getPage()->getHwnd()));
            EXPECT_FALSE(Shown(Scale().getDocument()->getHwnd()));
            // The state is visible again but not yet announced, so the document has to stay hidden
            // for now.
            features.states.hidden.clear();
            EXPECT_FALSE(Shown(Scale().getDocument()->getHwnd())) << "until the notification";
            features.AnnounceState(FeatureIds::kZdrvAnchorPoint);
            EXPECT_TRUE(Shown(Scale().getPage()->getHwnd()));
            EXPECT_TRUE(Shown(Scale().getDocument()->getHwnd()));
        });
    });
}

}  // namespace ui_paper_scale_image_molecule_test
