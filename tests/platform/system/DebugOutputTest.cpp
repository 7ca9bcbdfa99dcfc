// The system debug output as tests see it.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/system/PlatformDebug.h"
#include "platform/process/WinThread.h"

namespace debug_output_test {

namespace {

TEST(DebugOutputTest, KeepsRecentStringsOfBothFormsInOrder) {
    PlatformClearDebugOutput();
    OutputDebugStringW(u"wide line\r\n");
    OutputDebugStringA("caf\xe9");  // the ANSI code page: Windows-1252 by default
    OutputDebugStringW(nullptr);
    EXPECT_EQ(PlatformRecentDebugOutput(), (std::vector<std::u16string>{u"wide line\r\n", u"caf\u00e9"}));
    PlatformClearDebugOutput();
    EXPECT_TRUE(PlatformRecentDebugOutput().empty());
}

TEST(DebugOutputTest, RingDropsTheOldestBeyond256) {
    PlatformClearDebugOutput();
    for (int i = 0; i < 300; ++i) OutputDebugStringW(kqtest::W(std::to_string(i).c_str()).c_str());
    std::vector<std::u16string> recent = PlatformRecentDebugOutput();
    ASSERT_EQ(recent.size(), 256u);
    EXPECT_EQ(recent.front(), u"44");
    EXPECT_EQ(recent.back(), u"299");
}

}  // namespace

}  // namespace debug_output_test
