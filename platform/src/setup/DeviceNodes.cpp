// Device installation from an INF: the root-enumerated device nodes of the
// machine hive, the class of an INF ("setupapi.dll"), the driver of a
// hardware id ("newdev.dll"), the device nodes' ids (the configuration
// manager) and the tests' device hook.
#include "platform/src/setup/DeviceNodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/src/security/Identity.h"
#include "platform/src/setup/InfFile.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"
#include "platform/files/WinVersion.h"

namespace kqplatform {

const char16_t kEnumKey[] = u"SYSTEM\\CurrentControlSet\\Enum";
const char16_t kClassKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Class";

// Named, not anonymous: the unity batches join this file with others.
namespace devicenodes {

std::u16string Upper(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

std::u16string EnumPath(const std::u16string& instanceId) { return std::u16string(kEnumKey) + u"\\" + instanceId; }

// The subkey names of an HKLM key, in the order the registry lists them.
std::vector<std::u16string> SubkeysOf(const std::u16string& path) {
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256] = {};
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

std::mutex g_lock;
std::map<std::u16string, DEVINST>& DevNodes() {
    static auto* nodes = new std::map<std::u16string, DEVINST>();
    return *nodes;
}
std::vector<std::u16string>& DevNodeIds() {
    static auto* ids = new std::vector<std::u16string>();
    return *ids;
}
PLATFORM_DEVICE_HOOK g_hook = nullptr;
void* g_hookContext = nullptr;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

struct KnownClass {
    const char16_t* name;
    const char16_t* guid;
};
const KnownClass kKnownClasses[] = {
    {u"Image", u"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}"},   {u"Printer", u"{4D36E979-E325-11CE-BFC1-08002BE10318}"},
    {u"Ports", u"{4D36E978-E325-11CE-BFC1-08002BE10318}"},   {u"USB", u"{36FC9E60-C465-11CF-8056-444553540000}"},
    {u"Net", u"{4D36E972-E325-11CE-BFC1-08002BE10318}"},     {u"Media", u"{4D36E96C-E325-11CE-BFC1-08002BE10318}"},
    {u"System", u"{4D36E97D-E325-11CE-BFC1-08002BE10318}"},
};

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The first number (4 digits) no name of the list has.
std::u16string FreeNumber(const std::vector<std::u16string>& taken) {
    for (unsigned n = 0; n < 10000; ++n) {
        char text[8];
        std::snprintf(text, sizeof text, "%04u", n);
        const std::u16string name(text, text + 4);
        bool used = false;
        for (const std::u16string& t : taken) used = used || Upper(t) == name;
        if (!used) return name;
    }
    return std::u16string();
}

LONG WriteValue(HKEY key, const std::u16string& name, DWORD type, const std::vector<BYTE>& bytes) {
    return RegSetValueExW(key, name.c_str(), 0, type, bytes.empty() ? nullptr : bytes.data(),
                          static_cast<DWORD>(bytes.size()));
}

// The INF's folder: the path up to its last backslash.
std::u16string FolderOf(const std::u16string& path) {
    const size_t slash = path.find_last_of(u'\\');
    return slash == std::u16string::npos ? std::u16string(u".") : path.substr(0, slash);
}

// The folder of a DestinationDirs entry: 10 the Windows folder, 11 (and any
// other or none) the system folder, 12 its drivers folder; a subfolder
// after the comma.
std::u16string DestinationOf(const InfFile& inf, const std::u16string& copySection) {
    const std::vector<InfLine>& dirs = inf.Section(u"DestinationDirs");
    const InfLine* entry = nullptr;
    for (const InfLine& line : dirs)
        if (SameInfName(line.key, copySection)) entry = &line;
    if (entry == nullptr)
        for (const InfLine& line : dirs)
            if (SameInfName(line.key, u"DefaultDestDir")) entry = &line;
    WCHAR windows[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    std::u16string folder = system;
    if (entry != nullptr) {
        const std::u16string id = inf.Expand(entry->fields[0]);
        if (id == u"10") folder = windows;
        else if (id == u"12") folder = std::u16string(system) + u"\\drivers";
        if (entry->fields.size() > 1 && !entry->fields[1].empty()) {
            // A subfolder of plain names only; empty (refused) otherwise.
            const std::u16string sub = inf.Expand(entry->fields[1]);
            size_t start = 0;
            while (start <= sub.size()) {
                size_t end = sub.find(u'\\', start);
                if (end == std::u16string::npos) end = sub.size();
                const std::u16string part = sub.substr(start, end - start);
                if (part.empty() || part == u"." || part == u".." || part.find_first_of(u"/:") != std::u16string::npos)
                    return std::u16string();
                start = end + 1;
            }
            folder += u"\\" + sub;
        }
    }
    return folder;
}

struct Copy {
    std::string source;
    std::string target;
};

// The copies of the install section's CopyFiles; a Windows error.
DWORD PlanCopies(const InfFile& inf, const std::u16string& install, const std::u16string& infFolder,
                 std::vector<Copy>& copies) {
    for (const InfLine& line : inf.Section(install)) {
        if (!SameInfName(line.key, u"CopyFiles")) continue;
        for (const std::u16string& field : line.fields) {
            if (field.empty()) continue;
            std::vector<std::pair<std::u16string, std::u16string>> files;  // target name, source name
            std::u16string folder;
            if (field[0] == u'@') {
                const std::u16string name = inf.Expand(field.substr(1));
                files.emplace_back(name, name);
                folder = DestinationOf(inf, u"");
                if (folder.empty()) return ERROR_INVALID_DATA;
            } else {
                for (const InfLine& entry : inf.Section(field)) {
                    const std::u16string target = inf.Expand(entry.key.empty() ? entry.fields[0] : entry.key);
                    std::u16string source = target;
                    if (entry.key.empty() && entry.fields.size() > 1 && !entry.fields[1].empty())
                        source = inf.Expand(entry.fields[1]);
                    if (!target.empty()) files.emplace_back(target, source);
                }
                folder = DestinationOf(inf, field);
                if (folder.empty()) return ERROR_INVALID_DATA;
            }
            for (const auto& file : files) {
                // Plain names only: the INF may not lead a copy out of its folders.
                for (const std::u16string* name : {&file.first, &file.second})
                    if (name->find_first_of(u"\\/:") != std::u16string::npos || *name == u"." || *name == u"..")
                        return ERROR_INVALID_DATA;
                Copy copy;
                if (!PlatformWindowsPathToLinux((infFolder + u"\\" + file.second).c_str(), copy.source) ||
                    !PlatformWindowsPathToLinux((folder + u"\\" + file.first).c_str(), copy.target))
                    return ERROR_PATH_NOT_FOUND;
                std::error_code error;
                if (!std::filesystem::is_regular_file(copy.source, error)) return ERROR_FILE_NOT_FOUND;
                copies.push_back(copy);
            }
        }
    }
    return ERROR_SUCCESS;
}

// The AddReg HKR lines of the install section into the driver key.
void ApplyAddReg(const InfFile& inf, const std::u16string& install, HKEY driverKey) {
    for (const InfLine& line : inf.Section(install)) {
        if (!SameInfName(line.key, u"AddReg")) continue;
        for (const std::u16string& sectionName : line.fields) {
            for (const InfLine& entry : inf.Section(sectionName)) {
                if (!entry.key.empty() || entry.fields.size() < 3 || !SameInfName(entry.fields[0], u"HKR")) continue;
                const std::u16string subkey = inf.Expand(entry.fields[1]);
                const std::u16string name = inf.Expand(entry.fields[2]);
                const std::u16string flagsText = entry.fields.size() > 3 ? inf.Expand(entry.fields[3]) : u"";
                DWORD flags = 0;
                if (!flagsText.empty()) {
                    const std::string narrow(flagsText.begin(), flagsText.end());
                    flags = static_cast<DWORD>(std::strtoul(narrow.c_str(), nullptr, 0));
                }
                std::vector<std::u16string> values;
                for (size_t i = 4; i < entry.fields.size(); ++i) values.push_back(inf.Expand(entry.fields[i]));
                HKEY target = driverKey;
                if (!subkey.empty() &&
                    RegCreateKeyExW(driverKey, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target,
                                    nullptr) != ERROR_SUCCESS)
                    continue;
                const DWORD type = flags & 0xFFFF0001u;
                if (type == 0x00010001u) {
                    DWORD number = 0;
                    if (!values.empty()) {
                        const std::string narrow(values[0].begin(), values[0].end());
                        number = static_cast<DWORD>(std::strtoul(narrow.c_str(), nullptr, 0));
                    }
                    std::vector<BYTE> bytes(4);
                    std::memcpy(bytes.data(), &number, 4);
                    WriteValue(target, name, REG_DWORD, bytes);
                } else if (type == 0x00010000u) {
                    WriteValue(target, name, REG_MULTI_SZ, MultiTextBytes(values));
                } else {
                    WriteValue(target, name, type == 0x00020000u ? REG_EXPAND_SZ : REG_SZ,
                               TextBytes(values.empty() ? std::u16string() : values[0]));
                }
                if (target != driverKey) RegCloseKey(target);
            }
        }
    }
}

}  // namespace devicenodes

using namespace devicenodes;

std::vector<std::u16string> RegisteredRootDevices() {
    std::vector<std::u16string> devices;
    const std::u16string root = std::u16string(kEnumKey) + u"\\ROOT";
    for (const std::u16string& className : SubkeysOf(root))
        for (const std::u16string& number : SubkeysOf(root + u"\\" + className))
            devices.push_back(u"ROOT\\" + className + u"\\" + number);
    return devices;
}

bool RootDeviceRegistered(const std::u16string& instanceId) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, EnumPath(instanceId).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool ReadDeviceValue(const std::u16string& instanceId, const char16_t* name, DWORD& type, std::vector<BYTE>& bytes) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, EnumPath(instanceId).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    bool found = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    if (found) {
        bytes.assign(size, 0);
        found = RegQueryValueExW(key, name, nullptr, &type, bytes.empty() ? nullptr : bytes.data(), &size) ==
                ERROR_SUCCESS;
        bytes.resize(size);
    }
    RegCloseKey(key);
    return found;
}

LONG WriteDeviceValue(const std::u16string& instanceId, const char16_t* name, DWORD type,
                      const std::vector<BYTE>& bytes) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, EnumPath(instanceId).c_str(), 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS) return status;
    status = type == REG_NONE && bytes.empty() ? RegDeleteValueW(key, name) : WriteValue(key, name, type, bytes);
    if (status == ERROR_FILE_NOT_FOUND && type == REG_NONE) status = ERROR_SUCCESS;
    RegCloseKey(key);
    return status;
}

