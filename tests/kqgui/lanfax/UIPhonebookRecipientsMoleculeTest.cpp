// The phonebook recipients molecule on dialog 92 of tests/fixtures/pages/lanfax.txt:
// the sources, the name filter, adding within the maximum, an entry's and a
// group's details, the directory searched on a slapd of the test's own, and
// a failure part way through an addition.
#include <gtest/gtest.h>

#include <algorithm>

#include "environment/Printer.h"
#include "environment/User.h"
#include "platform/controls/WinListView.h"
#include "tests/kqgui/lanfax/LanFaxTestSupport.h"
#include "tests/support/SlapdPeer.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/lanfax/UIFaxCoverSheetImageMolecule.h"
#include "uicomponent/lanfax/UILANFaxGroupRecipientsMolecule.h"
#include "uicomponent/lanfax/UILANFaxUserPreferencesMolecule.h"
#include "uicomponent/lanfax/UIPhonebookRecipientsMolecule.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace ui_phonebook_recipients_molecule_test {

namespace {

using namespace lanfaxtest;
using namespace DataModelIds;

const char16_t kDialog[] = u"Add Recipients from a Phonebook";
constexpr DialogId kPhonebookDialog = 92;

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

// The phonebook's list: the dialog's second list, after the job's recipients.
HWND PhonebookList(HWND popup) {
    HWND first = FindWindowExW(popup, nullptr, u"SysListView32", nullptr);
    return FindWindowExW(popup, first, u"SysListView32", nullptr);
}

std::vector<std::string> Rows(HWND list) {
    std::vector<std::string> rows;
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

int RowOf(HWND list, const std::string& name) {
    const std::vector<std::string> rows = Rows(list);
    const auto found = std::find(rows.begin(), rows.end(), name);
    EXPECT_NE(found, rows.end()) << name;
    return static_cast<int>(found - rows.begin());
}

void Select(HWND list, std::initializer_list<int> rows) {
    for (int row : rows) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
}

void DoubleClick(HWND popup, int row) {
    HWND list = PhonebookList(popup);
    NMITEMACTIVATE notice{};
    notice.hdr.hwndFrom = list;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    notice.hdr.code = NM_DBLCLK;
    notice.iItem = row;
    SendMessageW(popup, WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

void SetOptionIn(LanFaxRig& rig, int feature, int value) {
    rig.rig.Write([&](FeatureServices& s) { SetOption(s, TopLevel(feature), value); });
}

struct Group {
    std::u16string name;
    std::vector<Recipient> members;
};

// A phonebook file with its entries, then its groups (each member stored too).
void WriteBook(const CZString& path, const std::vector<Recipient>& entries, const std::vector<Group>& groups = {}) {
    LanFaxRig::WritePhonebook(path, entries);
    PhonebookDB db;
    db.Initialize(nullptr, CZString(), false);
    ASSERT_TRUE(db.OpenPhonebook(path, false));
    for (const Group& group : groups) {
        CZString name(group.name.c_str());
        int16_t id = 0;
        ASSERT_TRUE(db.AddGroup(name, id, false));
        for (const Recipient& r : group.members)
            ASSERT_TRUE(db.AddEntryToGroup(id, CZString(r.name.c_str()), CZString(r.fax.c_str()), CZString(), CZString(),
                                           CZString(), r.mailbox));
    }
    db.ClosePhonebook();
}

const CZString kPersonal = u"C:\\pb\\personal.zpb";
const CZString kShared = u"C:\\pb\\shared.zpb";

void MakeBooks() {
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CZString(u"C:\\pb")));
    DeleteFileW(kPersonal);
    DeleteFileW(kShared);
    WriteBook(kPersonal, {{u"Ann Lee", u"555 0101"}, {u"Bo Ray", u"555 0102"}, {u"Cy Dunn", u"555 0103"},
                          {u"Di Orr", u"555 0104"}, {u"Ed Fox", u"555 0105"}, {u"Flo Gee", u"555 0106"}},
              {{u"Team", {{u"Gil Hart", u"555 0107"}, {u"Hal Ives", u"555 0108"}}}});
    WriteBook(kShared, {{u"Sam Shared", u"555 0201"}});
}

// A rig on the personal phonebook (2304 personal) with both paths set.
void OnBooks(LanFaxRig& rig, int defaultBook = kDefaultPersonal) {
    MakeBooks();
    rig.SetText(TopLevel(kPersonalPhonebookPath), kPersonal.c_str());
    rig.SetText(TopLevel(kSharedPhonebookPath), kShared.c_str());
    SetOptionIn(rig, kDefaultPhonebook, defaultBook);
}

UIPhonebookRecipientsMolecule* MoleculeOf(LanFaxRig& rig) {
    return rig.MoleculeIn<UIPhonebookRecipientsMolecule>(kPhonebookDialog);
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace

TEST(UILANFaxFactoryTest, TheFactoryMakesThePhonebookPagesMolecules) {
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(57)->creator, &UIPhonebookRecipientsMolecule::Create);
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(58)->creator, &UILANFaxUserPreferencesMolecule::Create);
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(68)->creator, &UIFaxCoverSheetImageMolecule::Create);
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(71)->creator, &UILANFaxGroupRecipientsMolecule::Create);
}

