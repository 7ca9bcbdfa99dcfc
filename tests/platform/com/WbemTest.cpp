// WMI over root\cimv2: the WQL subset, the associators query, the classes the
// machine answers (here and from a fixture hardware root), and CoSetProxyBlanket.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinRegistry.h"
#include "platform/setup/WinSetupApi.h"
#include "platform/system/WinSystemFacts.h"
#include "platform/com/WinWbem.h"
#include "tests/support/TestSupport.h"

namespace wbem_test {

namespace {

VARIANT Text(const char16_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

VARIANT Int(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT Bool(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// Feeds a class; the variants are the test's and freed here.
void Feed(const char16_t* className, std::vector<PlatformWmiObject> objects) {
    PlatformFeedWmiClass(className, objects);
    for (PlatformWmiObject& object : objects)
        for (auto& property : object.properties) VariantClear(&property.second);
}

class WbemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        IWbemLocator* locator = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                   reinterpret_cast<void**>(&locator)),
                  S_OK);
        BSTR space = SysAllocString(u"\\\\.\\root\\cimv2");
        ASSERT_EQ(locator->ConnectServer(space, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &m_services), S_OK);
        SysFreeString(space);
        locator->Release();
    }
    void TearDown() override {
        if (m_services != nullptr) m_services->Release();
        PlatformClearWmiFeeds();
        CoUninitialize();
    }

    // The query's HRESULT and the "__CLASS" or named property text of each object.
    HRESULT Run(const char16_t* query, std::vector<std::u16string>* texts = nullptr, const char16_t* property = nullptr,
                const char16_t* language = u"WQL") {
        BSTR lang = SysAllocString(language);
        BSTR text = SysAllocString(query);
        IEnumWbemClassObject* enumerator = nullptr;
        HRESULT hr = m_services->ExecQuery(lang, text, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                           &enumerator);
        SysFreeString(lang);
        SysFreeString(text);
        if (FAILED(hr)) {
            EXPECT_EQ(enumerator, nullptr);
            return hr;
        }
        IWbemClassObject* object = nullptr;
        ULONG returned = 0;
        while (enumerator->Next(WBEM_INFINITE, 1, &object, &returned) == WBEM_S_NO_ERROR && returned == 1) {
            VARIANT value;
            VariantInit(&value);
            if (texts != nullptr) {
                if (SUCCEEDED(object->Get(property != nullptr ? property : u"__CLASS", 0, &value, nullptr, nullptr)) &&
                    value.vt == VT_BSTR)
                    texts->push_back(value.bstrVal);
                else
                    texts->push_back(u"<none>");
            }
            VariantClear(&value);
            object->Release();
        }
        EXPECT_EQ(enumerator->Reset(), WBEM_E_INVALID_OPERATION) << "forward only";
        enumerator->Release();
        return hr;
    }

