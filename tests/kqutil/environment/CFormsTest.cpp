#include <gtest/gtest.h>

#include <string>
#include "environment/CForms.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "environment/Printer.h"

namespace c_forms_test {

namespace {

class CFormsTest : public envtest::EnvironmentTest {};

TEST_F(CFormsTest, LookupsByNameAndIndexReSortTheTable) {
    envtest::BecomeAdministrator();
    std::u16string longName(70, u'L');
    FORM_INFO_1W form = {FORM_USER, &longName[0], {100000, 150000}, {0, 0, 100000, 150000}};
    CForms forms(CZString(u"Office"), false);
    ASSERT_TRUE(forms.AddFormW(form));
    EXPECT_FALSE(forms.AddFormW(form));  // the name is taken
    EXPECT_EQ(forms.GetNumForms(), 0);

    const WORD count = forms.EnumPrinterForms();
    ASSERT_GT(count, 1);
    EXPECT_EQ(forms.GetPrinterFormsDBSize(), count * sizeof(CForms::_ZLR_FORM_INFO));
    const CForms::_ZLR_FORM_INFO* last = forms.GetFormW(count);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(CZString(last->name), CZString(std::u16string(63, u'L').c_str()));
    EXPECT_EQ(last->size.cx, 100000);
    const CZString firstName(forms.GetFormW(static_cast<WORD>(1))->name);
    // By name, by index again, by name again: each finds its form.
    const CForms::_ZLR_FORM_INFO* byName = forms.GetFormW(CZString(last->name));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->index, count);
    EXPECT_EQ(CZString(forms.GetFormW(static_cast<WORD>(1))->name), firstName);
    EXPECT_EQ(forms.GetFormW(firstName)->index, 1);
    EXPECT_EQ(forms.GetFormW(CZString(u"No Such Form")), nullptr);
    EXPECT_EQ(forms.GetFormW(static_cast<WORD>(count + 1)), nullptr);
    EXPECT_TRUE(forms.DoesFormExist(firstName));

    // Changes go to the spooler; the table shows them once read again.
    form.Size.cx = 90000;
    EXPECT_TRUE(forms.SetFormW(form));
    EXPECT_EQ(forms.GetFormW(count)->size.cx, 100000);
    forms.EnumPrinterForms();
    EXPECT_EQ(forms.GetFormW(count)->size.cx, 90000);
    forms.CleanUp();
    EXPECT_EQ(forms.GetNumForms(), 0);
}

TEST_F(CFormsTest, AMissingQueueHasNoForms) {
    CForms forms(CZString(u"Nowhere"), true);
    EXPECT_EQ(forms.GetNumForms(), 0);
    EXPECT_FALSE(forms.DoesFormExist(CZString(u"Letter")));
    EXPECT_EQ(forms.EnumPrinterForms(INVALID_HANDLE_VALUE), 0);
    Printer office(CZString(u"Office"), false);
    EXPECT_TRUE(CForms().DoesFormExist(office.GetPrinterHandle(false), CZString(u"Letter")));
}

}  // namespace

}  // namespace c_forms_test
