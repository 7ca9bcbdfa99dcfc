// The accounting molecules in popups 158 and 161 of
// tests/fixtures/pages/numbers.txt: the status labels and the account id's
// requirement following the device's accounting prompt, the accounting
// system and the account type, and the entries accepted while the device
// prompts.
#include <gtest/gtest.h>

#include "uicomponent/featuremolecules/UIAccountingComboBoxMolecule.h"
#include "uicomponent/featuremolecules/UIAccountingEditMolecule.h"
#include "uicomponent/featuremolecules/UIFEAccountingEditableListMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_accounting_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;
using kqguitest::WindowText;

const char16_t* const kAsked = u"Asked for when printing";
const char16_t* const kRequired = u"Required now";

class UIAccountingMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIAccountingMoleculeTest() {
        kqguitest::UseTextTable("ENU", "36019\tAsked for when printing\n36020\tRequired now\n");
        for (int feature : {239, 240, 244, 245, 246, 606}) {
            features.Support(feature);
            features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                              FeatureId(static_cast<tagFeatureEnum>(feature)), true);
        }
        std::vector<ValueId> types;
        for (int value : {ValueIds::kJobAccountType_DefaultGroupAccount, ValueIds::kJobAccountType_GeneralAccount,
                          ValueIds::kJobAccountType_GroupAccount})
            types.emplace_back(static_cast<tagValueEnum>(value));
        features.GetCapabilitiesRef().SetSupportedValues(Numbered(246), types, false);
    }
    void Option(int feature, int value) {
        features.GetOptionFeature(Numbered(feature)).SetValue(ValueId(static_cast<tagValueEnum>(value)));
    }
    // The popup's boxes in creation order.
    static std::vector<HWND> Boxes(HWND popup) {
        std::vector<HWND> boxes;
        for (HWND box = FindWindowExW(popup, nullptr, u"Edit", nullptr); box != nullptr;
             box = FindWindowExW(popup, box, u"Edit", nullptr)) {
            boxes.push_back(box);
        }
        return boxes;
    }
    static std::u16string Label(UITextControl* label) { return label != nullptr ? WindowText(label->getHwnd()) : u"-"; }
};

TEST_F(UIAccountingMoleculeTest, TheLabelsAndTheAccountIdFollowThePromptSystemAndType) {
    const struct {
        int prompt, system, type;
        const char16_t* accountText;
        const char16_t* userLabel;
        const char16_t* accountLabel;
        bool accountValid;
    } cases[] = {
        // The device prompts: an empty box passes, spaces alone do not.
        {ValueIds::kZdrvDevAccountingPromptOption_EveryJob, ValueIds::kJobAccountingSystem_Standard,
         ValueIds::kJobAccountType_GroupAccount, u"", kAsked, kAsked, true},
        {ValueIds::kZdrvDevAccountingPromptOption_EveryJob, ValueIds::kJobAccountingSystem_Standard,
         ValueIds::kJobAccountType_GroupAccount, u"   ", kAsked, kAsked, false},
        // Never: the standard system's default group account needs no id.
        {ValueIds::kZdrvDevAccountingPromptOption_Never, ValueIds::kJobAccountingSystem_Standard,
         ValueIds::kJobAccountType_DefaultGroupAccount, u"", kRequired, kAsked, true},
        {ValueIds::kZdrvDevAccountingPromptOption_Never, ValueIds::kJobAccountingSystem_Standard,
         ValueIds::kJobAccountType_GroupAccount, u"", kRequired, kRequired, false},
        {ValueIds::kZdrvDevAccountingPromptOption_Never, ValueIds::kJobAccountingSystem_Standard,
         ValueIds::kJobAccountType_GroupAccount, u"   ", kRequired, kRequired, false},
        {ValueIds::kZdrvDevAccountingPromptOption_Never, ValueIds::kJobAccountingSystem_Standard,
         ValueIds::kJobAccountType_GroupAccount, u"A-17", kRequired, kRequired, true},
        // Another system: required whatever the type.
        {ValueIds::kZdrvDevAccountingPromptOption_Never, ValueIds::kJobAccountingSystem_Network,
         ValueIds::kJobAccountType_DefaultGroupAccount, u"", kRequired, kRequired, false},
    };
    for (const auto& c : cases) {
        Option(240, c.prompt);
        Option(239, c.system);
        Option(246, c.type);
        Play(158, [&](HWND popup) {
            const std::vector<HWND> boxes = Boxes(popup);
            ASSERT_EQ(boxes.size(), 3u);
            kqguitest::Retype(boxes[1], c.accountText);
            const std::string which = std::to_string(c.prompt) + "/" + std::to_string(c.system) + "/" +
                                      std::to_string(c.type) + " spaces " +
                                      std::to_string(std::u16string(c.accountText).size());
            OnUI(popup, [&] {
                auto& type = MoleculeOf<UIAccountingComboBoxMolecule>(0);
                auto& user = MoleculeOf<UIAccountingEditMolecule>(1);
                auto& account = MoleculeOf<UIAccountingEditMolecule>(2);
                auto& billing = MoleculeOf<UIAccountingEditMolecule>(3);
                EXPECT_EQ(Label(type.getStatusLabel()),
                          c.prompt == ValueIds::kZdrvDevAccountingPromptOption_Never ? kRequired : kAsked)
                    << which;
                EXPECT_EQ(Label(user.getStatusLabel()), c.userLabel) << which;
                EXPECT_EQ(Label(account.getStatusLabel()), c.accountLabel) << which;
                // Any other feature: never required.
                EXPECT_EQ(Label(billing.getStatusLabel()), kAsked) << which;
                EXPECT_EQ(account.validate(), c.accountValid) << which;
                // The user id's own requirement is left as defined.
                EXPECT_TRUE(user.validate()) << which;
            });
            kqguitest::CaptureState(popup, "case-" + std::to_string(&c - cases));
        });
    }
}