    IWbemServices* m_services = nullptr;
};

TEST_F(WbemTest, QueriesOfTheSubsetAndTheirErrors) {
    Feed(u"Win32_OnBoardDevice", {{{{u"Description", Text(u"Video A")}, {u"DeviceType", Int(3)}, {u"Enabled", Bool(true)}}},
                                  {{{u"Description", Text(u"Video B")}, {u"DeviceType", Int(3)}, {u"Enabled", Bool(false)}}},
                                  {{{u"Description", Text(u"it's Sound")}, {u"DeviceType", Int(7)}, {u"Enabled", Bool(true)}}}});
    const struct {
        const char16_t* query;
        HRESULT result;
        const char16_t* descriptions;
    } cases[] = {
        {u"SELECT * FROM Win32_OnBoardDevice", S_OK, u"Video A|Video B|it's Sound|"},
        {u"select * from win32_onboarddevice where devicetype=3", S_OK, u"Video A|Video B|"},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE DeviceType=3 AND Enabled=TRUE", S_OK, u"Video A|"},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE Enabled = FALSE", S_OK, u"Video B|"},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE Description='video a'", S_OK, u"Video A|"},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE Description='it\\'s Sound'", S_OK, u"it's Sound|"},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE Description=\"Video B\"", S_OK, u"Video B|"},
        {u"SELECT Description FROM Win32_OnBoardDevice WHERE DeviceType = 7", S_OK, u"it's Sound|"},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE DeviceType=9", S_OK, u""},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE Colour=3", WBEM_E_INVALID_QUERY, nullptr},
        {u"SELECT * FROM Win32_NoSuchClass", WBEM_E_INVALID_CLASS, nullptr},
        {u"SELECT * Win32_OnBoardDevice", WBEM_E_INVALID_QUERY, nullptr},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE", WBEM_E_INVALID_QUERY, nullptr},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE DeviceType=3 OR Enabled=TRUE", WBEM_E_INVALID_QUERY, nullptr},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE Description='open", WBEM_E_INVALID_QUERY, nullptr},
        {u"DELETE FROM Win32_OnBoardDevice", WBEM_E_INVALID_QUERY, nullptr},
        {u"", WBEM_E_INVALID_QUERY, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::u16string> texts;
        EXPECT_EQ(Run(c.query, &texts, u"Description"), c.result) << kqtest::N(c.query);
        if (c.descriptions == nullptr) continue;
        std::u16string joined;
        for (const std::u16string& text : texts) joined += text + u"|";
        EXPECT_EQ(joined, c.descriptions) << kqtest::N(c.query);
    }
    EXPECT_EQ(Run(u"SELECT * FROM Win32_OnBoardDevice", nullptr, nullptr, u"SQL"), WBEM_E_INVALID_QUERY_TYPE);
}

TEST_F(WbemTest, PropertiesKeepTheirVariantTypes) {
    Feed(u"Win32_Processor", {{{{u"MaxClockSpeed", VARIANT{}}, {u"CurrentClockSpeed", Int(2400)}}}});
    BSTR lang = SysAllocString(u"WQL"), text = SysAllocString(u"select * from win32_processor");
    IEnumWbemClassObject* enumerator = nullptr;
    ASSERT_EQ(m_services->ExecQuery(lang, text, WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, &enumerator), S_OK);
    SysFreeString(lang);
    SysFreeString(text);
    IWbemClassObject* objects[2] = {};
    ULONG returned = 0;
    EXPECT_EQ(enumerator->Next(WBEM_INFINITE, 2, objects, &returned), WBEM_S_FALSE) << "one of two came";
    ASSERT_EQ(returned, 1u);
    VARIANT value;
    VariantInit(&value);
    CIMTYPE type = 0;
    EXPECT_EQ(objects[0]->Get(u"maxclockspeed", 0, &value, &type, nullptr), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY) << "fed as it was";
    EXPECT_EQ(objects[0]->Get(u"CurrentClockSpeed", 0, &value, &type, nullptr), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 2400);
    EXPECT_EQ(objects[0]->Get(u"Missing", 0, &value, nullptr, nullptr), WBEM_E_NOT_FOUND);
    EXPECT_EQ(objects[0]->Get(nullptr, 0, &value, nullptr, nullptr), WBEM_E_INVALID_PARAMETER);
    EXPECT_EQ(CoSetProxyBlanket(objects[0], RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE),
              S_OK);
    objects[0]->Release();
    EXPECT_EQ(enumerator->Reset(), S_OK) << "not forward only";
    EXPECT_EQ(enumerator->Skip(WBEM_INFINITE, 1), WBEM_S_NO_ERROR);
    EXPECT_EQ(enumerator->Next(WBEM_INFINITE, 1, objects, &returned), WBEM_S_FALSE);
    EXPECT_EQ(returned, 0u);
    enumerator->Release();
}

