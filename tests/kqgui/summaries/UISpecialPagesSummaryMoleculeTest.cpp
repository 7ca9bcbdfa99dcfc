// The special-pages summary molecule (type 45) on popup 1 of
// tests/fixtures/pages/special-pages.txt, over a data model populated from a
// test printer and the UI sources, played by the user: its rows, the
// buttons' dialogs and services, the selection it keeps across rebuilds, the
// state features, and an action a service throws out of.
#include <gtest/gtest.h>

#include "tests/kqgui/SpecialPagesTestSupport.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "datamodel/ground/FeatureIds.h"
#include "uicomponent/summaries/UISpecialPagesSummaryMolecule.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListView.h"

namespace ui_special_pages_summary_molecule_test {

namespace {

using namespace kqguitest;
using namespace kqguitest::specialpages;

// Throws from its notifications while armed: a special-pages service that
// fails in the middle of its change.
class ThrowingObserver : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override {
        // Throwing out of the notification fails the service from inside, after it has begun to
        // change features. Unarmed, the observer does nothing, so it can stay registered while a
        // test prepares its data.
        if (armed) ZLR_THROW(ExceptionApplicationFailure, u"a service failing on purpose");
    }
    // Tests switch this inside OnUI, so that it does not change while a notification is being
    // handled there.
    bool armed = false;
};

// Fixture that shows popup 1 and plays a user on it. A test calls Start, adds special pages, and
// passes ShowPage a script that clicks and then reads rows, selection and state features. summary
// and page_ are meant for use inside that script; what has to be checked afterwards is copied into
// locals or read from the data model.
class UISpecialPagesSummaryMoleculeTest : public SpecialPagesTest {
protected:
    // Popup 1, the page, until play returns; then it is confirmed.
    void ShowPage(const std::function<void(HWND)>& play) {
        // This instance gives access to the last molecule of its first column, whose behaviour
        // takes the hook. It is held until ShowPage ends.
        std::unique_ptr<UIContainerData> page = root.UIRecordRoot::makePopup(1);
        ASSERT_TRUE(page);
        // Runs while the page initializes and picks the summary molecule out of the container, so
        // the pointer is set before the script uses it.
        FrameBehaviourOf(*page->getColumns().at(0)->getMolecules().back()).onInitialize = [this](FrameMolecule& frameMolecule) {
            for (UIMolecule* molecule : frameMolecule.container()->getMolecules()) {
                if (auto* found = dynamic_cast<UISpecialPagesSummaryMolecule*>(molecule)) summary = found;
            }
        };
        // The user has to exist before launchDialog is called, because that call returns when the
        // page closes and the script is what closes it.
        PlatformScriptedUser user(
            [&] {
                HWND window = PlatformWaitForWindow(nullptr, u"#32770", u"Special pages", -1, kWait);
                ASSERT_NE(window, nullptr);
                ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
                // Stored before play runs, since OnUI, Button, Click and CancelDialog all work on
                // this window.
                page_ = window;
                play(window);
                // Posted instead of sent, so the script can end without waiting for the page to
                // close.
                PostMessageW(window, WM_COMMAND, IDOK, 0);
            },
            15000);
        // The OK posted by the script is what makes the launcher return true.
        EXPECT_TRUE(frame->launcher.launchDialog(1, S().GetFeatures(), nullptr, false));
        // Finish returns the script's failure as text, so an empty string means that it ran
        // through.
        EXPECT_EQ(user.Finish(), "");
        // The molecule goes with the closed page, so the pointer is cleared and no later step can
        // use it by mistake.
        summary = nullptr;
    }
    // The script does not run on the page's own thread; work on the list control and the features
    // goes through here.
    void OnUI(const std::function<void()>& work) { FrameMolecule::OnUIThread(page_, work); }
    HWND List() { return summary->getListView()->getHwnd(); }
    // Searches the page's direct children by exact caption and gives null when there is no such
    // button.
    HWND Button(const char16_t* caption) { return FindWindowExW(page_, nullptr, u"Button", caption); }
    // Waits until the page is idle, so that the rebuilt list and the state features can be read on
    // the next line.
    void Click(const char16_t* caption) {
        PlatformClick(Button(caption));
        PlatformWaitForIdle(page_, kWait);
    }
    // Rows as "pages|kind|description", read on the UI thread.
    std::vector<std::u16string> Rows() {
        std::vector<std::u16string> rows;
        OnUI([&] {
            UIListViewControl& list = *summary->getListView();
            for (int row = 0; row < list.getItemCount(); ++row) {
                std::u16string line;
                for (int column = 0; column < 3; ++column) {
                    CZString cell;
                    // Cells are read with a limit of 512 characters.
                    list.getRowData(row, column, cell, 512);
                    // Separators go before columns 1 and 2, so an empty cell still leaves its bar
                    // and the columns stay recognizable.
                    if (column) line += u"|";
                    line += cell.c_str();
                }
                rows.push_back(line);
            }
        });
        return rows;
    }
    std::vector<int> Selected() {
        std::vector<int> rows;
        OnUI([&] {
            UIListViewControl& list = *summary->getListView();
            // getSelection gives the next selected row from the given one on, and a negative
            // number at the end. With rows 0 and 2 selected, the calls use 0, 1 and 3 and collect
            // 0 and 2. Passing row instead of row + 1 would find the same row forever.
            for (int row = list.getSelection(0); row >= 0; row = list.getSelection(row + 1)) rows.push_back(row);
        });
        return rows;
    }
    void Select(std::initializer_list<int> rows) {
        OnUI([&] {
            UIListViewControl& list = *summary->getListView();
            // Cleared first, because selecting a row adds to the selection; afterwards exactly the
            // given rows are selected.
            list.clearSelection();
            for (int row : rows) list.selectItem(row);
        });
    }
    template <class Read>
    auto OnUIRead(Read read) {
        // The result needs a default value, since the lambda fills it by reference while the work
        // runs on the other thread. It is returned once OnUI is back.
        decltype(read()) value{};
        OnUI([&] { value = read(); });
        return value;
    }
    int IntegerOnUI(int feature) { return OnUIRead([&] { return Integer(feature); }); }
    bool BooleanOnUI(int feature) { return OnUIRead([&] { return Boolean(feature); }); }
    // No different covers: the printer's option list without "cover-both-different".
    void WithoutDifferentCovers() {
        // Changes the model that Start set up, so call it after Start and before ShowPage. A
        // further Start brings the full option list back.
        rig->Model().GetCapabilitiesRef().SetSupportedValues(
            Job(FeatureIds::kZdrvCoverOptions),
            {V(ValueIds::kZdrvCoverOptions_CoverNone), V(ValueIds::kZdrvCoverOptions_CoverFrontOnly),
             V(ValueIds::kZdrvCoverOptions_CoverBackOnly), V(ValueIds::kZdrvCoverOptions_CoverBothSame)},
            false);
    }
    // A dialog the page opened, cancelled by the user; false when none came.
    bool CancelDialog(const std::u16string& title, const std::function<void(HWND)>& look = nullptr) {
        HWND dialog = PlatformWaitForWindow(nullptr, nullptr, title.c_str(), -1, kWait);
        if (dialog == nullptr) return false;
        PlatformWaitForIdle(dialog, kWait);
        // The check runs while the dialog is still open, so it can look at child windows and at
        // features that describe the edit in progress.
        if (look) look(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        // Waits for the page as well: the button's action goes on after its dialog closes, and the
        // list is settled only after that.
        PlatformWaitForIdle(page_, kWait);
        return true;
    }

    UISpecialPagesSummaryMolecule* summary = nullptr;
    HWND page_ = nullptr;
};

TEST_F(UISpecialPagesSummaryMoleculeTest, TheFactoryMakesItForType45) {
    // Compares the address of the create function, so no molecule has to be built.
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(45)->creator, &UISpecialPagesSummaryMolecule::Create);
}

TEST_F(UISpecialPagesSummaryMoleculeTest, RowsShowThePagesTheKindAndWhatEachSpecialPageChanges) {
    Start();
    // The same cover for both sides gives two rows, one at the top and one at the bottom of the
    // list.
    SetCovers(ValueIds::kZdrvCoverOptions_CoverBothSame);
    AddExceptions({PageRange(2, 3)});
    // Position 0 is an insert before the first page, 5 one after page 5.
    AddInserts({0, 5});
    std::vector<std::u16string> rows;
    ShowPage([&](HWND page) {
        // Copied out of the script, because the comparison is made after the page has closed.
        rows = Rows();
        CaptureState(page, "covers-inserts-exceptions");
        // Five rows: two covers, two inserts and one exception.
        EXPECT_EQ(IntegerOnUI(FeatureIds::kZdrvPrivUiSpecialPagesItemCount), 5);
        EXPECT_EQ(IntegerOnUI(FeatureIds::kZdrvPrivUiSpecialPagesInsertItemCount), 2);
        EXPECT_EQ(IntegerOnUI(FeatureIds::kZdrvPrivUiSpecialPagesExceptionItemCount), 1);
        EXPECT_EQ(IntegerOnUI(FeatureIds::kZdrvPrivUiSpecialPagesSelectionCount), 1) << "the first row is selected";
        EXPECT_TRUE(IsWindowEnabled(List()));
    });
    // The rows must follow the order of the printed document: front cover, insert at the start,
    // exception on 2-3, insert after 5, back cover. They were added in another order, exceptions
    // before inserts.
    const std::u16string cover = T(10160), insert = T(10075), exception = T(10074), count = T(10078) + u" [1]";
    // Covers of the default type, which the family names through the summary entry.
    EXPECT_EQ(rows, (std::vector<std::u16string>{T(10072) + u"|" + cover + u"|Unprinted",
                                                 T(10076) + u"|" + insert + u"|" + count,
                                                 u"2-3|" + exception + u"|Two-sided", u"5|" + insert + u"|" + count,
                                                 T(10073) + u"|" + cover + u"|Unprinted"}));
}

TEST_F(UISpecialPagesSummaryMoleculeTest, WithoutTheJobTicketShowingThePageDeletesEverySpecialPage) {
    SpecialPagesPrinter printer;
    // Without the job ticket the special pages cannot stay, although they are added to the model
    // below.
    printer.ticket = false;
    Start(printer);
    AddExceptions({PageRange(1, 2)});
    AddInserts({3});
    ShowPage([&](HWND) {
        EXPECT_TRUE(Rows().empty());
        EXPECT_FALSE(IsWindowEnabled(List())) << "no rows: the list is disabled";
        EXPECT_EQ(IntegerOnUI(FeatureIds::kZdrvPrivUiSpecialPagesItemCount), 0);
    });
    // Read from the model after the page has closed: the special pages themselves are gone, not
    // just their rows.
    EXPECT_EQ(ExceptionRanges(), 0u);
    EXPECT_EQ(Inserts(), 0u);
}

TEST_F(UISpecialPagesSummaryMoleculeTest, MovingAnInsertMovesTheSelectionAndARowPastTheEndSelectsTheLast) {
    Start();
    // All three inserts are at the same position, so they can change places with one another and
    // the pages column stays the same.
    AddInserts({3, 3, 3});
    ShowPage([&](HWND) {
        ASSERT_EQ(Rows().size(), 3u);
        PlatformChooseItem(List(), 1);
        PlatformWaitForIdle(page_, kWait);
        EXPECT_EQ(Selected(), std::vector<int>{1});
        EXPECT_TRUE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesMoveUpEnabled));
        // The selection follows the moved insert: Up takes it from row 1 to row 0, and Down brings
        // it back to row 1.
        Click(u"Up");
        EXPECT_EQ(Selected(), std::vector<int>{0}) << "the row above";
        EXPECT_TRUE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled));
        Click(u"Down");
        EXPECT_EQ(Selected(), std::vector<int>{1}) << "the row below";
        PlatformChooseItem(List(), 2);
        PlatformWaitForIdle(page_, kWait);
        OnUI([&] {
            // Called with row 2 selected, so that this is the row the list tries to select again
            // after the deletion.
            summary->getSelectedItems(true);
            // One insert fewer, deleted elsewhere: the remembered row is past the end.
            SpecialPagesSummaryItemList lines;
            // Builds a list of items straight from the special pages, which lets the test delete
            // the first insert without touching the page's own selection.
            lines.PopulateFromSpecialPages(Pages(), false, false, true);
            SelectedSpecialPageItems first;
            first.AddSelectedItem(*lines.GetItemList()[0]);
            Write([&](FeatureServices&) { Pages().DeleteItems(first); });
        });
        EXPECT_EQ(Rows().size(), 2u);
        // Row 2 no longer exists among two rows, so the selection falls back to row 1.
        EXPECT_EQ(Selected(), std::vector<int>{1}) << "the last row";
    });
}