const char16_t* DevicePropertyValueName(DWORD property) {
    switch (property) {
    case SPDRP_DEVICEDESC: return u"DeviceDesc";
    case SPDRP_HARDWAREID: return u"HardwareID";
    case SPDRP_COMPATIBLEIDS: return u"CompatibleIDs";
    case SPDRP_CLASS: return u"Class";
    case SPDRP_CLASSGUID: return u"ClassGUID";
    case SPDRP_DRIVER: return u"Driver";
    case SPDRP_MFG: return u"Mfg";
    case SPDRP_FRIENDLYNAME: return u"FriendlyName";
    default: return nullptr;
    }
}

bool DeviceClassGuid(const std::u16string& instanceId, GUID& guid) {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    return ReadDeviceValue(instanceId, u"ClassGUID", type, bytes) && ParseGuid(TextOfBytes(bytes), guid);
}

bool DeviceHasId(const std::u16string& instanceId, const std::u16string& id) {
    const std::u16string wanted = Upper(id);
    for (const char16_t* name : {u"HardwareID", u"CompatibleIDs"}) {
        DWORD type = 0;
        std::vector<BYTE> bytes;
        if (!ReadDeviceValue(instanceId, name, type, bytes)) continue;
        for (const std::u16string& one : MultiTexts(bytes))
            if (Upper(one) == wanted) return true;
    }
    return false;
}

