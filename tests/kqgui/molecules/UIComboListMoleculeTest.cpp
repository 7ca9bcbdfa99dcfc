// The combo-box and list-box molecules on the popups of
// tests/fixtures/pages/pick-one.txt, played by the scripted user: the
// entries the definitions, the capability and the value give; the
// user-defined entry; disabled entries under the arrow keys and from the
// open list; sizes and availability; one rebuild for a bundle.
#include <gtest/gtest.h>

#include "uicomponent/molecules/UIComboBoxMolecule.h"
#include "uicomponent/molecules/UIListBoxMolecule.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"

namespace ui_combo_list_molecule_test {

namespace {

using kqguitest::EntriesOf;
using kqguitest::SelectionOf;
using Entries = std::vector<std::string>;

class UIComboListMoleculeTest : public kqguitest::PickOneTest {};

// A window procedure is a plain function and cannot capture, so the procedure it replaces and its
// two counters live outside the test.
WNDPROC g_previousComboProc = nullptr;
int g_resets = 0;
int g_selections = 0;
// Counts the two messages that empty the list and select an entry, then hands every message on to
// the previous procedure, so the combo box behaves as usual while it is being counted.
LRESULT CALLBACK CountingComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CB_RESETCONTENT) ++g_resets;
    if (message == CB_SETCURSEL) ++g_selections;
    return CallWindowProcW(g_previousComboProc, window, message, wParam, lParam);
}

