// The tree page's items played through the print system's sheet: the
// option combo over its capability (shown from two values, its question
// option, following changes made elsewhere), every kind of item chosen in
// turn, and the import button reading a job-ticket file with its follow-up
// dialog.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>
#include "tests/kqgui/TvTabTestSupport.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/files/WinPath.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_tv_control_test {

using kqguitest::EventRecorder;
using kqguitest::Numbered;
using kqguitest::TvAllRows;
using kqguitest::TvOnUi;

namespace {

constexpr DWORD kWait = kqguitest::kTvWait;
constexpr int kFollowUpDialog = 170;
constexpr int kTreeEditId = 9030;  // the tree's in-place control

ValueId V(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

int OptionValue(FeatureServices& features, int feature) {
    ValueId value;
    if (!features.GetOptionFeature(Numbered(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return 0;
    return static_cast<int>(value.GetValueEnum());
}

class UITvControlTest : public kqguitest::TvTabTest {
protected:
    void SetUp() override {
        TvTabTest::SetUp();
        kqguitest::UseTextTable("ENU",
                                "413\tJob tickets (*.zpf)\n460\tImport Job Ticket\n447\tPrinting Preferences\n"
                                "10481\tThis option changes other settings. Continue?\n582\tCannot import \n"
                                "576\tThe file is not a job ticket.\n");
        kqguitest::RegisterFeatureRows(
            {{2199, u"zdrv-priv-ui-import-job-ticket-file-name", 78},
             {2200, u"zdrv-priv-ui-import-jt-ignore-job-name", FeatureIds::kZdrvDocNameAsJobName},
             {2201, u"zdrv-priv-ui-import-jt-ignore-sender-name", FeatureIds::kZdrvDocNameAsJobName},
             {2202, u"zdrv-priv-ui-import-jt-ignore-recipient-name", FeatureIds::kZdrvDocNameAsJobName},
             {2203, u"zdrv-priv-ui-import-jt-ignore-banner-message", FeatureIds::kZdrvDocNameAsJobName},
             {2204, u"zdrv-priv-ui-import-jt-ignore-start-message", FeatureIds::kZdrvDocNameAsJobName}});
        PlatformResetMessageBoxes();
        PlatformResetFileDialogs();
        host.features.GetIntegerFeature(Numbered(FeatureIds::kCopies)).SetValue(3);
        host.features.GetStringFeature(Numbered(FeatureIds::kJobName)).SetValue(CZString(u"Report"));
        host.features.GetBooleanFeature(Numbered(FeatureIds::kZdrvDocNameAsJobName)).SetValue(false);
        host.features.GetOptionFeature(Numbered(FeatureIds::kSides)).SetValue(V(ValueIds::kSides_OneSided));
        host.features.GetIntegerFeature(Numbered(FeatureIds::kZdrvBookletGutterDimensionX)).SetValue(3528);
        for (int feature : {FeatureIds::kCopies, FeatureIds::kJobName, FeatureIds::kSides, FeatureIds::kOutputBin,
                            FeatureIds::kZdrvBookletGutterDimensionX})
            host.features.Support(feature);
        Offer(FeatureIds::kSides, {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge});
        Offer(FeatureIds::kOutputBin, {ValueIds::kOutputBin_Automatic});
    }
    void Offer(int feature, const std::vector<int>& values) {
        std::vector<ValueId> offered;
        for (int value : values) offered.push_back(V(value));
        host.features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), Numbered(feature).GetFeatureId(),
                                                               true);
        host.features.GetCapabilitiesRef().SetSupportedValues(Numbered(feature), offered, false);
    }
    // The item of the control on feature.
    OPTITEM& ItemOf(int feature) {
        const auto& controls = host.manager->getControls();
        for (size_t i = 0; i < controls.size(); ++i) {
            const OPTITEM* item = controls[i]->getOptItem();
            if (item->pOptType != nullptr && item->pOptType->BegCtrlID == feature) return host.manager->getItems()[i];
        }
        throw std::runtime_error("no item of that feature");
    }
};

TEST_F(UITvControlTest, EveryKindOfItemIsChosenInTurnAndAComboOfOneOfferedValueIsNotShown) {
    Define("tree-kinds");
    std::vector<std::u16string> rows;
    LRESULT sidesListed = -1;
    std::vector<bool> editShown;
    Run([&](HWND frame, HWND, HWND tree) {
        rows = TvAllRows(tree);
        const char* const shots[] = {"node", "combo", "spin", "edit", "button", "points-spin", "points-combo"};
        for (int row = 1; row <= 7; ++row) {
            ASSERT_TRUE(PlatformChooseItem(tree, row));
            ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
            kqguitest::CaptureState(frame, shots[row - 1]);
            HWND edit = GetDlgItem(tree, kTreeEditId);
            editShown.push_back(edit != nullptr && IsWindowVisible(edit));
            if (row == 2) sidesListed = SendMessageW(edit, CB_GETCOUNT, 0, 0);
        }
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"", u" Job", u"  Sides: One-sided", u"  Copies: 3",
                                                 u"  Job name: Report", u"  Job ticket", u"  Gutter: 10",
                                                 u"  Gutter size: 10 pt"}));
    // Short edge is not offered.
    EXPECT_EQ(sidesListed, 2);
    EXPECT_EQ(editShown, (std::vector<bool>{false, true, true, true, false, true, true}));
}

TEST_F(UITvControlTest, AnOptionThatAsksFirstIsWrittenOnlyWhenTheUserAgrees) {
    Define("tree-asks");  // long edge asks first
    EventRecorder changes(host.features, {DataModelIds::EVENT_USER_CHANGED_DATA_MODEL});
    int afterNo = 0, changesAfterNo = -1;
    LONG selectionAfterNo = -1;
    std::u16string rowAfterNo;
    Run([&](HWND frame, HWND, HWND tree) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        PlatformQueueMessageBoxAnswer(IDNO);
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(tree, kTreeEditId), 1));
        settle();
        afterNo = OptionValue(host.features, FeatureIds::kSides);
        rowAfterNo = TvAllRows(tree)[2];
        changesAfterNo = changes.Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL);
        selectionAfterNo = ItemOf(FeatureIds::kSides).Sel;
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(tree, kTreeEditId), 0));
        settle();
        PlatformQueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(tree, kTreeEditId), 1));
        settle();
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(afterNo, ValueIds::kSides_OneSided);
    EXPECT_EQ(changesAfterNo, 0);
    EXPECT_EQ(selectionAfterNo, 0);
    EXPECT_EQ(rowAfterNo, u"  Sides: One-sided");
    EXPECT_EQ(OptionValue(host.features, FeatureIds::kSides), ValueIds::kSides_TwoSidedLongEdge);
    EXPECT_EQ(changes.Count(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL), 1);
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    for (const PlatformMessageBoxRecord& box : boxes) {
        EXPECT_EQ(box.caption, u"Printing Preferences");
        EXPECT_EQ(box.text, u"This option changes other settings. Continue?");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    }
}