TEST(UIPhonebookRecipientsTest, TheDefaultPhonebookChoosesTheSourceShown) {
    const struct {
        const char* name;
        int defaultBook;
        int source;
        std::vector<std::string> rows;
        bool edit;
    } rows[] = {
        {"personal", kDefaultPersonal, kSourcePersonal,
         {"[Team]", "Ann Lee", "Bo Ray", "Cy Dunn", "Di Orr", "Ed Fox", "Flo Gee", "Gil Hart", "Hal Ives"}, true},
        {"shared", kDefaultShared, kSourceShared, {"Sam Shared"}, true},
        {"directory", kDefaultDirectory, kSourceDirectory, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxRig rig;
        OnBooks(rig, row.defaultBook);
        rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
            EXPECT_EQ(rig.OptionOn(popup, kPhonebookSource), row.source);
            std::vector<std::string> listed = Rows(PhonebookList(popup));
            std::sort(listed.begin(), listed.end());
            std::vector<std::string> expected = row.rows;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(listed, expected) << "an empty filter lists every entry";
            bool visible = false, focused = false;
            LanFaxRig::OnUIThread(popup, [&] {
                HWND edit = MoleculeOf(rig)->getFilterEdit()->getHwnd();
                visible = IsWindowVisible(edit) != FALSE;
                focused = GetFocus() == edit;
            });
            EXPECT_EQ(visible, row.edit);
            if (row.edit) {
                EXPECT_TRUE(focused);
            }
            EXPECT_EQ(rig.IntegerOn(popup, kPhonebookItemCount), static_cast<int>(row.rows.size()));
            kqguitest::CaptureState(popup, std::string("source-") + row.name);
        });
    }
}

TEST(UIPhonebookRecipientsTest, TypingFiltersWhenTheTimerFiresAndASourceChangeClearsTheFilter) {
    LanFaxRig rig;
    OnBooks(rig);
    rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
        HWND edit = nullptr;
        LanFaxRig::OnUIThread(popup, [&] { edit = MoleculeOf(rig)->getFilterEdit()->getHwnd(); });
        LanFaxRig::Retype(edit, u"bo");
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(Rows(PhonebookList(popup)).size(), 9u) << "nothing before the pause";
        SendMessageW(popup, WM_TIMER, 2, 0);
        EXPECT_EQ(Rows(PhonebookList(popup)).size(), 9u) << "another timer reloads nothing";
        SendMessageW(popup, WM_TIMER, 1, 0);
        EXPECT_EQ(Rows(PhonebookList(popup)), std::vector<std::string>{"Bo Ray"});
        LanFaxRig::OnUIThread(popup, [&] { SetOption(rig.S(), TopLevel(kPhonebookSource), kSourceShared); });
        EXPECT_EQ(Rows(PhonebookList(popup)), std::vector<std::string>{"Sam Shared"});
        LanFaxRig::OnUIThread(popup, [&] {
            EXPECT_TRUE(MoleculeOf(rig)->getFilterText().IsEmpty());
            EXPECT_EQ(N(MoleculeOf(rig)->getFilterEdit()->getText()), N(LoadText(10479)));
        });
    });
}

