#include <gtest/gtest.h>

#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "platform/system/HostContext.h"
#include "platform/spooler/WinSpool.h"
#include "platform/files/WinVersion.h"

namespace driver_loaded_context_test {

namespace {

class DriverLoadedContextTest : public ::testing::Test {
protected:
    void TearDown() override {
        PlatformResetHostContext();
        PlatformResetWindowsVersion();
        PlatformSpoolResetTestState();
    }
};

TEST_F(DriverLoadedContextTest, TheContextFollowsThePrintSystemsExecutionData) {
    const struct {
        PlatformHostContext host;
        DriverLoadedContext::ContextType type;
        const WCHAR* name;
        bool spooler;
        bool application;
    } cases[] = {
        {PlatformHostContext::Application, DriverLoadedContext::APPLICATION, u"APPLICATION", false, true},
        {PlatformHostContext::Service, DriverLoadedContext::APPLICATION, u"APPLICATION", false, true},
        {PlatformHostContext::Spooler, DriverLoadedContext::SPOOLER, u"SPOOLER", true, false},
        {PlatformHostContext::PrintHost, DriverLoadedContext::SPLWOW64, u"SPLWOW64", false, true},
    };
    for (const auto& c : cases) {
        PlatformSetHostContext(c.host);
        DriverLoadedContext context;
        EXPECT_EQ(context.GetContextType(), c.type);
        EXPECT_EQ(DriverLoadedContext::GetContextNameForDebugSpew(), CZString(c.name));
        EXPECT_EQ(context.IsSpoolerContext(), c.spooler);
        EXPECT_EQ(context.IsSpoolerOrFilterPipelineExeContext(), c.spooler);
        EXPECT_EQ(context.IsApplicationOrSplWow64Context(), c.application);
        EXPECT_FALSE(context.IsSplWow64());
        EXPECT_FALSE(context.IsUnknownContext());
    }
    PlatformSetHostContext(PlatformHostContext::PrintHost);
    PlatformSpoolSetClientProcessId(4321);
    EXPECT_EQ(DriverLoadedContext().GetClientApplicationProcessId(), 4321u);
    // Before Windows 7 the program's name decides.
    PlatformSetWindowsVersion(6, 0, 6002, VER_NT_WORKSTATION, nullptr, PROCESSOR_ARCHITECTURE_AMD64);
    EXPECT_EQ(DriverLoadedContext().GetContextType(), DriverLoadedContext::APPLICATION);
}

}  // namespace

}  // namespace driver_loaded_context_test
