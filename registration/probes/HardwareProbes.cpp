// Memory, RAID, graphics, chassis, video and chipset probes.
#include "registration/probes/HardwareProbes.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/system/WinSystemFacts.h"
#include "registration/probes/PciVendorTable.h"
#include "registration/record/TextConversion.h"
#include "registration/probes/WMIQuery.h"

namespace {

// Releases a WMI interface at the end of its scope.
template <class Interface>
class Held {
public:
    explicit Held(Interface* object = nullptr) : m_object(object) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (m_object != nullptr) m_object->Release();
    }
    Interface* Get() const { return m_object; }
    Interface** Out() { return &m_object; }

private:
    Interface* m_object;
};

long long ReadNumber(const PmString& text) {
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i) narrow.push_back(static_cast<char>(text.GetAt(i) & 0x7F));
    return std::strtoll(narrow.c_str(), nullptr, 10);
}

PmString Decimal(unsigned long long value) {
    PmString text;
    text.Format(u"%llu", value);
    return text;
}

// The next object of an enumerator; false at the end or on a failure code
// (which goes to failed).
bool NextObject(IEnumWbemClassObject* enumerator, Held<IWbemClassObject>& object, HRESULT* failed = nullptr) {
    ULONG returned = 0;
    const HRESULT result = enumerator->Next(WBEM_INFINITE, 1, object.Out(), &returned);
    if (failed != nullptr) *failed = FAILED(result) ? result : S_OK;
    return SUCCEEDED(result) && result != WBEM_S_FALSE && returned == 1;
}

// A one-dimensional array of VT_I4 as its elements; false for anything else.
bool IntArray(const VARIANT& value, std::vector<LONG>& elements) {
    if (value.vt != (VT_ARRAY | VT_I4) || SafeArrayGetDim(value.parray) != 1) return false;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        LONG element = 0;
        if (FAILED(SafeArrayGetElement(value.parray, &i, &element))) return false;
        elements.push_back(element);
    }
    return true;
}

const WCHAR* ChassisClass(LONG code) {
    switch (code) {
        case 3: case 4: case 6: case 7: return u"Desktop";
        case 8: case 9: case 10: case 14: return u"Laptop";
        default: return u"Unknown";
    }
}

}  // namespace

PmString GetMemoryMB() {
    PmString result;
    try {
        WMIQuery wmi;
        Held<IEnumWbemClassObject> enumerator(wmi.ExecQuery(u"SELECT * From Win32_PhysicalMemory", WBEM_FLAG_FORWARD_ONLY));
        if (enumerator.Get() != nullptr) {
            long long total = 0;
            for (;;) {
                Held<IWbemClassObject> object;
                if (!NextObject(enumerator.Get(), object)) break;
                total += ReadNumber(GetWmiPropertyText(object.Get(), u"Capacity"));
            }
            if (total > 0) result.Format(u"%I64d", total / 1048576);
        }
    } catch (const WMIException&) {
        result.Empty();
    }
    if (result.IsEmpty()) {
        try {
            WMIQuery wmi;
            PmString total = wmi.GetFirstValue(u"SELECT * From Win32_ComputerSystem", u"TotalPhysicalMemory");
            total.Trim();
            result = Decimal(static_cast<unsigned long long>(ReadNumber(total)) / 1048576);
        } catch (...) {
        }
    }
    if (result.GetLength() < 3) {
        MEMORYSTATUSEX memory{};
        memory.dwLength = 64;
        if (GlobalMemoryStatusEx(&memory)) result = Decimal(memory.ullTotalPhys >> 20);
    }
    return result;
}

PmString FormatMemory() {
    const PmString megabytes = GetMemoryMB();
    const long long m = ReadNumber(megabytes);
    if (m >= 1024) {
        PmString text;
        text.Format(u"%0.1f GB", static_cast<double>(m) / 1024.0);
        return text;
    }
    return megabytes + PmString(u" MB");
}

