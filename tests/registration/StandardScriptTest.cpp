// The standard page scripts the program carries, parsed and played in
// process: their tables, lists and attachments, and how the pages react to
// the chosen country.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/WinResource.h"
#include "platform/WinUser.h"
#include "registration/AttachmentKeeper.h"
#include "registration/Constraint.h"
#include "registration/LangCode.h"
#include "registration/PmStringTable.h"
#include "registration/WizardResources.h"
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
