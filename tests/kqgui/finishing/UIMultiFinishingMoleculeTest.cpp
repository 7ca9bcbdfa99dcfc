// The multiple-finishing panel (type 51) in popup 216 of
// tests/fixtures/pages/multi-finishing.txt, on a live data model of a multi
// printer with the switch on: which radios show with which labels and what
// positions the panel fills in or forces after the choices (written on the
// UI thread as the child molecules write them); a forced position comes
// back once; the z-fold follows the positions.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>
#include "uicomponent/molecules/UIComboBoxMolecule.h"
#include "uicomponent/controls/UIControl.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "uicomponent/molecules/UIRadioButtonMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/finishing/UIMultiFinishingMolecule.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqgui/finishing/FinishingRulesTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_multi_finishing_molecule_test {

using namespace kqfinishingtest;
using kqguitest::FrameMolecule;

// Upper limit for each wait on a window or on an idle message queue.
constexpr DWORD kWait = 5000;
// The first six are the position features, the rest are values of the two set features, so the two
// groups must not be mixed in a call. The enumerators have an unnamed enum type, which is why
// std::make_pair needs an explicit int() around them.
enum : int {
    kOneStaple = FeatureIds::kZdrvUiFinshing_1Staple,
    kCentre = FeatureIds::kZdrvUiFinshingCenterStaple,
    kTwoStaples = FeatureIds::kZdrvUiFinshing_2Staples,
    kTwoHole = FeatureIds::kZdrvUiFinshing_2HolePunch,
    kThreeHole = FeatureIds::kZdrvUiFinshing_3HolePunch,
    kFourHole = FeatureIds::kZdrvUiFinshing_4HolePunch,
    kOne = ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1,
    kTwo = ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_2,
    kCentreSet = ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStapleCenter,
    kHoles2 = ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2,
    kHoles3 = ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_3,
    kHoles4 = ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_4,
};

// Narrows each character to char. WindowString narrows the same way, so label texts and resource
// texts stay comparable.
std::string Text(int number) {
    const CZString text = TextResourceLoader::LoadStringW(number);
    return std::string(text.c_str(), text.c_str() + text.GetLength());
}

std::string WindowString(HWND window) {
    // Texts longer than 255 characters are cut off here, while Text returns the whole resource
    // string.
    WCHAR text[256] = {};
    GetWindowTextW(window, text, 256);
    std::string out;
    for (const WCHAR* c = text; *c; ++c) out += static_cast<char>(*c);
    return out;
}

// A missing molecule, one without buttons and one whose first button is hidden all count as not
// shown. IsWindowVisible also looks at the parent windows, so this can be true only while the
// popup itself is on screen.
bool Visible(const UIRadioButtonMolecule* radio) {
    return radio != nullptr && !radio->getRadios().empty() && IsWindowVisible(radio->getRadios()[0]->getHwnd());
}

// Counts the current-settings changes of the position features.
class PositionWrites : public IObserver {
public:
    // Registers once for each of the six position features, on the current settings only. Writes
    // to the set features or to the z-fold are not counted.
    explicit PositionWrites(FeatureServices& services) : m_services(services) {
        for (int feature : {kOneStaple, kCentre, kTwoStaples, kTwoHole, kThreeHole, kFourHole})
            m_services.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), Job(feature),
                                        26017);
    }
    // Changes arrive bundled, so one call can raise the count by more than one. A notification
    // that is not a bundle, and entries that are not feature changes, leave it alone.
    void ProcessNotification(const INotification& notification, unsigned) override {
        const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
        if (bundle == nullptr) return;
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();)
            if (dynamic_cast<const FeatureChangeNotification*>(&it.GetNext()) != nullptr) ++count;
    }
    int count = 0;

private:
    FeatureServices& m_services;
};

// One live popup on its own data model. Play opens it and runs the script on a second thread;
// while it is open, Panel gives access to the molecule, and OnUI and Write carry work over to the
// UI thread that owns it.
class MultiFinishingPopup {
public:
    // The finishing UI features are declared but not offered, so only the
    // rows every multi printer gets act beside the panel.
    explicit MultiFinishingPopup(std::set<int> undeclared = {})
        : model(Kind::Multi, {317, 318, 319, 320, 321, 322, 323, 324, 326, 327, 328,
                              329, 802, 407, 408, 409, 410, 411, 412, 413, 761},
                std::move(undeclared)) {
        // Set before any popup is opened, so the panel finds the multi switch on when it is
        // created.
        model.SetBool(FeatureIds::kZdrvUiFinshingMultiFlag, true);
    }

