// The page script's attachments: the field test as a table, the keeper's
// names, and the four kinds reacting to a country chosen on a page.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/WinListBox.h"
#include "registration/wizard/AttachmentKeeper.h"
#include "registration/wizard/AttachmentKinds.h"
#include "registration/elements/Constraint.h"
#include "registration/wizard/FieldTest.h"
#include "registration/elements/PmCombo.h"
#include "tests/registration/WizardScripts.h"

namespace attachment_test {

namespace {

using kqtest::ParsedWizard;

// Parses page scripts held in strings into a wizard and checks how the script's attachments test
// fields and change the page. One test runs a table of conditions against three header fields, one
// walks a page through a change of country, and one defines the same attachment name twice. Values
// set on the country box reach the attachments tied to it, and the checks then read windows,
// constraints, the no-send list and header fields. The keeper is shared by the whole process and
// is emptied with the wizard, so its counts hold only while one wizard exists.
const char16_t kPlainWizard[] = u">WIND -REG 0 0 440 340 0 Tests\r\n>PAGE -P00 0 0 440 310 1 Page\r\n>END\r\n";

TEST(AttachmentTest, FieldTests) {
    ParsedWizard w(kPlainWizard);
    ASSERT_NE(w.wizard, nullptr);
    // The script has no elements for these tags, so the values are set with kind 'H' before a
    // condition looks them up.
    w.wizard->SetFieldOfKind('H', FieldTag("CTRY"), PmString(u"US"));
    w.wizard->SetFieldOfKind('H', FieldTag("NUMB"), PmString(u"15"));
    w.wizard->SetFieldOfKind('H', FieldTag("FIVE"), PmString(u"5"));
    struct Case {
        const char16_t* line;
        bool holds;
    };
    // With a list, a negated word or an ordering has to hold for every value: 15 <= 20 holds but
    // 15 <= 10 does not, so the NUMB row is false, while 5 passes both. Equality needs just one
    // match, so `ne` fails as soon as US is among the values. The orderings compare numbers, since
    // as text "15" would not be greater than "9". An empty list follows the same logic: eq and
    // contains are false, ne and nmatches true.
    const Case cases[] = {
        {u"CTRY EQ US", true},
        {u"CTRY eq US", true},
        {u"CTRY Eq US", true},
        {u"CTRY eq us", false},  // equal compares exactly
        {u"CTRY eq CTRY", false},  // a four-character subject is the field's value
        {u"<CTRY>-x eq US-x", true},  // a longer subject is a text
        {u"CTRYX eq CTRYX", true},
        {u"CTRY ne (\"CA\",\"US\")", false},
        {u"CTRY ne (\"CA\",\"FR\")", true},
        {u"CTRY NoSuchWord US", true},  // an unknown operation is equality
        {u"CTRY contains S", true},
        {u"CTRY ncontains S", false},
        {u"NUMB <= (\"10\",\"20\")", false},  // 15 is greater than 10
        {u"FIVE <= (\"10\",\"20\")", true},
        {u"NUMB < 20", true},
        {u"NUMB >= (10 20)", false},
        {u"NUMB > 9", true},
        {u"CTRY < 1", true},  // no digits: 0
        {u"CTRY matches ^us$", true},
        {u"CTRY matches S", true},  // a search, not a whole-text match
        {u"CTRY nmatches ^u", false},
        {u"CTRY matches [", false},  // no expression: nothing holds
        {u"CTRY nmatches [", true},
        {u"CTRY eq ()", false},
        {u"CTRY ne ()", true},
        {u"CTRY contains ()", false},
        {u"CTRY nmatches ()", true},
    };
    // A new FieldTest per row keeps values parsed for one line out of the next. The failure
    // message gives the row's index counted from 0.
    for (const Case& c : cases) {
        PmStrStream line(c.line);
        FieldTest test;
        test.Parse(line);
        EXPECT_EQ(test.Evaluate(*w.wizard), c.holds) << std::u16string(c.line).size() << " chars: case "
                                                     << (&c - cases);
    }
    // The closing bracket is left out on purpose. The parser must stop at the end of the text and
    // still keep CA and US, and the second of them makes the condition true.
    PmStrStream open(u"CTRY eq (\"CA\", \"US\"");
    FieldTest test;
    test.Parse(open);
    EXPECT_EQ(test.GetValues().GetCount(), 2) << "a list left open ends at the end of the stream";
    EXPECT_TRUE(test.Evaluate(*w.wizard));
}

// The attachments are defined before the ATTACH lines that name them, because a name is looked up
// when its ATTACH line is read. The ATTACH lines spell the names in other cases than the
// definitions to show that case does not count. HideZip and ShowZipUS have opposite conditions, so
// a country makes exactly one of them act on _ZIP. The lines for `nothing` and XXXX are there to
// be ignored.
const char16_t kCountryPage[] =
    u">LIST ctry\r\nUnited States^US\r\nCanada^CA\r\nFrance^FR\r\n"
    u">LIST USAstat\r\nAlabama^AL\r\nCalifornia^CA\r\n"
    u">LIST CANstat\r\nAlberta^AB\r\nQuebec^QC\r\n"
    u">WIND -REG 0 0 440 340 0 Attachments\r\n"
    u">DATAHOLDER -OUT _\r\n"
    u">PAGE -P00 0 0 440 310 1 Your address\r\n"
    u">COMBO ctry CTRY 130 20 180 120 -1 -1 4 _\r\n"
    u">COMBO USAstat STAT 130 50 180 120 -1 -1 4 _\r\n"
    u">EDIT _ZIP 130 80 80 21 _\r\n"
    u">EDIT _NME 130 110 180 21 _\r\n"
    u">EDIT FNAM 130 140 180 21 _\r\n"
    u">CONSTRAINT _NME 0 0 0\r\n"
    u">CONSTRAINT _ZIP 0 0 0\r\n"
    u">SETCONSTRAINT _NME _NME\r\n"
    u">SETCONSTRAINT _ZIP _ZIP\r\n"
    u">ATTACHMENT StateUS ListSwap CTRY EQ US STAT USAstat\r\n"
    u">ATTACHMENT StateCA listswap CTRY EQ CA STAT CANstat\r\n"
    u">ATTACHMENT HideZip HideShow CTRY NE (\"US\",\"CA\") (\"_ZIP\",\"\") () 0x7\r\n"
    u">ATTACHMENT ShowZipUS HideShow CTRY EQ (\"US\",\"CA\") () (\"_ZIP\") 0x7\r\n"
    u">ATTACHMENT EuropeNeedsName AdjustConstraint CTRY EQ (\"FR\",\"DE\") (\"_NME\") +0x1 -0x1\r\n"
    u">ATTACHMENT Company SetFieldWithTest COMP FNAM eq \"\" \"nobody\" \"<FNAM> Ltd\"\r\n"
    u">ATTACHMENT Nothing NoSuchKind CTRY EQ US STAT USAstat\r\n"
    u">ATTACH CTRY stateus 0x11\r\n"
    u">ATTACH CTRY STATECA 0x11\r\n"
    u">ATTACH CTRY hidezip 0x11\r\n"
    u">ATTACH CTRY showzipus 0x11\r\n"
    u">ATTACH CTRY europeneedsname 0x11\r\n"
    u">ATTACH -P00 HideZip 0x04\r\n"
    u">ATTACH -P00 ShowZipUS 0x04\r\n"
    u">ATTACH !REG Company 0x40\r\n"
    u">ATTACH -OUT Company 0x02\r\n"
    u">ATTACH CTRY nothing 0x11\r\n"
    u">ATTACH XXXX StateUS 0x11\r\n"
    u">END\r\n";

// Reads the list from the combo window itself, so it shows what a user would see. Two items give
// "Alberta;Quebec;" and an empty box gives an empty string. CB_GETLBTEXT is not told the buffer's
// size, so the item texts in these scripts must stay below 64 characters.
std::u16string ItemsOf(PmWind* combo) {
    std::u16string items;
    HWND window = combo->GetHwnd();
    for (LRESULT i = 0; i < SendMessageW(window, CB_GETCOUNT, 0, 0); ++i) {
        WCHAR text[64] = {};
        SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items += std::u16string(text) + u";";
    }
    return items;
}

TEST(AttachmentTest, AChosenCountrySwapsListsFieldsAndRequirements) {
    ParsedWizard w(kCountryPage);
    ASSERT_NE(w.wizard, nullptr);
    AttachmentKeeper& keeper = AttachmentKeeper::Get();
    // Seven ATTACHMENT lines less the one of unknown kind leave six.
    EXPECT_EQ(keeper.GetCount(), 6) << "the unknown kind is not defined";
    EXPECT_EQ(keeper.Find(PmString(u"STATEUS")), keeper.Find(PmString(u"StateUS")));
    EXPECT_EQ(w.Element("CTRY")->GetAttachmentCount(), 5) << "the unknown name and tag attach nothing";
    // The cast also proves that the kind word in the script made a HideShowAttachment, and it
    // opens the way to the parsed hide list and options.
    const auto* hideZip = dynamic_cast<HideShowAttachment*>(keeper.Find(PmString(u"hidezip")));
    ASSERT_NE(hideZip, nullptr);
    EXPECT_EQ(hideZip->m_hide.GetCount(), 1) << "an empty tag names nothing to hide";
    EXPECT_EQ(hideZip->m_options, 0x7u);
    // IsWindowVisible is true only if the parent windows are visible too, so the wizard has to be
    // shown before the checks on _ZIP mean anything.
    w.wizard->ShowWizard(0);
    PmWind* country = w.Element("CTRY");
    PmWind* zip = w.Element("_ZIP");
    EXPECT_EQ(ItemsOf(w.Element("STAT")), u"Alabama;California;");
    EXPECT_TRUE(IsWindowVisible(zip->GetHwnd())) << "the page shown with the first country";

    // Something must stand in the field now, or the later check that hiding clears it would pass
    // without proof.
    zip->SetValue(u"K1A 0B1");
    country->SetValue(u"Canada");
    EXPECT_EQ(ItemsOf(w.Element("STAT")), u"Alberta;Quebec;");
    EXPECT_TRUE(IsWindowVisible(zip->GetHwnd()));
    EXPECT_TRUE(FindConstraint(u"_ZIP")->GetFlags() & kConstraintRequired) << "shown: required";
    EXPECT_FALSE(FindConstraint(u"_NME")->GetFlags() & kConstraintRequired);

    // California is not in Canada's list, so this choice must not come back when the United States
    // list returns; STAT then starts at Alabama.
    w.Element("STAT")->SetValue(u"California");
    country->SetValue(u"France");
    EXPECT_FALSE(IsWindowVisible(zip->GetHwnd()));
    EXPECT_EQ(w.Value("_ZIP"), u"") << "hidden and cleared";
    // Hiding has three effects that must go together: the value is cleared, the tag enters the
    // no-send list and the constraint stops being required. Otherwise an invisible field could
    // hold up the page.
    EXPECT_NE(w.wizard->GetNoSendList().Find(FieldTag("_ZIP")), nullptr);
    EXPECT_FALSE(FindConstraint(u"_ZIP")->GetFlags() & kConstraintRequired);
    EXPECT_TRUE(FindConstraint(u"_NME")->GetFlags() & kConstraintRequired) << "Europe makes the name required";
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "france-chosen");

