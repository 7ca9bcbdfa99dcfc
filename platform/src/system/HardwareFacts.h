#pragma once
// The machine's hardware as Linux tells it, read under the hardware root
// (PlatformSetHardwareRoot): the processors of /proc/cpuinfo, the PCI
// devices of /sys/bus/pci with the names of pci.ids, the DMI files, and
// /proc/meminfo. What cannot be read is left out.
#include <cstdint>
#include <string>
#include <vector>

namespace kqplatform {

// A host path under the hardware root ("/proc/cpuinfo" → "<root>/proc/cpuinfo").
std::string HardwarePath(const std::string& path);
// The whole file, or false when it cannot be read.
bool ReadHardwareFile(const std::string& path, std::string& text);

struct CpuFacts {
    unsigned index = 0;
    std::string vendor;     // "GenuineIntel"
    std::string modelName;  // "Intel(R) Xeon(R) Processor @ 2.00GHz"
    int family = 0, model = 0, stepping = 0;
    unsigned mhz = 0;  // the current clock
    std::vector<std::string> flags;
    unsigned cores = 0;
};
std::vector<CpuFacts> ReadCpus();
// "Intel64 Family 6 Model 85 Stepping 4" ("AMD64 ..." for AMD's processors).
std::string CpuIdentifier(const CpuFacts& cpu);

struct PciDevice {
    std::string address;  // "0000:00:02.0"
    unsigned vendor = 0, device = 0, subVendor = 0, subDevice = 0, revision = 0;
    unsigned classCode = 0;  // base, sub-class and interface: 0x060000
    std::string driver;      // the bound kernel driver, or empty
    std::string vendorName, deviceName;  // from pci.ids, or empty
};
std::vector<PciDevice> ReadPciDevices();
// "PCI\VEN_8086&DEV_0D57&SUBSYS_00000000&REV_00"
std::u16string PciInstancePrefix(const PciDevice& device);
// The instance key below the device key: the device's bus address.
std::u16string PciInstanceName(const PciDevice& device);
// The hardware ids, most specific first, ending with the "&CC_xxxx" form.
std::vector<std::u16string> PciHardwareIds(const PciDevice& device);

// The setup class of a PCI class code: its name and GUID text.
struct SetupClass {
    const char16_t* name;
    const char16_t* guid;
};
SetupClass SetupClassOf(unsigned classCode);

// A DMI identity file (/sys/class/dmi/id/<name>) without its line end;
// empty when it cannot be read.
std::string ReadDmi(const char* name);
// A /proc/meminfo entry in bytes; false when it is missing.
bool ReadMemInfo(const char* key, std::uint64_t& bytes);

}  // namespace kqplatform