    // Opens popup id, runs act on the scripted user's thread, confirms.
    void Play(DialogId id, const std::function<void(HWND)>& act) {
        std::unique_ptr<UIContainerData> popup = root.UIRecordRoot::makePopup(id);
        ASSERT_TRUE(popup) << id;
        // The last molecule of the first column is the fixture's frame molecule. Its hook has to
        // be in place before the launch, since it is the only source of the container that Panel
        // needs.
        kqguitest::FrameBehaviourOf(*popup->getColumns().at(0)->getMolecules().back()).onInitialize =
            [this](FrameMolecule& frameMolecule) { container = frameMolecule.container(); };
        // The launch below returns only after the dialog is closed, so the script must already be
        // running on its own thread to find the window and confirm it.
        PlatformScriptedUser user([&] {
            CZString title;
            title.Format(u"Numbers %d", id);
            // #32770 is the window class of standard Windows dialogs. The title holds the popup
            // id, for example "Numbers 216", so the script waits for the popup it opened.
            HWND window = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kWait);
            ASSERT_NE(window, nullptr) << id;
            // Lets the popup finish its start-up messages before the script touches it.
            PlatformWaitForIdle(window, kWait);
            act(window);
            // Posted, not sent, so the script thread does not have to wait while the dialog
            // closes. IDOK has the same effect as pressing the OK button.
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(frame.launcher.launchDialog(id, model.Services().GetFeatures(), nullptr, false));
        EXPECT_EQ(user.Finish(), "");
        // The container belongs to the closed popup. Clearing the pointer makes a later call to
        // Panel throw instead of reaching a dead object.
        container = nullptr;
    }
    // Callers capture locals by reference and read the results straight afterwards, so they depend
    // on the work being finished when this returns.
    static void OnUI(HWND popup, const std::function<void()>& work) { FrameMolecule::OnUIThread(popup, work); }
    UIMultiFinishingMolecule& Panel() {
        auto* panel = container != nullptr ? dynamic_cast<UIMultiFinishingMolecule*>(container->getMolecules().at(0))
                                           : nullptr;
        // Throws because a gtest ASSERT can only be used in functions that return void, and this
        // one must return a reference.
        if (panel == nullptr) throw std::logic_error("no panel");
        return *panel;
    }
    // A choice as the child molecule of feature writes it: one committed
    // transaction on the UI thread.
    void Write(HWND popup, int feature, int value) {
        OnUI(popup, [&] { model.SetOption(feature, value); });
        // The panel fills in positions and switches radios in response to the choice. Waiting for
        // idle lets that settle before the next choice or check. A failed assertion leaves only
        // this function, not the calling script.
        ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
    }

    // The order matters: frame is built from the services of model, so model must be declared
    // first and is destroyed last.
    FinishingModel model;
    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"multi-finishing"};
    kqguitest::Frame frame{model.Services()};
    // Not owned, and set only while Play has a popup open.
    UIMoleculeContainer* container = nullptr;
};

// What the panel displays at one moment, used both for the expected picture in the case table and
// for the one read from the windows.
struct Shown {
    std::set<int> radios;                  // main radios
    // The index says which of a feature's four partner radios is visible, from 0 to 3; {0, -1}
    // means that none is.
    std::pair<int, int> partner{0, -1};    // (feature, index), or none
    std::map<int, std::string> labels;     // of shown main radios
    bool operator==(const Shown& other) const {
        return radios == other.radios && partner == other.partner && labels == other.labels;
    }
};

