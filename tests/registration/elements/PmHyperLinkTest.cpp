// Links clicked by the user (the shell's record has what the wizard opened)
// and the etched rule.
#include <gtest/gtest.h>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "registration/elements/PmFont.h"
#include "registration/elements/PmHorizRule.h"
#include "registration/elements/PmHyperLink.h"
#include "tests/registration/WizardScripts.h"

namespace pm_hyper_link_test {

namespace {

using kqtest::ParsedWizard;

// Uses real mouse and keyboard input on two links and a rule, and reads what was opened from the
// platform's record. The script gives -WEB its label and address through one string table entry
// split at the caret, while -TXT has a label alone. Focus, hovering and mouse capture carry over
// from one step of the first test to the next, so the order of those steps matters.
const char16_t kLinkScript[] =
    u">STRINGTABLE LNKS ENGL\r\n1 Our web site^https://www.example.invalid/register\r\n"
    u">FONT Link MS_Shell_Dlg 10 L\r\n"
    u">WIND -REG 0 0 440 340 0 Links\r\n"
    u">PAGE -P00 0 0 440 310 1 Links\r\n"
    u">HYPERLINK -WEB 20 20 200 20 =LNKS:1\r\n"
    u">HYPERLINK -TXT 20 60 200 20 Just a text\r\n"
    u">HORIZRULE -HRL 20 100 300 2 0\r\n"
    u">END\r\n";

void Click(PmWind* element) {
    ASSERT_TRUE(PlatformClick(element->GetHwnd()));
    PlatformPumpMessagesUntilIdle(300);
}

TEST(PmHyperLinkTest, ALinkOpensItsAddressAndALabelAloneDoesNothing) {
    // The record outlasts a test, so it is emptied here to make the counts of 0, 1 and 2 below
    // exact.
    PlatformResetHelpAndShellRecords();
    ParsedWizard w(kLinkScript);
    ASSERT_NE(w.wizard, nullptr);
    w.wizard->ShowWizard(0);
    PlatformPumpMessagesUntilIdle(300);
    auto* web = dynamic_cast<PmHyperLink*>(w.Element("-WEB"));
    auto* text = dynamic_cast<PmHyperLink*>(w.Element("-TXT"));
    ASSERT_NE(web, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(w.Text("-WEB"), u"Our web site");
    LOGFONTW underlined{};
    // GetObjectW returns the number of bytes it wrote; the full size shows that the handle is a
    // font and that the structure is filled before it is read.
    ASSERT_EQ(GetObjectW(web->GetLinkFont(), sizeof underlined, &underlined), static_cast<int>(sizeof underlined));
    EXPECT_TRUE(underlined.lfUnderline);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(web->GetHwnd(), WM_GETFONT, 0, 0)), web->GetLinkFont());
    EXPECT_EQ(GetFocus(), web->GetHwnd()) << "the first tab stop";
    // Either the focus or the mouse brings on the active colour. Here it is the focus; the mouse
    // is tried alone further down.
    EXPECT_EQ(web->GetTextColor(), RGB(80, 80, 255)) << "the active colour while focused";
    EXPECT_EQ(text->GetTextColor(), RGB(0, 0, 255));
    // Sent by hand with HTCLIENT in the low word, which says that the mouse is in the client area,
    // where the link shows the hand.
    SendMessageW(web->GetHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(web->GetHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));

    Click(text);
    EXPECT_TRUE(PlatformShellOpenRecords().empty()) << "no address, nothing opened";
    // The first move leaves the other link, which held the mouse.
    for (const POINT point : {POINT{5, 5}, POINT{6, 6}}) ASSERT_TRUE(PlatformMoveMouse(web->GetHwnd(), point));
    PlatformPumpMessagesUntilIdle(300);
    EXPECT_FALSE(text->IsHovering());
    EXPECT_TRUE(web->IsHovering());
    EXPECT_EQ(GetCapture(), web->GetHwnd());
    // Takes the focus away from the link, so that only the mouse above it can still account for
    // the active colour.
    SetFocus(w.wizard->GetHwnd());
    EXPECT_EQ(web->GetTextColor(), RGB(80, 80, 255)) << "the active colour under the mouse";
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "link-under-the-mouse");
    Click(web);
    const auto opened = PlatformShellOpenRecords();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, u"https://www.example.invalid/register");
    // Far outside the link, which is 200 by 20 at 20 20. The link must notice this and release the
    // capture, or it would go on receiving the mouse input meant for other windows.
    ASSERT_TRUE(PlatformMoveMouse(w.wizard->GetHwnd(), POINT{400, 300}));
    PlatformPumpMessagesUntilIdle(300);
    EXPECT_FALSE(web->IsHovering());
    EXPECT_EQ(GetCapture(), nullptr);

    // The focus went to the wizard earlier, so the link needs it back before it can receive a key.
    SetFocus(web->GetHwnd());
    ASSERT_TRUE(PlatformPressKey(web->GetHwnd(), VK_SPACE));
    PlatformPumpMessagesUntilIdle(300);
    EXPECT_EQ(PlatformShellOpenRecords().size(), 2u) << "the space bar opens it too";
}

TEST(PmHyperLinkTest, TheRuleIsEtchedAndGivesTheFocusBack) {
    ParsedWizard w(kLinkScript);
    ASSERT_NE(w.wizard, nullptr);
    w.wizard->ShowWizard(0);
    PlatformPumpMessagesUntilIdle(300);
    HWND rule = w.Element("-HRL")->GetHwnd();
    HDC dc = GetDC(rule);
    // The rule is two pixels high: the dark row is on top and the light one below. Column 299 is
    // the last of its 300, so the second look also shows that the line reaches the end.
    EXPECT_EQ(GetPixel(dc, 10, 0), PmHorizRule::kDarkRow);
    EXPECT_EQ(GetPixel(dc, 299, 1), PmHorizRule::kLightRow);
    ReleaseDC(rule, dc);
    HWND link = w.Element("-WEB")->GetHwnd();
    // The link takes the focus first, so that the rule has an earlier holder to give it back to.
    SetFocus(link);
    SetFocus(rule);
    EXPECT_EQ(GetFocus(), link);
}

}  // namespace

}  // namespace pm_hyper_link_test
