// The registration program's start: its command line, the language and page
// script it chooses, the system's message texts and the data folder.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinLocale.h"
#include "platform/files/WinVersion.h"
#include "registration/probes/OsVersion.h"
#include "registration/script/PmStringTable.h"
#include "registration/channels/PrintMeDoc.h"
#include "registration/channels/PrintMeView.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/ZelorRegApp.h"
#include "tests/registration/ScriptResources.h"

namespace zelor_reg_app_test {

namespace {

using kqtest::Entries;
using kqtest::RegisterScript;

// Each script's WHICH list holds nothing but its own language code, so reading that list tells
// which script was chosen. None of them defines a window, which is why the starts in these tests
// answer FALSE.
void RegisterScripts() {
    for (const char16_t* code : {u"EN", u"FR", u"DE", u"ZH"}) {
        RegisterScript((u"PAGES" + std::u16string(code)).c_str(), u">LIST WHICH\r\n" + std::u16string(code) + u"\r\n");
    }
}

// Starts the application on the line; InitInstance's answer.
BOOL Start(ZelorRegApp& app, const char16_t* line) {
    // WinMain normally sets this pointer. It is not a copy of the text here, so the line must live
    // until InitInstance returns.
    app.m_lpCmdLine = line;
    return app.InitInstance();
}

std::vector<int> Commands(const ZelorRegApp& app) {
    std::vector<int> commands;
    app.GetCommandLineInfo().GetCommands(commands);
    return commands;
}

TEST(ZelorRegAppTest, LanguageFromTheOptionOrTheUsersLocale) {
    RegisterScripts();
    // The language and the script are chosen separately. "fr" finds the FR script but keeps its
    // lower case, and "FRANC" is cut to "FRA". Locale 0x0401 gives ARA, for which no script is
    // registered, so the EN script steps in while the language stays ARA. An option without a
    // value counts as not given.
    const struct {
        const char16_t* line;
        LANGID user;
        const char16_t* script;
        const char* language;
    } cases[] = {
        {u"/language=FR", 0x0409, u"FR", "FR"},
        {u"/language=fr", 0x0409, u"FR", "fr"},
        {u"", 0x0407, u"DE", "DEU"},
        {u"", 0x0804, u"ZH", "CHS"},
        {u"", 0x0401, u"EN", "ARA"},
        {u"/language=FRANC", 0x0407, u"FR", "FRA"},
        {u"/language", 0x0407, u"DE", "DEU"},
    };
    for (const auto& c : cases) {
        // The locale has to be set before the start, which reads it when the line names no
        // language.
        PlatformSetUserDefaultUILanguage(c.user);
        ZelorRegApp app;
        EXPECT_FALSE(Start(app, c.line)) << "no wizard without WIND";
        ASSERT_NE(app.GetParser(), nullptr);
        EXPECT_EQ(Entries(*app.GetParser(), u"WHICH"), c.script) << std::u16string(c.line).size();
        EXPECT_STREQ(app.GetLanguage().AsString(), c.language);
        // The language is also kept outside the application object, and both must agree.
        EXPECT_EQ(GetCurrentLanguage(), LangCode(c.language));
        // The string tables outlive the application, so each round clears them for the next.
        ClearStringTables();
    }
}

TEST(ZelorRegAppTest, OptionsHeadersAndCommands) {
    RegisterScripts();
    // A header option is both stored and passed on, with its value in quotes. PROD is neither, and
    // FLAGS is read but not passed on. REMIND is a command only without a value, and commands keep
    // the order of the line: "/REGSTATUS /REMIND" gives 2, 0. In "/MODL= form.dat" the space ends
    // an empty value, which is dropped, and form.dat becomes the framework's file name.
    const struct {
        const char16_t* line;
        std::map<std::string, std::u16string> headers;
        const char16_t* passThrough;
        std::vector<int> commands;
        const char16_t* frameworkFile;
    } cases[] = {
        {u"/SRNU=12345", {{"SRNU", u"12345"}}, u"/SRNU=\"12345\"", {}, u""},
        {u"/SRNU=12345 /MODL=\"Zel 300\"", {{"SRNU", u"12345"}, {"MODL", u"Zel 300"}},
         u"/SRNU=\"12345\" /MODL=\"Zel 300\"", {}, u""},
        {u"/PROD=x", {}, u"", {}, u""},
        {u"/remind", {}, u"", {0}, u""},
        {u"-REMIND", {}, u"", {0}, u""},
        {u"/REMIND=1", {}, u"", {}, u""},
        {u"/REGSTATUS /REMIND", {}, u"", {2, 0}, u""},
        {u"/MODL= form.dat", {}, u"", {}, u"form.dat"},
        {u"/language", {}, u"", {}, u""},
        {u"/SSI_SN_LOCATION=C:\\sn.txt /FLAGS=S", {}, u" /SSI_SN_LOCATION=\"C:\\sn.txt\"", {}, u""},
    };
    for (const auto& c : cases) {
        ZelorRegApp app;
        Start(app, c.line);
        const std::u16string line = c.line;
        // The count together with the loop below makes the match exact: a header that should not
        // be there fails here, a missing one fails there.
        EXPECT_EQ(app.GetHeaders().GetCount(), static_cast<int>(c.headers.size())) << line.size();
        for (const auto& header : c.headers) {
            EXPECT_EQ(app.GetHeaders().GetValue(FieldTag(header.first.c_str())), PmString(header.second));
        }
        EXPECT_EQ(app.GetPassThrough(), PmString(c.passThrough));
        EXPECT_EQ(Commands(app), c.commands);
        EXPECT_EQ(app.GetCommandLineInfo().m_strFileName, c.frameworkFile);
        ClearStringTables();
    }
    // The table has no column for the flags and the serial number location, so its last line is
    // started once more to read them.
    ZelorRegApp app;
    Start(app, u"/SSI_SN_LOCATION=C:\\sn.txt /FLAGS=S");
    PmString text;
    app.GetCommandLineInfo().GetFlags(text);
    EXPECT_EQ(text, u"S");
    app.GetCommandLineInfo().GetSerialNumberLocation(text);
    EXPECT_EQ(text, u"C:\\sn.txt");
}

TEST(ZelorRegAppTest, TheInstallersLineReachesTheFramework) {
    RegisterScripts();
    // Without a field list there is nowhere to put headers, so only the registered options are of
    // interest here.
    PmCommandLineInfo info(nullptr);
    info.RegisterOption(PmString(u"Silent"));
    // The second argument marks each text as a switch whose leading sign is already taken off. The
    // registered name is matched in any case, while "Other" was not registered and is left out.
    for (const char16_t* argument : {u"Install", u"SILENT=yes", u"Other=1"}) info.ParseParam(argument, TRUE, FALSE);
    std::map<PmString, PmString> options;
    info.GetOptions(options);
    // The size is checked first because the index operator on the next line would itself add an
    // entry for a missing name.
    EXPECT_EQ(options.size(), 1u);
    EXPECT_EQ(options[PmString(u"SILENT")].str(), u"yes");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew) << "/Install is no standard switch";

