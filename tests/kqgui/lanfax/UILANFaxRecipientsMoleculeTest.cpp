// The LAN-fax recipients molecule on the popups of tests/fixtures/pages/lanfax.txt
// over a data model populated from a fax printer and the UI sources
// (tests/kqgui/lanfax/LanFaxTestSupport.h): the list's columns and stored widths,
// adding, editing and removing recipients, and the dial-string check.
#include <gtest/gtest.h>

#include <algorithm>

#include "environment/User.h"
#include "platform/controls/WinListView.h"
#include "tests/kqgui/lanfax/LanFaxTestSupport.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/lanfax/UILANFaxBadRecipientsMolecule.h"
#include "uicomponent/lanfax/UILANFaxRecipientsMolecule.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace uilan_fax_recipients_molecule_test {

namespace {

using namespace lanfaxtest;
using namespace DataModelIds;

// Works the recipients page and its dialogs as a user would, by sending list notifications and
// driver events to live popups, and compares the list view, the message boxes and the model's
// recipients with what is expected. Calls that change a live page run on its thread, and an event
// that opens a dialog is posted first and the dialog then answered by its caption. Recipients stay
// in the rig between Run calls, so several tests open a page again to see what was kept. Message
// box records add up within a test, so a check on their number depends on what ran before it.
const char16_t kPage[] = u"Recipients";

HWND ListOf(HWND popup) { return FindWindowExW(popup, nullptr, u"SysListView32", nullptr); }

int Width(HWND list, int column) { return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0)); }

// Clears the whole selection first (index -1 means all rows), so the result is exactly the given
// rows and an empty list deselects everything.
void Select(HWND list, std::initializer_list<int> rows) {
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (int row : rows) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
}

