// The date field: its day list following month and year, its value, the
// partly chosen date and the future-date rule.
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformTesting.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/PmDateField.h"
#include "registration/elements/PmPopup.h"
#include "tests/registration/WizardScripts.h"

namespace pm_date_field_test {

namespace {

using kqtest::ParsedWizard;

// Drives a date field made of month, day and year parts: a test sets it as month/day/year text,
// reads it back and validates it. Both lists in DateScript begin with a heading, so an index in
// the Month list equals the month's number, and the constraint's flags come in as text so that
// each test picks its own rule. The clock behind Today() is shared and replaceable; the fixture
// puts the old one back after a test and deletes the constraints.
std::u16string DateScript(const std::u16string& flags) {
    return u">LIST Month\r\nMonth\r\nJan\r\nFeb\r\nMar\r\nApr\r\nMay\r\nJun\r\nJul\r\nAug\r\nSep\r\nOct\r\nNov\r\nDec\r\n"
           u">LIST Year\r\nYear\r\n1900\r\n2000\r\n2024\r\n2100\r\n"
           u">WIND -REG 0 0 360 160 0 Dates\r\n"
           u">PAGE -P00 0 0 360 130 1 Purchase\r\n"
           u">DATEFIELD Month Year DTIN 20 20 230 21 1234 0x200 \"Purchase date\"\r\n"
           u">CONSTRAINT DTIN " + flags + u" 0 0\r\n"
           u">SETCONSTRAINT DTIN DTIN\r\n>END\r\n";
}

std::u16string ValueOf(PmWind* element) {
    WCHAR value[64] = {};
    return element->GetValue(value, 64);
}

class PmDateFieldTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformResetMessageBoxes(); }
    void TearDown() override {
        DeleteAllConstraints();
        PmDateField::Today() = saved;
    }
    // Initialised when the fixture is constructed, before the test body runs, so it holds the
    // clock as it was before NoFutureDate replaces it.
    std::function<SYSTEMTIME()> saved = PmDateField::Today();
};

TEST_F(PmDateFieldTest, FebruaryFollowsTheYear) {
    ParsedWizard w(DateScript(u"0"));
    auto* date = dynamic_cast<PmDateField*>(w.Element("DTIN"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(ValueOf(date), u"") << "nothing chosen";
    EXPECT_EQ(date->Part(1)->GetEntryCount(), 32) << "\"Day\" and 1 to 31";
    struct Case {
        const char16_t* year;
        int month;
        const char16_t* expected;
    };
    // Day 31 is chosen first; then the month part's choice cuts it.
    const Case cases[] = {{u"2000", 2, u"2/29/2000"}, {u"1900", 2, u"2/28/1900"}, {u"2100", 2, u"2/28/2100"},
                          {u"2024", 2, u"2/29/2024"}, {u"2024", 4, u"4/30/2024"}, {u"2024", 12, u"12/31/2024"}};
    // The century years tell the full leap rule from a plain division by four: 2000 divides by 400
    // and keeps day 29, while 1900 and 2100 divide by 100 but not by 400 and end at 28.
    for (const Case& c : cases) {
        date->SetValue((u"1/31/" + std::u16string(c.year)).c_str());
        ASSERT_EQ(ValueOf(date), u"1/31/" + std::u16string(c.year)) << "day 31 is kept after a February";
        PmPopup* month = date->Part(0);
        month->SetState(c.month);
        // Sent by hand as the notice of a user's choice, on which the field is to fit its days to
        // the new month.
        month->SendCommand(1002, c.month + 1);
        EXPECT_EQ(ValueOf(date), c.expected);
    }
    date->SetValue(u"2/29/2000");
    EXPECT_EQ(date->Part(1)->GetEntryCount(), 30) << "days 1 to 29";
    w.wizard->ShowWizard(0);
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "date-filled");
}

TEST_F(PmDateFieldTest, AnOptionalDateIsWholeOrNothing) {
    ParsedWizard w(DateScript(u"0"));
    PmWind* date = w.Element("DTIN");
    date->SetName(u"purchase date");
    EXPECT_TRUE(date->Validate()) << "nothing at all";
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    // The empty piece between the slashes leaves the day unchosen while month and year are set.
    date->SetValue(u"2//2000");
    EXPECT_FALSE(date->Validate()) << "month and year without a day";
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"A selection must be made from the day list of purchase date.");
    // Part 1 is the day, the one still missing, so the user is led to the list the message names.
    EXPECT_EQ(dynamic_cast<PmDateField*>(date)->GetFocusPart(), 1);
    // The flags must read as the script's 0 again; if the date stayed required, the empty date
    // accepted above would be refused next time.
    EXPECT_EQ(FindConstraint(u"DTIN")->GetFlags(), 0u) << "the constraint is optional again";
}

TEST_F(PmDateFieldTest, NoFutureDate) {
    // The lambda captures nothing, so it stays valid for as long as it is installed. It fixes
    // today at 6/15/2024, which makes 6/16 the nearest future day and 6/15 the last one allowed.
    PmDateField::Today() = [] {
        SYSTEMTIME today{};
        today.wYear = 2024;
        today.wMonth = 6;
        today.wDay = 15;
        return today;
    };
    ParsedWizard w(DateScript(u"20"));
    PmWind* date = w.Element("DTIN");
    date->SetName(u"purchase date");
    date->SetValue(u"6/16/2024");
    EXPECT_FALSE(date->Validate());
    ASSERT_EQ(PlatformMessageBoxRecords().size(), 1u);
    EXPECT_EQ(PlatformMessageBoxRecords()[0].text, u"You may not use a future date for purchase date.");
    date->SetValue(u"6/15/2024");
    EXPECT_TRUE(date->Validate());
    // Still the one box from 6/16: accepting today's date adds none.
    EXPECT_EQ(PlatformMessageBoxRecords().size(), 1u);
}

}  // namespace

}  // namespace pm_date_field_test
