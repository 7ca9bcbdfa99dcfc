// The combo box filled from a list: its values, the placeholder refused
// when required, the case-insensitive value match, and the user's choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/PmCombo.h"
#include "tests/registration/WizardScripts.h"

namespace pm_combo_test {

namespace {

using kqtest::ParsedWizard;

// Builds a wizard from a short script, finds combo boxes by tag and checks them through SetValue,
// GetValueAndSecond, Validate and real window messages. ComboScript supplies a list whose lines
// pair a text with a value after a caret, one page, and a constraint tied to CTRY; a test's extra
// lines go in just before END, so they join that page. ValueOf reads both halves of the current
// choice. Message box records and constraints outlive a single wizard, so the fixture resets the
// first before a test and deletes the second after it.
std::u16string ComboScript(const std::u16string& extra = u"") {
    return u">LIST ctry\r\nClick to Select^_nil\r\nCanada^CA\r\nFrance^FR\r\n--- Europe ---^EU\r\n"
           u">WIND -REG 0 0 360 240 0 Combo boxes\r\n"
           u">PAGE -P00 0 0 360 210 1 Country\r\n"
           u">CAPTION -CPC 20 20 100 20 Country\r\n"
           u">COMBO ctry CTRY 130 20 160 120 -1 -1 4 _\r\n"
           u">COMBO nolist NONE 130 60 160 120 -1 -1 4 France\r\n"
           u">CONSTRAINT CTRY 1 0 0\r\n"
           u">SETCONSTRAINT CTRY CTRY\r\n" +
           extra + u">END\r\n";
}

// Records the commands its element sends.
class CommandRecorder : public PmWind {
public:
    // The sender is not kept, only the command and its argument, so one recorder listening to
    // several elements could not tell them apart.
    int HandleCommand(PmWind*, int command, int argument) override {
        seen.emplace_back(command, argument);
        return 0;
    }
    std::vector<std::pair<int, int>> seen;
};

std::u16string ValueOf(PmWind* element, std::u16string* second = nullptr) {
    WCHAR value[128] = {}, secondBuffer[128] = {};
    WCHAR* secondValue = secondBuffer;
    element->GetValueAndSecond(value, 128, &secondValue, 128);
    if (second != nullptr) *second = secondValue != nullptr ? secondValue : u"<none>";
    return value;
}

class PmComboTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetMessageBoxes(); }
    // Runs after the test body, when its ParsedWizard is already destroyed, so the constraints go
    // only after the elements that use them.
    void TearDown() override { DeleteAllConstraints(); }
};

TEST_F(PmComboTest, TheCountryListWithItsPlaceholder) {
    ParsedWizard w(ComboScript());
    auto* country = dynamic_cast<PmCombo*>(w.Element("CTRY"));
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(w.Element("NONE"), nullptr) << "a combo box of an unread list is not made";
    std::u16string second;
    // The script gives "_" as the initial text, yet the field starts on the list's first entry:
    // "Click to Select" before the caret, "_nil" after it.
    EXPECT_EQ(ValueOf(country, &second), u"Click to Select");
    EXPECT_EQ(second, u"_nil");
    WCHAR name[256] = {};
    EXPECT_EQ(std::u16string(country->GetName(name)), u"ctry") << "the list names the element";

    EXPECT_FALSE(country->Validate()) << "the placeholder is no choice";
    std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    // A failed size check ends the test here, so boxes[0] is never read from an empty vector.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"A selection must be made from the ctry list.");
    EXPECT_EQ(boxes[0].caption, u"Required");
    EXPECT_EQ(boxes[0].owner, country->GetHwnd());
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST));

    country->SetValue(u"ca");
    EXPECT_EQ(ValueOf(country, &second), u"Canada") << "no text is \"ca\": the value matches, in any case";
    EXPECT_EQ(second, u"CA");
    EXPECT_EQ(country->GetState(nullptr), 1);
    // Drops the box the placeholder caused, so the count of 1 below belongs to the Europe entry
    // alone.
    PlatformResetMessageBoxes();
    EXPECT_TRUE(country->Validate());
    country->SetValue(u"--- Europe ---");
    EXPECT_FALSE(country->Validate()) << "an entry starting with two dashes is no choice";
    EXPECT_EQ(PlatformMessageBoxRecords().size(), 1u);
    // This switch is shared by all validation, so it must go back to 0 or later refusals would
    // show no box.
    ValidationQuiet() = 1;
    EXPECT_FALSE(country->Validate());
    ValidationQuiet() = 0;
    EXPECT_EQ(PlatformMessageBoxRecords().size(), 1u) << "quiet: no box";
    // Neither a text nor a value of the list matches, so the earlier selection has to survive the
    // call.
    country->SetValue(u"Nowhere");
    EXPECT_EQ(ValueOf(country), u"--- Europe ---") << "a drop-down list takes no free text";
}

