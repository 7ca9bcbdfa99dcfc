// The standard page scripts the program carries, parsed and played in
// process: their tables, lists and attachments, and how the pages react to
// the chosen country.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/windows/WinResource.h"
#include "platform/windows/WinUser.h"
#include "registration/wizard/AttachmentKeeper.h"
#include "registration/elements/Constraint.h"
#include "registration/script/LangCode.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/WizardResources.h"
#include "tests/registration/ScriptResources.h"
#include "tests/registration/WizardScripts.h"

namespace standard_script_test {

namespace {

using kqtest::ParsedWizard;

const char* const kLanguages[] = {"BG", "CH", "CS", "DA", "DE", "EL", "EN", "ES", "FI", "FR", "HU", "IT",
                                  "JP", "KO", "NL", "NO", "PL", "PT", "RO", "RU", "SV", "TR", "UK", "ZH"};

// The script of the language as the program carries it.
std::u16string CarriedScript(const char* language) {
    static const bool registered = (RegisterWizardResources(nullptr), true);
    (void)registered;
    std::unique_ptr<PmStrStream> stream(LoadPageScript(LangCode(language)));
    return stream->Str();
}

std::u16string Wide(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

bool Visible(const ParsedWizard& w, const char* tag) {
    PmWind* element = w.Element(tag);
    return element != nullptr && IsWindowVisible(element->GetHwnd());
}

bool Required(const WCHAR* name) {
    Constraint* constraint = FindConstraint(name);
    return constraint != nullptr && (constraint->GetFlags() & kConstraintRequired) != 0;
}

// What a user types on the personal data page for the chosen country.
void FillPersonal(const ParsedWizard& w, const char16_t* state, const char* zipTag, const char16_t* zip) {
    const struct {
        const char* tag;
        const char16_t* value;
    } fields[] = {{"FNAM", u"Ann"}, {"LNAM", u"Lee"}, {"EMAL", u"ann@example.com"}, {"ADD1", u"1 Main Street"},
                  {"CITY", u"Springfield"}, {zipTag, zip}};
    for (const auto& f : fields) w.Element(f.tag)->SetValue(f.value);
    w.Element(state[0] == u'*' ? "STOU" : "STAT")->SetValue(state[0] == u'*' ? state + 1 : state);
}

int PageOf(const ParsedWizard& w, const char* tag) {
    for (int i = 0; i < w.wizard->GetPageCount(); ++i) {
        FieldTag pageTag;
        w.wizard->GetPage(i)->GetTag(&pageTag);
        if (pageTag == FieldTag(tag)) return i;
    }
    return -1;
}

TEST(StandardScriptTest, TheEnglishScriptHoldsItsTablesListsAndRules) {
    ParsedWizard w(CarriedScript("EN"));
    ASSERT_NE(w.wizard, nullptr);
    EXPECT_EQ(TheStringTables().GetCount(), 21);
    const struct {
        const char* table;
        int entries;
    } tables[] = {{"STAT", 3}, {"ERRS", 17}, {"TASK", 3}, {"CMGR", 30}, {"MTIP", 5}, {"MTP2", 5}, {"ITIP", 5},
                  {"CNCL", 5}, {"CNST", 24}, {"RUPD", 16}, {"INET", 10}, {"RFTP", 10}, {"PRVW", 8}, {"DFLD", 1},
                  {"PARS", 1}, {"RGWN", 16}, {"WBVW", 2}, {"FLDN", 11}, {"MTHC", 15}, {"RGFL", 4}, {"CAPT", 40}};
    for (const auto& t : tables) {
        PmStringTable* table = FindStringTable(FieldTag(t.table), FieldTag("ENGL"));
        ASSERT_NE(table, nullptr) << t.table;
        EXPECT_EQ(table->GetCount(), t.entries) << t.table;
    }
    const struct {
        const char16_t* list;
        int entries;
    } lists[] = {{u"LangChoices", 6}, {u"OUTstat", 1}, {u"USAstat", 52}, {u"CANstat", 14}, {u"ctry", 218},
                 {u"Year", 12}, {u"Month", 13}, {u"Location", 2}, {u"thanks_information", 8},
                 {u"welcome_information", 9}, {u"PmModemList", 0}, {u"thankyouURLs", 1}};
    for (const auto& l : lists) {
        PmStringList* list = w.parser->FindList(PmString(l.list));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), l.entries) << Narrow(l.list);
    }
    const std::u16string countries = kqtest::Entries(*w.parser, u"ctry");
    EXPECT_EQ(countries.find(u"Click to Select^_nil|United States^US|Canada^CA|Afghanistan^AF|"), 0u);
    EXPECT_NE(countries.find(u"|United Kingdom^UK|"), std::u16string::npos);
    EXPECT_EQ(countries.find(u"^GB"), std::u16string::npos);
    EXPECT_NE(kqtest::Entries(*w.parser, u"USAstat").find(u"|District of Columbia^DC|"), std::u16string::npos);
    EXPECT_EQ(AttachmentKeeper::Get().GetCount(), 24);
    EXPECT_EQ(w.Header("LANG"), u"EN");
    EXPECT_EQ(w.Header("PRNM"), u"Zelor");
    EXPECT_EQ(w.Element("CTRY")->GetAttachmentCount(), 17) << "setOptEurope stays unattached";
    EXPECT_EQ(w.wizard->GetPageCount(), 4);
    EXPECT_EQ(GetTableText(u"", 39, FieldTag("CAPT")).str().find(u"Privacy Policy^http://register.zelor.invalid/"), 0u);
}

// Every entry the code reads, by the role the code gives it: a text that
// names another step (a modem failure as "X25", the mail preface as a modem
// answer) is a fault of the table.
TEST(StandardScriptTest, TheEntriesTheCodeReadsHoldTheTextsOfTheirRoles) {
    ParsedWizard w(CarriedScript("EN"));
    ASSERT_NE(w.wizard, nullptr);
    const struct {
        const char* table;
        long entry;
        const char* role;
        const char16_t* text;
    } roles[] = {
        {"RGWN", 1, "modem: dialling starts", u"Checking for modem."},
        {"RGWN", 3, "modem: the product packet is sent", u"Sending product information."},
        {"RGWN", 4, "modem: the user's fields are sent", u"Sending your information."},
        {"RGWN", 5, "modem: the service's answer is awaited", u"Receiving information."},
        {"RGWN", 6, "modem: any failure (after \"X25\" for the logon)", u"Connection failed."},
        {"RGWN", 7, "e-mail: not sent", u"Your registration was not sent, please try again or choose a different "
                                         u"registration method."},
        {"RGWN", 8, "e-mail: the file was saved", u"The file %%s has been saved.\n\nPlease attach this file to an "
                                                   u"e-mail and send the e-mail to %s"},
        {"RGWN", 9, "e-mail: the preface of the mail text",
         u"Please do not edit this e-mail. \nDo not remove [BeginBase64Fields], [EndBase64Fields] tags.\n\nThank "
         u"you.\n\n"},
        {"RGWN", 11, "e-mail: the proposed file name", u"E-mail to %s.txt"},
        {"RGWN", 12, "modem: cancelled by the user", u"Connection Cancelled."},
        {"RGWN", 13, "update: the question's caption", u"Question"},
        {"RGWN", 14, "update: the question", u"Tamrelon would like to check online for possible updates.  Is this OK?"},
        {"RGWN", 15, "modem: the refused dialling prefix", u"%s is not a valid dialing prefix."},
        {"RGWN", 16, "e-mail: the mail system failed", u"Email submission attempt failed."},
        {"RUPD", 4, "update: internet check", u"Checking for Internet libraries."},
        {"RUPD", 5, "update: no connection", u"Unable to open an Internet connection."},
        {"RUPD", 6, "update: connecting", u"Attempting to connect to Internet."},
        {"RUPD", 7, "update: appUpdateCheck", u"Checking for updates."},
        {"RUPD", 9, "update: appUpdateDownload", u"Downloading updates."},
        {"RUPD", 10, "update: download or checksum call failed", u"Download failed."},
        {"RUPD", 11, "update: checksum, storing", u"Verifying updates."},
        {"RUPD", 12, "update: checksum mismatch", u"Update verification failed."},
        {"RUPD", 13, "update: applying", u"Processing updates."},
        {"RUPD", 14, "update: done", u"Update successful."},
        {"RUPD", 15, "update: cancelled by the user", u"Cancelled."},
        {"RUPD", 16, "update: appUpdateCheck failed", u"Update failed."},
        {"RFTP", 1, "internet: checking", u"Checking for Internet connection."},
        {"RFTP", 2, "internet: no connection", u"Unable to open an Internet connection."},
        {"RFTP", 3, "internet: connecting", u"Attempting to connect to Internet."},
        {"RFTP", 4, "internet: the redirect document could not be read", u"Unable to connect to site."},
        {"RFTP", 5, "internet: sending", u"Sending your information."},
        {"RFTP", 6, "internet: the answer", u"Receiving information."},
        {"RFTP", 7, "internet: sent", u"Registration sent...closing connection."},
        {"RFTP", 8, "internet: any failure", u"Internet send failed."},
        {"RFTP", 9, "internet: the server's address is unusable", u"Bad URL."},
        {"RFTP", 10, "internet: the go-online question",
         u"To complete your registration, your computer needs to go online.\n\nDo you want to connect to the Internet?"},
        {"STAT", 1, "status: cancelled", u"Cancelled"},
        {"STAT", 2, "status: the Cancel button", u"Cancel"},
        {"STAT", 3, "status: the caption", u"Status"},
        {"CMGR", 2, "line: dial tone", u"Dial tone."},
        {"CMGR", 3, "line: dialling", u"Dialing call."},
        {"CMGR", 4, "line: proceeding", u"Call is proceeding."},
        {"CMGR", 5, "line: busy", u"Line is busy."},
        {"CMGR", 6, "line: idle", u"Line is idle."},
        {"CMGR", 7, "line: special information", u"Special Info, probably couldn't dial number."},
        {"CMGR", 19, "line: disconnected, unavailable", u"Disconnected: Unavailable."},
        {"CMGR", 20, "line: disconnected, no dial tone", u"Disconnected: No dial tone."},
        {"CMGR", 21, "line: connected again", u"Already Connected"},
        {"CMGR", 22, "line: connected", u"Connected."},
        {"CMGR", 23, "line error: unavailable", u"The line is unavailable or in use.  Check Control Panels if necessary."},
        {"CMGR", 24, "line error: blocked", u"The line is blocked and can't be used"},
        {"CMGR", 25, "line error: no resource", u"There is no line resource available. Check Control Panels if necessary."},
        {"CMGR", 26, "line error: unknown, with its code", u"An unknown line error has occurred %X"},
        {"CMGR", 27, "line: ringback", u"RingBack."},
        {"CMGR", 28, "line: disconnected for an unknown reason", u"Disconnected: LINECALLSTATE; Bad Reason."},
        {"CMGR", 29, "line: none could be opened",
         u"There is no line available. Make sure it is not in use or check modem settings."},
        {"CMGR", 30, "modem list: no modem", u"No Modem Available"},
        {"CNCL", 1, "cancel dialog: caption", u"Product Registration"},
        {"CNCL", 3, "cancel dialog: remind button", u"Remind Me in %d Days"},
        {"CNCL", 4, "cancel dialog: don't remind button", u"Don't Remind Me"},
        {"CNCL", 5, "cancel dialog: OK button", u"Register Now"},
        {"RGFL", 1, "failed dialog: caption", u"Registration Failed"},
        {"RGFL", 3, "failed dialog: OK button", u"OK"},
        {"RGFL", 4, "failed dialog: Cancel", u"Cancel"},
        {"PRVW", 1, "mail form: postage box", u"Place Postage Here"},
        {"PRVW", 2, "mail form: fold marks", u"Fold Here"},
        {"PRVW", 3, "mail form: tape marks", u"Tape Here"},
        {"PRVW", 5, "fax form: second line", u"Receiving is automated so please do not alter this in any way."},
        {"PRVW", 6, "fax form: third line", u"Do not send a cover sheet or other correspondence to this number."},
        {"DFLD", 1, "date field: day label", u"Day"},
        {"PARS", 1, "external field file missing", u"An external reg file is missing."},
    };
    for (const auto& r : roles) {
        EXPECT_EQ(GetTableText(u"<missing>", r.entry, FieldTag(r.table)).str(), std::u16string(r.text))
            << r.table << " " << r.entry << ": " << r.role;
    }
}

TEST(StandardScriptTest, EveryLanguageNamesItselfItsPicturesAndReachesTheFourPages) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const std::u16string text = CarriedScript(language);
        ASSERT_NE(text.find(u">SETHEADER LANG " + Wide(language) + u"\r\n"), std::u16string::npos);
        ParsedWizard w(text, LangCode(language));
        ASSERT_NE(w.wizard, nullptr);
        EXPECT_EQ(w.Header("LANG").str(), Wide(language));
        const std::u16string ending = std::string(language) == "EN" ? u"" : Wide(language);
        for (const char16_t* picture : {u"WELC_US", u"WELC_CANADA", u"WELC_OTHER"}) {
            const std::u16string name = picture + ending;
            EXPECT_NE(text.find(u" " + name + u"\r\n"), std::u16string::npos) << Narrow(name);
            EXPECT_NE(FindResourceW(nullptr, reinterpret_cast<LPCWSTR>(name.c_str()), MAKEINTRESOURCEW(2)), nullptr);
        }
        ASSERT_EQ(w.wizard->GetPageCount(), 4);
        EXPECT_EQ(PageOf(w, "-RGM"), 0);
        EXPECT_EQ(PageOf(w, "-INT"), 1);
        EXPECT_EQ(PageOf(w, "-DEM"), 2);
        EXPECT_EQ(PageOf(w, "-REG"), 3);
        if (std::string(language) != "EN") {
            EXPECT_NE(text.find(u"so the texts are English."), std::u16string::npos);
        }
    }
}

