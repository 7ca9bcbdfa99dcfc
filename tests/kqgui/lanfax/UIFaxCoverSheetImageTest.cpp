// The cover-sheet preview on popup 2 of tests/fixtures/pages/lanfax.txt: the
// page and its bitmap by paper, the fit into the control, the blocks drawn
// from the cover-sheet features, and the page record handed out at each
// paint for the watermark.
#include <gtest/gtest.h>

#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"
#include "tests/kqgui/lanfax/LanFaxTestSupport.h"
#include "uicomponent/lanfax/UIFaxCoverSheetImageControl.h"
#include "uicomponent/lanfax/UIFaxCoverSheetImageMolecule.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace ui_fax_cover_sheet_image_test {

namespace {

using namespace lanfaxtest;
using namespace DataModelIds;

const char16_t kCaption[] = u"Notes";
using Control = UIFaxCoverSheetImageControl;

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

FeatureIdWithContext Sheet(std::initializer_list<int> path) { return UIRuleRig::Path(path); }

// The values Fill writes for one sheet. The defaults show both the sender and the recipient block
// on letter paper, and voice stays empty so that a test can check that no voice line is drawn.
// Tests change single members and leave the rest alone.
struct Sheet_ {
    int recipientInfo = 8360;
    int senderInfo = 8370;
    int paper = 6430;
    std::u16string name = u"Sam Sender", organization = u"Zelor", email = u"sam@example.test", voice = u"",
                   fax = u"555 0900", notes = u"Call back.", custom = u"";
};

// All features go in through one Write on the rig. The tests call this before rig.Run, so the
// popup finds the whole sheet in place when it opens.
void Fill(LanFaxRig& rig, const Sheet_& sheet) {
    rig.rig.Write([&](FeatureServices& s) {
        const auto option = [&](std::initializer_list<int> path, int value) {
            s.GetOptionFeature(Sheet(path)).SetValue(ValueId(static_cast<tagValueEnum>(value)), true, false);
        };
        const auto text = [&](int member, const std::u16string& value) {
            s.GetStringFeature(Sheet({FeatureIds::kFaxOutCol, 363, member})).SetValue(CZString(value.c_str()));
        };
        option({FeatureIds::kFaxOutCol, 334}, 8211);
        option({FeatureIds::kFaxOutCol, 335}, sheet.recipientInfo);
        option({FeatureIds::kFaxOutCol, 336}, sheet.senderInfo);
        option({FeatureIds::kFaxOutCol, 363, 374}, sheet.paper);
        text(366, sheet.name);
        text(367, sheet.organization);
        text(370, sheet.email);
        text(368, sheet.voice);
        text(369, sheet.fax);
        text(371, sheet.notes);
        text(364, sheet.custom);
    });
}

// Gives null when the popup has no such molecule. The callers go through OnUIThread, since the
// control belongs to the popup's thread.
Control* ControlOf(LanFaxRig& rig) {
    auto* molecule = rig.MoleculeIn<UIFaxCoverSheetImageMolecule>(kCoverSheetPopup);
    return molecule != nullptr ? molecule->getControl() : nullptr;
}

// Paints the control now and reads what it drew.
std::vector<std::string> Painted(LanFaxRig& rig, HWND popup, SIZE* bitmap = nullptr, int* paper = nullptr) {
    std::vector<std::string> texts;
    // The lambda fills the caller's variables by reference, so the results count only once
    // OnUIThread has come back.
    LanFaxRig::OnUIThread(popup, [&] {
        Control* control = ControlOf(rig);
        // A failed assertion leaves the lambda only; Painted then returns an empty list and the
        // output arguments keep their old values.
        ASSERT_NE(control, nullptr);
        // RDW_UPDATENOW makes the paint happen before RedrawWindow returns. Without it the getters
        // below could still report an earlier paint.
        RedrawWindow(control->getHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        for (const CZString& text : control->getDrawnTexts()) texts.push_back(N(text));
        if (bitmap != nullptr) *bitmap = control->getOffscreenSize();
        if (paper != nullptr) *paper = control->getPaperSize();
    });
    return texts;
}

std::u16string Lines(int count) {
    std::u16string lines;
    for (int i = 0; i < count; ++i) lines += u"line\n";
    return lines;
}

// Compares whole entries: "To" is found only as a text of its own, not inside a longer one.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST(UIFaxCoverSheetImageTest, ThePageAndItsBitmapFollowThePaper) {
    // Letter is 8.5 by 11 inches, at 96 dpi 816 by 1056. A4 is 210 by 297 mm, which gives 793.7 by
    // 1122.5; the fractions are cut off, not rounded.
    EXPECT_EQ(Control::PageRect(96, Control::kLetter).right, 816);
    EXPECT_EQ(Control::PageRect(96, Control::kLetter).bottom, 1056);
    EXPECT_EQ(Control::PageRect(96, Control::kA4).right, 793);
    EXPECT_EQ(Control::PageRect(96, Control::kA4).bottom, 1122);
    // The bitmap is 20 pixels wider and higher than the page: 816 + 20 = 836 and 1056 + 20 = 1076
    // for letter, 793 + 20 = 813 and 1122 + 20 = 1142 for A4. In the last row 5001 is written, and
    // the A4-first printer makes the control show 6436.
    const struct {
        const char* name;
        int paper;
        bool a4First;
        SIZE bitmap;
        int shown;
    } rows[] = {
        {"letter", 6430, false, {836, 1076}, 6430},
        {"A4", 6436, false, {813, 1142}, 6436},
        {"no value: the feature's default", 5001, true, {813, 1142}, 6436},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxPrinter printer;
        // Has to be set before the rig is built, which takes the printer in its constructor.
        printer.coverSheetA4First = row.a4First;
        LanFaxRig rig(printer);
        Sheet_ sheet;
        sheet.paper = row.paper;
        Fill(rig, sheet);
        rig.Run(kCoverSheetPopup, kCaption, [&](HWND popup) {
            SIZE bitmap{};
            int paper = 0;
            Painted(rig, popup, &bitmap, &paper);
            EXPECT_EQ(paper, row.shown);
            EXPECT_EQ(bitmap.cx, row.bitmap.cx);
            EXPECT_EQ(bitmap.cy, row.bitmap.cy);
            if (row.paper != 5001) kqguitest::CaptureState(popup, row.name);
            // No paper value at the control counts as letter.
            LanFaxRig::OnUIThread(popup, [&] {
                // This goes to the control directly, past the feature and its default, so 5001
                // ends as letter even in the row that was just painted as A4. It comes last
                // because it changes the control's paper.
                ControlOf(rig)->setMediaSize(5001);
                EXPECT_EQ(ControlOf(rig)->getPaperSize(), Control::kLetter);
            });
        });
    }
}

TEST(UIFaxCoverSheetImageTest, TheFitKeepsTheWidthAndTakesTheDifferenceOfTheProportions) {
    const RECT page = Control::PageRect(96, Control::kLetter);
    // The area's proportion is 200 / 280 = 0.714, the page's 816 / 1056 = 0.773. The height
    // shrinks by their difference of 0.058: 280 * 0.942 = 263.6, cut to 263. Dividing the width by
    // the page's proportion would give 258 instead.
    const RECT tall = Control::FitToPage(RECT{0, 0, 200, 280}, page);
    EXPECT_EQ(tall.right, 200);
    EXPECT_EQ(tall.bottom, 263);
    // An area wider than the page keeps its height and loses width. The difference is 1.429 -
    // 0.773 = 0.656, so 400 * 0.344 = 137 remain, and the left edge of 10 is added after the cut:
    // 147.
    const RECT wide = Control::FitToPage(RECT{10, 10, 410, 290}, page);
    EXPECT_EQ(wide.bottom, 290);
    EXPECT_EQ(wide.right, 10 + static_cast<LONG>(400 * (1 - (400.0 / 280 - 816.0 / 1056))));
}

TEST(UIFaxCoverSheetImageTest, TheBlocksFollowTheSenderAndRecipientSettings) {
    // Label and number are drawn as one text, so the expected entry joins them too. The number is
    // the default of Sheet_.
    const std::string fax = N(LoadText(10094)) + ": 555 0900";
    // 8361 drops the recipient block, 8362 puts the custom text in place of the names, and both
    // 8371 and 8372 go without "From". Empty notes take their heading with them. Notes that
    // overflow the page push out the recipient block and the notes heading, but not the sender.
    const struct {
        const char* name;
        int recipientInfo, senderInfo;
        std::u16string notes;
        std::vector<std::string> wanted, unwanted;
    } rows[] = {
        {"both shown", 8360, 8370, u"Call back.",
         {"From", "Sam Sender", "Zelor", "sam@example.test", fax, "To", "A; B; C", "Notes", "Call back."},
         {"Voice: "}},
        {"recipients hidden, sender custom", 8361, 8372, u"Call back.", {"Notes", "Call back."}, {"From", "To", "A; B; C"}},
        {"the custom recipient text", 8362, 8371, u"", {"To", "Dear all"}, {"From", "Notes"}},
        {"notes too long for the page: the sender and the notes alone", 8360, 8370,
         Lines(80) + u"end", {"From", "Sam Sender", fax}, {"To", "Notes", "A; B; C"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LanFaxRig rig;
        // The names appear joined as "A; B; C", without their numbers.
        rig.AddRecipients({{u"A", u"1"}, {u"B", u"2"}, {u"C", u"3"}});
        Sheet_ sheet;
        sheet.recipientInfo = row.recipientInfo;
        sheet.senderInfo = row.senderInfo;
        sheet.notes = row.notes;
        sheet.custom = u"Dear all";
        Fill(rig, sheet);
        rig.Run(kCoverSheetPopup, kCaption, [&](HWND popup) {
            const std::vector<std::string> texts = Painted(rig, popup);
            for (const std::string& text : row.wanted) EXPECT_TRUE(Has(texts, text)) << text;
            for (const std::string& text : row.unwanted) EXPECT_FALSE(Has(texts, text)) << text;
            // rfind from position 0 can match only at the start, so this asks that no text begins
            // with that label.
            for (const std::string& text : texts) EXPECT_EQ(text.rfind(N(LoadText(10285)) + ":", 0), std::string::npos);
            // Only the row with 80 lines gets here: 80 * 5 + 3 = 403 characters. Its last drawn
            // text must still carry the end of the notes.
            if (row.notes.size() > 100) {
                EXPECT_EQ(texts.back().substr(texts.back().size() - 3), "end");
            }
        });
    }
}

TEST(UIFaxCoverSheetImageTest, EachPaintHandsOutThePageForTheWatermark) {
    LanFaxRig rig;
    Fill(rig, Sheet_());
    // Set up before the popup runs, so that its first paint is recorded as well.
    kqguitest::EventRecorder recorder(rig.S(), {EVENT_DRIVER_UI_REQUEST_DRAW_COVERSHEET_WATERMARK});
    Control::DrawRecord seen{};
    HDC offscreen = nullptr;
    recorder.onEvent = [&](EventEnum) {
        // The event carries a pointer to the record. The copy lets the checks after the run read
        // it when the popup is gone.
        seen = *static_cast<const Control::DrawRecord*>(recorder.params.back());
        offscreen = seen.dc;
    };
    rig.Run(kCoverSheetPopup, kCaption, [&](HWND popup) {
        Painted(rig, popup);
        // The page is white where the watermark would go.
        LanFaxRig::OnUIThread(popup, [&] { EXPECT_EQ(GetPixel(offscreen, 400, 700), RGB(255, 255, 255)); });
    });
    // At least one, as the window may be painted more often than Painted asks. The record holds
    // the page of 816 by 1056, not the larger bitmap.
    ASSERT_GE(recorder.Count(EVENT_DRIVER_UI_REQUEST_DRAW_COVERSHEET_WATERMARK), 1);
    EXPECT_NE(seen.dc, nullptr);
    EXPECT_EQ(seen.left, 0);
    EXPECT_EQ(seen.top, 0);
    EXPECT_EQ(seen.right, 816);
    EXPECT_EQ(seen.bottom, 1056);
}

// The page is mirrored, the sheet's picture is not: its shadow stays right
// and below, its proportions those of the paper.
TEST(UIFaxCoverSheetImageTest, ARightToLeftPageShowsTheSheetUnturned) {
    kqguitest::UseTextTable("he", "40586\tHEB\n10284\tFrom\n10094\tFax\n10283\tTo\n10286\tNotes\n");
    {
        // The rig lives in an inner block, so it is gone before the English texts are loaded
        // again.
        LanFaxRig rig;
        rig.AddRecipients({{u"A", u"1"}});
        Fill(rig, Sheet_());
        rig.Run(kCoverSheetPopup, kCaption, [&](HWND popup) {
            Painted(rig, popup);
            kqguitest::CaptureState(popup, "mirrored");
            HWND control = nullptr;
            RECT area{};
            LanFaxRig::OnUIThread(popup, [&] {
                control = ControlOf(rig)->getHwnd();
                GetClientRect(control, &area);
            });
            ASSERT_NE(control, nullptr);
            EXPECT_NE(GetWindowLongW(popup, GWL_EXSTYLE) & WS_EX_LAYOUTRTL, 0) << "a mirrored page";
            const kqguitest::Picture sheet = kqguitest::CaptureState(control, "sheet");
            // The client area starts at 0, 0, so right and bottom of the target serve as its width
            // and height below.
            const RECT target = Control::FitToPage(area, RECT{0, 0, 816, 1056});
            const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
            const int middle = (target.bottom - target.top) / 2;
            EXPECT_EQ(sheet.At(target.right - 2, middle), shadow) << "the shadow right";
            // A picture turned with the page would have its shadow here, at the left edge.
            EXPECT_NE(sheet.At(1, middle), shadow);
            EXPECT_EQ(sheet.At(target.right / 2, target.bottom - 2), shadow) << "and below";
            EXPECT_EQ(sheet.At(target.right / 2, target.bottom * 3 / 4), RGB(255, 255, 255)) << "the page's height";
        });
    }
    // The text table is shared by the whole process; later tests expect English.
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
}

}  // namespace ui_fax_cover_sheet_image_test