TEST_F(UITvControlTest, AComboFollowsAValueChangedOnAnotherPage) {
    host.plainPages = 1;
    Define("tree-sides");
    LONG before = -1, after = -1;
    Run([&](HWND frame, HWND, HWND tree) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 0, 0));
        settle();
        HWND paper = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
        TvOnUi(paper, [&] {
            ASSERT_TRUE(SendMessageW(frame, PSM_SETCURSEL, 1, 0));
            before = ItemOf(FeatureIds::kSides).Sel;
            host.features.GetOptionFeature(Numbered(FeatureIds::kSides)).SetValue(V(ValueIds::kSides_TwoSidedLongEdge));
            after = ItemOf(FeatureIds::kSides).Sel;
        });
        settle();
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
}

TEST_F(UITvControlTest, AnOptionsDialogOpensWhenItIsChosenAndFromTheExtPushWhileItIsSelected) {
    constexpr int kDuplexDialog = 171;
    Offer(FeatureIds::kSides,
          {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge, ValueIds::kSides_TwoSidedShortEdge});
    // Long edge opens the dialog; short edge, not listed, comes from the capability.
    Define("tree-ext-push");
    LRESULT listed = -1;
    std::vector<bool> extPushEnabled;
    std::vector<int> values;
    Run([&](HWND frame, HWND, HWND tree) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        // Answers the dialog once it is up and waits for the sheet to be the user's again.
        auto answerDialog = [&](int answer) {
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Duplex Settings", -1, kWait);
            ASSERT_NE(popup, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
            PostMessageW(popup, WM_COMMAND, static_cast<WPARAM>(answer), 0);
            for (int waited = 0; waited < static_cast<int>(kWait) && !IsWindowEnabled(frame); waited += 20) Sleep(20);
            settle();
        };
        auto look = [&] {
            extPushEnabled.push_back(IsWindowEnabled(GetDlgItem(tree, 9032)) != FALSE);
            values.push_back(OptionValue(host.features, FeatureIds::kSides));
        };
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        listed = SendMessageW(GetDlgItem(tree, kTreeEditId), CB_GETCOUNT, 0, 0);
        look();
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(tree, kTreeEditId), 1));
        answerDialog(IDOK);
        kqguitest::CaptureState(frame, "ext-push");
        look();
        ASSERT_TRUE(PlatformClick(GetDlgItem(tree, 9032)));
        answerDialog(IDCANCEL);
        look();
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(tree, kTreeEditId), 2));
        settle();
        look();
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(extPushEnabled, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(values, (std::vector<int>{ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge,
                                        ValueIds::kSides_TwoSidedLongEdge, ValueIds::kSides_TwoSidedShortEdge}));
    EXPECT_EQ(host.root->lookedUp, (std::vector<DialogId>{kDuplexDialog, kDuplexDialog}));
}

