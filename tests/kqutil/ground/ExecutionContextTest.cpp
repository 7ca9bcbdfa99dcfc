/*
 * Checks how execution contexts are displayed, compared and stacked, and how long they live. A
 * lifetime object pushes a context on a stack and pops it when its scope ends, also during
 * unwinding, while a thrown exception carries away its own copy of the stack. Messages can be
 * deferred, in which case they are made on the first read or when an exception has to keep them.
 */
#include <gtest/gtest.h>

#include "utilities/ground/ExecutionContext.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"

namespace execution_context_test {

namespace {
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }

std::unique_ptr<ExecutionContextBase> Context(int id, const WCHAR* function, const WCHAR* message = u"m") {
    return std::unique_ptr<ExecutionContextBase>(
        new BasicExecutionContext(id, CZString(u"a.cpp"), CZString(function), 7, false, CZString(message)));
}
}  // namespace

TEST(ExecutionContextTest, DisplayStrings) {
    auto context = Context(ECIE_OEMDM_CONVERT, u"DoIt");
    // The flag decides whether the message follows the name. The location in parentheses appears
    // either way.
    EXPECT_EQ(S(context->GetDumpDisplayString(true)), u"OEMDM_CONVERT: m (a.cpp, DoIt line 7)");
    EXPECT_EQ(S(context->GetDumpDisplayString(false)), u"OEMDM_CONVERT (a.cpp, DoIt line 7)");
    EXPECT_EQ(S(Context(31501, u"C::DoIt")->GetSingleLineLocationString()), u"C::DoIt line 7");

    // The fifth argument marks the context as embedded, which drops the location from both forms.
    BasicExecutionContext embedded(31501, CZString(u"a.cpp"), CZString(u"DoIt"), 7, true, CZString(u"m"));
    EXPECT_EQ(S(embedded.GetDumpDisplayString(true)), u"OEMDM_CONVERT: m");
    EXPECT_EQ(S(embedded.GetDumpDisplayString(false)), u"OEMDM_CONVERT");

    // With true the name keeps its ECIE_ prefix, with false it loses it. An id outside the valid
    // range, such as 12 below, gives an empty string.
    EXPECT_EQ(S(ExecutionContextBase::GetDebugDisplayString(ECIE_NO_MORE_ENUMS, true)), u"ECIE_NO_MORE_ENUMS");
    EXPECT_EQ(S(ExecutionContextBase::GetDebugDisplayString(31643, false)), u"IMPORT_DRIVER_VERSION_ATTRIBUTES_FROM_XML");
    EXPECT_EQ(S(Context(12, u"f")->GetContextDebugDisplayString(true)), u"");
}

TEST(ExecutionContextTest, ValidIdRange) {
    // Both ends belong to the range, so 31500 to 31643 covers 144 ids; the neighbours on either
    // side must be refused.
    const std::pair<int, bool> cases[] = {{31499, false}, {31500, true}, {31643, true}, {31644, false}};
    for (auto [id, valid] : cases) EXPECT_EQ(ExecutionContextBase::AssertValidContextIdType(id), valid) << id;
}

TEST(ExecutionContextTest, EqualityAndOrder) {
    auto a = Context(31510, u"F");
    auto b = Context(31510, u"F");
    auto c = Context(31510, u"F", u"other message");
    EXPECT_TRUE(a->IsEqual(*b));
    EXPECT_FALSE(a->IsEqual(*c));
    EXPECT_FALSE(a->LessThan(*c));  // message takes no part in the order
    // The id is compared before the function: 31509 comes before 31510 although "Z" sorts after
    // "F".
    EXPECT_TRUE(Context(31509, u"Z")->LessThan(*a));
    auto clone = a->Clone();
    EXPECT_TRUE(clone->IsEqual(*a));
}