TEST_F(UISpecialPagesSummaryMoleculeTest, AddingACoverOpensTheDialogTheCoverOptionsAndTheFamilyCallFor) {
    Start();
    // With different covers unavailable, the simpler cover dialog is the one expected.
    WithoutDifferentCovers();
    bool opened = false;
    ShowPage([&](HWND) {
        Click(u"Covers...");
        opened = CancelDialog(u"Cover 128");
    });
    EXPECT_TRUE(opened) << "cover-none without different covers keeps 128";

    Start();  // Caldris, with different covers
    ShowPage([&](HWND) {
        // Posted, so the script goes on while the button's dialog is open and can find and cancel
        // it.
        PostMessageW(Button(u"Covers..."), BM_CLICK, 0, 0);
        opened = CancelDialog(u"Cover 249");
    });
    EXPECT_TRUE(opened);
    // Same printer as in the step before; the changed cover option alone leads to another dialog.
    SetCovers(ValueIds::kZdrvCoverOptions_CoverFrontOnly);
    ShowPage([&](HWND) {
        PostMessageW(Button(u"Covers..."), BM_CLICK, 0, 0);
        opened = CancelDialog(u"Cover 250");
    });
    EXPECT_TRUE(opened);
}

TEST_F(UISpecialPagesSummaryMoleculeTest, DeletingTheFrontCoverAlsoDeletesTheBackCoverWithoutDifferentCovers) {
    Start();
    WithoutDifferentCovers();
    SetCovers(ValueIds::kZdrvCoverOptions_CoverBothSame);
    ShowPage([&](HWND) {
        ASSERT_EQ(Rows().size(), 2u);
        // Just the front cover is selected, yet both rows must be gone after the delete.
        PlatformChooseItem(List(), 0);
        PlatformWaitForIdle(page_, kWait);
        Click(u"Delete");
        EXPECT_TRUE(Rows().empty());
        EXPECT_FALSE(IsWindowEnabled(List()));
        EXPECT_EQ(IntegerOnUI(FeatureIds::kZdrvPrivUiSpecialPagesItemCount), 0);
    });
    // Also checked in the covers themselves, since an empty list alone would not prove that the
    // back cover was removed.
    EXPECT_FALSE(Pages().GetCovers().IsABackCover(true));
}

