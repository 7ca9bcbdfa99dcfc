// The phonebook recipients molecule on dialog 92 of tests/fixtures/pages/lanfax.txt:
// the sources, the name filter, adding within the maximum, an entry's and a
// group's details, the directory searched on a slapd of the test's own, and
// a failure part way through an addition; then the shipped LAN-fax sheet's
// phonebook dialog searched as a user searches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "datamodel/ground/ValueIds.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "environment/User.h"
#include "lanfax/ldapphonebook/OldPhonebook.h"
#include "lanfax/ldapphonebook/PhonebookDB.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/windows/WinMessageBox.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/lanfax/LanFaxTestSupport.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/SlapdPeer.h"
#include "tests/support/TestSupport.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/lanfax/UIFaxCoverSheetImageMolecule.h"
#include "uicomponent/lanfax/UILANFaxGroupRecipientsMolecule.h"
#include "uicomponent/lanfax/UILANFaxRecipientList.h"
#include "uicomponent/lanfax/UILANFaxUserPreferencesMolecule.h"
#include "uicomponent/lanfax/UIPhonebookRecipientsMolecule.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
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
        EXPECT_EQ(Status(rig, popup), N(LoadText(34600))) << "the cause, not the last search's count";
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
                .SetValue(ValueId(ValueIds::kZdrvDeviceBidiCommunication_BidiCommunicationOff), true, false);
        });
        const int asked = slapd.CountLogged("(cn=ann*)");
        EXPECT_EQ(Search(again, popup, u"ann"), std::vector<std::string>{"Bo Ray"}) << "the results stay";
        EXPECT_EQ(slapd.CountLogged("(cn=ann*)"), asked);
        ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
        EXPECT_EQ(PlatformMessageBoxRecords()[0].text, kqtest::W(N(LoadText(34600)).c_str()));
        EXPECT_EQ(Status(again, popup), N(LoadText(1366)));
        EXPECT_EQ(again.OptionOn(popup, kLdapState), kLdapUnavailable);
    });
}