// Each case offers values, sets one and opens its popup. The entries must match in text and order,
// and the selection is a zero-based index into them: in popup 820 one-sided stands after None and
// so has index 1.
TEST_F(UIComboListMoleculeTest, TheEntriesFollowTheDefinitionsTheCapabilityAndTheValue) {
    struct Case {
        DialogId popup;
        std::initializer_list<int> offered;
        bool userDefinable;
        int value;
        Entries entries;
        int selected;
    };
    const Case cases[] = {
        // The unspecified entry first (the capability is not required), A current.
        {820, {kOneSided, kLongEdge}, false, kOneSided, {"None", "One-sided", "Long edge"}, 1},
        // Add-missing appends the offered value without an option after B.
        {821, {kOneSided, kLongEdge, kShortEdge}, false, kOneSided,
         {"None", "One-sided", "Long edge", "two-sided-short-edge"}, 1},
        // A value no entry has: the user-defined entry, shown last, is selected.
        {822, {kOneSided, kLongEdge, kShortEdge}, true, kShortEdge, {"One-sided", "Long edge", "Custom"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        features.Offer(kSides, c.offered);
        // Just the last case turns this on. The loop does not take the capability back, so a case
        // added after it has to allow for that.
        if (c.userDefinable) {
            features.GetCapabilitiesRef().AddUserDefinableFeature(FeatureIdWithContext(),
                                                                  kqguitest::Numbered(kSides).GetFeatureId(), true);
        }
        features.Set(kSides, c.value);
        Play(c.popup, [&](HWND popup) {
            HWND combo = Find(popup, u"ComboBox");
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(EntriesOf(combo), c.entries);
            EXPECT_EQ(SelectionOf(combo), c.selected);
            kqguitest::CaptureState(popup, "popup-" + std::to_string(c.popup));
        });
        // Showing a popup must not write. This matters most for popup 822, where Custom is
        // selected while the feature still holds the short edge.
        EXPECT_EQ(features.Get(kSides), c.value);
    }
}

// Choosing the entry opens popup 829, which is cancelled. The feature must keep long edge, and the
// combo box must go back from the custom entry to the entry of that value.
TEST_F(UIComboListMoleculeTest, TheUserDefinedEntryWritesNothingRunsItsActionAndShowsTheValueAgain) {
    features.Offer(kSides, {kOneSided, kLongEdge});
    features.GetCapabilitiesRef().AddUserDefinableFeature(FeatureIdWithContext(),
                                                          kqguitest::Numbered(kSides).GetFeatureId(), true);
    features.Set(kSides, kLongEdge);
    bool opened = false;
    Play(823, [&](HWND popup) {
        HWND combo = Find(popup, u"ComboBox");
        ASSERT_EQ(EntriesOf(combo), (Entries{"One-sided", "Long edge", "Custom..."}));
        // A second scripted user has to be at work before the entry is chosen, because the outer
        // script is busy with the choice while the new popup waits for an answer.
        PlatformScriptedUser inner([&] {
            HWND action = PlatformWaitForWindow(nullptr, u"#32770", u"Popup 829", -1, kWait);
            // The result is kept in a variable of the test, so that a popup that did not appear
            // fails the check after Play and not just the inner script.
            opened = action != nullptr;
            if (action != nullptr) {
                PlatformWaitForIdle(action, kWait);
                PostMessageW(action, WM_COMMAND, IDCANCEL, 0);
            }
        });
        ASSERT_TRUE(PlatformChooseItem(combo, 2));
        // Finish ends the inner script before the outer one goes on, and an empty result means
        // that it reported nothing.
        EXPECT_EQ(inner.Finish(), "");
        ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
        // Index 1 is long edge: this popup has no None entry, so one-sided is 0 and the custom
        // entry just chosen was 2.
        EXPECT_EQ(SelectionOf(combo), 1);
        // While the popup is open the feature is read on the popup's thread. The check after Play
        // reads it again once the popup has closed.
        OnUIThread(popup, [&] { EXPECT_EQ(features.Get(kSides), kLongEdge); });
        kqguitest::CaptureState(popup, "after-custom");
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(features.Get(kSides), kLongEdge);
}

TEST_F(UIComboListMoleculeTest, ArrowKeysSkipDisabledEntriesAndRunningOffTheEndRestoresTheValue) {
    // The state belongs to the option value and not to a popup, so long edge is disabled in both
    // cases below.
    features.states.options.insert_or_assign(kLongEdge, kqguitest::PickOneStates::Disabled());
    struct Case {
        DialogId popup;
        std::initializer_list<int> offered;
        int selected;
        int value;
    };
    // A, B (disabled), C: Down from A selects C; A, B (disabled, last): A stays.
    const Case cases[] = {{824, {kOneSided, kLongEdge, kShortEdge}, 2, kShortEdge},
                          {825, {kOneSided, kLongEdge}, 0, kOneSided}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        features.Offer(kSides, c.offered);
        features.Set(kSides, kOneSided);
        Play(c.popup, [&](HWND popup) {
            HWND combo = Find(popup, u"ComboBox");
            // The popups have no None entry, so one-sided has index 0 and the key starts from the
            // top of the list.
            ASSERT_EQ(SelectionOf(combo), 0);
            SetForegroundWindow(popup);
            // SetFocus works on windows of the calling thread, so it runs on the popup's thread.
            // Without the focus the key press would not reach the combo box.
            OnUIThread(popup, [&] { SetFocus(combo); });
            ASSERT_TRUE(PlatformPressKey(combo, VK_DOWN));
            ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
            // In popup 824 Down passes the disabled index 1 and lands on 2, the short edge. In
            // popup 825 nothing follows index 1, so the selection stays at 0 and the value remains
            // one-sided.
            EXPECT_EQ(SelectionOf(combo), c.selected);
            OnUIThread(popup, [&] { EXPECT_EQ(features.Get(kSides), c.value); });
            kqguitest::CaptureState(popup, "after-down-" + std::to_string(c.popup));
        });
        EXPECT_EQ(features.Get(kSides), c.value);
    }
}

TEST_F(UIComboListMoleculeTest, ADisabledEntryChosenWithTheMouseRestoresTheValueAndAnEnabledOneIsWritten) {
    features.states.options.insert_or_assign(kLongEdge, kqguitest::PickOneStates::Disabled());
    features.Offer(kSides, {kOneSided, kLongEdge, kShortEdge});
    // Popup 824 holds the combo box and 826 the list box. Both show the same three options and
    // must give the same results.
    for (DialogId id : {824, 826}) {
        SCOPED_TRACE(id);
        // The first pass ends with short edge written, so the value is put back before the next
        // control is played.
        features.Set(kSides, kOneSided);
        Play(id, [&](HWND popup) {
            HWND list = Find(popup, id == 824 ? u"ComboBox" : u"ListBox");
            ASSERT_NE(list, nullptr);
            // Index 1 is the disabled long edge. A choice made in the list can land on it, unlike
            // the arrow key, so the molecule has to put the selection back to 0 and write nothing.
            ASSERT_TRUE(PlatformChooseItem(list, 1));
            ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
            EXPECT_EQ(SelectionOf(list), 0);
            OnUIThread(popup, [&] { EXPECT_EQ(features.Get(kSides), kOneSided); });
            kqguitest::CaptureState(popup, "disabled-chosen-" + std::to_string(id));
            // The same control then takes an enabled entry, which shows that the refused choice
            // did not leave it blocked.
            ASSERT_TRUE(PlatformChooseItem(list, 2));
            ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
            EXPECT_EQ(SelectionOf(list), 2);
            OnUIThread(popup, [&] { EXPECT_EQ(features.Get(kSides), kShortEdge); });
            kqguitest::CaptureState(popup, "enabled-chosen-" + std::to_string(id));
        });
        EXPECT_EQ(features.Get(kSides), kShortEdge);
    }
}

TEST_F(UIComboListMoleculeTest, HeightsAndAvailability) {
    features.Offer(kSides, {kOneSided, kLongEdge});
    // Popup 827 supplies three combo boxes that differ in how they react to states. Make is called
    // anew for each check, so a molecule is built under the states and offers in force at that
    // moment.
    std::unique_ptr<UIContainerData> combos = Definitions(827);
    std::unique_ptr<UIContainerData> labelled = Definitions(820);
    std::unique_ptr<UIContainerData> list = Definitions(826);
    EXPECT_EQ(Make<UIComboBoxMolecule>(*combos, 0)->getHeight(), 30);  // the picture
    EXPECT_TRUE(Make<UIComboBoxMolecule>(*combos, 0)->hasSideImage());
    // The labelled combo box needs 21 units, 9 more than the 12 of the plain one below.
    EXPECT_EQ(Make<UIComboBoxMolecule>(*labelled, 0)->getHeight(), 21);
    EXPECT_EQ(Make<UIComboBoxMolecule>(*combos, 1)->getHeight(), 12);
    EXPECT_EQ(Make<UIListBoxMolecule>(*list, 0)->getHeight(), 49);

    // Offered, shown and two values: all kept.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Make<UIComboBoxMolecule>(*combos, i)->getAvailability(), 1) << i;
    // Hidden: only the molecule that honours the hidden state goes.
    features.states.feature = kqguitest::PickOneStates::Hidden();
    // The second combo box honours the hidden state and reports 0, while the first one, under the
    // same state, still reports 1.
    EXPECT_EQ(Make<UIComboBoxMolecule>(*combos, 1)->getAvailability(), 0);
    EXPECT_EQ(Make<UIComboBoxMolecule>(*combos, 0)->getAvailability(), 1);
    features.states.feature = kqguitest::PickOneStates::Enabled();
    // A single value: only the molecule that asks goes.
    features.Offer(kSides, {kOneSided});
    // The third combo box gives way when there is nothing to choose between; the first stays with
    // its single value.
    EXPECT_EQ(Make<UIComboBoxMolecule>(*combos, 2)->getAvailability(), 0);
    EXPECT_EQ(Make<UIComboBoxMolecule>(*combos, 0)->getAvailability(), 1);
    // Unsupported: every one goes.
    features.supported.clear();
    EXPECT_EQ(Make<UIComboBoxMolecule>(*combos, 0)->getAvailability(), 0);
    EXPECT_EQ(Make<UIListBoxMolecule>(*list, 0)->getAvailability(), 0);
}

TEST_F(UIComboListMoleculeTest, TheSettingsAreTheFeatureAndTheDialogsOfOfferedOptions) {
    features.Offer(kSides, {kOneSided, kLongEdge});  // short edge, whose option opens 79, is not offered
    std::unique_ptr<UIContainerData> popup = Definitions(828);
    std::unique_ptr<UIComboBoxMolecule> combo = Make<UIComboBoxMolecule>(*popup, 0);
    SetOfSettingIds settings;
    std::set<DialogId> dialogs, sheets;
    // Fills three sets in one call: the settings the molecule works on, the dialogs and the sheets
    // its options open.
    combo->collectSettingIds(settings, dialogs, sheets);
    EXPECT_TRUE(settings.Contains(kqguitest::Numbered(kSides)));
    // The whole set is compared, so an extra id such as 79 from the option that is not offered
    // would fail the test too.
    EXPECT_EQ(dialogs, (std::set<DialogId>{78}));
    EXPECT_EQ(sheets, (std::set<DialogId>{77}));
}

// The offer and the value change together. Handled one by one they would cost a rebuild and a
// separate selection; as a bundle they must come to one of each.
TEST_F(UIComboListMoleculeTest, OfferedValuesAndTheValueChangedInOneBundleRebuildOnce) {
    features.Offer(kSides, {kOneSided, kLongEdge});
    features.Set(kSides, kOneSided);
    Play(820, [&](HWND popup) {
        HWND combo = Find(popup, u"ComboBox");
        ASSERT_EQ(EntriesOf(combo), (Entries{"None", "One-sided", "Long edge"}));
        // The counting procedure is put in and taken out within one call on the popup's thread, so
        // no other work of that thread gets between. The rebuild has to happen before the call
        // ends to be counted at all.
        OnUIThread(popup, [&] {
            // Counts what the molecule asks of its combo box.
            g_previousComboProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingComboProc)));
            // Between the begin and the end of the mass set the old value is no longer offered
            // while the new one is not yet set. The bundle keeps the molecule from rebuilding on
            // that half-changed state.
            features.BeginMassSet();
            features.GetCapabilitiesRef().SetSupportedValues(
                kqguitest::Numbered(kSides), {ValueId(static_cast<DataModelIds::tagValueEnum>(kLongEdge))}, false);
            features.Set(kSides, kLongEdge);
            features.EndMassSet();
            SetWindowLongPtrW(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousComboProc));
        });
        ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
        // One rebuild, which selects the value: no separate value step.
        EXPECT_EQ(g_resets, 1);
        EXPECT_EQ(g_selections, 1);
        // One-sided is gone, None stays because the feature is still not required, and long edge
        // moves up from index 2 to 1.
        EXPECT_EQ(EntriesOf(combo), (Entries{"None", "Long edge"}));
        EXPECT_EQ(SelectionOf(combo), 1);
        kqguitest::CaptureState(popup, "rebuilt");
    });
}

}  // namespace

