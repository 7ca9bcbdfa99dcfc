// The wizard engine: pages and navigation, the commands, the start pages,
// the language change and the application's start.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/system/WinLocale.h"
#include "platform/windows/WinMessageBox.h"
#include "registration/wizard/PmCommandLineInfo.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/ZelorRegApp.h"
#include "tests/registration/ScriptResources.h"
#include "tests/registration/WizardScripts.h"

namespace reg_wind_test {

namespace {

using kqtest::FivePageScript;
using kqtest::ParsedWizard;
using kqtest::RequiredValue;
using kqtest::TakePosted;

PmWind* Page(const ParsedWizard& w, int index) { return w.wizard->GetPage(index); }

int Command(ParsedWizard& w, int command, const char* sourceTag = nullptr, int parameter = 0) {
    PmWind* source = sourceTag != nullptr ? w.Element(sourceTag) : w.wizard;
    w.wizard->HandleCommand(source, command, parameter);
    return w.wizard->GetCurrentPage();
}

TEST(RegWindTest, TheScriptBuildsTheWindowAndItsPages) {
    ParsedWizard w(FivePageScript());
    ASSERT_NE(w.wizard, nullptr);
    ASSERT_NE(w.wizard->GetHwnd(), nullptr);
    EXPECT_EQ(w.wizard->GetPageCount(), 5);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 0) << "the end of the script shows page 0";
    EXPECT_EQ(w.Title(), u"Welcome") << "the page's caption is the window's title";
    EXPECT_TRUE(GetWindowLongPtrW(w.wizard->GetHwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_FALSE(IsWindowVisible(w.wizard->GetHwnd())) << "hidden until ShowWizard";
    EXPECT_TRUE(GetWindowLongPtrW(Page(w, 0)->GetHwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongPtrW(Page(w, 1)->GetHwnd(), GWL_STYLE) & WS_VISIBLE);
    RECT window{};
    GetWindowRect(w.wizard->GetHwnd(), &window);
    EXPECT_EQ(window.right - window.left, 440);
    EXPECT_EQ(window.bottom - window.top, 340);
    EXPECT_EQ(window.left, (1024 - 440) / 2) << "centred on the screen";

    w.wizard->ShowWizard(-1);
    EXPECT_TRUE(IsWindowVisible(w.wizard->GetHwnd()));
    const char* names[] = {"page0-welcome", "page1-name", "page2-interests", "page3-options", "page4-problem"};
    for (int i = 0; i < 5; ++i) {
        w.wizard->SetCheckOnForward(false);
        w.wizard->GoToPage(i);
        ASSERT_EQ(w.wizard->GetCurrentPage(), i);
        kqtest::SaveWizardShot(w.wizard->GetHwnd(), names[i]);
    }
}

TEST(RegWindTest, NavigationCommands) {
    const struct {
        int from;
        int command;
        const char* source;
        int to;
    } cases[] = {
        {4, 2001, nullptr, 4},  {0, 2000, nullptr, 0},  {1, 2004, nullptr, 0},  {0, 2005, nullptr, 2},
        {3, 2005, nullptr, 4},  {1, 2007, nullptr, 0},  {4, 2009, nullptr, 0},  {3, 2027, nullptr, 0},
        {0, 2028, nullptr, 4},  {0, 2013, nullptr, 1},  {2, 2012, nullptr, 1},  {1, 2002, "-GO3", 3},
        {1, 2002, "-GOI", 2},   {1, 2002, "-G12", 1},   {1, 2002, "-NXT", 1},   {0, 2002, nullptr, 0},
        {1, 2016, nullptr, 1},  {0, 2015, nullptr, 4},  {4, 2014, nullptr, 0},
    };
    for (const auto& c : cases) {
        ParsedWizard w(FivePageScript());
        w.wizard->SetCheckOnForward(false);
        w.wizard->GoToPage(c.from);
        w.wizard->SetCheckOnForward(true);
        ASSERT_EQ(w.wizard->GetCurrentPage(), c.from);
        EXPECT_EQ(Command(w, c.command, c.source), c.to) << c.command << " from " << c.from;
    }
    ParsedWizard w(FivePageScript());
    EXPECT_EQ(Command(w, 2002, nullptr, 3), 3) << "a parameter is the target";
    EXPECT_EQ(Command(w, 2006), 0) << "2006 returns to the page left last";
    EXPECT_EQ(w.wizard->GetPreviousPage(), 3);
}

TEST(RegWindTest, ChecksOnTheWayForwardOnly) {
    ParsedWizard w(FivePageScript());
    Command(w, 2001);
    ASSERT_EQ(w.wizard->GetCurrentPage(), 1);
    new RequiredValue(PmStrStream(std::u16string(u"RQRD _")), Page(w, 1));
    w.Element("FNAM")->SetValue(u"Ann");
    EXPECT_EQ(Command(w, 2001), 1) << "an empty required value keeps the page";
    EXPECT_EQ(Command(w, 2003, "-CHK"), 1) << "2003 checks first";
    EXPECT_EQ(Command(w, 2002, "-GO3"), 3) << "2002 does not check";
    Command(w, 2006);
    ASSERT_EQ(w.wizard->GetCurrentPage(), 1);
    EXPECT_EQ(Command(w, 2000), 0) << "back leaves without a check";
    EXPECT_EQ(w.User("FNAM"), u"Ann");
    Command(w, 2001);
    EXPECT_EQ(w.Value("FNAM"), u"Ann") << "the value comes back on the page";
}

TEST(RegWindTest, AFailedPageGoesToItsErrorPageSilently) {
    PlatformResetMessageBoxes();
    ParsedWizard w(FivePageScript());
    w.wizard->SetCheckOnForward(false);
    w.wizard->GoToPage(2);
    w.wizard->SetCheckOnForward(true);
    new RequiredValue(PmStrStream(std::u16string(u"RQRD _")), Page(w, 2));
    EXPECT_EQ(Command(w, 2001), 4);
    WCHAR text[64] = {};
    Page(w, 4)->FindByTag(FieldTag("-HDR"))->GetText(text, 64);
    EXPECT_EQ(std::u16string(text), u"Your interests");
    EXPECT_EQ(w.wizard->GetPreviousPage(), 2);
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    w.wizard->ShowWizard(4);
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "error-page");
}

TEST(RegWindTest, QuitLanguageAndOnceOnlyCommands) {
    {
        ParsedWizard w(FivePageScript());
        while (TakePosted(WM_QUIT)) {
        }
        w.wizard->SetStatusLetter('I');
        Command(w, 827);
        EXPECT_TRUE(TakePosted(WM_QUIT)) << "827 after a registration closes at once";
    }
    {
        ParsedWizard w(FivePageScript());
        Command(w, 1002, "-NXT", 3);
        EXPECT_FALSE(TakePosted(kMessageLanguageSelected)) << "1002 from another element does nothing";
        w.Element("-NXT")->SetTag(FieldTag("-Lng"));
        Command(w, 1002, "-Lng", 3);
        EXPECT_TRUE(TakePosted(kMessageLanguageSelected));
    }
    {
        ParsedWizard w(FivePageScript());
        w.wizard->SetQuitAfterCommand(1);
        Command(w, 2001);
        EXPECT_EQ(w.wizard->GetCurrentPage(), 1);
        EXPECT_TRUE(TakePosted(WM_QUIT)) << "quit after the next command";
    }
}

TEST(RegWindTest, AutomaticLanguageOncePerRun) {
    kqtest::RegisterScript(u"PAGESEN", FivePageScript());
    kqtest::RegisterScript(u"PAGESFR", FivePageScript(u"0", u"FR"));
    PlatformSetUserDefaultUILanguage(0x0409);
    ParsedWizard w(FivePageScript(u"0", u"EN", u">AUTOLANGUAGE\r\n>AUTOLANGUAGE\r\n"));
    SetCurrentLanguage(LangCode("EN"));
    EXPECT_TRUE(TakePosted(kMessageAutoLanguage));
    PlatformSetUserDefaultUILanguage(0x040C);
    SendMessageW(w.wizard->GetHwnd(), kMessageAutoLanguage, 0, 0);
    EXPECT_EQ(w.Title(), u"Bienvenue");
    PlatformSetUserDefaultUILanguage(0x0409);
    SendMessageW(w.wizard->GetHwnd(), kMessageAutoLanguage, 0, 0);
    EXPECT_EQ(w.Title(), u"Bienvenue") << "a second automatic language does nothing";
    PlatformSetUserDefaultUILanguage(0x0409);
}

TEST(RegWindTest, ChangeLanguageKeepsValuesAndPage) {
    kqtest::RegisterScript(u"PAGESFR", FivePageScript(u"0", u"FR"));
    ParsedWizard w(FivePageScript());
    Command(w, 2001);
    w.Element("FNAM")->SetValue(u"Zoë");
    w.wizard->ChangeLanguage(LangCode("FR"));
    EXPECT_EQ(w.wizard->GetCurrentPage(), 1);
    EXPECT_EQ(w.wizard->GetPageCount(), 5);
    EXPECT_EQ(w.Title(), u"Votre nom");
    EXPECT_EQ(w.Value("FNAM"), u"Zoë");
    EXPECT_EQ(w.Header("VRST"), u"0113 (FR)");
    w.wizard->ShowWizard(1);
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "french-name-page");
    SetCurrentLanguage(LangCode("EN"));
}

TEST(RegWindTest, StartPagesAndHiddenStart) {
    const struct {
        const char16_t* style;
        int reminder;
        bool external;
        int page;
        int shown;
        bool visible;
    } cases[] = {
        {u"0", 0, false, -1, 0, true},      {u"0", 1, false, -1, 3, true},  {u"0", 1, true, -1, 4, true},
        {u"0", 0, false, 2, 2, true},       {u"20000", 0, false, -1, 0, false},
        {u"20000", 1, false, -1, 3, false},
    };
    for (const auto& c : cases) {
        ParsedWizard w(FivePageScript(c.style));
        w.wizard->SetStartedForReminder(c.reminder);
        w.wizard->SetExternalStart(c.external);
        w.wizard->ShowWizard(c.page);
        EXPECT_EQ(w.wizard->GetCurrentPage(), c.shown) << c.reminder << c.external << c.page;
        EXPECT_EQ(IsWindowVisible(w.wizard->GetHwnd()) != 0, c.visible);
    }
}

TEST(RegWindTest, TwentyPagesAtMost) {
    std::u16string text = u">WIND -REG 0 0 300 200 0 Many\r\n";
    for (int i = 0; i < 21; ++i) text += u">PAGE -P" + std::u16string(1, u'A' + i) + u"P 0 0 300 200 1 Page\r\n";
    ParsedWizard w(text);
    EXPECT_EQ(w.wizard->GetPageCount(), RegWind::kMaxPages);
    FieldTag last;
    w.wizard->GetPage(19)->GetTag(&last);
    EXPECT_EQ(last, FieldTag("-PTP"));
}

TEST(RegWindTest, ConditionalNextFollowsTheRule) {
    for (const char16_t* value : {u"1", u""}) {
        ParsedWizard w(FivePageScript());
        w.wizard->SetCheckOnForward(false);
        w.wizard->GoToPage(3);
        w.Element("CHKB")->SetValue(value);
        Command(w, 2011);
        EXPECT_EQ(w.wizard->GetCurrentPage(), *value ? 1 : 4);
    }
}

TEST(RegWindTest, InstallTypeAndPrivateFields) {
    ParsedWizard w(FivePageScript());
    FieldList& headers = w.wizard->GetListByNumber(1);
    const struct {
        const char16_t* type;
        const char16_t* registered;
    } steps[] = {{u"C", u"C"}, {u"C", u"C"}, {u"D", u"CD"}, {u"", u"CD"}};
    for (const auto& step : steps) {
        headers.SetValue(FieldTag("itcd"), PmString(step.type));
        if (!*step.type) headers.Remove(FieldTag("itcd"));
        w.wizard->RecordInstallType();
        EXPECT_EQ(w.wizard->GetProductFields().GetValue(FieldTag("rgit")), step.registered);
    }
    w.wizard->GetListByNumber(0).SetValue(FieldTag("SRNM"), PmString(u"123"));
    const FieldList before = w.wizard->GetListByNumber(0);
    w.wizard->StorePrivateFields(nullptr);
    EXPECT_EQ(w.wizard->GetListByNumber(0).GetCount(), before.GetCount()) << "without pvPR nothing happens";
}

TEST(RegWindTest, LinksOpenOnlyWebAddresses) {
    PlatformResetHelpAndShellRecords();
    ParsedWizard w(FivePageScript(u"0", u"EN", u">SETFIELD FNAM Ann Lee\r\n"));
    auto* link = w.Element("-NXT");
    link->SetText(u"Site^https://example.invalid/reg?name=<FNAM>");
    link->SplitSecondValue();
    Command(w, 826, "-NXT");
    link->SetText(u"Local^file:///etc/passwd");
    link->SplitSecondValue();
    Command(w, 826, "-NXT");
    const auto records = PlatformShellOpenRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].url, u"https://example.invalid/reg?name=Ann%20Lee");
    EXPECT_EQ(records[0].show, SW_SHOWNOACTIVATE);
}

