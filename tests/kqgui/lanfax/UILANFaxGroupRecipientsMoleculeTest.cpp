// The group-recipients molecule on dialog 94 of tests/fixtures/pages/lanfax.txt:
// which phonebook it reads the group from, its rows and counts, a member's
// details.
#include <gtest/gtest.h>

#include "platform/controls/WinListView.h"
#include "tests/kqgui/lanfax/LanFaxTestSupport.h"
#include "uicomponent/lanfax/UILANFaxGroupRecipientsMolecule.h"

namespace uilan_fax_group_recipients_molecule_test {

namespace {

using namespace lanfaxtest;
using namespace DataModelIds;

const char16_t kDialog[] = u"Group Members";
constexpr DialogId kGroupDialog = 94;

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

HWND ListOf(HWND popup) { return FindWindowExW(popup, nullptr, u"SysListView32", nullptr); }

// Takes the list itself, not the popup, and reads the first column, as the zeroed item leaves
// iSubItem at 0.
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

// The mask names the selection bit in both cases; with a state of 0 that bit is cleared and the
// others stay.
void SetSelected(HWND list, int row, bool selected) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = selected ? LVIS_SELECTED : 0;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// A phonebook with one group of members; its id.
int16_t WriteGroup(const CZString& path, bool shared, const std::vector<Recipient>& members) {
    // Removes a book left by an earlier run, whose group and members would otherwise disturb the
    // counts. The result is ignored, as there may be no such file.
    DeleteFileW(path);
    PhonebookDB db;
    db.Initialize(nullptr, CZString(), shared);
    EXPECT_TRUE(db.CreatePhonebook(path, true));
    CZString name(u"Team");
    int16_t id = 0;
    EXPECT_TRUE(db.AddGroup(name, id, false));
    // Only name and fax number are filled in. A failed step is reported but does not stop the
    // function, so the id is returned either way.
    for (const Recipient& r : members)
        EXPECT_TRUE(db.AddEntryToGroup(id, CZString(r.name.c_str()), CZString(r.fax.c_str()), CZString(), CZString(),
                                       CZString(), 0));
    // The book is closed here, before the dialog reads the same file.
    db.ClosePhonebook();
    return id;
}

// The opener's part: the group's id and kind in the edit buffer.
void OpenAs(LanFaxRig& rig, int defaultBook, int16_t id, int kind) {
    // Must come before rig.Run, since the dialog reads these values when it opens. The default
    // phonebook and the group's kind are set separately, so a test can make them disagree.
    rig.rig.Write([&](FeatureServices& s) {
        SetOption(s, TopLevel(kDefaultPhonebook), defaultBook);
        s.GetIntegerFeature(EditBufferMember(kEntryIndex)).SetValue(id);
        s.GetOptionFeature(EditBufferMember(kEntryKind))
            .SetValue(ValueId(static_cast<tagValueEnum>(kind)), true, false);
        s.GetStringFeature(TopLevel(kGroupName)).SetValue(CZString(u"Team"));
    });
}

}  // namespace

TEST(UILANFaxGroupRecipientsTest, TheGroupIsReadFromThePhonebookTheDefaultNames) {
    // The folder has to exist before WriteGroup can create a phonebook in it.
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CZString(u"C:\\pb")));
    // The default phonebook decides which file is read, and the kind must agree with it. In the
    // last row the group is written to the shared file with both members, yet as a personal group
    // it gives no rows and a count of 0.
    const struct {
        const char* name;
        int defaultBook;
        int kind;
        bool shared;
        std::vector<std::string> rows;
    } rows[] = {
        {"personal", kDefaultPersonal, kFaxRecipientPersonalGroup, false, {"Gil Hart", "Hal Ives"}},
        {"shared", kDefaultShared, kFaxRecipientSharedGroup, true, {"Gil Hart", "Hal Ives"}},
        {"a personal group shown from the shared file", kDefaultShared, kFaxRecipientPersonalGroup, true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxRig rig;
        const CZString path = row.shared ? u"C:\\pb\\shared-group.zpb" : u"C:\\pb\\personal-group.zpb";
        const int16_t id = WriteGroup(path, row.shared, {{u"Gil Hart", u"555 0107"}, {u"Hal Ives", u"555 0108"}});
        // Only the path of the book just written is set, the shared or the personal one.
        rig.SetText(TopLevel(row.shared ? kSharedPhonebookPath : kPersonalPhonebookPath), path.c_str());
        OpenAs(rig, row.defaultBook, id, row.kind);
        rig.Run(kGroupDialog, kDialog, [&](HWND popup) {
            EXPECT_EQ(Rows(ListOf(popup)), row.rows);
            EXPECT_EQ(rig.IntegerOn(popup, kItemCount3), static_cast<int>(row.rows.size()));
            if (!row.rows.empty()) kqguitest::CaptureState(popup, row.name);
        });
    }
}

TEST(UILANFaxGroupRecipientsTest, TheCountsFollowEverySelectionChangeAndAMemberOpensItsOwnDetails) {
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CZString(u"C:\\pb")));
    LanFaxRig rig;
    const CZString path = u"C:\\pb\\nameless.zpb";
    const int16_t id = WriteGroup(path, false, {{u"Gil Hart", u"555 0107"}, {u"Hal Ives", u"555 0108"}});
    rig.SetText(TopLevel(kPersonalPhonebookPath), path.c_str());
    OpenAs(rig, kDefaultPersonal, id, kFaxRecipientPersonalGroup);
    rig.Run(kGroupDialog, kDialog, [&](HWND popup) {
        HWND list = ListOf(popup);
        ASSERT_EQ(Rows(list), (std::vector<std::string>{"Gil Hart", "Hal Ives"}));
        LanFaxRig::OnUIThread(popup, [&] { SetSelected(list, 0, true); });
        EXPECT_EQ(rig.IntegerOn(popup, kSelectionCount3), 1);
        // Clearing row 0 also leaves row 1 as the only selection for the step that opens a member.
        LanFaxRig::OnUIThread(popup, [&] { SetSelected(list, 0, false); });
        EXPECT_EQ(rig.IntegerOn(popup, kSelectionCount3), 0) << "a deselection counts too";
        LanFaxRig::OnUIThread(popup, [&] { SetSelected(list, 1, true); });
        CZString name;
        // Posted because the entry dialog is modal: OnUIThread would wait for it while nobody
        // answers it.
        rig.Post(popup, [&] { LanFaxRig::RaiseOn(rig.S(), EVENT_DRIVER_UI_LANFAX_EDIT_GROUP_RECIPIENT); });
        LanFaxRig::Answer(u"Phonebook Entry", IDOK, [&](HWND entry) {
            // The name is read while the entry dialog is open, from the edit buffer that the event
            // filled for the selected member. Row 1 is used because a handler that took the first
            // member regardless would pass with row 0.
            LanFaxRig::OnUIThread(entry, [&] { name = rig.Text(EditBufferMember(FeatureIds::kRecipientName)); });
        });
        EXPECT_EQ(N(name), "Hal Ives") << "the second row opens its own member";
    });
}

}  // namespace uilan_fax_group_recipients_molecule_test
