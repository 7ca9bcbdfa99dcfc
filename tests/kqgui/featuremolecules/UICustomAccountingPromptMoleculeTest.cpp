// The custom accounting prompt molecule in popup 162 of
// tests/fixtures/pages/numbers.txt: valid once a supported custom-prompt
// choice (778, 779, 780) is on, the popup refusing OK until then, and a
// validation pass asked for at registration and on every change of the
// three.
#include <gtest/gtest.h>

#include "uicomponent/featuremolecules/UICustomAccountingPromptMolecule.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"

namespace ui_custom_accounting_prompt_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

class UICustomAccountingPromptMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    void Set(int feature, bool on) { features.GetBooleanFeature(Numbered(feature)).SetValue(on); }
};

TEST_F(UICustomAccountingPromptMoleculeTest, ValidOnceASupportedChoiceIsOn) {
    const struct {
        bool supported[3];
        bool on[3];
        bool valid;
    } cases[] = {
        {{false, true, true}, {true, true, false}, true},    // 778 unsupported, 779 on
        {{true, true, true}, {false, false, false}, false},  // all off
        {{false, false, true}, {true, true, false}, false},  // only the unsupported ones on
        {{false, false, true}, {false, false, true}, true},
    };
    for (const auto& c : cases) {
        features.supported.clear();
        for (int i = 0; i < 3; ++i) {
            if (c.supported[i]) features.Support(778 + i);
            Set(778 + i, c.on[i]);
        }
        Play(162, [&](HWND popup) {
            OnUI(popup, [&] { EXPECT_EQ(MoleculeOf<UICustomAccountingPromptMolecule>(0).validate(), c.valid); });
            if (!c.valid) {
                // OK is refused; a choice turned on lets the user through.
                SendMessageW(popup, WM_COMMAND, IDOK, 0);
                EXPECT_TRUE(IsWindow(popup) && IsWindowVisible(popup));
                features.Support(780);
                OnUI(popup, [&] { Set(780, true); });
            }
        });
    }
}

TEST_F(UICustomAccountingPromptMoleculeTest, RegistrationAndEveryChangeAskForValidation) {
    for (int feature : {778, 779, 780}) features.Support(feature);
    Play(162, [&](HWND popup) {
        const int atOpening = validations.Count(EVENT_DRIVER_UI_VALIDATE);
        EXPECT_GE(atOpening, 1);
        for (int feature : {778, 779, 780}) {
            const int before = validations.Count(EVENT_DRIVER_UI_VALIDATE);
            OnUI(popup, [&] { Set(feature, true); });
            EXPECT_GT(validations.Count(EVENT_DRIVER_UI_VALIDATE), before) << feature;
        }
    });
}

}  // namespace

}  // namespace ui_custom_accounting_prompt_molecule_test