// The zeroed buffer makes a cell that does not exist read as an empty string; longer text is cut
// at 259 characters.
std::u16string Cell(HWND list, int row, int column) {
    WCHAR text[260] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// A notification of the list as the list view sends it to the popup.
void Notify(HWND popup, UINT code, int item, int subItem = 0) {
    // The header names the list by handle and by id, as a real notification does. SendMessageW
    // returns only after the popup has handled the notice, so a notice that opens a dialog must be
    // posted by the caller or the test could not go on to answer it.
    HWND list = ListOf(popup);
    NMITEMACTIVATE notice{};
    notice.hdr.hwndFrom = list;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    notice.hdr.code = code;
    // -1 means no row was hit, as in a click on a column header or on the empty area below the
    // rows.
    notice.iItem = item;
    notice.iSubItem = subItem;
    SendMessageW(popup, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

CZString PrinterKey(LanFaxRig& rig) {
    return ZelorUtilities::ConvertPrinterNameToRegistryKey(CZString(rig.QueueName().c_str()), nullptr);
}

// The widths are one string of numbers separated by spaces, one per column from the left. They
// must be stored before the page opens, since the list takes them while it is being set up.
void StoreWidths(LanFaxRig& rig, const char16_t* name, const char16_t* widths) {
    User(u"PrinterDriver").StoreUserDataStringInRegistry(PrinterKey(rig), name, false, CZString(widths), true);
}

// Gives an empty string when nothing is stored, so a comparison with an expected width fails
// instead of passing by chance.
CZString StoredWidths(LanFaxRig& rig, const char16_t* name) {
    return User(u"PrinterDriver").GetUserDataStringFromRegistry(PrinterKey(rig), name, CZString(), true);
}

// The names are out of alphabetical order, so sorting by name changes which recipient is in which
// row.
const std::vector<Recipient> kThree = {{u"Bea Cole", u"555 0102"}, {u"Ann Lee", u"555 0101"}, {u"Cid Moss", u"555 0103"}};

}  // namespace

// Comparing creator pointers checks the mapping from type number to molecule without building one.
TEST(UILANFaxFactoryTest, TheFactoryMakesTheLanFaxMolecules) {
    for (int type : {53, 54, 55})
        EXPECT_EQ(UIMoleculeContainer::findFactoryRow(type)->creator, &UILANFaxRecipientsMolecule::Create) << type;
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(56)->creator, &UILANFaxBadRecipientsMolecule::Create);
}

// A stored width that is unusable still takes up its place: in "abc 0 99999999999 77" the first
// three columns fall back to their percent and 77 goes to the fourth. Widths beyond the last
// column are dropped, as 106 is when the mailbox column is missing, and columns beyond the stored
// list use their percent.
TEST(UILANFaxRecipientsListTest, ColumnsAndStoredWidths) {
    const struct {
        const char* name;
        bool mailbox;
        const char16_t* stored;  // null: none
        std::vector<int> widths;  // one per column; -1: the column's percent
    } rows[] = {
        {"without mailbox, six widths by inserted index", false, u"101 102 103 104 105 106",
         {101, 102, 103, 104, 105}},
        {"no stored widths", true, nullptr, {-1, -1, -1, -1, -1, -1}},
        {"a shorter list", true, u"120 80", {120, 80, -1, -1, -1, -1}},
        {"hostile widths", true, u"abc 0 99999999999 77", {-1, -1, -1, 77, -1, -1}},
    };
    // The share of the reference width for each column, by index. Without the mailbox there are
    // five columns and the last share is not used.
    const int percents[] = {33, 33, 34, 40, 34, 34};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxPrinter printer;
        printer.mailbox = row.mailbox;
        LanFaxRig rig(printer);
        if (row.stored) StoreWidths(rig, u"Feature335", row.stored);
        rig.AddRecipients(kThree);
        rig.Run(kPagePopup, kPage, [&](HWND popup) {
            HWND list = ListOf(popup);
            ASSERT_NE(list, nullptr);
            auto* molecule = rig.MoleculeIn<UILANFaxRecipientsMolecule>(kPagePopup);
            ASSERT_NE(molecule, nullptr);
            int columns = 0;
            LanFaxRig::OnUIThread(popup, [&] { columns = molecule->getListView()->getColumnCount(); });
            // Must hold before the loop below, which asks for a width for each expected column.
            ASSERT_EQ(columns, static_cast<int>(row.widths.size()));
            // The percent widths are taken from this value with integer division: a reference of
            // 300 at 33 percent gives 99.
            const int reference = molecule->getListView()->getReferenceWidth();
            for (size_t c = 0; c < row.widths.size(); ++c)
                EXPECT_EQ(Width(list, static_cast<int>(c)), row.widths[c] > 0 ? row.widths[c] : reference * percents[c] / 100)
                    << "column " << c;
            // The molecule, the columns and the collected settings have to agree: the mailbox
            // setting is collected only when its column is in use, the fax number in both cases.
            EXPECT_EQ(molecule->isMailboxInUse(), row.mailbox);
            SetOfSettingIds settings;
            std::set<DialogId> dialogs, sheets;
            LanFaxRig::OnUIThread(popup, [&] { molecule->collectSettingIds(settings, dialogs, sheets); });
            EXPECT_EQ(settings.Contains(TopLevel(FeatureIds::kRecipientMailboxNumber)), row.mailbox);
            EXPECT_TRUE(settings.Contains(TopLevel(kFaxNumber)));
            // Row 1 holds the second recipient added, so the list starts in model order and not
            // sorted.
            EXPECT_EQ(Cell(list, 1, 0), u"Ann Lee");
            EXPECT_EQ(Cell(list, 1, 1), u"555 0101");
            if (row.mailbox) kqguitest::CaptureState(popup, "recipients");
        });
    }
}

// The page and the phonebook dialog store their widths under the same printer key but under
// different names, so resizing one leaves the other alone.
TEST(UILANFaxRecipientsListTest, EachListOfAPrinterKeepsItsOwnWidths) {
    LanFaxRig rig;
    // The column is resized while the popup is open and the stored string is read after Run has
    // returned, so the saving may happen as late as the popup's closing.
    const auto widen = [&](DialogId id, const char16_t* caption, int width) {
        rig.Run(id, caption, [&](HWND popup) {
            LanFaxRig::OnUIThread(popup, [&] { SendMessageW(ListOf(popup), LVM_SETCOLUMNWIDTH, 0, width); });
        });
    };
    widen(kPagePopup, kPage, 111);
    widen(92, u"Add Recipients from a Phonebook", 222);
    // The first column alone is compared; the space after the number makes sure that 1110 would
    // not pass as 111.
    EXPECT_EQ(StoredWidths(rig, u"Feature335").Left(4), CZString(u"111 "));
    EXPECT_EQ(StoredWidths(rig, u"FeatureInLanFax379").Left(4), CZString(u"222 "));
    // Opened again, the page takes its own.
    rig.Run(kPagePopup, kPage, [&](HWND popup) { EXPECT_EQ(Width(ListOf(popup), 0), 111); });
}