// Reads real window state, not the panel's own bookkeeping, so it has to run on the UI thread
// while the popup is open.
Shown ShownOf(UIMultiFinishingMolecule& panel) {
    Shown shown;
    for (int feature : {kOneStaple, kCentre, kTwoStaples, kTwoHole, kThreeHole, kFourHole}) {
        UIRadioButtonMolecule* radio = panel.getMainRadio(feature);
        // Labels of hidden radios are left out, so a text that remains on a hidden radio does not
        // affect the comparison.
        if (!Visible(radio)) continue;
        shown.radios.insert(feature);
        shown.labels[feature] = radio->getLabel() ? WindowString(radio->getLabel()->getHwnd()) : "";
    }
    // The centre staple and the two-staple feature are not asked, as only these four are looked up
    // as partners.
    for (int feature : {kOneStaple, kTwoHole, kThreeHole, kFourHole})
        for (int index = 0; index < 4; ++index)
            if (Visible(panel.getPartnerRadio(feature, index))) shown.partner = {feature, index};
    return shown;
}

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    out << "radios";
    // Uses at(), which throws for a radio without a label entry, so every feature in radios needs
    // one in labels too.
    for (int feature : shown.radios) out << " " << feature << " '" << shown.labels.at(feature) << "'";
    return out << ", partner " << shown.partner.first << "/" << shown.partner.second;
}