TEST_F(WbemTest, AssociatorsOfALogicalDisk) {
    Feed(u"Win32_LogicalDiskToPartition",
         {{{{u"Antecedent", Text(u"Win32_DiskPartition.DeviceID=\"Disk #0, Partition #0\"")},
            {u"Dependent", Text(u"Win32_LogicalDisk.DeviceID=\"C:\"")}}},
          {{{u"Antecedent", Text(u"Win32_DiskPartition.DeviceID=\"Disk #1, Partition #0\"")},
            {u"Dependent", Text(u"Win32_LogicalDisk.DeviceID=\"D:\"")}}},
          {{{u"Antecedent", Text(u"Win32_DiskPartition.DeviceID=\"Disk #2, Partition #0\"")},
            {u"Dependent", Text(u"Win32_LogicalDisk.DeviceID=\"D:\"")}}}});
    const struct {
        const char16_t* query;
        HRESULT result;
        const char16_t* found;
    } cases[] = {
        {u"ASSOCIATORS OF {Win32_LogicalDisk.DeviceID=\"C:\"} WHERE AssocClass = Win32_LogicalDiskToPartition", S_OK,
         u"Disk #0, Partition #0|"},
        {u"associators of {Win32_LogicalDisk.DeviceID='d:'} where assocclass=Win32_LogicalDiskToPartition", S_OK,
         u"Disk #1, Partition #0|Disk #2, Partition #0|"},
        {u"ASSOCIATORS OF {Win32_LogicalDisk.DeviceID=\"E:\"} WHERE AssocClass = Win32_LogicalDiskToPartition", S_OK,
         u""},
        {u"ASSOCIATORS OF {Win32_LogicalDisk.DeviceID=\"C:\"} WHERE AssocClass = Win32_Nothing",
         WBEM_E_INVALID_CLASS, nullptr},
        {u"ASSOCIATORS OF Win32_LogicalDisk.DeviceID=\"C:\"", WBEM_E_INVALID_QUERY, nullptr},
        {u"ASSOCIATORS OF {Win32_LogicalDisk.DeviceID=\"C:\"} WHERE ResultClass = X", WBEM_E_INVALID_QUERY, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::u16string> texts;
        EXPECT_EQ(Run(c.query, &texts, u"DeviceID"), c.result) << kqtest::N(c.query);
        if (c.found == nullptr) continue;
        std::u16string joined;
        for (const std::u16string& text : texts) joined += text + u"|";
        EXPECT_EQ(joined, c.found) << kqtest::N(c.query);
    }
}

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

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string CpuInfoValue(const char* key) {
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        if (line.compare(0, std::strlen(key), key) != 0) continue;
        std::string value = line.substr(line.find(':') + 1);
        return value.substr(value.find_first_not_of(' '));
    }
    return std::string();
}

TEST_F(WbemTest, ThisMachinesProcessorAndPciDevices) {
    std::vector<std::u16string> names, makers;
    ASSERT_EQ(Run(u"SELECT * FROM Win32_Processor", &names, u"Name"), S_OK);
    ASSERT_EQ(Run(u"SELECT * FROM Win32_Processor", &makers, u"Manufacturer"), S_OK);
    if (CpuInfoValue("model name").empty()) GTEST_SKIP() << "/proc/cpuinfo names no model";
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], Wide(CpuInfoValue("model name")));
    EXPECT_EQ(makers[0], Wide(CpuInfoValue("vendor_id")));

    KQ_REQUIRE_TOOL("lspci");
    std::istringstream lines(Command("lspci -n"));
    std::string line;
    size_t devices = 0, video = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        ++devices;
        if (line.find(" 03") != std::string::npos && line.find(" 03") == line.find(' ')) ++video;
    }
    std::vector<std::u16string> entities, controllers;
    EXPECT_EQ(Run(u"SELECT * FROM Win32_PNPEntity", &entities, u"DeviceID"), S_OK);
    EXPECT_EQ(entities.size(), devices);
    EXPECT_EQ(Run(u"SELECT * FROM Win32_VideoController", &controllers, u"PNPDeviceID"), S_OK);
    EXPECT_EQ(controllers.size(), video);
    for (const std::u16string& id : entities) EXPECT_EQ(id.compare(0, 8, u"PCI\\VEN_"), 0) << kqtest::N(id.c_str());
}

