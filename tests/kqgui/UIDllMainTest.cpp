// The library entry: its module and its one thread-local slot.
#include <gtest/gtest.h>

#include "uicomponent/UIDllMain.h"
#include "platform/WinThread.h"

namespace {

// The lowest free slot, left free.
DWORD LowestFreeSlot() {
    const DWORD slot = TlsAlloc();
    TlsFree(slot);
    return slot;
}

}  // namespace

TEST(UIDllMainTest, LoadAttachedTheLibraryWithItsOwnModuleAndSlot) {
    EXPECT_EQ(GetUIDllModuleHandle(), PlatformModuleFromAddress(reinterpret_cast<const void*>(&UIDllMain)));
    const DWORD slot = GetUIDllTlsSlot();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int marker = 0;
    EXPECT_TRUE(TlsSetValue(slot, &marker));
    EXPECT_EQ(TlsGetValue(slot), &marker);
}

TEST(UIDllMainTest, SlotIsAllocatedOnceAndFreedOnce) {
    HINSTANCE module = GetUIDllModuleHandle();
    const DWORD loaded = GetUIDllTlsSlot();
    // Thread notifications leave the slot alone.
    EXPECT_EQ(UIDllMain(module, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(UIDllMain(module, DLL_THREAD_DETACH, nullptr), TRUE);
    EXPECT_EQ(GetUIDllTlsSlot(), loaded);

    EXPECT_EQ(UIDllMain(module, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(GetUIDllTlsSlot(), TLS_OUT_OF_INDEXES);
    EXPECT_EQ(LowestFreeSlot(), loaded);
    // A second detach frees nothing: the slot now taken by another stays taken.
    const DWORD other = TlsAlloc();
    EXPECT_EQ(UIDllMain(module, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_NE(LowestFreeSlot(), other);
    TlsFree(other);

    // Attach takes one slot, and a repeated attach no second one.
    const DWORD free = LowestFreeSlot();
    EXPECT_EQ(UIDllMain(module, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(GetUIDllTlsSlot(), free);
    const DWORD next = LowestFreeSlot();
    EXPECT_EQ(UIDllMain(module, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(GetUIDllTlsSlot(), free);
    EXPECT_EQ(LowestFreeSlot(), next);
    EXPECT_EQ(GetUIDllModuleHandle(), module);
}
