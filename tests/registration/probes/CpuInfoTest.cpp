// Processor identification and speed: fed processors through replaced
// instruction readers, and this machine against lscpu and /proc/cpuinfo.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/process/WinThread.h"
#include "registration/probes/CpuInfo.h"
#include "registration/probes/CpuSpeed.h"
#include "registration/probes/SysParameter.h"
#include "tests/registration/probes/WmiFeeds.h"
#include "tests/support/TestSupport.h"

namespace cpu_info_test {

namespace {

// A fed processor: the CPUID leaves and which feature instructions fault.
struct FedProcessor {
    // The four registers of a leaf are stored in the order EAX, EBX, ECX, EDX.
    std::map<uint32_t, std::array<uint32_t, 4>> leaves;
    int faulting = 0;  // feature bits whose instruction faults
    // False stands for a processor without the CPUID instruction at all.
    bool cpuid = true;
};
// The replaced readers capture nothing, so they reach the processor through this pointer. Only one
// FedCpu can be in use at a time.
FedProcessor* g_fed = nullptr;

void FedCpuid(uint32_t leaf, uint32_t registers[4]) {
    // A leaf that was not fed answers zeros in all four registers, so a test lists only what
    // matters to it.
    auto found = g_fed->leaves.find(leaf);
    for (int i = 0; i < 4; ++i) registers[i] = found != g_fed->leaves.end() ? found->second[static_cast<size_t>(i)] : 0;
}

// EBX, EDX, ECX of leaf 0 spell the vendor.
std::array<uint32_t, 4> Leaf0(uint32_t highest, const char* vendor) {
    std::array<uint32_t, 4> r{highest, 0, 0, 0};
    // "GenuineIntel" is split into "Genu" in EBX, "ineI" in EDX and "ntel" in ECX. EDX comes
    // before ECX in the name but after it in the array, hence the index 3 before 2.
    std::memcpy(&r[1], vendor, 4);
    std::memcpy(&r[3], vendor + 4, 4);
    std::memcpy(&r[2], vendor + 8, 4);
    return r;
}

// Puts a fed processor in place of the real one for as long as the object lives. A test may
// replace further readers after creating it, but not before the previous FedCpu is gone, whose
// destructor resets them.
class FedCpu {
public:
    explicit FedCpu(FedProcessor processor) : m_processor(std::move(processor)) {
        // Points into this object, so it must stay where it is while the readers are in use.
        g_fed = &m_processor;
        CpuInstructions& r = CpuReaders();
        r.cpuidWorks = [] { return g_fed->cpuid; };
        r.hasCpuid = [] { return g_fed->cpuid; };
        r.cpuid = FedCpuid;
        // A feature runs unless its bit is among the faulting ones, which stands for a system that
        // does not support what the processor reports.
        r.featureRuns = [](int feature) { return (g_fed->faulting & feature) == 0; };
    }
    ~FedCpu() {
        // The readers are reset before the pointer is cleared, so none of the replacements is left
        // installed with a null processor behind it.
        ResetCpuInstructions();
        g_fed = nullptr;
    }

private:
    FedProcessor m_processor;
};

std::string Parameter(const char16_t* name) {
    // Zeroed beforehand, so a parameter that gets no answer reads as an empty string.
    WCHAR answer[200] = {};
    GetSysParameter(name, answer, 200);
    return kqtest::N(answer);
}

TEST(CpuInfoTest, WithoutCpuidNothingIsKnown) {
    FedCpu cpu(FedProcessor{{}, 0, false});
    CpuInfo info;
    // Filled with a pattern that no real answer would give, so any write to the record would show
    // in the field checked below.
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(GetCpuInfo(&info), 0);
    EXPECT_EQ(info.family, 0x5A5A5A5A) << "the record stays untouched";
    EXPECT_EQ(Parameter(u"CPUVENDOR"), "");
    EXPECT_EQ(Parameter(u"CPUDESC"), "");
}

TEST(CpuInfoTest, ModelNamesFamiliesAndFeatures) {
    // The signature holds the stepping in bits 0 to 3, the model in bits 4 to 7 and the family in
    // bits 8 to 11: 0x693 is family 6, model 9, stepping 3. The extended family is kept above the
    // base one: 0x00A00F11 has 10 over 15, which gives 10 * 16 + 15 = 175. The extended model is
    // left out, so 0x000906EA is model 14.
    const struct {
        const char* vendor;
        uint32_t signature;
        uint32_t edx;          // leaf 1
        uint32_t extendedEdx;  // leaf 0x80000001
        // Uses the bits of the feature field: 1 for MMX, 2 for SSE, 4 for SSE2 and 8 for 3DNow!.
        int faulting;
        const char* name;
        // feature is what the processor reports, osSupport what also runs. In the Pentium-4 case
        // MMX, SSE and SSE2 give 7, and with instruction 1 faulting 6 remains. The K6-2 reports 1
        // + 8 = 9, and with 8 faulting 1 remains.
        int family, model, stepping, feature, osSupport;
    } cases[] = {
        {"GenuineIntel", 0x00000693, 1u << 23, 0, 0, "Unknown", 6, 9, 3, 1, 1},
        {"GenuineIntel", 0x000006A1, (1u << 23) | (1u << 25), 0, 0, "Intel Pentium-III", 6, 10, 1, 3, 3},
        {"GenuineIntel", 0x00000F02, (1u << 23) | (1u << 25) | (1u << 26), 0, 1, "Intel Pentium-4", 15, 0, 2, 7, 6},
        {"GenuineIntel", 0x00100F00, 0, 0, 0, "Unknown", 31, 0, 0, 0, 0},
        {"AuthenticAMD", 0x00000580, 1u << 23, 1u << 31, 8, "AMD K6-2", 5, 8, 0, 9, 1},
        {"AuthenticAMD", 0x00000F48, 0, 0, 0, "Unknown", 15, 4, 8, 0, 0},
        // A current Intel (family 6, extended model 9) and AMD family 25 (base 15, extended 10).
        {"GenuineIntel", 0x000906EA, 0, 0, 0, "Unknown", 6, 14, 10, 0, 0},
        {"AuthenticAMD", 0x00A00F11, 0, 0, 0, "Unknown", 175, 1, 1, 0, 0},
        {"CyrixInstead", 0x00000520, 0, 0, 0, "Cyrix", 5, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FedProcessor processor;
        processor.leaves[0] = Leaf0(1, c.vendor);
        processor.leaves[1] = {c.signature, 0, 0, c.edx};
        // The first register of this leaf names the highest extended leaf, so 0x80000001 with the
        // 3DNow! bit counts as present.
        processor.leaves[0x80000000u] = {0x80000001u, 0, 0, 0};
        processor.leaves[0x80000001u] = {0, 0, 0, c.extendedEdx};
        processor.faulting = c.faulting;
        // Created inside the loop, so its destructor resets the readers before the next case.
        FedCpu cpu(processor);
        CpuInfo info{};
        EXPECT_EQ(GetCpuInfo(&info), c.feature);
        EXPECT_STREQ(info.vendor, c.vendor);
        EXPECT_STREQ(info.modelName, c.name);
        EXPECT_EQ(info.family, c.family);
        EXPECT_EQ(info.model, c.model);
        EXPECT_EQ(info.stepping, c.stepping);
        EXPECT_EQ(info.feature, c.feature);
        EXPECT_EQ(info.osSupport, c.osSupport);
        EXPECT_EQ(info.checks, 15);
        EXPECT_EQ(Parameter(u"CPUVENDOR"), c.vendor);
        EXPECT_EQ(Parameter(u"CPUDESC"), c.name);
    }
}

TEST(CpuInfoTest, GenerationsByCpuidOrTheFlagTests) {
    // With CPUID the level is the family of leaf 1, here 6 from 0x600; if leaf 0 says there is no
    // leaf 1, the answer is 65535. Without CPUID the three flag tests decide: 0, 2 or 3 for the
    // one that answers true, and 4 if none does.
    const struct {
        bool cpuid;
        uint32_t highest;
        bool is8086, is286, is386;
        uint16_t level;
    } cases[] = {
        {true, 1, false, false, false, 6}, {true, 0, false, false, false, 65535}, {false, 0, true, false, false, 0},
        {false, 0, false, true, false, 2}, {false, 0, false, false, true, 3},      {false, 0, false, false, false, 4},
    };
    // Static because the readers below capture nothing and can name only static variables. It is
    // pointed at the answers of the current case before GetCpuLevel runs.
    static const bool* flags = nullptr;
    for (const auto& c : cases) {
        FedProcessor processor;
        processor.cpuid = c.cpuid;
        processor.leaves[0] = Leaf0(c.highest, "GenuineIntel");
        processor.leaves[1] = {0x00000600, 0, 0, 0};
        FedCpu cpu(processor);
        const bool answers[3] = {c.is8086, c.is286, c.is386};
        flags = answers;
        // Set after FedCpu is created, whose destructor takes them out again.
        CpuReaders().isCpu8086 = [] { return flags[0]; };
        CpuReaders().isCpu80286 = [] { return flags[1]; };
        CpuReaders().isCpu80386 = [] { return flags[2]; };
        EXPECT_EQ(GetCpuLevel(), c.level) << static_cast<int>(&c - cases);
    }
}

TEST(CpuInfoTest, PassesStopWhenThreeAgreeAndResultsRoundAsTheTenthsSay) {
    // The first argument is the number of passes made, the others are the latest three results.
    // Results 2 apart agree, while 2900 beside 2994 does not.
    EXPECT_TRUE(RdtscPassesDone(3, 2994, 2993, 2992));
    EXPECT_FALSE(RdtscPassesDone(3, 2994, 2993, 2900));
    EXPECT_FALSE(RdtscPassesDone(2, 2993, 2993, 0)) << "at least three passes";
    EXPECT_FALSE(RdtscPassesDone(19, 1, 2, 3000));
    EXPECT_TRUE(RdtscPassesDone(20, 1, 2, 3000)) << "never more than 20";
    // The raw speed is the whole quotient, and the normalised one goes up only if the first
    // decimal is above 5. 29935 / 10 = 2993.5 stays 2993, and 29936 / 10 = 2993.6 becomes 2994.
    // 299355 / 100 = 2993.55 stays too, because the second decimal is not looked at. Zero
    // microseconds give 0 instead of a division by zero.
    const struct {
        uint64_t cycles, microseconds;
        uint32_t raw, normalised;
    } results[] = {{29935, 10, 2993, 2993}, {29936, 10, 2993, 2994}, {299356, 100, 2993, 2994},
                   {299355, 100, 2993, 2993}, {5, 0, 0, 0}};
    for (const auto& r : results) {
        const FreqInfo info = RdtscResult(r.cycles, r.microseconds);
        EXPECT_EQ(info.rawMhz, r.raw) << r.cycles;
        EXPECT_EQ(info.normalisedMhz, r.normalised) << r.cycles;
    }
}

// A clock that moves one tick (100 ns) a reading, and a time-stamp counter
// 300 cycles a tick behind it (3000 cycles a microsecond): what is measured
// does not depend on how the thread is scheduled.
uint64_t g_ticks = 0;
// Time moves only when it is read, so a loop waiting for time to pass ends after a fixed number of
// readings.
uint64_t SteppedCounter() { return ++g_ticks; }
// Follows the clock without moving it: 300 cycles for 100 ns are 3000 a microsecond, which is 3000
// MHz.
uint64_t CounterStamp() { return g_ticks * 300; }

TEST(CpuInfoTest, TheMeasurementRestoresAffinityAndPriority) {
    FedProcessor processor;
    processor.leaves[0] = Leaf0(1, "GenuineIntel");
    processor.leaves[1] = {0x00000F12, 0, 0, 1u << 4};  // a time-stamp counter
    FedCpu cpu(processor);
    CpuReaders().readTimeStamp = CounterStamp;
    CpuReaders().readCounter = SteppedCounter;
    // A priority other than the normal one, so that putting back the saved value can be told from
    // simply setting the default.
    ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
    // Windows has no call that reads a thread's affinity, but setting one returns the one before.
    // A wide mask is set to learn the current one, which the next line puts back.
    const DWORD_PTR before = SetThreadAffinityMask(GetCurrentThread(), ~DWORD_PTR{0} >> 1);
    const DWORD_PTR mask = SetThreadAffinityMask(GetCurrentThread(), before);
    const FreqInfo info = CpuSpeed();
    EXPECT_EQ(info.normalisedMhz, 3000u);
    EXPECT_EQ(info.rawMhz, 3000u);
    EXPECT_GT(info.microseconds, 0u);
    // Setting the same mask again returns what was in force, so the two are equal only if CpuSpeed
    // has restored it.
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), before), before) << "the affinity is back";
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
    (void)mask;
    // The tests share this thread, so later ones must not inherit the lowered priority.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

// Takes the place of the timed bit scans and ignores their count. At 100 ns a tick, 200 ticks are
// 20 microseconds, so the time measured has a known lower bound.
void SpinTwentyMicroseconds(unsigned) {
    LARGE_INTEGER start{}, now{};
    QueryPerformanceCounter(&start);
    do QueryPerformanceCounter(&now);
    while (now.QuadPart - start.QuadPart < 200);
}

TEST(CpuInfoTest, WithoutTimeStampsOnlyKnownGenerationsAreTimedByBsf) {
    for (uint32_t family : {5u, 12u}) {
        FedProcessor processor;
        processor.leaves[0] = Leaf0(1, "GenuineIntel");
        // The family goes into bits 8 to 11, so 5 becomes 0x500. The last register is 0, which
        // means no time-stamp counter and forces the other way of timing.
        processor.leaves[1] = {family << 8, 0, 0, 0};
        FedCpu cpu(processor);
        CpuReaders().bitScans = SpinTwentyMicroseconds;
        const FreqInfo info = CpuSpeed();
        if (family == 5) {
            // The cycles come from a table and not from a counter: 43 for a scan of this
            // generation, times 4000 scans, is 172000.
            EXPECT_EQ(info.cycles, 43u * 4000);
            EXPECT_GE(info.microseconds, 20u);
            // Compared with the time actually measured, because the spin may take longer than 20
            // microseconds on a busy machine. At exactly 20 the speed would be 172000 / 20 = 8600.
            EXPECT_EQ(info.rawMhz, info.cycles / info.microseconds);
        } else {
            EXPECT_EQ(info.normalisedMhz, 0u) << "a generation outside the table";
        }
    }
}

// Returns all the command prints, or an empty string if it cannot be started. The exit status is
// not looked at.
std::string Command(const char* command) {
    std::string out;
    if (FILE* pipe = popen(command, "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

std::string LscpuValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The colon is part of the comparison, so "Model" does not match the line "Model name:".
        if (line.compare(0, key.size() + 1, key + ":") != 0) continue;
        // Skips the padding that aligns the values; a line with nothing after the colon gives an
        // empty string.
        const size_t at = line.find_first_not_of(' ', key.size() + 1);
        return at == std::string::npos ? std::string() : line.substr(at);
    }
    return std::string();
}

#if defined(__x86_64__) || defined(__i386__)
// lscpu adds the extended family to a base family of 15; the record keeps
// the extended family in the bits above the base one: (extended << 4) | 15.
int FamilyOfRecord(int lscpuFamily) { return lscpuFamily < 15 ? lscpuFamily : (lscpuFamily - 15) << 4 | 15; }

TEST(CpuInfoTest, ThisProcessorAsLscpuAndProcCpuinfoTellIt) {
    KQ_REQUIRE_TOOL("lscpu");
    // Checks the conversion itself before it is relied on: 25 has the extended part 10, and 10 *
    // 16 + 15 is 175.
    EXPECT_EQ(FamilyOfRecord(6), 6);
    EXPECT_EQ(FamilyOfRecord(15), 15);
    EXPECT_EQ(FamilyOfRecord(25), 175);
    // The C locale keeps the labels in English, since they are looked up by name.
    const std::string lscpu = Command("LC_ALL=C lscpu");
    CpuInfo info{};
    const int features = GetCpuInfo(&info);
    EXPECT_EQ(info.vendor, LscpuValue(lscpu, "Vendor ID"));
    EXPECT_EQ(info.family, FamilyOfRecord(std::atoi(LscpuValue(lscpu, "CPU family").c_str())));
    // lscpu includes the extended model in its number, and the record keeps only the lower four
    // bits: 158, which is 0x9E, becomes 14.
    EXPECT_EQ(info.model, std::atoi(LscpuValue(lscpu, "Model").c_str()) & 0xF) << "bits 4 to 7";
    EXPECT_EQ(info.stepping, std::atoi(LscpuValue(lscpu, "Stepping").c_str()));
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line, flags;
    while (std::getline(cpuinfo, line))
        if (line.compare(0, 5, "flags") == 0) {
            // The spaces at both ends let the first and the last flag be found like the others.
            // Searching for " sse " with its spaces also keeps "sse2" from counting as "sse". The
            // first processor's line is enough.
            flags = " " + line.substr(line.find(':') + 1) + " ";
            break;
        }
    // Builds the same bits as the feature field from the kernel's own list, so the two sources can
    // be compared as one number.
    const int expected = (flags.find(" mmx ") != std::string::npos ? 1 : 0) |
                         (flags.find(" sse ") != std::string::npos ? 2 : 0) |
                         (flags.find(" sse2 ") != std::string::npos ? 4 : 0) |
                         (flags.find(" 3dnow ") != std::string::npos ? 8 : 0);
    EXPECT_EQ(features, expected);
    EXPECT_EQ(info.osSupport, expected) << "the system runs every feature the processor has";
    // How fast the clock is depends on the machine and its load: only that
    // a time-stamp counter, where there is one, gives some speed.
    if (flags.find(" tsc ") != std::string::npos) {
        EXPECT_GT(GetCpuSpeedMHz(), 0u);
    }
}
#endif

}  // namespace

}  // namespace cpu_info_test
