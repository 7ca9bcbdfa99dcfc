// The hardware probes: memory, RAID, dedicated graphics, chassis, video
// maker and chipset, from fed WMI classes and devices, and this machine's
// host bridge against lspci.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/setup/WinSetupApi.h"
#include "platform/system/WinSystemFacts.h"
#include "registration/probes/HardwareProbes.h"
#include "registration/probes/PciVendorTable.h"
#include "tests/registration/probes/WmiFeeds.h"
#include "tests/support/TestSupport.h"

namespace hardware_probes_test {

namespace {

using kqtest::FeedNothing;
using kqtest::FeedWmi;
using kqtest::WmiBool;
using kqtest::WmiInt;
using kqtest::WmiInts;
using kqtest::WmiText;

// In the rows with modules the system total is "0", so their answers can come from the modules
// alone. A module holds 536870912 bytes, which is 512 MB, so two of them give 1024 and "1.0 GB".
// With no module the total is used: 2146959360 bytes are cut down to 2047 MB, while the printable
// form rounds up to "2.0 GB".
TEST(HardwareProbesTest, MemoryFromModulesOrTheSystemTotal) {
    kqtest::WmiFeedScope scope;
    const struct {
        int modules;
        const char16_t* total;
        const char16_t* megabytes;
        const char16_t* printable;
    } cases[] = {
        {2, u"0", u"1024", u"1.0 GB"},
        {1, u"0", u"512", u"512 MB"},
        {0, u"2147483648", u"2048", u"2.0 GB"},
        {0, u"2146959360", u"2047", u"2.0 GB"},  // 2047.5 MB
    };
    for (const auto& c : cases) {
        std::vector<kqtest::WmiProperties> modules;
        for (int i = 0; i < c.modules; ++i) modules.push_back({{u"Capacity", WmiText(u"536870912")}});
        // With a count of 0 the class is fed without an instance, and that sends the probe on to
        // the system total.
        FeedWmi(u"Win32_PhysicalMemory", modules);
        FeedWmi(u"Win32_ComputerSystem", {{{u"TotalPhysicalMemory", WmiText(c.total)}}});
        EXPECT_EQ(GetMemoryMB(), c.megabytes) << c.modules << " " << kqtest::N(c.total);
        EXPECT_EQ(FormatMemory(), c.printable) << c.modules << " " << kqtest::N(c.total);
    }
}

TEST(HardwareProbesTest, RaidWhenALogicalDiskLiesOnTwoPartitions) {
    kqtest::WmiFeedScope scope;
    // Builds one instance of the association class. Both ends are WMI object paths of the form
    // class.key="value", not bare device names.
    auto link = [](const char16_t* partition, const char16_t* disk) {
        return kqtest::WmiProperties{
            {u"Antecedent", WmiText((u"Win32_DiskPartition.DeviceID=\"" + std::u16string(partition) + u"\"").c_str())},
            {u"Dependent", WmiText((u"Win32_LogicalDisk.DeviceID=\"" + std::u16string(disk) + u"\"").c_str())}};
    };
    FeedWmi(u"Win32_LogicalDisk", {{{u"DeviceID", WmiText(u"C:")}, {u"DriveType", WmiInt(3)}}});
    FeedWmi(u"Win32_LogicalDiskToPartition", {link(u"Disk #0, Partition #0", u"C:")});
    EXPECT_EQ(IsRaidInUse(), u"No") << "one partition";
    // DriveType 3 is a fixed disk and 2 a removable one. The removable E: stands between the two
    // fixed disks, so the probe has to pass over it and still go on to D:.
    FeedWmi(u"Win32_LogicalDisk", {{{u"DeviceID", WmiText(u"C:")}, {u"DriveType", WmiInt(3)}},
                                   {{u"DeviceID", WmiText(u"E:")}, {u"DriveType", WmiInt(2)}},
                                   {{u"DeviceID", WmiText(u"D:")}, {u"DriveType", WmiInt(3)}}});
    // C: has one partition, E: and D: have two. E: does not count, so the "Yes" rests on D: alone,
    // whose partitions lie on disks 1 and 2.
    FeedWmi(u"Win32_LogicalDiskToPartition", {link(u"Disk #0, Partition #0", u"C:"), link(u"Disk #2, Partition #0", u"E:"),
                                              link(u"Disk #3, Partition #0", u"E:"), link(u"Disk #1, Partition #0", u"D:"),
                                              link(u"Disk #2, Partition #1", u"D:")});
    EXPECT_EQ(IsRaidInUse(), u"Yes") << "the second fixed disk on two partitions";
    // C: and D: are still fed as fixed disks but now have no link at all, which must not count as
    // two partitions either.
    FeedWmi(u"Win32_LogicalDiskToPartition", {link(u"Disk #2, Partition #0", u"E:"), link(u"Disk #3, Partition #0", u"E:")});
    EXPECT_EQ(IsRaidInUse(), u"No") << "a removable disk does not count";
}

// An AGP slot in use answers "Yes" by itself. Otherwise the counts decide: "Yes" when there are
// more video controllers than on-board video devices, so 2 against 1 is "Yes", while 1 against 1
// and 1 against 2 are "No".
TEST(HardwareProbesTest, DedicatedGraphicsBySlotOrByCounts) {
    kqtest::WmiFeedScope scope;
    // CurrentUsage 4 means in use and 3 available. ConnectorType is fed as an array even for a
    // single connector, because that is the property's type in WMI.
    const auto slot = [](const char16_t* name, LONG usage, LONG connector) {
        return kqtest::WmiProperties{{u"SlotDesignation", WmiText(name)}, {u"CurrentUsage", WmiInt(usage)},
                                     {u"ConnectorType", WmiInts({connector})}};
    };
    // DeviceType 3 marks the on-board device as video; the device is also fed as enabled.
    const auto onBoard = [] {
        return kqtest::WmiProperties{{u"Description", WmiText(u"VGA")}, {u"DeviceType", WmiInt(3)},
                                     {u"Enabled", WmiBool(true)}};
    };
    const auto video = [] { return kqtest::WmiProperties{{u"Description", WmiText(u"Video")}}; };
    // The three rows with slots keep both counts at 1, which without a slot gives "No" (the sixth
    // row). A "Yes" there can therefore come from the slot alone, and the "No" of the third shows
    // that a free AGP slot falls through to the counts.
    const struct {
        std::vector<kqtest::WmiProperties> slots;
        int onBoards, controllers;
        const char16_t* answer;
    } cases[] = {
        {{slot(u"PCI1", 4, 43), slot(u"J1", 4, 82)}, 1, 1, u"Yes"},  // an AGP 4X connector in use
        {{slot(u"AGP", 4, 43)}, 1, 1, u"Yes"},                        // a designation naming AGP
        {{slot(u"AGP", 3, 73)}, 1, 1, u"No"},                         // available, not in use
        {{}, 0, 1, u"Yes"},                                           // no on-board video
        {{}, 1, 2, u"Yes"},
        {{}, 1, 1, u"No"},
        {{}, 2, 1, u"No"},
    };
    for (const auto& c : cases) {
        FeedWmi(u"Win32_SystemSlot", c.slots);
        std::vector<kqtest::WmiProperties> devices, controllers;
        for (int i = 0; i < c.onBoards; ++i) devices.push_back(onBoard());
        for (int i = 0; i < c.controllers; ++i) controllers.push_back(video());
        FeedWmi(u"Win32_OnBoardDevice", devices);
        FeedWmi(u"Win32_VideoController", controllers);
        EXPECT_EQ(HasDedicatedGraphics(), c.answer) << static_cast<int>(&c - cases);
    }
}

// ChassisTypes is an array, and the first value with a known class decides: {1, 10} passes over 1
// and takes 10 as "Laptop", {3, 9} stops at 3 as "Desktop". A plain integer 3 in place of an array
// gives "Unknown", although the same 3 inside an array is known.
TEST(HardwareProbesTest, ChassisAndVideoMaker) {
    kqtest::WmiFeedScope scope;
    const struct {
        VARIANT types;
        const char16_t* answer;
    } chassis[] = {{WmiInts({1, 10}), u"Laptop"}, {WmiInts({2}), u"Unknown"}, {WmiInts({3, 9}), u"Desktop"},
                   {WmiInt(3), u"Unknown"}};
    for (const auto& c : chassis) {
        FeedWmi(u"Win32_SystemEnclosure", {{{u"ChassisTypes", c.types}}});
        EXPECT_EQ(GetChassisType(), c.answer) << static_cast<int>(&c - chassis);
    }
    FeedWmi(u"Win32_VideoController", {{{u"PNPDeviceID", WmiText(u"PCI\\VEN_10DE&DEV_0A20\\4&2B&0&0008")}}});
    // A backslash is an escape sign in a WQL string. If the device ID went into the second query
    // unescaped, its backslashes would vanish and the text would equal the ID of the second
    // entity, so the answer would be "Unescaped".
    FeedWmi(u"Win32_PNPEntity", {{{u"DeviceID", WmiText(u"PCI\\VEN_10DE&DEV_0A20\\4&2B&0&0008")},
                                  {u"Manufacturer", WmiText(u"NVIDIA")}},
                                 {{u"DeviceID", WmiText(u"PCIVEN_10DE&DEV_0A204&2B&0&0008")},
                                  {u"Manufacturer", WmiText(u"Unescaped")}}});
    EXPECT_EQ(GetVideoManufacturer(), u"NVIDIA") << "each backslash doubled in the second query";
    // The entities stay fed; with no controller there is no device ID to look up, and the answer
    // is "Unknown".
    FeedWmi(u"Win32_VideoController", {});
    EXPECT_EQ(GetVideoManufacturer(), u"Unknown");
}

TEST(HardwareProbesTest, ChipsetMakerFromTheHostBridgesVendor) {
    const struct {
        const char16_t* id;
        const char16_t* maker;
    } cases[] = {
        {u"PCI\\VEN_8086&DEV_7190&CC_0600", u"Intel Corporation"},
        {u"PCI\\VEN_1135&DEV_0001&CC_0600", u"Jorva Zelor Co Ltd"},
        {u"PCI\\VEN_FFFF&DEV_0001&CC_0600", u"Invalid Vendor"},
        {u"PCI\\VEN_0001&DEV_0001&CC_0600", u"Unknown"},  // not in the table
        {u"PCI\\DEV_0001&CC_0600", u"Unknown"},           // no "VEN_"
    };
    for (const auto& c : cases) {
        // The device list is shared by the whole process. Emptying it before adding keeps the
        // bridge of the row before from answering for this one.
        PlatformClearUsbDevices();
        // The bridge is known by its hardware ID: CC_0600 is the PCI class code of a host bridge.
        // All five rows carry it, so they differ in the vendor part only.
        const PLATFORM_USB_DEVICE bridge{u"PCI\\HOSTBRIDGE\\0", nullptr, nullptr, c.id, nullptr, nullptr, nullptr};
        ASSERT_TRUE(PlatformAddUsbDevice(&bridge));
        // The ID comes back unchanged even where no vendor can be read from it, as in the last
        // row.
        EXPECT_EQ(GetChipsetId(), c.id);
        EXPECT_EQ(GetChipsetManufacturer(), c.maker) << kqtest::N(c.id);
    }
    PlatformClearUsbDevices();
    ASSERT_EQ(PciVendorCount, 575u);
    // The IDs are hex text and are compared as numbers. They must rise strictly, so a duplicate
    // vendor fails here just as a misplaced one does.
    for (unsigned i = 1; i < PciVendorCount; ++i)
        EXPECT_LT(std::strtoul(PciVendorTable[i - 1].id, nullptr, 16), std::strtoul(PciVendorTable[i].id, nullptr, 16));
    // Looks up each entry by its own number, the first and the last included, and must get back
    // that entry's name.
    for (unsigned i = 0; i < PciVendorCount; ++i)
        ASSERT_STREQ(FindPciVendorName(static_cast<unsigned>(std::strtoul(PciVendorTable[i].id, nullptr, 16))),
                     PciVendorTable[i].name);
}

// Returns what the command writes to its standard output. The exit status is not looked at, and a
// pipe that cannot be opened gives an empty string, which the test below treats like a machine
// without a host bridge.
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

TEST(HardwareProbesTest, ThisMachinesHostBridgeAsLspciListsIt) {
    KQ_REQUIRE_TOOL("lspci");
    std::istringstream lines(Command("lspci -n"));
    std::string line, bridge;
    while (std::getline(lines, line)) {
        // "00:00.0 0600: 8086:0d57"
        std::istringstream words(line);
        std::string address, classCode, ids;
        words >> address >> classCode >> ids;
        // A machine can list several host bridges; the first one is kept. The colon belongs to the
        // class word as lspci prints it.
        if (classCode == "0600:" && bridge.empty()) bridge = ids;
    }
    if (bridge.empty()) GTEST_SKIP() << "lspci lists no host bridge";
    std::string upper;
    // lspci prints hex digits in lower case, the hardware ID has them in upper case. The cast to
    // unsigned char is needed because toupper is undefined for negative values.
    for (char c : bridge) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    // Position 4 is the colon, so the device starts at 5: "8086:0d57" becomes
    // "VEN_8086&DEV_0D57&CC_0600".
    const std::string expected = "VEN_" + upper.substr(0, 4) + "&DEV_" + upper.substr(5, 4) + "&CC_0600";
    // Searched for as a part, since the ID has more text around it, such as the leading "PCI\".
    EXPECT_NE(kqtest::N(GetChipsetId().c_str()).find(expected), std::string::npos) << expected;
}

TEST(HardwareProbesTest, WithoutWmiTheFallbacksAnswer) {
    kqtest::WmiFeedScope scope;
    PlatformSetWmiAvailable(false);
    MEMORYSTATUSEX memory{};
    // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    // The shift by 20 turns bytes into whole megabytes and drops the rest, as the probe's own
    // figure does.
    EXPECT_EQ(kqtest::N(GetMemoryMB().c_str()), std::to_string(memory.ullTotalPhys >> 20));
    EXPECT_EQ(IsRaidInUse(), u"No");
    EXPECT_EQ(HasDedicatedGraphics(), u"No");
    EXPECT_EQ(GetChassisType(), u"Unknown");
    EXPECT_EQ(GetVideoManufacturer(), u"Unknown");
}

}  // namespace

}  // namespace hardware_probes_test
