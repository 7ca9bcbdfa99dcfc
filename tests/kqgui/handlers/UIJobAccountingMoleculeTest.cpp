// The job accounting group (type 39) in popups 951 (Ot), 952 (Wyr) and 953
// (Fe) of tests/fixtures/pages/job-options.txt: the variant the offered
// systems choose, what "none" shows, the Ot field limits, account type and
// second account field, the masks, the layouts with and without the FDI
// check box and of the Fe fields, and the Fe passcodes as password fields.
#include <gtest/gtest.h>

#include "uicomponent/controls/UICheckBoxControl.h"
#include "uicomponent/molecules/UICheckBoxMolecule.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/molecules/UIEditMolecule.h"
#include "uicomponent/handlers/UIJobAccountingMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "platform/windows/WinClipboard.h"
#include "platform/controls/WinEdit.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/kqutil/DebugConfigRegistry.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_job_accounting_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;
using kqguitest::WindowText;

// A molecule's place in dialog units of the popup.
POINT At(const UIMolecule* molecule) { return POINT{molecule->getX(), molecule->getY()}; }

// The tests write settings into features, open a popup with Play and look at the group from a
// script. Molecules are touched inside OnUI, on the popup's thread, and PlatformWaitForIdle comes
// between a change and the checks on it. Group() and Edits() are meant for use while a popup is
// open.
class UIJobAccountingMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIJobAccountingMoleculeTest() : NumberPopupTest("job-options") {
        // Each entry is an id, a tab and a text. The tests compare against them: 10385 is the note
        // shown for "none", and 36018 followed by 36020 gives the heading "Ids (now)".
        kqguitest::UseTextTable("ENU",
                                "321\tGuest\n10385\tNo accounting\n36008\tPrompt:\n36018\tIds\n36019\t(asked)\n"
                                "36020\t(now)\n");
        // Feature 593 is left out on purpose of the comparison below: without it the Ot group has
        // no FDI check box, and a test that wants the box supports and offers 593 itself.
        for (int feature : {FeatureIds::kJobAccountingSystem, FeatureIds::kZdrvDevAccountingPromptOption,
                            FeatureIds::kZdrvDevAccountingSaveIds, FeatureIds::kZdrvDevAccountingMaskUserId,
                            FeatureIds::kZdrvDevAccountingMaskAccountId, FeatureIds::kZdrvJobAccountingUserId,
                            FeatureIds::kZdrvJobAccountId, FeatureIds::kJobAccountType,
                            FeatureIds::kZdrvJobAccountingUserIdPasscode, FeatureIds::kZdrvJobBillingIdPasscode,
                            FeatureIds::kZdrvJobBillingId, FeatureIds::kZdrvPrivUiJobAccountingUserIdEdit}) {
            Support(feature);
        }
        Offer(FeatureIds::kZdrvDevAccountingPromptOption,
              {ValueIds::kZdrvDevAccountingPromptOption_Never, ValueIds::kZdrvDevAccountingPromptOption_EveryJob});
        Offer(246, {7680, 7681, 7682});
        Offer(FeatureIds::kZdrvDevAccountingMaskUserId,
              {ValueIds::kZdrvDevAccountingMaskUserId_On, ValueIds::kZdrvDevAccountingMaskUserId_Off});
        Offer(FeatureIds::kZdrvDevAccountingMaskAccountId,
              {ValueIds::kZdrvDevAccountingMaskAccountId_On, ValueIds::kZdrvDevAccountingMaskAccountId_Off});
        Offer(241, {7650, 7651});
        // The common starting state is a prompt for every job and both masks off. A test sets just
        // what differs, and sets it before Play when the popup should open with it.
        Option(FeatureIds::kZdrvDevAccountingPromptOption, ValueIds::kZdrvDevAccountingPromptOption_EveryJob);
        Option(FeatureIds::kZdrvDevAccountingMaskUserId, ValueIds::kZdrvDevAccountingMaskUserId_Off);
        Option(FeatureIds::kZdrvDevAccountingMaskAccountId, ValueIds::kZdrvDevAccountingMaskAccountId_Off);
    }
    // A feature has to be known in two places, the feature services and the capabilities. Support
    // in the services can be taken away again by itself, as the test of the variants does.
    void Support(int feature) {
        features.Support(feature);
        features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                          FeatureId(static_cast<tagFeatureEnum>(feature)), true);
    }
    // Sets the choice for a feature at job level. The system's choice decides which variant of the
    // group is made, so it has to be set before the popup opens.
    void Offer(int feature, std::initializer_list<int> values) {
        std::vector<ValueId> offered;
        for (int value : values) offered.emplace_back(static_cast<tagValueEnum>(value));
        features.GetCapabilitiesRef().SetSupportedValues(Numbered(feature), offered, false);
    }
    void Option(int feature, int value) {
        features.GetOptionFeature(Numbered(feature)).SetValue(ValueId(static_cast<tagValueEnum>(value)));
    }
    // Null when there is no container, when it holds no molecules or when its first molecule is
    // not an accounting group. The test of the variants takes null to mean that no group was made.
    UIJobAccountingMolecule* Group() {
        return container != nullptr && !container->getMolecules().empty()
                   ? dynamic_cast<UIJobAccountingMolecule*>(container->getMolecules()[0])
                   : nullptr;
    }
    static bool Shown(const UIMolecule* molecule, HWND window) {
        return molecule != nullptr && window != nullptr && IsWindowVisible(window) != FALSE;
    }
    // Null for a missing molecule and for one without an edit control, so callers can pass on what
    // a lookup gave them.
    static HWND BoxOf(UIEditMolecule* edit) {
        return edit != nullptr && edit->getEditControl() != nullptr ? edit->getEditControl()->getHwnd() : nullptr;
    }
    // 0 means that the box shows its text in clear.
    static WCHAR PasswordChar(HWND box) { return static_cast<WCHAR>(SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0)); }
    static int Limit(HWND box) { return static_cast<int>(SendMessageW(box, EM_GETLIMITTEXT, 0, 0)); }
    // The edit children in creation order.
    std::vector<UIEditMolecule*> Edits() {
        // The tests rely on this order: the user id is first and the account id second. The third
        // is the Ot group's second account field or the Fe group's billing id. Group() must not be
        // null here.
        std::vector<UIEditMolecule*> edits;
        for (UIMolecule* child : Group()->getChildren()) {
            if (auto* edit = dynamic_cast<UIEditMolecule*>(child)) edits.push_back(edit);
        }
        return edits;
    }
};

