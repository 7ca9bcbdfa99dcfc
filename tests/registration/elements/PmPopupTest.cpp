// The pop-up button: its menu from a list, the choice by the user, values
// by value and by label, and the no-choice text refused when required.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinMenu.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/PmPopup.h"
#include "tests/registration/WizardScripts.h"

namespace pm_popup_test {

namespace {

using kqtest::ParsedWizard;

// Two lists and three pop-ups. "Yes^1" gives a label and its value. In sizes the lines count as
// entries 0 to 5: Small, Large, More, Huge, the closing "--" and None. OPTN has 4 before its text
// and shows "Choose one"; SIZE has 0 there and starts on its first entry. NONE names a list that
// the script does not define.
std::u16string PopupScript() {
    return u">LIST yesno\r\nYes^1\r\nNo^0\r\n"
           u">LIST sizes\r\nSmall\r\n-|Large\r\n->More\r\nHuge\r\n--\r\nNone\r\n"
           u">WIND -REG 0 0 360 200 0 Pop-up buttons\r\n"
           u">PAGE -P00 0 0 360 170 1 Answers\r\n"
           u">POPUP yesno OPTN 20 20 120 24 -1 1 4 Choose one\r\n"
           u">POPUP sizes SIZE 20 60 120 24 -1 1 0 _\r\n"
           u">POPUP unknown NONE 20 100 120 24 -1 0 0 Never\r\n"
           u">CONSTRAINT OPTN 1 0 0\r\n>SETCONSTRAINT OPTN OPTN\r\n>END\r\n";
}

// Listens to a pop-up and keeps the commands it is sent, as pairs of command and argument in order
// of arrival.
class CommandRecorder : public PmWind {
public:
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

class PmPopupTest : public ::testing::Test {
protected:
    // The message boxes and menus are recorded outside the fixture, and the tests expect exactly
    // one record, so leftovers must go first.
    void SetUp() override {
        PlatformResetMessageBoxes();
        PlatformResetMenus();
    }
    void TearDown() override { DeleteAllConstraints(); }
};

TEST_F(PmPopupTest, TheUserChoosesFromTheMenu) {
    // Declared before the wizard and so destroyed after it: the pop-up never outlives the listener
    // it was given.
    CommandRecorder recorder;
    ParsedWizard w(PopupScript());
    EXPECT_EQ(w.Element("NONE"), nullptr) << "a pop-up of an unread list is not made";
    auto* answer = dynamic_cast<PmPopup*>(w.Element("OPTN"));
    ASSERT_NE(answer, nullptr);
    answer->AddListener(&recorder);
    EXPECT_EQ(ValueOf(answer), u"Choose one") << "the no-choice text";
    // Nothing has been chosen yet and the constraint on OPTN asks for a choice, so the no-choice
    // text does not pass as an answer.
    EXPECT_FALSE(answer->Validate());
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"A selection must be made from the yesno popup menu.");

    w.wizard->ShowWizard(0);
    // The answer has to be queued before the click, since the click is what opens the menu. The 2
    // is a menu id, which means entry 1, "No".
    PlatformQueueMenuPick(2);
    ASSERT_TRUE(PlatformClick(answer->GetHwnd()));
    PlatformPumpMessagesUntilIdle(500);
    const std::vector<PlatformMenuRecord> menus = PlatformMenuRecords();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].commandIds, (std::vector<UINT>{1, 2}));
    std::u16string second;
    EXPECT_EQ(ValueOf(answer, &second), u"No");
    EXPECT_EQ(second, u"0");
    // The state is the entry's index in the list, one less than its menu id.
    EXPECT_EQ(answer->PmControl::GetState(nullptr), 1);
    // The choice is reported as command 1002 with the menu id 2, not the state 1. It is searched
    // for because other commands may be recorded around it.
    const std::pair<int, int> chosen{1002, 2};
    EXPECT_NE(std::find(recorder.seen.begin(), recorder.seen.end(), chosen), recorder.seen.end());
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "popup-chosen");

    // "1" is no label in the list, so it is matched with the value behind "Yes"; "No" is no value,
    // so it is matched as a label.
    answer->SetValue(u"1");
    EXPECT_EQ(ValueOf(answer, &second), u"Yes") << "by value";
    answer->SetValue(u"No");
    EXPECT_EQ(ValueOf(answer, &second), u"No") << "by label";
    EXPECT_EQ(second, u"0");
    PlatformResetMessageBoxes();
    EXPECT_TRUE(answer->Validate());
}

TEST_F(PmPopupTest, ColumnsAndSubMenus) {
    ParsedWizard w(PopupScript());
    auto* size = dynamic_cast<PmPopup*>(w.Element("SIZE"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(ValueOf(size), u"Small") << "without 0x4 entry 0 is the caption";
    EXPECT_EQ(size->GetNoChoiceText(), u"Small");
    HMENU menu = size->GetMenu();
    // Six entries make four items: Huge moves into the sub-menu that "->More" opens, and "--"
    // closes it without an item of its own.
    ASSERT_EQ(GetMenuItemCount(menu), 4) << "Small, Large, the More sub-menu, None";
    EXPECT_EQ(GetMenuItemID(menu, 0), 1u);
    EXPECT_EQ(GetMenuItemID(menu, 1), 2u);
    EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_POPUP);
    // None is entry 5, so its id is 6. The ids 3 to 5 belong to More, Huge and the closing marker,
    // which are not plain items at this level.
    EXPECT_EQ(GetMenuItemID(menu, 3), 6u) << "ids follow the list's entries";
    EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_MENUBARBREAK) << "\"-|\" starts a column";
    HMENU more = GetSubMenu(menu, 2);
    ASSERT_NE(more, nullptr);
    WCHAR text[16] = {};
    GetMenuStringW(more, 0, text, 16, MF_BYPOSITION);
    EXPECT_EQ(std::u16string(text), u"Huge");

    // The user opens the sub-menu and chooses Huge.
    w.wizard->ShowWizard(0);
    // Picked by its text, since Huge is not in the top-level menu. It is entry 3, so the menu
    // answers 4 and the state becomes 3.
    PlatformQueueMenuPickText(u"Huge");
    ASSERT_TRUE(PlatformClick(size->GetHwnd()));
    PlatformPumpMessagesUntilIdle(500);
    const std::vector<PlatformMenuRecord> menus = PlatformMenuRecords();
    ASSERT_EQ(menus.size(), 1u);
    // Only the top level is recorded here; Huge is missing although it was the one chosen.
    EXPECT_EQ(menus[0].texts, (std::vector<std::u16string>{u"Small", u"Large", u"More", u"None"}));
    EXPECT_EQ(menus[0].answered, 4u);
    EXPECT_EQ(ValueOf(size), u"Huge");
    EXPECT_EQ(size->PmControl::GetState(nullptr), 3);
    const std::filesystem::path folder = kqtest::TestScreenshotFolder();
    // Without a screenshot folder the picture is skipped, and the rest of the test does not depend
    // on it.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(PlatformGdiWritePng(PlatformLastMenuDC(), kqtest::WidePath(folder / "sizes-menu.png").c_str()));
    }
    size->SetValue(u"None");
    EXPECT_EQ(size->PmControl::GetState(nullptr), 5) << "the markers count as entries";
}

}  // namespace

}  // namespace pm_popup_test