TEST(StandardScriptTest, CanadaSwapsThePictureProvincesPostalCodeAndOptIn) {
    ParsedWizard w(CarriedScript("EN"));
    ASSERT_NE(w.wizard, nullptr);
    w.wizard->ShowWizard(0);
    ASSERT_EQ(w.wizard->GetCurrentPage(), 0);
    w.Element("_CTR")->SetValue(u"Canada");
    EXPECT_TRUE(Visible(w, "-CA1"));
    EXPECT_FALSE(Visible(w, "-US1"));
    EXPECT_FALSE(Visible(w, "-LT1"));
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "standard-welcome-canada");
    w.wizard->HandleCommand(nullptr, 2005, 0);
    ASSERT_EQ(w.wizard->GetCurrentPage(), 2) << "Next passes the web page";
    EXPECT_EQ(w.Value("CTRY"), u"Canada") << "the welcome page's country";
    EXPECT_EQ(kqtest::Entries(*w.parser, u"CANstat").find(u"Click to Select^_nil|Alberta^AB|"), 0u);
    EXPECT_TRUE(Visible(w, "STAT"));
    EXPECT_FALSE(Visible(w, "STOU"));
    EXPECT_TRUE(Visible(w, "_CZP"));
    EXPECT_FALSE(Visible(w, "_ZPC"));
    EXPECT_FALSE(Visible(w, "_OZP"));
    EXPECT_TRUE(Required(u"STAT"));
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "standard-personal-canada");
    FillPersonal(w, u"Alberta", "_CZP", u"T2P 1J9");
    w.wizard->GoToPage(3);
    ASSERT_EQ(w.wizard->GetCurrentPage(), 3);
    EXPECT_TRUE(Visible(w, "_NMY"));
    EXPECT_FALSE(Visible(w, "_NMN"));
    EXPECT_FALSE(Visible(w, "_NME"));
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "standard-product-canada");

    w.wizard->GoToPage(2);
    w.wizard->HandleCommand(nullptr, 2004, 0);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 0) << "Back passes the web page";
}

