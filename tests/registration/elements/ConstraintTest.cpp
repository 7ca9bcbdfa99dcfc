// The field constraints: reading their lines, validating values with their
// messages, the input masks, and the directives that bind them to elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "registration/elements/Constraint.h"
#include "tests/registration/WizardScripts.h"

namespace constraint_test {

namespace {

using kqtest::ParsedWizard;

// A constraint read from the arguments of its line, listed like the
// parser's; the list is emptied with the fixture.
class ConstraintTest : public ::testing::Test {
protected:
    // The recorded message boxes and the quiet switch belong to the process. What another test
    // left there would be counted as this test's boxes, or would silence its checks.
    void SetUp() override {
        PlatformResetMessageBoxes();
        ValidationQuiet() = 0;
    }
    void TearDown() override {
        // Frees the constraints that Make and MakeMask put on the list, so the tests do not delete
        // them.
        DeleteAllConstraints();
        ValidationQuiet() = 0;
    }
    // Reads the arguments as the parser would, with the line end added here. The new constraint
    // goes on the global list, which owns it from then on; the returned pointer is for use only
    // and is good until the list is emptied.
    static Constraint* Make(const std::u16string& arguments) {
        PmStrStream line(arguments + u"\r\n");
        auto* constraint = new Constraint(line);
        AddConstraint(constraint);
        return constraint;
    }
    static Constraint* MakeMask(const std::u16string& arguments) {
        PmStrStream line(arguments + u"\r\n");
        auto* constraint = new MaskConstraint(line);
        AddConstraint(constraint);
        return constraint;
    }
    // The text of the one box the last check showed ("" when none).
    static std::u16string OnlyBox() {
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        // Clears the records after reading them, so the next call reports only newer boxes. A call
        // whose result is dropped therefore simply discards what was shown.
        PlatformResetMessageBoxes();
        if (boxes.empty()) return u"";
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.back().text;
    }
};

TEST_F(ConstraintTest, ReadsItsLine) {
    // Several blanks between the arguments count as one gap. Arguments missing at the end, as in
    // "MISS" below, read as 0, and a maximum of 0 becomes 32767.
    Constraint* state = Make(u"STAT 1 0   0");
    EXPECT_EQ(state->GetName(), u"STAT");
    EXPECT_EQ(state->GetFlags(), 1u);
    EXPECT_EQ(state->GetMaximum(), 32767) << "a maximum of 0 means no limit";
    Constraint* mail = Make(u"EMAL 0x121 2  40");
    EXPECT_EQ(mail->GetFlags(), 0x121u);
    EXPECT_EQ(mail->GetMinimum(), 2);
    EXPECT_EQ(mail->GetMaximum(), 40);
    Constraint* missing = Make(u"MISS");
    EXPECT_EQ(missing->GetFlags(), 0u);
    EXPECT_EQ(missing->GetMaximum(), 32767);
    EXPECT_EQ(FindConstraint(u"EMAL"), mail);
    EXPECT_EQ(FindConstraint(u"emal"), nullptr) << "names are compared exactly";
    EXPECT_EQ(FindConstraint(u"fnam"), nullptr);
    // This only takes the constraint off the list. DeleteAllConstraints can no longer reach it, so
    // the test deletes it itself.
    EXPECT_TRUE(mail->RemoveFromList());
    EXPECT_EQ(FindConstraint(u"EMAL"), nullptr);
    delete mail;
}

TEST_F(ConstraintTest, ValidatesWithTheMessageOfTheFirstFailure) {
    // The constraint's line, the value to check and the box expected for it. An empty message
    // means that the value passes and no box may appear.
    struct Case {
        const char16_t* line;
        const char16_t* value;
        const char16_t* name;     // display name, or null
        const char16_t* message;  // "" when the value passes
        const char16_t* caption;
    };
    // Only the first failing check speaks. An empty value with flag 1 and a minimum of 4 is
    // reported as required, not as too short; without flag 1 it passes, since the minimum applies
    // to a value that is there. With 40001 three blanks count as filled in, but still fail a
    // minimum of 4. For the maximum a trailing blank counts too: "abcde " has 6 characters and 5
    // are allowed.
    const Case cases[] = {
        {u"REQ 1 0 0", u"   ", nullptr, u"The selected field must be filled in.", u"Required"},
        {u"REQ 1 0 0", u"", u"first name", u"Please enter your first name.", u"Required"},
        {u"REQ 40001 0 0", u"   ", nullptr, u"", u""},
        {u"REQ 40001 4 0", u"   ", nullptr, u"The selected field must have a length of at least 4.",
         u"Minimum Length"},
        {u"MIN 0 4 0", u"ab ", nullptr, u"The selected field must have a length of at least 4.", u"Minimum Length"},
        {u"MIN 0 4 0", u"", nullptr, u"", u""},
        {u"MIN 1 4 0", u"", nullptr, u"The selected field must be filled in.", u"Required"},
        {u"MAX 0 0 5", u"abcde ", nullptr, u"The selected field can only hold 5 characters.", u"Maximum Length"},
        {u"MAX 0 0 5", u"abcde", nullptr, u"", u""},
        {u"EML 9 0 40", u"ann@example.org", nullptr, u"", u""},
        {u"EML 9 0 40", u".ann@example.org", nullptr, u"A valid E-Mail address is required.", u"Required"},
        {u"EML 9 0 40", u"ann@.example.org", nullptr, u"A valid E-Mail address is required.", u"Required"},
        {u"EML 9 0 40", u"ann@example.", nullptr, u"A valid E-Mail address is required.", u"Required"},
        {u"EML 9 0 40", u"ann@example.org ", nullptr, u"A valid E-Mail address is required.", u"Required"},
        {u"EML 9 0 40", u"ann@example..org", nullptr, u"A valid E-Mail address is required.", u"Required"},
        {u"EML 9 0 40", u"a@b@example.org", nullptr, u"A valid E-Mail address is required.", u"Required"},
        {u"EML 8 0 40", u"@example.org", nullptr, u"A valid E-Mail address is required.", u"Required"},
        {u"EML 8 0 40", u"ann.lee@example", nullptr, u"A valid E-Mail address is required.", u"Required"},
        {u"PHON 40 0 0 0-9 \\ ( ) -", u"(01) 234-567", u"phone", u"", u""},
        {u"PHON 40 0 0 0-9 \\ ( ) -", u"(01) 234-56x", u"phone", u"The character 'x' is not allowable in phone",
         u"Required"},
        {u"ALNM 6 0 0", u"Ab12", nullptr, u"", u""},
        {u"ALNM 6 0 0", u"Ab-12", nullptr, u"The selected field must contain only numbers and letters.",
         u"Required"},
        {u"NUMS 10 0 0", u"12a", nullptr, u"The selected field must contain only numbers.", u"Required"},
        {u"DIGS 4 0 0", u"1 2", nullptr, u"The selected field must contain only numbers.", u"Required"},
        {u"LETS 2 0 0", u"Ann Lee", nullptr, u"The selected field must contain only letters.", u"Required"},
        {u"LETS 2 0 0", u"\u0418\u0432\u0430\u043d", nullptr, u"", u""},  // Cyrillic
        {u"LETS 2 0 0", u"\u039d\u03af\u03ba\u03bf\u03c2", nullptr, u"", u""},  // Greek
        {u"LETS 2 0 0", u"Jos\u00e9", nullptr, u"", u""},
        {u"LETS 2 0 0", u"\u2460", nullptr, u"The selected field must contain only letters.", u"Required"},
    };
    for (const Case& c : cases) {
        // Narrows the value to bytes just to label a failure. Characters beyond Latin-1 come out
        // unreadable there, which does not affect the check.
        SCOPED_TRACE(std::string(c.value, c.value + std::char_traits<char16_t>::length(c.value)).c_str());
        Constraint* constraint = Make(c.line);
        const bool passed = constraint->Validate(c.value, c.name);
        // The boxes are taken and cleared right after the check, so each case sees its own and
        // none from the case before.
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        PlatformResetMessageBoxes();
        EXPECT_EQ(passed, c.message[0] == 0);
        if (c.message[0] == 0) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, c.caption);
        // The box has no owner window, which is why its type includes MB_TASKMODAL: without an
        // owner, that flag is what blocks the thread's other top-level windows while the box is
        // open.
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST));
    }
}

