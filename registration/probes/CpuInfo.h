#pragma once
// The processor's identity through CPUID: vendor, family, model, stepping,
// the MMX/SSE/SSE2/3DNow! feature bits and whether the operating system runs
// them, and a model name from a fixed table. The instruction readers are
// replaceable (tests feed processors this one is not).
#include <cstdint>

struct CpuInfo {
    char vendor[13];
    char modelName[30];
    int32_t family;
    int32_t model;
    int32_t stepping;
    int32_t feature;    // 1 MMX, 2 SSE, 4 SSE2, 8 3DNow!
    int32_t osSupport;  // the same bits for the features the OS runs
    int32_t checks;     // always 15
};

// The instructions behind the probes. On x86 they execute the instruction
// (CPUID and the feature instructions under a guard against the illegal
// instruction signal); elsewhere CPUID is missing and the rest answer 0.
struct CpuInstructions {
    bool (*cpuidWorks)();                                   // CPUID leaf 0 ran
    void (*cpuid)(uint32_t leaf, uint32_t registers[4]);    // eax, ebx, ecx, edx
    bool (*hasCpuid)();                                     // EFLAGS bit 21 toggles
    bool (*isCpu8086)();
    bool (*isCpu80286)();
    bool (*isCpu80386)();
    bool (*featureRuns)(int feature);                       // the feature's instruction ran
    uint64_t (*readTimeStamp)();                            // RDTSC
    void (*bitScans)(unsigned count);                       // count BSF of 0x80000000
    uint64_t (*readCounter)();                              // the performance counter
};
// The readers in use; tests replace members and call ResetCpuInstructions.
CpuInstructions& CpuReaders();
void ResetCpuInstructions();

// The feature bits; 0 without CPUID (the record then stays untouched).
int GetCpuInfo(CpuInfo* info);
// The model-name table; "Unknown" when no row fits.
void MapCpuModelName(int family, int model, const char* vendor, CpuInfo* info);
bool IsCpuFeatureSupportedByOs(int feature);
bool HasCpuid();
bool CpuidWorks();
// EDX of leaf 1; 0 without CPUID or when the highest leaf is 0.
uint32_t GetCpuFeatures();
// Bits 8-11 of leaf 1's EAX; -1 when the highest leaf is 0.
int GetCpuFamily();
bool IsCpu8086();
bool IsCpu80286();
bool IsCpu80386();
// The processor generation: the family with CPUID (65535 when the highest
// leaf is 0), else 0, 2, 3 or 4 by the flag tests.
uint16_t GetCpuLevel();
