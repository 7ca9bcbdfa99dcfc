// The font and colour dialogs answered from the queue: Windows' field
// order, the faces of the platform's fonts, what OK writes back, refusals
// that keep the dialog open, cancels, and the structure errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>
#include "platform/PlatformTesting.h"
#include "platform/dialogs/WinChooseDialogs.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/windows/WinMessageBox.h"

namespace choose_dialogs_test {

namespace {

// Only the order of the fields is compared, not their exact offsets, so pointer size and padding
// may vary. A field moved past its neighbour in one of these pairs stops the build before a test
// can run.
static_assert(offsetof(CHOOSEFONTW, hwndOwner) < offsetof(CHOOSEFONTW, hDC) &&
                  offsetof(CHOOSEFONTW, lpLogFont) < offsetof(CHOOSEFONTW, iPointSize) &&
                  offsetof(CHOOSEFONTW, Flags) < offsetof(CHOOSEFONTW, rgbColors) &&
                  offsetof(CHOOSEFONTW, lpfnHook) < offsetof(CHOOSEFONTW, lpTemplateName) &&
                  offsetof(CHOOSEFONTW, lpszStyle) < offsetof(CHOOSEFONTW, nFontType) &&
                  offsetof(CHOOSEFONTW, nFontType) < offsetof(CHOOSEFONTW, nSizeMin) &&
                  offsetof(CHOOSEFONTW, nSizeMin) < offsetof(CHOOSEFONTW, nSizeMax),
              "CHOOSEFONTW keeps Windows' field order");
// The same check for the colour structure. The fields left out of these pairs are not guarded, so
// a change to them needs a new pair here.
static_assert(offsetof(CHOOSECOLORW, hInstance) < offsetof(CHOOSECOLORW, rgbResult) &&
                  offsetof(CHOOSECOLORW, rgbResult) < offsetof(CHOOSECOLORW, lpCustColors) &&
                  offsetof(CHOOSECOLORW, lpCustColors) < offsetof(CHOOSECOLORW, Flags) &&
                  offsetof(CHOOSECOLORW, lCustData) < offsetof(CHOOSECOLORW, lpfnHook),
              "CHOOSECOLORW keeps Windows' field order");

// Holds one valid request for either dialog, which a test then alters before the call. The dialogs
// write into these members through the pointers set in SetUp, so the tests read results from
// m_font and m_custom as well as from the two request structures.
class ChooseDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Queued answers, records and message boxes live outside the fixture. Without these three
        // resets a leftover answer or record from one test would change the counts seen by the
        // next.
        PlatformResetFontDialogs();
        PlatformResetColorDialogs();
        PlatformResetMessageBoxes();
        const std::u16string face = u"Arial";
        // The copy brings five characters and no terminator. The name still ends properly because
        // m_font was zeroed when the fixture was built.
        std::copy(face.begin(), face.end(), m_font.lfFaceName);
        m_font.lfHeight = -96;  // 72 points at 96 dpi
        // A slant that the dialog does not offer, set so that a test can see it go back to 0 when
        // a font is chosen.
        m_font.lfEscapement = 450;
        m_choose.lStructSize = sizeof(CHOOSEFONTW);
        m_choose.lpLogFont = &m_font;
        m_choose.Flags = CF_SCREENFONTS | CF_TTONLY | CF_FORCEFONTEXIST | CF_INITTOLOGFONTSTRUCT;
        // White in all sixteen slots makes a slot that the dialog has written stand out.
        std::fill(std::begin(m_custom), std::end(m_custom), RGB(255, 255, 255));
        m_colour.lStructSize = sizeof(CHOOSECOLORW);
        // With CC_RGBINIT this is the colour the dialog starts from, and the one left in place
        // after a cancel.
        m_colour.rgbResult = RGB(18, 52, 86);
        m_colour.lpCustColors = m_custom;
        m_colour.Flags = CC_RGBINIT;
    }

    // An empty face, an empty style or 0 points leaves that part as the dialog already has it, so
    // a test can press OK with nothing changed or alter the size alone.
    static PlatformFontDialogAnswer Font(const char16_t* face, const char16_t* style, int points) {
        PlatformFontDialogAnswer answer;
        answer.kind = PlatformFontDialogAnswer::Choose;
        answer.face = face;
        answer.style = style;
        answer.pointSize = points;
        return answer;
    }
    // With add set, the colour is also to be put among the custom colours; without it the answer
    // only picks the colour.
    static PlatformColorDialogAnswer Colour(COLORREF colour, bool add = false) {
        PlatformColorDialogAnswer answer;
        answer.kind = PlatformColorDialogAnswer::Choose;
        answer.colour = colour;
        answer.addToCustom = add;
        return answer;
    }

    LOGFONTW m_font{};
    CHOOSEFONTW m_choose{};
    // ChooseColorW takes a pointer to sixteen colours. The array has no initial value of its own,
    // so SetUp must fill it before a dialog reads it.
    COLORREF m_custom[16];
    CHOOSECOLORW m_colour{};
};