TEST_F(UISpecialPagesSummaryMoleculeTest, EditingTwoExceptionsOnAProductionPrinterOpensTheMultiEditSheet) {
    Start(SpecialPagesPrinter{ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp});
    AddExceptions({PageRange(2, 2), PageRange(5, 5)});
    // These start with the opposite of the expected values, so a dialog that did not open cannot
    // pass the test.
    bool multiEdit = false, withExample = true, opened = false;
    ShowPage([&](HWND) {
        Select({0, 1});
        EXPECT_EQ(IntegerOnUI(FeatureIds::kZdrvPrivUiSpecialPagesSelectionCount), 2);
        PostMessageW(Button(u"Edit..."), BM_CLICK, 0, 0);
        opened = CancelDialog(T(40198), [&](HWND sheet) {
            EXPECT_NE(GetDlgItem(sheet, 12320), nullptr) << "a tabbed popup";
            // FindWindowExW looks at direct children only, and the controls sit on the tab's page,
            // so the window of the current tab is fetched from the sheet first.
            HWND first = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            withExample = FindWindowExW(first, nullptr, nullptr, T(40417).c_str()) != nullptr;
            // Read with the sheet still open, as the flag describes the edit that is running.
            OnUI([&] { multiEdit = Boolean(FeatureIds::kZdrvPrivUiSpecialPagesIsMultiEdit); });
        });
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(multiEdit);
    EXPECT_FALSE(withExample) << "tabbed popup 30, not 29";
}

TEST_F(UISpecialPagesSummaryMoleculeTest, EditingInsertsAtTheStartAndAfterAPageMixesTheirKinds) {
    Start();
    // Gives two rows of different kinds, one insert at the start and one after page 3.
    AddInserts({0, 3});
    bool sameType = true, opened = false;
    std::u16string option;
    ShowPage([&](HWND) {
        Select({0, 1});
        PostMessageW(Button(u"Edit..."), BM_CLICK, 0, 0);
        opened = CancelDialog(T(40200), [&](HWND dialog) {
            // The label with text 40417 tells the dialogs apart: this one must come without it.
            EXPECT_EQ(FindWindowExW(dialog, nullptr, nullptr, T(40417).c_str()), nullptr) << "dialog 139";
            OnUI([&] {
                sameType = Boolean(FeatureIds::kZdrvPrivUiSpecialPagesAreInsertsSameType);
                option = S().GetOptionFeature(Job(FeatureIds::kZdrvPrivUiSpecialPagesInsertOptions))
                             .GetValue()
                             .GetValueName()
                             .c_str();
            });
        });
    });
    EXPECT_TRUE(opened);
    EXPECT_FALSE(sameType);
    // With mixed kinds the option shows text 10076, the one that the start insert has in its pages
    // column.
    EXPECT_EQ(option, T(10076));
}

TEST_F(UISpecialPagesSummaryMoleculeTest, AddingAnExceptionThroughItsDialogRefreshesTheListOnce) {
    Start();
    ShowPage([&](HWND) {
        PostMessageW(Button(u"Exceptions..."), BM_CLICK, 0, 0);
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", T(40851).c_str(), -1, kWait);
        ASSERT_NE(dialog, nullptr);
        PlatformWaitForIdle(dialog, kWait);
        // In this dialog a control's id is its feature's number times ten, so feature n is edited
        // in control 10 * n.
        HWND box = GetDlgItem(dialog, FeatureIds::kZdrvPrivUiExceptionsRangeString * 10);
        // The click puts the focus in the box, which the typing needs.
        PlatformClick(box);
        PlatformType(box, u"4-6");
        PlatformClick(FindWindowExW(dialog, nullptr, u"Button", u"OK"));
        PlatformWaitForIdle(page_, kWait);
        const std::vector<std::u16string> rows = Rows();
        ASSERT_EQ(rows.size(), 1u);
        // Takes the pages cell with its separator, so "4-60" would not match; the description is
        // left open.
        EXPECT_EQ(rows[0].substr(0, 4), u"4-6|");
        EXPECT_TRUE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled));
    });
    // The range typed by the user has to arrive in the model as one exception, not just as a row.
    EXPECT_EQ(ExceptionRanges(), 1u);
}

