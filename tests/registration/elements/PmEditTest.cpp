// The edit field: its directive, its window styles, the allowed-character
// filter while typing and pasting, and the length limit of its constraint.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinClipboard.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPicture.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/PmEdit.h"
#include "tests/registration/WizardScripts.h"

namespace pm_edit_test {

namespace {

using kqtest::ParsedWizard;

// Types and pastes into edit fields made from a script and checks their text, window styles and
// beeps. In EditScript the constraint of PHON lets digits, brackets, the hyphen and the space
// through, up to 12 characters, while NOTE has no constraint; extra lines join the end of the
// page. Keystrokes and pasted text meet the same filter, and a refused character shows only as a
// beep, so the tests compare the text together with the number of beeps. Input is queued, so
// messages are pumped before a result is read.
std::u16string EditScript(const std::u16string& extra = u"") {
    return u">WIND -REG 0 0 360 260 0 Edit fields\r\n"
           u">PAGE -P00 0 0 360 230 1 Your details\r\n"
           u">CAPTION -CPN 20 20 120 20 Phone\r\n"
           u">EDIT PHON 140 20 160 21 _\r\n"
           u">EDIT NOTE 140 50 160 45 first note  \r\n"
           u">CONSTRAINT PHON 40 0 12 0-9 \\ ( ) -\r\n"
           u">SETCONSTRAINT PHON PHON\r\n" +
           extra + u">END\r\n";
}

LONG_PTR StyleOf(PmWind* element) { return GetWindowLongPtrW(element->GetHwnd(), GWL_STYLE); }

std::u16string TextOf(PmWind* element) {
    WCHAR text[128] = {};
    return element->GetText(text, 128);
}

// Returns nothing because ASSERT_TRUE needs a void function; a failure leaves only this helper,
// not the test that called it.
void PutOnClipboard(UINT format, const std::u16string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes moveable memory. The size counts the terminating zero: five characters
    // need six units, 12 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    auto* characters = static_cast<WCHAR*>(GlobalLock(block));
    std::copy(text.begin(), text.end(), characters);
    characters[text.size()] = 0;
    GlobalUnlock(block);
    // Once SetClipboardData succeeds the system owns the block and it must not be freed here; only
    // after a failure is it still ours.
    if (SetClipboardData(format, block) == nullptr) GlobalFree(block);
    CloseClipboard();
}

class PmEditTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetMessageBoxes(); }
    void TearDown() override { DeleteAllConstraints(); }
};

TEST_F(PmEditTest, TheDirectiveMakesSingleAndMultiLineFields) {
    ParsedWizard w(EditScript(u">DEFAULTFLAG 2\r\n>EDIT PASS 140 110 160 21 _\r\n"));
    PmWind* phone = w.Element("PHON");
    PmWind* note = w.Element("NOTE");
    PmWind* secret = w.Element("PASS");
    ASSERT_NE(phone, nullptr);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(secret, nullptr);
    EXPECT_FALSE(StyleOf(phone) & ES_MULTILINE) << "height 21";
    EXPECT_TRUE(StyleOf(phone) & ES_AUTOHSCROLL);
    EXPECT_TRUE(StyleOf(note) & ES_MULTILINE) << "height 45";
    EXPECT_TRUE(StyleOf(phone) & WS_GROUP) << "the first edit on the page starts a tab group";
    EXPECT_FALSE(StyleOf(note) & WS_GROUP);
    EXPECT_TRUE(GetWindowLongPtrW(phone->GetHwnd(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(TextOf(phone), u"") << "\"_\" is empty";
    // The script line ends in two blanks, which do not reach the field.
    EXPECT_EQ(TextOf(note), u"first note");
    EXPECT_TRUE(StyleOf(secret) & ES_PASSWORD) << "DEFAULTFLAG reaches the later edits";
    EXPECT_FALSE(StyleOf(phone) & ES_PASSWORD);
    EXPECT_EQ(phone->GetConstraint(), FindConstraint(u"PHON"));
    EXPECT_EQ(SendMessageW(phone->GetHwnd(), EM_GETLIMITTEXT, 0, 0), 12) << "the constraint's maximum";
}

TEST_F(PmEditTest, RefusedCharactersBeepAndPastedTextIsFiltered) {
    ParsedWizard w(EditScript());
    w.wizard->ShowWizard(0);
    PmWind* phone = w.Element("PHON");
    HWND edit = phone->GetHwnd();
    SetFocus(edit);
    PlatformPumpMessagesUntilIdle(200);
    // The fixture does not clear the record of beeps, so the counts below are relative to this
    // one.
    const size_t beepsBefore = PlatformMessageBeeps().size();
    // Eight keys give seven characters: the x is dropped and the 3 after it still arrives.
    ASSERT_TRUE(PlatformType(edit, u"(01) 2x3"));
    PlatformPumpMessagesUntilIdle(500);
    EXPECT_EQ(TextOf(phone), u"(01) 23");
    std::vector<UINT> beeps = PlatformMessageBeeps();
    ASSERT_EQ(beeps.size(), beepsBefore + 1) << "one beep for the letter";
    EXPECT_EQ(beeps.back(), static_cast<UINT>(MB_ICONINFORMATION));

    // Of these five characters the hyphen, 4 and 5 pass; the letter a and the Cyrillic letter are
    // refused with a beep each, which brings the count from 1 to 3.
    PutOnClipboard(CF_UNICODETEXT, u"-4a5\u0416");
    ASSERT_TRUE(PlatformPressKey(edit, 'V', MOD_CONTROL));
    PlatformPumpMessagesUntilIdle(500);
    EXPECT_EQ(TextOf(phone), u"(01) 23-45") << "the paste passes the filter character by character";
    EXPECT_EQ(PlatformMessageBeeps().size(), beepsBefore + 3);
    // ANSI text on the clipboard: the same filter, its bytes read through the ANSI page.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Removes the Unicode text of the previous step, so the next paste can only find the ANSI
    // text.
    EmptyClipboard();
    HGLOBAL narrow = GlobalAlloc(GMEM_MOVEABLE, 3);
    // The literal is split in two because a 7 directly after \xe9 would be read as part of the
    // hexadecimal escape.
    std::memcpy(GlobalLock(narrow), "\xe9" "7", 2);
    GlobalUnlock(narrow);
    ASSERT_NE(SetClipboardData(CF_TEXT, narrow), nullptr);
    CloseClipboard();
    ASSERT_TRUE(PlatformPressKey(edit, 'V', MOD_CONTROL));
    PlatformPumpMessagesUntilIdle(500);
    // Only the 7 is added, which makes 11 characters, still within the limit of 12, so the missing
    // letter is the filter's work and not the limit's.
    EXPECT_EQ(TextOf(phone), u"(01) 23-457");
    EXPECT_EQ(PlatformMessageBeeps().size(), beepsBefore + 4) << "the \u00e9 refused";
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "edit-filtered");

    // Refused characters are answered by sound alone; no message box interrupts the typing.
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

}  // namespace

}  // namespace pm_edit_test