TEST_F(UITvControlTest, AnOptionsDialogThatFailsIsReportedAndTheSheetGoesOn) {
    constexpr int kBrokenDialog = 172;
    host.features.GetOptionFeature(Numbered(FeatureIds::kSides)).SetValue(V(ValueIds::kSides_TwoSidedLongEdge));
    Define("tree-broken-dialog");  // both sides open the dialog
    host.root->damaged.insert(kBrokenDialog);
    size_t afterExtPush = 0;
    Run([&](HWND frame, HWND, HWND tree) {
        auto settle = [&] { EXPECT_TRUE(PlatformWaitForIdle(frame, kWait)); };
        ASSERT_TRUE(PlatformChooseItem(tree, 2));
        settle();
        ASSERT_TRUE(PlatformClick(GetDlgItem(tree, 9032)));
        settle();
        afterExtPush = PlatformMessageBoxRecords().size();
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(tree, kTreeEditId), 0));
        settle();
        EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
    });
    EXPECT_EQ(afterExtPush, 1u);
    EXPECT_EQ(PlatformMessageBoxRecords().size(), 2u);
    EXPECT_EQ(OptionValue(host.features, FeatureIds::kSides), ValueIds::kSides_TwoSidedLongEdge);
}

// ---- Import ---------------------------------------------------------------------------

constexpr const char16_t* kTicket = u"C:\\Tickets\\quarterly.zpf";

class UITvImportTest : public UITvControlTest {
protected:
    void SetUp() override {
        UITvControlTest::SetUp();
        CreateDirectoryW(u"C:\\Tickets", nullptr);
        Define("tree-import");  // the button's follow-up dialog is kFollowUpDialog
        host.root->popupBehaviour(kFollowUpDialog).onInitialize = [this](kqguitest::FrameMolecule& molecule) {
            showKeepChoices(molecule);
        };
    }
    // The follow-up dialog's choice, set as the dialog opens.
    void showKeepChoices(kqguitest::FrameMolecule& molecule) {
        HWND check = CreateWindowExW(0, u"Button", u"Keep my job name", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 12, 12,
                                     200, 20, molecule.initializedOn, reinterpret_cast<HMENU>(static_cast<INT_PTR>(300)), nullptr,
                                     nullptr);
        SendMessageW(check, BM_SETCHECK, keepJobName ? BST_CHECKED : BST_UNCHECKED, 0);
        host.features.GetBooleanFeature(Numbered(2200)).SetValue(keepJobName);
    }
    // A job ticket naming the job and its copies, written to kTicket.
    static std::string Ticket(const std::string& jobName, int copies, const std::string& more = "") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "<zpif version=\"1.0\" cpss-version=\"2.07\" xml:lang=\"en-US\">\r\n"
               "<zpif-operation-attributes><job-name syntax=\"name\">" + jobName +
               "</job-name></zpif-operation-attributes>\r\n<job-template-attributes><copies syntax=\"integer\">" +
               std::to_string(copies) + "</copies>" + more + "</job-template-attributes>\r\n</zpif>\r\n";
    }
    void WriteTicket(const std::string& contents) {
        std::string path;
        ASSERT_TRUE(PlatformWindowsPathToLinux(kTicket, path));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    }
    // Chooses the import button and the ticket, then answers the follow-up
    // dialog when it opens (none: expects it not to open).
    void PlayImport(int followUpAnswer) {
        PlatformResetFileDialogs();
        PlatformFileDialogAnswer answer;
        answer.kind = PlatformFileDialogAnswer::Name;
        answer.name = kTicket;
        PlatformQueueFileDialogAnswer(answer);
        Run([&](HWND frame, HWND, HWND tree) {
            ASSERT_TRUE(PlatformChooseItem(tree, 4));
            ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
            ASSERT_TRUE(PlatformClick(GetDlgItem(tree, kTreeViewPushButtonId)));
            if (followUpAnswer != 0) {
                HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Imported Job Ticket", -1, kWait);
                ASSERT_NE(popup, nullptr);
                ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
                kqguitest::CaptureState(popup, "follow-up");
                PostMessageW(popup, WM_COMMAND, static_cast<WPARAM>(followUpAnswer), 0);
            }
            // The file dialog has ended and the sheet is the user's again.
            for (int waited = 0; waited < static_cast<int>(kWait) &&
                                 (PlatformFileDialogRecords().empty() || !IsWindowEnabled(frame));
                 waited += 20) {
                Sleep(20);
            }
            ASSERT_TRUE(PlatformWaitForIdle(frame, kWait));
            rows = TvAllRows(tree);
            EXPECT_TRUE(PlatformClick(GetDlgItem(frame, IDCANCEL)));
        });
    }
    std::u16string JobName() {
        CZString name;
        host.features.GetStringFeature(Numbered(FeatureIds::kJobName)).GetValue(name);
        return name.c_str();
    }
    int Copies() {
        int copies = 0;
        host.features.GetIntegerFeature(Numbered(FeatureIds::kCopies)).GetValue(copies);
        return copies;
    }
    bool keepJobName = false;
    std::vector<std::u16string> rows;
};