TEST(UIPhonebookRecipientsDirectoryTest, ASearchTheDirectoryFailsEveryTimeSaysSoInTheStatusLineWithNoCount) {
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
        EXPECT_EQ(Status(rig, popup), N(LoadText(1362))) << "the cause, no count";
        EXPECT_TRUE(PlatformMessageBoxRecords().empty()) << "the directory was reached";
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

// The phonebook dialog of the LAN-fax sheet of a shipped queue that faxes,
// as a user meets it: the sheet's Phonebook button opens it, the user picks
// where to look, types a name and searches (the directory, on a slapd of
// the test's own: the Search button; a phonebook file: the name filter),
// the typed name finds its entries and the status line counts them; one
// found entry added to the recipients and both dialogs confirmed is in the
// job's ticket, which a new process reads back with that one recipient.
// A directory that cannot be reached or fails the search says why in the
// status line.
namespace ui_phonebook_recipients_search_test {

namespace {

using kqguitest::kUserWait;
using kqguitest::Narrow;
using kqguitest::WindowText;

// The shipped Ostrel product's printer faxes; its queue's machine names
// the queue "Queue", and the printer is named as its queue.
const char kProduct[] = "DG48";
const char16_t kQueueName[] = u"Queue";

// A queue made from its family's shipped product data alone, in the LAN-fax
// mode.
struct FaxQueue {
    FaxQueue()
        : queue((kqguitest::RegisterPrivateFeatures(), kProduct), nullptr, nullptr, 0, "Queue", kqrules::kFamilyProduct,
                UI_MODE_LANFAX, 1) {}
    UIManager& Manager() { return queue.Manager(); }
    DataModelManager& Model() { return queue.Queue().Model(); }
    ProductStringLoader& Strings() { return queue.Queue().Strings(); }
    kqguitest::UIRuleQueue queue;
};
const char16_t kSheet[] = u"LAN fax";
const char16_t kDialog[] = u"Add Recipients from a Phonebook";
const char* const kSuffix = "o=zelor";

std::string Person(const std::string& cn, const std::string& fax) {
    return "dn: cn=" + cn + "," + kSuffix + "\nobjectClass: inetOrgPerson\ncn: " + cn + "\nsn: x\nfacsimileTelephoneNumber: " +
           fax + "\n\n";
}

std::string Directory() {
    return std::string("dn: ") + kSuffix + "\nobjectClass: organization\no: zelor\n\n" + Person("Ann Lee", "555 0301") +
           Person("Ann Lowe", "555 0302") + Person("Bo Ray", "555 0303");
}

// The queue's directory settings in the user's registry, as the directory
// settings dialog keeps them.
void StoreDirectory(int port, const char16_t* root, const char16_t* nameAttribute = u"cn") {
    CZString queuePort;
    Printer(CZString(kQueueName), false).GetPrinterPort(queuePort);
    User user(u"PrinterDriver");
    const CZString key =
        ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(CZString(kQueueName), queuePort, nullptr);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPPriHostName", false, CZString(u"127.0.0.1"), false);
    user.StoreUserDataLongInRegistry(key, u"ZLDAPPriPort", false, static_cast<LONG>(port), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPDirRoot", false, CZString(root), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPAttribName", false, CZString(nameAttribute), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPAttribFax", false, CZString(u"facsimileTelephoneNumber"), false);
}

// The driver package carries the phonebook library beside the driver.
void InstallPhonebookLibrary() {
    const CZString named =
        PrintDriver().GetDriverFiles(CZString(kQueueName), PrintDriver::FT_FAX_PHONEBOOK_LIBRARY, CZString());
    const CZString self = OperatingSystem::GetNameOfModule(
        PlatformModuleFromAddress(reinterpret_cast<const void*>(&LDAPPhonebook::EscapeFilterValue)), true);
    const CZString library = self.Left(self.ReverseFind(u'\\') + 1) + u"libkqfpd02.so";
    const CZString target = named.Left(named.ReverseFind(u'\\') + 1) + u"libkqfpd02.so";
    ASSERT_TRUE(CopyFileW(library, target, FALSE)) << kqtest::N(library.c_str()) << " to " << kqtest::N(target.c_str());
}

// The user's personal phonebook where a new installation keeps it.
void WritePersonalPhonebook() {
    const CZString path = OldPhonebook().GetNewPhonebook();
    DeleteFileW(path);
    PhonebookDB db;
    db.Initialize(nullptr, CZString(), false);
    ASSERT_TRUE(db.CreatePhonebook(path, true)) << kqtest::N(path.c_str());
    const struct {
        const char16_t* name;
        const char16_t* fax;
    } entries[] = {{u"Ann Lee", u"555 0101"}, {u"Annie Bell", u"555 0102"}, {u"Bo Ray", u"555 0103"},
                   {u"Cy Dunn", u"555 0104"}};
    for (const auto& entry : entries)
        ASSERT_TRUE(db.AddEntry(CZString(entry.name), CZString(entry.fax), CZString(), CZString(), CZString(), 0, false));
    db.ClosePhonebook();
}

// The first visible window of class under window whose text is text.
HWND Shown(HWND window, const char16_t* className, const std::u16string& text) {
    for (HWND child : kqguitest::DescendantsOfClass(window, className))
        if (IsWindowVisible(child) && WindowText(child) == text) return child;
    return nullptr;
}

// The visible control of class right below the visible label text.
HWND Below(HWND window, const std::u16string& label, const char16_t* className) {
    HWND above = Shown(window, u"Static", label);
    if (above == nullptr) return nullptr;
    RECT a{};
    GetWindowRect(above, &a);
    HWND best = nullptr;
    LONG bestTop = 0;
    for (HWND control : kqguitest::DescendantsOfClass(window, className)) {
        RECT r{};
        GetWindowRect(control, &r);
        if (!IsWindowVisible(control) || r.top < a.bottom) continue;
        if (best == nullptr || r.top < bestTop) best = control, bestTop = r.top;
    }
    return best;
}

// The phonebook's list: the dialog's first list; the job's recipients below it.
std::vector<HWND> Lists(HWND dialog) { return kqguitest::VisibleDescendantsOfClass(dialog, u"SysListView32"); }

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
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The status line: the static text that shows the search's outcome, the
// one below the name filter's label.
std::string StatusLine(HWND dialog) {
    HWND filter = Below(dialog, u"Show names matching", u"Edit");
    if (filter == nullptr) return "no filter box";
    RECT f{};
    GetWindowRect(filter, &f);
    HWND best = nullptr;
    LONG bestTop = 0;
    for (HWND text : kqguitest::DescendantsOfClass(dialog, u"Static")) {
        RECT r{};
        GetWindowRect(text, &r);
        if (!IsWindowVisible(text) || r.top < f.bottom || r.bottom - r.top < 2) continue;
        if (best == nullptr || r.top < bestTop) best = text, bestTop = r.top;
    }
    return best == nullptr ? "no status line" : Narrow(WindowText(best));
}

// Clicks the row of list showing name.
bool ClickRow(HWND list, const std::string& name) {
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        WCHAR text[260] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 260;
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        if (kqtest::N(text) != name) continue;
        RECT cell{};
        cell.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        const POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        return PlatformClick(list, &at) != FALSE;
    }
    return false;
}

enum class Look { kDirectory, kPersonal };

// What the scripted user met in the phonebook dialog.
struct Met {
    std::vector<std::string> before, found;
    std::string status;
    std::vector<std::string> recipients;  // the dialog's list of the job's recipients
    bool details = false;  // the entry's dialog showed its name
    std::vector<PlatformMessageBoxRecord> boxes;
};

// Opens the phonebook dialog from the sheet's recipients page, looks in
// look, types name and searches (first running beforeSearch); with add,
// adds the found entry named add and confirms the dialog, else cancels it.
Met Play(HWND sheet, Look look, const char16_t* name, const std::string& add, const std::string& picture,
         const std::function<void()>& beforeSearch = {}) {
    Met met;
    HWND phonebook = nullptr;
    for (int tab = 0; tab < kqguitest::TabCount(sheet) && phonebook == nullptr; ++tab) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        phonebook = Shown(kqguitest::CurrentPage(sheet), u"Button", u"Phonebook...");
    }
    EXPECT_NE(phonebook, nullptr) << "no Phonebook button on the sheet";
    if (phonebook == nullptr) return met;
    PlatformClick(phonebook);
    HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", kDialog, -1, kUserWait);
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr) return met;
    PlatformWaitForIdle(dialog, kUserWait);
    HWND from = Below(dialog, u"Show entries from", u"ComboBox");
    EXPECT_NE(from, nullptr);
    if (from == nullptr) return met;
    const char16_t* source = look == Look::kDirectory ? u"Directory" : u"Personal phonebook";
    const int item = static_cast<int>(
        SendMessageW(from, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(source)));
    EXPECT_GE(item, 0) << kqtest::N(source);
    // The directory is offered once the background check has reached it.
    for (int i = 0; i < 100; ++i) {
        PlatformChooseItem(from, item);
        PlatformWaitForIdle(dialog, kUserWait);
        if (static_cast<int>(SendMessageW(from, CB_GETCURSEL, 0, 0)) == item) break;
        Sleep(50);
    }
    EXPECT_EQ(static_cast<int>(SendMessageW(from, CB_GETCURSEL, 0, 0)), item) << kqtest::N(source) << " not taken";
    HWND list = Lists(dialog).empty() ? nullptr : Lists(dialog).front();
    EXPECT_NE(list, nullptr);
    if (list == nullptr) return met;
    met.before = Rows(list);
    kqguitest::CaptureState(dialog, picture + "-before");
    if (beforeSearch) beforeSearch();
    if (look == Look::kDirectory) {
        HWND box = Below(dialog, u"Search the directory for", u"Edit");
        HWND search = Shown(dialog, u"Button", u"Search");
        EXPECT_NE(box, nullptr);
        EXPECT_NE(search, nullptr);
        if (box == nullptr || search == nullptr) return met;
        PlatformClick(box);
        PlatformType(box, name);
        PlatformWaitForIdle(dialog, kUserWait);
        PlatformClick(search);
        PlatformWaitForIdle(dialog, kUserWait);
    } else {
        // The file's search is its name filter: the list follows the typed
        // name once the user pauses.
        HWND box = Shown(dialog, u"Edit", std::u16string(UILANFaxRecipientList::LoadText(10479).c_str()));
        EXPECT_NE(box, nullptr) << "no name filter";
        if (box == nullptr) return met;
        SetWindowTextW(box, u"");
        PlatformClick(box);
        PlatformType(box, name);
        PlatformWaitForIdle(dialog, kUserWait);
        const std::vector<std::string> all = Rows(list);
        for (int i = 0; i < 100 && Rows(list) == all; ++i) {
            Sleep(50);
            PlatformWaitForIdle(dialog, kUserWait);
        }
    }
    met.found = Rows(list);
    met.status = StatusLine(dialog);
    met.boxes = PlatformMessageBoxRecords();
    kqguitest::CaptureState(dialog, picture + "-after");
    if (add.empty()) {
        PlatformClickButton(Shown(dialog, u"Button", u"Cancel"));
    } else {
        EXPECT_TRUE(ClickRow(list, add)) << add;
        PlatformWaitForIdle(dialog, kUserWait);
        // Its details first, then back.
        HWND properties = Shown(dialog, u"Button", u"Properties");
        EXPECT_TRUE(properties != nullptr && IsWindowEnabled(properties)) << "Properties is not offered";
        if (properties != nullptr) {
            PlatformClick(properties);
            HWND entry = PlatformWaitForWindow(nullptr, u"#32770", u"Phonebook Entry", -1, kUserWait);
            EXPECT_NE(entry, nullptr) << "Properties opens no entry";
            if (entry != nullptr) {
                PlatformWaitForIdle(entry, kUserWait);
                met.details = Shown(entry, u"Edit", kqtest::W(add.c_str())) != nullptr;
                kqguitest::CaptureState(entry, picture + "-properties");
                PostMessageW(entry, WM_COMMAND, IDCANCEL, 0);
                for (int i = 0; i < 200 && IsWindow(entry); ++i) Sleep(10);
            }
            PlatformWaitForIdle(dialog, kUserWait);
        }
        HWND adding = Shown(dialog, u"Button", u"Add");
        EXPECT_NE(adding, nullptr);
        EXPECT_TRUE(adding != nullptr && IsWindowEnabled(adding)) << "Add is not offered";
        if (adding != nullptr) PlatformClick(adding);
        PlatformWaitForIdle(dialog, kUserWait);
        if (Lists(dialog).size() > 1) met.recipients = Rows(Lists(dialog)[1]);
        kqguitest::CaptureState(dialog, picture + "-added");
        PlatformClickButton(Shown(dialog, u"Button", u"OK"));
    }
    for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(10);
    EXPECT_FALSE(IsWindow(dialog)) << "the phonebook dialog stays open";
    PlatformWaitForIdle(sheet, kUserWait);
    return met;
}

// Runs the queue's LAN-fax sheet with the user's steps, then OK.
void RunSheet(FaxQueue& queue, const std::function<void(HWND sheet)>& steps) {
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", kSheet, -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        steps(sheet);
        PlatformClickButton(GetDlgItem(sheet, IDOK));
    });
    EXPECT_TRUE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings()));
    EXPECT_EQ(user.Finish(), "");
}

