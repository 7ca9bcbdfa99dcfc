// The button molecules on the popups of tests/fixtures/pages/buttons.txt,
// played by the scripted user: which buttons the factory keeps, what each
// action does, the settings export through the real job-ticket translator
// (checked by xmllint), the colour-set actions inside their transaction,
// the OK button following its own window's validation, the focus leaving a
// button that becomes disabled, and the edit-lock toggle.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/molecules/UIButtonMolecule.h"
#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/controls/UITextControl.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/controls/WinPropSheet.h"
#include "datamodel/ground/ValueIds.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_button_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::FrameMolecule;
using kqguitest::Path;

// The longest any single wait for a window or an idle popup may take. ButtonOf accepts a shorter
// one for buttons that are expected to be absent.
constexpr DWORD kWait = 5000;

// Each UTF-16 unit becomes one char, so only ASCII text survives unchanged. That is enough for the
// captions and paths it is given here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
constexpr int kEditLock = FeatureIds::kZdrvPrivUiJobAccountingUserIdEdit;

// Every constraint answers one state, which a test may change.
class OneState : public IStateInfoManager {
public:
    // A new object is built from state at each call, so a test's change is seen at the next query,
    // while an object handed out earlier keeps the old answer.
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext&) const override {
        return std::make_shared<InterpretedState>(state);
    }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return nullptr;
    }
    // The output vector and strings are left as the caller passed them, so changing state
    // constrains a feature as a whole and not its separate values through this call.
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>&,
                                   std::vector<InterpretedState>&, bool, CZString*, CZString*) const override {
        return InterpretedState::NOT_CONSTRAINED_PRIORITY;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}
    // Starts with the flag false. The focus test swaps in a state whose flag is true, which makes
    // the next refreshState disable the button.
    InterpretedState state{false, CZString(), CZString()};
};

// Puts OneState in the place where the molecules look up constraints, so one assignment to
// states.state changes the answer for every feature at once.
class ButtonFeatureServices : public kqguitest::FrameFeatureServices {
public:
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &states; }
    OneState states;
};

// Every event, its feature, its window parameter and, for the special-page
// event, the number it points to.
struct SeenEvent {
    int event;
    int feature;
    // Kept only to be compared with the popup's handle or null. What it points to belongs to the
    // sender and may be gone once the notification returns.
    void* param;
    // Copied while the notification is still running, because param may not be read later. It
    // stays 0 for the other events and for a null parameter.
    int number;
};

class AllEvents : public IObserver {
public:
    // The ids come as plain ints and are cast, so a test can also list numbers such as 21013 and
    // 21052. An event that is not listed is not recorded.
    AllEvents(FeatureServices& features, std::initializer_list<int> events) {
        for (int event : events) features.RegisterObserver(*this, EventId(static_cast<EventEnum>(event)), 1);
    }
    // Notifications that are not events are ignored. An event without a feature is kept with
    // feature 0, which the tables of expected values use for "none".
    void ProcessNotification(const INotification& notification, unsigned) override {
        const auto* event = dynamic_cast<const EventNotification*>(&notification);
        if (event == nullptr) return;
        SeenEvent seen{event->GetEventId().GetEventEnum(), 0, event->GetParam(), 0};
        if (const auto* withFeature = dynamic_cast<const EventWithFeatureNotification*>(event)) {
            seen.feature = withFeature->GetFeatureIdWithContext().GetFeatureId().GetFeatureEnum();
        }
        // Only these two events are read as pointing to an int. Others carry a window handle as
        // their parameter, and reading through that would be invalid.
        if ((seen.event == EVENT_DRIVER_UI_SPECIAL_PAGE_ADD || seen.event == EVENT_DRIVER_UI_LOAD) &&
            seen.param != nullptr) {
            seen.number = *static_cast<const int*>(seen.param);
        }
        all.push_back(seen);
    }
    std::vector<SeenEvent> all;
};

