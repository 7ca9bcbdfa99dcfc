// The copies-selection molecule in popup 117 of
// tests/fixtures/pages/numbers.txt: its two texts, at their fixed places,
// follow the copies-selection choice (44) from opening on, the first text
// naming the printer's limit only when the copies range ends at 99999.
#include <gtest/gtest.h>

#include "uicomponent/featuremolecules/UICopiesSelectionMolecule.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_copies_selection_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;
using kqguitest::WindowText;

// Ids from allocateId(5, 50): the first text, the second.
constexpr int kFirst = 50, kSecond = 51;

// Offers the three choices of 44 and loads a known text for every message, but leaves the range of
// 43 and the choice itself to the tests, as those two decide what the first text says.
class UICopiesSelectionMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UICopiesSelectionMoleculeTest() {
        // Each entry is an id, a tab and its text up to the line end. With the texts fixed here,
        // the tests can compare window texts with plain literals.
        kqguitest::UseTextTable("ENU",
                                "10182\tThe application sets the copies.\n10183\tUp to 99999 copies.\n"
                                "1604\tCopies within the printer's range.\n10184\tSet the copies in the application.\n"
                                "10185\tThese copies replace the application's.\n10186\tThe printer's default.\n");
        for (int feature : {43, 44}) {
            features.Support(feature);
            features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                              FeatureId(static_cast<tagFeatureEnum>(feature)), true);
        }
        std::vector<ValueId> offered;
        for (int value : {ValueIds::kZdrvCopiesSelection_UseApplicationCopies,
                          ValueIds::kZdrvCopiesSelection_OverrideApplicationCopies,
                          ValueIds::kZdrvCopiesSelection_PrinterDefaultCopies}) {
            offered.emplace_back(static_cast<tagValueEnum>(value));
        }
        features.GetCapabilitiesRef().SetSupportedValues(Numbered(44), offered, false);
    }
    // Works both before a popup opens and while it is open, but in the second case it has to be
    // called through OnUI.
    void Chosen(int value) {
        features.GetOptionFeature(Numbered(44)).SetValue(ValueId(static_cast<tagValueEnum>(value)));
    }
};

TEST_F(UICopiesSelectionMoleculeTest, TheTextsFollowTheChoice) {
    // The upper end has to be exactly 99999 for the override choice to give "Up to 99999 copies.";
    // the next test shows another limit giving another text.
    features.GetCapabilitiesRef().SetIntRange(Numbered(43), 1, 99999);
    const struct {
        int chosen;
        const char16_t* first;
        const char16_t* second;
    } cases[] = {
        {ValueIds::kZdrvCopiesSelection_UseApplicationCopies, u"The application sets the copies.",
         u"Set the copies in the application."},
        {ValueIds::kZdrvCopiesSelection_OverrideApplicationCopies, u"Up to 99999 copies.",
         u"These copies replace the application's."},
        {ValueIds::kZdrvCopiesSelection_PrinterDefaultCopies, u"", u"The printer's default."},
    };
    // The choice is made before each popup opens, so these are the texts set at opening, not ones
    // brought by a later change.
    for (const auto& c : cases) {
        Chosen(c.chosen);
        Play(117, [&](HWND popup) {
            EXPECT_EQ(WindowText(GetDlgItem(popup, kFirst)), c.first) << c.chosen;
            EXPECT_EQ(WindowText(GetDlgItem(popup, kSecond)), c.second) << c.chosen;
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(popup, kSecond)));
            kqguitest::CaptureState(popup, "chosen-" + std::to_string(c.chosen));
        });
    }
}

TEST_F(UICopiesSelectionMoleculeTest, AnyOtherLimitNamesThePrintersRange) {
    // Same choice as the override row above with only the limit changed from 99999 to 999, so the
    // different text is due to the range alone.
    features.GetCapabilitiesRef().SetIntRange(Numbered(43), 1, 999);
    Chosen(ValueIds::kZdrvCopiesSelection_OverrideApplicationCopies);
    Play(117, [&](HWND popup) {
        EXPECT_EQ(WindowText(GetDlgItem(popup, kFirst)), u"Copies within the printer's range.");
    });
}