TEST_F(UIJobAccountingMoleculeTest, TheOfferedSystemsChooseTheVariantOrNone) {
    // The "unsupported" row offers systems that would otherwise do, so missing support alone keeps
    // the group away. Standard with network gives Ot, network without standard gives Wyr, and one
    // Fe system wins over both of the others.
    const struct {
        const char* name;
        bool supported;
        std::vector<int> offered;
        const char* variant;  // nullptr: no molecule
    } cases[] = {
        {"unsupported", false, {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_Standard}, nullptr},
        {"only none", true, {ValueIds::kJobAccountingSystem_None}, nullptr},
        {"standard, network and one Fe system",
         true,
         {ValueIds::kJobAccountingSystem_Standard, ValueIds::kJobAccountingSystem_Network, 7624},
         "Fe"},
        {"standard and network",
         true,
         {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_Standard,
          ValueIds::kJobAccountingSystem_Network},
         "Ot"},
        {"network", true, {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_Network}, "Wyr"},
    };
    for (const auto& c : cases) {
        // The set keeps its content from one row to the next, so each row has to put the feature
        // in or take it out. The first row removes it and the second brings it back.
        if (c.supported) {
            features.supported.insert(FeatureIds::kJobAccountingSystem);
        } else {
            features.supported.erase(FeatureIds::kJobAccountingSystem);
        }
        std::vector<ValueId> offered;
        for (int value : c.offered) offered.emplace_back(static_cast<tagValueEnum>(value));
        // Called directly because Offer takes a braced list and the row holds a vector.
        features.GetCapabilitiesRef().SetSupportedValues(Numbered(FeatureIds::kJobAccountingSystem), offered, false);
        // The last system offered becomes the current one, for example 7624 in the Fe row, so the
        // current system is always among those offered.
        Option(FeatureIds::kJobAccountingSystem, c.offered.back());
        Play(951, [&](HWND popup) {
            OnUI(popup, [&] {
                UIJobAccountingMolecule* group = Group();
                if (c.variant == nullptr) {
                    EXPECT_EQ(group, nullptr) << c.name;
                    // Leaves only this lambda; the popup is still closed as usual and the loop
                    // goes on with the next row.
                    return;
                }
                ASSERT_NE(group, nullptr) << c.name;
                // "?" stands for a group of none of the three classes. It matches no row, so it
                // fails with the row's name.
                const std::string variant = dynamic_cast<UIFeJobAccountingMolecule*>(group) != nullptr    ? "Fe"
                                            : dynamic_cast<UIOtJobAccountingMolecule*>(group) != nullptr  ? "Ot"
                                            : dynamic_cast<UIWyrJobAccountingMolecule*>(group) != nullptr ? "Wyr"
                                                                                                          : "?";
                EXPECT_EQ(variant, c.variant) << c.name;
            });
        });
    }
}

