// The computer's facts: memory, drive space and file system, the display
// devices, thread affinity and priority, and the performance counter.
#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <time.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/system/WinSystemFacts.h"
#include "platform/process/WinThread.h"
#include "tests/support/TestSupport.h"

namespace system_facts_test {

namespace {

// Compares the computer's facts as the Windows calls report them with what Linux says through
// /proc/meminfo, statvfs and the monotonic clock. Where a figure can move between two readings,
// the tests allow a margin or take one reading before and one after. Several calls are also looked
// up by name in their libraries, and the refusals are checked with their error codes.
unsigned long long MemInfoBytes(const char* key) {
    std::ifstream file("/proc/meminfo");
    std::string name;
    unsigned long long value = 0;
    std::string unit;
    // Reads name, value and unit as triples, so a line without a unit would shift the ones after
    // it. The keys asked for must stand above the first such line, as MemTotal and SwapTotal do.
    // The values are in units of 1024 bytes, and a missing key gives 0.
    while (file >> name >> value >> unit)
        if (name == std::string(key) + ":") return value * 1024;
    return 0;
}

TEST(SystemFactsTest, MemoryAsProcMeminfoTellsIt) {
    // The zeroed structure has dwLength 0. The call refuses it until the caller states the
    // structure's size.
    MEMORYSTATUSEX memory{};
    EXPECT_FALSE(GlobalMemoryStatusEx(&memory)) << "dwLength unset";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    EXPECT_EQ(memory.ullTotalPhys, MemInfoBytes("MemTotal"));
    // The page file total covers physical memory and swap together, not swap alone.
    EXPECT_EQ(memory.ullTotalPageFile, MemInfoBytes("MemTotal") + MemInfoBytes("SwapTotal"));
    EXPECT_LE(memory.ullAvailPhys, memory.ullTotalPhys);
    EXPECT_LE(memory.dwMemoryLoad, 100u);
}

TEST(SystemFactsTest, DriveSpaceAndFileSystemOfDriveC) {
    const std::string folder = kqtest::LinuxPath(u"C:\\");
    struct statvfs info;
    ASSERT_EQ(statvfs(folder.c_str(), &info), 0);
    ULARGE_INTEGER free{}, total{}, totalFree{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(u"C:\\", &free, &total, &totalFree));
    EXPECT_EQ(total.QuadPart, static_cast<ULONGLONG>(info.f_blocks) * info.f_frsize);
    // Other tests write meanwhile: the free space agrees within a megabyte.
    const long long drift = static_cast<long long>(free.QuadPart) -
                            static_cast<long long>(static_cast<ULONGLONG>(info.f_bavail) * info.f_frsize);
    EXPECT_LT(std::llabs(drift), 1 << 20);
    EXPECT_EQ(free.QuadPart, totalFree.QuadPart);

    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceW(u"C:\\", &sectors, &bytes, &freeClusters, &clusters));
    // A cluster matches one statvfs fragment, so sectors per cluster times bytes per sector must
    // give f_frsize.
    EXPECT_EQ(static_cast<ULONGLONG>(sectors) * bytes, static_cast<ULONGLONG>(info.f_frsize));
    // The cluster count is a DWORD, so a larger file system has no exact value to compare.
    if (info.f_blocks <= 0xFFFFFFFFull) {
        EXPECT_EQ(clusters, static_cast<DWORD>(info.f_blocks));
    }
    EXPECT_FALSE(GetDiskFreeSpaceExW(u"Q:\\", &free, &total, &totalFree)) << "no drive Q";

