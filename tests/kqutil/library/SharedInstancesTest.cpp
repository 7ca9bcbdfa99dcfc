// kqutil and the platform hold process-wide state, so a process has one
// instance of each: a library loaded by name (as kqcoms is) sees the same
// objects as the program that loaded it.
#include <gtest/gtest.h>
#include "tests/support/LoadedByName.h"
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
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
    ExpectSameLastError("SharedInstancesSetLastError", 4242);
}

}  // namespace

}  // namespace shared_instances_test
