// The method page (the chooser's method, the web site opened) and the
// modem page (method details, the modem settings, the numbers and the
// modem list following the method group).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/controls/WinListBox.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinResource.h"
#include "platform/network/WinTapi.h"
#include "platform/windows/WinUser.h"
#include "registration/elements/CtryDialerWind.h"
#include "registration/wizard/MethodPage.h"
#include "registration/wizard/ModemPage.h"
#include "registration/elements/PmCombo.h"
#include "registration/elements/PmControl.h"
#include "registration/script/PmStrStream.h"
#include "tests/registration/channels/ModemPeers.h"
#include "tests/registration/WizardScripts.h"

namespace method_modem_page_test {

namespace {

using kqtest::ParsedWizard;

std::u16string MethodScript(int links = 1) {
    std::u16string text = u">LIST ways\r\nWeb site\r\nInternet\r\nE-mail\r\nModem\r\nFax form\r\nMail form\r\n"
                          u">WIND -REG 0 0 400 300 0 Test registration\r\n"
                          u">METHODPAGE -MTP 0 0 400 270 1 How to register\r\n"
                          u">CAPTION -CP0 20 20 360 24 Choose how to send your registration.\r\n"
                          u">COMBO ways -RMT 20 60 200 140 300 0 2 _\r\n"
                          u">PUSHBUTTON -NXT 300 230 80 26 101 822 8 Next\r\n";
    for (int i = 0; i < links; ++i)
        text += u">WEBREGSITE http://register.zelor.invalid/app" + std::u16string(1, static_cast<char16_t>(u'0' + i)) +
                u"/?FNAM=<FNAM>\r\n";
    text += u">PAGE -P01 0 0 400 270 1 One\r\n>PAGE -P02 0 0 400 270 1 Two\r\n>END\r\n";
    return text;
}

void Choose(PmWind* element, int index) {
    auto* combo = dynamic_cast<PmCombo*>(element);
    ASSERT_NE(combo, nullptr);
    combo->SetSelection(index);
}

class MethodPageTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetHelpAndShellRecords(); }
};

TEST_F(MethodPageTest, TheChooserPicksTheMethodOrOpensTheWebSite) {
    ParsedWizard w(MethodScript());
    auto* page = dynamic_cast<MethodPage*>(w.wizard->GetMethodPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetLinkCount(), 1);
    w.wizard->ShowWizard(0);
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "method-page");
    w.wizard->GetListByNumber(0).SetValue(FieldTag("FNAM"), PmString(u"Ann Lee"));

    Choose(w.Element("-RMT"), 1);
    w.Element("-NXT")->SendCommand(822, 0);
    PmString tag;
    EXPECT_EQ(page->GetMethod(&tag), 5);
    EXPECT_EQ(tag, PmString(u";RPC"));
    EXPECT_EQ(w.wizard->GetCurrentPage(), 2) << "2005 moves two pages on";
    EXPECT_EQ(w.User(";MTH"), PmString(u";RPC")) << "the method is recorded when the page is left";
    EXPECT_TRUE(PlatformShellOpenRecords().empty());

    w.wizard->GoToPage(0);
    Choose(w.Element("-RMT"), 0);
    w.Element("-NXT")->SendCommand(822, 0);
    EXPECT_EQ(page->GetMethod(nullptr), MethodPage::kWebMethod);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 1) << "2001: the next page";
    EXPECT_EQ(w.User(";MTH"), PmString(u";WEB"));
    const auto opened = PlatformShellOpenRecords();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, u"http://register.zelor.invalid/app0/?FNAM=Ann%20Lee");
    EXPECT_EQ(opened[0].show, SW_SHOWNOACTIVATE);
}

TEST_F(MethodPageTest, ChooserStatesAndASixthLink) {
    ParsedWizard w(MethodScript(6));
    auto* page = dynamic_cast<MethodPage*>(w.wizard->GetMethodPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetLinkCount(), 5) << "a sixth address has no place";
    EXPECT_EQ(page->GetLink(4), PmString(u"http://register.zelor.invalid/app4/?FNAM=<FNAM>"));
    const struct {
        int state;
        int method;
        const char16_t* tag;
    } cases[] = {{0, 4, u";WEB"}, {1, 5, u";RPC"}, {2, 1, u";EMR"}, {3, 0, u";MDR"}, {4, 3, u";FMR"}, {5, 2, u";BRR"}};
    for (const auto& c : cases) {
        Choose(w.Element("-RMT"), c.state);
        page->UpdateMethod(true);
        PmString tag;
        EXPECT_EQ(page->GetMethod(&tag), c.method) << c.state;
        EXPECT_EQ(tag, PmString(c.tag));
    }
    Choose(w.Element("-RMT"), 1);
    page->UpdateMethod(false);
    EXPECT_EQ(page->GetMethod(nullptr), 2) << "false leaves the method";
}