TEST_F(UIJobAccountingMoleculeTest, OtFollowsTheSystemWithLimitsTypeAndTheSecondAccountField) {
    // Feature 593 brings the FDI check box, so this test sees the full Ot layout.
    Support(593);
    Offer(593, {7642, 7643});
    Offer(FeatureIds::kJobAccountingSystem,
          {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_Standard,
           ValueIds::kJobAccountingSystem_Network});
    Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_Network);
    Play(951, [&](HWND popup) {
        // Declared outside the lambda so that the later steps can use the same molecules. They
        // belong to the open popup and must not be used after Play.
        UIOtJobAccountingMolecule* ot = nullptr;
        std::vector<UIEditMolecule*> edits;
        OnUI(popup, [&] {
            ot = dynamic_cast<UIOtJobAccountingMolecule*>(Group());
            ASSERT_NE(ot, nullptr);
            edits = Edits();
        });
        // Ot has two account fields, one for each system, next to the single user id. Both exist
        // all the time and the system decides which of them is visible.
        ASSERT_EQ(edits.size(), 3u);
        HWND user = BoxOf(edits[0]), account = BoxOf(edits[1]), standardAccount = BoxOf(edits[2]);
        EXPECT_EQ(Limit(user), 64) << "network: 64 characters";
        EXPECT_EQ(Limit(account), 64);
        EXPECT_TRUE(IsWindowVisible(account));
        EXPECT_FALSE(IsWindowVisible(standardAccount));
        POINT accountAt{}, typeAt{};
        OnUI(popup, [&] {
            accountAt = At(edits[1]);
            typeAt = At(ot->getAccountTypeCombo());
        });
        EXPECT_EQ(accountAt.x, typeAt.x);
        EXPECT_EQ(accountAt.y, typeAt.y) << "network: in the hidden type combo's place";
        kqguitest::CaptureState(popup, "network");
        // The system changes while the popup is open, so the group has to show the other field and
        // set new limits on boxes that exist already.
        OnUI(popup, [&] { Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_Standard); });
        PlatformWaitForIdle(popup, kWait);
        // The same user id box goes from 64 down to 32 characters, so its limit follows the
        // current system and is not fixed when the box is made.
        EXPECT_EQ(Limit(user), 32) << "standard: 32 characters";
        EXPECT_EQ(Limit(standardAccount), 32);
        EXPECT_FALSE(IsWindowVisible(account));
        EXPECT_TRUE(IsWindowVisible(standardAccount)) << "the second account field";
        // The places are read again, because those from before belong to the network layout, in
        // which the type combo is hidden.
        OnUI(popup, [&] {
            accountAt = At(edits[2]);
            typeAt = At(ot->getAccountTypeCombo());
        });
        EXPECT_EQ(accountAt.y, typeAt.y + 27) << "below the account type";
        kqguitest::CaptureState(popup, "standard");
    });
}

