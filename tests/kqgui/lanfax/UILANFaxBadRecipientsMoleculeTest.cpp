// The bad-recipients molecule on dialog 108 of tests/fixtures/pages/lanfax.txt:
// which recipients it lists, editing and removing them in the job's list.
#include <gtest/gtest.h>

#include "datamodel/attributes/SetOfSettingIds.h"
#include "platform/controls/WinListView.h"
#include "tests/kqgui/lanfax/LanFaxTestSupport.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/lanfax/UILANFaxBadRecipientsMolecule.h"

namespace uilan_fax_bad_recipients_molecule_test {

namespace {

using namespace lanfaxtest;
using namespace DataModelIds;

const char16_t kDialog[] = u"Fax Numbers Too Long";
constexpr DialogId kBad = 108;

// Looks among the direct children only and gives null when there is no list.
HWND ListOf(HWND popup) { return FindWindowExW(popup, nullptr, u"SysListView32", nullptr); }

// Reads the first column of each row, since the zeroed item leaves iSubItem at 0. SendMessageW
// waits for the list's own thread, so this can be called from the test's thread.
std::vector<std::string> Rows(HWND popup) {
    std::vector<std::string> rows;
    HWND list = ListOf(popup);
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        WCHAR text[260] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 260;
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        rows.push_back(kqtest::N(text));
    }
    return rows;
}

// The mask limits the change to the selection bit, and the function itself deselects no other row.
void Select(HWND list, int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// The longest number that still counts as good. The space and the parentheses are not counted: the
// text has 49 characters, yet only its 46 digits matter.
const std::u16string k46 = std::u16string(23, u'1') + u" (" + std::u16string(23, u'2') + u")";  // 46 digits
const std::u16string k47 = k46 + u"3";

// Edits the selected bad recipient's number in dialog 95.
void EditNumber(LanFaxRig& rig, HWND dialog, const char16_t* name, const std::u16string& number) {
    // Posted rather than run through OnUIThread, because the event opens a modal dialog and the
    // call would not come back until it is closed. Answer then finds that dialog by its title,
    // fills it in and presses OK.
    rig.Post(dialog, [&rig] { LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_EDIT_BAD_RECIPIENT); });
    LanFaxRig::Answer(u"Recipient Properties", IDOK, [&](HWND properties) {
        // A null name leaves the recipient's name as it is.
        if (name) LanFaxRig::Retype(LanFaxRig::NthEdit(properties, 0), name);
        LanFaxRig::Retype(LanFaxRig::NthEdit(properties, 1), number.c_str());
    });
    // Lets the handler finish after the dialog closes, so that callers read the updated list and
    // job.
    PlatformWaitForIdle(dialog, kWait);
}

}  // namespace