TEST_F(ConstraintTest, QuietChecksFailWithoutABoxOrACount) {
    Constraint* required = Make(u"REQ 1 0 0");
    Constraint* mask = MakeMask(u"_CZP 0x00020001 A0AS0A0 SSSSSSS");
    // The switch is a set of bits, and bit 0x1 suppresses the box for plain and mask constraints
    // alike. The result is still false, so a caller can test a value without disturbing the user.
    ValidationQuiet() = 1;
    EXPECT_FALSE(required->Validate(u"", nullptr));
    EXPECT_FALSE(mask->Validate(u"", nullptr));
    // Not counted, so silent checks do not use up the tries after which the tries message appears.
    EXPECT_EQ(required->GetErrorCount(), 0);
    ValidationQuiet() = 2;
    EXPECT_FALSE(required->Validate(u"", nullptr));
    EXPECT_EQ(OnlyBox(), u"The selected field must be filled in.") << "only bit 0x1 silences";
}

TEST_F(ConstraintTest, TooManyTriesShowTheTriesMessage) {
    // FNAM gets two tries and then entry 1 of TRYS. LNAM gets one try and names a table that does
    // not exist. The last directive names a constraint that does not exist and must be passed over
    // without harm to the others.
    ParsedWizard w(u">STRINGTABLE TRYS ENGL\r\n1 Please call us instead.\r\n"
                   u">WIND -REG 0 0 300 200 0 Tries\r\n"
                   u">CONSTRAINT FNAM 1 0 0\r\n"
                   u">CONSTRAINT LNAM 1 0 0\r\n"
                   u">SETCONSTRAINTTRIES FNAM 2 TRYS 1\r\n"
                   u">SETCONSTRAINTTRIES LNAM 1 NONE 4\r\n"
                   u">SETCONSTRAINTTRIES NONE 1 TRYS 1\r\n>END\r\n");
    Constraint* first = FindConstraint(u"FNAM");
    ASSERT_NE(first, nullptr);
    const std::u16string own = u"The selected field must be filled in.", tries = u"Please call us instead.";
    // With two tries allowed, the first two failures show the constraint's own message. From the
    // third on, the tries message takes its place and stays.
    for (const std::u16string& expected : {own, own, tries, tries}) {
        EXPECT_FALSE(first->Validate(u"", nullptr));
        EXPECT_EQ(OnlyBox(), expected);
    }
    first->SetTries(2, FieldTag("TRYS"), 1);
    EXPECT_FALSE(first->Validate(u"", nullptr));
    EXPECT_EQ(OnlyBox(), own) << "setting the tries again starts the count again";
    Constraint* last = FindConstraint(u"LNAM");
    // The first failure uses up the single try, and its box is dropped. The second one goes over
    // the limit and shows the fallback text.
    last->Validate(u"", nullptr);
    OnlyBox();
    EXPECT_FALSE(last->Validate(u"", nullptr));
    EXPECT_EQ(OnlyBox(), u"Too many errors validating constraints.") << "a missing table has the built-in text";
}

