// The open and OK actions of popups, run by the launcher over the popups of
// a fixture page file and confirmed by the scripted user: the save location,
// the passcode checks and the generated passcode, recipients, pad counts,
// the device's job types and the actions that do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include "uicomponent/framework/UIPopupDialog.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "tests/kqcore/MediaHandlerFixture.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_popup_dialog_actions_test {

namespace {

using namespace DataModelIds;
using kqguitest::FrameFeatureServices;
using kqguitest::FrameMolecule;
using kqguitest::FrameMoleculeData;
using kqguitest::Numbered;
using kqguitest::Path;

// Upper bound passed to the waits for a window to appear and for a window to go idle. A script
// that waits for a popup that does not come gets a null handle back and fails its assertion.
constexpr DWORD kWait = 5000;
// The fixture's action popups share this caption number while having ids of their own, so a script
// waits for "Popup 80" whichever of them PopupWith() picked. The follow-up popups are found by a
// caption with their own id, such as "Popup 89".
constexpr DialogId kPopup = 80;               // the caption's number of the popups opened
// PopupWith() tries the hundred ids from here, 801 to 900, and takes the first whose actions
// match.
constexpr DialogId kFirstActionPopup = 801;  // the first of them in the fixture

// The UI-private features the actions read and write.
void RegisterActionFeatures() {
    // The tests mostly reach these rows by number, through Numbered(2055) or Boolean(2280), but
    // also by keyword: the custom-size range test reads 2215 as "zdrv-priv-ui-temp-string". Number
    // and keyword therefore have to stay paired as they are here.
    kqguitest::RegisterFeatureRows({{2002, u"zdrv-priv-ui-new-name", 78},
                                    {2197, u"zdrv-priv-ui-shared-saved-setting", 38},
                                    {2123, u"zdrv-priv-ui-fax-recipients-item-count3", 741},
                                    {2124, u"zdrv-priv-ui-fax-recipients-selection-count3", 741},
                                    {2195, u"zdrv-priv-booklet-creation-open", 38},
                                    {2236, u"zdrv-priv-ui-watermark-name", 78},
                                    {2237, u"zdrv-priv-ui-watermark-type-options", 36},
                                    {2247, u"zdrv-priv-ui-lanfax-watermark-type-options", 36},
                                    {2055, u"zdrv-priv-ui-secure-print-passcode", 638},
                                    {2318, u"zdrv-priv-ui-save-passcode", 640},
                                    {2057, u"zdrv-priv-ui-passcode-required-msg", 78},
                                    {2058, u"zdrv-priv-ui-random-passcode", 78},
                                    {2215, u"zdrv-priv-ui-temp-string", 78},
                                    {2107, u"zdrv-priv-ui-recipient-col", 739},
                                    {2178, u"zdrv-priv-ui-job-name", 36},
                                    {2280, u"zdrv-priv-ui-wm", 38},
                                    {2277, u"zdrv-priv-ui-save-job", 38},
                                    {2196, u"zdrv-priv-ui-ordered-stock", 175},
                                    {2321, u"zdrv-priv-ui-pad-print-status", 36},
                                    {2322, u"zdrv-priv-ui-number-of-pads", 741},
                                    {2199, u"zdrv-priv-ui-import-job-ticket-file-name", 78},
                                    {2238, u"zdrv-priv-ui-watermark-text", 78},
                                    {2240, u"zdrv-priv-ui-watermark-edit-choosefile", 78},
                                    {2248, u"zdrv-priv-ui-lanfax-watermark-text", 78},
                                    {2281, u"zdrv-priv-ui-lanfax-watermark-edit-choosefile", 78},
                                    {2086, u"zdrv-priv-ui-advanced-paper-state", 36},
                                    {2087, u"zdrv-priv-ui-tray", 36},
                                    {2323, u"zdrv-priv-ui-type-mismatch-resolution", 36},
                                    {2174, u"zdrv-priv-ui-custom-mapping-color", 741},
                                    {2175, u"zdrv-priv-ui-custom-printing-color", 741},
                                    {2257, u"zdrv-priv-nl-modifier", 36},
                                    {2258, u"zdrv-priv-nl-colors", 36},
                                    {2259, u"zdrv-priv-nl-magnitude", 36},
                                    {2260, u"zdrv-priv-nl-adjustment", 36},
                                    {2272, u"zdrv-priv-nl-color-mode", 36}});
    // The values of those options the tests choose.
    const struct {
        // The number identifies the value in the tests' tables, and the feature number is the
        // option the value belongs to; a value chosen for an option in a test has to be listed
        // under that option.
        int value;
        int feature;
        const char16_t* keyword;
    } values[] = {{20147, 2086, u"zdrv-priv-ui-aps-no-force-tray"},
                  {20148, 2086, u"zdrv-priv-ui-aps-no-force-none"},
                  {20150, 2087, u"zdrv-priv-ui-tray-1"},
                  {20151, 2087, u"zdrv-priv-ui-tray-2"},
                  {20213, 2237, u"zdrv-priv-ui-watermark-type-text"},
                  {20214, 2237, u"zdrv-priv-ui-watermark-type-timestamp"},
                  {20215, 2237, u"zdrv-priv-ui-watermark-type-picture"},
                  {20226, 2247, u"zdrv-priv-ui-lanfax-watermark-type-text"},
                  {20227, 2247, u"zdrv-priv-ui-lanfax-watermark-type-picture"},
                  {20306, 2272, u"zdrv-priv-nl-basic"},
                  {20307, 2272, u"zdrv-priv-nl-advanced"},
                  {20316, 2323, u"zdrv-priv-ui-paper-mismatch-prompt"},
                  {20317, 2323, u"zdrv-priv-ui-paper-mismatch-ignore"},
                  {20232, 2257, u"test-nl-modifier"},
                  {20244, 2258, u"test-nl-colors"},
                  {20245, 2258, u"test-nl-other-colors"},
                  {20262, 2259, u"test-nl-magnitude"},
                  {20280, 2260, u"test-nl-adjustment"}};
    ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
    for (const auto& v : values) {
        // The fixture's constructor runs this function for each test, and the dictionary is
        // reached through a static accessor, so an entry may be there from an earlier test.
        // Skipping it keeps the same number from being added twice.
        if (dictionary.FindValue(static_cast<tagValueEnum>(v.value)) != nullptr) continue;
        dictionary.AddNewEntry(static_cast<tagValueEnum>(v.value), FeatureIdList(static_cast<tagFeatureEnum>(v.feature)),
                               AttributeValue::AVTE_OPTION, CZString(v.keyword), CZString(v.keyword));
    }
}

ValueId ValueNumbered(int value) { return ValueId(static_cast<tagValueEnum>(value)); }

// Reduces the option's value to its enum number, so that it compares directly with the numbers in
// the tests' tables, such as 20147, and a failed comparison prints an integer.
int ValueOf(FeatureServices& features, const FeatureIdWithContext& feature) {
    ValueId value;
    features.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return static_cast<int>(value.GetValueEnum());
}

// Built by hand because the path runs through a list: item 0 of "save-info" has to be named before
// its "save-password" field can be. The tests give Path() keywords alone, which leaves no place
// for an item id.
FeatureIdWithContext SavePassword() {
    FeatureIdWithContext path(FeatureId(CZString(u"job-save-disposition")));
    path.PushFeature(FeatureId(CZString(u"save-info")), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(CZString(u"save-password")));
    return path;
}

// The path of one field inside the recipient collection 2107, for example "recipient-name" or
// "destination-uri".
FeatureIdWithContext Recipient(const char16_t* field) {
    FeatureIdWithContext path = Numbered(2107);
    path.PushFeature(FeatureId(CZString(field)));
    return path;
}

// Copies the buffer from begin to end rather than as a terminated string, so the length is exactly
// the stored one and an empty buffer gives "".
std::string BytesText(FeatureServices& features, const FeatureIdWithContext& feature) {
    ByteBuffer bytes;
    features.GetBytesFeature(feature).GetValue(bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The text of ASCII-only strings.
std::string Ascii(const CZString& text) { return std::string(text.c_str(), text.c_str() + text.GetLength()); }

// The triple by which a fixture popup is found. It mirrors getKind(), getFeature() and
// getParameter() of UIDialogActionData, so {14, 1, 379} reads as kind 14, feature 1, parameter
// 379.
struct Action {
    int kind;
    int feature;
    int parameter;
};

// The popup's one molecule shows label, so that its picture says which
// popup it is and what it runs.
void Label(FrameMoleculeData& popup, const std::u16string& label) {
    // The label is captured by value because the function runs when the popup is built, after
    // Label() has returned. The fixture's constructor passes literals, whose temporary strings are
    // gone by then.
    popup.onInitialize = [label](FrameMolecule& molecule) {
        // The static text fills the molecule's own rectangle and is a child of the window the
        // molecule is initialized on, so it is destroyed together with that window.
        HWND text = CreateWindowExW(0, u"Static", label.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, molecule.getX(),
                                    molecule.getY(), molecule.getWidth(), molecule.getHeight(),
                                    molecule.initializedOn, nullptr, nullptr, nullptr);
        // A new static control draws in the system font until it is told otherwise; this gives it
        // the molecule's font. FALSE asks for no immediate redraw.
        SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(molecule.fonts.first), FALSE);
    };
}

// The four-iterator form of std::equal also compares the lengths, so a popup with actions 23 and
// 37 does not match a request for 23 alone. Order counts as well, and two empty lists are equal.
bool SameActions(const std::vector<UIDialogActionData*>& held, const std::vector<Action>& wanted) {
    return std::equal(held.begin(), held.end(), wanted.begin(), wanted.end(),
                      [](const UIDialogActionData* a, const Action& b) {
                          return a->getKind() == b.kind && a->getFeature() == b.feature &&
                                 a->getParameter() == b.parameter;
                      });
}

// Widens byte by byte, which is right for ASCII and would garble multi-byte text.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Gives, for example, "OK kinds: 23 37" for the actions {23, 1, 0} and {37, 1, 0}. Feature and
// parameter are left out, so actions that differ just in those get the same label.
std::u16string KindsText(const char16_t* heading, const std::vector<Action>& actions) {
    std::u16string text = heading;
    for (const Action& a : actions) text += Wide(" " + std::to_string(a.kind));
    return text;
}

// What the user meets after OK: a follow-up popup confirmed or cancelled.
struct FollowUp {
    // The number in the popup's caption, which WaitForPopup() searches for.
    DialogId id;
    // True posts IDOK to the follow-up popup, false posts IDCANCEL.
    bool confirm;
};

// Runs a popup for real: launchDialog() shows it and returns when it closes, while a
// PlatformScriptedUser plays the user beside it. While a popup is open the script therefore
// touches the data model through FrameMolecule::OnUIThread() alone; before the launch and after it
// returns, the test uses the model directly. The model lives as long as the test, so settings made
// for one table row are still there for the next unless that row overwrites them.
class UIPopupDialogActionsTest : public ::testing::Test {
protected:
    // The message-box records are held by the platform layer and not by the fixture, so they are
    // cleared here to keep one test's boxes out of the next test's counts.
    UIPopupDialogActionsTest() {
        RegisterActionFeatures();
        PlatformResetMessageBoxes();
        kqguitest::UseTextTable("ENU",
                                "10497\tBad location\n10498\tLocation\n10107\tPasscode\n"
                                "11299\tDiffer %d-%d %s\n11297\t%s needs %d-%d\n271\tSecure\n42217\tSave\n"
                                "1378\tSuggested:\n1089\tRecipient\n1090\tNo name\n1092\tNo address\n"
                                "14019\tNo job type\n1441\tStorage\n1442\tNearly full\n11074\tShort id\n109\tNo name\n700\tNo fax name\n110\tNo text\n111\tNo picture\n701\tNo fax text\n702\tNo fax picture\n14020\tJob types\n238\tReplace \"\n241\t\"?\n289\tSaved\n10482\tTicket %s\n");
        // The popups that the actions themselves open as questions or notices. No test launches
        // them directly, so they are labelled here once instead of in PopupWith().
        const std::pair<DialogId, const char16_t*> confirming[] = {
            {89, u"Generated passcode"},          {90, u"Print-with passcode"},  {205, u"Natural-language colours"},
            {229, u"Custom size name exists"}, {233, u"Custom size invalid"},  {248, u"Pad count lowered"}};
        for (const auto& popup : confirming) Label(root.popupBehaviour(popup.first), popup.second);
    }
    // The fixture's popup captioned "Popup 80" with these open and OK
    // actions, labelled; 0 (and a failure) when the fixture lacks it.
    DialogId PopupWith(const std::vector<Action>& opening, const std::vector<Action>& ok,
                       const std::u16string& label) {
        // Looks a popup up by what it does rather than by a fixed id, so the fixture's popups may
        // be reordered within the range. A test that needs a new combination of actions needs a
        // popup in the fixture page file with exactly that combination.
        for (DialogId id = kFirstActionPopup; id < kFirstActionPopup + 100; ++id) {
            // The qualified name calls the base class's makePopup() even where the recording root
            // overrides it. Asked() takes root.lookedUp for the popups the program looked up and
            // filters out just the one being shown, so the probing done here must not end up in
            // that list.
            std::unique_ptr<UIContainerData> popup = root.UIRecordRoot::makePopup(id);
            if (!popup || !SameActions(popup->getOpenActions(), opening) || !SameActions(popup->getOkActions(), ok)) {
                continue;
            }
            Label(root.popupBehaviour(id), label);
            // Remembered so that Asked() can tell the popup under test from the follow-up popups
            // it led to.
            shown = id;
            return id;
        }
        // A non-fatal failure, because this function returns a value and cannot use the fatal
        // form. The test is marked as failed here and the 0 tells PressOk() not to launch.
        ADD_FAILURE() << "no fixture popup with these actions: " << Ascii(CZString(label.c_str()));
        return 0;
    }
    // "#32770" is the window class Windows gives to dialogs. The caption is the key, so the id has
    // to be the number shown there: kPopup for an action popup, not the 801 and up that
    // PopupWith() returns.
    static HWND WaitForPopup(DialogId id) {
        CZString title;
        title.Format(u"Popup %d", id);
        return PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kWait);
    }
    // Opens popup 80 with the OK actions, lets prepare set the model on the
    // UI thread, presses OK and answers the follow-up popups. True when OK
    // closed the popup; one that stayed open is then cancelled.
    bool PressOk(const std::vector<Action>& actions, const std::function<void()>& prepare,
                 const std::vector<FollowUp>& followUps = {}, const std::string& shot = "",
                 const std::function<void()>& whileOpen = nullptr) {
        // The label shows both lists in a captured picture; the opening kinds are left out when
        // there are none.
        std::u16string label = openActions.empty() ? u"" : KindsText(u"Open kinds:", openActions) + u"\n";
        label += actions.empty() ? u"No OK actions" : KindsText(u"OK kinds:", actions);
        const DialogId id = PopupWith(openActions, actions, label);
        if (id == 0) return false;
        // Written by the script and read after user.Finish(), when the script is done with it.
        bool stayedOpen = false;
        PlatformScriptedUser user([&] {
            HWND popup = WaitForPopup(kPopup);
            // A fatal assertion leaves the lambda it stands in, not the test. What went wrong in
            // the script comes back as the text of Finish(), which is expected to be empty.
            ASSERT_NE(popup, nullptr);
            PlatformWaitForIdle(popup, kWait);
            // Runs once the popup is idle, thus after the opening actions. That is why tests can
            // use prepare both to look at what those actions did and to enter values that the
            // actions will not overwrite.
            if (prepare) FrameMolecule::OnUIThread(popup, prepare);
            if (!shot.empty()) kqguitest::CaptureState(popup, shot);
            // Posted, not sent: the OK handler may open a modal follow-up popup, and a sent
            // message would not return until that popup had closed, leaving the script unable to
            // answer it.
            PostMessageW(popup, WM_COMMAND, IDOK, 0);
            for (const FollowUp& next : followUps) {
                // The follow-ups are awaited in the order given, so the list has to name them in
                // the order in which the actions open them. One that does not appear fails the
                // assertion with its number.
                HWND shown = WaitForPopup(next.id);
                ASSERT_NE(shown, nullptr) << next.id;
                PlatformWaitForIdle(shown, kWait);
                if (!shot.empty()) kqguitest::CaptureState(shown, shot + "-" + std::to_string(next.id));
                PostMessageW(shown, WM_COMMAND, next.confirm ? IDOK : IDCANCEL, 0);
            }
            // Lets the OK handling come to an end, including what happens after the last follow-up
            // is answered, before the popup is judged open or closed.
            PlatformWaitForIdle(popup, kWait);
            // A destroyed window and a hidden one both count as closed.
            stayedOpen = IsWindow(popup) && IsWindowVisible(popup);
            // Runs between the refused OK and the cancel, the one moment at which a test can see
            // what a failing action left in the model.
            if (stayedOpen && whileOpen) FrameMolecule::OnUIThread(popup, whileOpen);
            // A popup that refused OK would keep launchDialog() from returning, so it is cancelled
            // here.
            if (stayedOpen) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        });
        // Blocks until the popup closes. Its result is not used: the return value of PressOk()
        // comes from what the script saw, since a refused OK followed by the cancel is the case to
        // tell apart.
        launcher.launchDialog(id, features.GetFeatures(), nullptr, false);
        EXPECT_EQ(user.Finish(), "");
        return !stayedOpen;
    }
    // The texts in the order the boxes were shown since the last PlatformResetMessageBoxes().
    // Comparing the whole vector checks both the wording and that there was no further box.
    std::vector<std::u16string> BoxTexts() const {
        std::vector<std::u16string> texts;
        for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) texts.push_back(box.text);
        return texts;
    }
    // The length is passed explicitly, so the text's terminating zero does not become part of the
    // stored passcode.
    void SetBytes(const FeatureIdWithContext& feature, const std::string& text) {
        features.GetBytesFeature(feature).SetValue(
            ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size())));
    }

    // Stays set from one PressOk() to the next, so a later call opens with the same actions until
    // a test assigns others. An empty list asks for a popup without opening actions.
    std::vector<Action> openActions;  // of the popup PressOk opens
    DialogId shown = 0;               // the popup last opened
    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"popup-actions"};
    // Declared before frame, which is built from it. Members are destroyed in reverse order, so
    // the frame goes first and does not outlive its feature services.
    FrameFeatureServices features;
    kqguitest::Frame frame{features};
    // A reference into frame, hence declared after it.
    UIPopupLauncher& launcher = frame.launcher;
};

