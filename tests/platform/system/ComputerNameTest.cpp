#include <gtest/gtest.h>

#include <string>
#include "platform/system/WinComputerName.h"
#include "platform/system/WinError.h"

namespace computer_name_test {

TEST(ComputerNameTest, NameFitsTheLimitAndSmallBuffersAskForTheSize) {
    WCHAR name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(GetComputerNameW(name, &size));
    const std::u16string text(name);
    EXPECT_EQ(size, text.size());
    EXPECT_GT(size, 0u);
    EXPECT_LE(size, static_cast<DWORD>(MAX_COMPUTERNAME_LENGTH));
    for (char16_t c : text) EXPECT_FALSE(c >= u'a' && c <= u'z');

    WCHAR small[1];
    DWORD smallSize = 1;
    EXPECT_FALSE(GetComputerNameW(small, &smallSize));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(smallSize, size + 1);
}

}  // namespace computer_name_test