// A hardware root of files: the processor, two PCI devices, a chassis, a
// memory module, an AGP slot and an on-board video device.
class FixtureRoot {
public:
    FixtureRoot() {
        Put("proc/cpuinfo",
            "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 23\nmodel\t\t: 49\n"
            "model name\t: AMD Test Processor\nstepping\t: 0\ncpu MHz\t\t: 2994.373\nflags\t\t: fpu tsc mmx\n\n");
        Put("proc/meminfo", "MemTotal:        2096640 kB\nMemFree:          100000 kB\nSwapTotal:       1024 kB\n");
        Pci("0000:00:00.0", "0x8086", "0x1237", "0x060000", "0x02", "");
        Pci("0000:00:02.0", "0x1234", "0x1111", "0x030000", "0x02", "bochs-drm");
        Put("usr/share/misc/pci.ids",
            "# names\n8086  Intel Corporation\n\t1237  440FX - 82441FX PMC [Natoma]\n1234  Technical Corp.\n"
            "\t1111  QEMU Virtual Video Controller\nC 00  Unclassified device\n");
        Put("sys/class/dmi/id/chassis_type", "10\n");
        // Type 17, 512 MB; type 9, an AGP 4X slot in use; type 41, enabled video.
        Put("sys/firmware/dmi/entries/17-0/raw",
            std::string("\x11\x15\x00\x11\x00\x00\xfe\xff\x40\x00\x40\x00\x00\x02\x09\x00\x01\x02\x00\x00\x00", 21) +
                "DIMM 0" + '\0' + "BANK 0" + '\0' + '\0');
        Put("sys/firmware/dmi/entries/9-0/raw",
            std::string("\x09\x0d\x00\x09\x01\x11\x00\x04\x00\x00\x00\x00\x00", 13) + "AGP1" + '\0' + '\0');
        Put("sys/firmware/dmi/entries/41-0/raw",
            std::string("\x29\x0b\x00\x29\x01\x83\x01\x00\x00\x00\x10", 11) + "Onboard VGA" + '\0' + '\0');
        PlatformSetHardwareRoot(m_folder.Path().c_str());
    }
    ~FixtureRoot() { PlatformSetHardwareRoot(nullptr); }