TEST_F(UIPopupDialogActionsTest, ASaveLocationOutsideOneTo200OrNotANumberFails) {
    // The values sit on both sides of each limit: 0 and 201 are just outside, 1 and 200 just
    // inside. "12ab" starts with a number in range, so it shows that the whole text has to be a
    // number.
    const struct {
        const char16_t* location;
        bool passes;
    } cases[] = {{u"0", false}, {u"201", false}, {u"12ab", false}, {u"1", true}, {u"200", true}};
    for (const auto& c : cases) {
        // Cleared for each row, because BoxTexts() is compared as a whole and a box left from the
        // previous row would count.
        PlatformResetMessageBoxes();
        const bool closed = PressOk({{8, 1, 0}}, [&] {
            // The save location is checked for a job of type "save", so the type is set along with
            // the location.
            features.SetOption(u"zdrv-job-type", u"save");
            // The location is an option whose value is set from a typed string, which is how text
            // that is not a number can get into it.
            features.GetOptionFeature(Path({u"zdrv-ui-save-location"})).SetValue(CZString(c.location));
        });
        EXPECT_EQ(closed, c.passes) << Ascii(CZString(c.location));
        EXPECT_EQ(BoxTexts(), c.passes ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"Bad location"});
    }
}

TEST_F(UIPopupDialogActionsTest, PasscodesThatDifferInOneCharacterFailWithTheRule) {
    // Both passcodes have four characters, well within the 0-12 of the message, so it is the
    // difference in the last character that fails and not the length.
    EXPECT_FALSE(PressOk({{8, 1, 0}}, [&] {
        features.SetOption(u"zdrv-job-type", u"secure-print");
        SetBytes(Numbered(2055), "1234");
        SetBytes(Path({u"job-password"}), "1235");
    }, {}, "passcode-differs"));
    // Fatal, because the next lines index the first record.
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"Differ 0-12 Secure");
    EXPECT_EQ(PlatformMessageBoxRecords()[0].caption, u"Passcode");
    // Equal passcodes pass, for a saved job through the save disposition too.
    EXPECT_TRUE(PressOk({{8, 1, 0}}, [&] {
        // For a saved job the two passcodes are feature 2318 and the "save-password" inside the
        // save disposition, in place of 2055 and "job-password". The location is given as well,
        // since kind 8 checks that too for this job type and would refuse an invalid one.
        features.SetOption(u"zdrv-job-type", u"save");
        features.GetOptionFeature(Path({u"zdrv-ui-save-location"})).SetValue(CZString(u"5"));
        features.Support(u"zdrv-secure-saved-job");
        features.GetBooleanFeature(Path({u"zdrv-secure-saved-job"})).SetValue(true);
        SetBytes(Numbered(2318), "98765");
        SetBytes(SavePassword(), "98765");
    }));
    // The records were not cleared after the first half, so a count of still one means the second
    // press showed no box.
    EXPECT_EQ(PlatformMessageBoxRecords().size(), 1u);
}

