// The run-time binding of the cabinet library: what it binds and what it
// gives back.
#include <gtest/gtest.h>
#include "utilities/compression/MicrosoftCabinetLibrary.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace microsoft_cabinet_library_test {

namespace {

// Brings function pointers of nine different signatures to one type, so that a single table can
// hold and compare them.
template <class Function>
const void* Address(Function function) {
    return reinterpret_cast<const void*>(function);
}

// The bound address is fetched through a function because it changes as library instances come and
// go, while the linked address stays the same for the whole run.
struct Bound {
    const char* name;
    const void* (*current)();
    const void* linked;
};

// The lambdas capture nothing, so they convert to the plain function pointers that Bound stores.
const Bound kEntryPoints[] = {
    {"FCICreate", [] { return Address(MicrosoftCabinetLibrary::GetFciCreatePfn()); }, Address(&FCICreate)},
    {"FCIAddFile", [] { return Address(MicrosoftCabinetLibrary::GetFciAddFilePfn()); }, Address(&FCIAddFile)},
    {"FCIFlushCabinet", [] { return Address(MicrosoftCabinetLibrary::GetFciFlushCabinetPfn()); },
     Address(&FCIFlushCabinet)},
    {"FCIFlushFolder", [] { return Address(MicrosoftCabinetLibrary::GetFciFlushFolderPfn()); },
     Address(&FCIFlushFolder)},
    {"FCIDestroy", [] { return Address(MicrosoftCabinetLibrary::GetFciDestroyPfn()); }, Address(&FCIDestroy)},
    {"FDICreate", [] { return Address(MicrosoftCabinetLibrary::GetFdiCreatePfn()); }, Address(&FDICreate)},
    {"FDIIsCabinet", [] { return Address(MicrosoftCabinetLibrary::GetFdiIsCabinetPfn()); }, Address(&FDIIsCabinet)},
    {"FDICopy", [] { return Address(MicrosoftCabinetLibrary::GetFdiCopyPfn()); }, Address(&FDICopy)},
    {"FDIDestroy", [] { return Address(MicrosoftCabinetLibrary::GetFdiDestroyPfn()); }, Address(&FDIDestroy)},
};

TEST(MicrosoftCabinetLibrary, BindsTheNineEntryPointsWhileAliveAndFreesTheLibrary) {
    // Taken before the first instance exists, so the same handle can be tried after each instance
    // has ended.
    const HMODULE cabinet = PlatformModuleFromAddress(reinterpret_cast<const void*>(&FCICreate));
    // The second round shows that the entry points can be bound again after a complete release.
    for (int instance = 0; instance < 2; ++instance) {
        SCOPED_TRACE(instance);
        {
            MicrosoftCabinetLibrary library;
            for (const Bound& entry : kEntryPoints) EXPECT_EQ(entry.current(), entry.linked) << entry.name;
        }
        for (const Bound& entry : kEntryPoints) EXPECT_EQ(entry.current(), nullptr) << entry.name;
        // The instance's one reference to the library went with it.
        SetLastError(0);
        // A reference left behind would let this call succeed. The last error was cleared just
        // before, so the code read next comes from this call.
        EXPECT_FALSE(FreeLibrary(cabinet));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST(MicrosoftCabinetLibrary, BoundEntryPointsRunTheLibrary) {
    MicrosoftCabinetLibrary library;
    ERF error{0, 0, FALSE};
    // The context is allocated through the first two callbacks, so these must work. The file
    // callbacks are mere stubs, since no cabinet is opened here.
    HFDI context = MicrosoftCabinetLibrary::GetFdiCreatePfn()(
        [](ULONG size) -> void* { return ::operator new(size); }, [](void* memory) { ::operator delete(memory); },
        [](char*, int, int) -> INT_PTR { return -1; }, [](INT_PTR, void*, UINT) -> UINT { return 0; },
        [](INT_PTR, void*, UINT) -> UINT { return 0; }, [](INT_PTR) { return 0; },
        [](INT_PTR, LONG, int) -> LONG { return -1; }, cpu80386, &error);
    ASSERT_NE(context, nullptr);
    // The context has to be destroyed while the library instance is alive, because the getter
    // answers null afterwards.
    EXPECT_TRUE(MicrosoftCabinetLibrary::GetFdiDestroyPfn()(context));
}

}  // namespace

}  // namespace microsoft_cabinet_library_test