TEST(StandardScriptTest, CountriesOfTheUsEuropeAndElsewhere) {
    ParsedWizard w(CarriedScript("EN"));
    ASSERT_NE(w.wizard, nullptr);
    w.wizard->ShowWizard(0);
    w.wizard->GoToPage(2);
    const struct {
        const char16_t* country;
        const char* shownZip;
        const char16_t *state, *zip;
        bool europe;
        const char* shot;
    } cases[] = {{u"Germany", "_OZP", u"*Bayern", u"80331", true, "standard-personal-germany"},
                 {u"United States", "_ZPC", u"California", u"94105", false, "standard-personal-us"},
                 {u"Lithuania", "_OZP", u"*Vilnius", u"01100", true, nullptr},
                 {u"Japan", "_OZP", u"*Tokyo", u"100-0001", false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.country));
        w.wizard->GoToPage(2);
        w.Element("CTRY")->SetValue(c.country);
        EXPECT_TRUE(Visible(w, c.shownZip));
        const bool state = c.state[0] != u'*';
        EXPECT_EQ(Visible(w, "STAT"), state);
        EXPECT_EQ(Visible(w, "STOU"), !state);
        EXPECT_EQ(Required(u"STAT"), state);
        EXPECT_EQ(Required(u"_NME"), c.europe);
        EXPECT_EQ(Required(u"NEUE"), c.europe);
        if (c.shot != nullptr) kqtest::SaveWizardShot(w.wizard->GetHwnd(), c.shot);
        FillPersonal(w, c.state, c.shownZip, c.zip);
        w.wizard->GoToPage(3);
        ASSERT_EQ(w.wizard->GetCurrentPage(), 3);
        EXPECT_EQ(Visible(w, "_NME"), c.europe);
        EXPECT_EQ(Visible(w, "NEUE"), c.europe);
        EXPECT_EQ(Visible(w, "-NEC"), c.europe);
        if (c.europe) {
            EXPECT_EQ(w.Value("_NME"), u"No") << "the European group starts at No";
        }
        if (c.shot != nullptr) kqtest::SaveWizardShot(w.wizard->GetHwnd(), std::string(c.shot) + "-product");
    }
}