std::vector<BYTE> TextBytes(const std::u16string& text) {
    std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

std::vector<BYTE> MultiTextBytes(const std::vector<std::u16string>& texts) {
    std::u16string joined;
    for (const std::u16string& text : texts) {
        joined += text;
        joined.push_back(u'\0');
    }
    joined.push_back(u'\0');
    if (texts.empty()) joined.push_back(u'\0');
    std::vector<BYTE> bytes(joined.size() * 2);
    std::memcpy(bytes.data(), joined.data(), bytes.size());
    return bytes;
}

std::vector<std::u16string> MultiTexts(const std::vector<BYTE>& bytes) {
    std::vector<std::u16string> texts;
    std::u16string current;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c != u'\0') {
            current.push_back(c);
            continue;
        }
        if (current.empty()) break;
        texts.push_back(current);
        current.clear();
    }
    if (!current.empty()) texts.push_back(current);
    return texts;
}

std::u16string TextOfBytes(const std::vector<BYTE>& bytes) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == u'\0') break;
        text.push_back(c);
    }
    return text;
}

std::u16string GuidText(const GUID& guid) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return std::u16string(text, text + std::strlen(text));
}

bool ParseGuid(const std::u16string& text, GUID& guid) {
    // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}
    if (text.size() != 38 || text[0] != u'{' || text[37] != u'}') return false;
    const size_t dashes[] = {9, 14, 19, 24};
    for (size_t dash : dashes)
        if (text[dash] != u'-') return false;
    auto hex = [&](size_t from, size_t count, unsigned long long& value) {
        value = 0;
        for (size_t i = from; i < from + count; ++i) {
            const int digit = HexDigit(text[i]);
            if (digit < 0) return false;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return true;
    };
    unsigned long long part = 0;
    if (!hex(1, 8, part)) return false;
    guid.Data1 = static_cast<DWORD>(part);
    if (!hex(10, 4, part)) return false;
    guid.Data2 = static_cast<WORD>(part);
    if (!hex(15, 4, part)) return false;
    guid.Data3 = static_cast<WORD>(part);
    const size_t bytes[] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) {
        if (!hex(bytes[i], 2, part)) return false;
        guid.Data4[i] = static_cast<BYTE>(part);
    }
    return true;
}