// With both passcodes empty, kind 8 opens popup 89 with a generated passcode instead of failing
// with a message box. Confirming it stores the passcode as "job-password" and closes the popup;
// cancelling goes back to the open popup.
TEST_F(UIPopupDialogActionsTest, TwoEmptyPasscodesOfferAGeneratedOneAndCancellingKeepsThePopupOpen) {
    const auto secure = [&] { features.SetOption(u"zdrv-job-type", u"secure-print"); };
    EXPECT_FALSE(PressOk({{8, 1, 0}}, secure, {{89, false}}));
    EXPECT_TRUE(PressOk({{8, 1, 0}}, secure, {{89, true}}, "generated-passcode"));
    const std::string stored = BytesText(features, Path({u"job-password"}));
    // Checked fatally before std::stoi, which throws on an empty string. Four characters between
    // 1000 and 9999 also mean that the passcode does not begin with a zero.
    ASSERT_EQ(stored.size(), 4u) << stored;
    EXPECT_GE(std::stoi(stored), 1000);
    EXPECT_LE(std::stoi(stored), 9999);
    CZString suggestion;
    features.GetStringFeature(Numbered(2058)).GetValue(suggestion);
    // The passcode offered on the screen has to be the one that was stored; a second draw between
    // showing and storing would be noticed here.
    EXPECT_EQ(Ascii(suggestion), "Suggested: " + stored);
    CZString required;
    features.GetStringFeature(Numbered(2057)).GetValue(required);
    // Built from "%s needs %d-%d" with the name "Secure" and the limits 0 and 12.
    EXPECT_EQ(Ascii(required), "Secure needs 0-12");
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());

    // With advanced secure print both may stay empty.
    features.Support(u"zdrv-device-advanced-secure-print");
    features.GetBooleanFeature(Path({u"zdrv-device-advanced-secure-print"})).SetValue(true);
    // The confirmed popup above left its generated passcode in "job-password". Without this the
    // two fields would differ and the last press would test something else.
    features.GetBytesFeature(Path({u"job-password"})).SetValue(ByteBuffer());
    EXPECT_TRUE(PressOk({{8, 1, 0}}, secure));
    EXPECT_EQ(BytesText(features, Path({u"job-password"})), "");
}

// Ten offers follow each other quickly, so a generator that restarts from a clock counted in
// seconds would repeat itself. The check asks for more than one distinct text, not for ten,
// because draws between 1000 and 9999 may happen to coincide.
TEST_F(UIPopupDialogActionsTest, GeneratedPasscodesWithinOneSecondDiffer) {
    const DialogId popupId = PopupWith({}, {{8, 1, 0}}, u"OK kinds: 8");
    features.SetOption(u"zdrv-job-type", u"secure-print");
    std::set<std::string> offered;
    // PressOk() presses OK once, whereas this test needs the same popup to stay open through ten
    // refused presses, so it brings its own script.
    PlatformScriptedUser user([&] {
        HWND popup = WaitForPopup(kPopup);
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < 10; ++i) {
            PlatformWaitForIdle(popup, kWait);
            PostMessageW(popup, WM_COMMAND, IDOK, 0);
            HWND offer = WaitForPopup(89);
            ASSERT_NE(offer, nullptr);
            PlatformWaitForIdle(offer, kWait);
            // Read while the offer is still open, on the UI thread that owns the model at that
            // time.
            FrameMolecule::OnUIThread(offer, [&] {
                CZString suggestion;
                features.GetStringFeature(Numbered(2058)).GetValue(suggestion);
                offered.insert(Ascii(suggestion));
            });
            // After the cancel the loop waits until the window is gone. Otherwise the next round's
            // WaitForPopup(89) could find the old offer and read its passcode again.
            PostMessageW(offer, WM_COMMAND, IDCANCEL, 0);
            while (IsWindow(offer)) Sleep(5);
        }
        PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    });
    launcher.launchDialog(popupId, features.GetFeatures(), nullptr, false);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_GT(offered.size(), 1u);
}

TEST_F(UIPopupDialogActionsTest, AnEmptyRecipientNameOrAddressFailsWithItsText) {
    // Kind 14 checks one field, selected by the parameter: 379 complains about the name although
    // an address is given, 380 about the address although a name is given. Kind 39 checks both. An
    // address of blanks counts as empty.
    const struct {
        Action action;
        const char16_t* name;
        const char16_t* address;
        const char16_t* box;  // nullptr: passes
    } cases[] = {{{14, 1, 379}, u"", u"5551234", u"No name"},
                 {{14, 1, 380}, u"Ann", u"  ", u"No address"},
                 {{39, 1, 0}, u"Ann", u"", u"No address"},
                 {{39, 1, 0}, u"", u"5551234", u"No name"},
                 {{39, 1, 0}, u"Ann", u"5551234", nullptr}};
    for (const auto& c : cases) {
        PlatformResetMessageBoxes();
        const bool closed = PressOk({c.action}, [&] {
            features.GetStringFeature(Recipient(u"recipient-name")).SetValue(CZString(c.name));
            features.GetStringFeature(Recipient(u"destination-uri")).SetValue(CZString(c.address));
        });
        EXPECT_EQ(closed, c.box == nullptr) << c.action.kind;
        EXPECT_EQ(BoxTexts(), c.box == nullptr ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.box});
        // A refusal beeps once and a pass does not beep. The count is taken per row, so it relies
        // on PlatformResetMessageBoxes() clearing the beeps too.
        EXPECT_EQ(PlatformMessageBeeps().size(), c.box == nullptr ? 0u : 1u);
    }
}

TEST_F(UIPopupDialogActionsTest, SheetsTimesPadsAboveTheLimitLowersThePadsWithoutOverflow) {
    // Two limits are at work. The sheets alone are capped at 65500 without a notice, as 70000
    // shows. The product is limited separately: 100 x 999 = 99,900 passes, 1000 x 100 = 100,000 is
    // lowered to 99 pads. For 65500 sheets two pads would already make 131,000, so one is left. In
    // the first row the product exceeds 2,147,483,647, the largest 32-bit int, and has to be
    // worked out without that limit.
    const struct {
        int sheets, pads;
        int expectedSheets, expectedPads;
        bool notice;
    } cases[] = {{65500, 65500, 65500, 1, true},  // 4,290,250,000 overflows 32 bits
                 {70000, 1, 65500, 1, false},
                 {1000, 100, 1000, 99, true},
                 {100, 999, 100, 999, false}};
    FeatureIdWithContext sheets = Path({u"pad-printing", u"number-of-sheets-per-pad"});
    for (const auto& c : cases) {
        std::vector<FollowUp> followUps;
        // The notice is a popup of its own, 248, which the script must confirm before the OK can
        // finish. Lowering the pads does not refuse the OK: the popup closes for each row.
        if (c.notice) followUps.push_back({248, true});
        EXPECT_TRUE(PressOk({{40, 1, 0}}, [&] {
            features.GetIntegerFeature(sheets).SetValue(c.sheets);
            features.GetIntegerFeature(Numbered(2322)).SetValue(c.pads);
        }, followUps)) << c.sheets;
        int gotSheets = 0, gotPads = 0;
        features.GetIntegerFeature(sheets).GetValue(gotSheets);
        features.GetIntegerFeature(Numbered(2322)).GetValue(gotPads);
        EXPECT_EQ(gotSheets, c.expectedSheets) << c.sheets;
        EXPECT_EQ(gotPads, c.expectedPads) << c.sheets;
    }
}

TEST_F(UIPopupDialogActionsTest, FaxAloneCountsAsEnabledOnlyWhenTheLanFaxOptionMayBeThere) {
    const struct {
        const char16_t* lanFax;  // nullptr: unspecified
        bool passes;
    } cases[] = {{u"optional-lanfax-not-installed", false}, {u"optional-lanfax-installed", true}, {nullptr, true}};
    features.Support(u"zdrv-device-configure-job-type-fax");
    features.Support(u"zdrv-device-configure-job-type-normal");
    for (const auto& c : cases) {
        PlatformResetMessageBoxes();
        // The normal job type is switched off and fax is left on, so the result hangs on whether
        // fax counts as an enabled job type. With none enabled, kind 43 refuses the OK.
        const bool closed = PressOk({{43, 1, 0}}, [&] {
            features.GetBooleanFeature(Path({u"zdrv-device-configure-job-type-fax"})).SetValue(true);
            features.GetBooleanFeature(Path({u"zdrv-device-configure-job-type-normal"})).SetValue(false);
            if (c.lanFax != nullptr) features.SetOption(u"zdrv-device-optional-lanfax", c.lanFax);
        });
        EXPECT_EQ(closed, c.passes);
        EXPECT_EQ(BoxTexts(), c.passes ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"No job type"});
    }
}