TEST(UILANFaxBadRecipientsTest, TheDialRuleWithAndWithoutPrefixAndChargeNumber) {
    // The limit is 46 digits for everything dialled. "Exact" passes alone, but the prefix makes it
    // 46 + 1 = 47 and the charge number 46 + 2 = 48. "Short" stays far below in each row.
    const struct {
        const char* name;
        bool usePrefix, useCharge;
        std::vector<std::string> listed;
    } rows[] = {
        {"number alone", false, false, {"Long"}},
        {"with the prefix", true, false, {"Exact", "Long"}},
        {"with the charge number", false, true, {"Exact", "Long"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxRig rig;
        rig.AddRecipients({{u"Short", u"555 0101"}, {u"Exact", k46}, {u"Long", k47}});
        // Prefix and charge number are filled in for every row and only the switches differ. The
        // first row thus shows that a value whose switch is off is not counted.
        rig.SetText(TopLevel(FeatureIds::kZdrvLanfaxPrefix), u"9");
        rig.SetChargeNumber("12");
        rig.SetBoolean(kUsePrefix, row.usePrefix);
        rig.SetBoolean(kUseChargeNumber, row.useCharge);
        rig.Run(kBad, kDialog, [&](HWND dialog) {
            EXPECT_EQ(Rows(dialog), row.listed);
            if (row.usePrefix) kqguitest::CaptureState(dialog, "listed");
        });
    }
}

TEST(UILANFaxBadRecipientsTest, RemoveAllDeletesExactlyTheBadRecipients) {
    LanFaxRig rig;
    // A has 47 digits and C has 48, so list rows 0 and 1 stand for job recipients 0 and 2.
    // Removing by list row instead of job index would take B.
    rig.AddRecipients({{u"A", k47}, {u"B", u"1"}, {u"C", k47 + u"4"}, {u"D", u"2"}});
    rig.Run(kBad, kDialog, [&](HWND dialog) {
        LanFaxRig::OnUIThread(dialog, [&] {
            // The answer must be queued before the event is raised, as the question comes up
            // inside that call.
            PlatformQueueMessageBoxAnswer(IDYES);
            LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_REMOVE_ALL_BAD_RECIPIENTS);
        });
        // Nothing was selected: the number in the question is that of all listed recipients.
        EXPECT_EQ(PlatformMessageBoxRecords().back().text, u"Do you want to remove the 2 selected recipients?");
        EXPECT_TRUE(Rows(dialog).empty());
    });
    EXPECT_EQ(rig.Recipients(), (std::vector<std::string>{"B 1", "D 2"}));
}

// Dialog 95 takes 26 characters of a number: the prefix makes such numbers too long.
void LongPrefix(LanFaxRig& rig) {
    // 21 digits of prefix and 26 of number make 47, one more than the limit. A short number such
    // as 555 0100 comes to 28 and is fine.
    rig.SetText(TopLevel(FeatureIds::kZdrvLanfaxPrefix), std::u16string(21, u'9').c_str());
    rig.SetBoolean(kUsePrefix, true);
}
const std::u16string k26 = std::u16string(26, u'4');  // 47 with the prefix
// As long as k26 but with other digits, so an edit can be seen in the job while the recipient
// stays bad.
const std::u16string k26b = std::u16string(26, u'6');

TEST(UILANFaxBadRecipientsTest, AnEditedRecipientLeavesTheListOnlyWhenItCanBeDialled) {
    LanFaxRig rig;
    LongPrefix(rig);
    rig.AddRecipients({{u"A", k26}, {u"B", u"1"}, {u"C", k26}});
    rig.Run(kBad, kDialog, [&](HWND dialog) {
        // Row 1 of the list is C, the job's recipient 2, because B is not listed.
        LanFaxRig::OnUIThread(dialog, [&] { Select(ListOf(dialog), 1); });
        EditNumber(rig, dialog, nullptr, k26b);
        EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"A", "C"})) << "still too long";
        LanFaxRig::OnUIThread(dialog, [&] { Select(ListOf(dialog), 0); });
        EditNumber(rig, dialog, nullptr, u"555 0100");
        EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"C"}));
    });
    // Each edit reached its own recipient in the job, and B between them is untouched.
    EXPECT_EQ(rig.Recipients(), (std::vector<std::string>{"A 555 0100", "B 1", "C " + kqtest::N(k26b.c_str())}));
}