PmString IsRaidInUse() {
    PmString result(u"No");
    try {
        WMIQuery wmi;
        Held<IEnumWbemClassObject> disks(
            wmi.ExecQuery(u"SELECT * FROM Win32_LogicalDisk WHERE DriveType=3", WBEM_FLAG_FORWARD_ONLY));
        if (disks.Get() == nullptr) return result;
        for (;;) {
            PmString id;
            {
                Held<IWbemClassObject> disk;
                if (!NextObject(disks.Get(), disk)) break;
                VARIANT value;
                VariantInit(&value);
                GetWmiProperty(disk.Get(), u"DeviceID", &value);
                VariantToText(value, id);
                VariantClear(&value);
            }
            const PmString query = PmString(u"ASSOCIATORS OF {Win32_LogicalDisk.DeviceID=\"") + id +
                                   PmString(u"\"} WHERE AssocClass = Win32_LogicalDiskToPartition");
            Held<IEnumWbemClassObject> partitions(wmi.ExecQuery(query.c_str(), WBEM_FLAG_FORWARD_ONLY));
            if (partitions.Get() == nullptr) return result;
            IWbemClassObject* found[2] = {};
            ULONG returned = 0;
            const HRESULT answer = partitions.Get()->Next(WBEM_INFINITE, 2, found, &returned);
            for (ULONG i = 0; i < returned && i < 2; ++i) found[i]->Release();
            if (FAILED(answer)) return result;
            if (returned == 2) return PmString(u"Yes");
        }
    } catch (const WMIException&) {
    }
    return result;
}

PmString HasDedicatedGraphics() {
    const PmString no(u"No"), yes(u"Yes");
    WMIQuery wmi;
    HRESULT result = S_OK;
    {
        Held<IEnumWbemClassObject> slots(wmi.ExecQuery(u"SELECT * FROM Win32_SystemSlot", WBEM_FLAG_FORWARD_ONLY, &result));
        if (FAILED(result) || slots.Get() == nullptr) return no;
        try {
            for (;;) {
                Held<IWbemClassObject> slot;
                if (!NextObject(slots.Get(), slot)) break;
                const PmString designation = GetWmiPropertyText(slot.Get(), u"SlotDesignation");
                if (GetWmiPropertyUShort(slot.Get(), u"CurrentUsage") != 4) continue;
                VARIANT connector;
                VariantInit(&connector);
                GetWmiProperty(slot.Get(), u"ConnectorType", &connector);
                if ((connector.vt & VT_ARRAY) == 0) {
                    VariantClear(&connector);
                    break;
                }
                std::vector<LONG> codes;
                const bool one = IntArray(connector, codes) && codes.size() == 1;
                VariantClear(&connector);
                if (!one) continue;
                const LONG c = codes.front();
                if (c == 73 || c == 81 || c == 82 || c == 123 || designation.Find(u"AGP") >= 0) return yes;
            }
        } catch (const WMIException&) {
        }
    }
    unsigned onBoard = 0;
    {
        Held<IEnumWbemClassObject> devices(wmi.ExecQuery(
            u"SELECT * FROM Win32_OnBoardDevice WHERE DeviceType=3 AND Enabled=TRUE", WBEM_FLAG_FORWARD_ONLY, &result));
        if (FAILED(result) || devices.Get() == nullptr) return no;
        try {
            for (;;) {
                Held<IWbemClassObject> device;
                if (!NextObject(devices.Get(), device)) break;
                ++onBoard;
                GetWmiPropertyText(device.Get(), u"Description");
            }
        } catch (const WMIException&) {
        }
    }
    if (onBoard == 0) return yes;
    unsigned controllers = 0;
    Held<IEnumWbemClassObject> videos(wmi.ExecQuery(u"SELECT * FROM Win32_VideoController", WBEM_FLAG_FORWARD_ONLY));
    if (videos.Get() == nullptr) return no;
    HRESULT failed = S_OK;
    for (;;) {
        Held<IWbemClassObject> video;
        if (!NextObject(videos.Get(), video, &failed)) break;
        ++controllers;
        try {
            GetWmiPropertyText(video.Get(), u"Description");
        } catch (const WMIException&) {
        }
    }
    if (FAILED(failed)) return no;
    return onBoard < controllers ? yes : no;
}