TEST_F(UIPopupDialogActionsTest, OkKindsThirtyAndTwelveDoNothing) {
    // The events are recorded as well as the boxes, so "nothing" covers announcements to the rest
    // of the driver too. Kind 12 does nothing as an OK action; as an opening action it sets the
    // paper state, which has a test further down.
    kqguitest::EventRecorder events{features, {EVENT_USER_CHANGED_DATA_MODEL, EVENT_DRIVER_UI_MULTI_FINISHING}};
    EXPECT_TRUE(PressOk({{30, 1, 0}, {12, 1, 1}}, nullptr));
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(UIPopupDialogActionsTest, OpenActionsPrepareTheDataModel) {
    // The three features start out filled, because emptying or unspecifying them is what the
    // opening actions are expected to do.
    features.GetStringFeature(Path({u"job-name"})).SetValue(CZString(u"Report"));
    features.GetBooleanFeature(Path({u"zdrv-doc-name-as-job-name"})).SetValue(true);
    features.GetIntegerFeature(Path({u"media-col", u"media-order-count"})).SetValue(3);
    // The order matters: kind 3 empties the job name before kind 9 looks at it, and so kind 9
    // finds nothing to choose and the option 2178 reads "unspecified".
    const DialogId popupId =
        PopupWith({{3, 78, 0}, {5, 175, 0}, {9, 1, 0}, {42, 1, 0}, {6, 36, 0}}, {}, u"Open kinds: 3 5 9 42 6");
    kqguitest::EventRecorder events{features, {EVENT_DRIVER_UI_CUSTOM_SIZE_ADD_INIT}};
    // Both start as the opposite of what is expected, so the test also fails if the script never
    // gets to read them.
    bool wm = false, orderSpecified = true;
    CZString jobName, chosen;
    PlatformScriptedUser user([&] {
        HWND popup = WaitForPopup(kPopup);
        ASSERT_NE(popup, nullptr);
        PlatformWaitForIdle(popup, kWait);
        // The values are copied out while the popup is open, to be compared after the launch; they
        // then show the work of the opening actions by itself, before a close could change
        // anything.
        FrameMolecule::OnUIThread(popup, [&] {
            wm = features.Boolean(2280);
            orderSpecified = features.GetIntegerFeature(Path({u"media-col", u"media-order-count"})).IsSpecified();
            features.GetStringFeature(Path({u"job-name"})).GetValue(jobName);
            chosen = features.GetOptionFeature(Numbered(2178)).GetValue().GetDisplayString();
        });
        PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    });
    launcher.launchDialog(popupId, features.GetFeatures(), nullptr, false);
    EXPECT_EQ(user.Finish(), "");
    // Set by kind 42, which turns feature 2280 on.
    EXPECT_TRUE(wm);
    EXPECT_FALSE(orderSpecified);
    EXPECT_EQ(jobName, CZString(u""));     // kind 3 on "job-name"
    EXPECT_EQ(chosen, CZString(u"unspecified"));  // kind 9 after kind 3 emptied the name
    ASSERT_EQ(events.features.size(), 1u);
    // The recorded event says which feature the initialization was for, here the job type.
    EXPECT_EQ(events.features[0], Path({u"zdrv-job-type"}));
}

TEST_F(UIPopupDialogActionsTest, ANameFoundOnlyAmongTheSharedSettingsIsReplacedThere) {
    const FeatureIdWithContext personal = Path({u"zdrv-saved-settings"});
    const FeatureIdWithContext shared = Path({u"zdrv-shared-saved-settings"});
    // Both lists are made supported at the top level, but just the shared one is given a value
    // below. That makes the name one that the personal list does not hold.
    for (const FeatureIdWithContext* list : {&personal, &shared}) {
        features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), list->GetFeatureId(), true);
    }
    // Setting an option from a string returns the value id made for that string; the id is then
    // listed as the shared list's one supported value.
    const ValueId office = features.GetOptionFeature(shared).SetValue(CZString(u"Office"));
    features.GetCapabilitiesRef().SetSupportedValues(shared, {office}, false);
    // Refusing the replacement keeps the popup open and announces nothing. Accepting it announces
    // a removal first, followed by an addition for kind 32 or a modification for kind 33. The
    // removal carries the name as the list spells it, "Office", for kind 32, but as it was typed,
    // "office", for kind 33.
    const struct {
        int kind;
        int answer;
        bool closes;
        std::vector<EventEnum> events;
        const char16_t* replaced;  // the name the replace action carries
    } cases[] = {{32, IDNO, false, {}, nullptr},
                 {32, IDYES, true, {EVENT_DRIVER_UI_REMOVE, EVENT_DRIVER_UI_ADD}, u"Office"},
                 {33, IDYES, true, {EVENT_DRIVER_UI_REMOVE, EVENT_DRIVER_UI_MODIFY}, u"office"}};
    for (const auto& c : cases) {
        PlatformResetMessageBoxes();
        // Queued before the popup opens, because the question is a message box that is answered
        // from this queue and not by the script.
        PlatformQueueMessageBoxAnswer(c.answer);
        kqguitest::EventRecorder events{features, {EVENT_DRIVER_UI_REMOVE, EVENT_DRIVER_UI_ADD, EVENT_DRIVER_UI_MODIFY}};
        std::vector<std::u16string> names;
        // The name travels as the last parameter of the event. Its text is copied at once, so the
        // comparison after the launch does not depend on the CZString still being there.
        events.onEvent = [&](EventEnum) { names.push_back(static_cast<CZString*>(events.params.back())->c_str()); };
        EXPECT_EQ(PressOk({{c.kind, 1, 0}}, [&] {
            // Differs from the stored "Office" in case, so the question appearing at all shows
            // that the lookup ignores case.
            features.GetStringFeature(Numbered(2002)).SetValue(CZString(u"office"));
        }), c.closes) << c.kind;
        EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"Replace \"office\"?"}) << c.kind;
        EXPECT_EQ(events.seen, c.events) << c.kind;
        // A refused replacement has no events whose features could be looked at.
        if (c.replaced == nullptr) continue;
        ASSERT_EQ(events.features.size(), 2u);
        EXPECT_EQ(events.features[0], shared) << "the replace goes to the list that holds the name";
        EXPECT_EQ(events.features[1], personal) << "the target: the shared flag is false";
        EXPECT_EQ(names, (std::vector<std::u16string>{c.replaced, u"office"})) << c.kind;
    }
}

TEST_F(UIPopupDialogActionsTest, OkKindsThatAnnounceOrClearAskTheirCondition) {
    const FeatureIdWithContext shift = Path({u"x-side1-image-shift"});
    // The condition decides about the announcement, not about the OK: an unspecified staple
    // position or an invalid save location leaves the event out, yet the popup still closes. A
    // null prepare leaves the model as the earlier rows left it.
    const struct {
        const char* name;
        Action action;
        std::function<void()> prepare;
        std::vector<EventEnum> events;
    } cases[] = {
        {"staple unspecified", {13, 1, 0}, nullptr, {}},
        {"staple front", {13, 1, 0}, [&] { features.SetOption(u"zdrv-staple-position", u"zdrv-staple-position-front"); },
         {EVENT_STAPLE_POSITION_CHANGED}},
        {"MRU of an invalid save location", {15, 721, 0}, [&] {
             features.SetOption(u"zdrv-job-type", u"save");
             features.GetOptionFeature(Path({u"zdrv-ui-save-location"})).SetValue(CZString(u"0"));
         }, {}},
        {"MRU of a valid save location", {15, 721, 0}, [&] {
             features.SetOption(u"zdrv-job-type", u"save");
             features.GetOptionFeature(Path({u"zdrv-ui-save-location"})).SetValue(CZString(u"7"));
         }, {EVENT_DRIVER_UI_UPDATE_MRU}},
        {"MRU of many", {16, 721, 1}, nullptr, {EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE}},
        {"named paper", {26, 1, 0}, nullptr, {EVENT_DRIVER_UI_NAMED_PAPER_SELECT}},
    };
    for (const auto& c : cases) {
        kqguitest::EventRecorder events{features, {EVENT_STAPLE_POSITION_CHANGED, EVENT_DRIVER_UI_UPDATE_MRU,
                                                   EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE, EVENT_DRIVER_UI_NAMED_PAPER_SELECT}};
        EXPECT_TRUE(PressOk({c.action}, c.prepare)) << c.name;
        EXPECT_EQ(events.seen, c.events) << c.name;
    }
    // Kind 28 unspecifies the image shifts while their option is unspecified.
    features.GetDimensionFeature(shift).SetValue(Dimension(2.0, Dimension::MILLIMETERS));
    // The shift's own option was not chosen in this test, which is the condition for kind 28 to
    // clear the 2 mm set above.
    EXPECT_TRUE(PressOk({{28, 1, 0}}, nullptr));
    EXPECT_FALSE(features.GetDimensionFeature(shift).IsSpecified());
    // Kind 29 leaves media chosen by name.
    features.Support(u"zdrv-use-media-by-name");
    features.GetBooleanFeature(Path({u"zdrv-use-media-by-name"})).SetValue(true);
    EXPECT_TRUE(PressOk({{29, 1, 0}}, nullptr));
    EXPECT_FALSE(features.Boolean(572));
}