// ---- Editing ----

TEST(UILANFaxRecipientsEditTest, AddingStopsAtTheMaximum) {
    LanFaxRig rig;
    std::vector<Recipient> nine;
    // Gives "Person A" with 555 0100 up to "Person I" with 555 0108; distinct numbers keep the
    // entries from being duplicates of each other.
    for (int i = 0; i < 9; ++i) nine.push_back({u"Person " + std::u16string(1, u'A' + i), u"555 010" + std::u16string(1, u'0' + i)});
    rig.AddRecipients(nine);
    rig.Run(kPagePopup, kPage, [&](HWND popup) {
        // At 9 the new-recipient dialog opens (cancelled here).
        rig.Post(popup, [&] { LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_ADD_RECIPIENT); });
        LanFaxRig::Answer(u"New Recipient", IDCANCEL);
        EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    });
    // The tenth recipient reaches the limit without going through the dialog, so the next add
    // event is the first one to be refused.
    rig.AddRecipients({{u"Person J", u"555 0199"}});
    // Clears the records so that the count of one below belongs to the refusal alone.
    PlatformResetMessageBoxes();
    rig.Run(kPagePopup, kPage, [&](HWND popup) {
        // Raised directly and not posted: the refusal shows a message box that the platform layer
        // records, and there is no dialog to answer.
        LanFaxRig::OnUIThread(popup, [&] { LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_ADD_RECIPIENT); });
    });
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"A fax job can have at most 10 recipients.");
    EXPECT_EQ(PlatformMessageBoxRecords()[0].caption, u"Too Many Recipients");
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(PlatformMessageBeeps().empty());
    EXPECT_EQ(PlatformMessageBeeps().back(), static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(rig.Recipients().size(), 10u);
}

namespace {

// Adds a recipient through dialog 91 from the page.
void AddThroughDialog(LanFaxRig& rig, HWND page, const char16_t* name, const char16_t* fax, bool store = false) {
    rig.Post(page, [&rig] { LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_ADD_RECIPIENT); });
    LanFaxRig::Answer(u"New Recipient", IDOK, [&](HWND dialog) {
        // The edits are found by their order in the dialog: 0 is the name and 1 the fax number.
        LanFaxRig::Retype(LanFaxRig::NthEdit(dialog, 0), name);
        LanFaxRig::Retype(LanFaxRig::NthEdit(dialog, 1), fax);
        if (store) {
            HWND box = FindWindowExW(dialog, nullptr, u"Button", u"Also store in the personal phonebook");
            ASSERT_NE(box, nullptr);
            PlatformClick(box);
            // The click is handled on the dialog's thread, so the check state is reliable only
            // once the dialog is idle.
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
        }
        PlatformWaitForIdle(dialog, kWait);
        kqguitest::CaptureState(dialog, "typed");
    });
    // Waits until the page has dealt with the closed dialog, so callers can look at the recipients
    // and message boxes right away.
    PlatformWaitForIdle(page, kWait);
}

}  // namespace

TEST(UILANFaxRecipientsEditTest, ADuplicateIsRefusedUnlessTheCheckIsOff) {
    LanFaxRig rig;
    rig.AddRecipients({{u"Ann Lee", u"555 0101"}});
    rig.Run(kPagePopup, kPage, [&](HWND page) {
        // The number is the same and the name differs only in case, which still counts as a
        // duplicate. The message quotes the name as typed, not as stored.
        AddThroughDialog(rig, page, u"ann LEE", u"555 0101");
        EXPECT_EQ(rig.Recipients().size(), 1u) << "differs only in case";
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"The fax number 555 0101 is already in the list for ann LEE.");
        AddThroughDialog(rig, page, u"Bo Ray", u"555 0102");
        ASSERT_EQ(rig.Recipients().size(), 2u);
        // Starts at a value the test does not expect, so a read that leaves it untouched cannot
        // pass as 0. Index 1 is the second recipient, Bo Ray.
        int index = -7;
        LanFaxRig::OnUIThread(page, [&] { rig.S().GetIntegerFeature(RecipientMember(1, kEntryIndex)).GetValue(index); });
        EXPECT_EQ(index, 0) << "added by hand";
        EXPECT_EQ(rig.IntegerOn(page, kItemCount), 2);
    });
    // With the check off, the very same name and number are accepted and go to the end of the
    // list.
    rig.SetBoolean(kCheckDuplicates, false);
    rig.Run(kPagePopup, kPage, [&](HWND page) { AddThroughDialog(rig, page, u"Ann Lee", u"555 0101"); });
    EXPECT_EQ(rig.Recipients(), (std::vector<std::string>{"Ann Lee 555 0101", "Bo Ray 555 0102", "Ann Lee 555 0101"}));
}