TEST_F(UIJobAccountingMoleculeTest, NoneShowsOnlyTheSystemComboAndTheNote) {
    Offer(FeatureIds::kJobAccountingSystem,
          {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_Standard});
    Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_None);
    Play(951, [&](HWND popup) {
        OnUI(popup, [&] {
            UIJobAccountingMolecule* group = Group();
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(WindowText(group->getNoteText()->getHwnd()), u"No accounting");
            EXPECT_TRUE(IsWindowVisible(group->getNoteText()->getHwnd()));
            EXPECT_FALSE(IsWindowVisible(group->getPromptLabel()->getHwnd()));
            EXPECT_FALSE(IsWindowVisible(group->getIdsLabel()->getHwnd()));
            // The group exists with "none" as well, and its fields are hidden, not left out. That
            // is why the switch to standard further down can show them in the same popup.
            for (UIEditMolecule* edit : Edits()) EXPECT_FALSE(IsWindowVisible(BoxOf(edit)));
        });
        int shownBoxes = 0;
        // GetWindow walks the popup's direct children, which is where the controls of the group
        // sit. Hidden combos are met as well, so visibility is tested together with the class
        // name.
        for (HWND child = GetWindow(popup, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            WCHAR name[32] = {};
            GetClassNameW(child, name, 32);
            if (IsWindowVisible(child) && std::u16string(name) == u"ComboBox") ++shownBoxes;
        }
        EXPECT_EQ(shownBoxes, 1) << "the system combo alone";
        // Going from none to standard in the open popup must turn the picture round: the note goes
        // and the prompt label comes.
        OnUI(popup, [&] { Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_Standard); });
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] {
            EXPECT_FALSE(IsWindowVisible(Group()->getNoteText()->getHwnd()));
            EXPECT_TRUE(IsWindowVisible(Group()->getPromptLabel()->getHwnd()));
        });
    });
    // The popup opened with "none" and was then switched to standard, so two requests are the
    // least to expect. More are allowed, as the number of refreshes is not fixed.
    EXPECT_GE(validations.Count(EVENT_DRIVER_UI_VALIDATE), 2) << "each refresh asks to validate";
}

TEST_F(UIJobAccountingMoleculeTest, MasksShowStarsAndClearTextAtOnce) {
    Offer(FeatureIds::kJobAccountingSystem,
          {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_Network});
    Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_Network);
    // The user id starts masked and the account id in clear, and the step below swaps the two.
    // Each mask is so seen both on and off, and one that acted on the wrong field would show.
    Option(FeatureIds::kZdrvDevAccountingMaskUserId, ValueIds::kZdrvDevAccountingMaskUserId_On);
    Play(952, [&](HWND popup) {
        std::vector<UIEditMolecule*> edits;
        OnUI(popup, [&] { edits = Edits(); });
        // Wyr has a single account field, unlike the three edits of Ot.
        ASSERT_EQ(edits.size(), 2u);
        HWND user = BoxOf(edits[0]), account = BoxOf(edits[1]);
        EXPECT_EQ(PasswordChar(user), u'*');
        EXPECT_EQ(PasswordChar(account), 0);
        // The system is network here too, where Ot allows 64: the limit depends on the variant as
        // well as on the system.
        EXPECT_EQ(Limit(user), 32) << "Wyr: 32 characters";
        // Both options change in one call on the popup's thread, and the boxes are read only once
        // it is idle again. The popup is not opened anew, so the boxes themselves have to change.
        OnUI(popup, [&] {
            Option(FeatureIds::kZdrvDevAccountingMaskUserId, ValueIds::kZdrvDevAccountingMaskUserId_Off);
            Option(FeatureIds::kZdrvDevAccountingMaskAccountId, ValueIds::kZdrvDevAccountingMaskAccountId_On);
        });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(PasswordChar(user), 0) << "off shows the id in clear at once";
        EXPECT_EQ(PasswordChar(account), u'*');
    });
}