std::string Ticket(DataModelFeatureServices& model) {
    ByteBuffer out;
    model.GetZpifTranslator(DataModelIds::FPE_ZPIF_PRINT_FEATURES)
        ->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    return std::string(out.begin(), out.end());
}

// "name fax" of each recipient of the job.
std::vector<std::string> Recipients(FeatureServices& s) {
    std::vector<std::string> found;
    ListOfValuesRef list = s.GetListOfValues(UILANFaxRecipientList::RecipientsPath());
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        const ListOfFeaturesRef item = list.GetListOfFeatures(i);
        found.push_back(kqtest::N(UILANFaxRecipientList::ReadText(item, FeatureIds::kRecipientName).c_str()) + " " +
                        kqtest::N(UILANFaxRecipientList::ReadText(item, UILANFaxRecipientList::kFaxNumber).c_str()));
    }
    return found;
}

// A new process: the queue made again, the ticket read into it; answers
// 0 when its job holds exactly the recipient, 1 when not, 2 on a failure.
int ReadBack(const std::string& ticket, const std::string& recipient) {
    int answer = 2;
    std::thread([&] {
        try {
            FaxQueue queue;
            DataModelFeatureServices& model = queue.Model();
            model.GetZpifTranslator(DataModelIds::FPE_ZPIF_PRINT_FEATURES)
                ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(ticket.data()),
                                              static_cast<unsigned long>(ticket.size())),
                                   AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                   AttributeTranslator::E_ACTION_REPLACE);
            answer = Recipients(model) == std::vector<std::string>{recipient} ? 0 : 1;
        } catch (...) {
            answer = 2;
        }
    }).join();
    return answer;
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace

