// The exceptions dialog, the inserts dialog and the tabbed exceptions popup
// of tests/fixtures/pages/special-pages.txt, opened by the UI's launcher over
// the temporary collections of a populated data model and played by the
// user: the page bounds, every warning box (each captured with its dialog),
// page 0 of the inserts, the limit of 250, one validation per OK of the
// tabbed popup, and the mend: a typed range is counted, never listed, before
// the limit refuses it.
#include <gtest/gtest.h>

#include "tests/kqgui/SpecialPagesTestSupport.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "uicomponent/handlers/UIExceptionsDialog.h"
#include "uicomponent/handlers/UIExceptionsPropertySheet.h"
#include "uicomponent/handlers/UIInsertsDialog.h"
#include "datamodel/ground/FeatureIds.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinPropSheet.h"

namespace ui_exceptions_and_inserts_dialogs_test {

namespace {

using namespace kqguitest;
using namespace kqguitest::specialpages;

// The dialogs' edit boxes are looked up with GetDlgItem, and each box's control id is the id of
// the feature it edits times ten.
constexpr int kExceptionText = FeatureIds::kZdrvPrivUiExceptionsRangeString * 10;
constexpr int kInsertText = FeatureIds::kZdrvPrivUiInsertsRangeString * 10;
constexpr int kTabControl = 12320;

// Each test starts the frame, then has a scripted user work a dialog while the launcher call on
// the test's side waits for it to close. Results leave the user's lambda through captured locals
// and are compared after the launch has returned.
class UIExceptionsAndInsertsDialogsTest : public SpecialPagesTest {
protected:
    // The user types text into the box, replacing what it holds.
    static void TypeInto(HWND box, const char16_t* text) {
        // The click gives the box the focus, without which the keys pressed below would go to
        // another control.
        PlatformClick(box);
        PlatformWaitForIdle(GetParent(box), kWait);
        // Selecting from 0 to -1 marks the whole text, so the one Delete that follows empties the
        // box whatever it held. With an empty text nothing is typed afterwards and the box stays
        // blank.
        SendMessageW(box, EM_SETSEL, 0, -1);
        PlatformPressKey(box, VK_DELETE);
        if (*text != 0) PlatformType(box, text);
        PlatformWaitForIdle(GetParent(box), kWait);
    }
    // Presses OK and waits; true when the window went.
    static bool PressOK(HWND window) {
        PlatformClick(FindWindowExW(window, nullptr, u"Button", u"OK"));
        PlatformWaitForIdle(window, kWait);
        // A dialog that refuses its input is still a window after OK, so the handle itself tells
        // acceptance from refusal.
        return !IsWindow(window);
    }
    // Popup id over the collection with the request, played by the user.
    bool RunDialog(DialogId id, int collection, SpecialPageEditRequest& request, const std::function<void(HWND)>& play) {
        // The user finds the dialog by its title, so the title has to follow the id: 140 takes
        // text 40851, 142 takes 40198, 134 and 137 take 40199, and the remaining ids below 140,
        // such as 139, take 40200.
        const std::u16string title = T(id >= 140 ? (id == 140 ? 40851 : 40198) : (id == 134 || id == 137 ? 40199 : 40200));
        // As the special-pages summary does before it opens one.
        Write([&](FeatureServices&) {
            if (collection == kExceptionCol)
                Pages().InitializeTempExceptionCollectionForAddOrEdit(*request.selectedItems);
            else
                Pages().InitializeTempInsertCollectionForAddOrEdit(*request.selectedItems);
        });
        // The user has to exist before the launch below, which returns only once the dialog is
        // closed. A failed ASSERT in here leaves just this lambda, not the test.
        PlatformScriptedUser user([&] {
            HWND window = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kWait);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
            play(window);
        });
        // True when the dialog was closed by an accepted OK, false when it was cancelled; a play
        // that leaves the dialog refusing its text must therefore press Cancel itself.
        const bool confirmed = frame->launcher.launchCustomDialog(id, Collection(collection), nullptr, &request);
        EXPECT_EQ(user.Finish(), "");
        return confirmed;
    }
    // The text of the page's box tried with OK: the caption of the box it
    // shows (empty when it closed the window), captured as name.
    std::u16string Try(HWND window, int box, const char16_t* text, const char* name) {
        // The records pile up over the tries in one dialog, so only a growth in their number shows
        // that this OK raised a box. On a second try with one record already there, a count still
        // at 1 means no new warning.
        const size_t before = PlatformMessageBoxRecords().size();
        TypeInto(GetDlgItem(window, box), text);
        if (PressOK(window)) return std::u16string();
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        // Kept apart from the empty string, which means the dialog closed: here it stayed open and
        // yet said nothing.
        if (boxes.size() == before) return u"(no box)";
        EXPECT_EQ(boxes.back().owner, window) << "the window owns its warning";
        EXPECT_EQ(boxes.back().type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        CaptureState(window, name);
        return boxes.back().caption;
    }
    // The request points at the fixture's empty selection, so it must not outlive the test.
    SpecialPageEditRequest AddRequest() { return SpecialPageEditRequest{0, &none, false}; }

    SelectedSpecialPageItems none;
};

TEST_F(UIExceptionsAndInsertsDialogsTest, TheLauncherMakesTheSpecialPagesWindows) {
    Start();
    const struct {
        DialogId id;
        const char* kind;
    } rows[] = {{134, "inserts"}, {139, "inserts"}, {140, "exceptions"}, {142, "exceptions"}, {128, "plain"}};
    for (const auto& row : rows) {
        UIContainerData* definition = nullptr;
        std::unique_ptr<UIPopupDialog> popup(frame->launcher.createPopupForDialogId(row.id, Collection(kInsertCol), definition));
        // The launcher hands the definition back through the reference, and the caller has to free
        // it; the owner is set before the ASSERT so that an early return does not leak it.
        std::unique_ptr<UIContainerData> owned(definition);
        ASSERT_TRUE(popup) << row.id;
        // The casts look at the object's real class, since the launcher returns each popup as the
        // base type; what matches neither, as 128 should, counts as plain.
        const char* kind = dynamic_cast<UIInsertsDialog*>(popup.get())      ? "inserts"
                           : dynamic_cast<UIExceptionsDialog*>(popup.get()) ? "exceptions"
                                                                            : "plain";
        EXPECT_STREQ(kind, row.kind) << row.id;
    }
}

TEST_F(UIExceptionsAndInsertsDialogsTest, ExceptionPagesAreBoundedByOneTo99999WithoutARangeAndEachErrorWarns) {
    Start();
    SpecialPageEditRequest request = AddRequest();
    std::u16string small, large, format, reversed, tooLargeText;
    // One dialog serves all five tries, because a refused text leaves it open. The accepted text
    // has to come last, as it closes the window.
    const bool confirmed = RunDialog(140, kExceptionCol, request, [&](HWND dialog) {
        CaptureState(dialog, "opened");
        // 0 and 100000 lie one outside the bounds on either side, so a limit that was off by one
        // would show.
        small = Try(dialog, kExceptionText, u"0", "too-small");
        large = Try(dialog, kExceptionText, u"100000", "too-large");
        // Read straight after its try, before the next warning becomes the last box.
        tooLargeText = LastBoxText();
        format = Try(dialog, kExceptionText, u"1;2", "format");
        reversed = Try(dialog, kExceptionText, u"5-3", "reversed");
        EXPECT_EQ(Try(dialog, kExceptionText, u"2-4, 9", "applied"), u"") << "good pages close the dialog";
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(small, T(10145));
    EXPECT_EQ(large, T(10139));
    EXPECT_NE(tooLargeText.find(u"99999"), std::u16string::npos) << "the too-large box names the maximum";
    EXPECT_EQ(format, T(10141));
    EXPECT_EQ(reversed, T(10143));
    // Ranges are counted here, not pages: 2-4 is one and 9 is the other, though together they are
    // four pages.
    EXPECT_EQ(ExceptionRanges(), 2u) << "2-4 and 9, applied once";
}

TEST_F(UIExceptionsAndInsertsDialogsTest, ADeclaredPagesRangeBoundsTheExceptions) {
    SpecialPagesPrinter printer;
    printer.pagesRange = true;
    printer.pagesLower = 3;
    printer.pagesUpper = 500;
    Start(printer);
    SpecialPageEditRequest request = AddRequest();
    std::u16string large, small, tooLargeText;
    // 501 and 2 would both pass under the default bounds of 1 to 99999, so their refusal shows
    // that the printer's own range has taken over. No text is accepted, hence the Cancel and the
    // false result.
    EXPECT_FALSE(RunDialog(140, kExceptionCol, request, [&](HWND dialog) {
        large = Try(dialog, kExceptionText, u"501", "over-the-range");
        tooLargeText = LastBoxText();
        small = Try(dialog, kExceptionText, u"2", "under-the-range");
        PlatformClick(FindWindowExW(dialog, nullptr, u"Button", u"Cancel"));
    }));
    EXPECT_EQ(large, T(10139));
    EXPECT_NE(tooLargeText.find(u"500"), std::u16string::npos);
    EXPECT_EQ(small, T(10145));
    EXPECT_EQ(ExceptionRanges(), 0u);
}

TEST_F(UIExceptionsAndInsertsDialogsTest, ExceptionsBeyond250PageRangesShowTheLimitAndKeepTheFormerOnes) {
    Start();
    std::vector<PageRange> ranges;
    // Pages 1, 3, ... 499: 250 page ranges, none adjacent to another.
    for (unsigned page = 1; page < 500; page += 2) ranges.push_back(PageRange(page, page));
    // The list is filled exactly to the limit, so one more separate range is enough to pass it.
    AddExceptions(ranges);
    ASSERT_EQ(ExceptionRanges(), 250u);
    SpecialPageEditRequest request = AddRequest();
    std::u16string limit;
    EXPECT_FALSE(RunDialog(140, kExceptionCol, request, [&](HWND dialog) {
        // Page 1000 touches none of the ranges up to 499, so it cannot merge with one and would be
        // the 251st.
        limit = Try(dialog, kExceptionText, u"1000", "limit");
        PlatformClick(FindWindowExW(dialog, nullptr, u"Button", u"Cancel"));
    }));
    EXPECT_EQ(limit, T(10137));
    EXPECT_EQ(ExceptionRanges(), 250u) << "the addition was undone, and the special pages know it";
}

TEST_F(UIExceptionsAndInsertsDialogsTest, AnEmptyInsertTextWithInsertsOfBothKindsWarnsAndAppliesNothing) {
    Start();
    // Set before the dialog is launched. The empty text is then parsed and refused, unlike in the
    // next test, where inserts of one kind before the first page need no text.
    Write([](FeatureServices& s) {
        s.GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiSpecialPagesAreInsertsSameType)).SetValue(false);
    });
    SpecialPageEditRequest request = AddRequest();
    std::u16string format;
    EXPECT_FALSE(RunDialog(134, kInsertCol, request, [&](HWND dialog) {
        CaptureState(dialog, "opened");
        format = Try(dialog, kInsertText, u"", "format");
        PlatformClick(FindWindowExW(dialog, nullptr, u"Button", u"Cancel"));
    }));
    EXPECT_EQ(format, T(10141));
    EXPECT_EQ(Inserts(), 0u) << "page 0 was not applied either";
}

TEST_F(UIExceptionsAndInsertsDialogsTest, InsertsOfOneKindBeforeTheFirstPageApplyPageZeroWithoutParsing) {
    Start();
    // The stored range could not be parsed, so an OK that closes the dialog without a warning
    // proves that the text was not read. The option is set by its resource text rather than by a
    // literal, to match what the resources hold.
    Write([](FeatureServices& s) {
        s.GetBooleanFeature(Job(FeatureIds::kZdrvPrivUiSpecialPagesAreInsertsSameType)).SetValue(true);
        s.GetOptionFeature(Job(FeatureIds::kZdrvPrivUiSpecialPagesInsertOptions))
            .SetValue(TextResourceLoader::LoadStringW(10076));
        s.GetStringFeature(Job(FeatureIds::kZdrvPrivUiInsertsRangeString)).SetValue(CZString(u"not pages"));
    });
    SpecialPageEditRequest request = AddRequest();
    EXPECT_TRUE(RunDialog(134, kInsertCol, request, [&](HWND dialog) { EXPECT_TRUE(PressOK(dialog)); }));
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    ASSERT_EQ(Inserts(), 1u);
    // The count alone would not tell page 0 from another page, so the summary line is built and
    // its starting page checked.
    SpecialPagesSummaryItemList lines;
    lines.PopulateFromSpecialPages(Pages(), false, false, true);
    ASSERT_EQ(lines.GetSize(), 1u);
    EXPECT_EQ(lines.GetItemList()[0]->GetStartingPage(), 0u);
}

TEST_F(UIExceptionsAndInsertsDialogsTest, InsertsAfterPagesAreBoundedAndParsed) {
    SpecialPagesPrinter printer;
    printer.insertRange = true;
    printer.insertLower = 0;
    printer.insertUpper = 40;
    Start(printer);
    SpecialPageEditRequest request = AddRequest();
    std::u16string large;
    EXPECT_TRUE(RunDialog(134, kInsertCol, request, [&](HWND dialog) {
        // One above the declared maximum of 40, which the warning's text must name.
        large = Try(dialog, kInsertText, u"41", "too-large");
        EXPECT_NE(LastBoxText().find(u"40"), std::u16string::npos);
        EXPECT_EQ(Try(dialog, kInsertText, u"3, 5-6", "applied"), u"");
    }));
    EXPECT_EQ(large, T(10139));
    // Inserts are counted by page, unlike exceptions: 3, 5 and 6 make three, where the exceptions
    // would count two ranges.
    EXPECT_EQ(Inserts(), 3u) << "after the default option (after pages) no page 0";
}

// The mend: under a bound of the largest 32-bit count a typed range of two
// billion pages is counted from its ranges and refused at once, as the
// services would, without listing its pages.
TEST_F(UIExceptionsAndInsertsDialogsTest, AWideInsertRangeUnderALargeBoundShowsTheLimitWithoutListingItsPages) {
    // The upper bound lies above 2000000000, so the range passes the bounds check and caption
    // 10137, the limit, is expected instead of 10139, too large.
    SpecialPagesPrinter printer;
    printer.insertRange = true;
    printer.insertLower = 0;
    printer.insertUpper = INT_MAX;
    Start(printer);
    SpecialPageEditRequest request = AddRequest();
    std::u16string limit;
    EXPECT_FALSE(RunDialog(134, kInsertCol, request, [&](HWND dialog) {
        limit = Try(dialog, kInsertText, u"1-2000000000", "limit");
        PlatformClick(FindWindowExW(dialog, nullptr, u"Button", u"Cancel"));
    }));
    EXPECT_EQ(limit, T(10137));
    EXPECT_EQ(Inserts(), 0u) << "no service called";
}

TEST_F(UIExceptionsAndInsertsDialogsTest, InsertPagesAreCountedBeforeTheyAreListed) {
    // CollectInsertPages is called directly, with no dialog and no owner window; the records are
    // cleared so that exactly one box can be expected after the first call.
    PlatformResetMessageBoxes();
    // The 77 is a marker: a refused call must leave the caller's list as it was.
    std::vector<unsigned> pages{77};
    // A bound beyond the data model's ranges: 4,000,000,000.
    EXPECT_FALSE(UIInsertsDialog::CollectInsertPages(nullptr, CZString(u"1-2000000000"), true, false, 0, 4000000000u, pages));
    EXPECT_EQ(pages, (std::vector<unsigned>{77})) << "nothing listed";
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxRecords().back().caption, T(10137));
    // An accepted call replaces the list: with the marker kept there would be 251 entries. The
    // third argument is false here, which puts page 0 in front of the typed pages.
    EXPECT_TRUE(UIInsertsDialog::CollectInsertPages(nullptr, CZString(u"1-249"), false, false, 0, 99999, pages));
    EXPECT_EQ(pages.size(), 250u) << "page 0 and 249 pages: within the limit";
    EXPECT_EQ(pages.front(), 0u);
    // Page 0 and 250 typed pages make 251, one over the limit.
    EXPECT_FALSE(UIInsertsDialog::CollectInsertPages(nullptr, CZString(u"1-250"), false, false, 0, 99999, pages))
        << "page 0 counts";
    EXPECT_EQ(PlatformMessageBoxRecords().back().caption, T(10137));
    // The fourth argument is true, so page 0 is the whole result and a text that would fail to
    // parse does no harm.
    EXPECT_TRUE(UIInsertsDialog::CollectInsertPages(nullptr, CZString(u"x"), true, true, 0, 99999, pages));
    EXPECT_EQ(pages, (std::vector<unsigned>{0})) << "page 0 alone, the text unread";
    EXPECT_FALSE(UIInsertsDialog::CollectInsertPages(nullptr, CZString(u"2-"), true, false, 0, 99999, pages))
        << "no open end for inserts";
    EXPECT_EQ(PlatformMessageBoxRecords().back().caption, T(10141));
}

TEST_F(UIExceptionsAndInsertsDialogsTest, TheTabbedPopupValidatesOnceForItsPagesAndCallsTheServicesOnce) {
    Start(SpecialPagesPrinter{ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp});
    SpecialPageEditRequest request = AddRequest();
    // The sheet is launched without RunDialog, so the temporary collection has to be prepared here
    // first.
    Write([&](FeatureServices&) { Pages().InitializeTempExceptionCollectionForAddOrEdit(none); });
    std::u16string format;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, nullptr, T(40851).c_str(), -1, kWait);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(sheet, kWait));
        // Taken while the first page is in front. GetDlgItem searches direct children only, so the
        // page's own handle is needed to reach its text box, while the tab control and OK are
        // found on the sheet.
        HWND first = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        CaptureState(sheet, "pages");
        // A property sheet normally creates a page when it is first shown, so visiting the second
        // tab gives OK two pages to deal with.
        PlatformChooseItem(GetDlgItem(sheet, kTabControl), 1);
        PlatformWaitForIdle(sheet, kWait);
        CaptureState(sheet, "image-quality");
        // Back to the first page, whose box must be in front to be clicked and typed into.
        PlatformChooseItem(GetDlgItem(sheet, kTabControl), 0);
        PlatformWaitForIdle(sheet, kWait);
        TypeInto(GetDlgItem(first, kExceptionText), u"x");
        PlatformClick(GetDlgItem(sheet, IDOK));
        PlatformWaitForIdle(sheet, kWait);
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        format = boxes.empty() ? u"" : boxes.back().caption;
        EXPECT_EQ(boxes.size(), 1u) << "one box for both pages";
        // An ASSERT, since the typing that follows would otherwise go to a window that no longer
        // exists.
        ASSERT_TRUE(IsWindow(sheet)) << "a failed validation keeps the sheet";
        TypeInto(GetDlgItem(first, kExceptionText), u"2-4");
        PlatformClick(GetDlgItem(sheet, IDOK));
        PlatformWaitForIdle(sheet, kWait);
    });
    EXPECT_TRUE(frame->launcher.launchPropertySheet(28, Collection(kExceptionCol), nullptr, &request));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(format, T(10141));
    EXPECT_EQ(ExceptionRanges(), 1u) << "applied once although both pages were applied";
    // The second page's apply must not have added an exception of its own beside the one holding
    // 2-4.
    EXPECT_EQ(Pages().GetExceptions().GetSize(), 1u);
}

}  // namespace

}  // namespace ui_exceptions_and_inserts_dialogs_test