TEST_F(UISpecialPagesSummaryMoleculeTest, UndoTakesBackTheLastChangeAndResetsItsFlag) {
    Start();
    AddExceptions({PageRange(4, 4)});
    ShowPage([&](HWND) {
        PlatformChooseItem(List(), 0);
        PlatformWaitForIdle(page_, kWait);
        // The one row is selected first, since Delete works on the selection.
        Click(u"Delete");
        EXPECT_TRUE(Rows().empty());
        EXPECT_TRUE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled));
        Click(u"Undo");
        EXPECT_EQ(Rows().size(), 1u);
        // One step can be taken back. Once it is used, the button's flag has to drop, or the page
        // would offer an undo with nothing behind it.
        EXPECT_FALSE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled));
    });
    EXPECT_EQ(ExceptionRanges(), 1u);
}

TEST_F(UISpecialPagesSummaryMoleculeTest, ADoubleClickOnlySelects) {
    Start();
    AddExceptions({PageRange(2, 2), PageRange(6, 6)});
    // Starts as true, so the test fails if the script stops before it has looked for a dialog.
    bool dialog = true;
    ShowPage([&](HWND) {
        RECT cell{};
        OnUI([&] { summary->getListView()->getItemRect(1, cell, false); });
        // The centre of the cell in row 1: edges at 10 and 110 would give 60.
        const POINT middle{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        PlatformDoubleClick(List(), &middle);
        PlatformWaitForIdle(page_, kWait);
        // A short wait on purpose: no window is expected, so the full time passes in a good run.
        dialog = PlatformWaitForWindow(nullptr, nullptr, T(40198).c_str(), -1, 300) != nullptr;
        EXPECT_EQ(Selected(), std::vector<int>{1});
    });
    EXPECT_FALSE(dialog) << "no dialog: editing goes through the edit button";
}

TEST_F(UISpecialPagesSummaryMoleculeTest, ASelectionChangeRewritesTheStateWithoutARebuild) {
    Start();
    AddInserts({3, 3, 3});
    AddExceptions({PageRange(8, 8)});
    ShowPage([&](HWND) {
        ASSERT_EQ(Rows().size(), 4u);
        // The marker is written to the list control and not to the data, so a rebuild from the
        // special pages would wipe it out. It serves at the end to show that none took place.
        OnUI([&] { summary->getListView()->changeRowData(3, 2, CZString(u"marker")); });
        // Row 0 is selected when the page opens. It is the first of three inserts at the same
        // position, so it can move down but not up.
        EXPECT_FALSE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesMoveUpEnabled)) << "the first insert";
        EXPECT_TRUE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesMoveDownEnabled));
        PlatformChooseItem(List(), 1);
        PlatformWaitForIdle(page_, kWait);
        EXPECT_EQ(Selected(), std::vector<int>{1});
        EXPECT_TRUE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesMoveUpEnabled)) << "by the mouse";
        PlatformChooseItem(List(), 3);
        // Row 3 is the exception on page 8.
        PlatformWaitForIdle(page_, kWait);
        EXPECT_EQ(Selected(), std::vector<int>{3});
        EXPECT_FALSE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesMoveUpEnabled)) << "an exception moves nowhere";
        EXPECT_EQ(IntegerOnUI(FeatureIds::kZdrvPrivUiSpecialPagesSelectionCount), 1);
        // Several rows, as the list's own selection changes them.
        Select({2, 3});
        EXPECT_EQ(IntegerOnUI(FeatureIds::kZdrvPrivUiSpecialPagesSelectionCount), 2);
        EXPECT_FALSE(BooleanOnUI(FeatureIds::kZdrvPrivUiSpecialPagesEditEnabled)) << "an insert and an exception";
        const std::u16string last = Rows()[3];
        // "marker" has six letters, and the description is the last column, so the end of the line
        // is enough to check.
        EXPECT_EQ(last.substr(last.size() - 6), u"marker") << "the list was not rebuilt";
    });
}