    country->SetValue(u"United States");
    EXPECT_EQ(ItemsOf(w.Element("STAT")), u"Alabama;California;");
    EXPECT_EQ(w.Value("STAT"), u"Alabama") << "Canada's list had no California";
    w.Element("STAT")->SetValue(u"California");
    // Choosing the same country again must not throw away a state that its list contains.
    country->SetValue(u"United States");
    EXPECT_EQ(w.Value("STAT"), u"California") << "kept where the new list has it";
    EXPECT_TRUE(IsWindowVisible(zip->GetHwnd()));
    EXPECT_EQ(w.wizard->GetNoSendList().Find(FieldTag("_ZIP")), nullptr);
    EXPECT_FALSE(FindConstraint(u"_NME")->GetFlags() & kConstraintRequired);

    // FNAM is still empty, so the condition `FNAM eq ""` holds and the first text is stored. Once
    // FNAM is Ann the second text is used, and <FNAM> in it is replaced to give "Ann Ltd".
    EXPECT_TRUE(w.wizard->PerformEvent(kEventRegistrationSent));
    EXPECT_EQ(w.Header("COMP"), u"nobody") << "no COMP element: the header list";
    w.Element("FNAM")->SetValue(u"Ann");
    w.wizard->PerformEvent(kEventRegistrationSent);
    EXPECT_EQ(w.Header("COMP"), u"Ann Ltd");
}

// Compares the two orders of attaching and redefining. Each definition writes the same word
// whether its condition holds or not, so the value of MARK tells which definition ran.
TEST(AttachmentTest, RedefinedNames) {
    const std::u16string head =
        u">WIND -REG 0 0 440 340 0 Tests\r\n>PAGE -P00 0 0 440 310 1 Page\r\n"
        u">ATTACHMENT Mark SetFieldWithTest MARK MARK eq x first first\r\n";
    const std::u16string second = u">ATTACHMENT mark SetFieldWithTest MARK MARK eq x second second\r\n";
    const std::u16string attach = u">ATTACH !REG MARK 0x04\r\n>ATTACH -P00 Mark 0x06\r\n";
    {
        // The inner block ends the wizard's life before the keeper's counts are read.
        ParsedWizard w(head + second + attach + u">END\r\n");
        w.wizard->SetFieldOfKind('H', FieldTag("MARK"), PmString());
        w.wizard->PerformEvent(kEventShown);
        EXPECT_EQ(w.Header("MARK"), u"second") << "attached after the second definition";
        EXPECT_EQ(AttachmentKeeper::Get().GetDiscardedCount(), 1);
    }
    EXPECT_EQ(AttachmentKeeper::Get().GetCount(), 0) << "gone with the pages";
    EXPECT_EQ(AttachmentKeeper::Get().GetDiscardedCount(), 0);
    {
        // Here the ATTACH lines come before the second definition, so they stay tied to the first
        // one. That one is discarded but must remain callable until the page lets go of it;
        // running it changes nothing, so MARK keeps "before".
        ParsedWizard w(head + attach + second + u">END\r\n");
        w.wizard->SetFieldOfKind('H', FieldTag("MARK"), PmString(u"before"));
        EXPECT_TRUE(w.wizard->PerformEvent(kEventShown)) << "a discarded attachment answers true";
        EXPECT_EQ(w.Header("MARK"), u"before") << "the first definition runs no more";
        // The page detaches its pair (event 0x02) when it goes, before the
        // discarded attachment is freed.
    }
    EXPECT_EQ(AttachmentKeeper::Get().GetDiscardedCount(), 0);
}

}  // namespace

}  // namespace attachment_test