class UIButtonMoleculeTest : public ::testing::Test {
protected:
    // These records live outside the fixture, so they are cleared here. Otherwise boxes, help
    // calls or file dialogs of an earlier test would upset checks such as "exactly one".
    void SetUp() override {
        PlatformResetMessageBoxes();
        PlatformResetHelpAndShellRecords();
        PlatformResetFileDialogs();
    }
    // "#32770" is the window class Windows gives its dialog boxes, so the title alone has to tell
    // the popups apart.
    static HWND WaitForPopup(const char16_t* title) {
        return PlatformWaitForWindow(nullptr, u"#32770", title, -1, kWait);
    }
    // Gives null when no such button turns up within wait, which a test may use to show that a
    // button is missing.
    static HWND ButtonOf(HWND popup, const char16_t* caption, DWORD wait = kWait) {
        return PlatformWaitForWindow(popup, u"Button", caption, -1, wait);
    }
    // Opens popup id (titled "Buttons <id>") with a user who does act and
    // then cancels it unless it closed; the popup's molecules are in
    // molecules while it is open. True when it closed confirmed.
    bool Open(DialogId id, const std::function<void(HWND)>& act) {
        // Runs while the popup is being set up, before act needs the molecules. It stores the
        // address of the container's own list, not a copy.
        root.popupBehaviour(id).onInitialize = [this](FrameMolecule& frame) {
            molecules = &frame.container()->getMolecules();
        };
        CZString title;
        // Has to agree with the title in the fixture: id 7 gives "Buttons 7".
        title.Format(u"Buttons %d", id);
        return frame.play(id, features.GetFeatures(), title.c_str(), act, 15000);
    }
    template <class T>
    T* MoleculeOf(size_t index) const {
        // The index is a position in the open popup's list, not a control id. Null means that no
        // list was stored, the index is past the end, or the molecule is of another type.
        return molecules != nullptr && index < molecules->size() ? dynamic_cast<T*>(molecules->at(index)) : nullptr;
    }
    // The act given to Open plays the user outside the popup's thread, so work that touches
    // molecules, features or the focus of an open popup goes through here.
    void OnUI(HWND popup, const std::function<void()>& work) { FrameMolecule::OnUIThread(popup, work); }
    CZString Text(const char16_t* feature) {
        CZString text;
        features.GetStringFeature(Path({feature})).GetValue(text);
        return text;
    }
    void SetText(const char16_t* feature, const char16_t* text) {
        features.GetStringFeature(Path({feature})).SetValue(CZString(text));
    }

    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"buttons"};
    ButtonFeatureServices features;
    // Takes features by reference, so it must stay declared after it: members are built in this
    // order and destroyed in the reverse one.
    kqguitest::Frame frame{features};
    // Borrowed from the popup's container and filled in by Open. The test does not own or delete
    // what it lists.
    const std::vector<UIMolecule*>* molecules = nullptr;
};

TEST_F(UIButtonMoleculeTest, TheFactoryKeepsSupportedButtonsHelpWithAHelpFileAndWordOneWithoutAsking) {
    struct Case {
        bool supportCopies;
        bool helpFile;
        std::vector<bool> shown;  // Unsupported, Help 23, Help 24, Kept
    };
    // The order matters, because features keeps what a case adds. The bare case has to come first,
    // since copies and the help path stay in place once the second case has set them.
    const Case cases[] = {{false, false, {false, false, false, true}}, {true, true, {true, true, true, true}}};
    for (const Case& c : cases) {
        if (c.supportCopies) features.Support(u"copies");
        if (c.helpFile) SetText(u"zdrv-help-path", u"C:\\Help\\driver.chm");
        // Declared outside the act so that it can be compared after the popup has closed.
        std::vector<bool> shown;
        Open(1, [&](HWND popup) {
            // An absent button uses up its whole wait. The first case misses three captions, which
            // costs up to 600 with the short wait and would cost up to 15000 with kWait.
            for (const char16_t* caption : {u"Unsupported", u"Help 23", u"Help 24", u"Kept"}) {
                shown.push_back(ButtonOf(popup, caption, 200) != nullptr);
            }
        });
        EXPECT_EQ(shown, c.shown) << c.supportCopies;
    }
}

