// kqutil and the platform hold process-wide state, so a process has one
// instance of each: a library loaded by name (as kqcoms is) sees the same
// objects as the program that loaded it.
#include <gtest/gtest.h>
#include "tests/support/LoadedByName.h"
#include "utilities/utilitiesdll/machine/PrintQueueAccess.h"
#include "utilities/utilitiesdll/library/UtilitiesDllPerThreadStorage.h"
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"

namespace shared_instances_test {

namespace {

struct SharedInstancesTest : kqtest::LoadedByName {
    SharedInstancesTest() : LoadedByName(u"kqtestinstances.dll") {}
};

TEST_F(SharedInstancesTest, LibraryLoadedByNameSeesTheProgramsSingletons) {
    const SameInstance cases[] = {
        {"SharedInstancesPrintQueueAccess", &PrintQueueAccess::Get()},
        {"SharedInstancesExecutionContextStack", &UtilitiesDllPerThreadStorage::GetExecutionContextStack()},
    };
    ExpectSameInstances(cases);
}

TEST_F(SharedInstancesTest, LibraryLoadedByNameSharesThePlatformsThreadState) {
    auto setLastError = Bind<void (*)(DWORD)>("SharedInstancesSetLastError");
    ASSERT_NE(nullptr, setLastError);
    SetLastError(0);
    setLastError(4242);
    EXPECT_EQ(4242u, GetLastError());
}

}  // namespace

}  // namespace shared_instances_test