TEST_F(UIJobAccountingMoleculeTest, OtWithoutTheFdiOptionMovesTheFieldsUp) {
    Offer(FeatureIds::kJobAccountingSystem,
          {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_Standard});
    Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_Standard);
    // Kept outside both popups, since the place from the first is compared with the place from the
    // second.
    POINT withoutUser{}, withoutSave{};
    int y = 0;
    Play(951, [&](HWND popup) {
        OnUI(popup, [&] {
            auto* ot = dynamic_cast<UIOtJobAccountingMolecule*>(Group());
            ASSERT_NE(ot, nullptr);
            // 593 is neither supported nor offered yet, so the group is built without the check
            // box.
            EXPECT_EQ(ot->getFdiCheck(), nullptr);
            y = ot->getY();
            withoutUser = At(Edits()[0]);
            withoutSave = At(ot->getChildren()[4]);  // the third check box
        });
    });
    // Measured from the top of the group and not of the popup, so moving the group on the page
    // does not break the check.
    EXPECT_EQ(withoutSave.y, y + 84);
    // Added while no popup is open; the next Play builds the group anew and finds the option.
    Support(593);
    Offer(593, {7642, 7643});
    POINT withUser{};
    Play(951, [&](HWND popup) {
        OnUI(popup, [&] {
            auto* ot = dynamic_cast<UIOtJobAccountingMolecule*>(Group());
            ASSERT_NE(ot, nullptr);
            EXPECT_NE(ot->getFdiCheck(), nullptr);
            withUser = At(Edits()[0]);
        });
    });
    // y grows downwards, so a positive difference means that the user id sits lower when the check
    // box is there.
    EXPECT_EQ(withUser.y - withoutUser.y, 18) << "the ids 18 units higher without the FDI check box";
}

