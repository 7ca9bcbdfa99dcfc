// The page script's named fonts: weight, size at the screen's resolution,
// lookup by exact name, their use by the elements made after them, and the
// accessibility options they follow.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"
#include "registration/probes/AccessibilitySettings.h"
#include "registration/elements/PmFont.h"
#include "tests/registration/WizardScripts.h"

namespace pm_font_test {

namespace {

using kqtest::ParsedWizard;

// Reads script fonts back as a LOGFONTW and compares weight, height and face, then asks the
// windows which font they were given. Whole scripts go through ParsedWizard, single font lines
// through HeightOf, and option lines through a bare RegScript. Named fonts are looked up in the
// one PmFontMgr, and sizes depend on the one AccessibilitySettings object, so the tests for sizes
// and options clear its flags at their start and end.
LOGFONTW Described(const PmFont* font) {
    LOGFONTW described{};
    EXPECT_NE(font, nullptr);
    if (font != nullptr) {
        EXPECT_TRUE(font->GetLogFont(&described));
    }
    return described;
}

// The line starts with the font's name, without the directive word, because the PmFont constructor
// reads straight from the stream. A negative height is the character height in pixels, without the
// internal leading.
LONG HeightOf(const char16_t* line) {
    PmStrStream stream(line);
    PmFont font(stream);
    return Described(&font).lfHeight;
}

// Writes the resolution where the settings look for it, then has them read it again; without
// Refresh they could go on using the earlier value.
void SetScreenDpi(DWORD dpi) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_LOOK_SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"ScreenDpi", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    RegCloseKey(key);
    AccessibilitySettings::Get().Refresh();
}

// Weight and colour lines act on the fonts declared after them, so each is set back before the
// next font that should be plain. Twice is declared two times, and the last USEFONT differs from a
// known name only in case, both on purpose.
const char16_t kFontScript[] =
    u">SETFONTWEIGHT 700\r\n"
    u">FONT MSFont12B MS_Shell_Dlg 12  L\r\n"
    u">SETFONTWEIGHT 0\r\n"
    u">FONT MSFont12 MS_Shell_Dlg 12 CT\r\n"
    u">SETFONTCOLOR 0 0 255 the rest is skipped\r\n"
    u">FONT Blue MS_Shell_Dlg 8 R\r\n"
    u">SETFONTCOLOR 0 0 0\r\n"
    u">FONT Twice Arial 10 L\r\n"
    u">FONT Twice Arial 14 L\r\n"
    u">WIND -REG 0 0 440 340 0 Fonts\r\n"
    u">PAGE -P00 0 0 440 310 1 Fonts\r\n"
    u">USEFONT MSFont12B\r\n"
    u">CAPTION -BLD 20 20 300 24 Bold and twelve points\r\n"
    u">USEFONT Blue\r\n"
    u">CAPTION -BLU 20 60 300 24 Blue and right-aligned\r\n"
    u">USEFONT msfont12b\r\n"
    u">CAPTION -DEF 20 100 300 24 The page's own font\r\n"
    u">END\r\n";

TEST(PmFontTest, WeightColourAlignmentAndExactNames) {
    ParsedWizard w(kFontScript);
    ASSERT_NE(w.wizard, nullptr);
    PmFontMgr& fonts = PmFontMgr::Get();
    const LOGFONTW bold = Described(fonts.FindFont(PmString(u"MSFont12B")));
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    // Points become pixels as size * dpi / 72: 12 * 96 / 72 = 16.
    EXPECT_EQ(bold.lfHeight, -16) << "12 points at 96 dpi";
    EXPECT_EQ(std::u16string(bold.lfFaceName), u"MS Shell Dlg");
    EXPECT_EQ(Described(fonts.FindFont(PmString(u"MSFont12"))).lfWeight, 400) << "after SETFONTWEIGHT 0";
    // The word CT is taken letter by letter: C is the first alignment and T the second.
    EXPECT_EQ(fonts.FindFont(PmString(u"MSFont12"))->GetFirstAlignment(), 'C');
    EXPECT_EQ(fonts.FindFont(PmString(u"MSFont12"))->GetSecondAlignment(), 'T');
    EXPECT_EQ(fonts.FindFont(PmString(u"MSFont12B"))->GetSecondAlignment(), '\0') << "a one-letter word";
    EXPECT_EQ(fonts.FindFont(PmString(u"Blue"))->GetColor().ToColorRef(), RGB(0, 0, 255));
    EXPECT_EQ(fonts.FindFont(PmString(u"Twice"))->GetColor().ToColorRef(), RGB(0, 0, 0));
    // 10 points give 13.3 pixels, rounded to 13, while the later 14 points would give 19, so the
    // height tells which declaration was found.
    EXPECT_EQ(Described(fonts.FindFont(PmString(u"Twice"))).lfHeight, -13) << "the first of two of one name";
    EXPECT_EQ(fonts.FindFont(PmString(u"msfont12b")), nullptr) << "names compare exactly";
    // An unknown name clears the current font and does not leave Blue in force, which is why the
    // caption -DEF below is black and has another font.
    EXPECT_EQ(w.parser->GetCurrentFont(), nullptr) << "USEFONT of an unknown name";

    auto fontOf = [&](const char* tag) {
        return reinterpret_cast<HFONT>(SendMessageW(w.Element(tag)->GetHwnd(), WM_GETFONT, 0, 0));
    };
    // Compares handles, not descriptions: the caption uses the manager's own font object, so that
    // object has to live as long as the window uses it.
    EXPECT_EQ(fontOf("-BLD"), fonts.FindFont(PmString(u"MSFont12B"))->m_hObject);
    EXPECT_EQ(w.Element("-BLU")->GetTextColor(), RGB(0, 0, 255));
    EXPECT_NE(fontOf("-DEF"), fontOf("-BLD"));
    EXPECT_EQ(w.Element("-DEF")->GetTextColor(), RGB(0, 0, 0));
    w.wizard->ShowWizard(0);
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "fonts");
}

