// The machine's hardware from /proc, /sys and pci.ids, under the hardware root.
#include "platform/src/system/HardwareFacts.h"

#include <dirent.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include "platform/system/WinSystemFacts.h"

namespace kqplatform {
void RewriteHardwareKeys();
}

namespace {

// Guards the string behind RootFolder(). It is not recursive, so code that holds it must not call
// PlatformHardwareRoot or HardwarePath.
std::mutex g_rootLock;
// Hands out the shared string itself, so callers hold g_rootLock while they use it. It is never
// destroyed and stays usable during process exit.
std::string& RootFolder() {
    static auto* root = new std::string();
    return *root;
}

// Text of nothing but blanks gives an empty string; the early return keeps npos out of the
// arithmetic below.
std::string Trim(const std::string& text) {
    size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string::npos) return std::string();
    size_t to = text.find_last_not_of(" \t\r\n");
    return text.substr(from, to - from + 1);
}

unsigned HexOf(const std::string& text) {
    return static_cast<unsigned>(std::strtoul(Trim(text).c_str(), nullptr, 16));
}

// The names of one pci.ids file: vendors, and devices by vendor << 16 | device.
struct PciNames {
    std::map<unsigned, std::string> vendors;
    // Device 1237 of vendor 8086 has the key 0x80861237.
    std::map<unsigned, std::string> devices;
};

// Parses each path once and shares the result, so another hardware root gets its own entry. The
// lock is held while parsing, which keeps two threads from reading the same file twice.
std::shared_ptr<const PciNames> NamesOf(const std::string& path) {
    static std::mutex lock;
    static auto* cache = new std::map<std::string, std::shared_ptr<const PciNames>>();
    std::lock_guard<std::mutex> guard(lock);
    auto found = cache->find(path);
    // This also holds for a file that could not be opened: its empty name lists are cached and it
    // is not tried again.
    if (found != cache->end()) return found->second;
    auto names = std::make_shared<PciNames>();
    std::ifstream file(path);
    std::string line;
    unsigned vendor = 0;
    bool inVendors = true;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == 'C' && line.size() > 1 && line[1] == ' ') inVendors = false;  // the class list follows
        if (!inVendors) break;
        if (line[0] != '\t') {
            // A vendor line is four hex digits, two blanks and the name, as in "8086  Intel
            // Corporation".
            if (line.size() < 6) continue;
            vendor = HexOf(line.substr(0, 4));
            names->vendors[vendor] = Trim(line.substr(4));
        } else if (line.size() > 6 && line[1] != '\t') {
            // A single tab marks a device of the last vendor line read, so the order of lines
            // matters. Lines with two tabs, the subsystems, are left out.
            names->devices[vendor << 16 | HexOf(line.substr(1, 4))] = Trim(line.substr(5));
        }
    }
    cache->emplace(path, names);
    return names;
}

// ok separates a file that cannot be read from one that holds zero, which HexOf alone could not
// show.
std::string ReadSysHex(const std::string& folder, const char* name, bool& ok) {
    std::string text;
    ok = kqplatform::ReadHardwareFile(folder + "/" + name, text);
    return Trim(text);
}

// Widens char by char without decoding, which suits ASCII such as the digits from Hex.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// digits is a minimum width: Hex(0x57, 4) gives "0057", while a longer value is not cut.
std::u16string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return Wide(text);
}

}  // namespace

void PlatformSetHardwareRoot(const char* hostFolder) {
    {
        std::lock_guard<std::mutex> guard(g_rootLock);
        // Null means no root. Trailing slashes are removed below because the paths appended later
        // start with one: "/tmp/hw/" becomes "/tmp/hw", and "/" becomes empty.
        RootFolder() = hostFolder != nullptr ? hostFolder : "";
        while (!RootFolder().empty() && RootFolder().back() == '/') RootFolder().pop_back();
    }
    // Runs after the guard's block has ended, since reading a hardware path on this thread with
    // the lock still held would deadlock.
    kqplatform::RewriteHardwareKeys();
}

std::string PlatformHardwareRoot() {
    std::lock_guard<std::mutex> guard(g_rootLock);
    return RootFolder();
}