namespace {

// The state of the whole feature varies from case to case, while long edge carries its restriction
// message in all of them. The marker and the info button must therefore be there even when the
// control is disabled.
TEST_F(UIComboListMoleculeTest, TheInterpretedStateDisablesClearsAndMarksRestrictedEntries) {
    using kqguitest::PickOneStates;
    features.Offer(kSides, {kOneSided, kLongEdge});
    features.Set(kSides, kOneSided);
    struct Case {
        const char* name;
        InterpretedState feature;
        bool enabled, cleared;
    };
    const Case cases[] = {
        {"enabled", PickOneStates::Enabled(), true, false},
        {"disabled", PickOneStates::Disabled(), false, false},
        {"cleared", InterpretedState(true, true, false, CZString(), CZString(), 0), false, true},
        {"restricted", PickOneStates::Messages(u"", u"Not with stapling"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features.states.feature = c.feature;
        features.states.options.insert_or_assign(kLongEdge, PickOneStates::Messages(u"", u"Not with stapling"));
        Play(820, [&](HWND popup) {
            HWND combo = Find(popup, u"ComboBox");
            // IsWindowEnabled returns a BOOL in which any nonzero value means enabled, so it is
            // compared with FALSE before it meets a bool.
            EXPECT_EQ(IsWindowEnabled(combo) != FALSE, c.enabled);
            OnUIThread(popup, [&] {
                auto* molecule = MoleculeOf<UIComboBoxMolecule>(0);
                EXPECT_EQ(molecule->getListControl()->getClearOnDisable(), c.cleared);
                // The restricted option draws the marker; the info button stands by the label.
                DRAWITEMSTRUCT item{};
                // The image is asked for with nothing but the item data filled in. Index 2 is the
                // restricted long edge and gets an image; index 1 is one-sided, which has no
                // message and gets none.
                item.itemData = reinterpret_cast<ULONG_PTR>(molecule->getListControl()->getItemData(2));
                EXPECT_NE(molecule->getItemImage(&item), nullptr);
                item.itemData = reinterpret_cast<ULONG_PTR>(molecule->getListControl()->getItemData(1));
                EXPECT_EQ(molecule->getItemImage(&item), nullptr);
                EXPECT_NE(molecule->getInfoButton(), nullptr);
                // In the first three cases the feature itself gives no such message, so the text
                // on the button has to come from the restricted option.
                EXPECT_EQ(kqguitest::Narrow(molecule->getInfoButtonMessage(molecule->getInfoButton()).c_str()),
                          "Not with stapling");
            });
            kqguitest::CaptureState(popup, c.name);
            // A disabled combo box does not drop its list on a click, so the open list is captured
            // just for the enabled cases.
            if (c.enabled) {
                ASSERT_TRUE(PlatformClick(combo));  // drops the list: the marker before the restricted entry
                ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
                kqguitest::CaptureState(popup, std::string(c.name) + "-dropped");
                // Escape closes the list again before the script ends.
                ASSERT_TRUE(PlatformPressKey(combo, VK_ESCAPE));
            }
        });
    }
}

// A disabled list shows the value the job gets: the one set, or none when
// nothing is set and the list has no unspecified entry (not the default its
// read would fill in, which the job does not get).
TEST_F(UIComboListMoleculeTest, ADisabledListShowsTheValueTheJobGets) {
    using kqguitest::PickOneStates;
    features.Offer(kSides, {kOneSided, kLongEdge});
    const struct {
        const char* name;
        InterpretedState state;
        int value;  // 0: none set
        int selected;
    } cases[] = {
        {"disabled, none set", PickOneStates::Disabled(), 0, -1},
        {"disabled, long edge set", PickOneStates::Disabled(), kLongEdge, 1},
        {"enabled, long edge set", PickOneStates::Enabled(), kLongEdge, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        features.states.feature = c.state;
        // Nothing in the loop clears a value once it is set, so the case without one has to come
        // first.
        if (c.value != 0) features.Set(kSides, c.value);
        Play(823, [&](HWND popup) {
            HWND combo = Find(popup, u"ComboBox");
            ASSERT_NE(combo, nullptr);
            // Popup 823 has no None entry, so long edge is index 1, and a feature without a value
            // leaves nothing to select: the index is then -1.
            EXPECT_EQ(SelectionOf(combo), c.selected);
            if (c.selected < 0) {
                EXPECT_EQ(kqguitest::Narrow(kqguitest::WindowText(combo)), "");
            }
            // The capture name is put together from the case, so the first one becomes
            // job-value-unset-disabled and no two cases share a name.
            kqguitest::CaptureState(popup, std::string("job-value-") + (c.value != 0 ? "set-" : "unset-") +
                                               (c.state.IsDisabled() ? "disabled" : "enabled"));
        }, false);
    }
}

}  // namespace

}  // namespace ui_combo_list_molecule_test