TEST_F(UIPopupDialogActionsTest, AccountingIdsMustBeEmptyOrFourCharactersWhenNeverPrompted) {
    // "abc" fails for having three characters. "x" as a billing id passes under the user-only
    // system, which does not ask for one, while "xy" fails under the system that asks for both.
    // With prompting for every job, ids of one character pass.
    const struct {
        const char16_t* prompt;
        const char16_t* system;
        const char16_t* userId;
        const char16_t* billingId;
        bool passes;
    } cases[] = {{u"never", u"accounting-fennic-user-only", u"abc", u"", false},
                 {u"never", u"accounting-fennic-user-only", u"abcd", u"x", true},  // billing id not asked
                 {u"never", u"accounting-fennic-all", u"", u"xy", false},
                 {u"never", u"accounting-fennic-all", u"", u"", true},
                 {u"every-job", u"accounting-fennic-all", u"a", u"b", true}};
    for (const auto& c : cases) {
        PlatformResetMessageBoxes();
        // The feature number of a kind 31 action selects what it checks: 239 stands for these ids,
        // and 2258 in a later test for the natural-language colours.
        const bool closed = PressOk({{31, 239, 0}}, [&] {
            features.SetOption(u"zdrv-dev-accounting-prompt-option", c.prompt);
            features.SetOption(u"job-accounting-system", c.system);
            features.GetStringFeature(Path({u"zdrv-job-accounting-user-id-passcode"})).SetValue(CZString(c.userId));
            features.GetStringFeature(Path({u"zdrv-job-billing-id-passcode"})).SetValue(CZString(c.billingId));
        });
        EXPECT_EQ(closed, c.passes) << Ascii(CZString(c.system)) << " " << Ascii(CZString(c.userId));
        EXPECT_EQ(BoxTexts(), c.passes ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"Short id"});
    }
}

TEST_F(UIPopupDialogActionsTest, TheWatermarkEditorNeedsANameAndTheTextOfItsType) {
    features.SetPrinterName(u"Office printer");
    // The field print is written to feature 2280 and selects between the print and the fax
    // wording. The last row passes without a text because no watermark type has been chosen.
    const struct {
        bool print;
        const char16_t* name;
        const char16_t* box;
    } cases[] = {{true, u"", u"No name"}, {false, u"", u"No fax name"}, {true, u"Draft", nullptr}};
    for (const auto& c : cases) {
        PlatformResetMessageBoxes();
        kqguitest::EventRecorder events{features, {EVENT_DRIVER_UI_WM_ONOK}};
        const bool closed = PressOk({{38, 1, 0}}, [&] {
            features.GetBooleanFeature(Numbered(2280)).SetValue(c.print);
            features.GetStringFeature(Numbered(2236)).SetValue(CZString(c.name));
        });
        EXPECT_EQ(closed, c.box == nullptr);
        EXPECT_EQ(BoxTexts(), c.box == nullptr ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.box});
        // The event is what hands the edited watermark on, so it must be raised once on success
        // and not at all when the name is missing.
        EXPECT_EQ(events.Count(EVENT_DRIVER_UI_WM_ONOK), c.box == nullptr ? 1 : 0);
        if (c.box != nullptr) {
            // The box is titled with the printer's name set at the top of the test, and it has no
            // owner window.
            EXPECT_EQ(PlatformMessageBoxRecords()[0].caption, u"Office printer");
            EXPECT_EQ(PlatformMessageBoxRecords()[0].owner, nullptr);
        }
    }
}

TEST_F(UIPopupDialogActionsTest, KindsTwentyThreeAndThirtySevenResetTheirFeatures) {
    // Kind 23 switches feature 2195 off and kind 37 sets both counts to 0. The features start as
    // true, 4 and 2 so that the reset shows. As an opening action kind 23 does the reverse and
    // switches 2195 on.
    EXPECT_TRUE(PressOk({{23, 1, 0}, {37, 1, 0}}, [&] {
        features.GetBooleanFeature(Numbered(2195)).SetValue(true);
        features.GetIntegerFeature(Numbered(2123)).SetValue(4);
        features.GetIntegerFeature(Numbered(2124)).SetValue(2);
    }));
    // Starting from -1 distinguishes a count that was read as 0 from one that was not read.
    int items = -1, selected = -1;
    features.GetIntegerFeature(Numbered(2123)).GetValue(items);
    features.GetIntegerFeature(Numbered(2124)).GetValue(selected);
    EXPECT_FALSE(features.Boolean(2195));
    EXPECT_EQ(items, 0);
    EXPECT_EQ(selected, 0);
}

TEST_F(UIPopupDialogActionsTest, OpeningTheSaveLocationWarnsWhenTheConnectedPrinterIsNearlyFull) {
    // Both conditions are needed: a connection with data, and a disk state of too low or warning.
    // In the last row the disk is too low, but the connection is without data, so its state is not
    // held against the user.
    const struct {
        const char16_t* connection;
        const char16_t* disk;
        bool warns;
    } cases[] = {{u"device-connection-connected-with-data", u"disk-space-too-low", true},
                 {u"device-connection-connected-with-data", u"disk-space-warning", true},
                 {u"device-connection-connected-with-data", u"disk-space-ample", false},
                 {u"device-connection-connected", u"disk-space-too-low", false}};
    for (const auto& c : cases) {
        PlatformResetMessageBoxes();
        features.SetOption(u"zdrv-device-connection", c.connection);
        features.SetOption(u"zdrv-saved-job-disk-avail", c.disk);
        // Two actions of the same kind: as everywhere for the opening kind 4, the feature decides
        // what is prepared.
        openActions = {{4, 721, 1}, {4, 467, 1}};
        bool saveJob = false;
        ValueId disposition;
        // There are no OK actions, so the callback sees what the opening did and the OK then just
        // closes the popup.
        EXPECT_TRUE(PressOk({}, [&] {
            saveJob = features.Boolean(2277);
            disposition = features.GetOptionFeature(Path({u"job-save-disposition", u"save-disposition"})).GetValue();
        }));
        EXPECT_EQ(BoxTexts(), c.warns ? std::vector<std::u16string>{u"Nearly full"} : std::vector<std::u16string>{});
        EXPECT_TRUE(saveJob);
        EXPECT_EQ(static_cast<int>(disposition.GetValueEnum()), 5001) << "only a disposition of none becomes save-only";
    }
    const FeatureIdWithContext disposition = Path({u"job-save-disposition", u"save-disposition"});
    // The counterpart to the loop, in which the disposition was not "none": here it is, and
    // opening the same popup turns it into "save-only".
    features.GetOptionFeature(disposition).SetValue(kqguitest::Value(u"save-disposition", u"none"));
    EXPECT_TRUE(PressOk({}, nullptr));
    EXPECT_EQ(Ascii(features.GetOptionFeature(disposition).GetValue().GetValueName()), "save-only");
}

