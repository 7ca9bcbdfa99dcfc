// Print driver facts: files of the package, the capability word and its
// per-queue cache, printer-data values, installation phases and damaged
// driver records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "tests/kqutil/ProductCabinetWriter.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/support/SeededMachine.h"
#include "tests/support/TestSupport.h"
#include "platform/system/HostContext.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"
#include "platform/spooler/WinSpool.h"

namespace print_driver_test {

namespace {

using kqtest::N;
using kqtest::W;

const char kMachine[] =
    "[driver Zelor Universal]\n"
    "environment = Windows x64\n"
    "version = 3\n"
    "driver = unidrv.dll\n"
    "data = zOBYCxqd.gpd\n"
    "config = unidrvui.dll\n"
    "dependent = kqcore.dll, libkqutil.so, KQWFWU.DLL, zobyc.ini, zlgmmp01.dll\n"
    "[driver Zelor PS]\n"
    "environment = Windows x64\n"
    "version = 3\n"
    "driver = pscript5.dll\n"
    "data = zOBYCxqd.ppd\n"
    "config = ps5ui.dll\n"
    "dependent = kqcore.dll\n"
    "[driver Zelor XPS]\n"
    "environment = Windows x64\n"
    "version = 3\n"
    "driver = mxdwdrv.dll\n"
    "data = plainname\n"
    "config = unidrvui.dll\n"
    "[port IP_10.0.0.5]\n"
    "monitor = Standard TCP/IP Port\n"
    "[printer Office]\n"
    "driver = Zelor Universal\n"
    "port = IP_10.0.0.5\n"
    "data PrinterDriverData\\zColor = sz:Color\n"
    "data PrinterDriverData\\zPDL = sz:PCLXL\n"
    "data PrinterDriverData\\zResDll = sz:jZ\n"
    "data PrinterDriverData\\zCount = dword:7\n"
    "data PrinterDriverData\\zZero = dword:0\n"
    "data PrinterDriverData\\zText = sz:seven\n"
    "data PrinterDriverData\\zList = multi_sz:a||b\n"
    "[printer Mono]\n"
    "driver = Zelor Universal\n"
    "port = IP_10.0.0.5\n"
    "data PrinterDriverData\\zColor = sz:Monochrome\n"
    "data PrinterDriverData\\zInbox = sz:YES\n"
    "data PrinterDriverData\\zFreeCP = sz:yes\n"
    "data PrinterDriverData\\zPrintProc = sz:Yes\n"
    "[printer Both]\n"
    "driver = Zelor Universal\n"
    "port = IP_10.0.0.5\n"
    "data PrinterDriverData\\zColor = sz:monochrome and color\n"
    "[printer Poster]\n"
    "driver = Zelor PS\n"
    "port = IP_10.0.0.5\n"
    "data PrinterDriverData\\zResDll = sz:Q\n"
    "data DsDriver\\printLanguage = multi_sz:PostScript|PCLXL\n"
    "[printer Xps]\n"
    "driver = Zelor XPS\n"
    "port = IP_10.0.0.5\n";

const std::u16string kFolder = u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\x64\\3";

class PrintDriverTest : public testing::Test {
protected:
    void SetUp() override {
        PrintDriver::ClearCapabilityCacheForTesting();
        ASSERT_EQ(kqtest::SeedMachine(kMachine), "");
    }
    void TearDown() override {
        for (HANDLE handle : m_open) ClosePrinter(handle);
        PlatformSpoolResetTestState();
        PrintDriver::ClearCapabilityCacheForTesting();
    }
    HANDLE Open(const char* name) {
        std::u16string queue = W(name);
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
        HANDLE handle = nullptr;
        EXPECT_TRUE(OpenPrinterW(queue.data(), &handle, &defaults)) << name;
        m_open.push_back(handle);
        return handle;
    }
    static std::string InFolder(const char* file) { return N((kFolder + u"\\" + W(file)).c_str()); }
    static std::string Lowered(std::string text) {
        for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return text;
    }

