/*
 * Writes short configuration texts into the installer's folder, loads them into a data module and
 * compares the fields with what the texts should give. Most tests run over a table in which a null
 * text means that the element is left out, which can load differently from an empty or zero one.
 * What a load yields also depends on machine state: marker files, the reported Windows version and
 * the printer queues. The tests therefore set that state before Load, and rows that use markers
 * first delete the ones an earlier row may have left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "platform/spooler/WinSpool.h"
#include "platform/files/WinVersion.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/SeededMachine.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace installer_configuration_test {

namespace {

using kqtest::InstallerFolder;
using kqtest::N;

// The keys go in as raw markup, so they must be well-formed themselves. An empty argument still
// writes the section, which is not the same as having none.
std::string Admin(const std::string& keys) { return "<AdminSection>" + keys + "</AdminSection>"; }

// Seeds the machine from a text file and can make its Office queue the default. The assertions
// need a void function and leave only this helper when they fail, so the calling test runs on.
void SeedOfficeQueue(bool asDefault) {
    kqtest::PutFile(u"C:\\seed.txt", kqtest::SeededMachineText());
    ASSERT_TRUE(PlatformSeedMachine(u"C:\\seed.txt"));
    if (asDefault) {
        ASSERT_TRUE(SetDefaultPrinterW(u"Office"));
    }
}

TEST(InstallerConfigurationTest, KeysPresentAndMissing) {
    InstallerFolder folder;
    folder.Configuration(Admin(""));
    auto defaults = folder.Load();
    EXPECT_EQ(defaults->printTestPage, 2);
    EXPECT_EQ(defaults->sharePrinter, 2);
    EXPECT_EQ(defaults->installSorvane, 2);
    EXPECT_EQ(defaults->installScreen, 2);
    EXPECT_EQ(defaults->webDownloadMode, 2);
    EXPECT_EQ(defaults->communityName.Compare(u"public"), 0);
    EXPECT_EQ(defaults->gatewayAndSubnet.Compare(u" / "), 0) << "formed from empty texts too";
    EXPECT_FALSE(defaults->snmpDiscovery);

    folder.Configuration(Admin(
        "<EULAFormat>1</EULAFormat><PrintNETSearch>1</PrintNETSearch><ScanUSBInstall>1</ScanUSBInstall>"
        "<SNMP>yes</SNMP><QorDLP> 1</QorDLP><WalkupInstall>1</WalkupInstall><WalkupHTMLFile>w.htm</WalkupHTMLFile>"
        "<BidiSetting>2</BidiSetting><ProductBanner>1</ProductBanner><InstallScreen>0</InstallScreen>"
        "<DisableOrvisk>2</DisableOrvisk><PortValue>9100</PortValue><Gateway>10.0.0.1</Gateway>"
        "<SubnetMask>255.255.255.0</SubnetMask><CommunityName>private</CommunityName>"
        "<SetContactLocation><ContactLocationBehavior>1</ContactLocationBehavior>"
        "<DeviceContactSNMPOID>1.3.6.1.2.1.1.4.0</DeviceContactSNMPOID>"
        "<DeviceLocationSNMPOID>1.3.6.1.2.1.1.6.0</DeviceLocationSNMPOID>"
        "<DefaultDeviceContact>Ann</DefaultDeviceContact><SupportedFields>3</SupportedFields></SetContactLocation>"
        "<PrintTestPage>4</PrintTestPage><SharePrinter>5</SharePrinter>"
        "<Registration><Enabled>1</Enabled><SerialSNMPOID>1.2.3</SerialSNMPOID></Registration>"));
    auto read = folder.Load();
    EXPECT_EQ(read->eulaFormat, 1);
    EXPECT_TRUE(read->printNetSearch);
    EXPECT_TRUE(read->scanUsbInstall);
    EXPECT_FALSE(read->snmpDiscovery) << "yes reads false";
    EXPECT_TRUE(read->qorDiscovery) << "' 1' reads true";
    EXPECT_EQ(read->walkupHtmlFile.Compare(u"w.htm"), 0);
    EXPECT_EQ(read->bidiSetting, 2);
    EXPECT_EQ(read->brand, 1);
    EXPECT_EQ(read->pageResources.brand, 1);
    // The page resources point at an icon inside the module itself, so the pointer is good only
    // while this module lives at this address.
    EXPECT_EQ(read->pageResources.largeIcon, &read->installerIcon);
    EXPECT_EQ(read->installScreen, 2) << "0 keeps 2";
    EXPECT_EQ(read->disableOrvisk, 2);
    EXPECT_EQ(read->portValue.Compare(u"9100"), 0);
    EXPECT_EQ(read->gatewayAndSubnet.Compare(u"10.0.0.1 / 255.255.255.0"), 0);
    EXPECT_EQ(read->communityName.Compare(u"private"), 0);
    EXPECT_EQ(read->contactLocationBehavior, 1);
    EXPECT_EQ(read->defaultDeviceContact.Compare(u"Ann"), 0);
    EXPECT_EQ(read->supportedContactFields, 3);
    EXPECT_EQ(read->printTestPage, 4);
    EXPECT_EQ(read->sharePrinter, 5);
    EXPECT_TRUE(read->registrationEnabled);
    EXPECT_EQ(read->serialSnmpOid.Compare(u"1.2.3"), 0);

    // The block asks for behaviour 1 but names the contact's object id without the location's. The
    // load then falls back to behaviour 0 and drops the default contact as well, although "Ann" is
    // given; with both ids, as above, the two values are kept.
    folder.Configuration(Admin("<SetContactLocation><ContactLocationBehavior>1</ContactLocationBehavior>"
                               "<DeviceContactSNMPOID>1.3</DeviceContactSNMPOID>"
                               "<DefaultDeviceContact>Ann</DefaultDeviceContact></SetContactLocation>"));
    auto blankOid = folder.Load();
    EXPECT_EQ(blankOid->contactLocationBehavior, 0);
    EXPECT_TRUE(blankOid->defaultDeviceContact.IsEmpty());
}

TEST(InstallerConfigurationTest, SharePrinterZeroFollowsTheSystemKind) {
    InstallerFolder folder;
    folder.Configuration(Admin("<SharePrinter>0</SharePrinter>"));
    // A configured 0 is replaced during the load by a value for the kind of system: 1 on a server,
    // 6 on a workstation. The two calls differ only in the product type, and the version must be
    // set before Load, which resolves the value.
    PlatformSetWindowsVersion(6, 1, 7601, VER_NT_SERVER, nullptr, PROCESSOR_ARCHITECTURE_AMD64);
    EXPECT_EQ(folder.Load()->sharePrinter, 1);
    PlatformSetWindowsVersion(6, 1, 7601, VER_NT_WORKSTATION, nullptr, PROCESSOR_ARCHITECTURE_AMD64);
    EXPECT_EQ(folder.Load()->sharePrinter, 6);
}

TEST(InstallerConfigurationTest, WebDownloadModes) {
    // The mode decides three flags at once. Mode 5, for example, copies from the disc without the
    // web, mode 6 does the reverse and also turns the web install off, and 4 allows both sources.
    // Values outside the known modes, here 0 and 42, are stored as 7 and allow both too.
    const struct {
        const char* mode;  // null: the key missing
        bool downloadMarker;
        int stored;
        bool copyFromDisc;
        bool downloadFromWeb;
        bool webInstall;
    } cases[] = {
        {nullptr, false, 2, true, false, true}, {"1", false, 1, false, true, true}, {"3", false, 3, false, true, false},
        {"4", false, 4, true, true, true},      {"5", false, 5, true, false, true}, {"6", false, 6, false, true, false},
        {"0", false, 7, true, true, true},      {"42", false, 7, true, true, true},
        {"6", true, 1, false, true, true},  // "download.txt": WebDownload is not read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode != nullptr ? c.mode : "(missing)") + (c.downloadMarker ? " download.txt" : ""));
        InstallerFolder folder;
        // A marker left from another row would force mode 1 whatever the configuration says.
        DeleteFileW((kqtest::kInstallerFolder + u"\\download.txt").c_str());
        if (c.downloadMarker) folder.Put("download.txt");
        // The install switch is on in each row, so a false web install can come only from the
        // mode. A null mode writes no WebDownload element at all.
        folder.Configuration(Admin(std::string("<SmartVantraHDInstall>1</SmartVantraHDInstall>") +
                                   (c.mode != nullptr ? std::string("<WebDownload>") + c.mode + "</WebDownload>" : "")));
        auto module = folder.Load();
        EXPECT_EQ(module->webDownloadMode, c.stored);
        EXPECT_EQ(module->copyFromDisc, c.copyFromDisc);
        EXPECT_EQ(module->downloadFromWeb, c.downloadFromWeb);
        EXPECT_EQ(module->webInstallEnabled, c.webInstall);
    }
}

TEST(InstallerConfigurationTest, PrintAndScanDriverLists) {
    // The name of the running system is asked from the same class at run time, so the entries
    // match on whichever version the platform reports.
    const std::string running(N(OperatingSystem::GetOSEnumAsString(OperatingSystem::GetCurrentOS()).c_str()));
    const auto driver = [&](const char* name, bool isDefault, bool matches = true) {
        return std::string("<PrintDriver><OSList>") + (matches ? running : "Win2000") + "</OSList><Default>" +
               (isDefault ? "1" : "0") + "</Default><Name>" + name + "</Name></PrintDriver>";
    };
    // Names map to type numbers without regard to case: PostScript 0, PCL5 1, PCL6 2, GDI 3, XPS
    // 8. In the first row psonly.txt removes PCL6, the marked default, so the default moves to the
    // remaining type 0. In the fourth nothing is marked and the first available type, 3, becomes
    // the default. With no entry for this system the available list is empty, yet the default list
    // still holds 0.
    const struct {
        std::string drivers;
        const char* marker;
        std::vector<int> available;
        std::vector<int> defaults;
    } cases[] = {
        {driver("PCL6", true) + driver("PostScript", false), "psonly.txt", {0}, {0}},
        {driver("pcl6", true) + driver("xps", false), nullptr, {2, 8}, {2}},
        {driver("GDI", false, false) + driver("PCL5", true, false), nullptr, {}, {0}},  // no OS match
        {driver("GDI", false) + driver("PCL5", false), nullptr, {3, 1}, {3}},
        {driver("PCL5", true) + driver("PCL5", false) + driver("Other", true), nullptr, {1, 1}, {1, 1}},
        {driver("PostScript", true) + driver("PCL5", false), "pclonly.txt", {1}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drivers);
        InstallerFolder folder;
        // Both markers go, since either would filter the driver list of a row that expects none.
        for (const char* marker : {"psonly.txt", "pclonly.txt"}) DeleteFileW((kqtest::kInstallerFolder + u"\\" + kqtest::W(marker)).c_str());
        if (c.marker != nullptr) folder.Put(c.marker);
        folder.Configuration(Admin("<InstallType>1</InstallType><SupportedPrintDrivers>" + c.drivers +
                                   "</SupportedPrintDrivers>"));
        auto module = folder.Load();
        EXPECT_EQ(module->availableDriverTypes, c.available);
        EXPECT_EQ(module->defaultPrintDriverTypes, c.defaults);
    }
    InstallerFolder folder;
    folder.Configuration(Admin("<InstallType>2</InstallType><SupportedScanDrivers><ScanDriver><OSList>" + running +
                               "</OSList><Name>wia</Name></ScanDriver></SupportedScanDrivers>"));
    auto scanners = folder.Load();
    // The entry carries no Default element, and type 4 still becomes the scan default as the one
    // available type.
    EXPECT_EQ(scanners->availableDriverTypes, std::vector<int>{4});
    EXPECT_EQ(scanners->defaultScanDriverTypes, std::vector<int>{4});
    EXPECT_TRUE(scanners->defaultPrintDriverTypes.empty()) << "no printer list for scanners only";
}

TEST(InstallerConfigurationTest, TheDefaultPrinterSettingChosenAutomatically) {
    // An absent or zero setting is resolved while loading. With a default queue present, 0 gives 1
    // unless the SkipDefault list names a fitting manufacturer, which gives 6; "zelor" is listed
    // second and "ZELOR UNI" is in capitals, so the whole list is searched and case is ignored. An
    // explicit 5 is kept.
    const struct {
        const char* admin;  // null: no AdminSection
        bool queues;
        bool defaultQueue;
        int setAsDefault;
    } cases[] = {
        {nullptr, false, false, 3},  // first: the queues seeded below stay
        {nullptr, true, true, 1},
        {"<SetPrinterAsDefault>0</SetPrinterAsDefault><SkipDefault><Manufacturer>Acme</Manufacturer>"
         "<Manufacturer>zelor</Manufacturer></SkipDefault>", true, true, 6},
        {"<SetPrinterAsDefault>0</SetPrinterAsDefault><SkipDefault><Manufacturer>ZELOR UNI</Manufacturer>"
         "</SkipDefault>", true, true, 6},
        {"<SetPrinterAsDefault>0</SetPrinterAsDefault><SkipDefault><Manufacturer>Acme</Manufacturer></SkipDefault>",
         true, true, 1},
        {"", true, true, 2},
        {"<SetPrinterAsDefault>5</SetPrinterAsDefault>", true, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.admin != nullptr ? c.admin : "(no AdminSection)");
        InstallerFolder folder;
        // The queues must exist before Load, which looks for them when it picks the value.
        if (c.queues) SeedOfficeQueue(c.defaultQueue);
        // Null leaves the section out and gives 1, whereas an empty section without the key gives
        // 2.
        folder.Configuration(c.admin != nullptr ? Admin(c.admin) : "");
        EXPECT_EQ(folder.Load()->setAsDefault, c.setAsDefault);
    }
}

}  // namespace

}  // namespace installer_configuration_test