// Keeps a single popup open and clicks one button per row, comparing everything the click left
// behind: the event, the browser, the help, the message box and the dialog. A row therefore also
// proves that the other effects did not happen.
TEST_F(UIButtonMoleculeTest, EveryActionDoesWhatItsRowSays) {
    SetText(u"zdrv-help-path", u"C:\\Help\\driver.chm");
    // The help number that the row of "Action 24" expects. "Action 23" shows the popup's own help,
    // 20, instead.
    frame.events.setHelpId(4242);
    // A row without events only says that none of these was announced. A new row whose event is
    // missing from this list would see nothing and fail.
    AllEvents events(features, {EVENT_DRIVER_UI_DEFAULT, EVENT_COPY_CONTENTS_TO_CLIPBOARD, EVENT_DRIVER_UI_LAUNCH_MENU,
                                EVENT_DRIVER_UI_ADD, EVENT_DRIVER_UI_REMOVE, EVENT_DRIVER_UI_MODIFY,
                                EVENT_DRIVER_UI_LOAD, EVENT_DRIVER_UI_SAVE, 21013, EVENT_DRIVER_UI_MOVE_UP,
                                EVENT_DRIVER_UI_MOVE_DOWN, EVENT_DRIVER_UI_HELP, EVENT_DRIVER_UI_SPECIAL_PAGE_ADD,
                                21052, EVENT_DRIVER_UI_PASSWORD_CHANGE, EVENT_DRIVER_UI_LAUNCH_FONT,
                                EVENT_DRIVER_UI_LAUNCH_COLOR, EVENT_DRIVER_UI_LAUNCH_FILE_OPEN_DIALOG,
                                EVENT_DRIVER_UI_CENTER});
    SetText(u"web-link-saved-jobs", u"https://printers.example/saved");
    // A set of the user's list in effect, which the saved settings' removal asks about.
    features.GetOptionFeature(Path({u"zdrv-saved-settings"})).SetValue(CZString(u"Quarterly"));
    // The checks recognise this text by its address, so a row that expects it must name this
    // variable and not repeat the literal.
    const char16_t* const clicked = u"User clicked a button!";
    struct Row {
        const char16_t* caption;
        std::vector<int> events;  // event, feature (0 none), parameter (1 the window, 0 none, -1 other), number
        const char16_t* opened;   // the browser's address, or null
        int helpContext;          // the help shown, 0 none
        const char16_t* box;      // the message box's text, or null
        int answer;               // the box's answer, 0 none queued
        const char16_t* dialog;   // the dialog opened over the popup, or null
        bool confirm;             // how the user leaves that dialog
    };
    // For example, "Action 26" expects an event without a feature (0), with a parameter that is
    // neither the window nor null (-1) and that points to 77. "Action 21" sends a null parameter,
    // so its number stays 0.
    const std::vector<Row> rows = {
        {u"Action 2", {EVENT_DRIVER_UI_DEFAULT, 0, 1, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 6", {EVENT_COPY_CONTENTS_TO_CLIPBOARD, 0, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 12", {EVENT_DRIVER_UI_LAUNCH_MENU, 46, 1, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 14", {}, nullptr, 0, nullptr, 0, u"About", false},
        {u"Action 16", {EVENT_DRIVER_UI_ADD, 43, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        // Only the saved settings ask before they are removed.
        {u"Action 17", {EVENT_DRIVER_UI_REMOVE, 43, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 17 saved", {}, nullptr, 0, u"", IDNO, nullptr, false},
        {u"Action 17 saved", {EVENT_DRIVER_UI_REMOVE, 220, 0, 0}, nullptr, 0, u"", IDYES, nullptr, false},
        {u"Action 20", {EVENT_DRIVER_UI_MODIFY, 43, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 21", {EVENT_DRIVER_UI_LOAD, 43, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 22", {EVENT_DRIVER_UI_SAVE, 43, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        // The popup answers the help event for its window with its own help.
        {u"Action 23", {EVENT_DRIVER_UI_HELP, 0, 1, 0}, nullptr, 20, nullptr, 0, nullptr, false},
        {u"Action 24", {}, nullptr, 4242, nullptr, 0, nullptr, false},
        {u"Action 25", {}, nullptr, 0, nullptr, 0, u"Popup 90", false},
        {u"Action 26", {EVENT_DRIVER_UI_SPECIAL_PAGE_ADD, 0, -1, 77}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 27", {}, nullptr, 0, nullptr, 0, u"Popup 90", true},
        // No passcode stored yet: the passcode popup itself.
        {u"Action 28", {}, nullptr, 0, nullptr, 0, u"Popup 90", false},
        {u"Action 29", {}, u"https://printers.example/jobs", 0, nullptr, 0, nullptr, false},
        {u"Action 30", {21052, 0, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 32", {EVENT_DRIVER_UI_CENTER, 0, 1, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 35", {}, nullptr, 0, nullptr, 0, u"Tabbed 90", false},
        {u"Action 36", {}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 38", {21052, 43, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 39", {21013, 43, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 40", {}, u"https://printers.example/saved", 0, nullptr, 0, nullptr, false},
        {u"Action 41", {EVENT_DRIVER_UI_MOVE_UP, 43, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 42", {EVENT_DRIVER_UI_MOVE_DOWN, 43, 0, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        // The passcode change is announced only when its popup is confirmed.
        {u"Action 48", {}, nullptr, 0, nullptr, 0, u"Popup 90", false},
        {u"Action 48", {EVENT_DRIVER_UI_PASSWORD_CHANGE, 636, 0, 0}, nullptr, 0, nullptr, 0, u"Popup 90", true},
        {u"Action 48 other", {}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 57", {21052, 0, 1, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 59", {EVENT_DRIVER_UI_LAUNCH_FONT, 0, 1, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 60", {EVENT_DRIVER_UI_LAUNCH_COLOR, 0, 1, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 61", {EVENT_DRIVER_UI_LAUNCH_FILE_OPEN_DIALOG, 0, 1, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 62", {EVENT_DRIVER_UI_CENTER, 0, 1, 0}, nullptr, 0, nullptr, 0, nullptr, false},
        {u"Action 0", {}, nullptr, 0, clicked, 0, nullptr, false},
        {u"Action 99", {}, nullptr, 0, clicked, 0, nullptr, false},
    };
    Open(2, [&](HWND popup) {
        for (const Row& row : rows) {
            // Captions repeat, so the answer and the way of leaving are part of the trace: "Action
            // 17 saved" appears with 7 (IDNO) and 6 (IDYES), "Action 48" with confirm 0 and 1.
            SCOPED_TRACE(Narrow(row.caption) + " " + std::to_string(row.answer) + " " + std::to_string(row.confirm));
            // All rows share the popup and the recorders, so what the previous row left is dropped
            // before the click. Without this, a row that expects nothing would fail on its
            // predecessor's records.
            events.all.clear();
            root.lookedUp.clear();
            PlatformResetMessageBoxes();
            PlatformResetHelpAndShellRecords();
            // Queued before the click, because the box opens while the click is being handled and
            // takes its answer then.
            if (row.answer != 0) PlatformQueueMessageBoxAnswer(row.answer);
            HWND button = ButtonOf(popup, row.caption);
            // A failed ASSERT leaves only this act, so the remaining rows are skipped and Open
            // then cancels the popup.
            ASSERT_NE(button, nullptr);
            HWND dialogOwner = nullptr;
            std::unique_ptr<PlatformScriptedUser> inner;
            if (row.dialog != nullptr) {
                // A second user has to be waiting before the click, since nobody else closes the
                // dialog that the click opens over the popup.
                inner = std::make_unique<PlatformScriptedUser>([&] {
                    HWND opened = WaitForPopup(row.dialog);
                    ASSERT_NE(opened, nullptr);
                    PlatformWaitForIdle(opened, kWait);
                    // Read while the dialog still exists, as a closed window no longer has an
                    // owner to ask for.
                    dialogOwner = GetWindow(opened, GW_OWNER);
                    // Posted and not sent, so this user can finish without waiting for the dialog
                    // to handle the command.
                    PostMessageW(opened, WM_COMMAND, row.confirm ? IDOK : IDCANCEL, 0);
                });
            }
            EXPECT_TRUE(PlatformClickButton(button));
            PlatformWaitForIdle(popup, kWait);
            if (inner) {
                // Finish comes before dialogOwner is read, because the inner user is the one who
                // writes it. An empty result means that the user reported no trouble.
                EXPECT_EQ(inner->Finish(), "");
                PlatformWaitForIdle(popup, kWait);
                EXPECT_EQ(dialogOwner, popup);
            } else {
                // No popup or sheet may even have been looked up when the row names no dialog.
                EXPECT_TRUE(root.lookedUp.empty());
            }
            // Only the first relevant event is compared; later ones are not looked at. With no
            // event it stays empty, which equals a row's {}.
            std::vector<int> seen;
            for (const SeenEvent& e : events.all) {
                // A help event is passed over when the row expects no event, as with "Action 24",
                // whose result is checked through the help record instead.
                if (e.event == EVENT_DRIVER_UI_HELP && row.events.empty()) continue;
                // Handles differ from run to run, so the parameter is reduced to 1 for this popup,
                // 0 for null and -1 for anything else.
                seen = {e.event, e.feature, e.param == popup ? 1 : (e.param == nullptr ? 0 : -1), e.number};
                break;
            }
            EXPECT_EQ(seen, row.events);
            const auto shell = PlatformShellOpenRecords();
            if (row.opened != nullptr) {
                ASSERT_EQ(shell.size(), 1u);
                EXPECT_EQ(shell[0].url, row.opened);
            } else {
                EXPECT_TRUE(shell.empty());
            }
            const auto help = PlatformHtmlHelpRecords();
            if (row.helpContext != 0) {
                ASSERT_EQ(help.size(), 1u);
                EXPECT_EQ(help[0].data, static_cast<DWORD_PTR>(row.helpContext));
            } else {
                EXPECT_TRUE(help.empty());
            }
            const auto boxes = PlatformMessageBoxRecords();
            // Compares pointers, not text. Any other box that is not null falls to the next
            // branch, which expects the yes/no question.
            if (row.box == clicked) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, clicked);
                EXPECT_EQ(boxes[0].caption, u"Vezi Zar Orudod OZ");
                EXPECT_EQ(boxes[0].owner, popup);
                EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
            } else if (row.box != nullptr) {
                ASSERT_EQ(boxes.size(), 1u);
                // The question's wording is not compared, only its kind and the answer it
                // received.
                EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
                EXPECT_EQ(boxes[0].answer, row.answer);
            } else {
                EXPECT_TRUE(boxes.empty());
            }
        }
    });
}

// A closing action ends its popup, so every case opens popup 7 afresh. Whether the window is gone
// and whether it closed confirmed are separate results: "Action 10" closes it without confirming.
TEST_F(UIButtonMoleculeTest, TheClosingActionsAndTheDefaultSettings) {
    struct Case {
        const char16_t* caption;
        bool confirmed;
    };
    for (const Case& c : {Case{u"Action 8", true}, Case{u"Action 9", true}, Case{u"Action 10", false},
                          Case{u"Action 11", true}}) {
        bool closed = false;
        const bool confirmed = Open(7, [&](HWND popup) {
            EXPECT_TRUE(PlatformClickButton(ButtonOf(popup, c.caption)));
            PlatformWaitForIdle(popup, kWait);
            // Read inside the act, before Open could cancel a popup that had stayed open and hide
            // the difference.
            closed = !IsWindow(popup);
        });
        EXPECT_TRUE(closed) << Narrow(c.caption);
        EXPECT_EQ(confirmed, c.confirmed) << Narrow(c.caption);
    }
    // Action 5: the defaults chosen in a committed step, then announced.
    AllEvents events(features, {EVENT_DRIVER_UI_LOAD});
    // The observer is created only after the closing actions have run, so the single event counted
    // below can only come from this popup.
    Open(7, [&](HWND popup) {
        EXPECT_TRUE(PlatformClickButton(ButtonOf(popup, u"Action 5")));
        PlatformWaitForIdle(popup, kWait);
        // Open would cancel a popup that is still there. It is confirmed here because the chosen
        // value is read after it has closed.
        PostMessageW(popup, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(events.all.size(), 1u);
    EXPECT_EQ(events.all[0].feature, 220);
    // The number the event pointed to and the value now held by the feature must be the same,
    // 7280.
    EXPECT_EQ(events.all[0].number, 7280);
    EXPECT_EQ(features.GetOptionFeature(kqguitest::Numbered(220)).GetValue().GetValueEnum(), 7280);
}

// A link to a program, as device data or imported settings may carry, is
// not run: only web addresses open.
TEST_F(UIButtonMoleculeTest, TheSavedJobsLinkOpensOnlyWebAddresses) {
    for (const char16_t* link : {u"C:\\Windows\\System32\\cmd.exe", u"file:///C:/Windows/notepad.exe", u""}) {
        SetText(u"web-link-saved-jobs", link);
        // Cleared for each link, so that an opened address is reported against the link that
        // caused it.
        PlatformResetHelpAndShellRecords();
        Open(2, [&](HWND popup) {
            EXPECT_TRUE(PlatformClickButton(ButtonOf(popup, u"Action 40")));
            PlatformWaitForIdle(popup, kWait);
        });
        EXPECT_TRUE(PlatformShellOpenRecords().empty()) << CZString(link).c_str();
    }
}

// Gives the settings known values first, so that the tests can tell whether an export, finished,
// failed or cancelled, left them as they were.
class UIButtonExportTest : public UIButtonMoleculeTest {
protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base's clearing of records has to
        // be called by hand.
        UIButtonMoleculeTest::SetUp();
        SetText(u"requesting-user-name", u"Alice");
        features.SetOption(u"document-format", u"application/postscript");
        features.GetIntegerFeature(Path({u"copies"})).SetValue(3);
    }
    bool FormatSpecified() { return features.GetOptionFeature(Path({u"document-format"})).IsSpecified(); }
    // True when the popup closed confirmed, which a written file and a failed write both lead to.
    // A cancelled file dialog leaves the popup to Open, which cancels it and gives false.
    bool Export(const PlatformFileDialogAnswer& answer, bool* stayedOpen = nullptr) {
        // The answer must be in the queue before the click, because the file dialog takes it as
        // soon as it opens.
        PlatformQueueFileDialogAnswer(answer);
        return Open(3, [&](HWND popup) {
            EXPECT_TRUE(PlatformClickButton(ButtonOf(popup, u"Export")));
            PlatformWaitForIdle(popup, kWait);
            // Taken before the act ends, since Open closes a popup that is still there.
            if (stayedOpen != nullptr) *stayedOpen = IsWindow(popup) && IsWindowVisible(popup);
        });
    }
    static PlatformFileDialogAnswer Named(const char16_t* path) {
        PlatformFileDialogAnswer answer;
        answer.kind = PlatformFileDialogAnswer::Name;
        answer.name = path;
        return answer;
    }
};

TEST_F(UIButtonExportTest, CancellingChangesNothingAndKeepsTheDialogOpen) {
    bool stayedOpen = false;
    // An answer left at its defaults plays the user who cancels the file dialog.
    EXPECT_FALSE(Export(PlatformFileDialogAnswer{}, &stayedOpen));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Text(u"requesting-user-name"), CZString(u"Alice"));
    EXPECT_TRUE(FormatSpecified());
    ASSERT_EQ(PlatformFileDialogRecords().size(), 1u);
    const PlatformFileDialogRecord shown = PlatformFileDialogRecords()[0];
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.title, u"Export Settings");
    EXPECT_EQ(shown.filters, std::vector<std::u16string>({u"Job Ticket Files"}));
}

// The save dialog takes a name that does not exist yet.
TEST_F(UIButtonExportTest, ANewFileIsWrittenAndTheSettingsStayAsTheyWere) {
    const std::u16string path = u"C:\\settings-new.zpf";
    EXPECT_TRUE(Export(Named(path.c_str())));
    // The test names the file by its Windows path, while xmllint below needs the same file's Linux
    // path.
    const std::string xml = kqtest::GetFile(path);
    EXPECT_NE(xml.find("copies"), std::string::npos) << xml;
    KQ_REQUIRE_TOOL("xmllint");
    // With --noout nothing is printed for a good file, and exit status 0 means that the file
    // parsed as well-formed XML.
    EXPECT_EQ(0, std::system(("xmllint --noout '" + kqtest::LinuxPath(path) + "'").c_str())) << xml;
    EXPECT_EQ(Text(u"requesting-user-name"), CZString(u"Alice"));
    EXPECT_TRUE(FormatSpecified());
    // No message box is expected at all, so each one found is a failure and is reported with its
    // caption and text.
    for (const auto& box : PlatformMessageBoxRecords()) ADD_FAILURE() << Narrow(box.caption) << ": " << Narrow(box.text);
}

TEST_F(UIButtonExportTest, AFailingTranslatorShowsTheJobTicketMessageAndConfirms) {
    // A name through a link into a folder that is not there: the dialog
    // accepts it, the write fails.
    const std::u16string path = u"C:\\broken.zpf";
    // The link itself exists while its target's folder does not, so the name can be chosen but
    // opening it for writing fails.
    ASSERT_EQ(0, symlink("/nonexistent-kq-folder/settings.zpf", kqtest::LinuxPath(path).c_str()));
    // The dialog asks before it names an existing entry.
    PlatformQueueMessageBoxAnswer(IDYES);
    // The login name goes into the file only.
    features.GetBooleanFeature(Path({u"zdrv-login-name-as-sender-name"})).SetValue(true);
    // A failed write is reported in a message box, yet the popup still closes as confirmed.
    EXPECT_TRUE(Export(Named(path.c_str())));
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_FALSE(boxes.empty());
    // The last box is the one that matters, because the question about the existing entry was
    // shown before it.
    EXPECT_EQ(Narrow(boxes.back().caption), "Settings export: C:\\broken.zpf");
    // The login name option is on for this export, so the stored name must still be Alice even
    // though the write failed.
    EXPECT_EQ(Text(u"requesting-user-name"), CZString(u"Alice"));
    EXPECT_TRUE(FormatSpecified());
}

TEST_F(UIButtonMoleculeTest, TheColourSetActionsKeepTheirChangeOnlyWhenConfirmed) {
    const ValueId custom(ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection);
    struct Case {
        const char16_t* caption;
        const char16_t* opened;
        bool confirm;
    };
    const Case cases[] = {{u"Dialog 67", u"Popup 90", false},
                          {u"Dialog 67", u"Popup 90", true},
                          {u"Sheet 66", u"Tabbed 90", false}};
    for (const Case& c : cases) {
        // Every case starts from automatic again, because the confirmed case leaves the custom
        // value behind and the cancelled one after it would otherwise find it.
        features.SetOption(u"color-adjustment-set", u"automatic");
        ValueId during;
        Open(4, [&](HWND popup) {
            PlatformScriptedUser inner([&] {
                HWND opened = WaitForPopup(c.opened);
                ASSERT_NE(opened, nullptr) << CZString(c.opened).c_str();
                PlatformWaitForIdle(opened, kWait);
                PostMessageW(opened, WM_COMMAND, c.confirm ? IDOK : IDCANCEL, 0);
            });
            EXPECT_TRUE(PlatformClickButton(ButtonOf(popup, c.caption)));
            PlatformWaitForIdle(popup, kWait);
            EXPECT_EQ(inner.Finish(), "");
            // Read after the inner window has closed but before the outer popup is confirmed, so
            // the value depends on how the inner one was left and not on the outer OK.
            OnUI(popup, [&] { during = features.GetOptionFeature(Path({u"color-adjustment-set"})).GetValue(); });
            PostMessageW(popup, WM_COMMAND, IDOK, 0);
        });
        // A confirmed dialog must have left the custom value. For a cancelled one the check only
        // demands some other value.
        EXPECT_EQ(during == custom, c.confirm) << CZString(c.caption).c_str() << c.confirm;
    }
}

TEST_F(UIButtonMoleculeTest, TheOKButtonFollowsValidationUpdatesForItsOwnWindowOnly) {
    Open(5, [&](HWND popup) {
        HWND ok = ButtonOf(popup, u"OK");
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(IsWindowEnabled(ok));
        EXPECT_NE(GetWindowLongW(ok, GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
        // A handle wider than 32 bits, equal to the popup's in its low word,
        // names another window.
        const auto wide = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(popup) | (uintptr_t{1} << 40));
        struct Step {
            HWND window;
            int failing;
            bool enabled;
        };
        // Each foreign update would flip the button if it were obeyed. The popup's 2 failures
        // disable it, 0 failures for the wide or null window leave it disabled, the popup's own 0
        // enables it, and 3 failures for the wide window leave it enabled.
        for (const Step& step : {Step{popup, 2, false}, Step{wide, 0, false}, Step{nullptr, 0, false},
                                 Step{popup, 0, true}, Step{wide, 3, true}}) {
            // The state lives on this lambda's stack, so it is valid only during the notification.
            // The button is looked at after the UI thread has finished with it.
            OnUI(popup, [&] {
                UIValidationState state{step.window, step.failing};
                frame.events.notifyDataModel(EVENT_DRIVER_UI_VALIDATION_UPDATE, &state);
            });
            EXPECT_EQ(IsWindowEnabled(ok) != FALSE, step.enabled) << step.failing;
        }
    });
}

TEST_F(UIButtonMoleculeTest, AButtonDisabledWhileFocusedPassesTheFocusOn) {
    Open(5, [&](HWND popup) {
        HWND copies = ButtonOf(popup, u"Copies");
        ASSERT_NE(copies, nullptr);
        // Windows keeps the focus per thread, so setting it, refreshing and asking for it all
        // happen in one piece of work on the popup's thread.
        OnUI(popup, [&] {
            SetFocus(copies);
            ASSERT_EQ(GetFocus(), copies);
            // Set before refreshState, which asks for the state again and disables the button.
            features.states.state = InterpretedState(true, CZString(), CZString());
            MoleculeOf<UIButtonBaseMolecule>(2)->refreshState();
            EXPECT_NE(GetFocus(), copies);
            // Both checks are needed: the focus must have left the button, and it must have gone
            // to some window instead of being lost.
            EXPECT_NE(GetFocus(), nullptr);
        });
        EXPECT_FALSE(IsWindowEnabled(copies));
    });
}

TEST_F(UIButtonMoleculeTest, LabelsStandAboveOrCentredBelowTheirButtons) {
    Open(5, [&](HWND popup) {
        OnUI(popup, [&] {
            auto* above = MoleculeOf<UIButtonBaseMolecule>(2);
            auto* below = MoleculeOf<UIButtonBaseMolecule>(3);
            ASSERT_NE(above, nullptr);
            ASSERT_NE(below, nullptr);
            const POINT labelAbove = above->getLabel()->getLocationInDialogUnits();
            const POINT buttonUnder = above->getButton()->getControlPtr()->getLocationInDialogUnits();
            EXPECT_EQ(labelAbove.x, above->getX());
            // The label keeps the molecule's left edge and its top lies 9 dialog units above the
            // button's.
            EXPECT_EQ(buttonUnder.y, labelAbove.y + 9);
            // Below, as wide as the column and wider than the 40-unit button: the
            // molecule takes the label's width, the label starts at its x (never
            // left of its column) and the button stands over the label's middle;
            // the label is one unit under it.
            const POINT labelBelow = below->getLabel()->getLocationInDialogUnits();
            EXPECT_EQ(below->getWidth(), below->getColumnWidth());
            EXPECT_EQ(labelBelow.x, below->getX());
            // Where the button stands now, in pixels: its middle over the label's.
            const UIControl& label = *below->getLabel();
            const UIControl& button = *below->getButton()->getControlPtr();
            const LONG labelMiddle = label.getLocationInPixels().x + label.getDimensionInPixels().cx / 2;
            const LONG buttonMiddle = button.getLocationInPixels().x + button.getDimensionInPixels().cx / 2;
            // The middles come from whole pixels that were converted and halved, so a difference
            // of up to 2 is accepted.
            EXPECT_LE(std::abs(labelMiddle - buttonMiddle), 2) << labelMiddle << " " << buttonMiddle;
            // The 13 is the button's height and the 1 is the gap. A molecule at y 20 has its label
            // at 34.
            EXPECT_EQ(labelBelow.y, below->getY() + 13 + 1);
            // The label's 8 units follow the 14 taken by the button and the gap, 22 in all.
            EXPECT_EQ(below->getHeight(), 8 + 14);
        });
    });
}

TEST_F(UIButtonMoleculeTest, TheEditLockSwapsItsTwoValuesAndIgnoresOthers) {
    features.Support(kEditLock);
    struct Case {
        int before;
        int after;
    };
    // The first case must stay first: 5001 marks the feature as not set, and the later cases do
    // set it. A click then leaves 5001 alone, turns 10095 into 10096 and 10096 back into 10095.
    for (const Case& c : {Case{5001, 5001}, Case{10095, 10096}, Case{10096, 10095}}) {
        if (c.before != 5001) {
            features.GetOptionFeature(kqguitest::Numbered(kEditLock)).SetValue(ValueId(static_cast<tagValueEnum>(c.before)));
        }
        Open(6, [&](HWND popup) {
            auto* lock = MoleculeOf<UIOptionBitmapButtonMolecule>(1);
            ASSERT_NE(lock, nullptr);
            // The button is reached through its molecule's handle and not looked up by a caption.
            EXPECT_TRUE(PlatformClickButton(lock->getButton()->getHwnd()));
            PlatformWaitForIdle(popup, kWait);
            PostMessageW(popup, WM_COMMAND, IDOK, 0);
        });
        // Read once the popup has been confirmed and closed, so the check is on what the click
        // left in the features.
        ValueId now(ValueIds::kAny_Unspecified);
        features.GetOptionFeature(kqguitest::Numbered(kEditLock)).GetValue(now, FeatureRef::UFAE_NO_ASSERT);
        EXPECT_EQ(now.GetValueEnum(), c.after) << c.before;
    }
}

TEST_F(UIButtonMoleculeTest, TheOptionButtonsCaptionFollowsItsFeature) {
    features.Support(u"sides");
    features.SetOption(u"sides", u"one-sided");
    Open(6, [&](HWND popup) {
        ASSERT_NE(ButtonOf(popup, u"One side"), nullptr);
        // The feature changes while the popup is open, so the new caption has to come from the
        // change itself and not from building the button again.
        OnUI(popup, [&] { features.SetOption(u"sides", u"two-sided-long-edge"); });
        EXPECT_NE(ButtonOf(popup, u"Two sides"), nullptr);
        // A value without a text keeps the caption.
        OnUI(popup, [&] { features.SetOption(u"sides", u"two-sided-short-edge"); });
        EXPECT_NE(ButtonOf(popup, u"Two sides"), nullptr);
    });
}

}  // namespace

}  // namespace ui_button_molecule_test