TEST(UIPhonebookRecipientsTest, AddingKeepsWithinTheMaximumAndRefusesDuplicatesOfTheJob) {
    const struct {
        const char* name;
        std::vector<Recipient> present;
        std::vector<std::string> selected;
        std::vector<std::string> added;
        std::u16string warning;  // the last message box
    } rows[] = {
        {"8 of 10 present, 5 selected: the first 2 in list order",
         {{u"p1", u"1"}, {u"p2", u"2"}, {u"p3", u"3"}, {u"p4", u"4"}, {u"p5", u"5"}, {u"p6", u"6"}, {u"p7", u"7"}, {u"p8", u"8"}},
         {"Ann Lee", "Bo Ray", "Cy Dunn", "Di Orr", "Ed Fox"},
         {"Ann Lee 555 0101", "Bo Ray 555 0102"},
         u"You selected 5 recipients; a fax job can have at most 10. Only the first 2 are added."},
        {"a group counts as one row and adds its members", {}, {"[Team]", "Ann Lee"}, {}, u""},
        {"a recipient of the job is refused, the others added", {{u"Bo Ray", u"555 0102"}}, {"Ann Lee", "Bo Ray", "Cy Dunn"},
         {"Ann Lee 555 0101", "Cy Dunn 555 0103"}, u"The fax number 555 0102 is already in the list for Bo Ray."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxRig rig;
        OnBooks(rig);
        rig.AddRecipients(row.present);
        std::vector<std::string> order;
        rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
            HWND list = PhonebookList(popup);
            std::vector<int> selected;
            for (const std::string& name : row.selected) selected.push_back(RowOf(list, name));
            std::sort(selected.begin(), selected.end());
            order = Rows(list);
            LanFaxRig::OnUIThread(popup, [&] {
                for (int one : selected) Select(list, {one});
                LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_ADD_REC_FROM_PHONEBOOK);
            });
            if (!row.warning.empty()) {
                ASSERT_FALSE(PlatformMessageBoxRecords().empty());
                EXPECT_EQ(PlatformMessageBoxRecords().back().text, row.warning);
            } else {
                EXPECT_TRUE(PlatformMessageBoxRecords().empty());
            }
        });
        std::vector<std::string> all = rig.Recipients();
        const std::vector<std::string> added(all.begin() + static_cast<long>(row.present.size()), all.end());
        if (!row.added.empty()) {
            EXPECT_EQ(added, row.added);
        } else {
            // In list order, the group's members in its place.
            std::vector<std::string> expected;
            for (const std::string& name : order) {
                if (name == "Ann Lee") expected.push_back("Ann Lee 555 0101");
                if (name == "[Team]") {
                    expected.push_back("Gil Hart 555 0107");
                    expected.push_back("Hal Ives 555 0108");
                }
            }
            EXPECT_EQ(added, expected);
        }
    }
}

TEST(UIPhonebookRecipientsTest, EqualEntriesSelectedTogetherAreBothAdded) {
    LanFaxRig rig;
    MakeBooks();
    // Ann Lee alone and in the group.
    const CZString book = u"C:\\pb\\twice.zpb";
    DeleteFileW(book);
    WriteBook(book, {{u"Ann Lee", u"555 0101"}}, {{u"Pair", {{u"Ann Lee", u"555 0101"}}}});
    rig.SetText(TopLevel(kPersonalPhonebookPath), book.c_str());
    SetOptionIn(rig, kDefaultPhonebook, kDefaultPersonal);
    rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
        LanFaxRig::OnUIThread(popup, [&] {
            Select(PhonebookList(popup), {0, 1});
            LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_ADD_REC_FROM_PHONEBOOK);
        });
    });
    EXPECT_EQ(rig.Recipients(), (std::vector<std::string>{"Ann Lee 555 0101", "Ann Lee 555 0101"}));
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

