/*
 * Checks the exception classes that ExceptionFamily.def lists, and two that carry a code of their
 * own. The table test turns the list into factories, makes each exception and compares its numeric
 * code and class name with the entry. The other tests throw through the macros and catch by a base
 * class, or build an exception directly and read the text made from its code.
 */
#include <gtest/gtest.h>

#include <set>
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinError.h"

namespace exception_family_test {

namespace {
// Copies by the stored length instead of stopping at the first null, so an embedded null would
// show as a difference.
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }
}  // namespace

TEST(ExceptionFamilyTest, EveryFactoryGivesItsCode) {
    struct Row {
        std::u16string name;
        std::u16string code;
        ZelorException* (*make)();
    };
    std::vector<Row> rows;
// The list is included with this macro defined, so each entry adds one row. u"" #Name joins into a
// single UTF-16 literal, and the lambda captures nothing, which lets it convert to the plain
// function pointer in Row.
#define ZLR_EXCEPTION(Name, Base, Code)                                                                          \
    rows.push_back({u"" #Name, Code, []() -> ZelorException* {                                                   \
                        return new Name(Get##Name(CZString(u"m"), CZString(u"f.cpp"), 1, CZString(u"F"), nullptr)); \
                    }});
#include "utilities/ground/ExceptionFamily.def"
#undef ZLR_EXCEPTION
    // The count is fixed here and again below, so adding or removing an entry in the list means
    // changing both numbers.
    ASSERT_EQ(rows.size(), 88u);
    std::set<std::u16string> codes;
    for (const Row& row : rows) {
        std::unique_ptr<ZelorException> e(row.make());
        EXPECT_EQ(S(e->GetExceptionTypeByNumericCode()), row.code);
        EXPECT_EQ(S(e->GetExceptionType()), u"class " + row.name);
        EXPECT_TRUE(ZelorException::IsZelorException(*e));
        codes.insert(row.code);
    }
    // A set drops duplicates, so 88 distinct codes from 88 rows show that no two classes share
    // one.
    EXPECT_EQ(codes.size(), 88u);
    EXPECT_EQ(codes.count(u"071:000"), 0u);  // ZelorComException's
}

TEST(ExceptionFamilyTest, FamiliesCatchTheirMembers) {
    try {
        ZLR_THROW(ExceptionHTTP, u"status %d", 500);
    } catch (const ExceptionCommunicationsFailure& e) {
        EXPECT_EQ(S(e.GetExceptionTypeByNumericCode()), u"024:004");
    }
    try {
        ZLR_THROW_EMPTY(ExceptionWriteFile);
    } catch (const ExceptionFile& e) {
        EXPECT_EQ(S(e.GetExceptionTypeByNumericCode()), u"065:004");
    }
    EXPECT_THROW(ZLR_THROW_EMPTY(ExceptionSNMP), std::exception);
}

TEST(ExceptionFamilyTest, ZpifParseCodes) {
    // The last argument becomes the part after the colon, padded to three digits: 12 gives
    // 001:012.
    ZpifParseException read = GetZpifParseException(CZString(), CZString(), 1, CZString(), nullptr, 12);
    EXPECT_EQ(S(read.GetCodeString()), u"READFILE_FAILED");
    EXPECT_EQ(S(read.GetExceptionTypeByNumericCode()), u"001:012");
    ZpifParseException unknown = GetZpifParseException(CZString(), CZString(), 1, CZString(), nullptr, 99);
    EXPECT_EQ(S(unknown.GetCodeString()), u"<Unknown code!!!>");
    // An unlisted code is kept as it was passed, here -2, and only its text falls back to the
    // unknown one.
    ZpifParseException negative = GetZpifParseException(CZString(), CZString(), 1, CZString(), nullptr, -2);
    EXPECT_EQ(static_cast<int>(negative.GetCode()), -2);
    EXPECT_EQ(S(negative.GetCodeString()), u"<Unknown code!!!>");
    try {
        ZLR_THROW_ZPIF(ZpifParseException::NO_CATEGORY_FOR_ZCAP_ATTRIBUTE, u"");
    } catch (const ZpifParseException& e) {
        EXPECT_EQ(e.GetCode(), ZpifParseException::NO_CATEGORY_FOR_ZCAP_ATTRIBUTE);
    }
}

TEST(ExceptionFamilyTest, ComExceptionDescription) {
    ZelorComException e = GetZelorComException(CZString(), CZString(u"f.cpp"), 3, CZString(u"F"), nullptr,
                                                static_cast<LONG>(E_OUTOFMEMORY));
    EXPECT_EQ(e.GetHresult(), static_cast<LONG>(E_OUTOFMEMORY));
    EXPECT_EQ(S(e.GetExceptionTypeByNumericCode()), u"071:000");
    CZString text = ZelorException::GetExceptionDescription(e);
    EXPECT_GE(text.Find(u"Line:\t3\r\n\n\tCOM Error HRESULT = 0x8007000e ("), 0) << text.GetLength();
    EXPECT_GE(text.Find(u").\n\n"), 0);
    ZelorComException unknown = GetZelorComException(CZString(), CZString(), 3, CZString(), nullptr, 0x80991234L);
    EXPECT_EQ(S(ZelorComException::GetAdditionalExceptionDescription(&unknown)),
              u"COM Error HRESULT = 0x80991234 (Unknown error 0x80991234).");
    // 0x80040205 lies 5 above 0x80040200, where the IDispatch range begins, hence error #5.
    ZelorComException dispatch = GetZelorComException(CZString(), CZString(), 3, CZString(), nullptr, 0x80040205L);
    EXPECT_EQ(S(ZelorComException::GetAdditionalExceptionDescription(&dispatch)),
              u"COM Error HRESULT = 0x80040205 (IDispatch error #5).");
}

}  // namespace exception_family_test
