// The masked edit typing over the blank form of a postal-code mask.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinCaret.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/PmMaskEdit.h"
#include "tests/platform/WindowPixels.h"
#include "tests/registration/WizardScripts.h"
#include "tests/support/TestSupport.h"

namespace pm_mask_edit_test {

namespace {

using kqtest::ParsedWizard;

// A wizard page with a masked edit, an edit of the same kind without a mask, and a plain edit. The
// flags go into the MASK line unchanged, so a test picks the behaviour it wants. The mask A0AS0A0
// has seven positions, 0 to 6: A takes a letter, 0 a digit, and S at position 3 is the blank that
// typing steps over. The second pattern, SSSSSSS, gives the blank form of seven spaces.
std::u16string MaskScript(const std::u16string& flags) {
    return u">WIND -REG 0 0 360 200 0 Masked edits\r\n"
           u">PAGE -P00 0 0 360 170 1 Postal code\r\n"
           u">CAPTION -CPZ 20 20 100 20 Postal code\r\n"
           u">MASKEDIT _CZP 130 20 100 21 _\r\n"
           u">MASKEDIT NOMK 130 50 100 21 _\r\n"
           u">EDIT CITY 130 80 100 21 _\r\n"
           u">MASK _CZP " + flags + u" A0AS0A0 SSSSSSS\r\n"
           u">SETCONSTRAINT _CZP _CZP\r\n>END\r\n";
}

// Reads and drives an edit through window messages alone, so the tests see what a user would see.
// It borrows the handle; the window must still exist when a method is called.
struct Field {
    HWND edit;
    std::u16string Text() const {
        WCHAR text[64] = {};
        GetWindowTextW(edit, text, 64);
        return text;
    }
    int Caret() const {
        DWORD start = 0;
        // EM_GETSEL writes the start of the selection through its first argument. The 0 leaves out
        // the end, which is the same as the start when nothing is selected.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        return static_cast<int>(start);
    }
    void Type(const char16_t* text) const {
        // A failed assertion leaves only this helper, not the test that called it, so the
        // expectations after the call still run.
        ASSERT_TRUE(PlatformType(edit, text));
        // The messages have to be handled before Text or Caret is read, or the old content would
        // be compared.
        PlatformPumpMessagesUntilIdle(300);
    }
    void Press(UINT key) const {
        ASSERT_TRUE(PlatformPressKey(edit, key));
        PlatformPumpMessagesUntilIdle(300);
    }
    // Equal start and end place the caret without selecting anything; a selection would change
    // what the next key acts on.
    void CaretAt(int position) const { SendMessageW(edit, EM_SETSEL, position, position); }
};

class PmMaskEditTest : public ::testing::Test {
protected:
    // The wizard is a local of the test body and is already destroyed here. The constraints are
    // deleted separately, so that the next script can define _CZP afresh.
    void TearDown() override { DeleteAllConstraints(); }
};

TEST_F(PmMaskEditTest, TypingFollowsTheMask) {
    ParsedWizard w(MaskScript(u"0x00020001"));
    w.wizard->ShowWizard(0);
    PmWind* postal = w.Element("_CZP");
    Field field{postal->GetHwnd()};
    SetFocus(field.edit);
    PlatformPumpMessagesUntilIdle(200);
    field.Type(u"K1A");
    EXPECT_EQ(field.Text(), u"K1A    ") << "the blank form is typed over";
    EXPECT_EQ(field.Caret(), 3);
    // The caret stands at 3, the S position. The digit therefore lands at 4, and the caret moves
    // on to 5.
    field.Type(u"5");
    EXPECT_EQ(field.Text(), u"K1A 5  ") << "the digit steps over the blank position";
    EXPECT_EQ(field.Caret(), 5);
    // Position 1 wants a digit, so the letter changes nothing in the text.
    field.CaretAt(1);
    field.Type(u"B");
    EXPECT_EQ(field.Text(), u"K1A 5  ") << "a letter where a digit belongs is refused";
    // B goes in at 5 and 6 at position 6. A caret after the last character would be 7, but it is
    // held at 6.
    field.CaretAt(5);
    field.Type(u"B6");
    EXPECT_EQ(field.Text(), u"K1A 5B6");
    EXPECT_EQ(field.Caret(), 6) << "the caret stays on the last position";
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "mask-filled");

    // Delete blanks position 2 and does not pull the rest to the left, as a plain edit would;
    // otherwise the characters would no longer stand under their mask positions.
    field.CaretAt(2);
    field.Press(VK_DELETE);
    EXPECT_EQ(field.Text(), u"K1  5B6") << "Delete restores the blank form there";
    EXPECT_EQ(field.Caret(), 2);
    // The full value is put back so that Backspace starts from the same text as Delete did.
    postal->SetValue(u"K1A 5B6");
    field.CaretAt(2);
    // Backspace clears the character at the caret, position 2, and then steps back to 1. A plain
    // edit would have removed the character at position 1 instead.
    field.Press(VK_BACK);
    EXPECT_EQ(field.Text(), u"K1  5B6");
    EXPECT_EQ(field.Caret(), 1);