    std::vector<HANDLE> m_open;
};

TEST_F(PrintDriverTest, PackageFilesOfTheQueue) {
    HANDLE office = Open("Office");
    struct Case {
        int type;
        std::string path;
    } const cases[] = {
        {PrintDriver::FT_DATA_FILE, InFolder("zOBYCxqd.gpd")},
        {PrintDriver::FT_PCL_RENDERER, InFolder("kqrpcl.dll")},
        {PrintDriver::FT_PS_RENDERER, InFolder("kqrps.dll")},
        {PrintDriver::FT_PCL_RENDERER_TOO, InFolder("kqrpcl.dll")},
        {PrintDriver::FT_UI_PLUGIN, InFolder("kqup.dll")},
        {PrintDriver::FT_JOB_TRACKER, InFolder("kqjobt.exe")},
        {PrintDriver::FT_WORKFLOW_UI, "kqwfwu.dll"},
        {PrintDriver::FT_INI_FILE, "zobyc.ini"},
        {PrintDriver::FT_CFG_FILE, ""},
        {PrintDriver::FT_BINARY_DATA_FILE, Lowered(InFolder("zobycxqd.bud"))},
        {PrintDriver::FT_PRODUCT_LIBRARY, InFolder("kq_OBYC.dll")},
        {PrintDriver::FT_PRODUCT_CAB, InFolder("kqOBYCQD.cab")},
        {PrintDriver::FT_TEXT_CAB, InFolder("kqftxt.cab")},
        {PrintDriver::FT_DTD_CAB, InFolder("kqDTDQD.cab")},
        {PrintDriver::FT_JAR_CAB, InFolder("kqJARQD.cab")},
        {PrintDriver::FT_STOCK_CLASS_PATH,
         ".;kqippstk.jar;kqippask.jar;kqippops.jar;kqippdat.jar;kqipputl.jar com.zelor.IppUtil.Client"},
        {PrintDriver::FT_CONFIG_FILE, InFolder("unidrvui.dll")},
        {40, InFolder("kqrpcl.dll")},
    };
    PrintDriver driver;
    for (const Case& c : cases) {
        EXPECT_EQ(N(driver.GetDriverFiles(office, static_cast<PrintDriver::FileType>(c.type), CZString())), c.path)
            << c.type;
    }
    const std::string lowered = Lowered(InFolder("zobycxqd.bpd"));
    HANDLE poster = Open("Poster");
    EXPECT_EQ(N(driver.GetDriverFiles(poster, PrintDriver::FT_BINARY_DATA_FILE, CZString())), lowered);
    EXPECT_TRUE(driver.GetDriverFiles(poster, PrintDriver::FT_TEXT_CAB, CZString()).IsEmpty());
    EXPECT_EQ(N(driver.GetDriverFiles(poster, PrintDriver::FT_PRODUCT_CAB, u"ABC")), InFolder("kqABCQD.cab"));
    EXPECT_EQ(N(driver.GetProductUniqueIdUsedInTheDriverFilenames(office)), "OBYC");
    EXPECT_TRUE(driver.GetProductUniqueIdUsedInTheDriverFilenames(Open("Xps")).IsEmpty());
    EXPECT_EQ(N(driver.GetDriverName(office)), "Zelor Universal");
    const std::vector<CZString> files = driver.GetDriverDependentFiles(office);
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(N(files[2]), "kqwfwu.dll");
    EXPECT_EQ(N(PrintDriver::GetZelorDriverDataFilePath()), N((kFolder + u"\\Zelor").c_str()));

    CZString name;
    FILETIME time{7, 7};
    EXPECT_FALSE(driver.GetProductDataCabFileNameAndFileTime(office, name, &time));
    EXPECT_EQ(N(name), "kqOBYCQD.cab");
    EXPECT_EQ(time.dwHighDateTime, 0u);
    std::string cabinet;
    ASSERT_TRUE(PlatformWindowsPathToLinux((kFolder + u"\\kqOBYCQD.cab").c_str(), cabinet));
    std::ofstream(cabinet) << "MSCF";
    EXPECT_TRUE(driver.GetProductDataCabFileNameAndFileTime(office, name, &time));
    EXPECT_NE(time.dwHighDateTime, 0u);
    EXPECT_FALSE(driver.GetProductDataCabFileNameAndFileTime(office, name, nullptr));
}

TEST_F(PrintDriverTest, CapabilityGroupsOfEachQueue) {
    struct Case {
        const char* queue;
        ULONGLONG base, pdl, colour, inbox, freeCP, printProcessor;
    } const cases[] = {
        {"Office", 0x1, 0x40, 0x800, 0x2000, 0x20000, 0x8000},
        {"Mono", 0x1, 0, 0x1000, 0x4000, 0x40000, 0x10000},
        {"Both", 0x1, 0, 0x800, 0x2000, 0x20000, 0x8000},
        {"Poster", 0x202, 0x200, 0, 0x2000, 0x20000, 0x8000},
        {"Xps", 0x428, 0, 0, 0x2000, 0x20000, 0x8000},
    };
    for (const Case& c : cases) {
        HANDLE printer = Open(c.queue);
        PrintDriver driver;
        EXPECT_EQ(driver.GetDriverCapability(printer, PrintDriver::kBaseDriverGroup), c.base & 0xF) << c.queue;
        EXPECT_EQ(driver.GetBaseDriverTypeFromDriverInfo2(printer), c.base) << c.queue;
        EXPECT_EQ(driver.GetDriverCapability(printer, PrintDriver::kPdlGroup), c.pdl | (c.base & 0x600)) << c.queue;
        EXPECT_EQ(driver.GetDriverCapability(printer, PrintDriver::kColorGroup), c.colour) << c.queue;
        EXPECT_EQ(driver.GetDriverCapability(printer, PrintDriver::kInboxGroup), c.inbox) << c.queue;
        EXPECT_EQ(driver.GetDriverCapability(printer, PrintDriver::kFreeCPGroup), c.freeCP) << c.queue;
        EXPECT_EQ(driver.GetPrintProcessorInstalledFromHandle(printer), c.printProcessor) << c.queue;
        PrintDriver fresh;
        // Masks that are no group answer only what is already known.
        EXPECT_EQ(fresh.GetDriverCapability(printer, PrintDriver::kPrintProcessorGroup), 0u) << c.queue;
    }
    PrintDriver fresh;
    EXPECT_EQ(fresh.GetDriverCapability(Open("Office"), 0x800), 0x800u);  // from the cache
    PrintDriver other;
    EXPECT_EQ(other.GetCapabilities(Open("Office")) & 0xFFFF, 0x2841u);
    EXPECT_THROW(other.GetDriverCapability(INVALID_HANDLE_VALUE, 0xF), ExceptionPrintDriverFailure);
}

TEST_F(PrintDriverTest, CachedCapabilitiesBelongToTheirQueue) {
    // Office and Mono share one driver but not their colour mode.
    PrintDriver first;
    HANDLE office = Open("Office");
    EXPECT_EQ(first.GetDriverCapability(office, PrintDriver::kColorGroup), 0x800u);
    PrintDriver second;
    EXPECT_EQ(second.GetDriverCapability(Open("Mono"), PrintDriver::kColorGroup), 0x1000u);
    EXPECT_EQ(second.GetDriverCapability(Open("Mono"), PrintDriver::kPdlGroup), 0u);
    // The queue's own answers are kept for the process.
    const BYTE mono[] = {'m', 0, 'o', 0, 'n', 0, 'o', 0, 'c', 0, 'h', 0, 'r', 0, 'o', 0, 'm', 0, 'e', 0, 0, 0};
    ASSERT_TRUE(Printer(office).SetPrinterDataW(u"zColor", REG_SZ, mono, sizeof(mono)));
    PrintDriver third;
    EXPECT_EQ(third.GetDriverCapability(office, PrintDriver::kColorGroup), 0x800u);
}

TEST_F(PrintDriverTest, PrinterDataValuesByType) {
    HANDLE office = Open("Office");
    PrintDriver driver;
    EXPECT_EQ(driver.GetDeviceFeatureValueDWORD(office, u"zCount"), 7u);
    EXPECT_EQ(driver.GetDeviceFeatureValueDWORD(office, u"zText"), 0u);
    EXPECT_EQ(driver.GetDeviceFeatureValueDWORD(u"Office", u"zCount"), 7u);
    EXPECT_TRUE(driver.GetDeviceFeatureValueBOOL(office, u"zMissing"));
    EXPECT_TRUE(driver.GetDeviceFeatureValueBOOL(office, u"zZero"));
    EXPECT_FALSE(driver.GetDeviceFeatureValueBOOL(office, u"zCount"));
    EXPECT_EQ(N(driver.GetDeviceFeatureValueString(office, u"zText")), "seven");
    EXPECT_TRUE(driver.GetDeviceFeatureValueString(office, u"zCount").IsEmpty());
    EXPECT_TRUE(driver.GetDeviceFeatureValueString(u"No Such Queue", u"zText").IsEmpty());
    const std::vector<CZString> list = driver.GetDeviceFeatureValueStrings(office, u"zList");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(N(list[0]), "a");
    EXPECT_EQ(N(list[1]), "b");
    EXPECT_TRUE(driver.GetDeviceFeatureValueStrings(office, u"zText").empty());
}

TEST_F(PrintDriverTest, InstallationPhasesAreStoredAndReadBack) {
    struct Case {
        const char* text;
        DWORD phase;
    } const cases[] = {
        {"Phase1Started", 2}, {"Phase1Done", 4}, {"PHASE2ADONE", 8}, {"Phase2BDone", 16},
        {"xphase2cdonex", 32}, {"yes", 32},     {"No", 1},           {"", 1},
        {"nothing known", 1}, {"done", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintDriver::InstallationStateFromText(W(c.text).c_str()), c.phase) << c.text;
    HANDLE office = Open("Office");
    PrintDriver driver;
    EXPECT_EQ(driver.GetInstallationStateFromHandle(office), 1u);
    for (DWORD phase : {2u, 4u, 8u, 16u, 32u, 99u}) {
        EXPECT_EQ(PrintDriver::SetInstallationState(office, phase), 0u);
        EXPECT_EQ(driver.GetInstallationStateFromHandle(office), phase == 99u ? 1u : phase) << phase;
    }
    EXPECT_EQ(N(driver.GetDeviceFeatureValueString(office, u"zInstallCompleted")), "No");
}

TEST_F(PrintDriverTest, DamagedDriverRecordIsUsedWithItsDoubtfulPartsCut) {
    HANDLE office = Open("Office");
    PrintDriver driver;
    PlatformSpoolFailNextCall("GetPrinterDriverW", ERROR_INVALID_DATA);
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(driver.GetDriverInfo(office, 3));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(N(info->pName), "??lor Universal");
    EXPECT_EQ(N(info->pDependentFiles), N((kFolder + u"\\kqcore.dl").c_str()));
    PlatformSpoolFailNextCall("GetPrinterDriverW", ERROR_ACCESS_DENIED);
    EXPECT_THROW(driver.GetDriverInfo(office, 3), ExceptionPrintDriverFailure);
    EXPECT_EQ(driver.GetDriverInfoPtr(), nullptr);
    EXPECT_THROW(driver.GetDriverInfo(nullptr, 3), ExceptionPrintDriverFailure);
    EXPECT_TRUE(driver.GetDriverName(INVALID_HANDLE_VALUE).IsEmpty());
}

TEST_F(PrintDriverTest, VersionLanguageAndUnsupportedOperations) {
    HANDLE office = Open("Office");
    PrintDriver driver;
    EXPECT_EQ(N(PrintDriver::GetDisplayableDriverVersion()), "5.167.12.0N 2010.09.17");
    EXPECT_EQ(N(driver.GetDisplayableDriverVersion(office)), "??.??.??.??");  // files carry no version here
    EXPECT_THROW(driver.GetDisplayableDriverVersion(INVALID_HANDLE_VALUE), ExceptionPrintDriverFailure);
    EXPECT_EQ(driver.GetDriverLanguage(office), 0);
    EXPECT_EQ(N(driver.GetDriverLanguageString(office)), "Unknown");
    EXPECT_THROW(PrintDriver::BackupDriverStore(office), ExceptionPrintDriverFailure);
    EXPECT_THROW(PrintDriver::RestoreDriverStore(u"Office"), ExceptionPrintDriverFailure);
    EXPECT_FALSE(driver.IsWcsSupported(Open("Mono")));
    PrintDriver colour;
    EXPECT_EQ(colour.IsWcsSupported(office), OperatingSystem::IsOsVersionVistaOrLater());
}

TEST_F(PrintDriverTest, TextCabinetOfTheQueueUnpacksIntoItsLanguageData) {
    HANDLE office = Open("Office");
    Printer queue(office);
    ASSERT_TRUE(queue.SetPrinterDataString(u"zResDll", u"JZ"));
    ASSERT_TRUE(queue.SetPrinterDataString(u"CurrentLanguage", u"fr"));
    std::string cabinet;
    ASSERT_TRUE(PlatformWindowsPathToLinux((kFolder + u"\\kqftxt.cab").c_str(), cabinet));
    std::ofstream(cabinet, std::ios::binary) << productcab::MakeCabinet(
        {{"V5.0\\fr\\kqftxt.txt", "100\tBonjour\n"}, {"V5.0\\en-us\\kqftxt.txt", "100\tHello\n"}});
    const CZString table = PrintDriver::GetZelorDriverDataFilePath() + u"\\Language Data\\V5.0\\fr\\kqftxt.txt";
    EXPECT_FALSE(SimpleFile::DoesFileExist(table));
    // The table is missing, so the queue's text cabinet is unpacked first.
    EXPECT_EQ(N(TextResourceLoader::GenerateTextDllFilePath(office)), N(table));
    EXPECT_TRUE(SimpleFile::DoesFileExist(table));
    EXPECT_TRUE(SimpleFile::DoesFileExist(PrintDriver::GetZelorDriverDataFilePath() +
                                          u"\\Language Data\\V5.0\\en-us\\kqftxt.txt"));
    TextResourceLoader::ResetForTesting();
}

TEST_F(PrintDriverTest, AddPrintDriverInstallsTheModelFromItsInf) {
    std::string folder;
    ASSERT_TRUE(PlatformWindowsPathToLinux(u"C:\\drivers\\pkg", folder));
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/zelor.inf") << "[Version]\nSignature=\"$Windows NT$\"\nClass=Printer\n"
                                            "[Manufacturer]\nZelor = Zelor, NTamd64\n"
                                            "[Zelor.NTamd64]\n\"Zelor Velora 4500\" = V4500, USBPRINT\\ZelorV4500\n"
                                            "[V4500]\nCopyFiles = Files\nDriverFile = unidrv.dll\n"
                                            "ConfigFile = unidrvui.dll\nDataFile = zOBYCxqd.gpd\n"
                                            "[Files]\nunidrv.dll\nunidrvui.dll\nzOBYCxqd.gpd\n";
    for (const char* file : {"unidrv.dll", "unidrvui.dll", "zOBYCxqd.gpd"}) std::ofstream(folder + "/" + file) << file;
    EXPECT_FALSE(PrintDriver::AddPrintDriver(u"zelor.inf", u"Zelor Velora 9999", u"C:\\drivers\\pkg"));
    EXPECT_FALSE(PrintDriver::AddPrintDriver(u"missing.inf", u"Zelor Velora 4500", u"C:\\drivers\\pkg"));
    ASSERT_TRUE(PrintDriver::AddPrintDriver(u"zelor.inf", u"Zelor Velora 4500", u"C:\\drivers\\pkg"));
    ByteBuffer drivers;
    DWORD count = 0;
    ASSERT_TRUE(PrintDriver::EnumeratePrinterDrivers(1, drivers, &count));
    bool found = false;
    for (DWORD i = 0; i < count; ++i) {
        found = found || CZString(reinterpret_cast<const DRIVER_INFO_1W*>(drivers.data())[i].pName) == u"Zelor Velora 4500";
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(PrintDriver::EnumeratePrinterDrivers(1, drivers, nullptr));
}

}  // namespace

}  // namespace print_driver_test