TEST(UIPhonebookRecipientsTest, WithoutMailboxSupportFiveColumnsAndTheMailboxIsNeverWritten) {
    LanFaxPrinter printer;
    printer.mailbox = false;
    LanFaxRig rig(printer);
    OnBooks(rig);
    rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
        int columns = 0;
        bool written = true;
        LanFaxRig::OnUIThread(popup, [&] {
            columns = MoleculeOf(rig)->getListView()->getColumnCount();
            Select(PhonebookList(popup), {RowOf(PhonebookList(popup), "Ann Lee")});
            LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_ADD_REC_FROM_PHONEBOOK);
            written = rig.S().GetIntegerFeature(RecipientMember(0, FeatureIds::kRecipientMailboxNumber)).IsSpecified();
        });
        EXPECT_EQ(columns, 5);
        EXPECT_FALSE(written);
    });
    EXPECT_EQ(rig.Recipients(), std::vector<std::string>{"Ann Lee 555 0101"});
}

TEST(UIPhonebookRecipientsTest, ARecipientWithABlankFaxNumberKeepsTheDialogOpen) {
    LanFaxRig rig;
    OnBooks(rig);
    rig.AddRecipients({{u"Ann Lee", u"555 0101"}, {u"Nobody", u"  "}});
    rig.closeWith = IDCANCEL;
    rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
        bool valid = true;
        LanFaxRig::OnUIThread(popup, [&] { valid = MoleculeOf(rig)->validate(); });
        EXPECT_FALSE(valid);
        ASSERT_FALSE(PlatformMessageBoxRecords().empty());
        for (const auto& box : PlatformMessageBoxRecords()) EXPECT_EQ(box.text, kqtest::W(N(LoadText(1092)).c_str()));
    });
}

TEST(UIPhonebookRecipientsTest, AGroupOpensItsMembersAndAnEntryItsProperties) {
    LanFaxRig rig;
    OnBooks(rig);
    rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
        const int group = RowOf(PhonebookList(popup), "[Team]"), bo = RowOf(PhonebookList(popup), "Bo Ray");
        LanFaxRig::OnUIThread(popup, [&] { Select(PhonebookList(popup), {group}); });
        EXPECT_EQ(rig.IntegerOn(popup, kGroupSelectionCount), 1);
        CZString groupName;
        rig.Post(popup, [&] { DoubleClick(popup, group); });
        LanFaxRig::Answer(u"Group Members", IDOK, [&](HWND group) {
            LanFaxRig::OnUIThread(group, [&] { groupName = rig.Text(TopLevel(kGroupName)); });
            kqguitest::CaptureState(group, "group");
        });
        EXPECT_EQ(N(groupName), "Team");
        LanFaxRig::OnUIThread(popup, [&] {
            LVITEMW none{};
            none.stateMask = LVIS_SELECTED;
            SendMessageW(PhonebookList(popup), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
            Select(PhonebookList(popup), {bo});
        });
        EXPECT_EQ(rig.IntegerOn(popup, kGroupSelectionCount), 0);
        int during = 0;
        CZString name;
        rig.Post(popup, [&] { DoubleClick(popup, bo); });
        LanFaxRig::Answer(u"Phonebook Entry", IDOK, [&](HWND entry) {
            during = rig.IntegerOn(entry, kSelectionCount3);
            LanFaxRig::OnUIThread(entry, [&] { name = rig.Text(EditBufferMember(FeatureIds::kRecipientName)); });
            kqguitest::CaptureState(entry, "entry");
        });
        EXPECT_EQ(during, 1);
        EXPECT_EQ(N(name), "Bo Ray");
        EXPECT_EQ(rig.IntegerOn(popup, kSelectionCount3), 0);
    });
}

