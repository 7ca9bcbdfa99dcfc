// The colour access PIN molecule in popup 170 of
// tests/fixtures/pages/numbers.txt: the entry tidied and copied to the job
// when the PIN set in the UI is announced, the refusal's warning, and the
// molecule only on PostScript drivers.
#include <gtest/gtest.h>

#include "uicomponent/featuremolecules/UIColorAccessPinMolecule.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "platform/windows/WinMessageBox.h"

namespace ui_color_access_pin_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Path;

class UIColorAccessPinMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIColorAccessPinMoleculeTest() {
        kqguitest::UseTextTable("ENU", "1577\tColour access\n1578\tThe printer refused the colour access PIN.\n");
        PlatformResetMessageBoxes();
        for (const char16_t* name : {u"zdrv-color-access", u"zdrv-ui-color-access-ps", u"zdrv-driver-pdl"}) {
            features.Support(name);
        }
        features.SetOption(u"zdrv-driver-pdl", u"pdl-ps");
    }
    std::u16string Text(const char16_t* name) {
        CZString text;
        features.GetStringFeature(Path({name})).GetValue(text);
        return text.c_str();
    }
    // Opens the popup, announces the PIN and then, when refuse, its refusal.
    void Announce(bool refuse = false) {
        Play(170, [&](HWND popup) {
            OnUI(popup, [&] {
                ASSERT_EQ(container->getMolecules().size(), 2u);
                frame.events.notifyDataModel(EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI, nullptr);
                if (refuse) frame.events.notifyDataModel(EVENT_DRIVER_INVALID_COLOR_PIN, nullptr);
            });
        });
    }
};

TEST_F(UIColorAccessPinMoleculeTest, ThePinIsTidiedToFourDigitsAndCopiedToTheJob) {
    const struct {
        const char16_t* entered;
        const char16_t* sent;
    } cases[] = {{u"7", u"0007"}, {u"123", u"0123"}, {u"123456", u"1234"}, {u"12a", u"12a"}, {u"4321", u"4321"},
                 {u"ab", u"ab"}};
    for (const auto& c : cases) {
        features.GetStringFeature(Path({u"zdrv-ui-color-access-ps"})).SetValue(CZString(c.entered));
        features.GetStringFeature(Path({u"zdrv-color-access"})).SetValue(CZString(u"old"));
        Announce();
        EXPECT_EQ(Text(u"zdrv-ui-color-access-ps"), c.sent) << Text(u"zdrv-ui-color-access-ps").size();
        EXPECT_EQ(Text(u"zdrv-color-access"), c.sent);
    }
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

TEST_F(UIColorAccessPinMoleculeTest, AnEmptyEntryBecomesThePlaceholderDefault) {
    features.GetDefaultSettingsRef()
        .GetFeaturesOfDefaults(DEFAULT_SETTINGS_STANDARD)
        .GetStringFeature(Path({u"zdrv-ui-color-access-ps"}))
        .SetValue(CZString(u"9876"));
    features.GetStringFeature(Path({u"zdrv-ui-color-access-ps"})).SetValue(CZString());
    Announce();
    EXPECT_EQ(Text(u"zdrv-ui-color-access-ps"), u"9876");
    EXPECT_EQ(Text(u"zdrv-color-access"), u"9876");
}

TEST_F(UIColorAccessPinMoleculeTest, WithoutAnEntryTheJobGetsAnEmptyPin) {
    features.GetStringFeature(Path({u"zdrv-color-access"})).SetValue(CZString(u"old"));
    Announce();
    EXPECT_EQ(Text(u"zdrv-color-access"), u"");
}

TEST_F(UIColorAccessPinMoleculeTest, ARefusedPinIsWarnedOfAndCleared) {
    features.GetStringFeature(Path({u"zdrv-ui-color-access-ps"})).SetValue(CZString(u"1234"));
    Announce(true);
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Colour access");
    EXPECT_EQ(boxes[0].text, u"The printer refused the colour access PIN.");
    EXPECT_EQ(boxes[0].type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(Text(u"zdrv-ui-color-access-ps"), u"");
}

TEST_F(UIColorAccessPinMoleculeTest, OnlyAPostScriptDriverWithAJobPinHasTheMolecule) {
    features.SetOption(u"zdrv-driver-pdl", u"pdl-pcl5");
    Play(170, [&](HWND popup) { OnUI(popup, [&] { EXPECT_EQ(container->getMolecules().size(), 1u); }); });
}

}  // namespace

}  // namespace ui_color_access_pin_molecule_test
