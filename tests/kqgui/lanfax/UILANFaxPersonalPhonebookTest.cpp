// The recipients page's link to the personal phonebook: what the first show
// finds in the machine root, storing recipients and groups, the directory's
// reachability as events (a slapd of the test's own), and the path kept for
// the next show.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include "environment/User.h"
#include "lanfax/ldapphonebook/OldPhonebook.h"
#include "platform/files/WinFile.h"
#include "platform/controls/WinListView.h"
#include "tests/kqgui/lanfax/LanFaxTestSupport.h"
#include "tests/support/SlapdPeer.h"
#include "uicomponent/lanfax/UILANFaxRecipientsMolecule.h"
#include "utilities/registry/DataCache.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "environment/Printer.h"

namespace uilan_fax_personal_phonebook_test {

namespace {

using namespace lanfaxtest;
using namespace DataModelIds;

// Opens the recipients page on a machine whose folders, registry or recipients were prepared
// first, then checks what the page shows and what it leaves on disk, in the data cache and in the
// model. The page runs through LanFaxRig::Run, and its callback reads and changes the live page on
// the page's own thread. Actions that bring up a dialog are posted, which leaves the test thread
// free to answer that dialog by its caption. Stored phonebooks are judged by opening them again
// with PhonebookDB, independently of the page. Files outlive a single rig, so the first test
// clears them before each row.
const char16_t kPage[] = u"Recipients";

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

// Trailing backslashes are cut because InFolder adds its own: "C:\Temp\" becomes "C:\Temp", and
// then "C:\Temp\default.pb". The zeroed buffer makes a getter that writes nothing yield an empty
// string.
CZString Folder(UINT (*get)(LPWSTR, UINT)) {
    WCHAR folder[260] = {};
    get(folder, 260);
    CZString text(folder);
    text.TrimRight(u'\\');
    return text;
}
// GetTempPathW takes the size first and the buffer second; this swaps them to fit the getter
// signature Folder expects.
UINT TempFolder(LPWSTR buffer, UINT size) { return GetTempPathW(size, buffer); }
CZString Personal() { return User(u"PrinterDriver").GetPersonalFolder(); }
CZString InFolder(const CZString& folder, const char16_t* name) { return folder + u"\\" + name; }

// Takes the path of a file and makes the folder holding it, cutting at the last backslash:
// "C:\pb.d\mine.zpb" gives "C:\pb.d". The assertion returns from this helper alone, so the calling
// test goes on with the failure recorded.
void MakeFolder(const CZString& path) {
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(path.Left(path.ReverseFind(u'\\')))) << N(path);
}

// False means either a narrow phonebook or one that could not be opened, so a missing file also
// fails a check for true.
bool IsUnicodePhonebook(const CZString& path) {
    PhonebookDB db;
    db.Initialize(nullptr, CZString(), false);
    const bool open = db.OpenPhonebook(path, true);
    const bool wide = open && db.IsPhonebookUnicode();
    db.ClosePhonebook();
    return wide;
}

// The cache is addressed by queue name and port key, so the port has to be fetched from the
// printer before the key can be formed.
DataCache Cache(LanFaxRig& rig) {
    CZString port;
    Printer(CZString(rig.QueueName().c_str()), false).GetPrinterPort(port);
    return DataCache(CZString(rig.QueueName().c_str()), ZelorUtilities::ConvertPortNameToRegistryKey(port), 0xFFFFFFFFu,
                     true);
}

CZString PathOn(LanFaxRig& rig, HWND page) {
    CZString path;
    LanFaxRig::OnUIThread(page, [&] { path = rig.Text(TopLevel(kPersonalPhonebookPath)); });
    return path;
}

HWND ListOf(HWND popup) { return FindWindowExW(popup, nullptr, u"SysListView32", nullptr); }

// Adds rows to the selection and leaves rows already selected as they are; a caller that wants
// only these rows must clear the list first.
void Select(HWND list, std::initializer_list<int> rows) {
    for (int row : rows) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
}

// The rig's root keeps the id of each dialog looked up, which lets a test prove that a dialog did
// not come up as well as that it did.
bool LookedUp(LanFaxRig& rig, DialogId id) {
    return std::count(rig.root.lookedUp.begin(), rig.root.lookedUp.end(), id) != 0;
}

}  // namespace

