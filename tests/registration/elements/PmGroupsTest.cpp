// Check boxes, radio buttons and the groups that hold them: values, the
// checked-count limits, the radio group's choice, the multiple choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinTheme.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/PmGroups.h"
#include "registration/elements/PmStateButton.h"
#include "tests/platform/ThemeSetting.h"
#include "tests/platform/WindowPixels.h"
#include "tests/registration/WizardScripts.h"

namespace pm_groups_test {

namespace {

using kqtest::ParsedWizard;

// Puts check boxes and radio buttons into three kinds of group and checks what each adds: a check
// group limits how many are checked, a radio group holds one choice and gives its tag, and a
// multiple group makes a value of captions. GroupScript closes each group before the next begins,
// so the last box, AGRE, belongs to the page. The tests set values directly or use real clicks and
// keys, and pump the messages before they read a state. The radio colour and the constraints are
// shared, so the fixture clears them after a test.
std::u16string GroupScript() {
    return u">WIND -REG 0 0 420 340 0 Groups\r\n"
           u">PAGE -P00 0 0 420 310 1 Choices\r\n"
           u">SETRADIOCOLOR 200 220 240\r\n"
           u">CHECKGROUP CHKG 20 20 380 60 50 0 \"Options\" 2 3\r\n"
           u">CHECKBOX OPTA 5 5 80 20 51 0 0 Alpha\r\n"
           u">CHECKBOX OPTB 95 5 80 20 52 0 0 Beta\r\n"
           u">CHECKBOX OPTC 185 5 80 20 53 0 0 Gamma\r\n"
           u">CHECKBOX OPTD 275 5 80 20 54 0 0 Delta\r\n"
           u">ENDGROUP\r\n"
           u">SETRADIOCOLOR -1 -1 -1\r\n"
           u">GROUP RADG 20 100 380 40 60 4 \"Pick one\"\r\n"
           u">RADIOBUTTON RADA 5 5 80 20 61 0 0 First\r\n"
           u">RADIOBUTTON RADB 95 5 80 20 62 0 0 Second\r\n"
           u">ENDGROUP\r\n"
           u">MULTIGROUP MULT 20 160 380 40 70 0\r\n"
           u">CHECKBOX MLTA 5 5 60 20 71 0 2 A\r\n"
           u">CHECKBOX MLTB 75 5 60 20 72 0 2 B\r\n"
           u">CHECKBOX MLTC 145 5 60 20 73 0 2 C\r\n"
           u">ENDGROUP\r\n"
           u">CHECKBOX AGRE 20 220 200 20 80 0 0 I agree\r\n>END\r\n";
}

class CommandRecorder : public PmWind {
public:
    int HandleCommand(PmWind*, int command, int argument) override {
        seen.emplace_back(command, argument);
        return 0;
    }
    // Kept in order of arrival and without the sender; a test either counts one command in it or
    // searches for a pair.
    std::vector<std::pair<int, int>> seen;
};

std::u16string ValueOf(PmWind* element) {
    WCHAR value[128] = {};
    return element->GetValue(value, 128);
}

// The tag must name a PmControl: for anything else the cast gives null, and there is no check for
// it.
int StateOf(PmWind* element) { return dynamic_cast<PmControl*>(element)->GetState(nullptr); }

// A click is only queued input, so the pump is needed before the box and its group have dealt with
// it.
void Click(PmWind* element) {
    ASSERT_TRUE(PlatformClick(element->GetHwnd()));
    PlatformPumpMessagesUntilIdle(300);
}

class PmGroupsTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetMessageBoxes(); }
    void TearDown() override {
        DeleteAllConstraints();
        // The colour belongs to the class and not to a button, so without this it could reach the
        // buttons of the next test.
        PmStateButton::ClearRadioColor();
    }
};

