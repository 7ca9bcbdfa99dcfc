#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include "utilities/attributebytes/AttributeBytes.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "utilities/ground/Exceptions.h"
#include "environment/Printer.h"
#include "utilities/registry/RegistryKey.h"
#include "environment/User.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"

namespace printer_test {

namespace {

using envtest::EnvironmentTest;

class PrinterTest : public EnvironmentTest {};

TEST_F(PrinterTest, OpensQueuesAndReadsTheirRecords) {
    Printer office(CZString(u"Office"), false);
    ASSERT_TRUE(office.IsValidHandle());
    CZString text;
    EXPECT_TRUE(office.GetPrinterName(text));
    EXPECT_EQ(text, CZString(u"Office"));
    EXPECT_TRUE(office.GetPrintDriverName(text));
    EXPECT_EQ(text, CZString(u"Zelor Universal"));
    EXPECT_TRUE(office.GetServerName(text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(office.IsRemotePrinterConnection());
    EXPECT_TRUE(office.IsUsingWinPrintPrintProcessor(office.GetPrinterHandle(false)));
    EXPECT_FALSE(office.IsMSSeparatorPageSelected());
    EXPECT_TRUE(office.IsPrintProcessorInstalled(CZString(u"WINPRINT")));
    EXPECT_FALSE(office.IsPrintProcessorInstalled(CZString(u"NoSuchProcessor")));

    // A queue the machine does not have.
    EXPECT_THROW(Printer(CZString(u"Nowhere"), false), ExceptionPrinterFailure);
    Printer none;
    EXPECT_EQ(none.TryToCreateHandle(CZString(u"Nowhere"), nullptr), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(none.GetPrintDriverName(CZString(u"Nowhere"), text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(none.GetPrinterInfo(2), nullptr);
    // All access is refused to an ordinary user; the greatest allowed is default access.
    EXPECT_THROW(none.CreateAllAccessHandle(CZString(u"Office")), ExceptionPrinterFailure);
    EXPECT_TRUE(Printer::IsValidHandle(none.CreateGreatestAccessHandleAllowed(CZString(u"Office"))));
    // A second handle on the queue of another one, not on the object's own.
    Printer second;
    EXPECT_TRUE(Printer::IsValidHandle(second.CreateHandle(office.GetPrinterHandle(false), nullptr)));
    EXPECT_THROW(none.CreateHandle(none.GetPrinterHandle(false), nullptr), ExceptionPrinterFailure);

    ByteBuffer locals;
    EXPECT_EQ(Printer::EnumLocalPrinters(locals), 9u);
    DWORD count = 0;
    EXPECT_FALSE(Printer::EnumeratePrinters(PRINTER_ENUM_LOCAL, 2, locals, nullptr));
    EXPECT_TRUE(Printer::EnumeratePrinters(PRINTER_ENUM_LOCAL, 4, locals, &count));
    EXPECT_EQ(count, 9u);
    EXPECT_TRUE(Printer::IsHiddenGuidPrinter(CZString(u"\\\\CSR|{1234}")));
    EXPECT_FALSE(Printer::IsHiddenGuidPrinter(CZString(u"\\\\server\\queue")));
}

TEST_F(PrinterTest, PrintProcessorsAndConnections) {
    envtest::BecomeAdministrator();
    Printer office(CZString(u"Office"), true);
    EXPECT_FALSE(office.IsUsingZelorNextGenPrintProcessor(office.GetPrinterHandle(false)));
    ASSERT_TRUE(office.SetPrintProcessorName(CZString(u"ZelorV5Print")));
    EXPECT_TRUE(office.IsUsingZelorNextGenPrintProcessor(office.GetPrinterHandle(false)));
    EXPECT_FALSE(office.IsUsingWinPrintPrintProcessor(office.GetPrinterHandle(false)));

    Printer connection(CZString(u"\\\\PRINTSRV\\Lobby"), false);
    EXPECT_TRUE(connection.IsRemotePrinterConnection());
    CZString server;
    EXPECT_TRUE(connection.GetServerName(server));
    EXPECT_EQ(server, CZString(u"\\\\PRINTSRV"));
    // Only a local queue takes another print processor.
    EXPECT_FALSE(connection.SetPrintProcessorName(CZString(u"winprint")));
}

TEST_F(PrinterTest, LevelFiveComesFromLevelTwoWhenTheSpoolerRefusesIt) {
    Printer office(CZString(u"Office"), false);
    PlatformSpoolRefuseLevel(5, TRUE);
    const PRINTER_INFO_5W* record = reinterpret_cast<const PRINTER_INFO_5W*>(office.GetPrinterInfo(5));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(CZString(record->pPrinterName), CZString(u"Office"));
    EXPECT_EQ(CZString(record->pPortName), CZString(u"IP_10.0.0.5"));
    EXPECT_NE(record->Attributes & PRINTER_ATTRIBUTE_LOCAL, 0u);
    EXPECT_EQ(record->DeviceNotSelectedTimeout, 0u);
}

TEST_F(PrinterTest, IdentityValuesFollowTheirRules) {
    Printer office(CZString(u"Office"), false);
    EXPECT_EQ(office.GetPrinterProductUniqueIdFromIniFile(), CZString(u"A1B"));
    EXPECT_EQ(office.GetPrinterModelIdFromIniFile(), CZString(u"OBYC"));
    EXPECT_EQ(office.GetPrinterModelVersion(), 3u);
    // Five characters, "0", and a version that is no number.
    Printer lobby(CZString(u"Lobby"), false);
    EXPECT_TRUE(lobby.GetPrinterProductUniqueIdFromIniFile().IsEmpty());
    EXPECT_TRUE(lobby.GetPrinterModelIdFromIniFile().IsEmpty());
    EXPECT_EQ(lobby.GetPrinterModelVersion(), 1u);

    envtest::BecomeAdministrator();
    Printer admin(CZString(u"Lobby"), true);
    const struct {
        const WCHAR* value;
        bool valid;
    } uniqueIds[] = {{u"AB", false}, {u"ABC", true}, {u"ABCD", true}, {u"", false}};
    for (const auto& c : uniqueIds) {
        ASSERT_TRUE(admin.SetPrinterDataString(CZString(u"zProdUID"), CZString(c.value)));
        EXPECT_EQ(admin.GetPrinterProductUniqueIdFromIniFile(), c.valid ? CZString(c.value) : CZString());
    }
    admin.SetPrinterDataString(CZString(u"zModelId"), CZString(u"X"));
    EXPECT_TRUE(admin.GetPrinterModelIdFromIniFile().IsEmpty());
    admin.SetPrinterDataString(CZString(u"zModelVersion"), CZString(u"0"));
    EXPECT_EQ(admin.GetPrinterModelVersion(), 1u);
}

TEST_F(PrinterTest, PrinterDataAndItsCrcProtectedForm) {
    envtest::BecomeAdministrator();
    Printer office(CZString(u"Office"), true);
    const BYTE payload[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(office.SetPrinterDataExW(CZString(u"Zelor\\Sub"), CZString(u"Blob"), REG_BINARY, payload, 5));
    const BYTE* read = office.GetPrinterDataExW(CZString(u"Zelor\\Sub"), CZString(u"Blob"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ByteBuffer(read, office.GetPrinterDataSize()), ByteBuffer(payload, 5));
    EXPECT_EQ(office.GetPrinterDataType(), static_cast<DWORD>(REG_BINARY));
    std::vector<CZString> names;
    EXPECT_TRUE(office.EnumPrinterKeyW(CZString(u"Zelor"), names));
    EXPECT_EQ(names, std::vector<CZString>{u"Sub"});
    EXPECT_TRUE(office.EnumPrinterDataExW(CZString(u"Zelor\\Sub"), names));
    EXPECT_EQ(names, std::vector<CZString>{u"Blob"});

    // Missing and zero-length values read as none.
    EXPECT_EQ(office.GetPrinterDataW(CZString(u"Missing")), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ASSERT_TRUE(office.SetPrinterDataW(CZString(u"Empty"), REG_BINARY, nullptr, 0));
    EXPECT_EQ(office.GetPrinterDataW(CZString(u"Empty")), nullptr);
    EXPECT_TRUE(office.GetPrinterDataString(CZString(u"PrinterDriverData"), CZString(u"Missing")).IsEmpty());
    EXPECT_EQ(office.GetPrinterDataString(CZString(u"PrinterDriverData"), CZString(u"zModelId")), CZString(u"OBYC"));

    ASSERT_TRUE(office.SetCrc32PrinterData(CZString(u"Guarded"), REG_BINARY, payload, 5));
    ASSERT_NE(office.GetCrc32PrinterData(CZString(u"Guarded")), nullptr);
    EXPECT_EQ(ByteBuffer(office.GetCrc32PrinterDataPtr(), office.GetCrc32PrinterDataSize()), ByteBuffer(payload, 5));
    // A payload changed after writing.
    ByteBuffer stored;
    ASSERT_TRUE(office.GetPrinterDataW(CZString(u"Guarded"), stored));
    stored[6] ^= 0xFF;
    office.SetPrinterDataW(CZString(u"Guarded"), REG_BINARY, stored.data(), static_cast<DWORD>(stored.size()));
    EXPECT_EQ(office.GetCrc32PrinterData(CZString(u"Guarded")), nullptr);
    EXPECT_EQ(office.GetPrinterDataSize(), 0u);

    EXPECT_TRUE(office.DeletePrinterDataExW(CZString(u"Zelor\\Sub"), CZString(u"Blob")));
    EXPECT_EQ(office.GetPrinterDataExW(CZString(u"Zelor\\Sub"), CZString(u"Blob")), nullptr);
    // An ordinary user's handle may read but not write.
    Printer user(CZString(u"Office"), false);
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    Printer alice(CZString(u"Office"), false);
    EXPECT_FALSE(alice.SetPrinterDataW(CZString(u"Other"), REG_BINARY, payload, 5));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(PrinterTest, DefaultDeviceModes) {
    DEVMODEW publicPart = {};
    publicPart.dmSize = sizeof(DEVMODEW);
    publicPart.dmDriverExtra = 4;
    publicPart.dmSpecVersion = DM_SPECVERSION;
    PlatformSpoolSetDriverDevMode(publicPart, {9, 8, 7, 6});
    Printer office(CZString(u"Office"), false);
    ByteBuffer system = Printer::GetRawSystemDefaultDevmode(office.GetPrinterHandle(false));
    ASSERT_EQ(system.size(), sizeof(DEVMODEW) + 4);
    EXPECT_EQ(system[sizeof(DEVMODEW)], 9);
    // No default of the user's own: the queue's.
    EXPECT_EQ(Printer::GetRawUserDefaultDevmode(office.GetPrinterHandle(false)), system);
    EXPECT_THROW(Printer::GetRawSystemDefaultDevmode(INVALID_HANDLE_VALUE), ExceptionPrinterFailure);
}

TEST_F(PrinterTest, DeviceModeCachesOfTheUser) {
    Printer office(CZString(u"Office"), false);
    const CZString mergedDms = User::GetUserBasePathFromRegistry(true) + u"Office\\MergedDms";
    // No "1stLevel" key yet: success, with the time stamp.
    EXPECT_TRUE(office.ClearDevmode1stLevelCache());
    RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), mergedDms + u"\\1stLevel\\Deep", KEY_ALL_ACCESS,
                                   false);
    RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), mergedDms + u"\\2ndLevel", KEY_ALL_ACCESS,
                                   false);
    EXPECT_TRUE(office.ClearDevmodeMergeCache());
    RegistryKey key = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), mergedDms, KEY_READ, false);
    std::vector<CZString> names;
    key.EnumKeyNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(key.DoesValueExist(u"1stLevelLastTimeCleared"));
}

TEST_F(PrinterTest, TestPrinterHandleDescribesAForeignDriver) {
    Printer office(CZString(u"Office"), false);
    CZString details;
    EXPECT_FALSE(Printer::TestPrinterHandle(office.GetPrinterHandle(false), details));
    EXPECT_EQ(details, CZString(u"Details: The handle reports the printer name=Office, driver name=Zelor Universal, "
                                u"product UID from PrinterDriverData=A1B"));
    EXPECT_FALSE(Printer::TestPrinterHandle(INVALID_HANDLE_VALUE, details));
}

TEST_F(PrinterTest, AddedQueuesGetUniqueNames) {
    envtest::BecomeAdministrator();
    Printer first;
    ASSERT_TRUE(first.AddLocalPrinter(CZString(u"Office"), CZString(u"Zelor Universal"), CZString(u"LPT1:"), true,
                                      false));
    CZString name;
    first.GetPrinterName(name);
    EXPECT_EQ(name, CZString(u"Office-2"));
    Printer second;
    ASSERT_TRUE(second.AddLocalPrinter(CZString(u"Office"), CZString(u"Zelor Universal"), CZString(u"LPT1:"), false,
                                       true));
    second.GetPrinterName(name);
    EXPECT_EQ(name, CZString(u"Office-3"));
    const PRINTER_INFO_2W* record = reinterpret_cast<const PRINTER_INFO_2W*>(second.GetPrinterInfo(2));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Attributes, PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST | PRINTER_ATTRIBUTE_SHARED);
    EXPECT_EQ(CZString(record->pShareName), CZString(u"Office-3"));
    WCHAR defaultPrinter[64] = {};
    DWORD size = 64;
    ASSERT_TRUE(GetDefaultPrinterW(defaultPrinter, &size));
    EXPECT_EQ(CZString(defaultPrinter), CZString(u"Office-2"));
    // An unknown driver adds nothing.
    Printer failed;
    EXPECT_FALSE(failed.AddLocalPrinter(CZString(u"New"), CZString(u"No Driver"), CZString(u"LPT1:"), false, false));
}

TEST_F(PrinterTest, AUsbQueueJoinsTheUsbPortOfItsDriver) {
    envtest::BecomeAdministrator();
    Printer added;
    ASSERT_TRUE(added.AddUSBPrinter(CZString(u"Desk"), CZString(u"Zelor"), CZString(u"C:\\drivers\\zelor.inf"),
                                    CZString(u"Zelor Universal"), CZString(u"zelorobyc"), false, false));
    const PRINTER_INFO_2W* record = reinterpret_cast<const PRINTER_INFO_2W*>(added.GetPrinterInfo(2));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(CZString(record->pPrinterName), CZString(u"Desk-2"));
    EXPECT_EQ(CZString(record->pPortName), CZString(u"USB001"));
    // Another driver must come from its INF, which is not there.
    Printer other;
    EXPECT_FALSE(other.AddUSBPrinter(CZString(u"Desk"), CZString(u"Zelor"), CZString(u"C:\\drivers\\none.inf"),
                                     CZString(u"Zelor Other"), CZString(u"zelorobyc"), false, false));
    // No USB queue of the driver: plug and play is not available here.
    EXPECT_FALSE(other.AddUSBPrinter(CZString(u"Desk"), CZString(u"Acme"), CZString(u"C:\\drivers\\acme.inf"),
                                     CZString(u"Acme"), CZString(u"acme"), false, false));
}

TEST_F(PrinterTest, SharingPublishingAndTestPages) {
    envtest::BecomeAdministrator();
    Printer office;
    CZString share;
    ASSERT_TRUE(office.SharePrinter(CZString(u"Office"), share));
    EXPECT_EQ(share, CZString(u"Office"));
    CZString shareName;
    office.GetShareName(shareName);
    EXPECT_EQ(shareName, CZString(u"Office"));
    EXPECT_TRUE(office.RepublishInformation());
    EXPECT_TRUE(office.PrintTestPage());
    EXPECT_FALSE(office.SharePrinter(CZString(u"  "), share));

    // Neither spooler nor administrator: no republishing.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    EXPECT_FALSE(office.RepublishInformation(CZString(u"Office")));
    PlatformSetHostContext(PlatformHostContext::Spooler);
    ASSERT_TRUE(PlatformSetProcessIdentity(u"SYSTEM", nullptr, TRUE));
    EXPECT_TRUE(office.RepublishInformation(CZString(u"Office")));
}

// The cached port follows the queue when its port is changed elsewhere.
TEST_F(PrinterTest, ThePortCacheFollowsAChangedPort) {
    Printer office(CZString(u"Office"), false);
    CZString port;
    ASSERT_TRUE(office.GetPrinterPort(port));
    EXPECT_EQ(port, CZString(u"IP_10.0.0.5"));

    envtest::BecomeAdministrator();
    Printer other(CZString(u"Office"), true);
    PRINTER_INFO_2W* record = reinterpret_cast<PRINTER_INFO_2W*>(other.GetPrinterInfo(2));
    ASSERT_NE(record, nullptr);
    WCHAR newPort[] = u"LPT1:";
    record->pPortName = newPort;
    record->pDevMode = nullptr;
    ASSERT_TRUE(other.SetPrinterInfo(2, reinterpret_cast<LPBYTE>(record), 0));

    EXPECT_TRUE(office.GetPrinterPort(port));
    EXPECT_EQ(port, CZString(u"LPT1:"));
    EXPECT_FALSE(office.GetPrinterPort(INVALID_HANDLE_VALUE, port));
}

TEST_F(PrinterTest, AddressesByPortKind) {
    // The Zelor mobile port's address is readable by an ordinary user.
    envtest::BecomeAdministrator();
    RegistryKey::CreateRegistryKey(RegistryKey(HKEY_LOCAL_MACHINE, false),
                                   CZString(u"Software\\Zelor\\MobilePort\\Ports\\MOBILE_1"), KEY_ALL_ACCESS, false)
        .SetStringValue(u"Address", u"mobile.example");
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));

    const struct {
        const WCHAR* queue;
        bool found;
        const WCHAR* address;
        const WCHAR* monitor;
    } cases[] = {
        {u"Office", true, u"10.0.0.5", u"Standard TCP/IP Port"},
        {u"Six", true, u"fe80::1", u"Standard TCP/IP Port"},
        {u"Web", true, u"printhost.example", u"Internet Port"},
        {u"WebFolder", false, u"", u"Internet Port"},
        {u"Mobile", true, u"mobile.example", u"Zelor Mobile Port"},
        {u"Novell", true, u"novell.example", u"iPrint Server Port"},
        {u"Lobby", false, u"", u"Local Port"},
        // A connection asks the server's port monitor.
        {u"\\\\PRINTSRV\\Lobby", true, u"lobby.example", u"Standard TCP/IP Port"},
        // A WSD port names only its device.
        {u"Hall", false, u"", u"WSD Port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kqtest::N(c.queue));
        Printer queue(CZString(c.queue), false);
        CZString address, monitor;
        EXPECT_EQ(queue.GetPrinterIPOrHostFromPort(queue.GetPrinterHandle(false), address, monitor), c.found);
        EXPECT_EQ(address, CZString(c.address));
        EXPECT_EQ(monitor, CZString(c.monitor));
    }
}

TEST_F(PrinterTest, TheBidiSettingDecidesWhereTheAddressComesFrom) {
    auto listWith = [](LONG mode, const WCHAR* entered) {
        AttributeBytesIndexedList list;
        list.SetAttributeBytes(AttributeBytesFeatureId(256), AttributeBytesOptionValue(AttributeBytesValueId(mode)));
        list.SetAttributeBytes(AttributeBytesFeatureId(257), AttributeBytesStringValue(CZString(entered)));
        return list;
    };
    Printer office(CZString(u"Office"), false);
    CZString address(u"unchanged");
    AttributeBytesIndexedList off = listWith(7751, u"1.2.3.4");
    EXPECT_FALSE(office.GetCurrentPrinterIPOrHost(address, &off));
    AttributeBytesIndexedList manual = listWith(7752, u"");
    EXPECT_TRUE(office.GetCurrentPrinterIPOrHost(address, &manual));
    EXPECT_TRUE(address.IsEmpty());
    AttributeBytesIndexedList automatic = listWith(7750, u"1.2.3.4");
    EXPECT_TRUE(office.GetCurrentPrinterIPOrHost(address, &automatic));
    EXPECT_EQ(address, CZString(u"10.0.0.5"));
    // The queue's own device settings (none stored): the port.
    EXPECT_TRUE(office.GetCurrentPrinterIPOrHost(address, nullptr));
    EXPECT_EQ(address, CZString(u"10.0.0.5"));
    Printer lobby(CZString(u"Lobby"), false);
    EXPECT_FALSE(lobby.GetCurrentPrinterIPOrHost(address, &automatic));
}

}  // namespace

}  // namespace printer_test