// ---- A failure part way through an addition ----

namespace {

// The data model refuses the entry named "Refused".
class RefusingMolecule : public UIPhonebookRecipientsMolecule {
public:
    using UIPhonebookRecipientsMolecule::UIPhonebookRecipientsMolecule;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int) { return new RefusingMolecule(init); }

protected:
    void AppendRecipient(ListOfValuesRef& recipients, const FAX_RECIPIENT& entry) override {
        if (CZString(entry.name) == CZString(u"Refused")) throw std::runtime_error("the data model refuses Refused");
        UIPhonebookRecipientsMolecule::AppendRecipient(recipients, entry);
    }
};

}  // namespace

TEST(UIPhonebookRecipientsTest, AnEntryRefusedPartWayKeepsWhatWasAddedAndThePageFollowsTheSettings) {
    const UIMoleculeCreator previous = UIMoleculeContainer::replaceCreator(57, &RefusingMolecule::Create);
    {
        LanFaxRig rig;
        MakeBooks();
        const CZString book = u"C:\\pb\\refusing.zpb";
        DeleteFileW(book);
        WriteBook(book, {{u"Ann Lee", u"555 0101"}, {u"Refused", u"555 0199"}, {u"Zed Last", u"555 0109"}});
        rig.SetText(TopLevel(kPersonalPhonebookPath), book.c_str());
        rig.SetText(TopLevel(kSharedPhonebookPath), kShared.c_str());
        SetOptionIn(rig, kDefaultPhonebook, kDefaultPersonal);
        rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
            ASSERT_EQ(Rows(PhonebookList(popup)), (std::vector<std::string>{"Ann Lee", "Refused", "Zed Last"}));
            LanFaxRig::OnUIThread(popup, [&] {
                Select(PhonebookList(popup), {0, 1, 2});
                LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_ADD_REC_FROM_PHONEBOOK);
            });
            ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u) << "the failure is shown";
            EXPECT_EQ(FindWindowW(nullptr, kqtest::W(N(LoadText(1652)).c_str()).c_str()), nullptr)
                << "the busy indicator stopped";
            // The page follows the next changes: the source, and the job's list.
            LanFaxRig::OnUIThread(popup, [&] { SetOption(rig.S(), TopLevel(kPhonebookSource), kSourceShared); });
            EXPECT_EQ(Rows(PhonebookList(popup)), std::vector<std::string>{"Sam Shared"});
            LanFaxRig::OnUIThread(popup, [&] {
                Select(PhonebookList(popup), {0});
                LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_ADD_REC_FROM_PHONEBOOK);
                Select(PhonebookList(popup), {0});
                LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_ADD_REC_FROM_PHONEBOOK);
            });
            EXPECT_EQ(PlatformMessageBoxRecords().back().text,
                      u"The fax number 555 0201 is already in the list for Sam Shared.")
                << "the mirror follows the job's list again";
        });
        EXPECT_EQ(rig.Recipients(), (std::vector<std::string>{"Ann Lee 555 0101", "Sam Shared 555 0201"}));
        EXPECT_TRUE(rig.S().CanUndo()) << "the addition's transaction was closed";
    }
    UIMoleculeContainer::replaceCreator(57, previous);
}

// ---- The directory ----