TEST(UILANFaxBadRecipientsTest, DuplicatesAreLookedForAmongTheBadRecipientsOnly) {
    LanFaxRig rig;
    LongPrefix(rig);
    // Ann's number is short enough even with the prefix, so the list holds Bo and Cy only. Bo is
    // row 0 there but recipient 1 in the job.
    rig.AddRecipients({{u"Ann", u"555 0101"}, {u"Bo", k26}, {u"Cy", k26b}});
    rig.Run(kBad, kDialog, [&](HWND dialog) {
        // Bo as Cy, a bad recipient's name and number: refused.
        LanFaxRig::OnUIThread(dialog, [&] { Select(ListOf(dialog), 0); });
        EditNumber(rig, dialog, u"Cy", k26b);
        // An assertion, since the next check reads the first record.
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxRecords()[0].text,
                  u"The fax number " + k26b + u" is already in the list for Cy.");
        EXPECT_EQ(rig.Recipients()[1], "Bo " + kqtest::N(k26.c_str()));
        // In another letter case: no duplicate.
        LanFaxRig::OnUIThread(dialog, [&] { Select(ListOf(dialog), 0); });
        // The same number under "cy" is accepted: names are compared with regard to case.
        EditNumber(rig, dialog, u"cy", k26b);
        EXPECT_EQ(rig.Recipients()[1], "cy " + kqtest::N(k26b.c_str()));
        // Ann's name and number are not among the bad ones: taken.
        LanFaxRig::OnUIThread(dialog, [&] { Select(ListOf(dialog), 0); });
        EditNumber(rig, dialog, u"Ann", u"555 0101");
        // Still the one message from the refused edit; neither of the two later edits raised
        // another.
        EXPECT_EQ(PlatformMessageBoxRecords().size(), 1u);
    });
    EXPECT_EQ(rig.Recipients(), (std::vector<std::string>{"Ann 555 0101", "Ann 555 0101", "Cy " + kqtest::N(k26b.c_str())}));
}

TEST(UILANFaxBadRecipientsTest, WithoutTheQuestionRemovalIsAtOnce) {
    LanFaxRig rig;
    rig.AddRecipients({{u"A", k47}, {u"B", u"1"}});
    // With the question switched off no answer is queued, and the removal must finish without a
    // message box.
    rig.SetBoolean(kConfirmRemoval, false);
    rig.Run(kBad, kDialog, [&](HWND dialog) {
        LanFaxRig::OnUIThread(dialog, [&] {
            Select(ListOf(dialog), 0);
            LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_REMOVE_BAD_RECIPIENT);
        });
    });
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    EXPECT_EQ(rig.Recipients(), std::vector<std::string>{"B 1"});
}

TEST(UILANFaxBadRecipientsTest, WithoutMailboxSupportTheMailboxIsNeitherShownCopiedNorCollected) {
    LanFaxPrinter printer;
    // The rig takes the printer when it is built, so the mailbox has to be switched off first.
    printer.mailbox = false;
    LanFaxRig rig(printer);
    rig.AddRecipients({{u"A", k47}});
    rig.Run(kBad, kDialog, [&](HWND dialog) {
        auto* molecule = rig.MoleculeIn<UILANFaxBadRecipientsMolecule>(kBad);
        ASSERT_NE(molecule, nullptr);
        int columns = 0;
        SetOfSettingIds settings;
        std::set<DialogId> dialogs, sheets;
        // Starts as true, so the check at the end can pass only if the feature was really read.
        bool mailboxSpecified = true;
        LanFaxRig::OnUIThread(dialog, [&] {
            columns = molecule->getListView()->getColumnCount();
            molecule->collectSettingIds(settings, dialogs, sheets);
            // 42 marks the edit buffer before the edit. If opening the recipient copied a mailbox
            // number over, the mark would be lost.
            rig.S().GetIntegerFeature(EditBufferMember(FeatureIds::kRecipientMailboxNumber)).SetValue(42);
        });
        EXPECT_EQ(columns, 5);
        EXPECT_FALSE(settings.Contains(TopLevel(FeatureIds::kRecipientMailboxNumber)));
        LanFaxRig::OnUIThread(dialog, [&] { Select(ListOf(dialog), 0); });
        // The edit is confirmed with OK, so the buffer is written back to the job and the mailbox
        // would go along if it were copied.
        EditNumber(rig, dialog, nullptr, u"1");
        LanFaxRig::OnUIThread(dialog, [&] {
            int buffer = 0;
            rig.S().GetIntegerFeature(EditBufferMember(FeatureIds::kRecipientMailboxNumber)).GetValue(buffer);
            EXPECT_EQ(buffer, 42) << "not copied into the edit buffer";
            mailboxSpecified =
                rig.S().GetIntegerFeature(RecipientMember(0, FeatureIds::kRecipientMailboxNumber)).IsSpecified();
        });
        EXPECT_FALSE(mailboxSpecified) << "not copied into the job";
    });
}

}  // namespace uilan_fax_bad_recipients_molecule_test