TEST_F(UIPopupDialogActionsTest, OpenKindFourSetsTheTrimUnitsTheNameFieldAndTheTicketCaption) {
    // The trim units take the measurement units while they are unchosen.
    const FeatureIdWithContext trim = Path({u"zdrv-ui-booklet-trim-units"});
    // The third row has millimetres chosen and inches as the measurement units; the choice has to
    // survive.
    const struct {
        const char16_t* chosen;  // null: unspecified
        const char16_t* units;
        const char* expected;
    } units[] = {{nullptr, u"drv-units-inches", "drv-units-inches"},
                 {nullptr, u"drv-units-millimeters", "drv-units-millimeters"},
                 {u"drv-units-millimeters", u"drv-units-inches", "drv-units-millimeters"}};
    for (const auto& c : units) {
        if (c.chosen != nullptr) {
            features.SetOption(u"zdrv-ui-booklet-trim-units", c.chosen);
        } else {
            // The row before has filled the trim units by opening the popup. Without this the
            // millimetres row would keep the inches of the first one.
            features.GetOptionFeature(trim).SetValue(ValueId(ValueIds::kAny_Unspecified));
        }
        features.SetOption(u"zdrv-units", c.units);
        // Feature 762 makes kind 4 prepare the trim units; 220 and 2009 below give the name field
        // and the ticket caption.
        openActions = {{4, 762, 1}};
        EXPECT_TRUE(PressOk({}, nullptr));
        EXPECT_EQ(Ascii(features.GetOptionFeature(trim).GetValue().GetValueName()), c.expected) << c.expected;
    }
    // Any other feature: the name field starts as the name of a value the user added, else empty.
    const FeatureIdWithContext saved = Path({u"zdrv-saved-settings"});
    // A setting made from a typed string is one the user added and hands over its name. The
    // default settings are a dictionary value, and for those the field has to start empty.
    const struct {
        std::function<void()> choose;
        const char* name;
    } names[] = {{[&] { features.GetOptionFeature(saved).SetValue(CZString(u"Mine")); }, "Mine"},
                 {[&] { features.SetOption(u"zdrv-saved-settings", u"drv-saved-settings-default-settings"); }, ""}};
    for (const auto& c : names) {
        // Filled beforehand, so that an empty field afterwards shows it was cleared and not just
        // left alone.
        features.GetStringFeature(Numbered(2002)).SetValue(CZString(u"left over"));
        c.choose();
        openActions = {{4, 220, 1}};
        EXPECT_TRUE(PressOk({}, nullptr));
        CZString name;
        features.GetStringFeature(Numbered(2002)).GetValue(name);
        EXPECT_EQ(Ascii(name), c.name);
    }
    // The import-ticket popup is captioned with the ticket's file, when there is one.
    openActions = {{4, 2009, 1}};
    // PressOk() looks for the caption "Popup 80", so its success is the proof that the caption was
    // not replaced.
    EXPECT_TRUE(PressOk({}, nullptr)) << "no file: the caption stays";
    features.GetStringFeature(Numbered(2199)).SetValue(CZString(u"ticket.xml"));
    const DialogId popupId = PopupWith({{4, 2009, 1}}, {}, u"Open kinds: 4 (import ticket)");
    PlatformScriptedUser user([&] {
        // The caption is now "Ticket %s" filled with the file name. WaitForPopup() would look for
        // the old caption, hence this test's own script.
        HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Ticket ticket.xml", -1, kWait);
        ASSERT_NE(popup, nullptr);
        PlatformWaitForIdle(popup, kWait);
        PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
    });
    // A cancelled popup makes launchDialog() return false; after an OK it returns true, as the
    // print-with test checks.
    EXPECT_FALSE(launcher.launchDialog(popupId, features.GetFeatures(), nullptr, false));
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(UIPopupDialogActionsTest, AnOrderedStockIsCopiedInOnOpeningAndBackOnOk) {
    const FeatureIdWithContext mediaType = Path({u"media-col", u"media-type"});
    // A media type set from a string, in contrast to the dictionary value used further down; kind
    // 24 treats the two differently.
    features.GetOptionFeature(mediaType).SetValue(CZString(u"Heavy stock"));
    openActions = {{24, 175, 0}};
    CZString offered;
    // Reads what the opening copied into 2196 and then writes another stock there, as the user
    // would. The OK action of the same kind copies that one back to the media type.
    EXPECT_TRUE(PressOk({{24, 175, 0}}, [&] {
        offered = features.GetOptionFeature(Numbered(2196)).GetValue().GetDisplayString();
        features.GetOptionFeature(Numbered(2196)).SetValue(CZString(u"Light stock"));
    }));
    EXPECT_EQ(Ascii(offered), "Heavy stock");
    EXPECT_EQ(Ascii(features.GetOptionFeature(mediaType).GetValue().GetDisplayString()), "Light stock");
    // A dictionary media type is no ordered stock.
    features.GetOptionFeature(mediaType).SetValue(kqguitest::Value(u"media-type", u"stationery"));
    openActions = {{24, 175, 0}};
    // The first half entered "Light stock" in 2196. For a dictionary type the opening has to leave
    // the option unspecified, not offering an earlier stock again.
    EXPECT_TRUE(PressOk({}, [&] { offered = features.GetOptionFeature(Numbered(2196)).GetValue().GetValueName(); }));
    EXPECT_EQ(Ascii(offered), "unspecified");
}

TEST_F(UIPopupDialogActionsTest, OpeningTheBookletEditorStartsUnchosenSupportedChoices) {
    features.Support(u"zdrv-ui-finshing-booklet-layout");
    features.Support(u"zdrv-booklet-outlines");
    // Of the two supported options one is chosen and the other is not, so a single opening shows
    // both the filling in and the leaving alone.
    features.SetOption(u"zdrv-booklet-outlines", u"on");
    openActions = {{23, 1, 0}};
    bool open = false;
    EXPECT_TRUE(PressOk({}, [&] { open = features.Boolean(2195); }));
    EXPECT_TRUE(open);
    EXPECT_EQ(Ascii(features.GetOptionFeature(Path({u"zdrv-ui-finshing-booklet-layout"})).GetValue().GetValueName()),
              "zdrv-booklet-layout");
    EXPECT_EQ(Ascii(features.GetOptionFeature(Path({u"zdrv-booklet-outlines"})).GetValue().GetValueName()), "on")
        << "a chosen value stays";
}

TEST_F(UIPopupDialogActionsTest, AWeightTheDeviceFixesEndsTheOpeningPreparations) {
    const FeatureIdWithContext weight = Path({u"media-col", u"media-weight-metric"});
    CapabilitiesManager& caps = features.GetCapabilitiesRef();
    // The collection is declared supported at the top level first and its weight field then within
    // it, following the nesting of the path.
    caps.AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(u"media-col")), true);
    caps.AddSupportedFeature(Path({u"media-col"}), FeatureId(CZString(u"media-weight-metric")), true);
    // A range of 120 to 120 leaves the user nothing to choose. Kind 25 then ends the list of
    // opening actions, the following kind 42 does not run and feature 2280 stays false. With 60 to
    // 300 the list goes on and 2280 becomes true. The popup itself opens in both cases.
    const struct {
        int lower, upper;
        bool laterActionsRun;
    } cases[] = {{120, 120, false}, {60, 300, true}};
    for (const auto& c : cases) {
        caps.SetListOfRanges(weight, {RangeOfInteger(c.lower, c.upper)}, false);
        features.GetIntegerFeature(weight).SetValue(120);
        // Reset before each opening, because a run of kind 42 leaves it true.
        features.GetBooleanFeature(Numbered(2280)).SetValue(false);
        openActions = {{25, 1, 0}, {42, 1, 0}};
        bool wm = true;
        EXPECT_TRUE(PressOk({}, [&] { wm = features.Boolean(2280); }));
        EXPECT_EQ(wm, c.laterActionsRun) << c.lower;
    }
}

TEST_F(UIPopupDialogActionsTest, SavingUnderANameThatAnotherListHoldsFailsWithoutAMessage) {
    const FeatureIdWithContext names = Path({u"zdrv-ui-save-name"});
    features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), names.GetFeatureId(), true);
    const ValueId report = features.GetOptionFeature(names).SetValue(CZString(u"Report"));
    features.GetCapabilitiesRef().SetSupportedValues(names, {report}, false);
    // With parameter 1, kind 1 looks the name up and refuses silently when it exists; with 0 it
    // announces the addition without looking. The lookup ignores case, as "REPORT" meets the
    // stored "Report". Unlike the saved settings, this list is not offered for replacement.
    const struct {
        Action action;
        bool closes;
        std::vector<EventEnum> events;
    } cases[] = {{{1, 467, 1}, false, {}},  // the name exists: no question for this list
                 {{1, 467, 0}, true, {EVENT_DRIVER_UI_ADD}},  // not looked up
                 {{2, 467, 0}, true, {EVENT_DRIVER_UI_MODIFY}}};
    for (const auto& c : cases) {
        PlatformResetMessageBoxes();
        kqguitest::EventRecorder events{features, {EVENT_DRIVER_UI_REMOVE, EVENT_DRIVER_UI_ADD, EVENT_DRIVER_UI_MODIFY}};
        EXPECT_EQ(PressOk({c.action}, [&] { features.GetStringFeature(Numbered(2002)).SetValue(CZString(u"REPORT")); }),
                  c.closes) << c.action.kind << c.action.parameter;
        EXPECT_EQ(events.seen, c.events) << c.action.kind << c.action.parameter;
        EXPECT_TRUE(PlatformMessageBoxRecords().empty());
        // The refused row has no event, and indexing its empty list would be invalid.
        if (!events.features.empty()) {
            EXPECT_EQ(events.features[0], names);
        }
    }
}

TEST_F(UIPopupDialogActionsTest, PrintWithAsksForAPasscodeOnlyWhenNoneIsKnown) {
    const FeatureIdWithContext mode = Path({u"zdrv-print-with-jobs"});
    openActions = {{17, 1, 0}};
    // Without a passcode the user is asked; declining shares the job.
    PlatformScriptedUser user([&] {
        HWND asked = WaitForPopup(90);
        ASSERT_NE(asked, nullptr);
        PlatformWaitForIdle(asked, kWait);
        PostMessageW(asked, WM_COMMAND, IDCANCEL, 0);
        HWND popup = WaitForPopup(kPopup);
        ASSERT_NE(popup, nullptr);
        PlatformWaitForIdle(popup, kWait);
        PostMessageW(popup, WM_COMMAND, IDOK, 0);
    });
    const DialogId popupId = PopupWith({{17, 1, 0}}, {}, u"Open kinds: 17");
    EXPECT_TRUE(launcher.launchDialog(popupId, features.GetFeatures(), nullptr, false));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(Ascii(features.GetOptionFeature(mode).GetValue().GetValueName()), "print-with-shared");
    // Declining the passcode also leaves one entry in the list of saved jobs to print with.
    EXPECT_EQ(features.GetListOfValues(Path({u"job-print-with-saved-jobs"})).GetNumItems(), 1u);

    // A job passcode is taken over without asking.
    features.SetOption(u"zdrv-print-with-jobs", u"print-with-personal");
    SetBytes(Path({u"job-password"}), "4321");
    // No follow-up is listed: a question in popup 90 would come first and keep popup 80 from being
    // found in time.
    EXPECT_TRUE(PressOk({}, nullptr));
    // The passcode was copied from "job-password" by the opening action.
    EXPECT_EQ(BytesText(features, Numbered(FeatureIds::kZdrvPrivPrintWithPasscode)), "4321");
    EXPECT_EQ(Ascii(features.GetOptionFeature(mode).GetValue().GetValueName()), "print-with-personal");
}

// Answers each change of "zdrv-priv-ui-advanced-paper-state" as the paper
// rules may: with another tray and media type.
class PaperRules : public IObserver {
public:
    PaperRules(FeatureServices& features, FeatureIdWithContext tray, FeatureIdWithContext type)
        : m_features(features), m_tray(std::move(tray)), m_type(std::move(type)) {
        // Registers for changes of feature 2086 in the current settings, so the counter moves when
        // the opening action writes the paper state.
        features.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), Numbered(2086), 1);
    }
    void ProcessNotification(const INotification&, unsigned) override {
        ++answered;
        // Both values differ from the ones the test starts with, 20150 and "stationery", so a
        // missing restore shows up in either.
        m_features.GetOptionFeature(m_tray).SetValue(ValueNumbered(20151));
        m_features.GetOptionFeature(m_type).SetValue(kqguitest::Value(u"media-type", u"labels"));
    }
    // Runs on over all openings; the test compares it with the count taken before each one.
    int answered = 0;

private:
    FeatureServices& m_features;
    FeatureIdWithContext m_tray, m_type;
};

TEST_F(UIPopupDialogActionsTest, OpenKindTwelveSetsThePaperStateAndKeepsTrayAndType) {
    const FeatureIdWithContext tray = Numbered(2087);
    const FeatureIdWithContext type = Path({u"zdrv-effective-col", u"media-col", u"media-type"});
    PaperRules rules(features, tray, type);
    // The action's parameter picks the state: 0 gives 20147 and 1 gives 20148.
    for (const auto& c : {std::make_pair(0, 20147), std::make_pair(1, 20148)}) {
        // Set anew for each row before the popup opens, so the action has a known tray and type to
        // keep.
        features.GetOptionFeature(tray).SetValue(ValueNumbered(20150));
        features.GetOptionFeature(type).SetValue(kqguitest::Value(u"media-type", u"stationery"));
        const int answeredBefore = rules.answered;
        openActions = {{12, 1, c.first}};
        int state = 0, traySeen = 0;
        std::string typeSeen;
        // The action has to write the state, let the observer answer with 20151 and "labels", and
        // then put back what it had read before. Seeing 20150 and "stationery" here together with
        // a higher count shows that all of this took place; without the count, an observer that
        // never ran would pass as well.
        EXPECT_TRUE(PressOk({}, [&] {
            state = ValueOf(features, Numbered(2086));
            traySeen = ValueOf(features, tray);
            typeSeen = Ascii(features.GetOptionFeature(type).GetValue().GetValueName());
        }));
        EXPECT_EQ(state, c.second) << c.first;
        EXPECT_GT(rules.answered, answeredBefore) << "the rules saw the state change";
        EXPECT_EQ(traySeen, 20150) << "the tray is set back";
        EXPECT_EQ(typeSeen, "stationery") << "the media type is set back";
    }
}