TEST_F(UIJobAccountingMoleculeTest, FeLaysOutItsFieldsAndKeepsPasscodesHidden) {
    Offer(FeatureIds::kJobAccountingSystem,
          {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_AccountingFennicAll});
    Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_AccountingFennicAll);
    Option(FeatureIds::kZdrvDevAccountingMaskUserId, ValueIds::kZdrvDevAccountingMaskUserId_On);
    // With "never" the heading ends in 36020, "(now)"; the fixture's default of every job would
    // not give the text expected below.
    Option(FeatureIds::kZdrvDevAccountingPromptOption, ValueIds::kZdrvDevAccountingPromptOption_Never);
    features.GetStringFeature(Numbered(604)).SetValue(CZString(u"4711"));
    Play(953, [&](HWND popup) {
        UIFeJobAccountingMolecule* fe = nullptr;
        POINT group{}, user{}, account{}, passcode{}, billing{}, billingPasscode{}, option{};
        int userWidth = 0, accountWidth = 0, passcodeWidth = 0;
        OnUI(popup, [&] {
            fe = dynamic_cast<UIFeJobAccountingMolecule*>(Group());
            ASSERT_NE(fe, nullptr);
            // A fixed width of 200 makes the numbers below independent of the width in the page
            // file. Both calls come before any place is read, since the fields are laid out from
            // the width.
            fe->setSize(200, fe->getHeight());
            fe->place(fe->getX(), fe->getY(), 200);
            // The group's corner is the origin; the checks below use differences from it.
            group = At(fe);
            const std::vector<UIEditMolecule*> edits = Edits();
            // Five edits: the ids for user, account and billing, and two passcodes. The passcodes
            // are taken from their own getters, so their position in the list does not matter.
            ASSERT_EQ(edits.size(), 5u);
            user = At(edits[0]);
            account = At(edits[1]);
            billing = At(edits[2]);
            passcode = At(fe->getUserPasscodeEdit());
            billingPasscode = At(fe->getBillingPasscodeEdit());
            option = At(fe->getUserIdOptionButton());
            userWidth = edits[0]->getWidth();
            accountWidth = edits[1]->getWidth();
            passcodeWidth = fe->getUserPasscodeEdit()->getWidth();
            EXPECT_EQ(WindowText(fe->getIdsLabel()->getHwnd()), u"Ids (now)") << "never prompts";
        });
        // A failed ASSERT inside OnUI leaves only that lambda. The script has to check again
        // before it uses fe.
        ASSERT_NE(fe, nullptr);
        // Width 200: E = (1200 - 66) / 10 = 113, P = (600 - 33) / 10 = 56.
        EXPECT_EQ(userWidth, 113 - 16);
        EXPECT_EQ(accountWidth, 113);
        EXPECT_EQ(passcodeWidth, 56);
        EXPECT_EQ(user.x - group.x, 7);
        // The three rows are 25 units apart: 119, 144 and 169.
        EXPECT_EQ(user.y - group.y, 119);
        EXPECT_EQ(account.y - group.y, 144);
        EXPECT_EQ(billing.y - group.y, 169);
        // The passcode starts at 124. The full-width fields run from 7 to 7 + 113 = 120, which
        // leaves a gap of 4 units.
        EXPECT_EQ(passcode.x - group.x, 113 + 11);
        // The same y as the billing id above: a passcode shares the row of its id.
        EXPECT_EQ(billingPasscode.y - group.y, 169);
        EXPECT_EQ(option.x - group.x, 113 - 7);
        EXPECT_EQ(option.y - group.y, 128);
        HWND userBox = BoxOf(fe->getUserPasscodeEdit()), billingBox = BoxOf(fe->getBillingPasscodeEdit());
        EXPECT_EQ(PasswordChar(userBox), u'*') << "the user passcode is a password field";
        EXPECT_EQ(PasswordChar(billingBox), u'*') << "the billing passcode too";
        // Nothing is copied out of it.
        ASSERT_TRUE(OpenClipboard(nullptr));
        // Emptied first, so that any text found afterwards can only have come from the copy below.
        // The clipboard is closed again before WM_COPY, because the edit box has to open it
        // itself.
        EmptyClipboard();
        CloseClipboard();
        // 0 to -1 selects the whole text; WM_COPY copies the selection, so without one the check
        // would prove nothing.
        SendMessageW(userBox, EM_SETSEL, 0, -1);
        SendMessageW(userBox, WM_COPY, 0, 0);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr) << "the passcode stays off the clipboard";
        CloseClipboard();
        // The user id's mask has been on since the popup opened. Turning it off is the change that
        // could reach the passcode too, if both followed the same option.
        OnUI(popup,
             [&] { Option(FeatureIds::kZdrvDevAccountingMaskUserId, ValueIds::kZdrvDevAccountingMaskUserId_Off); });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(PasswordChar(userBox), u'*') << "the user id's mask does not unmask the passcode";
        kqguitest::CaptureState(popup, "fe");
    });
}

