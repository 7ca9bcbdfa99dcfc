#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include "utilities/ground/Exceptions.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZelorComException.h"
#include "platform/system/PlatformDebug.h"
#include "platform/system/WinError.h"

namespace zelor_exception_test {

namespace {
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }

void ReadSomething() { ZLR_THROW(ExceptionReadFile, u"cannot read %s (%d)", u"x.zpf", 3); }

struct Thrower {
    static void Method() { ZLR_THROW_EMPTY(ExceptionRegistryRequest); }
};
}  // namespace

TEST(ZelorExceptionTest, ThrowSiteRecordsLocationAndMessage) {
    try {
        ReadSomething();
        FAIL();
    } catch (const ExceptionFile& e) {
        EXPECT_EQ(S(e.GetExceptionMesage()), u"cannot read x.zpf (3)");
        EXPECT_EQ(S(e.GetExceptionLocationFunctionName()), u"zelor_exception_test::{anonymous}::ReadSomething");
        EXPECT_GE(e.GetExceptionLocationFileName().Find(u"\\ZelorExceptionTest.cpp"), 0);
        EXPECT_EQ(S(e.GetExceptionType()), u"class ExceptionReadFile");
        EXPECT_EQ(S(e.GetExceptionTypeByNumericCode()), u"065:003");
    }
}

TEST(ZelorExceptionTest, DescriptionWithoutStackOrMessage) {
    ExceptionRegistryRequest e = GetExceptionRegistryRequest(CZString(), CZString(u"C:\\src\\registry\\Key.cpp"), 56,
                                                             CZString(u"RegistryKey::Open"), nullptr);
    EXPECT_EQ(S(ZelorException::GetExceptionDescription(e)),
              u"Object of class ExceptionRegistryRequest thrown from:\r\n\r\n"
              u"Path:\tC:\\src\\registry\\\r\nFile:\tKey.cpp\r\nMethod:\tRegistryKey::Open()\r\nLine:\t56\r\n");
    EXPECT_EQ(S(e.GetExceptionIdentifierForUserDisplay()), u"001:000:0056");
    EXPECT_EQ(S(ZelorException::GetExceptionIdentifierForUserDisplay(std::runtime_error("x"))), u"000:000:000");
}

TEST(ZelorExceptionTest, DescriptionWithStackAndDetails) {
    ExecutionContextStack stack;
    ExecutionContextLifetime one(stack, std::unique_ptr<ExecutionContextBase>(new BasicExecutionContext(
                                            31501, CZString(u"a.cpp"), CZString(u"A::F"), 1, false, CZString())));
    ExecutionContextLifetime two(stack, std::unique_ptr<ExecutionContextBase>(new BasicExecutionContext(
                                            31502, CZString(u"b.cpp"), CZString(u"B::G"), 2, false, CZString())));
    ExceptionInvalidArgument e =
        GetExceptionInvalidArgument(CZString(u"details here"), CZString(u"f.cpp"), 9, CZString(u"H"), &stack);
    CZString text = ZelorException::GetExceptionDescription(e);
    EXPECT_GE(text.Find(u"(2 levels deep):\r\n  OEMDM_CONVERT (A::F line 1)\r\n    OEMDM_MERGE (B::G line 2)\r\n"), 0)
        << kqtest::N(text);
    EXPECT_GE(text.Find(u"\r\nDetails:\r\n\tdetails here\r\n"), 0);
}

TEST(ZelorExceptionTest, DescriptionOfOtherExceptions) {
    std::runtime_error plain("plain text");
    CZString text = ZelorException::GetExceptionDescription(plain);
    EXPECT_EQ(S(text), u"Object of class std::runtime_error\r\n\r\n\tplain text\r\n");
    std::exception bare;
    EXPECT_GE(ZelorException::GetExceptionDescription(bare).Find(u"std::exception"), 0);
}

TEST(ZelorExceptionTest, WhatReturnsTheSameBuffer) {
    ExceptionOutOfMemory e = GetExceptionOutOfMemory(CZString(u"m"), CZString(u"f.cpp"), 1, CZString(u"F"), nullptr);
    const char* first = e.what();
    std::string copy = first;
    const char* second = e.what();
    EXPECT_EQ(first, second);
    EXPECT_EQ(copy, second);
    EXPECT_NE(copy.find("Object of class ExceptionOutOfMemory thrown from:"), std::string::npos);

    // A description longer than the buffer stays a terminated string in it.
    ExceptionOutOfMemory big = GetExceptionOutOfMemory(CZString(u'x', 5000), CZString(u"f.cpp"), 1, CZString(u"F"), nullptr);
    EXPECT_EQ(std::strlen(big.what()), static_cast<size_t>(ZelorException::kDescriptionBufferSize - 1));
}

TEST(ZelorExceptionTest, AUserIsShownTheCauseOnOneLineAndTheDebugOutputGetsTheDescription) {
    const struct {
        const char* name;
        std::function<void()> thrower;
        std::u16string cause;
    } cases[] = {
        {"message", [] { ZLR_THROW(ExceptionPrinterFailure, u"cannot open the queue %s", u"Nowhere"); },
         u"cannot open the queue Nowhere"},
        {"lines", [] { ZLR_THROW(ExceptionReadFile, u"cannot read x.zpf:\r\n\tline 3\r\n"); },
         u"cannot read x.zpf: line 3"},
        {"no message", [] { ZLR_THROW_EMPTY(ExceptionRegistryRequest); }, u"ExceptionRegistryRequest"},
        {"COM", [] { ZLR_THROW_COM(E_FAIL, u"the parser"); }, u"the parser: COM Error HRESULT = 0x80004005"},
        {"standard", [] { throw std::runtime_error("plain\ntext,\r\n indented"); }, u"plain text, indented"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformClearDebugOutput();
        try {
            c.thrower();
            FAIL();
        } catch (const std::exception& e) {
            const std::u16string shown = S(ZelorException::ReportExceptionForUserDisplay(e));
            EXPECT_EQ(shown.substr(0, c.cause.size()), c.cause);
            EXPECT_EQ(shown.find_first_of(u"\r\n\t"), std::u16string::npos) << "one line";
            EXPECT_EQ(shown.find(u"Object of class"), std::u16string::npos);
            EXPECT_EQ(S(ZelorException::GetExceptionCauseForUserDisplay(e)), shown);
            const std::vector<std::u16string> debug = PlatformRecentDebugOutput();
            ASSERT_FALSE(debug.empty());
            EXPECT_EQ(debug.back(), S(ZelorException::GetExceptionDescription(e)) + u"\r\n");
            EXPECT_EQ(debug.back().find(u"Object of class"), 0u);
        }
    }
}

TEST(ZelorExceptionTest, CopiesAreIndependent) {
    try {
        Thrower::Method();
    } catch (const ZelorException& e) {
        EXPECT_EQ(S(e.GetExceptionLocationFunctionName()), u"zelor_exception_test::{anonymous}::Thrower::Method");
        EXPECT_TRUE(ZelorException::IsZelorException(e));
        EXPECT_FALSE(ZelorException::IsZelorException(std::logic_error("x")));
    }
}

}  // namespace zelor_exception_test