TEST_F(ChooseDialogsTest, FontDialogListsThePlatformFacesAndWritesTheChosenFont) {
    // Pins the numeric values of the four flags: 0x1, 0x40, 0x10000 and 0x40000 add up to 0x50041.
    EXPECT_EQ(m_choose.Flags, 0x50041u);
    PlatformQueueFontDialogAnswer(Font(u"DejaVu Serif", u"Bold", 36));
    ASSERT_TRUE(ChooseFontW(&m_choose)) << CommDlgExtendedError();
    EXPECT_EQ(std::u16string(m_font.lfFaceName), u"DejaVu Serif");
    EXPECT_EQ(m_font.lfWeight, 700);
    EXPECT_EQ(m_font.lfItalic, 0);
    // 36 points at 96 dpi are 36 * 96 / 72 = 48 pixels, negative because the height is that of the
    // characters and not of the cell.
    EXPECT_EQ(m_font.lfHeight, -48);
    EXPECT_EQ(m_font.lfEscapement, 0);
    // iPointSize counts tenths of a point, so 36 points read 360.
    EXPECT_EQ(m_choose.iPointSize, 360);
    EXPECT_EQ(m_choose.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
    const std::vector<PlatformFontDialogRecord> records = PlatformFontDialogRecords();
    ASSERT_EQ(records.size(), 1u);
    const std::vector<std::u16string>& faces = records[0].faces;
    // Looks for these four by name and leaves the order and any further faces open, so a platform
    // with more fonts still passes.
    for (const char16_t* face : {u"Arial", u"DejaVu Sans", u"DejaVu Sans Mono", u"DejaVu Serif"})
        EXPECT_NE(std::find(faces.begin(), faces.end(), face), faces.end());
    // face and pointSize in the record are what the dialog opened with, taken from the LOGFONTW:
    // 96 pixels give 72 points. The answer's size is in chosenPointSize.
    EXPECT_EQ(records[0].face, u"Arial");
    EXPECT_EQ(records[0].pointSize, 72);
    EXPECT_TRUE(records[0].chosen);
    EXPECT_EQ(records[0].chosenPointSize, 36);
}

TEST_F(ChooseDialogsTest, FontDialogKeepsTheFirstFontOnOkAndAnOddSize) {
    // 17 * 72 / 96 is 12.75, which rounds to 13 and comes back as 130 tenths.
    m_font.lfHeight = -17;  // 13 points: not a listed size, kept among them
    m_font.lfItalic = 1;
    PlatformQueueFontDialogAnswer(Font(u"", u"", 0));
    ASSERT_TRUE(ChooseFontW(&m_choose));
    EXPECT_EQ(std::u16string(m_font.lfFaceName), u"Arial");
    EXPECT_EQ(m_choose.iPointSize, 130);
    EXPECT_EQ(m_font.lfItalic, 1);
    // The weight was left at zero, which counts as regular here, and italic is a separate bit
    // beside it.
    EXPECT_EQ(m_choose.nFontType, SCREEN_FONTTYPE | REGULAR_FONTTYPE | ITALIC_FONTTYPE);
}

TEST_F(ChooseDialogsTest, FontDialogRefusesWhatItDoesNotOfferAndStaysOpen) {
    m_choose.Flags |= CF_LIMITSIZE;
    m_choose.nSizeMin = 10;
    m_choose.nSizeMax = 20;
    // One call uses up three answers. The unknown face and the 30 points are each refused with a
    // message box while the dialog stays open, and 14 points lies within 10 to 20 and ends it.
    PlatformQueueFontDialogAnswer(Font(u"No Such Face", u"", 0));
    PlatformQueueFontDialogAnswer(Font(u"", u"", 30));
    PlatformQueueFontDialogAnswer(Font(u"", u"", 14));
    ASSERT_TRUE(ChooseFontW(&m_choose));
    EXPECT_EQ(m_choose.iPointSize, 140);
    const std::vector<PlatformMessageBoxRecord> shown = PlatformMessageBoxRecords();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].text.find(u"There is no font with that name"), std::u16string::npos);
    EXPECT_EQ(shown[1].text, u"Size must be between 10 and 20 points.");
}

TEST_F(ChooseDialogsTest, FontDialogEffectsSetUnderlineStrikeOutAndColour) {
    m_choose.Flags |= CF_EFFECTS;
    PlatformFontDialogAnswer answer = Font(u"DejaVu Sans", u"", 24);
    answer.underline = 1;
    answer.strikeOut = 1;
    // Index 9 in the dialog's colour list is the pure red that rgbColors must hold after OK. The
    // colour and both line effects are asked for under CF_EFFECTS.
    answer.colourIndex = 9;
    PlatformQueueFontDialogAnswer(answer);
    ASSERT_TRUE(ChooseFontW(&m_choose));
    EXPECT_EQ(m_font.lfUnderline, 1);
    EXPECT_EQ(m_font.lfStrikeOut, 1);
    EXPECT_EQ(m_choose.rgbColors, RGB(255, 0, 0));
}