TEST(RegWindTest, TheApplicationShowsTheWizardAfterItsCommandLine) {
    kqtest::RegisterScript(u"PAGESEN", FivePageScript(u"0", u"EN", u">GETCOMMANDLINEHEADERS\r\n"));
    {
        ZelorRegApp app;
        app.m_lpCmdLine = u"/REGSTATUS /language=EN /SRNU=12345";
        ASSERT_TRUE(app.InitInstance());
        auto* wizard = dynamic_cast<ZelorRegWind*>(app.m_pMainWnd);
        ASSERT_NE(wizard, nullptr);
        EXPECT_TRUE(IsWindowVisible(wizard->GetHwnd()));
        EXPECT_EQ(wizard->GetCurrentPage(), 0);
        WCHAR title[64] = {};
        GetWindowTextW(wizard->GetHwnd(), title, 64);
        EXPECT_EQ(std::u16string(title), u"Welcome");
        EXPECT_EQ(wizard->GetListByNumber(1).GetValue(FieldTag("SRNU")).str(), u"12345");
        EXPECT_EQ(wizard->GetRelaunchArguments().str(), app.GetPassThrough().str());
        EXPECT_EQ(RegWind::WizardOf(wizard->GetPage(1)->GetChild(0)), wizard);
        kqtest::SaveWizardShot(wizard->GetHwnd(), "application-start");
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
    ClearStringTables();
    {
        ZelorRegApp app;
        app.m_lpCmdLine = u"/UNINSTALL /language=EN";
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.ExitInstance(), 0) << "the uninstall command ends with 0";
    }
}