TEST_F(ConstraintTest, MasksJudgeTheirPositions) {
    // The line gives 0x20001 and the flags read back as 0x30001: a mask constraint adds bit
    // 0x10000 of its own.
    Constraint* required = MakeMask(u"_CZP 0x00020001   A0AS0A0 SSSSSSS");
    EXPECT_EQ(required->GetFlags(), 0x30001u);
    PmString maskText, blank;
    // An S in the line stands for a blank, since blanks separate the arguments: "A0AS0A0" becomes
    // "A0A 0A0", and seven S become a blank text of seven spaces.
    required->GetMaskTexts(maskText, blank);
    EXPECT_EQ(maskText, u"A0A 0A0");
    EXPECT_EQ(blank, u"       ");
    // Without flag 1 an untouched field passes, that is, one equal to the blank text. A partly
    // filled one still fails, with a message of its own, because neither all nor nothing was
    // entered.
    Constraint* optional = MakeMask(u"_OZP 0 A0AS0A0 SSSSSSS");
    struct Case {
        Constraint* constraint;
        const char16_t* value;
        const char16_t* message;
    };
    const Case cases[] = {
        {required, u"", u"The selected field should look like A0A 0A0."},
        {required, u"K1A 0B1", u""},
        {required, u"K1A 0B ", u"The selected field should look like A0A 0A0."},
        {optional, u"       ", u""},
        {optional, u"K1A    ", u"The selected field must be completely filled out or not filled out at all."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value, c.value + std::char_traits<char16_t>::length(c.value)).c_str());
        // A display name is passed, but the mask messages do not use it and speak of "the selected
        // field".
        EXPECT_EQ(c.constraint->Validate(c.value, u"postal code"), c.message[0] == 0);
        EXPECT_EQ(OnlyBox(), c.message);
    }
    EXPECT_EQ(required->GetErrorCount(), 0) << "mask failures are not counted";

    // A set in braces takes up one position, so this mask has three: one of A, B or C, then two
    // digits.
    const KeyFilter braces(u"{ABC}00", u"   ");
    EXPECT_EQ(braces.GetPositionCount(), 3);
    // Starts at a value that no result uses, so both outcomes must write it: -1 for a match,
    // otherwise the index of the first position that does not fit, here 0 for the D.
    int failure = 7;
    EXPECT_TRUE(braces.Matches(u"B12", &failure));
    EXPECT_EQ(failure, -1);
    EXPECT_FALSE(braces.Matches(u"D12", &failure));
    EXPECT_EQ(failure, 0);
    EXPECT_TRUE(braces.Matches(u"B1", &failure)) << "only the characters there are judged";
    EXPECT_EQ(KeyFilter(u"{AB", u"").At(0).Matches(u'B'), true) << "an open set takes the rest of the mask";
    // A mask longer than the limit is cut off at kMaxPositions rather than refused.
    EXPECT_EQ(KeyFilter(std::u16string(60, u'0').c_str(), u"").GetPositionCount(), KeyFilter::kMaxPositions);
    EXPECT_FALSE(KeyFilter(u"A", u"").At(0).Matches(u'1'));
    // An A in the mask takes letters beyond the Latin alphabet too, here a Cyrillic one.
    EXPECT_TRUE(KeyFilter(u"A", u"").At(0).Matches(u'\u0416'));
    EXPECT_FALSE(KeyFilter(u"x", u"").At(0).Matches(u'x')) << "other mask characters match nothing";
}

