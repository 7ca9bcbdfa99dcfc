#pragma once
// A five-page test script of the wizard, a wizard parsed from a script, and
// the pictures and lookups the wizard tests share.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinUser.h"
#include "registration/elements/PmDataHolder.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "tests/platform/TestScreenshots.h"

namespace kqtest {

// Five pages: 0 welcome, 1 name (FNAM, jump buttons), 2 "-INT" with the
// error page "-ERR", 3 options (NXTC rule over CHKB), 4 "-ERR".
// extra: lines read after the pages.
inline std::u16string FivePageScript(const std::u16string& style = u"0", const std::u16string& language = u"EN",
                                     const std::u16string& extra = u"") {
    const bool french = language == u"FR";
    std::u16string text = u"\xfeffTest pages\r\n";
    text += u">STRINGTABLE PARS ENGL\r\n1 The external field file is missing.\r\n";
    text += u">WIND -REG 0 0 440 340 " + style + (french ? u" Inscription d'essai\r\n" : u" Test registration\r\n");
    text += u">SETSTARTPAGES 0 3 4\r\n";
    text += french ? u">PAGE -P00 0 0 440 310 1 Bienvenue\r\n" : u">PAGE -P00 0 0 440 310 1 Welcome\r\n";
    text += french ? u">CAPTION -CP0 20 20 400 24 Bienvenue dans l'inscription.\r\n"
                   : u">CAPTION -CP0 20 20 400 24 Welcome to the test registration.\r\n";
    text += u">SUBCAPTION -SB0 20 60 400 24 Hello <FNAM>.\r\n";
    text += u">PUSHBUTTON -NXT 340 270 80 26 101 2001 8 Next\r\n";
    text += french ? u">PAGE -P01 0 0 440 310 1 Votre nom\r\n" : u">PAGE -P01 0 0 440 310 1 Your name\r\n";
    text += u">CAPTION -CP1 20 20 400 24 Please give your name.\r\n";
    text += u">DATAHOLDER FNAM _\r\n";
    text += u">PUSHBUTTON -GO3 20 200 90 26 103 2002 0 Options^3\r\n";
    text += u">PUSHBUTTON -GOI 120 200 90 26 104 2002 0 Interests^-INT\r\n";
    text += u">PUSHBUTTON -G12 220 200 90 26 105 2002 0 Other^12a\r\n";
    text += u">PUSHBUTTON -CHK 320 200 90 26 106 2003 0 Checked^3\r\n";
    text += u">PUSHBUTTON -BCK 250 270 80 26 102 2000 0 Back\r\n";
    text += u">PUSHBUTTON -NXT 340 270 80 26 101 2001 8 Next\r\n";
    text += u">PAGE -INT 0 0 440 310 1 Interests\r\n";
    text += u">SETERRORHANDLER -ERR P\r\n";
    text += u">CAPTION -HDR 20 20 400 24 Your interests\r\n";
    text += u">PUSHBUTTON -NXT 340 270 80 26 101 2001 8 Next\r\n";
    text += u">PAGE -P03 0 0 440 310 1 Options\r\n";
    text += u">RULE NXTC CHKB 1 4\r\n";
    text += u">DATAHOLDER CHKB _\r\n";
    text += u">CAPTION -CP3 20 20 400 24 Choose your options.\r\n";
    text += u">PUSHBUTTON -NXT 340 270 80 26 101 2011 8 Next\r\n";
    text += u">PAGE -ERR 0 0 440 310 1 Problem\r\n";
    text += u">CAPTION -HDR 20 20 400 24 _\r\n";
    text += u">CAPTION -CP4 20 60 400 24 Something on the last page was not right.\r\n";
    text += extra + u">END\r\n";
    return text;
}

// A value that must not be empty, standing in for a required field.
class RequiredValue : public PmDataHolder {
public:
    RequiredValue(PmStrStream&& line, PmWind* owner) : PmDataHolder(line, owner) {}
    bool Validate() override {
        WCHAR value[16];
        return GetValue(value, 16)[0] != 0;
    }
};

// A wizard parsed from its script; deleted with its pages and tables.
struct ParsedWizard {
    explicit ParsedWizard(const std::u16string& text, const LangCode& language = LangCode("EN"))
        : stream(new PmStrStream(text)), parser(new RegScript(stream.get(), PmString(), language)) {
        parser->ParseScript();
        wizard = parser->GetRegWind();
    }
    ~ParsedWizard() {
        delete parser->ReleaseWizard();
        ClearStringTables();
    }
    PmString User(const char* tag) const { return wizard->GetListByNumber(0).GetValue(FieldTag(tag)); }
    PmString Header(const char* tag) const { return wizard->GetListByNumber(1).GetValue(FieldTag(tag)); }
    PmWind* Element(const char* tag) const { return wizard->FindByTag(FieldTag(tag)); }
    std::u16string Text(const char* tag) const {
        WCHAR text[256] = {};
        PmWind* element = Element(tag);
        return element != nullptr ? std::u16string(element->GetText(text, 256)) : u"<none>";
    }
    std::u16string Value(const char* tag) const {
        WCHAR value[256] = {};
        PmWind* element = Element(tag);
        return element != nullptr ? std::u16string(element->GetValue(value, 256)) : u"<none>";
    }
    std::u16string Title() const {
        WCHAR text[256] = {};
        GetWindowTextW(wizard->GetHwnd(), text, 256);
        return text;
    }

    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    RegWind* wizard = nullptr;
};

// True when a message of that number waits in the thread's queue (taken).
inline bool TakePosted(UINT message) {
    MSG taken{};
    return PeekMessageW(&taken, nullptr, message, message, PM_REMOVE) != 0;
}

// A picture of the wizard as it is now, beside the test's screenshots.
inline void SaveWizardShot(HWND wizard, const std::string& name) {
    PlatformPumpMessagesUntilIdle(200);
    const std::filesystem::path directory = TestScreenshotFolder();
    if (directory.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    EXPECT_TRUE(PlatformCaptureWindow(wizard, WidePath(directory / (name + ".png")).c_str()));
}

}  // namespace kqtest