TEST_F(UITvImportTest, ACancelledFollowUpDialogLeavesEverySettingAsBefore) {
    WriteTicket(Ticket("Quarterly", 7));
    EventRecorder imports(host.features, {DataModelIds::EVENT_PRE_IMPORT_ZPIF, DataModelIds::EVENT_POST_IMPORT_ZPIF});
    PlayImport(IDCANCEL);
    EXPECT_EQ(JobName(), u"Report");
    EXPECT_EQ(Copies(), 3);
    EXPECT_FALSE(host.features.Boolean(FeatureIds::kZdrvDocNameAsJobName));
    EXPECT_EQ(OptionValue(host.features, FeatureIds::kZdrvCopiesSelection), 0);
    EXPECT_EQ(host.features.validations, 1);
    EXPECT_EQ(imports.Count(DataModelIds::EVENT_PRE_IMPORT_ZPIF), 1);
    EXPECT_EQ(imports.Count(DataModelIds::EVENT_POST_IMPORT_ZPIF), 1);
    EXPECT_EQ(rows[2], u"  Job name: Report");
    const std::vector<PlatformFileDialogRecord> dialogs = PlatformFileDialogRecords();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, u"Import Job Ticket");
    EXPECT_EQ(dialogs[0].filters, (std::vector<std::u16string>{u"Job tickets (*.zpf)"}));
}

TEST_F(UITvImportTest, AKeptJobNameComesBackAndTheRestOfTheTicketStays) {
    WriteTicket(Ticket("Quarterly", 7));
    keepJobName = true;
    PlayImport(IDOK);
    EXPECT_EQ(JobName(), u"Report");
    EXPECT_FALSE(host.features.Boolean(FeatureIds::kZdrvDocNameAsJobName));
    EXPECT_EQ(Copies(), 7);
    EXPECT_EQ(OptionValue(host.features, FeatureIds::kZdrvCopiesSelection), 5401);
    EXPECT_EQ(rows[2], u"  Job name: Report");
    EXPECT_EQ(rows[3], u"  Copies: 7");
}

TEST_F(UITvImportTest, WithoutTheKeepFlagTheTicketsJobNameAndBookletAreTaken) {
    // The ticket's booklet finishing becomes the booklet choice.
    WriteTicket(Ticket("Quarterly", 1, "<finishings syntax=\"1setOf\"><value syntax=\"enum\">111</value></finishings>"));
    host.features.Support(144);
    PlayImport(IDOK);
    EXPECT_EQ(OptionValue(host.features, 410), 8039);
    EXPECT_EQ(JobName(), u"Quarterly");
    EXPECT_FALSE(host.features.Boolean(FeatureIds::kZdrvDocNameAsJobName));
    EXPECT_EQ(Copies(), 1);
    EXPECT_EQ(OptionValue(host.features, FeatureIds::kZdrvCopiesSelection), 0);
}

TEST_F(UITvImportTest, AFileThatFailsToImportShowsTheJobTicketMessageAndKeepsNothing) {
    const std::string ticket = Ticket("Quarterly", 7);
    const std::vector<std::pair<const char*, std::string>> files = {
        {"cut short", ticket.substr(0, ticket.size() / 2)},
        {"not a job ticket", "Copies=7\r\nJob name=Quarterly\r\n"}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        WriteTicket(file.second);
        PlatformResetMessageBoxes();
        host.root->lookedUp.clear();
        EventRecorder imports(host.features, {DataModelIds::EVENT_POST_IMPORT_ZPIF});
        PlayImport(0);
        EXPECT_EQ(JobName(), u"Report");
        EXPECT_EQ(Copies(), 3);
        EXPECT_TRUE(host.root->lookedUp.empty());
        EXPECT_EQ(imports.Count(DataModelIds::EVENT_POST_IMPORT_ZPIF), 1);
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, std::u16string(u"Cannot import ") + kTicket);
        EXPECT_EQ(boxes[0].text.rfind(u"The file is not a job ticket.", 0), 0u);
    }
}

}  // namespace

}  // namespace ui_tv_control_test