    void Put(const std::string& relative, const std::string& bytes) {
        const std::string path = m_folder.Path() + "/" + relative;
        Command(("mkdir -p '" + path.substr(0, path.find_last_of('/')) + "'").c_str());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void Pci(const std::string& address, const char* vendor, const char* device, const char* classCode,
             const char* revision, const std::string& driver) {
        const std::string base = "sys/bus/pci/devices/" + address + "/";
        Put(base + "vendor", std::string(vendor) + "\n");
        Put(base + "device", std::string(device) + "\n");
        Put(base + "class", std::string(classCode) + "\n");
        Put(base + "revision", std::string(revision) + "\n");
        Put(base + "subsystem_vendor", "0x1af4\n");
        Put(base + "subsystem_device", "0x1100\n");
        if (!driver.empty()) {
            Put("sys/bus/pci/drivers/" + driver + "/bind", "");
            symlink(("../../../bus/pci/drivers/" + driver).c_str(), (m_folder.Path() + "/" + base + "driver").c_str());
        }
    }

private:
    kqtest::TempFolder m_folder;
};

std::u16string RegText(const char16_t* key, const char16_t* value) {
    WCHAR buffer[512] = {};
    DWORD size = sizeof buffer - sizeof(WCHAR);
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return u"<missing>";
    const LONG status = RegQueryValueExW(handle, value, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? std::u16string(buffer) : u"<missing>";
}

TEST_F(WbemTest, AFixtureHardwareRootThroughWmiTheRegistryAndSetup) {
    FixtureRoot root;
    const struct {
        const char16_t* query;
        const char16_t* property;
        const char16_t* texts;
    } cases[] = {
        {u"SELECT * FROM Win32_Processor", u"Name", u"AMD Test Processor|"},
        {u"SELECT * FROM Win32_Processor", u"Manufacturer", u"AuthenticAMD|"},
        {u"SELECT * FROM Win32_PhysicalMemory", u"Capacity", u"536870912|"},
        {u"SELECT * FROM Win32_PhysicalMemory", u"DeviceLocator", u"DIMM 0|"},
        {u"SELECT * FROM Win32_ComputerSystem", u"TotalPhysicalMemory", u"2146959360|"},
        {u"SELECT * FROM Win32_SystemSlot", u"SlotDesignation", u"AGP1|"},
        {u"SELECT * FROM Win32_OnBoardDevice WHERE DeviceType=3 AND Enabled=TRUE", u"Description", u"Onboard VGA|"},
        {u"SELECT * FROM Win32_VideoController", u"PNPDeviceID",
         u"PCI\\VEN_1234&DEV_1111&SUBSYS_11001AF4&REV_02\\3&0000&00&02&0|"},
        {u"SELECT * FROM Win32_VideoController", u"Name", u"QEMU Virtual Video Controller|"},
        {u"SELECT * FROM Win32_PNPEntity WHERE DeviceID='PCI\\\\VEN_8086&DEV_1237&SUBSYS_11001AF4&REV_02\\\\3&0000&00&00&0'",
         u"Manufacturer", u"Intel Corporation|"},
    };
    for (const auto& c : cases) {
        std::vector<std::u16string> texts;
        EXPECT_EQ(Run(c.query, &texts, c.property), S_OK) << kqtest::N(c.query);
        std::u16string joined;
        for (const std::u16string& text : texts) joined += text + u"|";
        EXPECT_EQ(joined, c.texts) << kqtest::N(c.query) << " " << kqtest::N(c.property);
    }

    // The chassis and a slot's connector as arrays of VT_I4.
    for (const char16_t* query : {u"SELECT * FROM Win32_SystemEnclosure", u"SELECT * FROM Win32_SystemSlot"}) {
        BSTR lang = SysAllocString(u"WQL"), text = SysAllocString(query);
        IEnumWbemClassObject* enumerator = nullptr;
        ASSERT_EQ(m_services->ExecQuery(lang, text, WBEM_FLAG_FORWARD_ONLY, nullptr, &enumerator), S_OK);
        SysFreeString(lang);
        SysFreeString(text);
        IWbemClassObject* object = nullptr;
        ULONG returned = 0;
        ASSERT_EQ(enumerator->Next(WBEM_INFINITE, 1, &object, &returned), S_OK);
        VARIANT value;
        VariantInit(&value);
        ASSERT_EQ(object->Get(query[26] == u'E' ? u"ChassisTypes" : u"ConnectorType", 0, &value, nullptr, nullptr), S_OK);
        ASSERT_EQ(value.vt, VT_ARRAY | VT_I4);
        LONG lower = -1, upper = -1, element = 0, index = 0;
        SafeArrayGetLBound(value.parray, 1, &lower);
        SafeArrayGetUBound(value.parray, 1, &upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 0);
        SafeArrayGetElement(value.parray, &index, &element);
        EXPECT_EQ(element, query[26] == u'E' ? 10 : 82);
        VariantClear(&value);
        object->Release();
        enumerator->Release();
    }

    // The registry's hardware keys.
    EXPECT_EQ(RegText(u"Hardware\\Description\\System\\CentralProcessor\\0", u"VendorIdentifier"), u"AuthenticAMD");
    EXPECT_EQ(RegText(u"Hardware\\Description\\System\\CentralProcessor\\0", u"ProcessorNameString"),
              u"AMD Test Processor");
    const char16_t* video = u"SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_1234&DEV_1111&SUBSYS_11001AF4&REV_02\\3&0000&00&02&0";
    EXPECT_EQ(RegText(video, u"Class"), u"Display");
    EXPECT_EQ(RegText(video, u"DeviceDesc"), u"QEMU Virtual Video Controller");
    const std::u16string driver = RegText(video, u"Driver");
    EXPECT_EQ(driver, u"{4d36e968-e325-11ce-bfc1-08002be10318}\\0000");
    const std::u16string classKey = u"System\\CurrentControlSet\\Control\\Class\\" + driver;
    EXPECT_EQ(RegText(classKey.c_str(), u"DriverDesc"), u"QEMU Virtual Video Controller");
    EXPECT_EQ(RegText(u"SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_8086&DEV_1237&SUBSYS_11001AF4&REV_02\\3&0000&00&00&0",
                      u"Driver"),
              u"<missing>")
        << "a device without a driver has no driver key";

    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Hardware\\Description\\System\\CentralProcessor\\0", 0, nullptr,
                              0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED)
        << "the hardware keys are read-only";
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Enum\\PCI\\New", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);

    // The PCI devices of the setup calls, with the class-code forms last.
    HDEVINFO set = SetupDiGetClassDevsW(nullptr, u"PCI", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    ASSERT_NE(set, INVALID_HANDLE_VALUE);
    SP_DEVINFO_DATA device{sizeof(SP_DEVINFO_DATA), {}, 0, 0};
    ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &device));
    DWORD type = 0, needed = 0;
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, &type, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<WCHAR> ids(needed / sizeof(WCHAR));
    ASSERT_TRUE(SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, &type,
                                                  reinterpret_cast<BYTE*>(ids.data()), needed, &needed));
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    std::u16string joined;
    for (WCHAR c : ids) joined.push_back(c == 0 ? u'|' : c);
    EXPECT_EQ(joined, u"PCI\\VEN_8086&DEV_1237&SUBSYS_11001AF4&REV_02|PCI\\VEN_8086&DEV_1237&SUBSYS_11001AF4|"
                      u"PCI\\VEN_8086&DEV_1237&CC_060000|PCI\\VEN_8086&DEV_1237&CC_0600||");
    EXPECT_TRUE(SetupDiEnumDeviceInfo(set, 1, &device));
    EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 2, &device));
    SetupDiDestroyDeviceInfoList(set);

    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    EXPECT_EQ(memory.ullTotalPhys, 2096640ull * 1024);
    EXPECT_EQ(memory.ullTotalPageFile, (2096640ull + 1024) * 1024);
}