TEST(ExecutionContextTest, StackDisplay) {
    ExecutionContextStack stack;
    EXPECT_EQ(S(stack.GetMostRecentContextDisplayString(true)), u"<No Context>");
    CZString header;
    // The header contains the calling thread's id, so the expected text can only be built at run
    // time and on this thread.
    header.Format(u"Execution context (Thread=0x%04lx) (0 levels deep):\r\n", GetCurrentThreadId());
    EXPECT_EQ(S(stack.GetMultiLineDisplayString(true)), S(header));

    {
        ExecutionContextLifetime outer(stack, Context(31501, u"Outer"));
        {
            ExecutionContextLifetime inner(stack, Context(31502, u"Inner"));
            CZString text = stack.GetMultiLineDisplayString(false);
            // The oldest context comes first and each level is indented by two more spaces: two
            // for Outer, four for Inner.
            EXPECT_GE(text.Find(u"(2 levels deep):\r\n  OEMDM_CONVERT (a.cpp, Outer line 7)\r\n    OEMDM_MERGE"), 0)
                << kqtest::N(text);
        }
        EXPECT_EQ(stack.size(), 1u);
        EXPECT_EQ(S(stack.GetMostRecentContextDisplayString(false)), u"OEMDM_CONVERT (a.cpp, Outer line 7)");
    }
    EXPECT_TRUE(stack.empty());
}

TEST(ExecutionContextTest, LifetimeUsesThreadStackAndPopsOnException) {
    ExecutionContextStack& stack = UtilitiesDllPerThreadStorage::GetExecutionContextStack();
    // The thread's stack is shared with whatever else runs on this thread, so sizes are compared
    // with this starting value and not with zero.
    size_t before = stack.size();
    try {
        ZLR_EXECUTION_CONTEXT(ECIE_GENERATE_ZPIF, CZString(u"writing"));
        EXPECT_EQ(stack.size(), before + 1);
        // Unwinding destroys the lifetime object before the handler runs. The stack is therefore
        // back to its old size there, while the exception's copy still has one entry more.
        ZLR_THROW(ExceptionInvalidArgument, u"bad %d", 1);
    } catch (const ExceptionInvalidArgument& e) {
        EXPECT_EQ(stack.size(), before);
        // The exception kept its copy of the context.
        ASSERT_EQ(e.GetExecutionContextStack().size(), before + 1);
        EXPECT_GE(e.GetExecutionContextStack().back()->GetDumpDisplayString(true).Find(u"GENERATE_ZPIF: writing"), 0);
    }
}

// A deferred message is made once, when read, or when an exception keeps the
// context beyond the scope whose locals the maker reads.
TEST(ExecutionContextTest, DeferredMessageMadeWhenReadOrKeptBeyondItsScope) {
    ExecutionContextStack& stack = UtilitiesDllPerThreadStorage::GetExecutionContextStack();
    int made = 0;
    {
        const CZString text(u"never read");
        ZLR_EXECUTION_CONTEXT_DEFERRED(ECIE_GENERATE_ZPIF, [&] {
            ++made;
            return text;
        });
    }
    EXPECT_EQ(made, 0);
    {
        const CZString text(u"read twice");
        ZLR_EXECUTION_CONTEXT_DEFERRED(ECIE_GENERATE_ZPIF, [&] {
            ++made;
            return text;
        });
        // This first read runs the maker and keeps the result. The clone below reuses it, so made
        // stays at 1 after two reads.
        EXPECT_GE(stack.back()->GetDumpDisplayString(true).Find(u"GENERATE_ZPIF: read twice"), 0);
        EXPECT_EQ(S(stack.back()->Clone()->GetMessage()), u"read twice");
    }
    EXPECT_EQ(made, 1);
    try {
        const CZString text(u"kept by the exception");
        ZLR_EXECUTION_CONTEXT_DEFERRED(ECIE_GENERATE_ZPIF, [&] {
            ++made;
            return text;
        });
        // The maker reads text by reference, and text is gone once the handler runs. The message
        // must therefore be made while the exception is being built, so made is already 2 on entry
        // to the handler and reading the message does not raise it.
        ZLR_THROW(ExceptionInvalidArgument, u"bad %d", 2);
    } catch (const ExceptionInvalidArgument& e) {
        EXPECT_EQ(made, 2);
        ASSERT_FALSE(e.GetExecutionContextStack().empty());
        EXPECT_EQ(S(e.GetExecutionContextStack().back()->GetMessage()), u"kept by the exception");
    }
    EXPECT_EQ(made, 2);
}

}  // namespace execution_context_test
