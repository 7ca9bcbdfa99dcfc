// The system items of SYSTEMINFO and the parameters of SYSPARAMETER.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/statvfs.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/network/WinInet.h"
#include "platform/network/WinSock.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinSystemFacts.h"
#include "platform/files/WinVersion.h"
#include "registration/probes/CpuInfo.h"
#include "registration/probes/PmSysInfo.h"
#include "registration/probes/SysParameter.h"
#include "tests/registration/probes/MachineModems.h"
#include "tests/registration/WizardScripts.h"
#include "tests/registration/probes/WmiFeeds.h"
#include "tests/support/TestSupport.h"

namespace sys_info_test {

namespace {

using kqtest::FeedWmi;
using kqtest::WmiInt;

// Asks for one parameter with a buffer of the given capacity. The buffer is filled with '#' and is
// one place longer than the probe is told, so an answer that is not closed with a zero shows up
// with '#' behind it. The return through c_str() cuts at the first zero.
std::u16string Parameter(const char16_t* name, int capacity = 200) {
    std::u16string answer(static_cast<size_t>(capacity) + 1, u'#');
    GetSysParameter(name, answer.data(), capacity);
    return std::u16string(answer.c_str());
}

// Widens byte by byte, which is right for ASCII text only.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Runs both directives through a parsed script and reads back what they stored. They treat unknown
// names differently: SYSTEMINFO stores nothing for a tag it does not know, so Find gives null,
// while SYSPARAMETER stores "Unknown". Case matters for the tags but not for the parameter names,
// as "modemspd" shows. Text after the number in a SYSTEMINFO line is ignored.
TEST(SysInfoTest, TheDirectivesStoreItemsAndParameters) {
    kqtest::MachineModemScope modems({{u"Zen Data Modem", 57600}});
    kqtest::ParsedWizard w(u">WIND -REG 0 0 300 200 0 Directives\r\n>PAGE -P00 0 0 300 200 1 Page\r\n"
                           u">SYSTEMINFO ???? 0 and the rest of the line\r\n"
                           u">SYSTEMINFO cpum 0\r\n"
                           u">SYSTEMINFO CPUM 0\r\n"
                           u">SYSTEMINFO WP02 0\r\n"
                           u">SYSTEMINFO OSYS 0\r\n"
                           u">SYSTEMINFO XXXX 0\r\n"
                           u">SYSTEMINFO WP01 0\r\n"
                           u">SYSPARAMETER platform PLAT\r\n"
                           u">SYSPARAMETER nothing-known NONE\r\n"
                           u">SYSPARAMETER HasModem MODM\r\n"
                           u">SYSPARAMETER modemspd MSPD\r\n");
    EXPECT_EQ(w.User("????"), u"0");
    EXPECT_EQ(w.wizard->GetListByNumber(0).Find(FieldTag("cpum")), nullptr) << "tags match exactly";
    EXPECT_EQ(w.User("CPUM"), u"0");
    EXPECT_EQ(w.User("WP02"), u"1");
    EXPECT_EQ(w.User("OSYS"), u"Windows NT");
    EXPECT_EQ(w.wizard->GetListByNumber(0).Find(FieldTag("XXXX")), nullptr);
    // SYSPARAMETER answers are read from list 2, whereas the absent SYSTEMINFO tags are looked for
    // in list 0.
    EXPECT_EQ(w.wizard->GetListByNumber(2).GetValue(FieldTag("PLAT")), u"Windows");
    EXPECT_EQ(w.wizard->GetListByNumber(2).GetValue(FieldTag("NONE")), u"Unknown");
    // The line mapper is no device a version can be agreed on: no line opens.
    EXPECT_EQ(w.User("WP01"), u"0");
    EXPECT_EQ(w.wizard->GetListByNumber(2).GetValue(FieldTag("MODM")), u"Yes");
    EXPECT_EQ(w.wizard->GetListByNumber(2).GetValue(FieldTag("MSPD")), u"57.6");
}

TEST(SysInfoTest, Items) {
    PmSysInfo info;
    // A number without an item of its own gives this fixed text and not an empty string.
    EXPECT_EQ(info.GetItem(12), u"default Info on unspecified Item");
    EXPECT_EQ(info.GetItem(2), u"0");
    EXPECT_EQ(info.GetItem(4), u"1");
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    EXPECT_EQ(info.GetItem(3).str(), Wide(std::to_string(system.dwProcessorType)));
    // The separator at index 4 means a width of four digits, as in "1024 x 768".
    EXPECT_EQ(info.GetItem(1).Find(u" x "), 4) << kqtest::N(info.GetItem(1).c_str());
    DWORD size = 0;
    // Called without a buffer to get the needed size, which counts the closing zero. A size above
    // 1 therefore means that there is a printer name.
    GetDefaultPrinterW(nullptr, &size);
    EXPECT_EQ(info.GetItem(6), size > 1 ? u"1" : u"0");
    const std::string folder = kqtest::LinuxPath(u"C:\\");
    struct statvfs drive;
    ASSERT_EQ(statvfs(folder.c_str(), &drive), 0);
    // f_blocks counts in units of f_frsize, not of f_bsize. The class limits below are round
    // decimal numbers of KB: a drive of 1500000 KB is "1GB to 2GB", and one of exactly 1000000 KB
    // already leaves "less than 1 GB".
    const unsigned long long kb = static_cast<unsigned long long>(drive.f_blocks) * drive.f_frsize / 1024;
    const char16_t* sizeClass = kb < 1000000 ? u"less than 1 GB" : kb < 2000000 ? u"1GB to 2GB"
                                : kb < 4000000 ? u"2GB to 4GB" : u"over 4GB";
    EXPECT_EQ(info.GetItem(10), sizeClass);
    EXPECT_EQ(info.GetItem(11).Right(3), u" KB");
}

TEST(SysInfoTest, NamesReachTheirRowsInAnyCaseAndAnswersAreCut) {
    const std::u16string hex = Parameter(u"OSHEX");
    EXPECT_EQ(hex.compare(0, 2, u"0x"), 0);
    EXPECT_EQ(Parameter(u"oshex"), hex);
    EXPECT_EQ(Parameter(u"OsHex"), hex);
    EXPECT_EQ(Parameter(u"NoSuchParameter"), u"Unknown");
    // One place goes to the closing zero, so 5 leaves four characters of "Windows" and 1 leaves
    // none.
    EXPECT_EQ(Parameter(u"platform", 5), u"Wind") << "capacity - 1 characters";
    EXPECT_EQ(Parameter(u"platform", 1), u"");
    EXPECT_EQ(Parameter(u"MAINDISKFORMAT").empty(), false);
    EXPECT_EQ(Parameter(u"VIDCARD"), u"Headless Display Adapter");
    EXPECT_EQ(Parameter(u"VIDMON"), u"Generic Non-PnP Monitor");
}

TEST(SysInfoTest, DiskSizeIsTheFreeSpaceAndDiskSpaceTheSize) {
    const std::string folder = kqtest::LinuxPath(u"C:\\");
    // Other tests write meanwhile: the free space reported lies between
    // what the drive had free just before and just after the question.
    const auto freeMegabytes = [&folder](unsigned long long* total) {
        // The multiplication is done before the shift, so the whole byte count is turned into
        // megabytes. f_bavail leaves out the blocks reserved for the superuser. The free space is
        // returned as a double so that taking 1 away below cannot wrap round at zero.
        struct statvfs drive;
        EXPECT_EQ(statvfs(folder.c_str(), &drive), 0);
        if (total) *total = static_cast<unsigned long long>(drive.f_blocks) * drive.f_frsize >> 20;
        return static_cast<double>(static_cast<unsigned long long>(drive.f_bavail) * drive.f_frsize >> 20);
    };
    unsigned long long total = 0;
    const double before = freeMegabytes(&total);
    EXPECT_EQ(Parameter(u"DISKSPACE"), Wide(std::to_string(static_cast<long>(static_cast<uint32_t>(total)))));
    const long reported = std::stol(kqtest::N(Parameter(u"DISKSIZE").c_str()));
    const double after = freeMegabytes(nullptr);
    // Either reading may be the larger one, as files are written and deleted meanwhile, hence min
    // and max. The extra megabyte on both sides allows for rounding.
    EXPECT_GE(static_cast<double>(reported), std::min(before, after) - 1);
    EXPECT_LE(static_cast<double>(reported), std::max(before, after) + 1);
}

TEST(SysInfoTest, ClockTexts) {
    kqtest::WmiFeedScope scope;
    // The printable form changes to GHz at exactly 1000 and then has two decimals, so 2994 becomes
    // "2.99 GHz". CPUSPD stays the plain number in MHz.
    const struct {
        LONG mhz;
        const char16_t* printable;
    } cases[] = {{999, u"999 MHz"}, {1000, u"1.00 GHz"}, {2994, u"2.99 GHz"}};
    for (const auto& c : cases) {
        FeedWmi(u"Win32_Processor", {{{u"MaxClockSpeed", WmiInt(c.mhz)}}});
        EXPECT_EQ(Parameter(u"CPUSPD"), Wide(std::to_string(c.mhz)));
        EXPECT_EQ(Parameter(u"CPUSPDPRINTABLE"), c.printable);
    }
    // No WMI and a processor that cannot be measured: "Unknown", read as 0.
    PlatformSetWmiAvailable(false);
    // The loop above has already asked WMI, so a locator kept from it is dropped before the probe
    // is asked without WMI.
    ForgetWbemLocator();
    // The three readers together describe a processor too old to be measured, which closes the
    // second way to a clock speed.
    CpuReaders().cpuidWorks = [] { return false; };
    CpuReaders().hasCpuid = [] { return false; };
    CpuReaders().isCpu8086 = [] { return true; };
    EXPECT_EQ(Parameter(u"CPUSPD"), u"Unknown");
    EXPECT_EQ(Parameter(u"CPUSPDPRINTABLE"), u"0 MHz");
    // The replaced readers are shared state and would otherwise serve the tests that follow.
    ResetCpuInstructions();
}

// Value of the first line in /proc/cpuinfo that starts with key; later processors repeat the same
// keys and are not reached. The key is compared as a prefix, so it must be long enough to tell its
// line from others.
std::string CpuInfoValue(const char* key) {
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        if (line.compare(0, std::strlen(key), key) != 0) continue;
        std::string value = line.substr(line.find(':') + 1);
        const size_t at = value.find_first_not_of(' ');
        // A line may have nothing behind the colon. Without this check substr would be called with
        // npos and throw.
        return at == std::string::npos ? std::string() : value.substr(at);
    }
    return std::string();
}

// Reads /proc/meminfo in groups of name, number and unit and returns bytes: "MemTotal: 2048 kB"
// gives 2097152. Lines without a unit break this grouping, so a key has to stand before the first
// of them, as MemTotal and SwapTotal do. An absent key gives 0.
unsigned long long MemInfo(const char* key) {
    std::ifstream file("/proc/meminfo");
    std::string name, unit;
    unsigned long long value = 0;
    while (file >> name >> value >> unit)
        if (name == std::string(key) + ":") return value * 1024;
    return 0;
}

TEST(SysInfoTest, ProcessorKeysPageFilePrinterAndNetwork) {
    if (CpuInfoValue("vendor_id").empty()) GTEST_SKIP() << "/proc/cpuinfo names no vendor";
    EXPECT_EQ(Parameter(u"CPUTYPE"), Wide(CpuInfoValue("vendor_id")));
    EXPECT_EQ(Parameter(u"CPUTYPESPECIFIC"), Wide(CpuInfoValue("model name")));
    // The page file figure is memory and swap together. They are added as bytes before the shift,
    // since shifting them one by one could lose a megabyte.
    EXPECT_EQ(Parameter(u"PAGEFILE"),
              Wide(std::to_string((MemInfo("MemTotal") + MemInfo("SwapTotal")) >> 20)));
    WCHAR printer[512] = {};
    DWORD size = 512;
    EXPECT_EQ(Parameter(u"PRINTERNAME"), GetDefaultPrinterW(printer, &size) ? std::u16string(printer) : u"");
    DWORD flags = 0;
    InternetGetConnectedState(&flags, 0);
    EXPECT_EQ(Parameter(u"NETWORK"), (flags & INTERNET_CONNECTION_LAN) ? u"Yes" : u"No");
}

// The modem facts read line device 0 of the machine's modem list.
TEST(SysInfoTest, ModemPresenceAndSpeedClass) {
    // The answer is the highest speed class not above the rate: 55999 falls to "33.6", 28799 to
    // "14.4", and 0 still gets the lowest class. The multi-use bearer mode goes before the rate,
    // so 56000 becomes "ISDN", while the data bearer mode changes nothing.
    const struct {
        DWORD rate;
        DWORD bearer;
        const char16_t* speed;
    } cases[] = {{56000, LINEBEARERMODE_VOICE, u"56k"},      {57600, LINEBEARERMODE_VOICE, u"57.6"},
                 {33600, LINEBEARERMODE_VOICE, u"33.6"},     {28799, LINEBEARERMODE_VOICE, u"14.4"},
                 {28800, LINEBEARERMODE_DATA, u"28.8"},      {55999, LINEBEARERMODE_VOICE, u"33.6"},
                 {115200, LINEBEARERMODE_VOICE, u"115.2"},   {0, LINEBEARERMODE_VOICE, u"14.4"},
                 {56000, LINEBEARERMODE_VOICE | LINEBEARERMODE_MULTIUSE, u"ISDN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // The second modem's 9600 would give "14.4", so an answer taken from the wrong device
        // fails in the faster rows.
        kqtest::MachineModemScope modems(
            {{u"First Modem", c.rate, LINEMEDIAMODE_DATAMODEM, c.bearer}, {u"Second Modem", 9600}});
        EXPECT_EQ(Parameter(u"MODEMSPD"), c.speed);
        EXPECT_EQ(Parameter(u"HASMODEM"), u"Yes");
        EXPECT_EQ(PmSysInfo().GetItem(7), u"0") << "the line mapper opens no line";
    }
    {
        kqtest::MachineModemScope modems({{u"Zen Data Modem", 56000}});
        EXPECT_EQ(Parameter(u"MODEMSPD", 3), u"56");
        // Without the capability call of "TAPI32" no speed is known.
        PlatformHideBuiltInEntry("lineGetDevCapsA", true);
        EXPECT_EQ(Parameter(u"MODEMSPD"), u"");
        PlatformHideBuiltInEntry("lineGetDevCapsA", false);
        EXPECT_EQ(Parameter(u"HASMODEM"), u"Yes");
    }
    // The empty list still clears the key, so no modem is left from before.
    kqtest::MachineModemScope none;
    EXPECT_EQ(Parameter(u"HASMODEM"), u"No");
    EXPECT_EQ(Parameter(u"MODEMSPD"), u"");
    EXPECT_EQ(PmSysInfo().GetItem(7), u"0");
}

// A hardware root whose first sound device is a joystick port.
TEST(SysInfoTest, SoundCardPassesOverAJoystick) {
    kqtest::TempFolder folder;
    // Writes one file below the temporary root and creates the folders above it as needed.
    auto put = [&](const std::string& relative, const std::string& bytes) {
        const std::string path = folder.Path() + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << bytes;
    };
    // Both devices get the same vendor and the same audio class, so nothing but the name in
    // pci.ids tells the joystick port from the sound card.
    const struct {
        const char* address;
        const char* device;
    } devices[] = {{"0000:00:03.0", "0x0001"}, {"0000:00:04.0", "0x0002"}};
    for (const auto& d : devices) {
        const std::string base = std::string("sys/bus/pci/devices/") + d.address + "/";
        put(base + "vendor", "0x1274\n");
        put(base + "device", std::string(d.device) + "\n");
        put(base + "class", "0x040100\n");
        put(base + "revision", "0x01\n");
        put(base + "subsystem_vendor", "0x0000\n");
        put(base + "subsystem_device", "0x0000\n");
        put(std::string("sys/bus/pci/drivers/snd") + d.device + "/bind", "");
        // The last part of the link's target names the driver, for the second device "snd0x0002",
        // and the module folder with the version has the same name.
        std::filesystem::create_directory_symlink(std::string("../../../bus/pci/drivers/snd") + d.device,
                                                  folder.Path() + "/" + base + "driver");
    }
    // Just the second device's module has a version, so "2.1.7" shows that name and version are
    // taken from the same device.
    put("sys/module/snd0x0002/version", "2.1.7\n");
    // In pci.ids a vendor starts its line, and its devices follow on lines that begin with a tab.
    put("usr/share/misc/pci.ids", "1274  Ensoniq\n\t0001  Gameport Joystick\n\t0002  AudioPCI 97\n");
    PlatformSetHardwareRoot(folder.Path().c_str());
    EXPECT_EQ(Parameter(u"SNDCARD"), u"AudioPCI 97");
    EXPECT_EQ(Parameter(u"SNDCARDVERS"), u"2.1.7");
    EXPECT_EQ(Parameter(u"VIDCARDVERS"), u"Unknown") << "no display device";
    // The root is set for the process and points into a folder that goes away with this test, so
    // it is put back.
    PlatformSetHardwareRoot(nullptr);
}

}  // namespace

}  // namespace sys_info_test
