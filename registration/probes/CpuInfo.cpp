// Processor identification through CPUID.
#include "registration/probes/CpuInfo.h"

#include <csetjmp>
#include <csignal>
#include <cstring>

#include "platform/process/WinThread.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define KQ_X86 1
#endif

namespace {

uint64_t PerformanceCounter() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<uint64_t>(now.QuadPart);
}

#ifdef KQ_X86
thread_local sigjmp_buf t_guard;
thread_local volatile sig_atomic_t t_guarded = 0;

void OnIllegalInstruction(int signal) {
    if (t_guarded) siglongjmp(t_guard, 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Runs body; false when it raised an illegal instruction or another fault.
template <class Body>
bool Guarded(Body body) {
    struct sigaction guard{}, oldIll{}, oldSegv{}, oldBus{};
    guard.sa_handler = OnIllegalInstruction;
    sigemptyset(&guard.sa_mask);
    sigaction(SIGILL, &guard, &oldIll);
    sigaction(SIGSEGV, &guard, &oldSegv);
    sigaction(SIGBUS, &guard, &oldBus);
    bool ran = false;
    t_guarded = 1;
    if (sigsetjmp(t_guard, 1) == 0) {
        body();
        ran = true;
    }
    t_guarded = 0;
    sigaction(SIGILL, &oldIll, nullptr);
    sigaction(SIGSEGV, &oldSegv, nullptr);
    sigaction(SIGBUS, &oldBus, nullptr);
    return ran;
}

void NativeCpuid(uint32_t leaf, uint32_t registers[4]) {
    __cpuid(leaf, registers[0], registers[1], registers[2], registers[3]);
}

bool NativeCpuidWorks() {
    return Guarded([] {
        uint32_t registers[4];
        NativeCpuid(0, registers);
    });
}

#if defined(__x86_64__)
bool NativeHasCpuid() {
    const unsigned long long flags = __readeflags();
    __writeeflags(flags ^ (1ull << 21));
    const unsigned long long toggled = __readeflags();
    __writeeflags(flags);
    return ((flags ^ toggled) & (1ull << 21)) != 0;
}
// No processor older than CPUID runs 64-bit code.
bool NativeOlder() { return false; }
#else
bool NativeHasCpuid() {
    const unsigned flags = __readeflags();
    __writeeflags(flags ^ (1u << 21));
    const unsigned toggled = __readeflags();
    __writeeflags(flags);
    return ((flags ^ toggled) & (1u << 21)) != 0;
}
bool NativeOlder() { return false; }
#endif

bool NativeFeatureRuns(int feature) {
    switch (feature) {
        case 1: return Guarded([] { __asm__ volatile("pxor %%mm0, %%mm0\n\temms" ::: "mm0"); });
        case 2: return Guarded([] { __asm__ volatile("xorps %%xmm0, %%xmm0" ::: "xmm0"); });
        case 4: return Guarded([] { __asm__ volatile("xorpd %%xmm0, %%xmm0" ::: "xmm0"); });
        // PFRCP mm0, mm0 and EMMS, as bytes: the assembler may not know 3DNow!.
        case 8: return Guarded([] { __asm__ volatile(".byte 0x0f, 0x0f, 0xc0, 0x96\n\t.byte 0x0f, 0x77" ::: "mm0"); });
        default: return true;
    }
}

uint64_t NativeReadTimeStamp() { return __rdtsc(); }

void NativeBitScans(unsigned count) {
    unsigned value = 0x80000000u, index = 0;
    for (unsigned i = 0; i < count; ++i) __asm__ volatile("bsf %1, %0" : "=r"(index) : "r"(value));
    (void)index;
}

const CpuInstructions kNative = {NativeCpuidWorks, NativeCpuid,      NativeHasCpuid,       NativeOlder, NativeOlder,
                                 NativeOlder,      NativeFeatureRuns, NativeReadTimeStamp, NativeBitScans,
                                 PerformanceCounter};
#else
bool No() { return false; }
bool NoFeature(int) { return false; }
void NoCpuid(uint32_t, uint32_t registers[4]) { registers[0] = registers[1] = registers[2] = registers[3] = 0; }
uint64_t NoStamp() { return 0; }
void NoScans(unsigned) {}
const CpuInstructions kNative = {No, NoCpuid, No, No, No, No, NoFeature, NoStamp, NoScans, PerformanceCounter};
#endif

CpuInstructions g_readers = kNative;

uint32_t HighestLeaf() {
    uint32_t registers[4] = {};
    g_readers.cpuid(0, registers);
    return registers[0];
}

}  // namespace

CpuInstructions& CpuReaders() { return g_readers; }

void ResetCpuInstructions() { g_readers = kNative; }

bool HasCpuid() { return g_readers.hasCpuid(); }

bool CpuidWorks() { return g_readers.cpuidWorks(); }

bool IsCpu8086() { return g_readers.isCpu8086(); }

bool IsCpu80286() { return g_readers.isCpu80286(); }

bool IsCpu80386() { return g_readers.isCpu80386(); }

bool IsCpuFeatureSupportedByOs(int feature) { return g_readers.featureRuns(feature); }

uint32_t GetCpuFeatures() {
    if (!HasCpuid() || HighestLeaf() == 0) return 0;
    uint32_t registers[4] = {};
    g_readers.cpuid(1, registers);
    return registers[3];
}

int GetCpuFamily() {
    if (HighestLeaf() == 0) return -1;
    uint32_t registers[4] = {};
    g_readers.cpuid(1, registers);
    return static_cast<int>((registers[0] >> 8) & 0xF);
}

uint16_t GetCpuLevel() {
    if (HasCpuid()) return static_cast<uint16_t>(GetCpuFamily());
    if (IsCpu8086()) return 0;
    if (IsCpu80286()) return 2;
    if (IsCpu80386()) return 3;
    return 4;
}

void MapCpuModelName(int family, int model, const char* vendor, CpuInfo* info) {
    struct Row {
        const char* vendor;
        int family;     // -1: any
        int low, high;  // the models, -1: any
        const char* name;
    };
    static const Row kRows[] = {
        {"AuthenticAMD", 4, -1, -1, "AMD Am486"},     {"AuthenticAMD", 5, 0, 3, "AMD K5"},
        {"AuthenticAMD", 5, 6, 7, "AMD K6"},          {"AuthenticAMD", 5, 8, 8, "AMD K6-2"},
        {"AuthenticAMD", 5, 9, 15, "AMD K6-3"},       {"AuthenticAMD", 6, -1, -1, "AMD Athlon"},
        {"GenuineIntel", 4, 0, 1, "Intel 486DX"},     {"GenuineIntel", 4, 2, 2, "Intel 486SX"},
        {"GenuineIntel", 4, 3, 3, "Intel 486DX2"},    {"GenuineIntel", 4, 4, 4, "Intel 486SL"},
        {"GenuineIntel", 4, 5, 5, "Intel 486SX2"},    {"GenuineIntel", 4, 7, 7, "Intel 486DX2E"},
        {"GenuineIntel", 4, 8, 8, "Intel 486DX4"},    {"GenuineIntel", 5, 1, 3, "Intel Pentium"},
        {"GenuineIntel", 5, 4, 4, "Intel Pentium-MMX"}, {"GenuineIntel", 6, 1, 1, "Intel Pentium-Pro"},
        {"GenuineIntel", 6, 3, 3, "Intel Pentium-II"}, {"GenuineIntel", 6, 5, 5, "Intel Pentium-II"},
        {"GenuineIntel", 6, 6, 6, "Intel Celeron"},   {"GenuineIntel", 6, 7, 8, "Intel Pentium-III"},
        {"GenuineIntel", 6, 10, 10, "Intel Pentium-III"}, {"GenuineIntel", 15, 0, 0, "Intel Pentium-4"},
        {"CyrixInstead", -1, -1, -1, "Cyrix"},        {"CentaurHauls", -1, -1, -1, "Centaur"},
    };
    const char* name = "Unknown";
    for (const Row& row : kRows) {
        if (vendor == nullptr || std::strncmp(vendor, row.vendor, 12) != 0) continue;
        if (row.family != -1 && row.family != family) continue;
        if (row.low != -1 && (model < row.low || model > row.high)) continue;
        name = row.name;
        break;
    }
    std::strncpy(info->modelName, name, sizeof info->modelName - 1);
    info->modelName[sizeof info->modelName - 1] = 0;
}

int GetCpuInfo(CpuInfo* info) {
    if (!CpuidWorks()) return 0;
    uint32_t leaf0[4] = {}, leaf1[4] = {}, extended[4] = {}, extendedFeatures[4] = {};
    g_readers.cpuid(0, leaf0);
    g_readers.cpuid(1, leaf1);
    g_readers.cpuid(0x80000000u, extended);
    if (extended[0] >= 0x80000000u) g_readers.cpuid(0x80000001u, extendedFeatures);
    int feature = 0, osSupport = 0;
    const struct {
        bool present;
        int bit;
    } checks[] = {{(leaf1[3] >> 23 & 1) != 0, 1},
                  {(extendedFeatures[3] >> 31 & 1) != 0, 8},
                  {(leaf1[3] >> 25 & 1) != 0, 2},
                  {(leaf1[3] >> 26 & 1) != 0, 4}};
    for (const auto& check : checks) {
        if (!check.present) continue;
        feature |= check.bit;
        if (IsCpuFeatureSupportedByOs(check.bit)) osSupport |= check.bit;
    }
    if (info == nullptr) return feature;
    std::memset(info, 0, sizeof *info);
    const uint32_t signature = leaf1[0];
    info->osSupport = osSupport;
    info->feature = feature;
    info->family = static_cast<int32_t>((signature >> 8) & 0xF);
    if (info->family == 15) info->family = static_cast<int32_t>(((signature >> 20) & 0xFF) << 4 | 15);
    info->model = static_cast<int32_t>((signature >> 4) & 0xF);
    info->stepping = static_cast<int32_t>(signature & 0xF);
    std::memcpy(info->vendor, &leaf0[1], 4);
    std::memcpy(info->vendor + 4, &leaf0[3], 4);
    std::memcpy(info->vendor + 8, &leaf0[2], 4);
    info->vendor[12] = 0;
    MapCpuModelName(info->family, info->model, info->vendor, info);
    info->checks = 15;
    return feature;
}