TEST_F(PmComboTest, AChoiceIsReportedAndTheOpenListFitsItsTexts) {
    CommandRecorder recorder;  // outlives the wizard that tells it
    ParsedWizard w(ComboScript(u">DEFAULTFLAG 0\r\n"));
    w.wizard->ShowWizard(0);
    auto* country = dynamic_cast<PmCombo*>(w.Element("CTRY"));
    ASSERT_NE(country, nullptr);
    country->AddListener(&recorder);
    HWND combo = country->GetHwnd();
    // Opening the list, then the page hears of the choice as from the list.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    PlatformPumpMessagesUntilIdle(200);
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    // CB_SETCURSEL does not notify the parent, so the test sends the notice itself: control id in
    // the low word, CBN_SELCHANGE in the high word, the combo's handle as the last argument.
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(ValueOf(country), u"France");
    // The argument 2 equals the index selected above. The recorder may hold other commands too,
    // hence a search and not a comparison of the whole list.
    const std::pair<int, int> chosen{1002, 2};
    EXPECT_NE(std::find(recorder.seen.begin(), recorder.seen.end(), chosen), recorder.seen.end());
    const LRESULT dropped = SendMessageW(country->GetHwnd(), CB_GETDROPPEDWIDTH, 0, 0);
    // The bound comes to 24, the additions without any text, so this shows that the text's width
    // was counted but does not pin the font's measure.
    EXPECT_GT(dropped, 2 * 2 + 17 + 3) << "the widest text, the edges, the scroll bar and 3";
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "combo-chosen");
}

// Style 0x1: a drop-down with an edit field. The typed text is the value;
// a text no item has goes into the field; the user's click on the arrow
// opens the list at the width of its texts.
TEST_F(PmComboTest, AComboWithAnEditFieldTakesTypedText) {
    // Style 5 is CTRY's 4 plus the 0x1. The box can take the place at 130 60 because the combo
    // NONE, declared there, is not made.
    ParsedWizard w(ComboScript(u">COMBO ctry CITY 130 60 160 120 -1 -1 5 _\r\n"
                               u">CONSTRAINT CITY 1 0 0\r\n>SETCONSTRAINT CITY CITY\r\n"));
    w.wizard->ShowWizard(0);
    auto* city = dynamic_cast<PmCombo*>(w.Element("CITY"));
    ASSERT_NE(city, nullptr);
    HWND combo = city->GetHwnd();
    // The edit field is a child window of the combo with the id 1001; keys have to go to it, not
    // to the combo's own window.
    HWND edit = GetDlgItem(combo, 1001);
    ASSERT_NE(edit, nullptr) << "the edit field";
    EXPECT_EQ(ValueOf(city), u"Click to Select");
    SetFocus(combo);  // as the Tab key gives it: the field's text all selected
    PlatformPumpMessagesUntilIdle(200);
    EXPECT_EQ(GetFocus(), edit);
    // Relies on the focus step before it: without the whole text selected, the letters would join
    // the placeholder and not replace it.
    ASSERT_TRUE(PlatformType(edit, u"Montreal"));
    PlatformPumpMessagesUntilIdle(300);
    EXPECT_EQ(ValueOf(city), u"Montreal") << "typed over the selected placeholder";
    EXPECT_TRUE(city->Validate());
    city->SetValue(u"Atlantis");
    EXPECT_EQ(ValueOf(city), u"Atlantis") << "no item has it: the field shows it";
    std::u16string second;
    city->SetValue(u"fr");
    EXPECT_EQ(ValueOf(city, &second), u"France") << "by value";
    EXPECT_EQ(second, u"FR");
    // Matches no text and no value, so it stands in the field as typed text and leaves no item
    // selected. The Down key at the end of the test depends on that.
    city->SetValue(u"--x");
    PlatformResetMessageBoxes();
    EXPECT_FALSE(city->Validate()) << "two hyphens refused";
    EXPECT_EQ(PlatformMessageBoxRecords().size(), 1u);

    RECT client{};
    GetClientRect(combo, &client);
    // Client coordinates 4 pixels inside the right edge at half height, which hit the arrow button
    // and not the edit field beside it.
    const POINT arrow{client.right - 4, client.bottom / 2};
    ASSERT_TRUE(PlatformClick(combo, &arrow));
    PlatformPumpMessagesUntilIdle(300);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_GT(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), 2 * 2 + 17 + 3) << "set as it opened";
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "combo-with-edit-open");
    // Down moves the selection from none to index 0, and Return accepts it and closes the list.
    ASSERT_TRUE(PlatformPressKey(edit, VK_DOWN));
    ASSERT_TRUE(PlatformPressKey(edit, VK_RETURN));
    PlatformPumpMessagesUntilIdle(300);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(ValueOf(city), u"Click to Select") << "from --x, which names no item, Down goes to the first";
}

}  // namespace

}  // namespace pm_combo_test