// With the store box ticked, a failure to store in the phonebook also keeps the recipient out of
// the list, so the two never disagree about a recipient the user wanted in both.
TEST(UILANFaxRecipientsEditTest, ARecipientThePhonebookRefusesIsNotAdded) {
    LanFaxRig rig;
    rig.Run(kPagePopup, kPage, [&](HWND page) {
        // A personal phonebook in a folder that does not exist.
        LanFaxRig::OnUIThread(page, [&] { rig.SetText(TopLevel(kPersonalPhonebookPath), u"C:\\missing\\personal.zpb"); });
        PlatformWaitForIdle(page, kWait);
        // The last argument ticks the store box; without it the phonebook would play no part and
        // the recipient would be added.
        AddThroughDialog(rig, page, u"Ann Lee", u"555 0101", true);
    });
    EXPECT_TRUE(rig.Recipients().empty());
}

// After a sort, row 0 of the list is no longer recipient 0 of the model, so an edit has to go
// through the row's own recipient and not through its position.
TEST(UILANFaxRecipientsEditTest, EditingAfterSortingChangesTheRowsRecipient) {
    LanFaxRig rig;
    rig.AddRecipients(kThree);
    rig.Run(kPagePopup, kPage, [&](HWND page) {
        HWND list = ListOf(page);
        LanFaxRig::OnUIThread(page, [&] { Notify(page, LVN_COLUMNCLICK, -1, 0); });
        const std::u16string first = Cell(list, 0, 0);
        // Either sort direction is accepted. Bea Cole is first in the model but in the middle by
        // name, so finding her in row 0 would mean that nothing was sorted.
        EXPECT_TRUE(first == u"Ann Lee" || first == u"Cid Moss") << kqtest::N(first.c_str());
        LanFaxRig::OnUIThread(page, [&] { Select(list, {0}); });
        rig.Post(page, [&] { Notify(page, NM_DBLCLK, 0); });
        LanFaxRig::Answer(u"Recipient Properties", IDOK, [&](HWND dialog) {
            // "Ann Lee" has 7 characters and "Cid Moss" 8, so the length tells apart the two
            // recipients that can be first.
            EXPECT_EQ(GetWindowTextLengthW(LanFaxRig::NthEdit(dialog, 0)), static_cast<int>(first.size()));
            LanFaxRig::Retype(LanFaxRig::NthEdit(dialog, 0), u"Renamed");
            PlatformWaitForIdle(dialog, kWait);
            kqguitest::CaptureState(dialog, "editing");
        });
        PlatformWaitForIdle(page, kWait);
        std::vector<std::string> expected = {"Bea Cole 555 0102", "Ann Lee 555 0101", "Cid Moss 555 0103"};
        // The expected list stays in model order, since sorting changes the view alone: Ann Lee is
        // at index 1 and Cid Moss at 2, and the fax number is kept.
        expected[first == u"Ann Lee" ? 1 : 2] = std::string("Renamed ") + (first == u"Ann Lee" ? "555 0101" : "555 0103");
        EXPECT_EQ(rig.Recipients(), expected);
    });
}