    WCHAR fileSystem[MAX_PATH + 1] = {};
    DWORD serial = 0, longest = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformationW(u"C:\\", nullptr, 0, &serial, &longest, &flags, fileSystem, MAX_PATH + 1));
    EXPECT_FALSE(std::u16string(fileSystem).empty());
    EXPECT_EQ(longest, 255u);
    // Two units cannot hold the file system's name and its terminator. This call reports that as
    // ERROR_BAD_LENGTH, not as an insufficient buffer.
    EXPECT_FALSE(GetVolumeInformationW(u"C:\\", nullptr, 0, nullptr, nullptr, nullptr, fileSystem, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
    EXPECT_FALSE(GetVolumeInformationW(u"C:\\Windows", nullptr, 0, nullptr, nullptr, nullptr, fileSystem, 32))
        << "a root only";
}

TEST(SystemFactsTest, TheHeadlessScreenAndItsMonitorAlsoThroughUser32) {
    HMODULE user = LoadLibraryW(u"User32.DLL");
    ASSERT_NE(user, nullptr);
    // GetProcAddress gives an untyped function pointer. Taking the type from the declaration keeps
    // the call's signature in step with the header.
    auto enumerate = PlatformProcAs<decltype(&EnumDisplayDevicesW)>(GetProcAddress(user, "EnumDisplayDevicesW"));
    ASSERT_NE(enumerate, nullptr);
    DISPLAY_DEVICEW adapter{};
    EXPECT_FALSE(enumerate(nullptr, 0, &adapter, 0)) << "cb unset";
    adapter.cb = sizeof adapter;
    ASSERT_TRUE(enumerate(nullptr, 0, &adapter, 0));
    EXPECT_EQ(std::u16string(adapter.DeviceString), u"Headless Display Adapter");
    EXPECT_NE(adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE, 0u);
    DISPLAY_DEVICEW monitor{};
    monitor.cb = sizeof monitor;
    // With an adapter's name as the first argument the call lists that adapter's monitors; with
    // null it lists adapters.
    ASSERT_TRUE(enumerate(adapter.DeviceName, 0, &monitor, 0));
    EXPECT_EQ(std::u16string(monitor.DeviceString), u"Generic Non-PnP Monitor");
    // Index 1 fails in both lists, which is how a caller counting upwards learns that there is one
    // adapter with one monitor.
    EXPECT_FALSE(enumerate(nullptr, 1, &adapter, 0));
    EXPECT_FALSE(enumerate(adapter.DeviceName, 1, &monitor, 0));
    HMODULE kernel = GetModuleHandleW(u"Kernel32");
    for (const char* name : {"GlobalMemoryStatusEx", "GetDiskFreeSpaceExW", "GetVolumeInformationW",
                             "SetThreadAffinityMask", "GetThreadPriority", "SetThreadPriority"})
        EXPECT_NE(GetProcAddress(kernel, name), nullptr) << name;
    FreeLibrary(user);
}

TEST(SystemFactsTest, AffinityAndPriorityAreSetAndRestored) {
    // A thread of its own keeps the changed affinity and priority away from the thread that runs
    // the other tests. A failed ASSERT inside leaves just the lambda.
    std::thread([] {
        // Mask 1 allows the first processor only. The call returns the mask in force before, so 0
        // can signal failure, and the next call must hand back 1.
        const DWORD_PTR previous = SetThreadAffinityMask(GetCurrentThread(), 1);
        ASSERT_NE(previous, 0u);
        EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), previous), DWORD_PTR{1});
        EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), 0), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
        EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL));
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_TIME_CRITICAL);
        EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 7));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
        // An invalid handle gives a reserved value instead of a priority, because 0 already means
        // normal priority.
        EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(0x1234)), THREAD_PRIORITY_ERROR_RETURN);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }).join();
}

TEST(SystemFactsTest, ThePerformanceCounterCountsHundredNanoseconds) {
    LARGE_INTEGER frequency{}, before{}, after{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10000000);
    timespec start, end;
    // The monotonic clock is read outside both counter readings, so its span is an upper limit for
    // theirs however long the thread is held up.
    clock_gettime(CLOCK_MONOTONIC, &start);
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    Sleep(20);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    clock_gettime(CLOCK_MONOTONIC, &end);
    // The nanosecond difference may be negative and the seconds make up for it: from 1.9 s to 2.1
    // s is 1000000000 - 800000000, or 2000000 ticks.
    const long long elapsed100ns =
        ((end.tv_sec - start.tv_sec) * 1000000000ll + (end.tv_nsec - start.tv_nsec)) / 100;
    // At 10000000 ticks a second, 20 ms are 200000 ticks. The upper limit below allows one tick
    // more for rounding.
    EXPECT_GE(after.QuadPart - before.QuadPart, 200000) << "20 ms";
    EXPECT_LE(after.QuadPart - before.QuadPart, elapsed100ns + 1);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

}  // namespace

}  // namespace system_facts_test
