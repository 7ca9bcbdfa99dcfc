// The country dialer: the table of dial-up numbers read from the program's
// "X25NUMS" resource, the three lists following each other and the number
// box that is the element's value.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/controls/WinListBox.h"
#include "platform/windows/WinResource.h"
#include "platform/windows/WinUser.h"
#include "registration/elements/CtryDialerWind.h"
#include "registration/elements/PmCombo.h"
#include "registration/elements/PmEdit.h"
#include "tests/registration/WizardScripts.h"

namespace country_dialer_test {

namespace {

using kqtest::ParsedWizard;

// Registers the narrow table as "X25NUMS" + language.
void RegisterTable(const std::u16string& language, const std::string& bytes) {
    static std::deque<std::string> kept;
    static std::deque<std::u16string> names;
    kept.push_back(bytes);
    names.push_back(u"X25NUMS" + language);
    PlatformRegisterResource(nullptr, names.back().c_str(), u"TEXT", kept.back().data(),
                             static_cast<DWORD>(kept.back().size()));
}

std::u16string DialerScript() {
    return u">WIND -REG 0 0 360 240 0 Country numbers\r\n"
           u">PAGE -P00 0 0 360 210 1 Numbers\r\n"
           u">COUNTRYDIALER _CAL 20 20 200 150 300\r\n"
           u">END\r\n";
}

// The list's entries joined by '|'.
std::u16string Entries(PmCombo* list) {
    std::u16string joined;
    const LRESULT count = SendMessageW(list->GetHwnd(), CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        WCHAR text[128] = {};
        SendMessageW(list->GetHwnd(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        joined += (i ? u"|" : u"") + std::u16string(text);
    }
    return joined;
}

std::u16string Value(PmWind* element) {
    WCHAR value[128] = {};
    return element->GetValue(value, 128);
}

// The user picks entry index of the list as the list reports it.
void Choose(CtryDialerWind* dialer, int which, int index) {
    HWND list = dialer->GetList(which)->GetHwnd();
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

CtryDialerWind* DialerOf(const ParsedWizard& w) { return dynamic_cast<CtryDialerWind*>(w.Element("_CAL")); }

const std::string kRows = "A\tlocal\t111\nA\tlocal\t222\r\nA\ttoll-free\t333\nB\tlocal\t444\n";

TEST(CountryDialerTest, TheListsFollowTheCountryAndTheNumberType) {
    RegisterTable(u"QA", kRows);
    ParsedWizard w(DialerScript(), LangCode("QA"));
    CtryDialerWind* dialer = DialerOf(w);
    ASSERT_NE(dialer, nullptr);
    w.wizard->ShowWizard(0);
    EXPECT_EQ(Entries(dialer->GetList(0)), u"A|B");
    EXPECT_EQ(Entries(dialer->GetList(1)), u"local|toll-free");
    EXPECT_EQ(Entries(dialer->GetList(2)), u"111|222");
    EXPECT_EQ(Value(dialer), u"111");
    EXPECT_EQ(Value(static_cast<PmWind*>(dialer->GetNumberBox())), u"111");
    kqtest::SaveWizardShot(w.wizard->GetHwnd(), "country-dialer");

    Choose(dialer, 1, 1);
    EXPECT_EQ(Entries(dialer->GetList(2)), u"333");
    EXPECT_EQ(Value(dialer), u"333");
    Choose(dialer, 1, 0);
    Choose(dialer, 2, 1);
    EXPECT_EQ(Value(dialer->GetList(2)), u"222");
    EXPECT_EQ(Value(dialer), u"111") << "choosing a number leaves the box";
    Choose(dialer, 0, 1);
    EXPECT_EQ(Entries(dialer->GetList(1)), u"local");
    EXPECT_EQ(Entries(dialer->GetList(2)), u"444");
    EXPECT_EQ(Value(dialer), u"444");

    EnableWindow(dialer->GetHwnd(), FALSE);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(IsWindowEnabled(dialer->GetList(i)->GetHwnd()));
    EXPECT_FALSE(IsWindowEnabled(dialer->GetNumberBox()->GetHwnd()));
    EnableWindow(dialer->GetHwnd(), TRUE);
    EXPECT_TRUE(IsWindowEnabled(dialer->GetList(0)->GetHwnd()));
}

struct TableCase {
    const char16_t* language;
    std::string bytes;  // "none": no resource
    const char16_t* countries;
    const char16_t* types;
    const char16_t* numbers;
    const char16_t* box;
    int rows;
};

TEST(CountryDialerTest, TableShapes) {
    const std::string longCountry(80, 'C');
    const std::u16string cutCountry(59, u'C');
    const std::string longNumber(80, '7');
    const std::u16string cutNumber(39, u'7');
    const TableCase cases[] = {
        {u"QB", "A\tlocal\t1\nB\tlocal\t2\nA\tlocal\t3\n", u"A|B|A", u"local", u"1|3", u"1", 3},
        {u"QC", "Lonely\n", u"Lonely", u"", u"", u"", 1},
        {u"QD", "A\tlocal\t1\n\n\r\nB\ttoll-free\t2", u"A|B", u"local", u"1", u"1", 2},
        {u"QE", longCountry + "\tlocal\t" + longNumber + "\n", cutCountry.c_str(), u"local", cutNumber.c_str(),
         cutNumber.c_str(), 1},
        {u"QF", "\tlocal\t1\n", u"", u"", u"", u"", 1},
        {u"QZ", "none", u"", u"", u"", u"", 0},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(std::string(c.language, c.language + 2));
        if (c.bytes != "none") RegisterTable(c.language, c.bytes);
        char code[3] = {static_cast<char>(c.language[0]), static_cast<char>(c.language[1]), 0};
        ParsedWizard w(DialerScript(), LangCode(code));
        CtryDialerWind* dialer = DialerOf(w);
        ASSERT_NE(dialer, nullptr);
        EXPECT_EQ(dialer->GetDialer().GetRowCount(), c.rows);
        EXPECT_EQ(Entries(dialer->GetList(0)), c.countries);
        EXPECT_EQ(Entries(dialer->GetList(1)), c.types);
        EXPECT_EQ(Entries(dialer->GetList(2)), c.numbers);
        EXPECT_EQ(Value(dialer), c.box);
    }
}

TEST(CountryDialerTest, ACountryOnlyLineLeavesTheOtherColumnsEmpty) {
    CountryDialer dialer;
    dialer.ParseLine("Here");
    dialer.ParseLine("There\t  toll-free\t0800\t9");
    ASSERT_EQ(dialer.GetRowCount(), 2);
    EXPECT_EQ(dialer.GetRow(0).columns[0], "Here");
    EXPECT_EQ(dialer.GetRow(0).columns[1], "");
    EXPECT_EQ(dialer.GetRow(0).columns[2], "");
    EXPECT_EQ(dialer.GetRow(1).columns[1], "toll-free") << "white space before the type is skipped";
    EXPECT_EQ(dialer.GetRow(1).columns[2], "0800") << "the number ends at a tab";
    for (int i = 0; i < 150; ++i) dialer.ParseLine("More\tlocal\t1");
    EXPECT_EQ(dialer.GetRowCount(), 152) << "the table grows past its first 100 rows";
    EXPECT_EQ(dialer.GetRow(151).columns[0], "More");
}

}  // namespace

}  // namespace country_dialer_test
