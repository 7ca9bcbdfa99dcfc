// The test program links the user interface's objects while kqcore, kqutil
// and the platform stay shared libraries: a library loaded by name sees the
// program's instance of each, and the process holds the user interface once,
// in the program, with its resources and its library entry there.
#include <gtest/gtest.h>
#include "tests/support/LoadedByName.h"

#include "uicomponent/framework/UIDllMain.h"
#include "datamodel/datamodeldll/manager/CoreDllMain.h"
#include "datamodel/datamodeldll/manager/CoreDllPerThreadStorage.h"
#include "utilities/utilitiesdll/machine/PrintQueueAccess.h"
#include "utilities/utilitiesdll/library/UtilitiesDllPerThreadStorage.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinError.h"

namespace gui_shared_instances_test {

namespace {

struct GuiSharedInstancesTest : kqtest::LoadedByName {
    GuiSharedInstancesTest() : LoadedByName(u"kqtestguiinstances.dll") {}
};

TEST_F(GuiSharedInstancesTest, LibraryLoadedByNameSeesTheProgramsSharedLibraries) {
    const SameInstance cases[] = {
        {"GuiInstancesPrintQueueAccess", &PrintQueueAccess::Get()},
        {"GuiInstancesExecutionContextStack", &UtilitiesDllPerThreadStorage::GetExecutionContextStack()},
        {"GuiInstancesCoreModule", GetCoreDllModuleHandle()},
        {"GuiInstancesCoreThreadStorage", &CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject()},
    };
    ExpectSameInstances(cases);
    auto slotThere = Bind<DWORD (*)()>("GuiInstancesCoreTlsSlot");
    ASSERT_NE(nullptr, slotThere);
    EXPECT_EQ(CoreDllPerThreadStorage::GetTlsSlot(), slotThere());

    auto setLastError = Bind<void (*)(DWORD)>("GuiInstancesSetLastError");
    ASSERT_NE(nullptr, setLastError);
    SetLastError(0);
    setLastError(4343);
    EXPECT_EQ(4343u, GetLastError());
}

TEST_F(GuiSharedInstancesTest, UserInterfaceIsHeldOnceInTheProgram) {
    // Neither the program nor the library loaded by name brought the shared
    // kqgui in beside the linked objects.
    EXPECT_EQ(nullptr, GetModuleHandleW(u"kqgui.dll"));
    auto seenThere = Bind<const void* (*)()>("GuiInstancesUserInterfaceModule");
    ASSERT_NE(nullptr, seenThere);
    EXPECT_EQ(nullptr, seenThere());

    // The library entry ran once, for the program's module: its module, its
    // slot, and the resources it and its registrars keep there.
    HINSTANCE program = GetModuleHandleW(nullptr);
    ASSERT_NE(nullptr, program);
    EXPECT_EQ(program, GetUIDllModuleHandle());
    EXPECT_EQ(program, PlatformModuleFromAddress(reinterpret_cast<const void*>(&UIDllMain)));
    EXPECT_NE(TLS_OUT_OF_INDEXES, GetUIDllTlsSlot());
    EXPECT_NE(nullptr, FindResourceW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), RT_DIALOG));
    // kqcore stays a library of its own, not part of the program.
    EXPECT_NE(nullptr, GetCoreDllModuleHandle());
    EXPECT_NE(program, GetCoreDllModuleHandle());
}

}  // namespace

}  // namespace gui_shared_instances_test