TEST(PmFontTest, SizesAtTheScreensResolution) {
    AccessibilitySettings& settings = AccessibilitySettings::Get();
    settings.ClearFlags(0xFF);
    EXPECT_EQ(HeightOf(u"F8 MS_Shell_Dlg 8 L"), -11) << "8 points at 96 dpi";
    EXPECT_EQ(HeightOf(u"Below -5 Arial -5 L"), 0) << "a size under a tenth of a point is a tenth";
    SetScreenDpi(120);
    EXPECT_EQ(HeightOf(u"F8 MS_Shell_Dlg 8 L"), -11) << "unscaled: the same pixels at 120 dpi";
    // The resolution stays at 120 and only the flag changes: 8 * 120 / 72 = 13.3, rounded to 13,
    // against 8 * 96 / 72 = 10.7, rounded to 11.
    settings.SetFlags(AccessibilitySettings::kScaleToScreen);
    EXPECT_EQ(HeightOf(u"F8 MS_Shell_Dlg 8 L"), -13) << "scaled: 8 points at 120 dpi";
    settings.ClearFlags(0xFF);
}

TEST(PmFontTest, AccessibilityOptions) {
    struct Case {
        const char16_t* lines;
        uint8_t flags;
    };
    // A sign is what changes an option: a bare word neither sets a cleared flag nor clears a set
    // one, as the second and third rows show. Blanks around the sign and the comma are skipped,
    // and the case of the words does not matter.
    const Case cases[] = {
        {u">ACCESSIBILITY +all\r\n>ACCESSIBILITY -contrast\r\n", 0xFF & ~AccessibilitySettings::kFollowContrast},
        {u">ACCESSIBILITY +scaling\r\n>ACCESSIBILITY scaling\r\n", AccessibilitySettings::kScaleToScreen},
        {u">ACCESSIBILITY scaling\r\n", 0},
        {u">ACCESSIBILITY + contrast , +Scaling\r\n", 0x3},
    };
    AccessibilitySettings& settings = AccessibilitySettings::Get();
    for (const Case& c : cases) {
        // Each row starts from no flags, or the bits of the row before would be counted in its
        // result.
        settings.ClearFlags(0xFF);
        PmStrStream stream(c.lines);
        RegScript parser(&stream, PmString(), LangCode("EN"));
        parser.ParseScript();
        // The failure message takes the first 20 characters, which stays inside the text because
        // the shortest row has 24.
        EXPECT_EQ(settings.GetFlags(), c.flags) << std::string(c.lines, c.lines + 20).c_str();
    }
    settings.ClearFlags(0xFF);
}

}  // namespace

}  // namespace pm_font_test
