// The custom-size molecule in popup 160 of tests/fixtures/pages/numbers.txt:
// the size line, the range lines in inches and millimetres, the check
// before confirming that exchanges a width larger than the length after a
// warning, and its width and length entries following the units radios.
#include <gtest/gtest.h>

#include "uicomponent/featuremolecules/UICustomSizeMolecule.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "platform/windows/WinMessageBox.h"

namespace ui_custom_size_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Path;
using kqguitest::WindowText;

// Ids from x-dimension's 1720: the size line + 1, the range lines + 3 and + 4.
constexpr int kSizeLine = 1721, kFirstRange = 1723, kSecondRange = 1724;

// The argument counts thousandths of an inch, so Inches(8500) is 8.5 in; Millimetres below takes
// plain millimetres.
Dimension Inches(double thousandths) { return Dimension(thousandths, Dimension::THOUSANDTHS_OF_INCHES); }
Dimension Millimetres(double value) { return Dimension(value, Dimension::MILLIMETERS); }

class UICustomSizeMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    // Sets up what the popup needs before a test opens it: the texts, an empty message box record,
    // the supported features and the units on offer. Sizes and ranges are left to each test.
    UICustomSizeMoleculeTest() {
        // Each entry is a number, a tab and its text. The warning test compares caption and
        // message with entries 401 and 402 word for word, so they have to change together.
        kqguitest::UseTextTable("ENU", "11002\t in\n164\t mm\n339\tWidth\n338\tLength\n401\tCustom size\n"
                                       "402\tThe width is larger than the length: they are exchanged.\n");
        PlatformResetMessageBoxes();
        CapabilitiesManager& caps = features.GetCapabilitiesRef();
        // Registered from the outside in: media-col, media-size within it, then the two dimensions
        // within that. Ranges sets its limits on exactly these two innermost paths.
        caps.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(u"media-col")), true);
        caps.AddSupportedFeature(Path({u"media-col"}), FeatureId(CZString(u"media-size")), true);
        for (const char16_t* bound : {u"x-dimension", u"y-dimension"}) {
            caps.AddSupportedFeature(Path({u"media-col", u"media-size"}), FeatureId(CZString(bound)), true);
        }
        // These four sit at the top level, not under media-col; Size writes all of them.
        for (const char16_t* name : {u"zdrv-media-size-custom-width", u"zdrv-media-size-custom-length",
                                     u"zdrv-media-size-custom-units", u"zdrv-media-size-custom-name"}) {
            features.Support(name);
            caps.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(name)), true);
        }
        std::vector<ValueId> units;
        for (int value : {7491, 7492}) units.emplace_back(static_cast<tagValueEnum>(value));
        caps.SetSupportedValues(Path({u"zdrv-media-size-custom-units"}), units, false);
    }
    // Width limits go to x-dimension and length limits to y-dimension. Tests call this before
    // Lines, so that the popup opens with the limits in place.
    void Ranges(const Dimension& wMin, const Dimension& wMax, const Dimension& lMin, const Dimension& lMax) {
        CapabilitiesManager& caps = features.GetCapabilitiesRef();
        caps.SetDimensionRange(Path({u"media-col", u"media-size", u"x-dimension"}), wMin, wMax);
        caps.SetDimensionRange(Path({u"media-col", u"media-size", u"y-dimension"}), lMin, lMax);
    }
    // Stores the size directly in the data model, with no check that width is at most length,
    // which lets a test start from a size that needs exchanging. The name is always Letter, the
    // text the units test expects in the first edit box.
    void Size(const Dimension& width, const Dimension& length, const char16_t* units) {
        features.GetDimensionFeature(Path({u"zdrv-media-size-custom-width"})).SetValue(width);
        features.GetDimensionFeature(Path({u"zdrv-media-size-custom-length"})).SetValue(length);
        features.SetOption(u"zdrv-media-size-custom-units", units);
        features.GetStringFeature(Path({u"zdrv-media-size-custom-name"})).SetValue(CZString(u"Letter"));
    }
    // Reads the data model rather than the entries, converted to the unit asked for, so it shows
    // whether a size really changed or is only displayed differently.
    double Stored(const char16_t* name, Dimension::UnitsEnum units) {
        Dimension value;
        features.GetDimensionFeature(Path({name})).GetValue(value);
        return value.GetDoubleValue(units);
    }
    // Opens the popup; the lines it shows.
    std::vector<std::u16string> Lines(const std::function<void(HWND)>& act = nullptr) {
        std::vector<std::u16string> lines;
        Play(160, [&](HWND popup) {
            // The texts are read before act runs, so the result describes the popup as it opened,
            // whatever act then changes.
            for (int id : {kSizeLine, kFirstRange, kSecondRange}) lines.push_back(WindowText(GetDlgItem(popup, id)));
            if (act) act(popup);
        });
        return lines;
    }
};