bool KnownClassGuid(const std::u16string& name, GUID& guid) {
    for (const KnownClass& known : kKnownClasses)
        if (SameInfName(name, known.name)) return ParseGuid(known.guid, guid);
    return false;
}

std::u16string KnownClassName(const GUID& guid) {
    for (const KnownClass& known : kKnownClasses) {
        GUID candidate{};
        if (ParseGuid(known.guid, candidate) && std::memcmp(&candidate, &guid, sizeof guid) == 0) return known.name;
    }
    return std::u16string();
}

DEVINST DevNodeOf(const std::u16string& instanceId) {
    std::lock_guard<std::mutex> lock(g_lock);
    const std::u16string key = Upper(instanceId);
    auto found = DevNodes().find(key);
    if (found != DevNodes().end()) return found->second;
    DevNodeIds().push_back(instanceId);
    const DEVINST node = static_cast<DEVINST>(DevNodeIds().size());
    DevNodes()[key] = node;
    return node;
}

bool MachineAsksForRestart() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Devices", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0, type = 0, size = sizeof value;
    const bool on = RegQueryValueExW(key, u"InstallNeedsRestart", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                     &size) == ERROR_SUCCESS &&
                    type == REG_DWORD && value != 0;
    RegCloseKey(key);
    return on;
}

void NotifyDeviceHook(DWORD event, const std::u16string& instanceId, const std::u16string& hardwareId) {
    PLATFORM_DEVICE_HOOK hook;
    void* context;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        hook = g_hook;
        context = g_hookContext;
    }
    if (hook != nullptr) hook(event, instanceId.c_str(), hardwareId.c_str(), context);
}

}  // namespace kqplatform

using namespace kqplatform;

void PlatformSetDeviceHook(PLATFORM_DEVICE_HOOK hook, void* context) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_hook = hook;
    g_hookContext = context;
}

CONFIGRET CM_Get_Device_ID_ExW(DEVINST device, PWSTR buffer, ULONG bufferLength, ULONG flags, HMACHINE machine) {
    if (flags != 0) return CR_INVALID_FLAG;
    if (machine != nullptr) return CR_INVALID_MACHINENAME;
    if (buffer == nullptr) return CR_INVALID_POINTER;
    std::u16string id;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        if (device == 0 || device > DevNodeIds().size()) return CR_INVALID_DEVNODE;
        id = DevNodeIds()[device - 1];
    }
    if (id.size() + 1 > bufferLength) {
        std::memcpy(buffer, id.data(), std::min<size_t>(id.size(), bufferLength) * sizeof(WCHAR));
        return CR_BUFFER_SMALL;
    }
    std::memcpy(buffer, id.c_str(), (id.size() + 1) * sizeof(WCHAR));
    return CR_SUCCESS;
}

