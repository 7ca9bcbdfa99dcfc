// The Installable Options popup of the QuillSP lines whose rules hide an
// option (BOC and BOCH hide the hole punch): opened by its button on the
// shipped queue's printer sheet, its shown rows stand one under another
// with no empty row between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "platform/PlatformTesting.h"
#include "tests/kqgui/tours/TourSupport.h"

namespace installable_options_tour_test {

using namespace tour_support;

namespace {

struct Band {
    LONG pitch = 0;    // the smallest step between the tops of two lists
    LONG widest = 0;   // the widest empty band between shown controls
    std::string where; // the controls around it
};

// The rows of the popup: the step between its lists and the widest empty
// band from the bottom of the shown controls above to the next one's top.
Band BandsOf(HWND popup) {
    std::vector<kqguitest::ShownControl> shown = kqguitest::ShownControls(popup);
    std::sort(shown.begin(), shown.end(),
              [](const kqguitest::ShownControl& a, const kqguitest::ShownControl& b) { return a.rect.top < b.rect.top; });
    Band band;
    LONG lastList = -1, bottom = -1;
    std::string above;
    for (const kqguitest::ShownControl& control : shown) {
        if (control.kind == "ComboBox") {
            if (lastList >= 0 && (band.pitch == 0 || control.rect.top - lastList < band.pitch))
                band.pitch = control.rect.top - lastList;
            lastList = control.rect.top;
        }
        if (bottom >= 0 && control.rect.top - bottom > band.widest) {
            band.widest = control.rect.top - bottom;
            band.where = "between '" + above + "' and " + kqguitest::Described(control);
        }
        if (control.rect.bottom > bottom) {
            bottom = control.rect.bottom;
            above = control.text.empty() ? control.kind : control.text;
        }
    }
    return band;
}

}  // namespace

TEST_F(PageTour, TheInstallableOptionsOfALineThatHidesAnOptionCloseUp) {
    for (const char* line : {"line:BOC", "line:BOCH"}) {
        SCOPED_TRACE(line);
        ShippedQueue queue(line, UI_MODE_PRINTER);
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        Band band;
        std::vector<std::string> labels;
        const std::string faults = kqguitest::RunCommonSheetThenCancel(run, [&](HWND sheet) {
            HWND button = ControlCaptioned(kqguitest::CurrentPage(sheet), u"Installable options...");
            ASSERT_NE(button, nullptr) << "no Installable options... button";
            PlatformClick(button);
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Installable Options", -1, kUserWait);
            ASSERT_NE(popup, nullptr) << "no Installable Options";
            PlatformWaitForIdle(popup, kUserWait);
            kqguitest::CaptureState(popup, std::string("installable-options-") + (line + 5));
            band = BandsOf(popup);
            for (const kqguitest::ShownControl& control : kqguitest::ShownControls(popup))
                if (control.kind == "Static" && !control.text.empty()) labels.push_back(control.text);
            PlatformClick(ControlCaptioned(popup, u"Cancel"));
            PlatformWaitForIdle(sheet, kUserWait);
        });
        EXPECT_EQ(faults, "");
        EXPECT_GT(band.pitch, 0) << "fewer than two lists";
        EXPECT_LT(band.widest, band.pitch) << band.where;
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "Hole punch"), 0) << "the hidden hole punch shows";
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "Hard drive"), 1);
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "Job storage"), 1);
    }
}

}  // namespace installable_options_tour_test