TEST(RegWindTest, TheUserMovesWithKeysAndClicks) {
    kqtest::RegisterScript(u"PAGESEN", FivePageScript(u"0", u"EN", u">DEFAULTCANCELCMD 2999\r\n"));
    ZelorRegApp app;
    app.m_lpCmdLine = u"/language=EN";
    ASSERT_TRUE(app.InitInstance());
    HWND wizard = app.m_pMainWnd->m_hWnd;
    const DWORD uiThread = GetCurrentThreadId();
    std::vector<std::u16string> titles;
    std::thread user([&] {
        auto title = [&] {
            WCHAR text[64] = {};
            GetWindowTextW(wizard, text, 64);
            titles.push_back(text);
        };
        if (PlatformWaitForWindow(nullptr, nullptr, u"Welcome", -1, 5000) == wizard) {
            PlatformPressKey(wizard, VK_RETURN);  // the focus is on Next
            PlatformWaitForIdle(wizard, 5000);
            title();
            HWND back = PlatformWaitForWindow(wizard, u"Button", u"Back", -1, 5000);
            PlatformClick(back);
            PlatformWaitForIdle(wizard, 5000);
            title();
            PlatformPressKey(wizard, VK_ESCAPE);  // the default cancel command quits
            PlatformWaitForIdle(wizard, 2000);
        }
        PostThreadMessageW(uiThread, WM_QUIT, 9, 0);  // ends a loop nothing quit
    });
    const int status = app.Run();
    user.join();
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"Your name", u"Welcome"}));
    EXPECT_EQ(status, 0) << "Escape quit before the user's fallback";
}

}  // namespace

}  // namespace reg_wind_test
