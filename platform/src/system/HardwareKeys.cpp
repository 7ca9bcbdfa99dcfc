// The hardware keys of the machine hive, as Windows' registry shows them:
// the processors below HARDWARE\DESCRIPTION, the PCI devices below
// SYSTEM\CurrentControlSet\Enum\PCI with their drivers' keys below
// Control\Class. Written as volatile keys when the machine store opens,
// once for each hardware root (they last until the next boot), and again
// when the root changes.
#include <cstdio>
#include <map>
#include "platform/src/system/HardwareFacts.h"
#include "platform/src/registry/RegistryStore.h"
#include "platform/src/registry/RegistryTree.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinSystemFacts.h"

namespace kqplatform {
namespace {

std::u16string Wide(const std::string& text) {
    std::u16string wide;
    for (unsigned char c : text) wide.push_back(c < 0x80 ? c : u'?');
    return wide;
}

// Finds the key or creates it. isVolatile counts only on creation: a key that is already there
// keeps the kind it has.
std::int64_t Child(SqlConnection& db, std::int64_t parent, const std::u16string& name, bool isVolatile) {
    if (std::optional<regtree::KeyEntry> found = regtree::FindChild(db, parent, name)) return found->id;
    return regtree::CreateChild(db, parent, name, u"", isVolatile);
}

// Walks down from the root key, creating what is missing, and returns the id of the last part. The
// counter moves only when lastVolatile is true, because && stops before ++at otherwise. With four
// parts it reaches 4 at the last one, so the parents stay persistent and just the final key can be
// volatile.
std::int64_t Path(SqlConnection& db, std::initializer_list<const char16_t*> parts, bool lastVolatile) {
    std::int64_t id = regtree::kRootKey;
    size_t at = 0;
    for (const char16_t* part : parts) id = Child(db, id, part, lastVolatile && ++at == parts.size());
    return id;
}

// The stored size is in bytes and includes the terminating null, as REG_SZ data expects: "AB" is
// written as 6 bytes.
void Text(SqlConnection& db, std::int64_t key, const char16_t* name, const std::u16string& text) {
    regtree::SetValue(db, key, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                      (text.size() + 1) * sizeof(char16_t));
}

// REG_MULTI_SZ layout: each string ends with its own null and one more null closes the list. "A"
// and "BC" give A, null, B, C, null, null: 6 units, 12 bytes.
void Texts(SqlConnection& db, std::int64_t key, const char16_t* name, const std::vector<std::u16string>& texts) {
    std::u16string joined;
    for (const std::u16string& text : texts) joined += text + u'\0';
    joined.push_back(u'\0');
    regtree::SetValue(db, key, name, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(joined.data()),
                      joined.size() * sizeof(char16_t));
}

void Number(SqlConnection& db, std::int64_t key, const char16_t* name, DWORD value) {
    regtree::SetValue(db, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// Persistent children are left alone, so what others stored below the key for good survives the
// clearing.
void DropVolatileChildren(SqlConnection& db, std::int64_t key) {
    for (const regtree::KeyEntry& child : regtree::Children(db, key))
        if (child.isVolatile) regtree::DeleteKey(db, child.id);
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Adds or overwrites one key per processor, named by its decimal index. It removes nothing, so
// WriteHardwareKeys has to delete the old CentralProcessor key beforehand.
void WriteProcessors(SqlConnection& db) {
    const std::int64_t system = Path(db, {u"HARDWARE", u"DESCRIPTION", u"System"}, false);
    const std::int64_t processors = Child(db, system, u"CentralProcessor", true);
    for (const CpuFacts& cpu : ReadCpus()) {
        const std::int64_t key = Child(db, processors, Wide(std::to_string(cpu.index)), true);
        Text(db, key, u"Identifier", Wide(CpuIdentifier(cpu)));
        Text(db, key, u"VendorIdentifier", Wide(cpu.vendor));
        Text(db, key, u"ProcessorNameString", Wide(cpu.modelName));
        Number(db, key, u"~MHz", cpu.mhz);
    }
}

// Gives each device an instance key below Enum\PCI, and each device with a driver a numbered key
// below its class as well. The instance's Driver value joins the two.
void WritePciDevices(SqlConnection& db) {
    const std::int64_t enumRoot = Path(db, {u"SYSTEM", u"CurrentControlSet", u"Enum"}, false);
    const std::int64_t pci = Child(db, enumRoot, u"PCI", true);
    const std::int64_t classes = Path(db, {u"SYSTEM", u"CurrentControlSet", u"Control", u"Class"}, false);
    std::string release;
    // Read once before the loop, as the version of drivers that state none of their own. The file
    // ends in a newline, which Trimmed takes off.
    ReadHardwareFile("/proc/sys/kernel/osrelease", release);
    release = Trimmed(release);
    std::map<std::u16string, unsigned> numbers;  // drivers so far, by class GUID
    for (const PciDevice& device : ReadPciDevices()) {
        const std::u16string prefix = PciInstancePrefix(device);
        // The first four characters are cut because the key already lies below PCI. substr throws
        // if the prefix is shorter than that.
        const std::int64_t deviceKey = Child(db, pci, prefix.substr(4), true);
        const std::int64_t instance = Child(db, deviceKey, PciInstanceName(device), true);
        const SetupClass setupClass = SetupClassOf(device.classCode);
        const std::u16string name = device.deviceName.empty() ? u"PCI Device" : Wide(device.deviceName);
        Text(db, instance, u"Class", setupClass.name);
        Text(db, instance, u"ClassGUID", setupClass.guid);
        Text(db, instance, u"DeviceDesc", name);
        Text(db, instance, u"Mfg", device.vendorName.empty() ? u"(Standard system devices)" : Wide(device.vendorName));
        Texts(db, instance, u"HardwareID", PciHardwareIds(device));
        // A device without a driver keeps its instance key, but gets no Driver value and uses up
        // no number in its class.
        if (device.driver.empty()) continue;
        // The class key is persistent; the numbered driver keys below it are the volatile part.
        const std::int64_t classKey = Child(db, classes, setupClass.guid, false);
        // True for the first driven device of a class in this run, as the map gains the entry
        // further down. The old numbered keys must go now: clearing them at a later device would
        // delete keys this loop has just written.
        if (numbers.find(setupClass.guid) == numbers.end()) {
            DropVolatileChildren(db, classKey);
            Text(db, classKey, u"Class", setupClass.name);
        }
        char number[8];
        // A new map entry starts at 0, so each class counts for itself: 0000, 0001 and so on.
        std::snprintf(number, sizeof number, "%04u", numbers[setupClass.guid]++);
        const std::int64_t driverKey = Child(db, classKey, Wide(number), true);
        // The path is relative to Control\Class: the class GUID, a backslash and the number, for
        // example 0000.
        Text(db, instance, u"Driver", std::u16string(setupClass.guid) + u"\\" + Wide(number));
        std::string version;
        // Many kernel modules have no version file; the kernel release stands in for those.
        if (!ReadHardwareFile("/sys/module/" + device.driver + "/version", version)) version = release;
        Text(db, driverKey, u"DriverDesc", name);
        Text(db, driverKey, u"DriverVersion", Wide(Trimmed(version)));
        Text(db, driverKey, u"ProviderName", Wide(device.driver));
        // Takes the first hardware id, so the list must not be empty, and lowers its ASCII
        // letters: VEN_8086 becomes ven_8086.
        std::u16string matching = PciHardwareIds(device).front();
        for (char16_t& c : matching)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        Text(db, driverKey, u"MatchingDeviceId", matching);
    }
}

}  // namespace

// With again set, the check of the recorded root is passed over and the keys are rewritten in any
// case.
void WriteHardwareKeys(SqlConnection& db, bool again) {
    // Written once for a hardware root: the keys last until the next boot.
    const std::string root = PlatformHardwareRoot();
    if (!again) {
        SqlStatement query(db, "SELECT value FROM meta WHERE name = 'hardware'");
        std::optional<regtree::KeyEntry> hardware = regtree::FindChild(db, regtree::kRootKey, u"HARDWARE");
        if (query.Step() && query.Text(0) == root && hardware && regtree::HasChildren(db, hardware->id)) return;
    }
    // The old subtrees go before the writers run. These just add and overwrite, so a processor or
    // device that has since gone would otherwise stay listed.
    for (std::initializer_list<const char16_t*> path :
         {std::initializer_list<const char16_t*>{u"HARDWARE", u"DESCRIPTION", u"System", u"CentralProcessor"},
          std::initializer_list<const char16_t*>{u"SYSTEM", u"CurrentControlSet", u"Enum", u"PCI"}}) {
        // Looks each part up without creating it, unlike Path; if one is missing there is nothing
        // to delete.
        std::int64_t id = regtree::kRootKey;
        bool found = true;
        for (const char16_t* part : path) {
            std::optional<regtree::KeyEntry> child = regtree::FindChild(db, id, part);
            if (!child) {
                found = false;
                break;
            }
            id = child->id;
        }
        if (found) regtree::DeleteKey(db, id);
    }
    WriteProcessors(db);
    WritePciDevices(db);
    // Recorded after both writers, so the root is not noted as done before its keys are there.
    SqlStatement record(db, "INSERT OR REPLACE INTO meta(name, value) VALUES('hardware', ?1)");
    record.BindText(1, root);
    record.Run();
}

// Runs inside the machine store's Write, on the connection that it hands to the callback.
void RewriteHardwareKeys() {
    RegistryStore::Current()->Machine()->Write([](SqlConnection& db) { WriteHardwareKeys(db, true); });
}

}  // namespace kqplatform