TEST_F(PmGroupsTest, ACheckBoxValueAndItsRadioColour) {
    // Themes have to be on, or OpenThemeData would give null for both buttons below and show no
    // difference between them.
    kqtest::SetThemes(1);
    ParsedWizard w(GroupScript());
    PmWind* agree = w.Element("AGRE");
    ASSERT_NE(agree, nullptr);
    // Checked reads back as "1" and unchecked as an empty text. A given text that is empty or
    // starts with 0 unchecks the box; "x" checks it just as "1" does.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"1", u"1"}, {u"0 or so", u""}, {u"", u""}, {u"x", u"1"}};
    for (const auto& [given, expected] : cases) {
        agree->SetValue(given);
        EXPECT_EQ(ValueOf(agree), expected) << std::string(given, given + std::char_traits<char16_t>::length(given));
    }
    EXPECT_NE(dynamic_cast<PmStateButton*>(w.Element("OPTA"))->GetBrush(), nullptr) << "made under a radio colour";
    EXPECT_EQ(dynamic_cast<PmStateButton*>(w.Element("RADA"))->GetBrush(), nullptr) << "-1 -1 -1 removed it";
    HTHEME theme = OpenThemeData(w.Element("RADA")->GetHwnd(), u"BUTTON");
    EXPECT_EQ(theme, nullptr) << "without a radio colour the theme is switched off";
    theme = OpenThemeData(w.Element("OPTA")->GetHwnd(), u"BUTTON");
    EXPECT_NE(theme, nullptr) << "with one it is kept";
    // An opened theme handle has to be closed again; after a failed expectation there is none to
    // close.
    if (theme != nullptr) CloseThemeData(theme);
    EXPECT_TRUE(GetWindowLongPtrW(agree->GetHwnd(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    EXPECT_TRUE(GetWindowLongPtrW(agree->GetHwnd(), GWL_STYLE) & BS_MULTILINE);
}

TEST_F(PmGroupsTest, ACheckGroupKeepsItsLimits) {
    ParsedWizard w(GroupScript());
    w.wizard->ShowWizard(0);
    const size_t beepsBefore = PlatformMessageBeeps().size();
    // The group's line ends in 2 and 3, its least and greatest number of checked boxes. Alpha,
    // Beta and Gamma reach 3, so the click on Delta is undone with one beep.
    for (const char* tag : {"OPTA", "OPTB", "OPTC", "OPTD"}) Click(w.Element(tag));
    EXPECT_EQ(StateOf(w.Element("OPTC")), 1);
    EXPECT_EQ(StateOf(w.Element("OPTD")), 0) << "a fourth box is unchecked at once";
    // The window's own check mark is asked as well, since the element's state could be right while
    // the screen still showed a tick.
    EXPECT_EQ(SendMessageW(w.Element("OPTD")->GetHwnd(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(PlatformMessageBeeps().size(), beepsBefore + 1);
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "groups-filled");
    PmWind* group = w.Element("CHKG");
    EXPECT_TRUE(group->Validate());
    // Unchecking Beta and Gamma leaves Alpha alone, one box against the least of 2. Going below
    // the limit is allowed while clicking and is refused only by Validate.
    Click(w.Element("OPTB"));
    Click(w.Element("OPTC"));
    // The message quotes this name, so it is set before validating.
    group->SetName(u"options");
    EXPECT_FALSE(group->Validate());
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"You must select at least 2 choices from the options group.");
    EXPECT_EQ(boxes[0].caption, u"Required");
}

TEST_F(PmGroupsTest, TheRadioGroupChoosesByTagAndTheMultiGroupByCaptions) {
    // Declared before the wizard and so destroyed after it: the group holds a pointer to this
    // listener.
    CommandRecorder recorder;
    ParsedWizard w(GroupScript());
    PmWind* radios = w.Element("RADG");
    radios->AddListener(&recorder);
    EXPECT_EQ(ValueOf(radios), u"") << "nothing chosen";
    radios->SetValue(u"RADB");
    EXPECT_EQ(ValueOf(radios), u"RADB") << "style 0x4: the tag";
    EXPECT_EQ(StateOf(w.Element("RADB")), 1);
    // Neither of these two calls may send 1003: RADB is already chosen, and NONE is the tag of no
    // button in the group.
    radios->SetValue(u"RADB");
    radios->SetValue(u"NONE");
    size_t chosen = 0;
    for (const auto& [command, argument] : recorder.seen) chosen += command == 1003 ? 1 : 0;
    EXPECT_EQ(chosen, 1u) << "1003 once, for the one change";
    radios->SetValue(u"RADA");
    EXPECT_EQ(StateOf(w.Element("RADB")), 0) << "the chosen one is unchecked";

    PmWind* multi = w.Element("MULT");
    // The letters are matched with the captions A, B and C: the first and third box are checked,
    // the second is not.
    multi->SetValue(u"AC");
    EXPECT_EQ(StateOf(w.Element("MLTA")), 1);
    EXPECT_EQ(StateOf(w.Element("MLTB")), 0);
    EXPECT_EQ(ValueOf(multi), u"AC") << "the checked captions, in order";
    EXPECT_TRUE(GetWindowLongPtrW(multi->GetHwnd(), GWL_STYLE) & WS_BORDER);
    w.wizard->ShowWizard(0);
    PlatformPumpMessagesUntilIdle(300);
    // The point lies on the left edge of the group's window, where a border would be drawn. The
    // page must have been shown and painted first, hence the pump above.
    EXPECT_EQ(kqtest::PixelOf(multi->GetHwnd(), 0, 10), GetSysColor(COLOR_WINDOWFRAME)) << "its thin border shows";
    EXPECT_NE(kqtest::PixelOf(radios->GetHwnd(), 0, 10), GetSysColor(COLOR_WINDOWFRAME)) << "the others have none";
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "groups-bordered");
    // AGRE follows three closed groups in the script; if one had stayed open, the box would be
    // owned by that group.
    EXPECT_EQ(w.Element("AGRE")->GetOwner(), w.wizard->GetPage(0)) << "ENDGROUP returns to the page";
}

}  // namespace

namespace {

// Returns "?" when the focus is on none of the listed elements, so a lost focus shows up as a
// readable mismatch.
std::string TagOfFocus(ParsedWizard& w) {
    HWND focus = GetFocus();
    for (const char* tag : {"CHKG", "OPTA", "OPTB", "OPTC", "OPTD", "RADG", "RADA", "RADB", "MULT", "MLTA", "MLTB",
                            "MLTC", "AGRE"})
        if (w.Element(tag) != nullptr && w.Element(tag)->GetHwnd() == focus) return tag;
    return "?";
}

// Runs what is queued as the program's loop does: the wizard's dialog keys
// first.
void PumpAsTheProgram(HWND wizard) {
    // Ends after three empty looks in a row. A message sets the count back to 0, so work that
    // arrives late, or is caused by an earlier message, is still handled.
    for (int quiet = 0; quiet < 3;) {
        MSG message{};
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ++quiet;
            PlatformPumpMessagesUntilIdle(50);
            continue;
        }
        quiet = 0;
        // A message that IsDialogMessageW has handled, such as a Tab, must not be dispatched
        // again, or it would be processed twice.
        if (IsDialogMessageW(wizard, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The first pump settles the focus change before the key is pressed, and the second lets the key
// take effect before the focus is read. The key goes to the window that really has the focus.
std::string AfterKey(ParsedWizard& w, const char* tag, UINT modifiers) {
    SetFocus(w.Element(tag)->GetHwnd());
    PumpAsTheProgram(w.wizard->GetHwnd());
    EXPECT_TRUE(PlatformPressKey(GetFocus(), VK_TAB, modifiers));
    PumpAsTheProgram(w.wizard->GetHwnd());
    return TagOfFocus(w);
}

// Tab and Shift+Tab as the user presses them: check boxes step through the
// dialog's order; a radio button (it wants Tab) sends 1005 or 1004 and its
// group moves the focus past its own buttons. Space checks a box.
TEST_F(PmGroupsTest, TheUserTabsThroughTheStateButtons) {
    CommandRecorder recorder;
    ParsedWizard w(GroupScript());
    w.wizard->ShowWizard(0);
    PumpAsTheProgram(w.wizard->GetHwnd());
    // Tab from RADA and from RADB both lead to MLTA, since the radio group is left as a whole.
    // Check boxes are left one at a time, and from AGRE, the last stop, Tab goes round to OPTA.
    const struct {
        const char* from;
        UINT modifiers;
        const char* expected;
    } cases[] = {
        {"OPTB", 0, "OPTC"}, {"OPTB", MOD_SHIFT, "OPTA"}, {"OPTD", 0, "RADA"},
        {"RADA", 0, "MLTA"}, {"RADB", 0, "MLTA"},         {"RADA", MOD_SHIFT, "OPTD"},
        {"MLTC", 0, "AGRE"}, {"MLTA", MOD_SHIFT, "RADB"}, {"AGRE", 0, "OPTA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfterKey(w, c.from, c.modifiers), c.expected) << c.from << (c.modifiers ? " Shift+Tab" : " Tab");

    PmWind* agree = w.Element("AGRE");
    // Added only after the Tab cases, so what is recorded comes from the space bar's step.
    agree->AddListener(&recorder);
    SetFocus(agree->GetHwnd());
    ASSERT_TRUE(PlatformPressKey(agree->GetHwnd(), VK_SPACE));
    PumpAsTheProgram(w.wizard->GetHwnd());
    EXPECT_EQ(ValueOf(agree), u"1");
    // The argument 1 goes with the box now being checked.
    const std::pair<int, int> checked{1001, 1};
    EXPECT_NE(std::find(recorder.seen.begin(), recorder.seen.end(), checked), recorder.seen.end());
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "agreed-by-space");
}

// The group moves 1004 and 1005 themselves: to the tab stops before and after
// their own buttons, whoever sends them.
TEST_F(PmGroupsTest, GroupsMoveTheFocusPastTheirButtons) {
    ParsedWizard w(GroupScript());
    w.wizard->ShowWizard(0);
    PumpAsTheProgram(w.wizard->GetHwnd());
    // From OPTB, 1005 passes over Gamma and Delta to the next group, and 1004 passes over Alpha
    // and goes round to AGRE, because nothing comes before this group.
    const struct {
        const char* group;
        const char* sender;
        int command;
        const char* expected;
    } cases[] = {
        {"CHKG", "OPTB", 1005, "RADA"}, {"CHKG", "OPTB", 1004, "AGRE"},
        {"RADG", "RADA", 1005, "MLTA"}, {"RADG", "RADB", 1004, "OPTD"},
    };
    for (const auto& c : cases) {
        SetFocus(w.Element(c.sender)->GetHwnd());
        // The group is called directly, without a key or the dialog's handling, so the move can
        // only be its own work. SetFocus acts at once, so no pump is needed before the focus is
        // read.
        w.Element(c.group)->HandleCommand(w.Element(c.sender), c.command, 0);
        EXPECT_EQ(TagOfFocus(w), c.expected) << c.group << " " << c.command;
    }
}

}  // namespace

}  // namespace pm_groups_test
