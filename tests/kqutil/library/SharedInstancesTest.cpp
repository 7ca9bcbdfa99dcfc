// kqutil and the platform hold process-wide state, so a process has one
// instance of each: a library loaded by name (as kqcoms is) sees the same
// objects as the program that loaded it.
#include <gtest/gtest.h>
#include "utilities/utilitiesdll/machine/PrintQueueAccess.h"
#include "utilities/utilitiesdll/library/UtilitiesDllPerThreadStorage.h"
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"

namespace shared_instances_test {

namespace {

struct SharedInstancesTest : ::testing::Test {
    void SetUp() override {
        module = LoadLibraryW(u"kqtestinstances.dll");
        ASSERT_NE(nullptr, module) << "kqtestinstances.dll does not load (error " << GetLastError() << ")";
    }
    void TearDown() override {
        if (module != nullptr) FreeLibrary(module);
    }
    template <typename Function>
    Function Bind(const char* name) {
        FARPROC proc = GetProcAddress(module, name);
        EXPECT_NE(nullptr, proc) << name;
        return PlatformProcAs<Function>(proc);
    }
    HMODULE module = nullptr;
};

TEST_F(SharedInstancesTest, LibraryLoadedByNameSeesTheProgramsSingletons) {
    struct Case {
        const char* name;
        const void* seenHere;
    };
    const Case cases[] = {
        {"SharedInstancesPrintQueueAccess", &PrintQueueAccess::Get()},
        {"SharedInstancesExecutionContextStack", &UtilitiesDllPerThreadStorage::GetExecutionContextStack()},
    };
    for (const Case& c : cases) {
        auto seenThere = Bind<const void* (*)()>(c.name);
        ASSERT_NE(nullptr, seenThere);
        EXPECT_EQ(c.seenHere, seenThere()) << c.name;
    }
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