namespace {

const char* const kSuffix = "o=zelor";

std::string Person(const std::string& cn, const std::string& fax) {
    return "dn: cn=" + cn + "," + kSuffix + "\nobjectClass: inetOrgPerson\ncn: " + cn + "\nsn: x\nfacsimileTelephoneNumber: " +
           fax + "\n\n";
}

std::string Directory(int many) {
    std::string ldif = std::string("dn: ") + kSuffix + "\nobjectClass: organization\no: zelor\n\n";
    ldif += Person("Ann Lee", "555 0301") + Person("Ann Lowe", "555 0302") + Person("Bo Ray", "555 0303");
    ldif += Person("a*b", "555 0304") + Person("a(b", "555 0305") + Person("a\\5cb", "555 0306") + Person("axb", "555 0307");
    for (int i = 0; i < many; ++i) {
        char cn[32];
        std::snprintf(cn, sizeof cn, "smith%04d", i);
        ldif += Person(cn, "555 0400");
    }
    return ldif;
}

void StoreDirectory(LanFaxRig& rig, int port, const char16_t* root = u"o=zelor") {
    CZString queuePort;
    Printer(CZString(rig.QueueName().c_str()), false).GetPrinterPort(queuePort);
    User user(u"PrinterDriver");
    const CZString key = ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(CZString(rig.QueueName().c_str()),
                                                                                   queuePort, nullptr);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPPriHostName", false, CZString(u"127.0.0.1"), false);
    user.StoreUserDataLongInRegistry(key, u"ZLDAPPriPort", false, static_cast<LONG>(port), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPDirRoot", false, CZString(root), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPAttribName", false, CZString(u"cn"), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPAttribFax", false, CZString(u"facsimileTelephoneNumber"), false);
}

std::vector<std::string> Search(LanFaxRig& rig, HWND popup, const char16_t* text) {
    LanFaxRig::OnUIThread(popup, [&] {
        rig.S().GetStringFeature(TopLevel(kDirectorySearchText)).SetValue(CZString(text));
        LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_SEARCH_PHONEBOOK);
    });
    std::vector<std::string> rows = Rows(PhonebookList(popup));
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string Status(LanFaxRig& rig, HWND popup) {
    CZString text;
    LanFaxRig::OnUIThread(popup, [&] { text = rig.Text(TopLevel(kSearchMessage)); });
    return N(text);
}

}  // namespace

TEST(UIPhonebookRecipientsDirectoryTest, SearchesByNamePrefixRetriesWhenNothingIsFoundAndKeepsResultsWhenDown) {
    kqtest::SlapdPeer slapd(kqtest::MachineRoot() + "/slapd-phonebook", kSuffix, Directory(0),
                            {"/etc/ldap/schema/cosine.schema", "/etc/ldap/schema/inetorgperson.schema"}, {}, true);
    if (!slapd.Running()) {
        if (InCi()) FAIL() << "slapd (Debian slapd) is needed in CI";
        GTEST_SKIP() << "slapd could not start";
    }
    LanFaxRig rig;
    StoreDirectory(rig, slapd.Port());
    SetOptionIn(rig, kDefaultPhonebook, kDefaultDirectory);
    rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
        EXPECT_EQ(Search(rig, popup, u"ann"), (std::vector<std::string>{"Ann Lee", "Ann Lowe"}));
        EXPECT_EQ(Status(rig, popup), "2 entries found");
        EXPECT_EQ(rig.OptionOn(popup, kLdapState), kLdapAvailable);
        kqguitest::CaptureState(popup, "directory");
        for (const char16_t* special : {u"a*", u"a(", u"a\\"}) {
            SCOPED_TRACE(kqtest::N(special));
            EXPECT_EQ(Search(rig, popup, special).size(), 1u) << "matched literally";
        }
        EXPECT_TRUE(Search(rig, popup, u"nobody").empty());
        EXPECT_EQ(slapd.CountLogged("(cn=nobody*)"), 3) << "asked three times";
        EXPECT_EQ(Status(rig, popup), N(LoadText(1360)));
        EXPECT_EQ(Search(rig, popup, u"bo"), std::vector<std::string>{"Bo Ray"});
        EXPECT_TRUE(PlatformMessageBoxRecords().empty());
        // The server stopped: the warning, and the results of the last search
        // stay (the page's rules write the source again).
        slapd.Stop();
        EXPECT_EQ(Search(rig, popup, u"ann"), std::vector<std::string>{"Bo Ray"});
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxRecords()[0].text, kqtest::W(N(LoadText(34600)).c_str()));
        EXPECT_EQ(rig.OptionOn(popup, kLdapState), kLdapUnavailable);
    });
    // Device communication off: the directory is not asked, the results stay.
    ASSERT_TRUE(slapd.Start());
    LanFaxRig again;
    StoreDirectory(again, slapd.Port());
    SetOptionIn(again, kDefaultPhonebook, kDefaultDirectory);
    again.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
        EXPECT_EQ(Search(again, popup, u"bo"), std::vector<std::string>{"Bo Ray"});
        LanFaxRig::OnUIThread(popup, [&] {
            again.S()
                .GetOptionFeature(TopLevel(FeatureIds::kZdrvDeviceBidiCommunication))
                .SetValue(ValueId(static_cast<tagValueEnum>(kBidiOff)), true, false);
        });
        const int asked = slapd.CountLogged("(cn=ann*)");
        EXPECT_EQ(Search(again, popup, u"ann"), std::vector<std::string>{"Bo Ray"}) << "the results stay";
        EXPECT_EQ(slapd.CountLogged("(cn=ann*)"), asked);
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxRecords()[0].text, kqtest::W(N(LoadText(34600)).c_str()));
        EXPECT_EQ(again.OptionOn(popup, kLdapState), kLdapUnavailable);
    });
}

