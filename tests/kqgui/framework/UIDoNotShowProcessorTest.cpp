// The do-not-show store: a dialog never suppressed is shown with its box
// cleared, a ticked box is stored for that dialog and printer only, and a
// cleared box shows the dialog again.
#include <gtest/gtest.h>

#include "uicomponent/framework/UIDoNotShowProcessor.h"
#include "environment/User.h"
#include "tests/kqgui/FrameTestSupport.h"

namespace ui_do_not_show_processor_test {

namespace {

using kqguitest::FrameFeatureServices;
using kqguitest::Numbered;

constexpr int kDoNotShow = FeatureIds::kZdrvPrivUiDoNotShowAgain;

class UIDoNotShowProcessorTest : public ::testing::Test {
protected:
    void Tick(bool ticked) {
        features.GetBooleanFeature(Numbered(kDoNotShow)).SetValue(ticked);
    }
    static bool Stored(const char16_t* printer, const char16_t* value, bool& answer) {
        User user(CZString(u"PrinterDriver"));
        if (!user.DoesUserDataExistInRegistry(CZString(printer), CZString(value), true)) return false;
        answer = user.GetUserDataBooleanFromRegistry(CZString(printer), CZString(value), true, true);
        return true;
    }

    FrameFeatureServices features;
    UIDoNotShowProcessor processor{features};
};

TEST_F(UIDoNotShowProcessorTest, ANeverSuppressedDialogIsShownWithItsBoxCleared) {
    features.SetPrinterName(u"P");
    Tick(true);  // left over from another dialog
    EXPECT_TRUE(processor.shouldShowDialog(238));
    EXPECT_FALSE(features.Boolean(kDoNotShow));
    // Clearing the box is itself a change: the dialog stays shown.
    bool answer = false;
    EXPECT_TRUE(Stored(u"P", u"ShowDialog238", answer));
    EXPECT_TRUE(answer);
}

TEST_F(UIDoNotShowProcessorTest, ATickedBoxSuppressesThatDialogOfThatPrinterUntilItIsCleared) {
    features.SetPrinterName(u"P,winspool");
    ASSERT_TRUE(processor.shouldShowDialog(238));
    Tick(true);
    bool answer = true;
    ASSERT_TRUE(Stored(u"P", u"ShowDialog238", answer));
    EXPECT_FALSE(answer);
    EXPECT_FALSE(processor.shouldShowDialog(238));
    EXPECT_TRUE(processor.shouldShowDialog(239));

    features.SetPrinterName(u"Q");
    EXPECT_TRUE(processor.shouldShowDialog(238));

    features.SetPrinterName(u"P,winspool");
    ASSERT_FALSE(processor.shouldShowDialog(238));
    Tick(true);
    Tick(false);
    ASSERT_TRUE(Stored(u"P", u"ShowDialog238", answer));
    EXPECT_TRUE(answer);
    EXPECT_TRUE(processor.shouldShowDialog(238));
}

}  // namespace

}  // namespace ui_do_not_show_processor_test
