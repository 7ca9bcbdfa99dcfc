// The test program links the user interface's objects and the data model's
// while kqutil, kqcoms and the platform stay shared libraries: a library
// loaded by name sees the program's instance of each, and the process holds
// the user interface and the data model once, in the program, with their
// library entries and resources there and the phonebook library beside it.
#include <gtest/gtest.h>
#include "tests/support/LoadedByName.h"
#include "tests/support/PhonebookBesideProgram.h"

#include <string>
#include "uicomponent/ground/UIDllMain.h"
#include "datamodel/datamodeldll/manager/CoreDllMain.h"
#include "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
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
        {"GuiInstancesUtilitiesModule", GetModuleHandleW(u"kqutil.dll")},
    };
    ExpectSameInstances(cases);
    ExpectSameLastError("GuiInstancesSetLastError", 4343);
}

TEST_F(GuiSharedInstancesTest, UserInterfaceAndDataModelAreHeldOnceInTheProgram) {
    // Neither the program nor the library loaded by name brought the shared
    // kqgui or kqcore in beside the linked objects; kqcoms, which both bind
    // by name, is the shared library.
    const struct {
        const char* bound;
        const char16_t* file;
    } absent[] = {
        {"GuiInstancesUserInterfaceModule", u"kqgui.dll"},
        {"GuiInstancesDataModelModule", u"kqcore.dll"},
    };
    for (const auto& library : absent) {
        SCOPED_TRACE(library.bound);
        EXPECT_EQ(nullptr, GetModuleHandleW(library.file));
        auto seenThere = Bind<const void* (*)()>(library.bound);
        ASSERT_NE(nullptr, seenThere);
        EXPECT_EQ(nullptr, seenThere());
    }
    HINSTANCE program = GetModuleHandleW(nullptr);
    ASSERT_NE(nullptr, program);
    const HMODULE coms = GetModuleHandleW(u"kqcoms.dll");
    EXPECT_NE(nullptr, coms);
    EXPECT_NE(program, coms);

    // Each library entry ran once, for the program's module: its module, its
    // slot, and the resources it and its registrars keep there, side by side.
    EXPECT_EQ(program, GetUIDllModuleHandle());
    EXPECT_EQ(program, PlatformModuleFromAddress(reinterpret_cast<const void*>(&UIDllMain)));
    EXPECT_NE(TLS_OUT_OF_INDEXES, GetUIDllTlsSlot());
    EXPECT_EQ(program, GetCoreDllModuleHandle());
    EXPECT_EQ(program, PlatformModuleFromAddress(reinterpret_cast<const void*>(&CoreDllMain)));
    EXPECT_NE(TLS_OUT_OF_INDEXES, CoreDllPerThreadStorage::GetTlsSlot());
    EXPECT_NE(GetUIDllTlsSlot(), CoreDllPerThreadStorage::GetTlsSlot());
    EXPECT_EQ(&CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject(),
              &CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject());
    EXPECT_NE(nullptr, FindResourceW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), RT_DIALOG));
    EXPECT_NE(nullptr, FindResourceW(GetCoreDllModuleHandle(), MAKEINTRESOURCEW(100), u"XMLFILE"));
}

TEST_F(GuiSharedInstancesTest, PhonebookLibraryLoadsFromTheFolderOfTheModuleHoldingTheDataModel) {
    kqtest::ExpectPhonebookLibraryBesideTheProgram();
}

}  // namespace

}  // namespace gui_shared_instances_test
