// The framework's command line: splitting, the standard switches and what
// the shell command does with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/PlatformDebug.h"
#include "platform/afx/CWinApp.h"

namespace command_line_info_test {

namespace {

// Keeps every argument the framework hands over, then does what the base does.
class RecordingInfo : public CCommandLineInfo {
public:
    using CCommandLineInfo::ParseParam;
    void ParseParam(const WCHAR* param, BOOL flag, BOOL last) override {
        seen.push_back((flag ? u"flag:" : u"text:") + std::u16string(param) + (last ? u"|last" : u""));
        CCommandLineInfo::ParseParam(param, flag, last);
    }
    std::vector<std::u16string> seen;
};

RecordingInfo Parse(CWinApp& app, const char16_t* line) {
    app.m_lpCmdLine = line;
    RecordingInfo info;
    app.ParseCommandLine(info);
    return info;
}

TEST(CommandLineInfoTest, ArgumentsSplitByWindowsRules) {
    CWinApp app(u"Test");
    EXPECT_EQ(Parse(app, u"").seen, std::vector<std::u16string>{});
    const std::vector<std::u16string> expected = {u"flag:Install", u"flag:", u"flag:MODL=Zel \"X\" 300",
                                                  u"text:C:\\dir\\", u"flag:language=FR|last"};
    EXPECT_EQ(Parse(app, u"  /Install - \"-MODL=Zel \\\"X\\\" 300\" \"C:\\dir\\\\\" /language=FR ").seen, expected);
}

TEST(CommandLineInfoTest, StandardSwitches) {
    CWinApp app(u"Test");
    const struct {
        const char16_t* line;
        int command;
        const char16_t* file;
        const char16_t* printer;
        BOOL embedded, automated;
    } cases[] = {
        {u"", CCommandLineInfo::FileNew, u"", u"", FALSE, FALSE},
        {u"/Install /unknown", CCommandLineInfo::FileNew, u"", u"", FALSE, FALSE},
        {u"form.dat", CCommandLineInfo::FileOpen, u"form.dat", u"", FALSE, FALSE},
        {u"/p form.dat", CCommandLineInfo::FilePrint, u"form.dat", u"", FALSE, FALSE},
        {u"-PT form.dat \"Office Printer\" drv port", CCommandLineInfo::FilePrintTo, u"form.dat", u"Office Printer",
         FALSE, FALSE},
        {u"/Register", CCommandLineInfo::AppRegister, u"", u"", FALSE, FALSE},
        {u"/unregserver", CCommandLineInfo::AppUnregister, u"", u"", FALSE, FALSE},
        {u"/Embedding", CCommandLineInfo::FileNothing, u"", u"", TRUE, FALSE},
        {u"/Automation", CCommandLineInfo::FileNothing, u"", u"", FALSE, TRUE},
        {u"/dde", CCommandLineInfo::FileDDE, u"", u"", FALSE, FALSE},
    };
    for (const auto& c : cases) {
        RecordingInfo info = Parse(app, c.line);
        EXPECT_EQ(info.m_nShellCommand, c.command) << std::u16string(c.line).size();
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_strPrinterName, c.printer);
        EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
        EXPECT_EQ(info.m_bRunAutomated, c.automated);
    }
    CCommandLineInfo narrow;
    narrow.ParseParam("p", TRUE, FALSE);
    narrow.ParseParam("caf\xe9.dat", FALSE, TRUE);
    EXPECT_EQ(narrow.m_nShellCommand, CCommandLineInfo::FilePrint);
    EXPECT_EQ(narrow.m_strFileName, u"caf\u00e9.dat") << "narrow text is ANSI";
}

TEST(CommandLineInfoTest, WhatTheShellCommandDoes) {
    CWinApp app(u"Test");
    const struct {
        const char16_t* line;
        BOOL goOn;
        const char16_t* logged;
    } cases[] = {
        {u"/Install", TRUE, nullptr},
        {u"form.dat", FALSE, u"No document template opens \"form.dat\".\r\n"},
        {u"/p form.dat", FALSE, u"No document template opens \"form.dat\".\r\n"},
        {u"/Register", FALSE, u"The program registers no server: /Register and /Unregister end it.\r\n"},
        {u"/Automation", FALSE, u"The program is no automation server: /Automation ends it.\r\n"},
    };
    for (const auto& c : cases) {
        PlatformClearDebugOutput();
        RecordingInfo info = Parse(app, c.line);
        EXPECT_EQ(app.ProcessShellCommand(info), c.goOn);
        const std::vector<std::u16string> logged = PlatformRecentDebugOutput();
        if (c.logged == nullptr) {
            EXPECT_TRUE(logged.empty());
        } else {
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0], c.logged);
        }
    }
}

}  // namespace

}  // namespace command_line_info_test