TEST(StandardScriptTest, EveryPageIsShownInThePageColour) {
    ParsedWizard w(CarriedScript("EN"));
    ASSERT_NE(w.wizard, nullptr);
    w.wizard->ShowWizard(0);
    w.Element("_CTR")->SetValue(u"United States");
    for (int page : {1, 2, 3, 2}) {
        SCOPED_TRACE(page);
        if (page == 3) FillPersonal(w, u"Ohio", "_ZPC", u"43004");
        w.wizard->GoToPage(page);
        ASSERT_EQ(w.wizard->GetCurrentPage(), page);
        PlatformPumpMessagesUntilIdle(200);
        // The left margin, between the last field and the page's buttons.
        HDC dc = GetDC(w.wizard->GetHwnd());
        const COLORREF margin = GetPixel(dc, 5, 450);
        ReleaseDC(w.wizard->GetHwnd(), dc);
        EXPECT_EQ(margin, RGB(236, 233, 216));
    }
}

TEST(StandardScriptTest, AnEmptyCompanyBecomesTheName) {
    ParsedWizard w(CarriedScript("EN"));
    ASSERT_NE(w.wizard, nullptr);
    w.wizard->ShowWizard(0);
    w.wizard->GoToPage(2);
    w.Element("CTRY")->SetValue(u"United States");
    FillPersonal(w, u"Ohio", "_ZPC", u"43004");
    w.wizard->GoToPage(3);
    ASSERT_EQ(w.wizard->GetCurrentPage(), 3);
    EXPECT_EQ(w.Value("COMP"), u"Ann Lee");
    EXPECT_EQ(w.User("COMP"), u"Ann Lee");
    w.wizard->GoToPage(2);
    w.Element("COMP")->SetValue(u"Lee Tools");
    w.wizard->GoToPage(3);
    EXPECT_EQ(w.Value("COMP"), u"Lee Tools");
}

TEST(StandardScriptTest, TheWelcomePageInThreeLanguages) {
    for (const char* language : {"EN", "DE", "FR"}) {
        ParsedWizard w(CarriedScript(language), LangCode(language));
        ASSERT_NE(w.wizard, nullptr);
        w.wizard->ShowWizard(0);
        w.Element("_CTR")->SetValue(u"United States");
        EXPECT_TRUE(Visible(w, "-US1"));
        kqtest::SaveWizardShot(w.wizard->GetHwnd(), std::string("standard-welcome-") + language);
        if (std::string(language) == "EN") {
            w.wizard->GoToPage(1);
            kqtest::SaveWizardShot(w.wizard->GetHwnd(), "standard-web-page");
        }
    }
}

}  // namespace

}  // namespace standard_script_test