BOOL SetupDiGetINFClassW(PCWSTR infName, GUID* classGuid, PWSTR className, DWORD classNameSize, PDWORD requiredSize) {
    if (infName == nullptr || classGuid == nullptr) return devicenodes::Fail(ERROR_INVALID_PARAMETER);
    std::string path;
    InfFile inf;
    if (!PlatformWindowsPathToLinux(infName, path) || !inf.Load(path)) return devicenodes::Fail(ERROR_FILE_NOT_FOUND);
    std::u16string name = inf.Value(u"Version", u"Class");
    const std::u16string guidText = inf.Value(u"Version", u"ClassGUID");
    GUID guid{};
    if (!guidText.empty()) {
        if (!ParseGuid(guidText, guid)) return devicenodes::Fail(static_cast<DWORD>(ERROR_INVALID_CLASS));
        if (name.empty()) name = KnownClassName(guid);
    } else if (name.empty() || !KnownClassGuid(name, guid)) {
        return devicenodes::Fail(static_cast<DWORD>(ERROR_INVALID_CLASS));
    }
    if (name.size() >= MAX_CLASS_NAME_LEN) name.resize(MAX_CLASS_NAME_LEN - 1);
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (requiredSize != nullptr) *requiredSize = needed;
    *classGuid = guid;
    if (className == nullptr || classNameSize < needed) return devicenodes::Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(className, name.c_str(), needed * sizeof(WCHAR));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL UpdateDriverForPlugAndPlayDevicesW(HWND, PCWSTR hardwareId, PCWSTR fullInfPath, DWORD installFlags,
                                        BOOL* rebootRequired) {
    if ((installFlags & ~(INSTALLFLAG_FORCE | INSTALLFLAG_READONLY | INSTALLFLAG_NONINTERACTIVE)) != 0)
        return devicenodes::Fail(ERROR_INVALID_FLAGS);
    if (hardwareId == nullptr || *hardwareId == 0 || fullInfPath == nullptr || *fullInfPath == 0)
        return devicenodes::Fail(ERROR_INVALID_PARAMETER);
    if (!EffectiveIdentity()->admin) return devicenodes::Fail(ERROR_ACCESS_DENIED);
    const std::u16string id = hardwareId;
    const std::u16string infPath = fullInfPath;
    std::string linuxPath;
    InfFile inf;
    if (!PlatformWindowsPathToLinux(fullInfPath, linuxPath) || !inf.Load(linuxPath))
        return devicenodes::Fail(ERROR_FILE_NOT_FOUND);

    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    const bool amd64 = system.wProcessorArchitecture != PROCESSOR_ARCHITECTURE_INTEL;
    const InfModel* model = nullptr;
    const std::vector<InfModel> models = inf.Models(amd64);
    for (const InfModel& candidate : models) {
        for (const std::u16string& one : candidate.ids)
            if (model == nullptr && Upper(one) == Upper(id)) model = &candidate;
    }
    std::vector<std::u16string> devices;
    for (const std::u16string& device : RegisteredRootDevices())
        if (DeviceHasId(device, id)) devices.push_back(device);
    if (devices.empty()) return devicenodes::Fail(static_cast<DWORD>(ERROR_NO_SUCH_DEVINST));
    if (model == nullptr) return devicenodes::Fail(static_cast<DWORD>(ERROR_NO_COMPAT_DRIVERS));
    const std::u16string install = inf.DecoratedSection(model->installSection, amd64);

    // The INF's class, else each device keeps its own.
    GUID infClass{};
    std::u16string infClassName = inf.Value(u"Version", u"Class");
    bool haveClass = ParseGuid(inf.Value(u"Version", u"ClassGUID"), infClass) ||
                     (!infClassName.empty() && KnownClassGuid(infClassName, infClass));
    if (haveClass && infClassName.empty()) infClassName = KnownClassName(infClass);

    std::vector<Copy> copies;
    const DWORD planned = PlanCopies(inf, install, FolderOf(infPath), copies);
    if (planned != ERROR_SUCCESS) return devicenodes::Fail(planned);

    size_t installed = 0;
    for (const std::u16string& device : devices) {
        DWORD type = 0;
        std::vector<BYTE> bytes;
        std::u16string driver;
        if (ReadDeviceValue(device, u"Driver", type, bytes)) driver = TextOfBytes(bytes);
        // Without INSTALLFLAG_FORCE a device that has this driver keeps it.
        if ((installFlags & INSTALLFLAG_FORCE) == 0 && !driver.empty()) {
            HKEY key = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kClassKey) + u"\\" + driver).c_str(), 0, KEY_READ,
                              &key) == ERROR_SUCCESS) {
                WCHAR text[MAX_PATH * 2] = {};
                DWORD size = sizeof text - sizeof(WCHAR);
                const bool same = RegQueryValueExW(key, u"InfPath", nullptr, &type, reinterpret_cast<BYTE*>(text),
                                                   &size) == ERROR_SUCCESS &&
                                  SameInfName(text, infPath);
                RegCloseKey(key);
                if (same) continue;
            }
        }
        for (const Copy& copy : copies) {
            std::error_code error;
            std::filesystem::create_directories(std::filesystem::path(copy.target).parent_path(), error);
            std::filesystem::copy_file(copy.source, copy.target, std::filesystem::copy_options::overwrite_existing,
                                       error);
            if (error) return devicenodes::Fail(ERROR_ACCESS_DENIED);
        }
        GUID deviceClass = infClass;
        std::u16string deviceClassName = infClassName;
        if (!haveClass) {
            DeviceClassGuid(device, deviceClass);
            if (ReadDeviceValue(device, u"Class", type, bytes)) deviceClassName = TextOfBytes(bytes);
        }
        // The driver key: the device's own when it is of this class, else the
        // class's first free number.
        const std::u16string classPath = std::u16string(kClassKey) + u"\\" + GuidText(deviceClass);
        if (driver.compare(0, 38, GuidText(deviceClass)) != 0)
            driver = GuidText(deviceClass) + u"\\" + FreeNumber(SubkeysOf(classPath));
        HKEY driverKey = nullptr;
        LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kClassKey) + u"\\" + driver).c_str(), 0,
                                      nullptr, 0, KEY_ALL_ACCESS, nullptr, &driverKey, nullptr);
        if (status != ERROR_SUCCESS) return devicenodes::Fail(static_cast<DWORD>(status));
        const std::u16string driverVer = inf.Value(u"Version", u"DriverVer");
        WriteValue(driverKey, u"DriverDesc", REG_SZ, TextBytes(model->description));
        WriteValue(driverKey, u"ProviderName", REG_SZ, TextBytes(inf.Value(u"Version", u"Provider")));
        for (const InfLine& line : inf.Section(u"Version"))
            if (SameInfName(line.key, u"DriverVer") && line.fields.size() > 1)
                WriteValue(driverKey, u"DriverVersion", REG_SZ, TextBytes(inf.Expand(line.fields[1])));
        WriteValue(driverKey, u"DriverDate", REG_SZ, TextBytes(driverVer));
        WriteValue(driverKey, u"InfPath", REG_SZ, TextBytes(infPath));
        WriteValue(driverKey, u"InfSection", REG_SZ, TextBytes(install));
        WriteValue(driverKey, u"MatchingDeviceId", REG_SZ, TextBytes(id));
        ApplyAddReg(inf, install, driverKey);
        RegCloseKey(driverKey);
        WriteDeviceValue(device, u"Driver", REG_SZ, TextBytes(driver));
        WriteDeviceValue(device, u"ClassGUID", REG_SZ, TextBytes(GuidText(deviceClass)));
        if (!deviceClassName.empty()) WriteDeviceValue(device, u"Class", REG_SZ, TextBytes(deviceClassName));
        WriteDeviceValue(device, u"Mfg", REG_SZ, TextBytes(model->manufacturer));
        WriteDeviceValue(device, u"DeviceDesc", REG_SZ, TextBytes(model->description));
        ++installed;
        NotifyDeviceHook(PLATFORM_DEVICE_INSTALLING, device, id);
    }
    if (installed == 0) return devicenodes::Fail(ERROR_NO_MORE_ITEMS);
    if (rebootRequired != nullptr) *rebootRequired = MachineAsksForRestart() ? TRUE : FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