TEST(UILANFaxRecipientsEditTest, RemovalAsksAndDeletesWhatIsSelected) {
    LanFaxRig rig;
    rig.AddRecipients({{u"Ann Lee", u"555 0101"}, {u"Bo Ray", u"555 0102"}, {u"Cy Dunn", u"555 0103"},
                       {u"Di Orr", u"555 0104"}});
    rig.Run(kPagePopup, kPage, [&](HWND page) {
        HWND list = ListOf(page);
        // The answer is queued before the event is raised, because the message box takes it while
        // the event is being handled.
        const auto remove = [&](std::initializer_list<int> rows, int answer) {
            LanFaxRig::OnUIThread(page, [&] {
                Select(list, rows);
                PlatformQueueMessageBoxAnswer(answer);
                LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_REMOVE_RECIPIENT);
            });
        };
        remove({1}, IDNO);
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
        // One selected row is asked about by number and name; several are asked about by their
        // count.
        EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"Do you want to remove 555 0102 (Bo Ray) from the recipients?");
        EXPECT_EQ(PlatformMessageBoxRecords()[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
        EXPECT_EQ(rig.Recipients().size(), 4u) << "No keeps all";
        // Rows 0 and 2 are not adjacent, so a removal that let indexes shift would show: once Ann
        // Lee is gone, Cy Dunn is at index 1 and index 2 is Di Orr, who must stay.
        remove({0, 2}, IDYES);
        EXPECT_EQ(PlatformMessageBoxRecords().back().text, u"Do you want to remove the 2 selected recipients?");
        EXPECT_EQ(rig.Recipients(), (std::vector<std::string>{"Bo Ray 555 0102", "Di Orr 555 0104"}));
        EXPECT_EQ(rig.IntegerOn(page, kItemCount), 2);
        // Removing the last rows brings both the list and the item count down to zero.
        remove({0, 1}, IDYES);
        EXPECT_TRUE(rig.Recipients().empty());
        EXPECT_EQ(rig.IntegerOn(page, kItemCount), 0);
    });
}

// The same notification goes to both popups, and only the page may answer it with the New
// Recipient dialog.
TEST(UILANFaxRecipientsEditTest, ADoubleClickOnEmptySpaceAddsOnThePageOnly) {
    LanFaxRig rig;
    rig.Run(kPagePopup, kPage, [&](HWND page) {
        rig.Post(page, [&] { Notify(page, NM_DBLCLK, -1); });
        LanFaxRig::Answer(u"New Recipient", IDCANCEL, [](HWND dialog) { kqguitest::CaptureState(dialog, "new"); });
    });
    // Two lookups: the page itself and the New Recipient dialog.
    EXPECT_EQ(rig.root.lookedUp.size(), 2u);
    rig.Run(92, u"Add Recipients from a Phonebook", [&](HWND popup) {
        LanFaxRig::OnUIThread(popup, [&] { Notify(popup, NM_DBLCLK, -1); });
    });
    // The one lookup of 91 is left from the page's run, so the second popup has added none.
    EXPECT_EQ(std::count(rig.root.lookedUp.begin(), rig.root.lookedUp.end(), 91), 1);
}

// The page and the phonebook dialog each write to their own pair of count settings, so the numbers
// of one cannot be read from the other.
TEST(UILANFaxRecipientsEditTest, TheCountsFollowTheSelection) {
    LanFaxRig rig;
    rig.AddRecipients(kThree);
    rig.Run(kPagePopup, kPage, [&](HWND page) {
        EXPECT_EQ(rig.IntegerOn(page, kItemCount), 3);
        LanFaxRig::OnUIThread(page, [&] { Select(ListOf(page), {0, 2}); });
        EXPECT_EQ(rig.IntegerOn(page, kSelectionCount), 2);
    });
    rig.Run(92, u"Add Recipients from a Phonebook", [&](HWND popup) {
        EXPECT_EQ(rig.IntegerOn(popup, kItemCount2), 3);
        LanFaxRig::OnUIThread(popup, [&] { Select(ListOf(popup), {1}); });
        EXPECT_EQ(rig.IntegerOn(popup, kSelectionCount2), 1);
    });
}

// ---- The dial check ----