TEST_F(UIPopupDialogActionsTest, OkKindTwentySevenClearsTheTypeOnlyWhenMismatchesAreIgnored) {
    const FeatureIdWithContext type = Path({u"zdrv-effective-col", u"media-col", u"media-type"});
    // With "ignore" (20317) the media type becomes unspecified and the resolution returns to
    // "prompt" (20316). With "prompt" already chosen both are left as they were, so "labels"
    // stays.
    const struct {
        int resolution, expectedResolution;
        const char* expectedType;
    } cases[] = {{20317, 20316, "unspecified"}, {20316, 20316, "labels"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(PressOk({{27, 2323, 0}}, [&] {
            features.GetOptionFeature(Numbered(2323)).SetValue(ValueNumbered(c.resolution));
            features.GetOptionFeature(type).SetValue(kqguitest::Value(u"media-type", u"labels"));
        }));
        EXPECT_EQ(ValueOf(features, Numbered(2323)), c.expectedResolution) << c.resolution;
        EXPECT_EQ(Ascii(features.GetOptionFeature(type).GetValue().GetValueName()), c.expectedType) << c.resolution;
    }
}

TEST_F(UIPopupDialogActionsTest, KindsTwentyAndTwentyOneAnnounceTheCustomColours) {
    // The colour's path when it lies within the page overrides. An action with feature 199
    // announces this path, one with feature 1 the plain feature 2174.
    FeatureIdWithContext inOverrides = Path({u"page-overrides"});
    inOverrides.PushFeature(FeatureId(static_cast<tagFeatureEnum>(2174)));
    const struct {
        std::vector<Action> open, ok;
        std::vector<FeatureIdWithContext> announced;
    } cases[] = {{{{20, 199, 0}}, {}, {inOverrides}},
                 {{{21, 1, 0}}, {}, {Numbered(2175)}},
                 {{}, {{20, 1, 0}, {21, 1, 0}}, {Numbered(2174), Numbered(2175)}}};
    for (const auto& c : cases) {
        kqguitest::EventRecorder events{features, {EVENT_UPDATE_ZELOR_CUSTOM_COLOR}};
        openActions = c.open;
        EXPECT_TRUE(PressOk(c.ok, nullptr));
        // Comparing the whole list checks the order too: in the last row the mapping colour comes
        // before the printing colour, as the actions are listed.
        EXPECT_EQ(events.features, c.announced);
    }
}

TEST_F(UIPopupDialogActionsTest, BasicNaturalLanguageColoursAwayFromTheDefaultsAskAndEndTheRun) {
    // The question comes up when the colours are supported, the mode is basic (20306) and a choice
    // differs from its default; each of the first three rows takes away one of these conditions.
    // Confirming popup 205 goes back to the open popup, declining closes it. Either answer ends
    // the list of OK actions.
    const struct {
        const char* name;
        bool supported;
        int mode;
        int colors;
        std::vector<FollowUp> followUps;
        bool closes;
        bool laterActionRuns;
    } cases[] = {{"not supported", false, 20306, 20244, {}, true, true},
                 {"advanced mode", true, 20307, 20244, {}, true, true},
                 {"defaults", true, 20306, 20245, {}, true, true},
                 {"chosen, confirmed", true, 20306, 20244, {{205, true}}, false, false},
                 {"chosen, declined", true, 20306, 20244, {{205, false}}, true, false}};
    // The defaults: the first value of each choice, the colours 20245.
    ListOfFeaturesRef defaults = features.GetDefaultSettingsRef().GetFeaturesOfDefaults(DEFAULT_SETTINGS_STANDARD);
    // The defaults and the current values are made equal for the four choices, so the colours set
    // in the loop are the one possible difference: 20245 equals the default and 20244 does not.
    for (const auto& choice : {std::make_pair(2257, 20232), std::make_pair(2258, 20245), std::make_pair(2259, 20262),
                               std::make_pair(2260, 20280)}) {
        defaults.GetOptionFeature(Numbered(choice.first)).SetValue(ValueNumbered(choice.second));
        features.GetOptionFeature(Numbered(choice.first)).SetValue(ValueNumbered(choice.second));
    }
    for (const auto& c : cases) {
        if (c.supported) features.Support(2258);
        else features.supported.erase(static_cast<tagFeatureEnum>(2258));
        // Cleared for each row, so that the count of lookups of popup 205 belongs to this row.
        root.lookedUp.clear();
        // A marker for whether the list of actions went on: kind 37 stands second and sets it to
        // 0, while a run that ended at kind 31 leaves the 4.
        features.GetIntegerFeature(Numbered(2123)).SetValue(4);  // kind 37 clears it
        const bool closed = PressOk({{31, 2258, 0}, {37, 1, 0}}, [&] {
            features.GetOptionFeature(Numbered(2272)).SetValue(ValueNumbered(c.mode));
            features.GetOptionFeature(Numbered(2258)).SetValue(ValueNumbered(c.colors));
        }, c.followUps, c.followUps.empty() ? "" : "nl-colors");
        EXPECT_EQ(closed, c.closes) << c.name;
        int items = -1;
        features.GetIntegerFeature(Numbered(2123)).GetValue(items);
        EXPECT_EQ(items == 0, c.laterActionRuns) << c.name;
        EXPECT_EQ(std::count(root.lookedUp.begin(), root.lookedUp.end(), 205), c.followUps.empty() ? 0 : 1) << c.name;
    }
}

TEST_F(UIPopupDialogActionsTest, TheWatermarkTextOrPictureOfItsTypeMustBeGiven) {
    // The rows that fail have the other field filled in: a picture file does not make up for a
    // missing text, nor a text for a missing picture. Type 20214, the timestamp, needs neither of
    // them.
    const struct {
        bool print;
        int type;
        const char16_t* text;
        const char16_t* file;
        const char16_t* box;  // nullptr: passes
    } cases[] = {{true, 20213, u"", u"logo.bmp", u"No text"},
                 {true, 20213, u"Draft", u"", nullptr},
                 {true, 20215, u"Draft", u"", u"No picture"},
                 {true, 20215, u"", u"logo.bmp", nullptr},
                 {true, 20214, u"", u"", nullptr},
                 {false, 20226, u"", u"logo.bmp", u"No fax text"},
                 {false, 20227, u"Draft", u"", u"No fax picture"},
                 {false, 20227, u"", u"logo.bmp", nullptr}};
    for (const auto& c : cases) {
        PlatformResetMessageBoxes();
        const bool closed = PressOk({{38, 1, 0}}, [&] {
            features.GetBooleanFeature(Numbered(2280)).SetValue(c.print);
            // The name is checked by the same action, so it is given here to let the check of text
            // or picture be reached.
            features.GetStringFeature(Numbered(2236)).SetValue(CZString(u"Mark"));
            // Print and fax watermarks keep type, text and file in separate features, and the flag
            // in 2280 says which set is checked. The numbers chosen here have to belong to the
            // same set.
            features.GetOptionFeature(Numbered(c.print ? 2237 : 2247)).SetValue(ValueNumbered(c.type));
            features.GetStringFeature(Numbered(c.print ? 2238 : 2248)).SetValue(CZString(c.text));
            features.GetStringFeature(Numbered(c.print ? 2240 : 2281)).SetValue(CZString(c.file));
        });
        EXPECT_EQ(closed, c.box == nullptr) << c.type;
        EXPECT_EQ(BoxTexts(), c.box == nullptr ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.box})
            << c.type;
    }
}

