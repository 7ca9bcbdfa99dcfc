// One page with every input element, filled by its values and refused on
// the way forward while a required choice is missing.
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformTesting.h"
#include "registration/elements/Constraint.h"
#include "tests/registration/WizardScripts.h"

namespace input_page_test {

namespace {

using kqtest::ParsedWizard;

const char16_t kInputPage[] =
    u">LIST ctry\r\nClick to Select^_nil\r\nCanada^CA\r\nFrance^FR\r\n"
    u">LIST yesno\r\nYes^1\r\nNo^0\r\n"
    u">LIST city\r\nOttawa\r\nParis\r\n"
    u">LIST Month\r\nMonth\r\nJan\r\nFeb\r\nMar\r\n"
    u">LIST Year\r\nYear\r\n2023\r\n2024\r\n"
    u">STRINGTABLE FLDN ENGL\r\n1 CTRY:country\r\n"
    u">WIND -REG 0 0 440 420 0 Every input\r\n"
    u">PAGE -P00 0 0 440 390 1 Your details\r\n"
    u">CAPTION -CFN 20 20 100 20 First name\r\n"
    u">EDIT FNAM 130 20 180 21 _\r\n"
    u">CAPTION -CZP 20 50 100 20 Postal code\r\n"
    u">MASKEDIT _CZP 130 50 80 21 _\r\n"
    u">CAPTION -CCT 20 80 100 20 Country\r\n"
    u">COMBO ctry CTRY 130 80 180 120 -1 -1 4 _\r\n"
    u">CAPTION -CDT 20 110 100 20 Bought on\r\n"
    u">DATEFIELD Month Year DTIN 130 110 230 21 1234 0x200 _\r\n"
    u">CAPTION -CPP 20 140 100 20 Newsletter\r\n"
    u">POPUP yesno NEWS 130 140 80 24 -1 1 4 Choose\r\n"
    u">BASICGROUP BGRP 20 175 400 30 40 0\r\n"
    u">CHECKBOX AGRE 0 5 200 20 41 0 0 I agree to the terms\r\n"
    u">ENDGROUP\r\n"
    u">CHECKGROUP CHKG 20 210 400 30 50 0 2 3\r\n"
    u">CHECKBOX OPTA 0 5 90 20 51 0 0 Printing\r\n"
    u">CHECKBOX OPTB 100 5 90 20 52 0 0 Scanning\r\n"
    u">CHECKBOX OPTC 200 5 90 20 53 0 0 Faxing\r\n"
    u">ENDGROUP\r\n"
    u">GROUP RADG 20 245 400 30 60 4\r\n"
    u">RADIOBUTTON HOME 0 5 90 20 61 0 0 Home\r\n"
    u">RADIOBUTTON WORK 100 5 90 20 62 0 0 Work\r\n"
    u">ENDGROUP\r\n"
    u">MULTIGROUP MULT 20 280 400 30 70 0\r\n"
    u">CHECKBOX MLTA 5 5 60 20 71 0 2 A\r\n"
    u">CHECKBOX MLTB 75 5 60 20 72 0 2 B\r\n"
    u">ENDGROUP\r\n"
    u">CAPTION -CCY 20 320 100 20 City\r\n"
    u">COMBO city CITY 130 320 180 120 -1 -1 1 _\r\n"
    u">PUSHBUTTON -NXT 340 350 80 26 101 2001 8 Next\r\n"
    u">MASK _CZP 0x00020001 A0AS0A0 SSSSSSS\r\n"
    u">CONSTRAINT CTRY 1 0 0\r\n"
    u">SETCONSTRAINT _CZP _CZP\r\n"
    u">SETCONSTRAINT CTRY CTRY\r\n"
    u">PAGE -P01 0 0 440 390 1 Thank you\r\n>END\r\n";

TEST(InputPageTest, EveryElementFilledThenARefusedChoice) {
    PlatformResetMessageBoxes();
    ParsedWizard w(kInputPage);
    ASSERT_NE(w.wizard, nullptr);
    w.wizard->ShowWizard(0);
    const std::pair<const char*, const char16_t*> values[] = {
        {"FNAM", u"Ann"}, {"_CZP", u"K1A 0B1"}, {"DTIN", u"2/14/2024"}, {"NEWS", u"1"},
        {"AGRE", u"1"},   {"OPTA", u"1"},      {"OPTC", u"1"},         {"RADG", u"WORK"}, {"MULT", u"AB"},
        {"CITY", u"Lyon"}};
    for (const auto& [tag, value] : values) {
        PmWind* element = w.Element(tag);
        ASSERT_NE(element, nullptr) << tag;
        element->SetValue(value);
    }
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "every-input-filled");
    w.wizard->HandleCommand(w.wizard, 2001, 0);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 0) << "the country is still to be chosen";
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"A selection must be made from the country list.");
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "every-input-refused");
    w.Element("CTRY")->SetValue(u"fr");
    w.wizard->HandleCommand(w.wizard, 2001, 0);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 1);
    EXPECT_EQ(w.User("CTRY"), u"France");
    EXPECT_EQ(w.User("_CZP"), u"K1A 0B1");
    EXPECT_EQ(w.User("DTIN"), u"2/14/2024");
    EXPECT_EQ(w.User("CITY"), u"Lyon") << "typed into the combo box's field";
    EXPECT_EQ(w.User("RADG"), u"WORK");
    EXPECT_EQ(w.User("MULT"), u"AB");
    EXPECT_EQ(std::u16string(w.User("OPTC").c_str()), u"1");
    EXPECT_EQ(std::u16string(w.User("OPTA").c_str()), u"1");
    EXPECT_EQ(std::u16string(w.User("AGRE").c_str()), u"1");
}

}  // namespace

}  // namespace input_page_test