// In the third case the width may be 4 to 8 in and the length 3 to 12 in. With the shorter side
// named first, either the length is the shorter one (3 to 4 with 4 to 8) or the width is (4 to 8
// with 4 to 12), hence two lines.
TEST_F(UICustomSizeMoleculeTest, TheRangeLinesNameTheCombinationsThatKeepTheWidthNoLargerThanTheLength) {
    const struct {
        double wMin, wMax, lMin, lMax;  // thousandths of an inch
        const char16_t* first;
        const char16_t* second;
    } cases[] = {
        // One line, the width range first.
        {3000, 12000, 5000, 18000, u"Width (3\" - 12 in), Length (5\" - 18 in)", u""},
        // Exchanged: the range that does not lie above the other comes first.
        {5000, 18000, 3000, 12000, u"Width (3\" - 12 in), Length (5\" - 18 in)", u""},
        // The length range contains the width range: two lines.
        {4000, 8000, 3000, 12000, u"Width (3\" - 4 in), Length (4\" - 8 in)", u"Width (4\" - 8 in), Length (4\" - 12 in)"},
        // 5.498 is near 5.5; 5.47 is not near a tenth.
        {5470, 12000, 5498, 20000, u"Width (5.47\" - 12 in), Length (5.5\" - 20 in)", u""},
    };
    // One size serves all cases because only the ranges vary; the size line must stay the same
    // each time.
    Size(Inches(8500), Inches(11000), u"drv-units-inches");
    for (const auto& c : cases) {
        Ranges(Inches(c.wMin), Inches(c.wMax), Inches(c.lMin), Inches(c.lMax));
        const std::vector<std::u16string> lines = Lines();
        EXPECT_EQ(lines.at(0), u"(8.5 x 11 in)");
        EXPECT_EQ(lines.at(1), c.first);
        // Cases with a single line expect an empty text here, so a stray second line fails too.
        EXPECT_EQ(lines.at(2), c.second);
    }
}

// The width range starts and ends below the length range, so it comes first without an exchange,
// and both unit choices must give identical texts.
TEST_F(UICustomSizeMoleculeTest, MillimetresAndTheSystemDefaultShowWholeMillimetres) {
    Ranges(Millimetres(100), Millimetres(300), Millimetres(148), Millimetres(450));
    for (const char16_t* units : {u"drv-units-millimeters", u"drv-units-system-default"}) {
        Size(Millimetres(210), Millimetres(297), units);
        const std::vector<std::u16string> lines = Lines();
        EXPECT_EQ(lines.at(0), u"(210 x 297 mm)");
        EXPECT_EQ(lines.at(1), u"Width (100 - 300 mm), Length (148 - 450 mm)");
    }
}

