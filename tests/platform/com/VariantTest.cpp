// Variant type changes and safe arrays.
#include <gtest/gtest.h>

#include <string>
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/com/WinOle.h"

namespace variant_test {

namespace {

VARIANT Of(VARTYPE vt, long long value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    v.llVal = value;
    return v;
}

VARIANT Text(const char16_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

TEST(VariantTest, ChangesOfTypeAndTheirRefusals) {
    const struct {
        VARIANT from;
        USHORT flags;
        VARTYPE to;
        HRESULT result;
        const char16_t* text;  // the answer as VT_BSTR, or null
        long long number;
    } cases[] = {
        {Of(VT_I4, -42), 0, VT_BSTR, S_OK, u"-42", 0},
        {Of(VT_I4, 70000), 0, VT_UI2, DISP_E_OVERFLOW, nullptr, 0},
        {Of(VT_I4, -1), 0, VT_UI2, DISP_E_OVERFLOW, nullptr, 0},
        {Of(VT_I4, 65535), 0, VT_UI2, S_OK, nullptr, 65535},
        {Of(VT_BOOL, VARIANT_TRUE), 0, VT_BSTR, S_OK, u"-1", 0},
        {Of(VT_BOOL, VARIANT_TRUE), VARIANT_ALPHABOOL, VT_BSTR, S_OK, u"True", 0},
        {Of(VT_NULL, 0), 0, VT_BSTR, DISP_E_TYPEMISMATCH, nullptr, 0},
        {Of(VT_EMPTY, 0), 0, VT_BSTR, S_OK, u"", 0},
        {Text(u" 512 "), 0, VT_UI2, S_OK, nullptr, 512},
        {Text(u"18446744073709551615"), 0, VT_UI8, S_OK, nullptr, -1},
        {Text(u"18446744073709551616"), 0, VT_UI8, DISP_E_OVERFLOW, nullptr, 0},
        {Text(u"1e30"), 0, VT_I8, DISP_E_OVERFLOW, nullptr, 0},
        {Text(u"12ab"), 0, VT_I4, DISP_E_TYPEMISMATCH, nullptr, 0},
        {Text(u"True"), 0, VT_BOOL, S_OK, nullptr, VARIANT_TRUE},
        {Text(u"2.5"), 0, VT_I4, S_OK, nullptr, 2},  // rounded to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        VARIANT from = c.from, to;
        VariantInit(&to);
        EXPECT_EQ(VariantChangeType(&to, &from, c.flags, c.to), c.result);
        if (c.result == S_OK) {
            EXPECT_EQ(to.vt, c.to);
            if (c.text != nullptr) EXPECT_EQ(std::u16string(to.bstrVal), c.text);
            else if (c.to == VT_UI2) EXPECT_EQ(to.uiVal, c.number);
            else if (c.to == VT_BOOL) EXPECT_EQ(to.boolVal, c.number);
            else if (c.to == VT_I4) EXPECT_EQ(to.lVal, c.number);
            else EXPECT_EQ(to.llVal, c.number);
        } else {
            EXPECT_EQ(to.vt, VT_EMPTY) << "unchanged on failure";
        }
        VariantClear(&to);
        VariantClear(&from);
    }
    // In place, as the property readers convert.
    VARIANT same = Text(u"4");
    EXPECT_EQ(VariantChangeType(&same, &same, 0, VT_UI2), S_OK);
    EXPECT_EQ(same.vt, VT_UI2);
    EXPECT_EQ(same.uiVal, 4);
}

TEST(VariantTest, SafeArraysKeepBoundsElementsAndLocks) {
    SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 10}};  // [1..2][10..12]
    SAFEARRAY* grid = SafeArrayCreate(VT_I4, 2, bounds);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(SafeArrayGetDim(grid), 2u);
    LONG low = 0, high = 0;
    EXPECT_EQ(SafeArrayGetLBound(grid, 1, &low), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(grid, 1, &high), S_OK);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 2);
    EXPECT_EQ(SafeArrayGetLBound(grid, 2, &low), S_OK);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(SafeArrayGetLBound(grid, 3, &low), DISP_E_BADINDEX);
    LONG at[2] = {2, 12}, value = 77, read = 0;
    EXPECT_EQ(SafeArrayPutElement(grid, at, &value), S_OK);
    EXPECT_EQ(SafeArrayGetElement(grid, at, &read), S_OK);
    EXPECT_EQ(read, 77);
    LONG outside[2] = {3, 10};
    EXPECT_EQ(SafeArrayGetElement(grid, outside, &read), DISP_E_BADINDEX);
    void* data = nullptr;
    EXPECT_EQ(SafeArrayAccessData(grid, &data), S_OK);
    EXPECT_EQ(static_cast<LONG*>(data)[5], 77) << "the last element";
    EXPECT_EQ(SafeArrayDestroy(grid), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(grid), S_OK);
    EXPECT_EQ(SafeArrayDestroy(grid), S_OK);

    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 2);
    LONG index = 1;
    BSTR text = SysAllocString(u"second");
    EXPECT_EQ(SafeArrayPutElement(texts, &index, text), S_OK);
    SysFreeString(text);
    VARIANT holder;
    VariantInit(&holder);
    holder.vt = VT_ARRAY | VT_BSTR;
    holder.parray = texts;
    VARIANT copy;
    VariantInit(&copy);
    EXPECT_EQ(VariantCopy(&copy, &holder), S_OK);
    EXPECT_NE(copy.parray, texts) << "a deep copy";
    VariantClear(&holder);
    BSTR got = nullptr;
    EXPECT_EQ(SafeArrayGetElement(copy.parray, &index, &got), S_OK);
    EXPECT_EQ(std::u16string(got), u"second");
    SysFreeString(got);
    VARTYPE type = 0;
    EXPECT_EQ(SafeArrayGetVartype(copy.parray, &type), S_OK);
    EXPECT_EQ(type, VT_BSTR);
    EXPECT_EQ(VariantChangeType(&holder, &copy, 0, VT_BSTR), DISP_E_TYPEMISMATCH) << "an array has no text";
    VariantClear(&copy);
    EXPECT_EQ(SafeArrayCreateVector(VT_DISPATCH, 0, 1), nullptr);
}

}  // namespace

}  // namespace variant_test