    // Earlier records are dropped so that the single box counted below comes from this start.
    PlatformResetMessageBoxes();
    ZelorRegApp app;
    EXPECT_FALSE(Start(app, u"/Install /MODL=\"Zel 300\" /PRTP=Zelor /SERV=1 /OSYS=7 /SRNU=A1 /language=DE"));
    EXPECT_EQ(Entries(*app.GetParser(), u"WHICH"), u"DE");
    // The five are MODL, PRTP, SERV, OSYS and SRNU. Install and language leave no header.
    EXPECT_EQ(app.GetHeaders().GetCount(), 5);
    EXPECT_EQ(app.ExitInstance(), 1);
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Error");
    EXPECT_EQ(boxes[0].text, u"The registration wizard cannot start: its page script defines no wizard window.");

    ZelorRegApp registering;
    // Both starts answer FALSE, so the exit code tells them apart: 1 with an error box for the
    // missing window, 0 for a finished shell command.
    EXPECT_FALSE(Start(registering, u"/Register"));
    EXPECT_EQ(registering.GetParser(), nullptr) << "the shell command ends the program before any script";
    EXPECT_EQ(registering.ExitInstance(), 0);
}

// The mend: values holding quotes, switches and backslashes come back as
// the first reading took them when the pass-through text is read again.
TEST(ZelorRegAppTest, PassedOnValuesComeBackUnchanged) {
    RegisterScripts();
    // These values would break a simple quoting: an inner quote could end the value early and turn
    // /UNINSTALL into a switch, and a backslash at the end could escape the closing quote.
    const std::u16string values[] = {u"A\" /UNINSTALL \"B", u"C:\\serials\\", u"\"quoted\"", u"\\\"", u"a\\\\b",
                                     u"ends with \\\\", u"\"", u"x\"\""};
    for (const std::u16string& value : values) {
        FieldList first;
        // The first reading fills the list and the pass-through text, and the second gets only
        // that text. What the two hold is then compared.
        PmCommandLineInfo info(&first);
        info.ParseParam((u"SRNU=" + value).c_str(), TRUE, FALSE);
        info.ParseParam((u"SSI_SN_LOCATION=" + value).c_str(), TRUE, TRUE);
        ZelorRegApp again;
        // The temporary text lives until the end of this statement, which covers the whole start.
        Start(again, info.GetPassThrough().c_str());
        const std::u16string given = first.GetValue(FieldTag("SRNU")).str();
        // A value that begins with a quote may be changed by the first reading, so for those only
        // the agreement of both readings is checked.
        if (value[0] != u'"') {
            EXPECT_EQ(given, value);
        }
        EXPECT_EQ(again.GetHeaders().GetValue(FieldTag("SRNU")).str(), given) << info.GetPassThrough().str().size();
        PmString location, givenLocation;
        info.GetSerialNumberLocation(givenLocation);
        again.GetCommandLineInfo().GetSerialNumberLocation(location);
        EXPECT_EQ(location.str(), givenLocation.str());
        EXPECT_TRUE(Commands(again).empty()) << "no value becomes a command";
        ClearStringTables();
    }
    EXPECT_EQ(QuoteOptionValue(PmString(u"12345")), u"\"12345\"");
    // The inner quote gets a backslash in front. The final backslash is doubled, so that it does
    // not escape the closing quote.
    EXPECT_EQ(QuoteOptionValue(PmString(u"a\"b\\")), u"\"a\\\"b\\\\\"");
}

TEST(ZelorRegAppTest, SystemMessagesThroughErrs) {
    // The system's text keeps its own line break, which is why the number follows on a new line.
    EXPECT_EQ(FormatSystemMessage(2), u"The system cannot find the file specified.\r\n (error 2).");
    // The system has no text for this code, so the program's own wording is used, with the number
    // once in hexadecimal and once in decimal: 0x2000FFFF is 536936447.
    EXPECT_EQ(FormatSystemMessage(0x2000FFFF), u"Unknown error 2000ffff (error 536936447).");
    // Entry 1 replaces the wording for an unknown error and entry 2 joins text and number. The
    // code first becomes "Fehler 2000ffff", which then goes into the %s of entry 2.
    PmStrStream stream(u">STRINGTABLE ERRS ENGL\r\n1 Fehler %08lx\r\n2 %s [%d]\r\n>END\r\n");
    RegScript script(&stream, PmString(), LangCode("DE"));
    script.ParseScript();
    EXPECT_EQ(FormatSystemMessage(0x2000FFFF), u"Fehler 2000ffff [536936447]");
    // The replaced formats would otherwise still be in force for the next script.
    ClearStringTables();
    // Here %s would take an error number for a pointer to text. The program must fall back to its
    // built-in wording for both entries.
    PmStrStream unsafe(u">STRINGTABLE ERRS ENGL\r\n1 %s%s%s\r\n2 %d %s\r\n>END\r\n");
    RegScript other(&unsafe, PmString(), LangCode("DE"));
    other.ParseScript();
    EXPECT_EQ(FormatSystemMessage(0x2000FFFF), u"Unknown error 2000ffff (error 536936447).")
        << "a table format with other conversions is not used";
    ClearStringTables();
}

TEST(ZelorRegAppTest, TheApplicationDataFolder) {
    // The three systems stand for three sources of the folder: the one common to all users on NT,
    // the user's own on 4.10, and the Windows folder on 4.0.
    const struct {
        DWORD major, minor;
        bool nineX;
        LPCWSTR servicePack;
        int csidl;  // 0: the Windows folder
    } cases[] = {{6, 1, false, u"Service Pack 1", CSIDL_COMMON_APPDATA},
                 {4, 10, true, nullptr, CSIDL_APPDATA},
                 {4, 0, true, nullptr, 0}};
    for (const auto& c : cases) {
        PlatformSetWindowsVersion(c.major, c.minor, 1000, VER_NT_WORKSTATION, c.servicePack,
                                  PROCESSOR_ARCHITECTURE_INTEL);
        PlatformSetWindowsPlatform(c.nineX ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT, FALSE);
        // The version read in the last round must be forgotten, or the folder would be chosen for
        // the wrong system.
        ForgetOsVersion();
        WCHAR expected[MAX_PATH + 1] = {};
        if (c.csidl != 0) {
            ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, expected, c.csidl, TRUE));
        } else {
            ASSERT_GT(GetWindowsDirectoryW(expected, MAX_PATH), 0u);
        }
        EXPECT_EQ(GetAppDataFolder(PmString(kRegAppDataSubFolder)),
                  PmString(std::u16string(expected) + u"\\Pelmartech\\Tamrelon"))
            << c.major << "." << c.minor;
        // With an empty subfolder the bare folder comes back, without a backslash at the end.
        EXPECT_EQ(GetAppDataFolder(PmString()), PmString(expected));
    }
    PlatformResetWindowsVersion();
}

}  // namespace

TEST(ZelorRegAppTest, TheStartMakesThePrintTemplateOnce) {
    RegisterScripts();
    ZelorRegApp app;
    EXPECT_FALSE(Start(app, u"/language=EN")) << "no wizard without WIND";
    // The start fails for want of a window, yet the print template has already been made by then.
    CSingleDocTemplate* forms = app.GetPrintTemplate();
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->GetResourceId(), 128u);
    // The lines below go through the frame, so the test must stop here if there is none.
    ASSERT_NE(forms->GetFrame(), nullptr);
    EXPECT_TRUE(forms->GetFrame()->IsKindOf(RUNTIME_CLASS(CMainFrame)));
    EXPECT_TRUE(forms->GetDocument()->IsKindOf(RUNTIME_CLASS(CPrintMeDoc)));
    EXPECT_EQ(forms->GetFrame()->GetActiveView(), CPrintMeView::Current());
    EXPECT_FALSE(forms->GetFrame()->IsWindowVisible()) << "the frame is not shown";
    // The start has already called for the template, so a second call must keep the same object
    // and not replace it.
    app.AddPrintTemplate();
    EXPECT_EQ(app.GetPrintTemplate(), forms);
    ClearStringTables();
}

}  // namespace zelor_reg_app_test