// ---- The modem page ------------------------------------------------------------------

void SetModemList() {
    kqtest::SetModems({{u"0", u"Zen Data Modem", LINEMEDIAMODE_DATAMODEM}, {u"1", u"Second Modem", LINEMEDIAMODE_DATAMODEM}},
                      "/dev/null");
}

std::u16string ModemScript() {
    return u">LIST nomodems\r\n"
           u">WIND -REG 0 0 460 380 0 Test registration\r\n"
           u">MODEMPAGE -MDP 0 0 460 350 1 Send your registration\r\n"
           u">SETPHONES 5551111 5552222\r\n"
           u">GROUP ;MTH 20 20 150 110 1070 0x4\r\n"
           u"  >RADIOBUTTON ;RPC 0 0 140 22 1071 0 0 Internet\r\n"
           u"  >RADIOBUTTON ;MDR 0 26 140 22 1072 0 0 Modem\r\n"
           u"  >RADIOBUTTON ;EMR 0 52 140 22 1073 0 0 E-mail\r\n"
           u"  >RADIOBUTTON ;FMR 0 78 140 22 1074 0 0 Fax form\r\n"
           u">ENDGROUP\r\n"
           u">CHECKBOX ;OTH 20 140 150 22 1080 0 0 Other methods\r\n"
           u">CHECKBOX ;RIP 20 166 150 22 1081 0 0 Internet please\r\n"
           u">CAPTION -CIM 20 192 150 22 By e-mail\r\n"
           u">CAPTION -CFX 20 216 150 22 By fax\r\n"
           u">CAPTION -RMD 190 20 250 22 Sent over the internet.\r\n"
           u">CAPTION -MMD 190 20 250 22 Sent by your modem.\r\n"
           u">CAPTION -EMD 20 300 150 22 Sent by e-mail.\r\n"
           u">CAPTION -HID 190 50 250 22 Your modem settings:\r\n"
           u">CHECKBOX LOCA 190 80 250 22 1090 0 0 Dial the local number\r\n"
           u">CAPTION -CLT 190 106 60 22 Number\r\n"
           u">CAPTION _CAL 260 106 180 22 _\r\n"
           u">CAPTION -CDP 190 136 60 22 Prefix\r\n"
           u">EDIT dlpr 260 136 60 22 _\r\n"
           u">COMBO nomodems _MDM 190 170 250 120 1091 0 4 _\r\n"
           u">COUNTRYDIALER -CTD 190 200 250 150 1092\r\n"
           u">END\r\n";
}

bool Visible(const ParsedWizard& w, const char* tag) {
    PmWind* element = w.Element(tag);
    return element != nullptr && element->GetHwnd() != nullptr && IsWindowVisible(element->GetHwnd());
}

bool Enabled(const ParsedWizard& w, const char* tag) {
    PmWind* element = w.Element(tag);
    return element != nullptr && element->GetHwnd() != nullptr && IsWindowEnabled(element->GetHwnd());
}

int StateOf(const ParsedWizard& w, const char* tag) {
    auto* control = dynamic_cast<PmControl*>(w.Element(tag));
    return control != nullptr ? control->GetState(nullptr) : -1;
}

bool TakePostedLanguage() { return kqtest::TakePosted(kMessageLanguageSelected); }

class ModemPageTest : public ::testing::Test {
protected:
    void SetUp() override { SetModemList(); }
    void TearDown() override { SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems"); }
};

TEST_F(ModemPageTest, TheMethodGroupDecidesWhatIsShownAndEnabled) {
    static const char kNumbers[] = "Canada\tlocal\t5554444\nCanada\ttoll-free\t18005551234\n";
    PlatformRegisterResource(nullptr, u"X25NUMSQM", u"TEXT", kNumbers, sizeof(kNumbers) - 1);
    ParsedWizard w(ModemScript(), LangCode("QM"));
    auto* page = dynamic_cast<ModemPage*>(w.wizard->GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSecondNumber(), PmString(u"5552222"));
    w.Element(";MTH")->SetValue(u";RPC");
    w.wizard->ShowWizard(0);

    // ";OTH" unchecked: ";RIP" checked, the other methods hidden, ";RPC" kept.
    EXPECT_EQ(StateOf(w, ";RIP"), 1);
    for (const char* tag : {";MDR", ";EMR", ";FMR", "-CIM", "-CFX"}) EXPECT_FALSE(Visible(w, tag)) << tag;
    EXPECT_TRUE(Visible(w, ";RPC"));
    EXPECT_TRUE(Visible(w, "-RMD"));
    EXPECT_FALSE(Visible(w, "-MMD"));
    for (const char* tag : {"LOCA", "dlpr", "_CAL", "-CTD"}) EXPECT_FALSE(Enabled(w, tag)) << tag;
    EXPECT_FALSE(Visible(w, "-HID"));

    dynamic_cast<PmControl*>(w.Element(";OTH"))->SetState(1);
    for (const char* tag : {";MDR", ";EMR", "-CIM"}) EXPECT_TRUE(Visible(w, tag)) << tag;

    w.Element(";MTH")->SetValue(u";MDR");
    EXPECT_TRUE(Visible(w, "-MMD"));
    EXPECT_FALSE(Visible(w, "-RMD"));
    EXPECT_TRUE(Visible(w, "-HID"));
    for (const char* tag : {"LOCA", "dlpr", "_CAL", "-CTD"}) EXPECT_TRUE(Enabled(w, tag)) << tag;
    auto* dialer = dynamic_cast<CtryDialerWind*>(w.Element("-CTD"));
    ASSERT_NE(dialer, nullptr);
    EXPECT_TRUE(IsWindowEnabled(dialer->GetList(0)->GetHwnd())) << "the dialer's parts follow it";
    auto* modems = dynamic_cast<PmCombo*>(w.Element("_MDM"));
    ASSERT_NE(modems, nullptr);
    ASSERT_EQ(modems->GetCount(), 2);
    EXPECT_EQ(w.Value("_MDM"), u"Zen Data Modem");
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "modem-page");