TEST_F(ConstraintTest, ApplyKeyStepsOverSeparators) {
    // Seven digits with a dash at position 3. The dash is a separator that the user need not type.
    const KeyFilter phone(u"000-0000", u"        ");
    struct Case {
        const char16_t* before;  // the typed character already at the position
        int position, caretBefore;
        bool taken;
        const char16_t* after;
        int caretAfter;
    };
    // In the first case the 7 was typed at position 3, where the mask has its dash. The dash is
    // written there, the 7 moves on to position 4 and the caret lands behind it, at 5. A character
    // that does not fit, or a position of -1, is refused and leaves both text and caret as they
    // were.
    const Case cases[] = {
        {u"1237    ", 3, 3, true, u"123-7   ", 5},
        {u"5       ", 0, 0, true, u"5       ", 1},
        {u"123-456x", 7, 7, false, u"123-456x", 7},
        {u"123-4567", 7, 7, true, u"123-4567", 7},  // the caret stays on the last position
        {u"x       ", -1, 0, false, u"x       ", 0},
    };
    for (const Case& c : cases) {
        // Text and caret are both changed in place, so each case starts from fresh copies.
        PmString text(c.before);
        int caret = c.caretBefore;
        EXPECT_EQ(phone.ApplyKey(text, c.position, 8, caret), c.taken) << c.position;
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(caret, c.caretAfter);
    }
    // A blank in the mask is a separator like the dash: the 5 typed at position 3 moves to 4, a
    // blank takes its place and the caret goes to 5.
    const KeyFilter postal(u"A0A 0A0", u"       ");
    PmString text(u"K1A5   ");
    int caret = 3;
    EXPECT_TRUE(postal.ApplyKey(text, 3, 7, caret));
    EXPECT_EQ(text, u"K1A 5  ");
    EXPECT_EQ(caret, 5);
}

TEST_F(ConstraintTest, AllowedCharacterWords) {
    // The words are separated by blanks. "a-c" is a range, a single backslash stands for the blank
    // itself, "xyz" allows its three letters and a double backslash allows the backslash. The dash
    // of the range is not allowed by it, and U+0141 has the low byte 0x41, which is 'A'.
    Constraint* list = Make(u"LIST 40 0 0  a-c \\ xyz \\\\ \u0141  ");
    for (WCHAR c : std::u16string(u"abc xyz\\")) EXPECT_TRUE(list->IsAllowed(c)) << static_cast<int>(c);
    for (WCHAR c : std::u16string(u"dw-")) EXPECT_FALSE(list->IsAllowed(c)) << static_cast<int>(c);
    EXPECT_TRUE(list->IsAllowed(u'A')) << "U+0141 is entered by its low byte";
    // A range whose end lies before its start adds nothing, not even the two characters it names.
    list->AllowRange(u'q', u'p');
    EXPECT_FALSE(list->IsAllowed(u'p'));
    EXPECT_TRUE(list->Validate(u"ab\tc", u"list")) << "control characters are not judged";
}