// Each row is one state of the machine before the first show. The checks after the run are chosen
// by the row's path and format, so a new row must fit one of those combinations or it is checked
// only for its dialogs and cache.
TEST(UILANFaxPersonalPhonebookTest, TheFirstShowFindsCreatesOrTakesOverThePhonebook) {
    const struct {
        const char* name;
        const char* found;     // what lies in the machine root
        DialogId dialog;       // the dialog shown (0: none)
        int button;            // how it is left
        int format;            // 2198 as the dialog shows it
        const char* path;      // "new", "old", "zpd": where the path ends
        bool cached;           // the path and the first-run flag written
        bool queueNamed = true;
    } rows[] = {
        {"nothing", "", 0, 0, 0, "new", true},
        {"an older-generation phonebook", "zpd", 0, 0, 0, "zpd", true},
        {"an old Unicode phonebook", "old-wide", 105, IDOK, 20204, "old", true},
        {"an old read-only phonebook", "old-read-only", 105, IDOK, 20204, "old", true},
        {"an old narrow phonebook", "old-narrow", 106, IDOK, 20203, "old", true},
        {"an old phonebook, cancelled", "old-narrow", 106, IDCANCEL, 20203, "new", true},
        {"no data cache for the printer", "", 0, 0, 0, "new", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Copied into std::string so that the == comparisons below compare text; on the const char
        // pointers they would compare addresses.
        const std::string found = row.found, where = row.path;
        const std::vector<Recipient> entries = {{u"Ann Lee", u"555 0101"}, {u"Bo Ray", u"555 0102"}};
        const CZString newFile = InFolder(Personal(), u"default.zpb");
        const CZString zpdFile = InFolder(Personal(), u"default.pb");
        const CZString oldFile = InFolder(Folder(TempFolder), u"default.pb");
        // What an earlier row left.
        SetFileAttributesW(oldFile, FILE_ATTRIBUTE_NORMAL);
        // DeleteFileW refuses a read-only file, hence the attribute reset before this loop. Files
        // that do not exist make the call fail, which is ignored.
        for (const CZString& file : {newFile, zpdFile, oldFile, InFolder(Folder(TempFolder), u"default.zpb")})
            DeleteFileW(file);
        MakeFolder(newFile);
        MakeFolder(oldFile);
        if (found == "zpd") {
            // Written narrow, so the Unicode check after the run can pass only on a converted
            // phonebook.
            LanFaxRig::WritePhonebook(zpdFile, entries, false);
        } else if (found.rfind("old", 0) == 0) {
            // Reached for names starting with "old". The last argument selects Unicode: true for
            // old-wide and old-read-only, false for old-narrow.
            LanFaxRig::WritePhonebook(oldFile, entries, found != "old-narrow");
            // The attribute comes after the writing, since a read-only file could not be written.
            if (found == "old-read-only") SetFileAttributesW(oldFile, FILE_ATTRIBUTE_READONLY);
        }
        LanFaxPrinter printer;
        printer.queueNamed = row.queueNamed;
        LanFaxRig rig(printer);
        rig.SetBoolean(FeatureIds::kZdrvLanfaxFirsttime, true);
        int shownFormat = 0;
        CZString path;
        rig.Run(
            kPagePopup, kPage, [&](HWND page) { path = PathOn(rig, page); },
            [&] {
                // Rows without a dialog return at once; Answer would otherwise look for a window
                // that is not expected.
                if (row.dialog == 0) return;
                LanFaxRig::Answer(u"Old Phonebook Found", row.button, [&](HWND dialog) {
                    // Stays 0 when no dialog comes up, which is the format those rows expect.
                    shownFormat = rig.OptionOn(dialog, kPhonebookFormat);
                    if (row.button == IDOK) kqguitest::CaptureState(dialog, std::to_string(row.dialog));
                });
            });
        // Both ids are checked in each row, so the wrong dialog fails as surely as a missing one.
        EXPECT_EQ(LookedUp(rig, 105), row.dialog == 105);
        EXPECT_EQ(LookedUp(rig, 106), row.dialog == 106);
        EXPECT_EQ(shownFormat, row.format);
        // Covers the cancelled row too: refusing the old phonebook falls back to the default file
        // in the personal folder.
        if (where == "new") {
            EXPECT_EQ(N(path), N(newFile));
        }
        if (found.empty() && row.queueNamed) {
            EXPECT_TRUE(OperatingSystem::FileExists(newFile)) << "an empty one made";
        }
        if (where == "old" && row.format == 20204) {
            EXPECT_EQ(N(path), N(oldFile)) << "taken as it is";
        }
        // The converted file's location is left open; what counts is that the path names a Unicode
        // phonebook holding both entries in their order.
        if (where == "zpd" || (where == "old" && row.format == 20203)) {
            EXPECT_TRUE(IsUnicodePhonebook(path)) << "converted: " << N(path);
            EXPECT_EQ(LanFaxRig::PhonebookEntries(path), (std::vector<std::string>{"Ann Lee 555 0101", "Bo Ray 555 0102"}));
        }
        if (row.cached) {
            DataCache cache = Cache(rig);
            // The defaults passed to the two reads, an empty string and true, differ from the
            // expected values, so a value that was never written fails here.
            EXPECT_EQ(N(cache.GetCachedStringValue(u"ZFaxPersonalPhonebook", CZString())), N(path));
            EXPECT_FALSE(cache.GetCachedBoolValue(u"ZFaxFirstRun", true));
        } else {
            EXPECT_FALSE(OperatingSystem::FileExists(newFile)) << "nothing done";
        }
    }
}

// Rows 0 to 2 are saved as a group and row 3 as a single entry, then the phonebook is opened
// directly to see which of them were stored.
TEST(UILANFaxPersonalPhonebookTest, AGroupStopsAtTheFirstRefusedEntryAndAnEntryIsSaved) {
    LanFaxRig rig;
    // The library stores a recipient without a fax number as a group, which
    // cannot join another group: the second of the three is refused.
    rig.AddRecipients({{u"Ann Lee", u"555 0101"}, {u"No Number", u""}, {u"Cy Dunn", u"555 0103"}, {u"Di Orr", u"555 0104"}});
    CZString path;
    rig.Run(kPagePopup, kPage, [&](HWND page) {
        path = PathOn(rig, page);
        HWND list = ListOf(page);
        LanFaxRig::OnUIThread(page, [&] { Select(list, {0, 1, 2}); });
        rig.Post(page, [&] { LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_SAVE_RECIPIENT_AS_GROUP); });
        LanFaxRig::Answer(u"Save Recipients as Group", IDOK, [&](HWND dialog) {
            // The dialog lists what was selected; the refusal comes later, when the entries are
            // stored.
            EXPECT_EQ(SendMessageW(ListOf(dialog), LVM_GETITEMCOUNT, 0, 0), 3) << "the dialog shows the three";
            LanFaxRig::Retype(LanFaxRig::NthEdit(dialog, 0), u"Team");
            PlatformWaitForIdle(dialog, kWait);
            kqguitest::CaptureState(dialog, "group");
        });
        PlatformWaitForIdle(page, kWait);
        // One more recipient, saved alone.
        LanFaxRig::OnUIThread(page, [&] {
            Select(list, {});
            LVITEMW none{};
            none.stateMask = LVIS_SELECTED;
            // Item index -1 addresses all rows, and a zero state under the LVIS_SELECTED mask
            // clears them. Without this, rows 0 to 2 would still be selected and the single save
            // would cover them too.
            SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
            Select(list, {3});
        });
        rig.Post(page, [&] { LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_SAVE_RECIPIENT_ENTRY); });
        LanFaxRig::Answer(u"Add to Personal Phonebook", IDOK);
        PlatformWaitForIdle(page, kWait);
    });
    PhonebookDB db;
    db.Initialize(nullptr, CZString(), false);
    ASSERT_TRUE(db.OpenPhonebook(path, true)) << N(path);
    FaxRecipientList records;
    db.LoadPhonebook(records, true);
    // -1 means no group was found, which the assertion after the loop catches before the id is
    // used.
    int16_t team = -1;
    std::vector<std::string> people;
    for (const auto& record : records) {
        // The group typed as "Team" is listed in brackets, as "[Team]".
        if (record->kind == kFaxRecipientPersonalGroup && N(record->name) == "[Team]") team = static_cast<int16_t>(record->id);
        if (record->kind == kFaxRecipientPersonalEntry) people.push_back(N(record->name));
    }
    ASSERT_GE(team, 0) << "the group is made";
    // LoadGroupMembers takes no group argument and works on the current group, so this has to come
    // first.
    ASSERT_TRUE(db.SetCurrentGroupId(team));
    FaxRecipientList members;
    db.LoadGroupMembers(members);
    ASSERT_EQ(members.size(), 1u) << "the entries after the refused one are not added";
    EXPECT_EQ(N(members[0]->name), "Ann Lee");
    EXPECT_NE(std::find(people.begin(), people.end(), "Di Orr"), people.end()) << "saved alone";
    // Cy Dunn has a fax number and could have been stored; its absence shows that saving stopped
    // at the refused entry instead of skipping it.
    EXPECT_EQ(std::find(people.begin(), people.end(), "Cy Dunn"), people.end());
    db.ClosePhonebook();
}

