// The library entry: its module, its one thread-local slot and the areas'
// tables it installs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "uicomponent/framework/UIAreaTables.h"
#include "uicomponent/ground/UIDllMain.h"
#include "platform/process/WinThread.h"

namespace ui_dll_main_test {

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

TEST(UIDllMainTest, LoadInstalledTheAreasTablesAndARepeatedAttachListsEachMakerOnce) {
    const UIAreaTables& areas = UIRegisteredAreas();
    const size_t sources = areas.sheetSources.size(), popups = areas.popupDialogs.size(),
                 sheets = areas.popupSheets.size();
    EXPECT_EQ(sources, 13u);  // beside the UI data source
    EXPECT_NE(areas.treeViewMolecule, nullptr);
    EXPECT_NE(areas.popupScope.covers, nullptr);
    EXPECT_EQ(UIDllMain(GetUIDllModuleHandle(), DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(areas.sheetSources.size(), sources);
    EXPECT_EQ(areas.popupDialogs.size(), popups);
    EXPECT_EQ(areas.popupSheets.size(), sheets);
}

TEST(UIDllMainTest, HostThatLoadsAndUnloadsTheLibraryLosesOneSlotWhileItIsLoaded) {
    // The library's path in Windows form ("Z:" is the root folder).
    std::string path = "Z:" + std::string(KQ_GUI_LIBRARY);
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    const std::string command = std::string(KQ_GUI_LOAD_PROBE) + " '" + path + "'";
    FILE* probe = popen(command.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    unsigned before[2] = {}, loaded[2] = {}, after[2] = {};
    const int read = fscanf(probe, "%u,%u %u,%u %u,%u", &before[0], &before[1], &loaded[0], &loaded[1], &after[0],
                            &after[1]);
    ASSERT_EQ(pclose(probe), 0);
    ASSERT_EQ(read, 6);
    // Loaded, the lowest free slot is taken and the next stays free: one slot.
    EXPECT_EQ(loaded[0], before[1]);
    EXPECT_GT(loaded[1], loaded[0]);
    // Unloaded, it is free again.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
}

}  // namespace ui_dll_main_test