TEST(UIPhonebookRecipientsDirectoryTest, ASearchTheDirectoryFailsEveryTimeWarnsAndShowsNoCount) {
    kqtest::SlapdPeer slapd(kqtest::MachineRoot() + "/slapd-phonebook-failing", kSuffix, Directory(0),
                            {"/etc/ldap/schema/cosine.schema", "/etc/ldap/schema/inetorgperson.schema"}, {}, true);
    if (!slapd.Running()) {
        if (InCi()) FAIL() << "slapd (Debian slapd) is needed in CI";
        GTEST_SKIP() << "slapd could not start";
    }
    LanFaxRig rig;
    // A search root the server does not hold: it answers each search with an error.
    StoreDirectory(rig, slapd.Port(), u"o=elsewhere");
    SetOptionIn(rig, kDefaultPhonebook, kDefaultDirectory);
    rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
        EXPECT_TRUE(Search(rig, popup, u"ann").empty());
        EXPECT_EQ(slapd.CountLogged("(cn=ann*)"), 3) << "asked three times";
        EXPECT_EQ(Status(rig, popup), "") << "no count";
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxRecords()[0].text, kqtest::W(N(LoadText(34600)).c_str()));
        EXPECT_EQ(PlatformMessageBoxRecords()[0].caption, kqtest::W(N(LoadText(34601)).c_str()));
        kqguitest::CaptureState(popup, "directory-failed");
    });
}

TEST(UIPhonebookRecipientsDirectoryTest, MoreResultsThanTheMaximumWarnWithTheMaximumTwice) {
    kqtest::SlapdPeer slapd(kqtest::MachineRoot() + "/slapd-phonebook-many", kSuffix, Directory(1003),
                            {"/etc/ldap/schema/cosine.schema", "/etc/ldap/schema/inetorgperson.schema"},
                            "sizelimit 2000\n");
    if (!slapd.Running()) {
        if (InCi()) FAIL() << "slapd (Debian slapd) is needed in CI";
        GTEST_SKIP() << "slapd could not start";
    }
    LanFaxRig rig;
    StoreDirectory(rig, slapd.Port());
    SetOptionIn(rig, kDefaultPhonebook, kDefaultDirectory);
    rig.Run(kPhonebookDialog, kDialog, [&](HWND popup) {
        EXPECT_EQ(Search(rig, popup, u"smith").size(), 1000u);
        EXPECT_EQ(Status(rig, popup), N(LoadText(1361)));
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxRecords()[0].text,
                  u"The directory found more than 1000 entries. Only the first 1000 are shown: type more of the name.");
    });
}

}  // namespace ui_phonebook_recipients_molecule_test