// The custom-size actions on the data model's media handler, populated over
// the media tests' host (which holds "Custom Size 1") for a printer taking 3
// to 13 by 5 to 19 inches.
class UIPopupCustomSizeTest : public UIPopupDialogActionsTest {
protected:
    UIPopupCustomSizeTest() {
        // The data model's tracker learns where the sizes are supported.
        features.RegisterObserver(features.GetFeatureContextTrackerRef(), SETTINGS_CAPABILITIES,
                                  FeatureIdWithContext(FeatureId()),
                                  FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                                  OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
        // Support is declared from the outside in: the top level, then "media-col", then
        // "media-size" with its two dimensions. The ranges are set on those dimensions last.
        CapabilitiesManager& caps = features.GetCapabilitiesRef();
        const auto support = [&caps](const FeatureIdWithContext& context, std::vector<const char16_t*> names) {
            std::vector<FeatureId> list;
            for (const char16_t* name : names) list.push_back(FeatureId(CZString(name)));
            caps.AddSupportedFeatures(context, list, true);
        };
        support(FeatureIdWithContext(), {u"media-col", u"zdrv-media-size-custom-width", u"zdrv-media-size-custom-length"});
        support(Path({u"media-col"}), {u"media-size", u"zdrv-media-size-option"});
        support(Path({u"media-col", u"media-size"}), {u"x-dimension", u"y-dimension"});
        // A width of 20 inches lies outside these ranges and 8 by 10 inside, which is what the
        // tests use as invalid and valid sizes.
        caps.SetDimensionRange(Path({u"media-col", u"media-size", u"x-dimension"}), Inches(3), Inches(13));
        caps.SetDimensionRange(Path({u"media-col", u"media-size", u"y-dimension"}), Inches(5), Inches(19));
        MediaHandler& media = features.GetMediaHandlerRef();
        // The handler keeps working with the host from here on, so the host is set before the
        // source data is integrated and taken away again in the destructor.
        media.SetApplicationFeatureServicesBase(&host);
        media.RegisterForIntegrateSourceDataChanges(features);
        {
            // The inner braces end this scope before the handler registers for the current
            // settings and reads them.
            MassSetScope hold(features);
            media.IntegrateSourceData(integrators);
        }
        media.RegisterForCurrentSettingsChanges(features);
        media.UpdateCurrentSettings(features);
        features.NotifyObservers();
    }
    // The host is a member of this class and is destroyed before the base class's features, which
    // own the media handler. Detaching it here keeps the handler from being left with a pointer to
    // a destroyed host.
    ~UIPopupCustomSizeTest() override { features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(nullptr); }
    static Dimension Inches(double value) { return Dimension(value, Dimension::INCHES); }
    // The entries of the custom-size popup as the user leaves them.
    void Enter(const char16_t* name, double width, double length) {
        // Takes both measures in inches, whatever units a test has chosen for the display.
        features.GetStringFeature(Path({u"zdrv-media-size-custom-name"})).SetValue(CZString(name));
        features.GetDimensionFeature(Path({u"zdrv-media-size-custom-width"})).SetValue(Inches(width));
        features.GetDimensionFeature(Path({u"zdrv-media-size-custom-length"})).SetValue(Inches(length));
    }
    // The id under which a custom size of this name is stored, used both to select a saved size
    // and to ask the dictionary for it.
    ValueId Saved(const char16_t* name) {
        return ValueId(FeatureId(CZString(u"zdrv-media-size-option")),
                       PageSizeDictionary::CreateCustomSizeValueString(CZString(name)));
    }
    // The popups looked up since root.lookedUp was last cleared, in order and without the popup
    // under test. What remains are the questions asked, which a test can compare with the answers
    // it had prepared.
    std::vector<DialogId> Asked() const {
        std::vector<DialogId> asked;
        for (DialogId id : root.lookedUp) {
            if (id != shown) asked.push_back(id);
        }
        return asked;
    }

    const FeatureIdWithContext jobSize = Path({u"media-col", u"zdrv-media-size-option"});
    kqcoretest::MediaTestHost host;
    kqcoretest::RecordedRows rows;
    // Built from features and rows, so it has to follow rows in the class.
    kqcoretest::Integrators integrators{features, rows};
};

TEST_F(UIPopupCustomSizeTest, AnExistingNameAndAnInvalidSizeEachAskOnceAndCancellingKeepsThePopupOpen) {
    // The name is asked about before the size, as the last row shows with 229 and then 233. The
    // order of the rows matters: "Banner" is refused first and accepted afterwards, and once
    // accepted it exists and would bring up question 229 as well.
    const struct {
        const char* name;
        const char16_t* entered;
        double width;
        std::vector<FollowUp> answers;
        bool closes;
    } cases[] = {{"new and valid", u"Poster", 8, {}, true},
                 {"existing, replaced", u"Custom Size 1", 8, {{229, true}}, true},
                 {"existing, kept", u"Custom Size 1", 8, {{229, false}}, false},
                 {"invalid, kept", u"Banner", 20, {{233, false}}, false},
                 {"invalid, accepted", u"Banner", 20, {{233, true}}, true},
                 {"existing and invalid", u"Custom Size 1", 20, {{229, true}, {233, true}}, true}};
    for (const auto& c : cases) {
        root.lookedUp.clear();
        PlatformResetMessageBoxes();
        kqguitest::EventRecorder events{features, {EVENT_DRIVER_UI_CHECK_PAPER_SIZE, EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW}};
        // The picture is named after the last question, for example "custom-size-233"; rows
        // without questions take none.
        EXPECT_EQ(PressOk({{6, 168, 0}}, [&] { Enter(c.entered, c.width, 10); }, c.answers,
                          c.answers.empty() ? "" : std::string("custom-size-") + std::to_string(c.answers.back().id)),
                  c.closes)
            << c.name;
        std::vector<DialogId> expected;
        for (const FollowUp& answer : c.answers) expected.push_back(answer.id);
        EXPECT_EQ(Asked(), expected) << c.name;
        // A completed save announces the paper-size check and the new size. A popup kept open
        // announces neither, so the questions come before the first event.
        EXPECT_EQ(events.seen.size(), c.closes ? 2u : 0u) << c.name;
        EXPECT_TRUE(PlatformMessageBoxRecords().empty()) << c.name;
    }
    EXPECT_EQ(host.dictionary.GetPageSizeEntryRef(Saved(u"Poster")).GetType(), DataModelIds::PST_CUSTOM);
}

// A size the printer does not take: the popup that asks whether to keep it
// names the widths and lengths the printer takes, in the units the user
// chose, one range line per combination.
TEST_F(UIPopupCustomSizeTest, TheInvalidSizeQuestionNamesThePrintersRanges) {
    const FeatureIdWithContext units = Path({u"zdrv-media-size-custom-units"});
    // In millimetres the limits are converted and rounded to whole numbers: 3 inches are 76.2,
    // shown as 76, 13 are 330.2, shown as 330, and 19 are 482.6, shown as 483. The 5 inches come
    // to exactly 127.
    const struct {
        const char* name;
        int units;
        std::string shown;
    } cases[] = {{"inches", ValueIds::kZdrvUnits_DrvUnitsInches,
                  "The printer does not take this size. It takes:\nWidth (3\" - 13 in), Length (5\" - 19 in)\n"
                  "OK keeps the size anyway; Cancel goes back to it."},
                 {"millimetres", ValueIds::kZdrvUnits_DrvUnitsMillimeters,
                  "The printer does not take this size. It takes:\nWidth (76 - 330 mm), Length (127 - 483 mm)\n"
                  "OK keeps the size anyway; Cancel goes back to it."}};
    for (const auto& c : cases) {
        root.lookedUp.clear();
        CZString shown;
        // Question 233 is cancelled, so the popup stays open and the last callback runs. It reads
        // the text the question was built with from the temporary string feature, before the
        // cancel.
        EXPECT_FALSE(PressOk({{6, 168, 0}},
                             [&] {
                                 features.GetOptionFeature(units).SetValue(
                                     ValueId(static_cast<DataModelIds::tagValueEnum>(c.units)));
                                 Enter(u"Banner", 20, 10);
                             },
                             {{233, false}}, std::string("custom-size-ranges-") + c.name,
                             [&] {
                                 features.GetStringFeature(Path({u"zdrv-priv-ui-temp-string"}))
                                     .GetValue(shown, FeatureRef::UFAE_NO_ASSERT);
                             }))
            << c.name;
        EXPECT_EQ(Ascii(shown), c.shown) << c.name;
    }
}

TEST_F(UIPopupCustomSizeTest, AnEditedSizeAsksOnlyWhenRenamedToAnExistingName) {
    // Adds a second saved size, so that one can be renamed to the name of the other.
    host.dictionary.AddCustomSize(CZString(u"Poster"), Inches(11), Inches(17), ValueIds::kZdrvUnits_DrvUnitsInches, 0);
    const struct {
        const char16_t* edited;
        const char16_t* entered;
        std::vector<FollowUp> answers;
        bool closes;
    } cases[] = {{u"Custom Size 1", u"Custom Size 1", {}, true},  // its own name
                 {u"Poster", u"Custom Size 1", {{229, false}}, false},
                 {u"Poster", u"Custom Size 1", {{229, true}}, true},
                 {u"Poster", u"Wall chart", {}, true}};
    for (const auto& c : cases) {
        root.lookedUp.clear();
        // The size being edited is the one chosen for the job. Kind 7 compares the entered name
        // with it, so keeping "Custom Size 1" is no conflict, while renaming "Poster" to it is.
        features.GetOptionFeature(jobSize).SetValue(Saved(c.edited));
        EXPECT_EQ(PressOk({{7, 168, 0}}, [&] { Enter(c.entered, 6, 9); }, c.answers), c.closes)
            << Ascii(CZString(c.edited)) << " as " << Ascii(CZString(c.entered));
        std::vector<DialogId> expected;
        for (const FollowUp& answer : c.answers) expected.push_back(answer.id);
        EXPECT_EQ(Asked(), expected) << Ascii(CZString(c.edited)) << " as " << Ascii(CZString(c.entered));
    }
}

// Writes the copies, as an earlier handler of the save may, before the
// media handler refuses the name.
class CopiesWriter : public IObserver {
public:
    explicit CopiesWriter(FeatureServices& features) : m_features(features) {
        // Listens to the event that saves a new size, so its write falls inside the save that
        // later fails.
        features.RegisterObserver(*this, EventId(EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW), 1);
    }
    void ProcessNotification(const INotification&, unsigned) override {
        ++calls;
        // Any value other than the test's 2 would do; if it survived, the rollback did not cover
        // what other observers wrote.
        m_features.GetIntegerFeature(Path({u"copies"})).SetValue(9);
    }
    int calls = 0;

private:
    FeatureServices& m_features;
};

TEST_F(UIPopupCustomSizeTest, AFailingSaveIsRolledBackWithoutAMessageAndThePopupStaysOpen) {
    features.GetIntegerFeature(Path({u"copies"})).SetValue(2);
    CopiesWriter writer(features);
    int copiesWhileOpen = 0;
    // A backslash cannot be part of a form's name.
    EXPECT_FALSE(PressOk({{6, 168, 0}}, [&] { Enter(u"Left\\Right", 8, 10); }, {}, "failing-save", [&] {
        // Read after the refused OK and before the cancel, so that closing the popup cannot be
        // what restored the value.
        features.GetIntegerFeature(Path({u"copies"})).GetValue(copiesWhileOpen);
    }));
    // Without this check, 2 copies could also mean that the event was never raised and nothing had
    // to be undone.
    EXPECT_EQ(writer.calls, 1);
    EXPECT_EQ(copiesWhileOpen, 2) << "the save's changes are undone";
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    // Name and copies are rolled back together: the refused size is not left in the dictionary
    // either.
    EXPECT_FALSE(host.dictionary.Exists(Saved(u"Left\\Right")));
}

}  // namespace

}  // namespace ui_popup_dialog_actions_test