namespace kqplatform {

std::string HardwarePath(const std::string& path) { return PlatformHardwareRoot() + path; }

// Reads to the end of the stream instead of asking for a size, because files in /proc report a
// size of 0. An empty file counts as read and gives empty text.
bool ReadHardwareFile(const std::string& path, std::string& text) {
    std::ifstream file(HardwarePath(path), std::ios::binary);
    if (!file) return false;
    std::ostringstream all;
    all << file.rdbuf();
    text = all.str();
    return !file.bad();
}

std::vector<CpuFacts> ReadCpus() {
    std::vector<CpuFacts> cpus;
    std::string text;
    if (!ReadHardwareFile("/proc/cpuinfo", text)) return cpus;
    std::istringstream lines(text);
    std::string line;
    // Points at the newest element only and is set again after each emplace_back, which may move
    // the vector's storage.
    CpuFacts* current = nullptr;
    while (std::getline(lines, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
        if (key == "processor") {
            cpus.emplace_back();
            current = &cpus.back();
            current->index = static_cast<unsigned>(std::atoi(value.c_str()));
            continue;
        }
        // Ignores entries that come before the first "processor" line.
        if (current == nullptr) continue;
        // Fields whose key does not appear keep their defaults. The clock is rounded to the
        // nearest MHz, so 2599.998 becomes 2600.
        if (key == "vendor_id") current->vendor = value;
        else if (key == "model name") current->modelName = value;
        else if (key == "cpu family") current->family = std::atoi(value.c_str());
        else if (key == "model") current->model = std::atoi(value.c_str());
        else if (key == "stepping") current->stepping = std::atoi(value.c_str());
        else if (key == "cpu MHz") current->mhz = static_cast<unsigned>(std::atof(value.c_str()) + 0.5);
        else if (key == "cpu cores") current->cores = static_cast<unsigned>(std::atoi(value.c_str()));
        else if (key == "flags") {
            std::istringstream words(value);
            std::string word;
            while (words >> word) current->flags.push_back(word);
        }
    }
    return cpus;
}

// A vendor other than "AuthenticAMD" is reported as "Intel64", an empty one included.
std::string CpuIdentifier(const CpuFacts& cpu) {
    char text[96];
    std::snprintf(text, sizeof text, "%s Family %d Model %d Stepping %d",
                  cpu.vendor == "AuthenticAMD" ? "AMD64" : "Intel64", cpu.family, cpu.model, cpu.stepping);
    return text;
}

std::vector<PciDevice> ReadPciDevices() {
    std::vector<PciDevice> devices;
    const std::string folder = HardwarePath("/sys/bus/pci/devices");
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return devices;
    std::vector<std::string> addresses;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') addresses.push_back(entry->d_name);
    }
    closedir(dir);
    // readdir promises no order; sorting keeps the device list the same from one call to the next.
    std::sort(addresses.begin(), addresses.end());
    std::shared_ptr<const PciNames> names = NamesOf(HardwarePath("/usr/share/misc/pci.ids"));
    for (const std::string& address : addresses) {
        const std::string base = "/sys/bus/pci/devices/" + address;
        PciDevice device;
        device.address = address;
        bool ok = false;
        device.vendor = HexOf(ReadSysHex(base, "vendor", ok));
        // Vendor and device are required, and an entry without them is dropped. The ids read after
        // these become 0 when their file is missing.
        if (!ok) continue;
        device.device = HexOf(ReadSysHex(base, "device", ok));
        if (!ok) continue;
        device.classCode = HexOf(ReadSysHex(base, "class", ok));
        device.subVendor = HexOf(ReadSysHex(base, "subsystem_vendor", ok));
        device.subDevice = HexOf(ReadSysHex(base, "subsystem_device", ok));
        device.revision = HexOf(ReadSysHex(base, "revision", ok));
        char target[4096];
        // readlink adds no terminator, so the string is built from the returned length. The link's
        // last path component is the driver's name; without a bound driver the call fails and the
        // name stays empty.
        ssize_t length = readlink(HardwarePath(base + "/driver").c_str(), target, sizeof target - 1);
        if (length > 0) {
            std::string link(target, static_cast<size_t>(length));
            device.driver = link.substr(link.find_last_of('/') + 1);
        }
        auto vendorName = names->vendors.find(device.vendor);
        if (vendorName != names->vendors.end()) device.vendorName = vendorName->second;
        auto deviceName = names->devices.find(device.vendor << 16 | device.device);
        if (deviceName != names->devices.end()) device.deviceName = deviceName->second;
        devices.push_back(device);
    }
    return devices;
}

// SUBSYS holds the subsystem device in the high half and its vendor in the low half: 0x1100 and
// 0x1AF4 give "11001AF4".
std::u16string PciInstancePrefix(const PciDevice& device) {
    return u"PCI\\VEN_" + Hex(device.vendor, 4) + u"&DEV_" + Hex(device.device, 4) + u"&SUBSYS_" +
           Hex(device.subDevice << 16 | device.subVendor, 8) + u"&REV_" + Hex(device.revision, 2);
}

std::u16string PciInstanceName(const PciDevice& device) {
    // "dddd:bb:ss.f" as "3&dddd&bb&ssf", a name without the characters keys refuse.
    std::u16string name = u"3&";
    // "0000:00:02.0" becomes "3&0000&00&02&0".
    for (char c : device.address) name.push_back(c == ':' || c == '.' ? u'&' : static_cast<char16_t>(c));
    return name;
}

// The first id is the same text as PciInstancePrefix builds. For class code 0x060000 the last two
// end in "&CC_060000" and, with the interface byte shifted out, "&CC_0600".
std::vector<std::u16string> PciHardwareIds(const PciDevice& device) {
    const std::u16string id = u"PCI\\VEN_" + Hex(device.vendor, 4) + u"&DEV_" + Hex(device.device, 4);
    const std::u16string subsys = u"&SUBSYS_" + Hex(device.subDevice << 16 | device.subVendor, 8);
    return {id + subsys + u"&REV_" + Hex(device.revision, 2), id + subsys, id + u"&CC_" + Hex(device.classCode, 6),
            id + u"&CC_" + Hex(device.classCode >> 8, 4)};
}

SetupClass SetupClassOf(unsigned classCode) {
    // The code is three bytes, base, sub-class and interface: 0x0C0330 gives base 0x0C and sub
    // 0x03, hence "USB".
    const unsigned base = classCode >> 16, sub = (classCode >> 8) & 0xFF;
    if (base == 0x03) return {u"Display", u"{4d36e968-e325-11ce-bfc1-08002be10318}"};
    if (base == 0x04) return {u"MEDIA", u"{4d36e96c-e325-11ce-bfc1-08002be10318}"};
    if (base == 0x02) return {u"Net", u"{4d36e972-e325-11ce-bfc1-08002be10318}"};
    // Must stay ahead of the next test, which takes every remaining sub-class of base 0x01.
    if (base == 0x01 && (sub == 0x01 || sub == 0x06)) return {u"hdc", u"{4d36e96a-e325-11ce-bfc1-08002be10318}"};
    if (base == 0x01) return {u"SCSIAdapter", u"{4d36e97b-e325-11ce-bfc1-08002be10318}"};
    if (base == 0x0C && sub == 0x03) return {u"USB", u"{36fc9e60-c465-11cf-8056-444553540000}"};
    return {u"System", u"{4d36e97d-e325-11ce-bfc1-08002be10318}"};
}

std::string ReadDmi(const char* name) {
    std::string text;
    if (!ReadHardwareFile(std::string("/sys/class/dmi/id/") + name, text)) return std::string();
    return Trim(text);
}

bool ReadMemInfo(const char* key, std::uint64_t& bytes) {
    std::string text;
    if (!ReadHardwareFile("/proc/meminfo", text)) return false;
    std::istringstream lines(text);
    std::string line;
    // The colon makes the match exact, so "Active" does not hit the line "Active(anon):".
    const std::string wanted = std::string(key) + ":";
    while (std::getline(lines, line)) {
        if (line.compare(0, wanted.size(), wanted) != 0) continue;
        // strtoull skips the blanks and stops before "kB"; an entry of 2048 kB gives 2097152
        // bytes. bytes is left untouched when the function returns false.
        bytes = std::strtoull(line.c_str() + wanted.size(), nullptr, 10) * 1024ull;
        return true;
    }
    return false;
}

}  // namespace kqplatform
