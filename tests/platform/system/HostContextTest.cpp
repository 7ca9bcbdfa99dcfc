// The host-context setting: read from KQ_HOST_CONTEXT, switchable.
#include <gtest/gtest.h>

#include <cstdlib>
#include "platform/system/HostContext.h"

namespace host_context_test {

namespace {

// Checks how the host context is taken from KQ_HOST_CONTEXT, and that a value set in code wins
// until a reset. The environment and the cached context are shared by the whole process, so
// TearDown clears the variable first and resets afterwards; the other way round, a reset that
// reads at once would keep the old value.
class HostContextTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("KQ_HOST_CONTEXT");
        PlatformResetHostContext();
    }
};

TEST_F(HostContextTest, InitialValueComesFromTheEnvironment) {
    struct Case {
        const char* value;  // null: unset
        PlatformHostContext expected;
    };
    const Case cases[] = {
        {nullptr, PlatformHostContext::Application},   {"application", PlatformHostContext::Application},
        {"Spooler", PlatformHostContext::Spooler},     {"printhost", PlatformHostContext::PrintHost},
        {"print-host", PlatformHostContext::PrintHost}, {"SERVICE", PlatformHostContext::Service},
        {"kiosk", PlatformHostContext::Application},
    };
    // The reset after each change is needed because the setting is otherwise kept from an earlier
    // read. Case and the hyphen do not matter, and an unknown name such as "kiosk" gives
    // Application.
    for (const Case& c : cases) {
        if (c.value) {
            setenv("KQ_HOST_CONTEXT", c.value, 1);
        } else {
            unsetenv("KQ_HOST_CONTEXT");
        }
        PlatformResetHostContext();
        EXPECT_EQ(PlatformGetHostContext(), c.expected) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(HostContextTest, ASetValueHoldsUntilReset) {
    setenv("KQ_HOST_CONTEXT", "spooler", 1);
    PlatformResetHostContext();
    PlatformSetHostContext(PlatformHostContext::Service);
    EXPECT_EQ(PlatformGetHostContext(), PlatformHostContext::Service);
    // Changing the variable alone must not disturb the value set above; only the reset below lets
    // it in.
    setenv("KQ_HOST_CONTEXT", "printhost", 1);
    EXPECT_EQ(PlatformGetHostContext(), PlatformHostContext::Service);  // read once
    PlatformResetHostContext();
    EXPECT_EQ(PlatformGetHostContext(), PlatformHostContext::PrintHost);
}

}  // namespace

}  // namespace host_context_test
