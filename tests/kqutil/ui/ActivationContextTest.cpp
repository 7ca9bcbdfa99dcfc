#include <gtest/gtest.h>

#include "utilities/utilitiesdll/ui/ActivationContext.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"

namespace activation_context_test {

TEST(ActivationContextTest, ACachedContextIsKept) {
    HANDLE held = reinterpret_cast<HANDLE>(0x1234);
    HANDLE cache = held;
    EXPECT_TRUE(CreateMyActivationContext(GetUtilitiesDllModuleHandle(), cache));
    EXPECT_EQ(cache, held);
    EXPECT_EQ(GetMyActivationContext(GetUtilitiesDllModuleHandle(), cache), held);
}

// Nothing carries a manifest here: callers go on without a context.
TEST(ActivationContextTest, NoContextIsMade) {
    HANDLE cache = INVALID_HANDLE_VALUE;
    EXPECT_FALSE(CreateMyActivationContext(GetUtilitiesDllModuleHandle(), cache));
    EXPECT_EQ(cache, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetMyActivationContext(GetUtilitiesDllModuleHandle(), cache), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateActivationContextFromResource(GetUtilitiesDllModuleHandle(), 2), INVALID_HANDLE_VALUE);
}

}  // namespace activation_context_test