TEST_F(ChooseDialogsTest, CancelOrNoAnswerIsFalseWithNoErrorAndTheFontAsItWas) {
    // The first pass queues default answers, which act as a cancel, and the second leaves both
    // queues empty. The two must look alike to the caller: FALSE, error 0 and nothing written.
    for (bool queued : {true, false}) {
        if (queued) PlatformQueueFontDialogAnswer(PlatformFontDialogAnswer{});
        EXPECT_FALSE(ChooseFontW(&m_choose));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(m_font.lfHeight, -96);
        if (queued) PlatformQueueColorDialogAnswer(PlatformColorDialogAnswer{});
        EXPECT_FALSE(ChooseColorW(&m_colour));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(m_colour.rgbResult, RGB(18, 52, 86));
    }
    // The count covers both passes, so a dialog that found no answer is recorded too.
    EXPECT_EQ(PlatformFontDialogRecords().size(), 2u);
    EXPECT_FALSE(PlatformFontDialogRecords()[0].chosen);
}

TEST_F(ChooseDialogsTest, ColourDialogPicksBasicColoursAndMixesOthersIntoTheCustomOnes) {
    EXPECT_EQ(m_colour.lStructSize, sizeof(CHOOSECOLORW));
    PlatformQueueColorDialogAnswer(Colour(RGB(255, 0, 0)));
    ASSERT_TRUE(ChooseColorW(&m_colour));
    EXPECT_EQ(m_colour.rgbResult, RGB(255, 0, 0));
    // Red is among the basic colours, so it is picked directly and the custom slots stay white.
    EXPECT_EQ(m_custom[0], RGB(255, 255, 255));

    PlatformQueueColorDialogAnswer(Colour(RGB(10, 20, 30), true));
    ASSERT_TRUE(ChooseColorW(&m_colour));
    EXPECT_EQ(m_colour.rgbResult, RGB(10, 20, 30));
    // A mixed colour that is added goes into the first slot, and the next slot keeps its white.
    EXPECT_EQ(m_custom[0], RGB(10, 20, 30));
    EXPECT_EQ(m_custom[1], RGB(255, 255, 255));

    // A custom colour is clicked, not mixed.
    PlatformQueueColorDialogAnswer(Colour(RGB(10, 20, 30)));
    ASSERT_TRUE(ChooseColorW(&m_colour));
    // The three calls share m_custom, so the third dialog opens with the colour that the second
    // one stored. That is why the same RGB(10, 20, 30) counts as mixed in record 1 but not in
    // record 2.
    const std::vector<PlatformColorDialogRecord> records = PlatformColorDialogRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].initial, RGB(18, 52, 86));
    EXPECT_FALSE(records[0].mixed);
    EXPECT_TRUE(records[1].mixed);
    EXPECT_FALSE(records[2].mixed);
    EXPECT_EQ(records[2].custom[0], RGB(10, 20, 30));
    EXPECT_EQ(records[2].result, RGB(10, 20, 30));
}

TEST_F(ChooseDialogsTest, ColourDialogOpensFullAndPreventsMixing) {
    m_colour.Flags = CC_RGBINIT | CC_FULLOPEN;
    PlatformQueueColorDialogAnswer(PlatformColorDialogAnswer{});
    EXPECT_FALSE(ChooseColorW(&m_colour));
    EXPECT_TRUE(PlatformColorDialogRecords().back().chosen == false);
    m_colour.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
    // This colour is neither a basic nor a custom one, and mixing is barred by the flag. OK still
    // succeeds, but the result is the starting colour.
    PlatformQueueColorDialogAnswer(Colour(RGB(1, 2, 3)));
    ASSERT_TRUE(ChooseColorW(&m_colour));
    EXPECT_EQ(m_colour.rgbResult, RGB(18, 52, 86));
    EXPECT_FALSE(PlatformColorDialogRecords().back().mixed);
}

TEST_F(ChooseDialogsTest, BadRequestsFailWithTheirExtendedError) {
    // Each case starts from a fresh copy of the valid request and spoils one thing, so the error
    // can come from nothing else.
    CHOOSEFONTW font = m_choose;
    font.lStructSize = 60;
    EXPECT_FALSE(ChooseFontW(&font));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    font = m_choose;
    // The hook flag is set while lpfnHook is still null.
    font.Flags |= CF_ENABLEHOOK;
    EXPECT_FALSE(ChooseFontW(&font));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    font = m_choose;
    font.Flags |= CF_LIMITSIZE;
    font.nSizeMin = 30;
    font.nSizeMax = 10;
    EXPECT_FALSE(ChooseFontW(&font));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CFERR_MAXLESSTHANMIN));
    CHOOSECOLORW colour = m_colour;
    colour.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColorW(&colour));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    colour = m_colour;
    colour.lStructSize = 36;
    EXPECT_FALSE(ChooseColorW(&colour));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // The refused font requests leave no record, so they fail before a dialog counts as shown.
    EXPECT_TRUE(PlatformFontDialogRecords().empty());
}

}  // namespace

}  // namespace choose_dialogs_test