TEST_F(UICopiesSelectionMoleculeTest, TheTextsSitAtTheirPlacesAndChangeWhileOpen) {
    features.GetCapabilitiesRef().SetIntRange(Numbered(43), 1, 99999);
    Chosen(ValueIds::kZdrvCopiesSelection_UseApplicationCopies);
    Play(117, [&](HWND popup) {
        // (65, 22) 60 by 13 and (12, 85) 196 by 80 dialog units.
        const struct {
            int id;
            // A RECT holds edges and not sizes: 65 + 60 = 125 and 22 + 13 = 35 for the first text,
            // 12 + 196 = 208 and 85 + 80 = 165 for the second.
            RECT units;
        } places[] = {{kFirst, {65, 22, 125, 35}}, {kSecond, {12, 85, 208, 165}}};
        for (const auto& p : places) {
            RECT expected = p.units;
            // Turns dialog units into pixels in place, using the popup's own font, which is why a
            // copy is passed and no pixel numbers are written down.
            MapDialogRect(popup, &expected);
            RECT actual{};
            GetWindowRect(GetDlgItem(popup, p.id), &actual);
            // GetWindowRect answers in screen coordinates. Treating the RECT as two points brings
            // both corners into the popup's client area, where the expected rectangle lies.
            MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&actual), 2);
            EXPECT_EQ(actual.left, expected.left) << p.id;
            EXPECT_EQ(actual.top, expected.top) << p.id;
            EXPECT_EQ(actual.right - actual.left, expected.right - expected.left) << p.id;
        }
        // The popup stays open, so here the texts must follow the change itself.
        OnUI(popup, [&] { Chosen(ValueIds::kZdrvCopiesSelection_PrinterDefaultCopies); });
        // The window texts are read from outside OnUI, so the popup is given time to finish its
        // work first.
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(WindowText(GetDlgItem(popup, kFirst)), u"");
        EXPECT_EQ(WindowText(GetDlgItem(popup, kSecond)), u"The printer's default.");
    });
}

TEST_F(UICopiesSelectionMoleculeTest, ChoosingARadioChangesTheTexts) {
    features.GetCapabilitiesRef().SetIntRange(Numbered(43), 1, 99999);
    Chosen(ValueIds::kZdrvCopiesSelection_UseApplicationCopies);
    Play(117, [&](HWND popup) {
        // The whole title has to match, so the second text, which also begins with "These copies",
        // is not found, and the class name rules it out as well.
        HWND radio = FindWindowExW(popup, nullptr, u"Button", u"These copies");
        ASSERT_NE(radio, nullptr);
        // The choice is made through the control and not through the feature, so this covers the
        // way from the radio to the feature and on to the texts.
        PlatformClick(radio);
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(WindowText(GetDlgItem(popup, kFirst)), u"Up to 99999 copies.");
        EXPECT_EQ(WindowText(GetDlgItem(popup, kSecond)), u"These copies replace the application's.");
        // The children sit at their offsets: the radios below the spin,
        // inside the popup.
        RECT spin{}, buttons{}, page{};
        // With no child to start after, the search returns the popup's first edit box.
        GetWindowRect(FindWindowExW(popup, nullptr, u"Edit", nullptr), &spin);
        GetWindowRect(radio, &buttons);
        GetWindowRect(popup, &page);
        // All three rectangles are in screen coordinates, so they can be compared without mapping.
        EXPECT_GT(buttons.top, spin.top);
        EXPECT_GT(buttons.right - buttons.left, 0);
        EXPECT_LE(buttons.right, page.right);
        kqguitest::CaptureState(popup, "override");
    });
}

TEST_F(UICopiesSelectionMoleculeTest, WithoutAChoiceBothTextsAreEmpty) {
    // No offered value, so none is chosen.
    features.GetCapabilitiesRef().SetSupportedValues(Numbered(44), {}, false);
    Play(117, [&](HWND popup) {
        EXPECT_EQ(WindowText(GetDlgItem(popup, kFirst)), u"");
        EXPECT_EQ(WindowText(GetDlgItem(popup, kSecond)), u"");
    });
}

}  // namespace

}  // namespace ui_copies_selection_molecule_test