PmString GetChassisType() {
    PmString result(u"Unknown");
    try {
        WMIQuery wmi;
        HRESULT answer = S_OK;
        Held<IEnumWbemClassObject> enclosures(
            wmi.ExecQuery(u"SELECT * FROM Win32_SystemEnclosure", WBEM_FLAG_FORWARD_ONLY, &answer));
        if (FAILED(answer) || enclosures.Get() == nullptr) return result;
        Held<IWbemClassObject> enclosure;
        if (!NextObject(enclosures.Get(), enclosure)) return result;
        VARIANT types;
        VariantInit(&types);
        GetWmiProperty(enclosure.Get(), u"ChassisTypes", &types);
        std::vector<LONG> codes;
        if ((types.vt & VT_ARRAY) != 0 && IntArray(types, codes)) {
            for (LONG code : codes) {
                result = PmString(ChassisClass(code));
                if (result != PmString(u"Unknown")) break;
            }
        }
        VariantClear(&types);
    } catch (const WMIException&) {
    }
    return result;
}

PmString GetVideoManufacturer() {
    WMIQuery wmi;
    const PmString id = wmi.GetFirstValue(u"SELECT * FROM Win32_VideoController", u"PNPDeviceID");
    if (id.IsEmpty()) return PmString(u"Unknown");
    PmString escaped;
    for (int i = 0; i < id.GetLength(); ++i) {
        escaped += id.GetAt(i);
        if (id.GetAt(i) == u'\\') escaped += u'\\';
    }
    const PmString query = PmString(u"SELECT * FROM Win32_PNPEntity WHERE DeviceID='") + escaped + PmString(u"'");
    const PmString maker = wmi.GetFirstValue(query.c_str(), u"Manufacturer");
    return maker.IsEmpty() ? PmString(u"Unknown") : maker;
}

PmString GetDeviceProperty(DWORD property, HDEVINFO set, SP_DEVINFO_DATA* device) {
    DWORD type = 0, size = 0;
    std::vector<WCHAR> buffer;
    while (!SetupDiGetDeviceRegistryPropertyW(set, device, property, &type,
                                              reinterpret_cast<BYTE*>(buffer.empty() ? nullptr : buffer.data()),
                                              static_cast<DWORD>(buffer.size() * sizeof(WCHAR)), &size)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= buffer.size() * sizeof(WCHAR)) return PmString();
        // The size asked for, counted as characters: twice the bytes it needs.
        buffer.assign(size, 0);
    }
    if (buffer.empty()) return PmString();
    if (type == REG_SZ) return PmString(buffer.data());
    if (type == REG_DWORD) {
        DWORD number = 0;
        std::memcpy(&number, buffer.data(), sizeof number);
        PmString text;
        text.Format(u"%d", static_cast<int>(number));
        return text;
    }
    if (type != REG_MULTI_SZ) return PmString();
    PmString text;
    for (size_t i = 0; i + 1 < buffer.size(); ++i) {
        if (buffer[i] == 0 && buffer[i + 1] == 0) break;
        text += buffer[i] == 0 ? u'\t' : buffer[i];
    }
    return text;
}

PmString GetChipsetId() {
    PmString result;
    HDEVINFO set = SetupDiGetClassDevsW(nullptr, u"PCI", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return result;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
        PmString id = GetDeviceProperty(SPDRP_HARDWAREID, set, &device);
        const int tab = id.ReverseFind(u'\t');
        if (tab >= 0) id = id.Mid(tab + 1);
        if (id.Find(u"&CC_0600") >= 0) {
            result = id;
            break;
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return result;
}

const char* FindPciVendorName(unsigned id) {
    unsigned low = 0, high = PciVendorCount;
    while (low < high) {
        const unsigned middle = low + (high - low) / 2;
        const unsigned at = static_cast<unsigned>(std::strtoul(PciVendorTable[middle].id, nullptr, 16));
        if (at == id) return PciVendorTable[middle].name;
        if (at < id) low = middle + 1;
        else high = middle;
    }
    return nullptr;
}

PmString GetChipsetManufacturer() {
    const PmString id = GetChipsetId();
    const int at = id.Find(u"VEN_");
    if (at < 0) return PmString(u"Unknown");
    const PmString digits = id.Mid(at + 4, 4);
    std::string narrow;
    for (int i = 0; i < digits.GetLength(); ++i) narrow.push_back(static_cast<char>(digits.GetAt(i) & 0x7F));
    const char* name = FindPciVendorName(static_cast<unsigned>(std::strtoul(narrow.c_str(), nullptr, 16)));
    if (name == nullptr) return PmString(u"Unknown");
    WCHAR* wide = Utf8ToWide(name);
    PmString text(wide);
    delete[] wide;
    return text;
}