TEST_F(UISpecialPagesSummaryMoleculeTest, AnActionAServiceThrowsOutOfIsUndoneAndTheListRefreshesAgain) {
    Start();
    AddExceptions({PageRange(3, 3)});
    ThrowingObserver failing;
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    const FeatureChangeId changed(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
    // Watches both the list of exceptions and its inner collection, so that a delete as well as an
    // add runs into the throw.
    for (int watched : std::initializer_list<int>{FeatureIds::kPageOverrides, int(kExceptionCol)})
        S().RegisterObserver(failing, current, Job(watched), changed, 26030);
    size_t shownBefore = 0, shownAfterDelete = 0, shownAfterAdd = 0;
    bool dialogOpened = false;
    ShowPage([&](HWND) {
        PlatformChooseItem(List(), 0);
        PlatformWaitForIdle(page_, kWait);
        // The records add up over the test, so the checks compare counts before and after a step
        // instead of using fixed numbers.
        shownBefore = PlatformMessageBoxRecords().size();
        OnUI([&] { failing.armed = true; });
        Click(u"Delete");
        // Disarmed before anything else happens, so the checks and later changes run without the
        // failure.
        OnUI([&] { failing.armed = false; });
        shownAfterDelete = PlatformMessageBoxRecords().size();
        // The service threw after it had started to delete, so the one remaining range shows that
        // the change was rolled back.
        EXPECT_EQ(OnUIRead([&] { return ExceptionRanges(); }), 1u) << "the deletion was undone";
        EXPECT_EQ(Rows().size(), 1u);
        // Adding holds refreshing while its dialog would run: a failure
        // before the dialog lets it go again.
        OnUI([&] { failing.armed = true; });
        // Here the failure comes before the dialog would open, so a plain click is enough and
        // CancelDialog is expected to find nothing.
        Click(u"Exceptions...");
        dialogOpened = CancelDialog(T(40851));
        OnUI([&] { failing.armed = false; });
        shownAfterAdd = PlatformMessageBoxRecords().size();
        EXPECT_TRUE(OnUIRead([&] { return summary->isRefreshAllowed(); }));
        // An exception added from outside the page must appear by itself. If the failed action had
        // left refreshing blocked, the list would stay at one row.
        OnUI([&] { AddExceptions({PageRange(8, 8)}); });
        EXPECT_EQ(Rows().size(), 2u) << "the list follows the special pages again";
    });
    EXPECT_EQ(shownAfterDelete, shownBefore + 1) << "the exception went on to the page, which showed it";
    EXPECT_FALSE(dialogOpened);
    // Exactly one more message: the failed add is reported once, like the failed delete.
    EXPECT_EQ(shownAfterAdd, shownAfterDelete + 1);
    // The observer is a local of this test, so it has to be taken off before it is destroyed, with
    // the same arguments it was registered with.
    for (int watched : std::initializer_list<int>{FeatureIds::kPageOverrides, int(kExceptionCol)})
        S().UnregisterObserver(failing, current, Job(watched), changed, 26030);
}

}  // namespace

}  // namespace ui_special_pages_summary_molecule_test