TEST(UILANFaxDialStringTest, FortySixCharactersPassAndPrefixAndChargeNumberCountWhenSet) {
    const CZString number46 = u"(555) 1234 5678 9012 3456 7890 1234 5678 9012 3456 7812345";  // 46 digits
    // Spaces and brackets are dropped from the dialled string, so only the 46 digits count towards
    // the limit.
    ASSERT_EQ(DialString(CZString(), number46, CZString()).GetLength(), 46);
    // The two sides of the limit: 46 characters pass and 47 do not.
    EXPECT_FALSE(ExceedsDialLimit(CZString(), number46, CZString()));
    EXPECT_TRUE(ExceedsDialLimit(CZString(), number46 + u"9", CZString()));
    // The number alone fills the limit exactly, so a single character from the prefix or the
    // charge number makes 47 and tips the result.
    const struct {
        const char* name;
        bool usePrefix, useCharge, chargeSupported;
        bool tooLong;
    } rows[] = {
        {"neither set", false, false, true, false},
        {"prefix set", true, false, true, true},
        {"charge number set", false, true, true, true},
        {"charge number set but unsupported", false, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxPrinter printer;
        printer.chargeNumber = row.chargeSupported;
        LanFaxRig rig(printer);
        // The prefix text is present in each row and only the switches differ, so a prefix that is
        // stored but not in use must add nothing.
        rig.SetText(TopLevel(FeatureIds::kZdrvLanfaxPrefix), u"9");
        if (row.chargeSupported) rig.SetChargeNumber("7");
        rig.SetBoolean(kUsePrefix, row.usePrefix);
        rig.SetBoolean(kUseChargeNumber, row.useCharge);
        // When the printer lacks a charge number, its switch is on but the suffix adds nothing, so
        // the length stays at 46.
        EXPECT_EQ(ExceedsDialLimit(DialPrefix(rig.S()), number46, DialSuffix(rig.S())), row.tooLong);
    }
}

TEST(UILANFaxDialStringTest, ACancelledCheckKeepsThePageOpenAndTheRecipientsAsTheyWere) {
    LanFaxRig rig;
    // One digit over the limit of 46, which makes Bo Ray the only recipient the check picks out.
    const std::u16string tooLong(47, u'5');
    rig.AddRecipients({{u"Ann Lee", u"555 0101"}, {u"Bo Ray", tooLong}, {u"Cy Dunn", u"555 0103"}});
    const std::vector<std::string> before = rig.Recipients();
    const bool confirmed = rig.Run(kPagePopup, kPage, [&](HWND page) {
        // OK starts the check, which holds the page open behind its own dialog; posting keeps this
        // thread free to answer it.
        PostMessageW(page, WM_COMMAND, IDOK, 0);
        // Inside the dialog the user removes the recipient, then cancels.
        LanFaxRig::Answer(u"Fax Numbers Too Long", IDCANCEL, [&](HWND dialog) {
            // Only recipients over the limit are listed, here one out of three.
            EXPECT_EQ(static_cast<int>(SendMessageW(ListOf(dialog), LVM_GETITEMCOUNT, 0, 0)), 1);
            kqguitest::CaptureState(dialog, "bad");
            LanFaxRig::OnUIThread(dialog, [&] {
                PlatformQueueMessageBoxAnswer(IDYES);
                LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_REMOVE_ALL_BAD_RECIPIENTS);
            });
            // The removal reaches the model while the dialog is still open, so Cancel has to
            // restore the recipients and not merely drop a pending change.
            EXPECT_EQ(rig.Recipients().size(), 2u);
        });
        ASSERT_TRUE(PlatformWaitForIdle(page, kWait));
        EXPECT_TRUE(IsWindowVisible(page)) << "the page stays open";
        EXPECT_EQ(rig.Recipients(), before) << "the cancel undid the removal";
        // The page's list must follow the restored model as well, back to three rows.
        EXPECT_EQ(static_cast<int>(SendMessageW(ListOf(page), LVM_GETITEMCOUNT, 0, 0)), 3);
        // Confirmed after the fix, the check runs again and lets the page go.
        PostMessageW(page, WM_COMMAND, IDOK, 0);
        LanFaxRig::Answer(u"Fax Numbers Too Long", IDOK, [&](HWND dialog) {
            LanFaxRig::OnUIThread(dialog, [&] {
                PlatformQueueMessageBoxAnswer(IDYES);
                LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_REMOVE_ALL_BAD_RECIPIENTS);
            });
        });
        // Closing happens on the page's thread, so this waits up to 300 times 10 ms, about 3
        // seconds, for the window to go.
        for (int i = 0; i < 300 && IsWindow(page); ++i) Sleep(10);
        EXPECT_FALSE(IsWindow(page));
    });
    // Run reports how the page was left: the cancelled check did not count as an answer, and the
    // second OK did.
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(rig.Recipients(), (std::vector<std::string>{"Ann Lee 555 0101", "Cy Dunn 555 0103"}));
}

}  // namespace uilan_fax_recipients_molecule_test