namespace {

// Must agree with the directory root that StoreDirectory writes, or the page would search outside
// this server's tree.
const char* const kSuffix = "o=zelor";

// Writes the directory settings under the user's key for this queue and port. It has to run before
// the page opens, because the page takes them from there.
void StoreDirectory(LanFaxRig& rig, int port) {
    CZString queuePort;
    Printer(CZString(rig.QueueName().c_str()), false).GetPrinterPort(queuePort);
    User user(u"PrinterDriver");
    const CZString key = ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(CZString(rig.QueueName().c_str()),
                                                                                   queuePort, nullptr);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPPriHostName", false, CZString(u"127.0.0.1"), false);
    user.StoreUserDataLongInRegistry(key, u"ZLDAPPriPort", false, static_cast<LONG>(port), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPDirRoot", false, CZString(u"o=zelor"), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPAttribName", false, CZString(u"cn"), false);
    user.StoreUserDataStringInRegistry(key, u"ZLDAPAttribFax", false, CZString(u"facsimileTelephoneNumber"), false);
}

// Only the exact text "true" counts. Unset or "1" gives false, and a missing slapd then skips the
// test instead of failing it.
bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace

TEST(UILANFaxPersonalPhonebookTest, TheDirectorysReachabilityReachesThePageAsEvents) {
    // inetorgperson.schema builds on definitions in cosine.schema, so the order of the two
    // matters.
    kqtest::SlapdPeer slapd(kqtest::MachineRoot() + "/slapd-lanfax", kSuffix,
                            std::string("dn: ") + kSuffix + "\nobjectClass: organization\no: zelor\n\n",
                            {"/etc/ldap/schema/cosine.schema", "/etc/ldap/schema/inetorgperson.schema"});
    if (!slapd.Running()) {
        if (InCi()) FAIL() << "slapd (Debian slapd) is needed in CI";
        GTEST_SKIP() << "slapd could not start";
    }
    const struct {
        const char* name;
        bool running;
        int event;
    } rows[] = {
        {"slapd running", true, EVENT_ENABLE_LANFAX_LDAP_COLLECTION},
        {"slapd stopped", false, EVENT_DISABLE_LANFAX_LDAP_COLLECTION},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxRig rig;
        // The server keeps running for both rows; the stopped case is played by a port on which
        // nothing listens.
        StoreDirectory(rig, row.running ? slapd.Port() : kqtest::SlapdPeer::ClosedPort());
        RecordingObserver observer;
        // Observing both events records a wrong one instead of missing it, and registering before
        // Run catches an event sent as soon as the page opens.
        for (EventEnum event : {EVENT_ENABLE_LANFAX_LDAP_COLLECTION, EVENT_DISABLE_LANFAX_LDAP_COLLECTION})
            rig.S().RegisterObserver(observer, EventId(event), 1);
        std::vector<int> seen;
        rig.Run(kPagePopup, kPage, [&](HWND page) {
            // The result arrives at its own time, so this polls for up to 1000 times 10 ms, about
            // 10 seconds, and copies the list on the page's thread.
            for (int i = 0; i < 1000; ++i) {
                LanFaxRig::OnUIThread(page, [&] { seen = observer.events; });
                if (!seen.empty()) break;
                Sleep(10);
            }
        });
        // The observer is declared after the rig and is destroyed before it, so it has to be
        // unregistered while both still exist.
        for (EventEnum event : {EVENT_ENABLE_LANFAX_LDAP_COLLECTION, EVENT_DISABLE_LANFAX_LDAP_COLLECTION})
            rig.S().UnregisterObserver(observer, EventId(event), 1);
        EXPECT_EQ(seen, std::vector<int>{row.event});
    }
}

// A path chosen through 2301 is the path at the next show of the page.
TEST(UILANFaxPersonalPhonebookTest, APathSetThroughTheSettingIsThePathAtTheNextShow) {
    // Holding the machine here keeps it alive after the first rig is gone, so the second rig can
    // start from what was stored on it.
    std::shared_ptr<kqguitest::TestMachine> machine;
    const CZString mine = u"C:\\pb.d\\mine.zpb";
    MakeFolder(mine);
    LanFaxRig::WritePhonebook(mine, {{u"Ann Lee", u"555 0101"}});
    {
        LanFaxRig rig;
        machine = rig.machine;
        rig.Run(kPagePopup, kPage, [&](HWND page) {
            // Reading the default path first shows that the first-show setup is over and will not
            // replace the path set next.
            EXPECT_EQ(N(PathOn(rig, page)), N(InFolder(Personal(), u"default.zpb"))) << "set up first";
            LanFaxRig::OnUIThread(page, [&] { rig.SetText(TopLevel(kPersonalPhonebookPath), mine.c_str()); });
        });
    }
    // A new rig on the same machine: the expected path can only come from what the first page
    // stored, not from the first rig's model.
    LanFaxRig next({}, machine);
    next.Run(kPagePopup, kPage, [&](HWND page) { EXPECT_EQ(N(PathOn(next, page)), N(mine)); });
}

}  // namespace uilan_fax_personal_phonebook_test
