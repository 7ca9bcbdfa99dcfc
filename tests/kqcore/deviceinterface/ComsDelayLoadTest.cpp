// kqcore's calls into kqcoms: every operation it binds through the
// delay-load hook is exported by the kqcoms this program has loaded (as a
// host would), so a renamed or changed export fails here, not at a printer.
#include <gtest/gtest.h>

#include "communications/commdll/PrintingDevice.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinThread.h"

namespace coms_delay_load_test {

TEST(ComsDelayLoadTest, EveryBoundOperationIsExportedByKqcoms) {
    // The program links kqcoms itself; the record shows it is the real library.
    EXPECT_EQ(PrintingDevice().m_Color, PrintingDevice::COLOR_UNKNOWN);
    HMODULE coms = GetModuleHandleW(u"kqcoms.dll");
    ASSERT_NE(coms, nullptr);
    unsigned count = 0;
    const char* const* names = ComsDelayLoad::BoundOperationNames(count);
    ASSERT_GT(count, 0u);
    for (unsigned i = 0; i < count; ++i) EXPECT_NE(GetProcAddress(coms, names[i]), nullptr) << names[i];
}

TEST(ComsDelayLoadTest, EveryBoundSnmpOperationIsExportedByKqcoms) {
    HMODULE coms = GetModuleHandleW(u"kqcoms.dll");
    ASSERT_NE(coms, nullptr);
    unsigned count = 0;
    const char* const* names = ComsDelayLoad::BoundSnmpOperationNames(count);
    ASSERT_GT(count, 0u);
    for (unsigned i = 0; i < count; ++i) EXPECT_NE(GetProcAddress(coms, names[i]), nullptr) << names[i];
}

}  // namespace coms_delay_load_test