TEST_F(UICustomSizeMoleculeTest, TheCheckBeforeConfirmingExchangesAWidthLargerThanTheLengthAfterAWarning) {
    Ranges(Millimetres(100), Millimetres(300), Millimetres(148), Millimetres(450));
    const struct {
        double width, length;
        bool warned;
    } cases[] = {{297, 210, true}, {210, 210, false}};
    for (const auto& c : cases) {
        // Clears the previous case's warning; otherwise the 210 x 210 case would count one box
        // instead of none.
        PlatformResetMessageBoxes();
        Size(Millimetres(c.width), Millimetres(c.length), u"drv-units-millimeters");
        Lines([&](HWND popup) {
            kqguitest::CaptureState(popup, "before-check-" + std::to_string(static_cast<int>(c.width)));
            // As the confirming popup does: its entries already committed,
            // the check, then the popup ends.
            OnUI(popup, [&] {
                // The check is sent while the popup is still open; EndDialog has to come after it.
                frame.events.notifyDataModel(EVENT_DRIVER_UI_CHECK_PAPER_SIZE, nullptr);
                EndDialog(popup, IDOK);
            });
        });
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        // Must be an ASSERT: with no box recorded, boxes[0] below would read past the end.
        ASSERT_EQ(boxes.size(), c.warned ? 1u : 0u) << c.width;
        if (c.warned) {
            EXPECT_EQ(boxes[0].caption, u"Custom size");
            EXPECT_EQ(boxes[0].text, u"The width is larger than the length: they are exchanged.");
            // The type also carries button flags, so only the icon bits are compared.
            EXPECT_EQ(boxes[0].type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
        }
        // Both cases end with a width of 210: 297 x 210 is exchanged to 210 x 297, while equal
        // sides stay as they are without a warning.
        EXPECT_DOUBLE_EQ(Stored(u"zdrv-media-size-custom-width", Dimension::MILLIMETERS), 210.0);
        EXPECT_DOUBLE_EQ(Stored(u"zdrv-media-size-custom-length", Dimension::MILLIMETERS), c.warned ? 297.0 : 210.0);
    }
}

// The texts of the popup's edit boxes, in creation order.
std::vector<std::u16string> EditTexts(HWND popup) {
    std::vector<std::u16string> texts;
    // Each search resumes after the edit box found last; null starts at the first child, and a
    // null result ends the loop. Only direct children of the popup are found.
    for (HWND edit = FindWindowExW(popup, nullptr, u"Edit", nullptr); edit != nullptr;
         edit = FindWindowExW(popup, edit, u"Edit", nullptr)) {
        texts.push_back(WindowText(edit));
    }
    return texts;
}

TEST_F(UICustomSizeMoleculeTest, TheUnitsRadiosSwitchTheEntriesAndTheSizeLine) {
    Ranges(Millimetres(100), Millimetres(300), Millimetres(148), Millimetres(450));
    Size(Millimetres(210), Millimetres(297), u"drv-units-millimeters");
    const std::vector<std::u16string> lines = Lines([&](HWND popup) {
        // The name, then the width and length entries in tenths of millimetres.
        EXPECT_EQ(EditTexts(popup), (std::vector<std::u16string>{u"Letter", u"210.0", u"297.0"}));
        HWND inches = FindWindowExW(popup, nullptr, u"Button", u"Inches");
        // A failure here leaves only the lambda; the check after Lines still runs.
        ASSERT_NE(inches, nullptr);
        PlatformClick(inches);
        // Lets the popup finish handling the click before its entries are read again.
        PlatformWaitForIdle(popup, kWait);
        // Both count hundredths of inches now; the stored sizes stay.
        EXPECT_EQ(EditTexts(popup), (std::vector<std::u16string>{u"Letter", u"8.27", u"11.69"}));
        // 210 / 25.4 is 8.268 and 297 / 25.4 is 11.693, each shown with two decimals.
        EXPECT_EQ(WindowText(GetDlgItem(popup, kSizeLine)), u"(8.27 x 11.69 in)");
        // Reads the model on the popup's own thread while it is open. Had the rounded entry been
        // stored back, 8.27 in would give 210.058 mm and fail.
        OnUI(popup, [&] {
            EXPECT_DOUBLE_EQ(Stored(u"zdrv-media-size-custom-width", Dimension::MILLIMETERS), 210.0);
            EXPECT_DOUBLE_EQ(Stored(u"zdrv-media-size-custom-length", Dimension::MILLIMETERS), 297.0);
        });
        kqguitest::CaptureState(popup, "inches");
    });
    // Still millimetres, since Lines took this text before the click on Inches.
    EXPECT_EQ(lines.at(0), u"(210 x 297 mm)");
}

}  // namespace

}  // namespace ui_custom_size_molecule_test