TEST(UIMultiFinishingMoleculeTest, TheChoicesShowTheirRadiosAndKeepThePositionsTogether) {
    // The first text labels a main radio that stands alone, the second a staple radio with a punch
    // partner, the third a punch radio with a staple partner.
    const std::string position = Text(10200), staplePartner = Text(10201), punchPartner = Text(40369);
    // The set chosen first leads: active is 1 for staples and 2 for punches, and the other set
    // shows up only as a partner radio. One staple followed by 3 holes gives active 1 with partner
    // {kThreeHole, 0}, while 2 holes followed by one staple gives active 2 with partner
    // {kOneStaple, 0}. Clearing the staple set hands the lead to the punch and removes the
    // partner. Two staples keep the lead over a punch but show no partner.
    const struct Case {
        const char* name;
        std::vector<std::pair<int, int>> choices;  // combo choices in order
        int active;
        Shown shown;
        std::map<int, int> values;
    } cases[] = {
        {"one-staple",
         {{FeatureIds::kZdrvUiFinshingMultiStaple, kOne}},
         1,
         {{kOneStaple}, {0, -1}, {{kOneStaple, position}}},
         {{kOneStaple, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20}}},
        {"one-staple-then-3-holes",
         {{FeatureIds::kZdrvUiFinshingMultiStaple, kOne}, {FeatureIds::kZdrvUiFinshingMultiPunch, kHoles3}},
         1,
         {{kOneStaple}, {kThreeHole, 0}, {{kOneStaple, staplePartner}}},
         {{kOneStaple, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20},
          {kThreeHole, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93}}},
        {"2-holes-then-one-staple",
         {{FeatureIds::kZdrvUiFinshingMultiPunch, kHoles2}, {FeatureIds::kZdrvUiFinshingMultiStaple, kOne}},
         2,
         {{kTwoHole}, {kOneStaple, 0}, {{kTwoHole, punchPartner}}},
         {{kTwoHole, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93},
          {kOneStaple, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20}}},
        {"staple-set-cleared",
         {{FeatureIds::kZdrvUiFinshingMultiStaple, kOne},
          {FeatureIds::kZdrvUiFinshingMultiPunch, kHoles2},
          {FeatureIds::kZdrvUiFinshingMultiStaple, ValueIds::kAny_Unspecified}},
         2,
         {{kTwoHole}, {0, -1}, {{kTwoHole, position}}},
         {}},
        {"two-staples-with-a-punch",
         {{FeatureIds::kZdrvUiFinshingMultiStaple, kTwo}, {FeatureIds::kZdrvUiFinshingMultiPunch, kHoles3}},
         1,
         {{kTwoStaples}, {0, -1}, {{kTwoStaples, position}}},
         {{kTwoStaples, ValueIds::kZdrvUiFinshing_2Staples_Zdrv_28}}},
        {"centre-staple",
         {{FeatureIds::kZdrvUiFinshingMultiStaple, kCentreSet}},
         1,
         {{kCentre}, {0, -1}, {{kCentre, position}}},
         {{kCentre, 8027}}},
        {"4-holes-alone",
         {{FeatureIds::kZdrvUiFinshingMultiPunch, kHoles4}},
         2,
         {{kFourHole}, {0, -1}, {{kFourHole, position}}},
         {{kFourHole, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new popup and model for each case, because the leading set depends on everything
        // chosen before.
        MultiFinishingPopup popup;
        popup.Play(216, [&](HWND window) {
            // Each choice is its own transaction and settles before the next one, so the panel
            // sees them in the order of the table.
            for (const auto& choice : c.choices) popup.Write(window, choice.first, choice.second);
            MultiFinishingPopup::OnUI(window, [&] {
                UIMultiFinishingMolecule& panel = popup.Panel();
                EXPECT_EQ(panel.getActiveSet(), c.active);
                EXPECT_EQ(ShownOf(panel), c.shown) << ShownOf(panel);
                // Only the listed features are checked. The cleared staple set lists none, and two
                // staples with a punch says nothing about the punch position.
                for (const auto& value : c.values)
                    EXPECT_EQ(popup.model.Option(value.first), value.second) << value.first;
            });
            kqguitest::CaptureState(window, c.name);
        });
    }
}

// Starts from the staple at zdrv-20 with the 2-hole punch as its partner, then moves the staple so
// that the punch position no longer fits.
TEST(UIMultiFinishingMoleculeTest, APunchPositionThatDoesNotFitTheStapleIsForcedOnce) {
    MultiFinishingPopup popup;
    popup.Play(216, [&](HWND window) {
        popup.Write(window, FeatureIds::kZdrvUiFinshingMultiStaple, kOne);
        popup.Write(window, FeatureIds::kZdrvUiFinshingMultiPunch, kHoles2);
        // The staple moves to zdrv-23: the 2-hole punch goes to its forced zdrv-95.
        MultiFinishingPopup::OnUI(
            window, [&] { popup.model.SetOption(kOneStaple, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_23); });
        // The forced punch position is written in answer to the staple change, so it is read only
        // once the popup is idle again.
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        MultiFinishingPopup::OnUI(window, [&] {
            EXPECT_EQ(popup.model.Option(kTwoHole), ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95);
            // The partner radio has moved from index 0, where the default position puts it, to
            // index 3. The int() keeps the pair from being deduced with the enum type.
            EXPECT_EQ(ShownOf(popup.Panel()).partner, std::make_pair(int(kTwoHole), 3));
            // Created after the forced write has happened, so it counts only what the refresh
            // below writes.
            PositionWrites writes(popup.model.Services());
            popup.Panel().refresh();
            // A refresh with fitting positions must write nothing; a write on each refresh would
            // send out a new change every time although nothing had changed.
            EXPECT_EQ(writes.count, 0) << "the positions are consistent now";
        });
        kqguitest::CaptureState(window, "forced-punch");
    });
}

// The z-fold value is derived from the staple position: zdrv-20 gives zdrv-1008, and moving the
// staple to zdrv-23 gives zdrv-1011.
TEST(UIMultiFinishingMoleculeTest, TheMultiZFoldFollowsThePositions) {
    MultiFinishingPopup popup;
    popup.Play(216, [&](HWND window) {
        popup.Write(window, FeatureIds::kZdrvUiFinshingMultiStaple, kOne);
        popup.Write(window, FeatureIds::kZdrvUiFinshingMultiZFold,
                    ValueIds::kZdrvUiFinshingMultiZFold_ZdrvMultiZFoldOn);
        MultiFinishingPopup::OnUI(window, [&] {
            EXPECT_TRUE(
                IsWindowVisible(dynamic_cast<UIControl*>(
                                    popup.Panel().getCombo(FeatureIds::kZdrvUiFinshingMultiZFold)->getListControl())
                                    ->getHwnd()));
            EXPECT_EQ(popup.model.Option(FeatureIds::kZdrvUiFinshingZFold), ValueIds::kZdrvUiFinshingZFold_Zdrv_1008)
                << "zdrv-20 with no right-side punch";
            // No idle wait follows, so the z-fold must already have its new value when SetOption
            // returns.
            popup.model.SetOption(kOneStaple, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_23);
            EXPECT_EQ(popup.model.Option(FeatureIds::kZdrvUiFinshingZFold), ValueIds::kZdrvUiFinshingZFold_Zdrv_1011);
        });
        kqguitest::CaptureState(window, "z-fold");
    });
}

// Covers two ways to be without the combo box: the feature is not declared in the model, or the
// page does not contain the control.
TEST(UIMultiFinishingMoleculeTest, WithoutTheMultiZFoldItsComboHidesAndTheZFoldIsNotWritten) {
    MultiFinishingPopup popup({FeatureIds::kZdrvUiFinshingMultiZFold});
    popup.Play(216, [&](HWND window) {
        popup.Write(window, FeatureIds::kZdrvUiFinshingMultiStaple, kOne);
        MultiFinishingPopup::OnUI(window, [&] {
            // The combo box of an unsupported feature is not made, or hidden.
            if (UIComboBoxMolecule* combo = popup.Panel().getCombo(FeatureIds::kZdrvUiFinshingMultiZFold)) {
                EXPECT_FALSE(IsWindowVisible(dynamic_cast<UIControl*>(combo->getListControl())->getHwnd()));
            }
            // The same staple move that gives zdrv-1011 when the feature is declared; here the
            // z-fold must stay unspecified.
            popup.model.SetOption(kOneStaple, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_23);
            EXPECT_EQ(popup.model.Option(FeatureIds::kZdrvUiFinshingZFold), ValueIds::kAny_Unspecified);
        });
        kqguitest::CaptureState(window, "no-z-fold");
    });
    // The panel without its z-fold combo box.
    MultiFinishingPopup other;
    // In this popup the feature is declared as usual and only the control is absent, so getCombo
    // has to return null and the punch choice must still show its radio.
    other.Play(2160, [&](HWND window) {
        other.Write(window, FeatureIds::kZdrvUiFinshingMultiPunch, kHoles3);
        MultiFinishingPopup::OnUI(window, [&] {
            EXPECT_EQ(other.Panel().getCombo(FeatureIds::kZdrvUiFinshingMultiZFold), nullptr);
            EXPECT_EQ(ShownOf(other.Panel()).radios, std::set<int>{kThreeHole});
        });
    });
}

// The combo boxes as the user works them: with no set stored they show
// their unspecified entries, not the first set the read fills in, and a
// set equal to that filled-in value is stored when chosen.
TEST(UIMultiFinishingMoleculeTest, TheSetsAreChosenThroughTheirComboBoxes) {
    MultiFinishingPopup popup;
    popup.Play(216, [&](HWND window) {
        // The handles are fetched on the UI thread, but the script thread uses them afterwards to
        // work the boxes as a user would.
        HWND staples = nullptr, punches = nullptr;
        MultiFinishingPopup::OnUI(window, [&] {
            staples = dynamic_cast<UIControl*>(
                          popup.Panel().getCombo(FeatureIds::kZdrvUiFinshingMultiStaple)->getListControl())
                          ->getHwnd();
            punches = dynamic_cast<UIControl*>(
                          popup.Panel().getCombo(FeatureIds::kZdrvUiFinshingMultiPunch)->getListControl())
                          ->getHwnd();
        });
        EXPECT_EQ(kqguitest::EntriesOf(staples),
                  (std::vector<std::string>{"None", "One staple", "Two staples", "Centre staple"}));
        // Entry 0 is the unspecified one, "None" for the staples. Any other selection here would
        // show a set that nobody has stored.
        EXPECT_EQ(kqguitest::SelectionOf(staples), 0);
        EXPECT_EQ(kqguitest::SelectionOf(punches), 0);
        kqguitest::CaptureState(window, "nothing-chosen");
        // kOne is the critical choice, since it equals the value the read fills in: it must be
        // stored even though the model seems to hold it already. The entry is looked up by value,
        // so the script does not depend on its place in the list.
        ASSERT_TRUE(PlatformChooseItem(staples, kqguitest::EntryOfValue(staples, kOne)));
        // The staple choice must settle before the punch is chosen, so that the staple set is the
        // first one, as in the one-staple-then-3-holes case.
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        ASSERT_TRUE(PlatformChooseItem(punches, kqguitest::EntryOfValue(punches, kHoles3)));
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        MultiFinishingPopup::OnUI(window, [&] {
            EXPECT_EQ(popup.model.Option(FeatureIds::kZdrvUiFinshingMultiStaple), kOne);
            EXPECT_EQ(popup.model.Option(FeatureIds::kZdrvUiFinshingMultiPunch), kHoles3);
            // The positions follow from the chosen sets just as they do when the sets are written
            // directly to the model: zdrv-20 for the staple and zdrv-93 for the punch.
            EXPECT_EQ(popup.model.Option(kOneStaple), ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20);
            EXPECT_EQ(popup.model.Option(kThreeHole), ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93);
        });
        kqguitest::CaptureState(window, "chosen-in-the-combo-boxes");
    });
}

}  // namespace ui_multi_finishing_molecule_test