// The Fe user id follows its mask option whatever it reads, the lock
// button's text (321, "Guest" here) as well.
TEST_F(UIJobAccountingMoleculeTest, AnFeUserIdIsMaskedByItsOptionWhateverItReads) {
    Offer(FeatureIds::kJobAccountingSystem,
          {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_AccountingFennicAll});
    Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_AccountingFennicAll);
    // Two ids times both mask settings, and the expected character depends on the mask alone.
    // "Guest" is the text with a meaning of its own, "jsmith" an ordinary id.
    const struct {
        const char16_t* id;
        int mask;
        WCHAR shown;
    } cases[] = {
        {u"Guest", ValueIds::kZdrvDevAccountingMaskUserId_On, u'*'},
        {u"jsmith", ValueIds::kZdrvDevAccountingMaskUserId_On, u'*'},
        {u"Guest", ValueIds::kZdrvDevAccountingMaskUserId_Off, 0},
        {u"jsmith", ValueIds::kZdrvDevAccountingMaskUserId_Off, 0},
    };
    // Mask and id are written before Play, and each case opens a new popup. This covers the state
    // a box is created with, not a change in an open popup.
    for (const auto& c : cases) {
        Option(FeatureIds::kZdrvDevAccountingMaskUserId, c.mask);
        features.GetStringFeature(Numbered(FeatureIds::kZdrvJobAccountingUserId)).SetValue(CZString(c.id));
        Play(953, [&](HWND popup) {
            HWND box = nullptr;
            OnUI(popup, [&] { box = BoxOf(Edits().at(0)); });
            EXPECT_EQ(PasswordChar(box), c.shown) << kqtest::N(c.id) << " " << c.mask;
        });
    }
}