// Captions check their constraints as every plain element does: FNAM on
// the page, WTAG on the wizard itself.
std::u16string BindingScript(const std::u16string& extra = u"") {
    // The constraints come before the directives that refer to them. Directives ahead of the first
    // page line bind elements of the wizard, later ones those of the page being read. The extra
    // lines are placed before the second page, so they still belong to the first.
    return u">STRINGTABLE FLDN ENGL\r\n1 FNAM:first name\r\n"
           u">WIND -REG 0 0 300 200 0 Binding\r\n"
           u">CONSTRAINT FNAM 1 0 0\r\n"
           u">CONSTRAINT WTAG 10 0 0\r\n"
           u">CAPTION WTAG 10 10 100 20 12x\r\n"
           u">SETCONSTRAINT WTAG WTAG  \r\n"
           u">PAGE -P00 0 0 300 200 1 Name\r\n"
           u">CAPTION FNAM 10 40 100 20 _\r\n"
           u">DATAHOLDER LNAM _\r\n"
           u">SETCONSTRAINT FNAM FNAM\r\n"
           u">SETCONSTRAINT LNAM unknown name\r\n"
           u">PUSHBUTTON -NXT 200 150 80 26 101 2001 8 Next\r\n" +
           extra +
           u">PAGE -P01 0 0 300 200 1 Done\r\n>END\r\n";
}

TEST_F(ConstraintTest, SetConstraintBindsOnTheWizardAndTheOpenPage) {
    ParsedWizard w(BindingScript());
    ASSERT_NE(w.wizard, nullptr);
    EXPECT_EQ(w.Element("WTAG")->GetConstraint(), FindConstraint(u"WTAG"));
    PmWind* first = w.wizard->GetPage(0)->FindByTag(FieldTag("FNAM"));
    EXPECT_EQ(first->GetConstraint(), FindConstraint(u"FNAM"));
    // The directive for LNAM names a constraint that does not exist, so the element is left
    // without one instead of stopping the parse.
    EXPECT_EQ(w.wizard->GetPage(0)->FindByTag(FieldTag("LNAM"))->GetConstraint(), nullptr);
    first->SetText(u"");
    // 2001 is the command that the script gives the -NXT button. Calling the handler directly
    // tests the way to the next page without a mouse click.
    w.wizard->HandleCommand(w.wizard, 2001, 0);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 0) << "the empty required field keeps the page";
    EXPECT_EQ(OnlyBox(), u"Please enter your first name.") << "the display name comes from FLDN";
    // Clearing the required flag is enough to let the empty field through. The call for NONE finds
    // no constraint and has no effect.
    w.wizard->SetConstraintRequired(u"FNAM", false);
    w.wizard->SetConstraintRequired(u"NONE", true);
    w.wizard->HandleCommand(w.wizard, 2001, 0);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 1);
    EXPECT_EQ(OnlyBox(), u"");
    // The wizard's own element holds "12x" and fails its digits check, yet turning the page above
    // showed no box for it: moving on did not report it, and it speaks up only when asked
    // directly.
    EXPECT_FALSE(w.Element("WTAG")->Validate());
    EXPECT_EQ(OnlyBox(), u"The selected field must contain only numbers.");
}

TEST_F(ConstraintTest, AFreeTextConstraintIsNamelessAndTakesAnything) {
    // The free text is not read as name, flags or limits. A SETCONSTRAINT without a constraint
    // name then binds the element to this nameless constraint, which has flags 0 and so lets any
    // text pass.
    ParsedWizard w(BindingScript(u">MFGRCONSTRAINT whatever is here\r\n>SETCONSTRAINT LNAM\r\n"));
    PmWind* last = w.wizard->GetPage(0)->FindByTag(FieldTag("LNAM"));
    ASSERT_NE(last->GetConstraint(), nullptr);
    EXPECT_EQ(last->GetConstraint()->GetFlags(), 0u);
    EXPECT_TRUE(last->GetConstraint()->Validate(u"anything at all", nullptr));
    // This also empties the constraint list, so neither the element nor its constraint may be used
    // after this line.
    w.wizard->DestroyPages();
    EXPECT_EQ(FindConstraint(u"FNAM"), nullptr) << "the pages take their constraints with them";
}

TEST_F(ConstraintTest, AnErrorPageSilencesTheChecks) {
    // With an error handler set, the page is checked quietly and the wizard goes to the named page
    // instead of showing a box. The quiet switch has to be back at 0 afterwards, or later pages
    // would refuse values without telling the user why.
    ParsedWizard w(BindingScript(u">SETERRORHANDLER -P01 P\r\n"));
    w.wizard->HandleCommand(w.wizard, 2001, 0);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 1) << "the failed page goes to its error page";
    EXPECT_EQ(OnlyBox(), u"");
    EXPECT_EQ(ValidationQuiet(), 0) << "the switch is restored";
}

}  // namespace

}  // namespace constraint_test