TEST_F(WbemTest, WithoutWmiTheLocatorIsNotRegistered) {
    PlatformSetWmiAvailable(false);
    void* locator = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator, &locator),
              REGDB_E_CLASSNOTREG);
    PlatformSetWmiAvailable(true);
    EXPECT_EQ(CoSetProxyBlanket(nullptr, 0, 0, nullptr, 0, 0, nullptr, 0), E_INVALIDARG);

    HMODULE ole = LoadLibraryW(u"OLE32");
    ASSERT_NE(ole, nullptr);
    // Compared as the generic function pointer type every function converts to.
    EXPECT_EQ(reinterpret_cast<void (*)()>(GetProcAddress(ole, "CoSetProxyBlanket")),
              reinterpret_cast<void (*)()>(&CoSetProxyBlanket));
    FreeLibrary(ole);

    HMODULE texts = LoadLibraryW(u"wbem\\wmiutils.dll");
    ASSERT_NE(texts, nullptr);
    WCHAR buffer[128] = {};
    EXPECT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, texts,
                             static_cast<DWORD>(WBEM_E_INVALID_QUERY), 0, buffer, 128, nullptr),
              0u);
    EXPECT_EQ(std::u16string(buffer), u"Invalid query \r\n");
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE, texts, 5, 0, buffer, 128, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
    FreeLibrary(texts);
}

}  // namespace

}  // namespace wbem_test