    // Filled once: a second choice of the modem leaves the list.
    modems->SetSelection(1);
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems");
    w.Element(";MTH")->SetValue(u";RPC");
    w.Element(";MTH")->SetValue(u";MDR");
    EXPECT_EQ(modems->GetCount(), 2);
    EXPECT_EQ(w.Value("_MDM"), u"Second Modem");

    w.Element(";MTH")->SetValue(u";RPC");
    EXPECT_FALSE(Visible(w, "-MMD"));
    EXPECT_FALSE(Visible(w, "-HID"));
    for (const char* tag : {"LOCA", "dlpr", "_CAL", "-CTD"}) EXPECT_FALSE(Enabled(w, tag)) << tag;
    EXPECT_FALSE(IsWindowEnabled(dialer->GetList(0)->GetHwnd()));
}

TEST_F(ModemPageTest, TheLocalBoxShowsTheSecondNumber) {
    ParsedWizard w(ModemScript());
    w.Element(";MTH")->SetValue(u";MDR");
    w.wizard->ShowWizard(0);
    EXPECT_FALSE(Visible(w, "_CAL"));
    EXPECT_FALSE(Visible(w, "-CLT"));
    EXPECT_EQ(w.Text("_CAL"), u"5551111");
    dynamic_cast<PmControl*>(w.Element("LOCA"))->SetState(1);
    EXPECT_FALSE(Visible(w, "_CAL")) << "the box alone refreshes nothing";
    w.Element(";MTH")->SetValue(u";RPC");
    w.Element(";MTH")->SetValue(u";MDR");
    EXPECT_TRUE(Visible(w, "_CAL"));
    EXPECT_TRUE(Visible(w, "-CLT"));
    EXPECT_EQ(w.Text("_CAL"), u"5552222");
    EXPECT_TRUE(Visible(w, "-HID"));
    dynamic_cast<PmControl*>(w.Element("LOCA"))->SetState(0);
    w.wizard->GetPage(0)->Show(true);
    EXPECT_FALSE(Visible(w, "_CAL"));
    EXPECT_EQ(w.Text("_CAL"), u"5551111");
}

// A language combo box reports its choice to the wizard from a plain page,
// which posts the language message; from a modem page nothing reaches it.
TEST_F(ModemPageTest, AComboBoxChoiceStaysOnThePage) {
    for (const char16_t* kind : {u"PAGE", u"MODEMPAGE"}) {
        const bool modemPage = std::u16string(kind) == u"MODEMPAGE";
        SCOPED_TRACE(modemPage ? "modem page" : "plain page");
        ParsedWizard w(std::u16string(u">LIST langs\r\nEnglish\r\nFrench\r\n"
                                      u">WIND -REG 0 0 300 200 0 Test registration\r\n>") +
                       kind + u" -P00 0 0 300 180 1 Language\r\n"
                              u">COMBO langs -Lng 20 20 200 120 300 0 0 _\r\n>END\r\n");
        w.wizard->ShowWizard(0);
        while (TakePostedLanguage()) {
        }
        auto* combo = dynamic_cast<PmCombo*>(w.Element("-Lng"));
        ASSERT_NE(combo, nullptr);
        HWND box = combo->GetHwnd();
        SendMessageW(box, CB_SETCURSEL, 1, 0);
        SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
        EXPECT_EQ(combo->GetState(nullptr), 1);
        EXPECT_EQ(TakePostedLanguage(), !modemPage);
    }
}

}  // namespace

}  // namespace method_modem_page_test
