// The test program links the data model's objects while kqutil, kqcoms and
// the platform stay shared libraries: a library loaded by name sees the
// program's instance of each, and the process holds the data model once, in
// the program, with its library entry, its resources and the phonebook
// library beside it.
#include <gtest/gtest.h>
#include "tests/support/LoadedByName.h"
#include "tests/support/PhonebookBesideProgram.h"

#include <string>
#include "datamodel/datamodeldll/manager/CoreDllMain.h"
#include "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinError.h"

namespace core_shared_instances_test {

namespace {

struct CoreSharedInstancesTest : kqtest::LoadedByName {
    CoreSharedInstancesTest() : LoadedByName(u"kqtestcoreinstances.dll") {}
};

TEST_F(CoreSharedInstancesTest, LibraryLoadedByNameSeesTheProgramsSharedLibraries) {
    const SameInstance cases[] = {
        {"CoreInstancesPrintQueueAccess", &PrintQueueAccess::Get()},
        {"CoreInstancesExecutionContextStack", &UtilitiesDllPerThreadStorage::GetExecutionContextStack()},
        {"CoreInstancesUtilitiesModule", GetModuleHandleW(u"kqutil.dll")},
    };
    ExpectSameInstances(cases);
    ExpectSameLastError("CoreInstancesSetLastError", 4444);
}

TEST_F(CoreSharedInstancesTest, DataModelIsHeldOnceInTheProgram) {
    // Neither the program nor the library loaded by name brought the shared
    // kqcore in beside the linked objects; kqcoms, which kqcore binds by
    // name, is the shared library.
    EXPECT_EQ(nullptr, GetModuleHandleW(u"kqcore.dll"));
    auto seenThere = Bind<const void* (*)()>("CoreInstancesDataModelModule");
    ASSERT_NE(nullptr, seenThere);
    EXPECT_EQ(nullptr, seenThere());
    HINSTANCE program = GetModuleHandleW(nullptr);
    ASSERT_NE(nullptr, program);
    const HMODULE coms = GetModuleHandleW(u"kqcoms.dll");
    EXPECT_NE(nullptr, coms);
    EXPECT_NE(program, coms);

    // The library entry ran once, for the program's module: its module, its
    // slot and its resources there.
    EXPECT_EQ(program, GetCoreDllModuleHandle());
    EXPECT_EQ(program, PlatformModuleFromAddress(reinterpret_cast<const void*>(&CoreDllMain)));
    EXPECT_NE(TLS_OUT_OF_INDEXES, CoreDllPerThreadStorage::GetTlsSlot());
    EXPECT_EQ(&CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject(),
              &CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject());
    EXPECT_NE(nullptr, FindResourceW(GetCoreDllModuleHandle(), MAKEINTRESOURCEW(100), u"XMLFILE"));
}

TEST_F(CoreSharedInstancesTest, PhonebookLibraryLoadsFromTheFolderOfTheModuleHoldingTheDataModel) {
    kqtest::ExpectPhonebookLibraryBesideTheProgram();
}

}  // namespace

}  // namespace core_shared_instances_test
