// The machine's WMI classes, made from /proc, /sys, the DMI files and pci.ids.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include "platform/src/system/HardwareFacts.h"
#include "platform/src/files/PathResolve.h"
#include "platform/src/com/WbemObjects.h"
#include "platform/system/WinSystemFacts.h"
#include "platform/com/WinWbem.h"

namespace kqplatform {
namespace {

// Each byte from 0x80 up becomes one question mark, so a letter of two UTF-8 bytes gives two. The
// loop variable must be unsigned, or such bytes could be negative and pass the test.
std::u16string Wide(const std::string& text) {
    std::u16string wide;
    for (unsigned char c : text) wide.push_back(c < 0x80 ? c : u'?');
    return wide;
}

std::u16string Decimal(unsigned long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu", value);
    return Wide(text);
}

// One SMBIOS structure of /sys/firmware/dmi/entries: its formatted bytes and strings.
struct DmiEntry {
    std::string bytes;
    std::vector<std::string> strings;
    unsigned Byte(size_t at) const { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0; }
    // Fields are little-endian: the bytes 00 40 give 0x4000.
    unsigned Word(size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    unsigned Dword(size_t at) const { return Word(at) | Word(at + 2) << 16; }
    bool Has(size_t at, size_t size) const { return at + size <= bytes.size(); }
    // The byte at this offset is a string's number counted from 1, so 2 means strings[1]. 0 stands
    // for no string and, like a number past the list, gives an empty text.
    std::string String(size_t at) const {
        const unsigned index = Byte(at);
        return index >= 1 && index <= strings.size() ? strings[index - 1] : std::string();
    }
};

// Returns the structures of one type in the order of their instance numbers. The list is empty
// when the folder cannot be opened, and entries whose raw file cannot be read or is malformed are
// left out.
std::vector<DmiEntry> DmiEntries(unsigned type) {
    std::vector<DmiEntry> entries;
    const std::string folder = HardwarePath("/sys/firmware/dmi/entries");
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return entries;
    std::vector<std::pair<unsigned, std::string>> names;
    // Folders are named type-instance, as in 17-0. With the dash in the prefix, type 1 does not
    // pick up the entries of type 17.
    const std::string prefix = std::to_string(type) + "-";
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.emplace_back(static_cast<unsigned>(std::atoi(name.c_str() + prefix.size())), name);
    }
    closedir(dir);
    // readdir has no fixed order. Sorting on the number puts 17-2 before 17-10, which sorting the
    // names as text would not.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        std::string raw;
        if (!ReadHardwareFile("/sys/firmware/dmi/entries/" + name.second + "/raw", raw) || raw.size() < 4) continue;
        // The second byte is the length of the formatted part, header included; the strings start
        // right after it. A length under 4 or beyond the data cannot be right.
        const size_t length = static_cast<unsigned char>(raw[1]);
        if (length < 4 || length > raw.size()) continue;
        DmiEntry entry;
        entry.bytes = raw.substr(0, length);
        size_t at = length;
        // The strings are zero-terminated one after another and an empty one ends the list: "A",
        // 0, "BC", 0, 0 gives two strings. The last may also end with the data.
        while (at < raw.size() && raw[at] != 0) {
            size_t end = raw.find('\0', at);
            if (end == std::string::npos) end = raw.size();
            entry.strings.push_back(raw.substr(at, end - at));
            at = end + 1;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::shared_ptr<WmiData> Make(const char16_t* className) { return std::make_shared<WmiData>(className); }

// The clock in the model name ("... @ 2.00GHz"), else cpufreq's maximum.
unsigned NominalMhz(const CpuFacts& cpu) {
    // "@ 2.00GHz" gives 2.00 * 1000 + 0.5, cut to 2000. The half rounds to the nearest, as a
    // product a hair under a whole number would otherwise lose 1 MHz.
    const size_t at = cpu.modelName.rfind('@');
    if (at != std::string::npos) {
        const double value = std::atof(cpu.modelName.c_str() + at + 1);
        const bool giga = cpu.modelName.find("GHz", at) != std::string::npos;
        if (value > 0) return static_cast<unsigned>(giga ? value * 1000 + 0.5 : value + 0.5);
    }
    std::string text;
    if (ReadHardwareFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", text))
        return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10) / 1000);
    return 0;
}

// Reports all logical CPUs as one object described by the first of them. Their number is the
// logical processor count, and it also serves as the core count when cpu.cores is 0. Without CPU
// facts the class has no objects.
void Processors(WmiObjects& objects) {
    const std::vector<CpuFacts> cpus = ReadCpus();
    if (cpus.empty()) return;
    const CpuFacts& cpu = cpus.front();
    auto object = Make(u"Win32_Processor");
    object->SetText(u"DeviceID", u"CPU0");
    object->SetText(u"Name", Wide(cpu.modelName));
    object->SetText(u"Manufacturer", Wide(cpu.vendor));
    object->SetText(u"Caption", Wide(CpuIdentifier(cpu)));
    object->SetText(u"Description", Wide(CpuIdentifier(cpu)));
    const unsigned nominal = NominalMhz(cpu);
    // A clock that is not known is stored as null, not 0. The property then still exists, so a
    // WHERE on it is valid and simply matches nothing.
    if (nominal != 0) object->SetNumber(u"MaxClockSpeed", CIM_UINT32, static_cast<LONG>(nominal));
    else object->SetNull(u"MaxClockSpeed", CIM_UINT32);
    if (cpu.mhz != 0) object->SetNumber(u"CurrentClockSpeed", CIM_UINT32, static_cast<LONG>(cpu.mhz));
    else object->SetNull(u"CurrentClockSpeed", CIM_UINT32);
    object->SetNumber(u"NumberOfLogicalProcessors", CIM_UINT32, static_cast<LONG>(cpus.size()));
    object->SetNumber(u"NumberOfCores", CIM_UINT32, static_cast<LONG>(cpu.cores != 0 ? cpu.cores : cpus.size()));
    object->SetNumber(u"Architecture", CIM_UINT16, 9);
    objects.push_back(object);
}

void PhysicalMemory(WmiObjects& objects) {
    unsigned number = 0;
    for (const DmiEntry& entry : DmiEntries(17)) {
        // A structure too short to hold the size field says nothing about its socket and is passed
        // over.
        if (!entry.Has(0x0C, 2)) continue;
        const unsigned size = entry.Word(0x0C);
        if (size == 0 || size == 0xFFFF) continue;  // an empty socket, or unknown
        std::uint64_t bytes = 0;
        // Must come first: 0x7FFF sends the reader to the wider field, and taken as a plain size
        // it would mean 32767 MB. An extended size of 32768 MB gives 34359738368 bytes.
        if (size == 0x7FFF && entry.Has(0x1C, 4)) bytes = static_cast<std::uint64_t>(entry.Dword(0x1C) & 0x7FFFFFFF) << 20;
        else if (size & 0x8000) bytes = static_cast<std::uint64_t>(size & 0x7FFF) << 10;
        else bytes = static_cast<std::uint64_t>(size) << 20;
        auto object = Make(u"Win32_PhysicalMemory");
        // Only sockets that hold memory are counted, so the tags run on without gaps.
        object->SetText(u"Tag", u"Physical Memory " + Decimal(number++));
        object->SetBig(u"Capacity", bytes);
        object->SetText(u"DeviceLocator", Wide(entry.String(0x10)));
        object->SetText(u"BankLabel", Wide(entry.String(0x11)));
        objects.push_back(object);
    }
}

void ComputerSystem(WmiObjects& objects) {
    auto object = Make(u"Win32_ComputerSystem");
    std::uint64_t total = 0;
    if (ReadMemInfo("MemTotal", total)) object->SetBig(u"TotalPhysicalMemory", total);
    else object->SetNull(u"TotalPhysicalMemory", CIM_UINT64);
    char host[256] = {};
    // The buffer starts out as zeros and its last byte is kept back, so the name is terminated
    // even when it is cut off.
    gethostname(host, sizeof host - 1);
    std::string name = host;
    // toupper needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    object->SetText(u"Name", Wide(name));
    object->SetText(u"Manufacturer", Wide(ReadDmi("sys_vendor")));
    object->SetText(u"Model", Wide(ReadDmi("product_name")));
    object->SetNumber(u"NumberOfLogicalProcessors", CIM_UINT32, static_cast<LONG>(ReadCpus().size()));
    object->SetText(u"SystemType", u"x64-based PC");
    objects.push_back(object);
}

// The drive letters that exist, with their folders.
std::vector<std::pair<char16_t, std::string>> Drives() {
    std::vector<std::pair<char16_t, std::string>> drives;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        // An empty folder means the letter is not in use.
        std::string folder = DriveFolder(letter);
        if (!folder.empty()) drives.emplace_back(letter, folder);
    }
    return drives;
}

// The partitions a folder's file system lies on, as "Disk #d, Partition #p":
// the block device of its st_dev, or the partitions under a mapped or RAID device.
std::vector<std::u16string> PartitionsOf(const std::string& folder) {
    std::vector<std::u16string> partitions;
    struct stat info;
    // Major number 0 belongs to file systems without a block device, such as tmpfs; they lie on no
    // partition.
    if (stat(folder.c_str(), &info) != 0 || major(info.st_dev) == 0) return partitions;
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/block/%u:%u", major(info.st_dev), minor(info.st_dev));
    char target[4096];
    ssize_t length = readlink(HardwarePath(link).c_str(), target, sizeof target - 1);
    if (length <= 0) return partitions;
    // readlink does not terminate the text, so its length is used. The last part of the link's
    // target is the device's name, for example sda1.
    std::string device(target, static_cast<size_t>(length));
    device = device.substr(device.find_last_of('/') + 1);
    // The whole disks in /sys/block order give the disk numbers.
    std::vector<std::string> disks;
    if (DIR* dir = opendir(HardwarePath("/sys/block").c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') disks.push_back(entry->d_name);
        closedir(dir);
    }
    // Every entry of the folder counts as a disk, and its place in name order is its number. With
    // dm-0, sda and sdb, the partition sda2 becomes Disk #1, Partition #1.
    std::sort(disks.begin(), disks.end());
    // Adds the partition itself, or goes down through the devices that a mapped or RAID device is
    // built on. A std::function is needed because the lambda calls itself by name. A device with
    // neither a partition number nor slaves adds nothing.
    std::function<void(const std::string&, int)> add = [&](const std::string& name, int depth) {
        std::string number;
        if (ReadHardwareFile("/sys/class/block/" + name + "/partition", number)) {
            for (size_t d = 0; d < disks.size(); ++d) {
                struct stat probe;
                // A partition has a folder inside that of its disk, as in /sys/block/sda/sda1,
                // which is how the owning disk is found.
                if (::stat(HardwarePath("/sys/block/" + disks[d] + "/" + name).c_str(), &probe) != 0) continue;
                partitions.push_back(u"Disk #" + Decimal(d) + u", Partition #" +
                                     Decimal(std::strtoull(number.c_str(), nullptr, 10) - 1));
                return;
            }
            return;
        }
        // Bounds the recursion: devices are opened down to four levels below the first one.
        if (depth > 4) return;
        if (DIR* dir = opendir(HardwarePath("/sys/class/block/" + name + "/slaves").c_str())) {
            std::vector<std::string> slaves;
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.') slaves.push_back(entry->d_name);
            // Closed before the recursion, so only one folder is open at a time however deep the
            // stack of devices goes.
            closedir(dir);
            std::sort(slaves.begin(), slaves.end());
            for (const std::string& slave : slaves) add(slave, depth + 1);
        }
    };
    add(device, 0);
    return partitions;
}

// Serves three classes from one walk over the drives. With both pointers null it fills objects
// with the drives; otherwise it fills only the lists whose pointers are set and leaves objects
// alone. MachineWmiClass can therefore pass its result list as one of them.
void LogicalDisks(WmiObjects& objects, WmiObjects* partitions, WmiObjects* links) {
    std::vector<std::u16string> seen;
    for (const auto& drive : Drives()) {
        const std::u16string id = std::u16string(1, drive.first) + u":";
        if (partitions != nullptr || links != nullptr) {
            for (const std::u16string& partition : PartitionsOf(drive.second)) {
                // Drives on one file system share its partitions; each is listed once.
                const bool listed = std::find(seen.begin(), seen.end(), partition) != seen.end();
                // The list spans all drives. Links are not held back by it: if C: and D: lie on
                // one partition, the result is one partition object but two links.
                seen.push_back(partition);
                if (partitions != nullptr && !listed) {
                    auto object = Make(u"Win32_DiskPartition");
                    object->SetText(u"DeviceID", partition);
                    partitions->push_back(object);
                }
                if (links != nullptr) {
                    auto object = Make(u"Win32_LogicalDiskToPartition");
                    // Both sides are written as object paths that SplitPath in the query code
                    // takes apart again. The key texts must equal the DeviceID values exactly as
                    // built here, or ASSOCIATORS OF would not find the real objects.
                    object->SetText(u"Antecedent", u"Win32_DiskPartition.DeviceID=\"" + partition + u"\"");
                    object->SetText(u"Dependent", u"Win32_LogicalDisk.DeviceID=\"" + id + u"\"");
                    links->push_back(object);
                }
            }
            continue;
        }
        auto object = Make(u"Win32_LogicalDisk");
        object->SetText(u"DeviceID", id);
        object->SetText(u"Name", id);
        object->SetNumber(u"DriveType", CIM_UINT32, 3);
        const std::u16string root = id + u"\\";
        WCHAR fileSystem[32] = {};
        if (GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem, 32))
            object->SetText(u"FileSystem", fileSystem);
        struct statvfs info;
        if (statvfs(drive.second.c_str(), &info) == 0) {
            // Block counts are in units of f_frsize. The cast makes the product 64 bits wide
            // before it can overflow.
            object->SetBig(u"Size", static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize);
            // f_bavail leaves out the blocks reserved for the superuser, so this is the space an
            // ordinary user can fill.
            object->SetBig(u"FreeSpace", static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize);
        }
        objects.push_back(object);
    }
}

void SystemEnclosure(WmiObjects& objects) {
    const std::string type = ReadDmi("chassis_type");
    // Without a chassis type there is no object at all, rather than one with a made-up type.
    if (type.empty()) return;
    auto object = Make(u"Win32_SystemEnclosure");
    // The property is an array even for a single chassis: the text "3" is stored as an array
    // holding just 3.
    object->SetNumbers(u"ChassisTypes", CIM_UINT16, {std::atoi(type.c_str())});
    object->SetText(u"Manufacturer", Wide(ReadDmi("chassis_vendor")));
    object->SetText(u"Tag", u"System Enclosure 0");
    objects.push_back(object);
}

// Used by both PCI classes, so a video controller's PNPDeviceID equals that of its Win32_PNPEntity
// object.
std::u16string PnpId(const PciDevice& device) { return PciInstancePrefix(device) + u"\\" + PciInstanceName(device); }

// One walk over the PCI devices serves two classes: the display devices alone when videoOnly is
// set, otherwise all of them. Devices without a known name or vendor get the generic texts below,
// so neither property is empty.
void PciObjects(WmiObjects& objects, bool videoOnly) {
    unsigned video = 0;
    for (const PciDevice& device : ReadPciDevices()) {
        const SetupClass setupClass = SetupClassOf(device.classCode);
        const std::u16string name = device.deviceName.empty() ? u"PCI Device" : Wide(device.deviceName);
        const std::u16string maker = device.vendorName.empty() ? u"(Standard system devices)" : Wide(device.vendorName);
        if (videoOnly) {
            // The top byte of the 24-bit class code is the base class, and 0x03 is display:
            // 0x030000 and 0x030200 both pass.
            if ((device.classCode >> 16) != 0x03) continue;
            auto object = Make(u"Win32_VideoController");
            // Raised before use, so the first controller is VideoController1.
            object->SetText(u"DeviceID", u"VideoController" + Decimal(++video));
            object->SetText(u"Name", name);
            object->SetText(u"Description", name);
            object->SetText(u"Caption", name);
            object->SetText(u"AdapterCompatibility", maker);
            object->SetText(u"PNPDeviceID", PnpId(device));
            objects.push_back(object);
            continue;
        }
        auto object = Make(u"Win32_PNPEntity");
        object->SetText(u"DeviceID", PnpId(device));
        object->SetText(u"PNPDeviceID", PnpId(device));
        object->SetText(u"Name", name);
        object->SetText(u"Description", name);
        object->SetText(u"Caption", name);
        object->SetText(u"Manufacturer", maker);
        object->SetText(u"PNPClass", setupClass.name);
        object->SetText(u"ClassGuid", setupClass.guid);
        object->SetTexts(u"HardwareID", PciHardwareIds(device));
        objects.push_back(object);
    }
}

void OnBoardDevices(WmiObjects& objects) {
    // Shared by both loops, so the tags stay unique when a machine has structures of both types.
    unsigned number = 0;
    // Type 41 names one device; an older type 10 lists several, two bytes each.
    for (const DmiEntry& entry : DmiEntries(41)) {
        if (!entry.Has(0x05, 1)) continue;
        auto object = Make(u"Win32_OnBoardDevice");
        object->SetText(u"Tag", u"On Board Device " + Decimal(number++));
        object->SetText(u"Description", Wide(entry.String(0x04)));
        // One byte holds both facts: the low seven bits are the type and the top bit says enabled.
        // 0x83 is type 3, enabled.
        object->SetNumber(u"DeviceType", CIM_UINT16, static_cast<LONG>(entry.Byte(0x05) & 0x7F));
        object->SetBool(u"Enabled", (entry.Byte(0x05) & 0x80) != 0);
        objects.push_back(object);
    }
    for (const DmiEntry& entry : DmiEntries(10)) {
        // The pairs begin right after the header, the flags byte first and then the string number.
        // A structure of length 8 holds two devices, at 4 and 6, and Has stops the loop before
        // half a pair.
        for (size_t at = 4; entry.Has(at, 2); at += 2) {
            auto object = Make(u"Win32_OnBoardDevice");
            object->SetText(u"Tag", u"On Board Device " + Decimal(number++));
            object->SetText(u"Description", Wide(entry.String(at + 1)));
            object->SetNumber(u"DeviceType", CIM_UINT16, static_cast<LONG>(entry.Byte(at) & 0x7F));
            object->SetBool(u"Enabled", (entry.Byte(at) & 0x80) != 0);
            objects.push_back(object);
        }
    }
}

// The slot's connector as the CIM codes name it; the AGP kinds keep theirs.
LONG ConnectorOf(unsigned slotType) {
    // A slot type without a case is reported as 1, so every slot object has a connector value.
    switch (slotType) {
        case 0x0F: return 73;   // AGP
        case 0x10: return 81;   // AGP 2X
        case 0x11: return 82;   // AGP 4X
        case 0x13: return 123;  // AGP 8X
        case 0x06: case 0x0E: return 43;  // PCI
        default: return 1;  // other
    }
}

void SystemSlots(WmiObjects& objects) {
    for (const DmiEntry& entry : DmiEntries(9)) {
        // When the byte at 0x07 is present, so are the ones before it, and this single test covers
        // all fields read below.
        if (!entry.Has(0x07, 1)) continue;
        auto object = Make(u"Win32_SystemSlot");
        object->SetText(u"SlotDesignation", Wide(entry.String(0x04)));
        object->SetNumbers(u"ConnectorType", CIM_UINT16, {ConnectorOf(entry.Byte(0x05))});
        object->SetNumber(u"CurrentUsage", CIM_UINT16, static_cast<LONG>(entry.Byte(0x07)));
        // Taken before the object is added, so tags start at 0 and skipped structures leave no
        // gap. It relies on the list being empty at the start, which MachineWmiClass sees to.
        object->SetText(u"Tag", u"System Slot " + Decimal(objects.size()));
        objects.push_back(object);
    }
}

}  // namespace

// True means that the class is known, even if the machine has no such object and the list stays
// empty; false becomes WBEM_E_INVALID_CLASS in RunQuery. Nothing is kept between calls, so each
// query reads the machine's state afresh.
bool MachineWmiClass(const std::u16string& className, WmiObjects& objects) {
    objects.clear();
    if (SameWmiName(className, u"Win32_Processor")) Processors(objects);
    else if (SameWmiName(className, u"Win32_PhysicalMemory")) PhysicalMemory(objects);
    else if (SameWmiName(className, u"Win32_ComputerSystem")) ComputerSystem(objects);
    else if (SameWmiName(className, u"Win32_LogicalDisk")) LogicalDisks(objects, nullptr, nullptr);
    else if (SameWmiName(className, u"Win32_DiskPartition")) LogicalDisks(objects, &objects, nullptr);
    else if (SameWmiName(className, u"Win32_LogicalDiskToPartition")) LogicalDisks(objects, nullptr, &objects);
    else if (SameWmiName(className, u"Win32_SystemEnclosure")) SystemEnclosure(objects);
    else if (SameWmiName(className, u"Win32_VideoController")) PciObjects(objects, true);
    else if (SameWmiName(className, u"Win32_PNPEntity")) PciObjects(objects, false);
    else if (SameWmiName(className, u"Win32_OnBoardDevice")) OnBoardDevices(objects);
    else if (SameWmiName(className, u"Win32_SystemSlot")) SystemSlots(objects);
    else return false;
    return true;
}

}  // namespace kqplatform