TEST_F(UIJobAccountingMoleculeTest, TheDumpWritesNoIdentifierOrPasscodeToTheDebugLog) {
    // Logging is switched on for all categories and sent to a file before the popup opens. The
    // search for the ids below means something only if the dump really is written.
    const std::u16string config = u"NextGenDebugConfig";
    debugtest::SetBool(config, u"MessagesEnabled", true);
    debugtest::SetBool(config, u"UseLogFile", true);
    debugtest::SetString(config, u"LogFileName", u"C:\\ui-dump.log");
    debugtest::SetString(config, u"IncludedMsgCategories", u"all");
    Offer(FeatureIds::kJobAccountingSystem,
          {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_AccountingFennicAll});
    Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_AccountingFennicAll);
    // Three distinct texts to search for, stored before the popup opens so that the group has them
    // when it is dumped.
    features.GetStringFeature(Numbered(FeatureIds::kZdrvJobAccountingUserId)).SetValue(CZString(u"jsmith"));
    features.GetStringFeature(Numbered(604)).SetValue(CZString(u"4711"));
    features.GetStringFeature(Numbered(606)).SetValue(CZString(u"B-0815"));
    Play(953, [&](HWND popup) { OnUI(popup, [&] { Group()->dump(); }); });
    // The popup is closed by now. The log's path on drive C: is found below drive_c in the test
    // machine's root.
    const std::string log = debugtest::ReadFileBytes(kqtest::MachineRoot() + "/drive_c/ui-dump.log");
    // Comes before the search: an empty or missing log would hold none of the three texts and let
    // the loop below pass for no reason.
    EXPECT_NE(log.find("job accounting at"), std::string::npos) << "the dump is written: " << log;
    for (const char* secret : {"jsmith", "4711", "B-0815"}) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(UIJobAccountingMoleculeTest, WyrLaysOutItsChecksAndFieldsAndTakesThirtyTwoCharacters) {
    Offer(FeatureIds::kJobAccountingSystem,
          {ValueIds::kJobAccountingSystem_None, ValueIds::kJobAccountingSystem_Network});
    // Starts with "none", where the fields are hidden, and still checks every child's place: the
    // layout does not depend on what is visible.
    Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_None);
    Play(952, [&](HWND popup) {
        UIJobAccountingMolecule* wyr = nullptr;
        std::vector<UIEditMolecule*> edits;
        std::vector<POINT> at;
        POINT group{};
        int height = 0;
        HWND maskUser = nullptr;
        OnUI(popup, [&] {
            wyr = dynamic_cast<UIWyrJobAccountingMolecule*>(Group());
            // Guards the uses of wyr inside this lambda; the script outside repeats the check,
            // because a failure here does not stop it.
            ASSERT_NE(wyr, nullptr);
            edits = Edits();
            group = At(wyr);
            height = wyr->getHeight();
            // Children in table order: system, prompt, save-ids, mask user, mask account, user id, account id.
            for (UIMolecule* child : wyr->getChildren()) at.push_back(At(child));
            // Index 3 is the user id's mask in the table order given above. The window is kept so
            // that the script can click on it later.
            maskUser = dynamic_cast<UICheckBoxMolecule*>(wyr->getChildren().at(3))->getBox()->getHwnd();
            EXPECT_TRUE(IsWindowVisible(wyr->getNoteText()->getHwnd())) << "none: the note";
        });
        ASSERT_NE(wyr, nullptr);
        ASSERT_EQ(edits.size(), 2u);
        ASSERT_EQ(at.size(), 7u);
        EXPECT_EQ(height, 199);
        // Offsets from the group's corner, in the order of the children and not from top to
        // bottom: save-ids is the third child, but at 83 it sits below the two masks at 58 and 70.
        const POINT expected[] = {{0, 0}, {7, 38}, {14, 83}, {14, 58}, {14, 70}, {7, 118}, {7, 145}};
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_EQ(at[i].x - group.x, expected[i].x) << "child " << i;
            EXPECT_EQ(at[i].y - group.y, expected[i].y) << "child " << i;
        }
        HWND user = BoxOf(edits[0]), account = BoxOf(edits[1]);
        // The hidden state is checked before the switch, so that the visible state after it is
        // known to come from the change of system.
        EXPECT_FALSE(IsWindowVisible(user)) << "none hides the fields";
        EXPECT_FALSE(IsWindowVisible(maskUser));
        OnUI(popup, [&] { Option(FeatureIds::kJobAccountingSystem, ValueIds::kJobAccountingSystem_Network); });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_TRUE(IsWindowVisible(user));
        EXPECT_TRUE(IsWindowVisible(maskUser));
        EXPECT_EQ(Limit(account), 32);
        // The click gives the box the focus before the typing starts.
        PlatformClick(user);
        // 26 letters, 10 digits and 4 capitals make 40 characters. The limit of 32 keeps the
        // letters and the first six digits.
        PlatformType(user, u"abcdefghijklmnopqrstuvwxyz0123456789ABCD");
        // Takes the focus away from the user id, so the text is checked after the field has been
        // left.
        PlatformClick(account);
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(WindowText(user), u"abcdefghijklmnopqrstuvwxyz012345") << "32 characters kept";
        // A real click and not a write to the option: it covers the way from the check box through
        // the option to the box's password character. The fixture started with this mask off.
        PlatformClick(maskUser);
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(PasswordChar(user), u'*') << "the user's click on the mask masks at once";
        kqguitest::CaptureState(popup, "wyr");
    });
    CZString typed;
    // Read after the popup has closed with OK. What arrives is the text cut to 32 characters, not
    // the 40 that were typed.
    features.GetStringFeature(Numbered(FeatureIds::kZdrvJobAccountingUserId)).GetValue(typed);
    EXPECT_EQ(kqtest::N(typed.c_str()), "abcdefghijklmnopqrstuvwxyz012345") << "the id reaches the job";
    // The click on the check box has to be in the setting as well, not just in the look of the
    // box.
    EXPECT_EQ(features.GetOptionFeature(Numbered(FeatureIds::kZdrvDevAccountingMaskUserId)).GetValue().GetValueEnum(),
              ValueIds::kZdrvDevAccountingMaskUserId_On);
}

}  // namespace

}  // namespace ui_job_accounting_molecule_test