class UIPhonebookRecipientsSearch : public kqguitest::LibraryRootsFixture {};

TEST_F(UIPhonebookRecipientsSearch, TheTypedNameFindsItsEntriesAndTheAddedOneIsKeptInANewProcess) {
    kqtest::SlapdPeer slapd(kqtest::MachineRoot() + "/slapd-phonebook-search", kSuffix, Directory(),
                            {"/etc/ldap/schema/cosine.schema", "/etc/ldap/schema/inetorgperson.schema"});
    if (!slapd.Running()) {
        if (InCi()) FAIL() << "slapd (Debian slapd) is needed in CI";
        GTEST_SKIP() << "slapd could not start";
    }
    const struct {
        const char* name;
        Look look;
        const char16_t* typed;
        std::vector<std::string> found;
        std::string status;
        std::string added;  // "name fax"
    } cases[] = {
        {"directory", Look::kDirectory, u"ann", {"Ann Lee", "Ann Lowe"}, "2 entries found", "Ann Lowe 555 0302"},
        {"personal", Look::kPersonal, u"ann", {"Ann Lee", "Annie Bell"}, "2 entries found", "Annie Bell 555 0102"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformResetMessageBoxes();
        std::string ticket;
        {
            FaxQueue queue;
            StoreDirectory(slapd.Port(), u"o=zelor");
            InstallPhonebookLibrary();
            WritePersonalPhonebook();
            Met met;
            RunSheet(queue, [&](HWND sheet) {
                met = Play(sheet, c.look, c.typed, c.added.substr(0, c.added.rfind(" 555")),
                           std::string("phonebook-") + c.name);
            });
            EXPECT_EQ(met.found, c.found);
            EXPECT_NE(met.before, met.found);
            EXPECT_EQ(met.status, c.status);
            EXPECT_TRUE(met.boxes.empty()) << kqtest::N(met.boxes.front().text.c_str());
            EXPECT_TRUE(met.details) << "the entry's dialog shows its name";
            EXPECT_EQ(met.recipients, std::vector<std::string>{c.added.substr(0, c.added.rfind(" 555"))});
            EXPECT_EQ(Recipients(queue.Model()), std::vector<std::string>{c.added});
            ticket = Ticket(queue.Model());
        }
        EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBack(ticket, c.added); }), std::vector<int>{0})
            << ticket;
    }
}