TEST_F(UIAccountingMoleculeTest, SpacesAlonePassWhileTheFeatureIsDisabled) {
    Option(240, ValueIds::kZdrvDevAccountingPromptOption_EveryJob);
    features.states.state = InterpretedState(true, CZString(), CZString());
    Play(158, [&](HWND popup) {
        OnUI(popup, [&] {
            SetWindowTextW(Boxes(popup).at(1), u"   ");
            EXPECT_TRUE(MoleculeOf<UIAccountingEditMolecule>(2).validate());
        });
    });
}

TEST_F(UIAccountingMoleculeTest, SwitchingThePromptUpdatesTheLabelsAndValidatesAgain) {
    Option(240, ValueIds::kZdrvDevAccountingPromptOption_EveryJob);
    Option(239, ValueIds::kJobAccountingSystem_Standard);
    Option(246, ValueIds::kJobAccountType_GroupAccount);
    Play(158, [&](HWND popup) {
        const int before = validations.Count(EVENT_DRIVER_UI_VALIDATE);
        OnUI(popup, [&] {
            EXPECT_TRUE(MoleculeOf<UIAccountingEditMolecule>(2).validate());
            Option(240, ValueIds::kZdrvDevAccountingPromptOption_Never);
            EXPECT_EQ(Label(MoleculeOf<UIAccountingComboBoxMolecule>(0).getStatusLabel()), kRequired);
            EXPECT_EQ(Label(MoleculeOf<UIAccountingEditMolecule>(2).getStatusLabel()), kRequired);
            EXPECT_FALSE(MoleculeOf<UIAccountingEditMolecule>(2).validate()) << "the empty account id";
        });
        EXPECT_GT(validations.Count(EVENT_DRIVER_UI_VALIDATE), before);
        // The account type chosen by the user: the default group needs none.
        OnUI(popup, [&] { Option(246, ValueIds::kJobAccountType_DefaultGroupAccount); });
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] {
            EXPECT_EQ(Label(MoleculeOf<UIAccountingEditMolecule>(2).getStatusLabel()), kAsked);
            EXPECT_TRUE(MoleculeOf<UIAccountingEditMolecule>(2).validate());
        });
        kqguitest::CaptureState(popup, "never-default-group");
    });
}

TEST_F(UIAccountingMoleculeTest, TheEntriesWithoutLabelsAreCheckedOnlyWhenTheDeviceNeverPrompts) {
    const struct {
        int prompt;
        const char16_t* text;
        bool editValid, listValid;
    } cases[] = {
        {ValueIds::kZdrvDevAccountingPromptOption_EveryJob, u"", true, true},
        {ValueIds::kZdrvDevAccountingPromptOption_EveryJob, u"   ", false, true},
        {ValueIds::kZdrvDevAccountingPromptOption_Never, u"", false, false},
        {ValueIds::kZdrvDevAccountingPromptOption_Never, u"B-2", true, true},
    };
    for (const auto& c : cases) {
        Option(240, c.prompt);
        Play(161, [&](HWND popup) {
            const std::vector<HWND> boxes = Boxes(popup);
            ASSERT_EQ(boxes.size(), 2u);
            for (HWND box : boxes) kqguitest::Retype(box, c.text);
            OnUI(popup, [&] {
                EXPECT_EQ(MoleculeOf<UIFEAccountingEditMolecule>(0).validate(), c.editValid) << c.prompt;
                EXPECT_EQ(MoleculeOf<UIFEAccountingEditableListMolecule>(1).validate(), c.listValid) << c.prompt;
            });
            kqguitest::CaptureState(popup, "prompt-" + std::to_string(c.prompt));
        });
    }
}

}  // namespace

}  // namespace ui_accounting_molecule_test