    // NOMK is also a MASKEDIT, but the script has neither a MASK nor a SETCONSTRAINT line for it.
    Field unmasked{w.Element("NOMK")->GetHwnd()};
    SetFocus(unmasked.edit);
    unmasked.Type(u"12");
    EXPECT_EQ(unmasked.Text(), u"") << "without a mask constraint nothing is taken";
    EXPECT_FALSE(GetWindowLongPtrW(w.Element("CITY")->GetHwnd(), GWL_STYLE) & WS_GROUP)
        << "only the first edit of the page starts a group, masked or not";
    EXPECT_TRUE(GetWindowLongPtrW(field.edit, GWL_STYLE) & WS_GROUP);
}

// The pixels two captures of the edit's window differ in.
int ChangedPixels(HWND window, const std::filesystem::path& before, const std::filesystem::path& after) {
    kqtest::Picture a, b;
    EXPECT_TRUE(PlatformCaptureWindow(window, kqtest::WidePath(before).c_str()));
    // The caret is the only thing meant to change between the two captures. Hiding is cumulative
    // in Windows, so the ShowCaret below has to match this call.
    HideCaret(nullptr);
    EXPECT_TRUE(PlatformCaptureWindow(window, kqtest::WidePath(after).c_str()));
    ShowCaret(nullptr);
    EXPECT_TRUE(PlatformGdiReadPng(kqtest::WidePath(before).c_str(), &a.width, &a.height, &a.pixels));
    EXPECT_TRUE(PlatformGdiReadPng(kqtest::WidePath(after).c_str(), &b.width, &b.height, &b.pixels));
    int changed = 0;
    // Both sizes bound the loop, so pictures of different size cannot be read past their end.
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) changed += a.pixels[i] != b.pixels[i];
    return changed;
}

// A typed character shows the 7 x 14 caret; a click past the first position
// still to fill goes back to it, one before it stays where it landed.
TEST_F(PmMaskEditTest, TheCaretAndClicks) {
    ParsedWizard w(MaskScript(u"0x00020001"));
    w.wizard->ShowWizard(0);
    Field field{w.Element("_CZP")->GetHwnd()};
    RECT client{};
    GetClientRect(field.edit, &client);
    // Close to the right edge and at half height, well past the first position still to fill.
    const POINT end{client.right - 4, client.bottom / 2};
    ASSERT_TRUE(PlatformClick(field.edit, &end));
    PlatformPumpMessagesUntilIdle(200);
    EXPECT_EQ(field.Caret(), 0) << "the untouched form starts at 0";
    field.Type(u"K1A");
    const std::filesystem::path folder =
        kqtest::TestScreenshotFolder().empty() ? std::filesystem::path(kqtest::MachineRoot()) : kqtest::TestScreenshotFolder();
    std::filesystem::create_directories(folder);
    // The caret is the whole difference: 7 times 14 is 98 pixels.
    EXPECT_EQ(ChangedPixels(field.edit, folder / "caret-shown.png", folder / "caret-hidden.png"), 7 * 14);
    field.CaretAt(1);
    field.Type(u"B");
    EXPECT_EQ(field.Text(), u"K1A    ") << "refused";
    POINT refusedAt{};
    ASSERT_TRUE(GetCaretPos(&refusedAt));
    // The position comes back packed in 16-bit halves, and the cast to short keeps a negative x
    // negative.
    EXPECT_EQ(refusedAt.x, static_cast<short>(LOWORD(SendMessageW(field.edit, EM_POSFROMCHAR, 1, 0))))
        << "the caret stays at the refused position";

    // The text is "K1A" and four blanks. Position 3 is blank by the mask, so the first one still
    // to fill is 4.
    ASSERT_TRUE(PlatformClick(field.edit, &end));
    PlatformPumpMessagesUntilIdle(200);
    EXPECT_EQ(field.Caret(), 4) << "the first digit still blank";
    const LRESULT second = SendMessageW(field.edit, EM_POSFROMCHAR, 1, 0);
    // One pixel to the right of where character 1 begins, so the click falls on that character and
    // not on its neighbour.
    const POINT inside{static_cast<short>(LOWORD(second)) + 1, client.bottom / 2};
    ASSERT_TRUE(PlatformClick(field.edit, &inside));
    PlatformPumpMessagesUntilIdle(200);
    EXPECT_EQ(field.Caret(), 1) << "before the gap: where the click put it";
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, static_cast<short>(LOWORD(second)));
}

TEST_F(PmMaskEditTest, ValuesAreCutAndTheBlankFormIsEmpty) {
    WCHAR value[32] = {};
    {
        // The inner block destroys this wizard before the second script, with the same tags, is
        // parsed.
        ParsedWizard optional(MaskScript(u"0"));
        PmWind* other = optional.Element("_CZP");
        other->SetValue(u"");
        EXPECT_EQ(std::u16string(other->GetValue(value, 32)), u"       ") << "without 0x20000 the blank form stays";
        EXPECT_TRUE(other->Validate());
    }
    ParsedWizard w(MaskScript(u"0x00020001"));
    PmWind* postal = w.Element("_CZP");
    // Nine characters are given and the mask has seven positions, so X and Y are dropped.
    postal->SetValue(u"K1A 5B6XY");
    EXPECT_EQ(std::u16string(postal->GetValue(value, 32)), u"K1A 5B6") << "cut to seven";
    postal->SetValue(u"");
    // GetText returns what is displayed, GetValue what the field counts as holding; with 0x20000
    // the two differ for an untouched field.
    EXPECT_EQ(std::u16string(postal->GetText(value, 32)), u"       ") << "an empty value shows the blank form";
    EXPECT_EQ(std::u16string(postal->GetValue(value, 32)), u"") << "0x20000: the untouched field is empty";
    // Clears earlier records, so that the single message counted below comes from this Validate.
    PlatformResetMessageBoxes();
    EXPECT_FALSE(postal->Validate());
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    // The message shows the mask with its S as a space: A0AS0A0 becomes A0A 0A0.
    EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"The selected field should look like A0A 0A0.");
}

}  // namespace

}  // namespace pm_mask_edit_test