// A directory search that does not run or fails names its cause in the
// status line; the list keeps no stale count.
TEST_F(UIPhonebookRecipientsSearch, ADirectoryThatCannotBeSearchedSaysWhyInTheStatusLine) {
    kqtest::SlapdPeer slapd(kqtest::MachineRoot() + "/slapd-phonebook-causes", kSuffix, Directory(),
                            {"/etc/ldap/schema/cosine.schema", "/etc/ldap/schema/inetorgperson.schema"});
    if (!slapd.Running()) {
        if (InCi()) FAIL() << "slapd (Debian slapd) is needed in CI";
        GTEST_SKIP() << "slapd could not start";
    }
    const struct {
        const char* name;
        const char16_t* root;
        const char16_t* nameAttribute;
        bool stop;  // the server stops once the directory is offered
        UINT status;
        bool warned;  // the directory-unavailable warning
    } cases[] = {
        {"a search root the server does not hold", u"o=elsewhere", u"cn", false, 1362, false},
        {"no name attribute", u"o=zelor", u"", false, 1363, false},
        {"the server stopped", u"o=zelor", u"cn", true, 34600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformResetMessageBoxes();
        if (!slapd.Running()) {
            ASSERT_TRUE(slapd.Start());
        }
        FaxQueue queue;
        StoreDirectory(slapd.Port(), c.root, c.nameAttribute);
        InstallPhonebookLibrary();
        WritePersonalPhonebook();
        Met met;
        RunSheet(queue, [&](HWND sheet) {
            // The server stops once the dialog offers the directory.
            met = Play(sheet, Look::kDirectory, u"ann", std::string(),
                       std::string("phonebook-cause-") + std::to_string(c.status), [&] {
                           if (c.stop) slapd.Stop();
                       });
        });
        EXPECT_TRUE(met.found.empty());
        EXPECT_EQ(met.status, kqtest::N(UILANFaxRecipientList::LoadText(c.status).c_str()));
        if (c.warned) {
            ASSERT_EQ(met.boxes.size(), 1u);
            EXPECT_EQ(met.boxes[0].text, std::u16string(UILANFaxRecipientList::LoadText(34600).c_str()));
        } else {
            EXPECT_TRUE(met.boxes.empty());
        }
        EXPECT_TRUE(Recipients(queue.Model()).empty());
    }
}

}  // namespace ui_phonebook_recipients_search_test
