// The device interface of a seeded queue: the connection check against
// snmpd playing a known and an unknown model decides the device state; a
// data model populated with it gets the device's features, defaults and
// rule rows; the stock library comes from a stand-in client on PATH, only
// for an address that is a host or a literal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include "datamodel/datamodeldll/DataModelManager.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "deviceinterface/DeviceInterface.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "tests/kqcoms/SnmpPeers.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "platform/MachineRoot.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"

namespace {

using DI = DeviceInterface;

// The known model is identified by the simulated printer's system object id.
const char kMap[] =
    "Model:Zelor Velora 4500, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
    "CBR_SUPPORT:0.89\r\nZCAP:OBYC\\zcap.xml\r\n";

FeatureIdWithContext Top(int feature) { return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature))); }

// Hands out the handle that the queue's product data already holds; the tests pass it on and do
// not close it.
HANDLE Printer(devsrctest::DeviceMachine& machine, const char* queue) {
    return machine.Product(queue).GetAssociatedPrinterHandle();
}

TEST(DeviceInterfaceTest, TheConnectionCheckDecidesTheDeviceState) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SimulatedPrinter known;
        kqtest::SimulatedPrinter unknown;
        // kMap lists only the id ending in 1.5, so this printer answers but matches no model.
        unknown.sysObjectId = ".1.3.6.1.4.1.32473.9.9";
        kqtest::SnmpAgent knownAgent, unknownAgent;
        ASSERT_TRUE(knownAgent.StartPrinter(folder.Path(), "known", "127.0.0.1", known)) << knownAgent.Error();
        ASSERT_TRUE(unknownAgent.StartPrinter(folder.Path(), "unknown", "127.0.0.2", unknown)) << unknownAgent.Error();
        devsrctest::DeviceMachine machine(kMap);
        ProductData& product = machine.Product("Office");
        const HANDLE printer = Printer(machine, "Office");

        DI device(u"Office", u"127.0.0.1", printer, DI::BIDI_REDUCED, 0, &product, nullptr, u"public", u"private");
        EXPECT_EQ(device.GetDeviceState(), DI::DEVICE_KNOWN);
        EXPECT_TRUE(device.IsValid());
        // The device's name is not the one in kMap, while the product data keeps the map's name.
        // Checking both shows that recognising the model does not replace either name with the
        // other.
        EXPECT_EQ(kqtest::N(device.GetModelName().c_str()), "Zelor Model 9");
        EXPECT_EQ(kqtest::N(product.GetModelName().c_str()), "Zelor Velora 4500");
        // This device was made with options 0. The devices in the loop below are made with
        // kOptionJobStatus, and there the same call returns -1 instead of throwing.
        EXPECT_THROW(device.DeleteActivePrintJob(u"12"), std::logic_error) << "the job-status source is not there";

        // The first two cases ask the device and end as DEVICE_UNKNOWN; the last two do not ask
        // and end as DEVICE_NOT_ASKED. The BIDI_NONE case uses the known printer's address, so the
        // flag alone keeps it from being recognised.
        const struct {
            const char* what;
            const char16_t* port;
            DI::_BidiFlag flag;
            int state;
        } cases[] = {
            {"unknown model", u"127.0.0.2", DI::BIDI_FULL, DI::DEVICE_UNKNOWN},
            {"no answer", u"127.0.0.3", DI::BIDI_FULL, DI::DEVICE_UNKNOWN},
            {"no bidirectional communication", u"127.0.0.1", DI::BIDI_NONE, DI::DEVICE_NOT_ASKED},
            {"no port", u"", DI::BIDI_FULL, DI::DEVICE_NOT_ASKED},
        };
        for (const auto& c : cases) {
            DI other(u"Office", c.port, printer, c.flag, DI::kOptionJobStatus, &product, nullptr, u"public", u"");
            EXPECT_EQ(other.GetDeviceState(), c.state) << c.what;
            EXPECT_FALSE(other.IsValid()) << c.what;
            EXPECT_EQ(other.DeleteActivePrintJob(u"12"), -1) << c.what;
            EXPECT_FALSE(other.DoesPrinterTrackJobs()) << c.what;
            // An empty name is expected just where no question was sent; the DEVICE_UNKNOWN cases
            // leave the name open.
            if (c.state == DI::DEVICE_NOT_ASKED) {
                EXPECT_TRUE(other.GetModelName().IsEmpty()) << c.what;
            }
        }
    });
}

// The device and manager are null until Populate runs, so a test calls it before using either. The
// address a test passes becomes the value of feature 257; the port given to the device stays
// 127.0.0.1.
class DeviceInterfaceModelTest : public ::testing::Test {
protected:
    // Populates a data model with the device interface of the Office queue
    // (no bidirectional communication) and a source declaring the device
    // address 257 with the given value.
    void Populate(const char16_t* address) {
        // With BIDI_NONE the device is not asked, so these tests need no SNMP agent.
        device.reset(new DI(u"Office", u"127.0.0.1", Printer(machine, "Office"), DI::BIDI_NONE, 0,
                            &machine.Product("Office"), nullptr, u"public", u""));
        addressSource.onIntegrate = [](SourceDataIntegratorInterfaces& integrators) {
            integrators.GetCapabilitiesIntegrator().AddSupportedFeatures(
                FeatureIdWithContext(), {FeatureId(static_cast<DataModelIds::tagFeatureEnum>(257))}, true);
        };
        // The hook is stored in addressSource and runs later, so it captures its own copy of the
        // text instead of the caller's pointer.
        const std::u16string value = address;
        addressSource.onUpdate = [value](FeatureServices& services) {
            services.GetStringFeature(Top(257)).SetValue(CZString(value.c_str()));
        };
        manager.reset(new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host,
                                           false, false));
        std::vector<DataSource*> sources = {&addressSource, device.get()};
        // Both hooks have to be set by now, because the sources are called during population.
        manager->PopulateFromSourceData(sources, true);
    }
    void TearDown() override {
        // The manager goes first: it was given a raw pointer to the device, which must stay valid
        // until the manager is destroyed.
        manager.reset();
        device.reset();
    }

    // Declaration order matters here: strings is built on facts, addressSource writes to log, and
    // the manager uses strings and host. Members are destroyed in reverse, so each user goes
    // before what it refers to.
    devsrctest::DeviceMachine machine{kMap};
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    kqcoretest::RecordingApplicationServices host;
    std::vector<std::string> log;
    kqcoretest::LoggingSource addressSource{"address", log};
    std::unique_ptr<DI> device;
    std::unique_ptr<DataModelManager> manager;
};

TEST_F(DeviceInterfaceModelTest, IntegrationDeclaresTheDeviceFeaturesDefaultsAndRows) {
    // The recorder has to exist before Populate, since the rows are handed over during
    // integration.
    kqrules::RecordingTrace trace;
    Populate(u"127.0.0.1");
    auto option = [&](int feature) { return manager->GetOptionFeature(Top(feature)).GetValue().GetValueEnum(); };
    EXPECT_EQ(option(487), 8626) << "admin override defaults disabled";
    EXPECT_EQ(option(607), 8725) << "the company without a known company";
    EXPECT_EQ(option(421), 8200) << "never connected: stays none";
    EXPECT_EQ(option(750), 9680);
    // Each output variable here starts with something other than the expected result ("x", true,
    // or empty for the uid), so a GetValue that left it untouched would fail the check.
    CZString location(u"x");
    manager->GetStringFeature(Top(488)).GetValue(location);
    EXPECT_TRUE(location.IsEmpty());
    bool separator = true;
    manager->GetBooleanFeature(Top(490)).GetValue(separator);
    EXPECT_FALSE(separator) << "no separator page file";
    bool changeOnDoc = true;
    manager->GetBooleanFeature(Top(776)).GetValue(changeOnDoc);
    EXPECT_FALSE(changeOnDoc) << "the universal product allows no colour change in a document";
    CZString uid;
    manager->GetStringFeature(Top(543)).GetValue(uid);
    // The same text as FAMPATH in kMap.
    EXPECT_EQ(kqtest::N(uid.c_str()), "OBYC");

    // Compares whole rows anywhere in the trace. The loop below therefore requires these rows to
    // be present, but neither their order nor the absence of others.
    auto has = [&](const std::string& row) {
        return std::find(trace.rows.begin(), trace.rows.end(), row) != trace.rows.end();
    };
    for (const char* row : {"IntegrateSourceDataCommon 24", "IntegrateSourceDataCommon 25",
                            "IntegrateSourceDataCommon 26", "IntegrateSourceDataCommon 23",
                            "AddUniversalConstraints 1", "AddCollationFeatureSyncConstraints 1"})
        EXPECT_TRUE(has(row)) << row;
}

// A stand-in for the client: writes its arguments and the given body to the
// file its last argument names.
void WriteClient(const std::string& bin, const std::string& body) {
    std::filesystem::create_directories(bin);
    // Named java so that a search of PATH finds it.
    const std::string script = bin + "/java";
    // The script turns its last argument into a path below the machine root: C:\stock\library.zcp
    // becomes drive_c/stock/library.zcp there. The file "called" in bin receives the arguments,
    // and its existence is how the tests tell that the client ran. The body serves as a printf
    // format inside single quotes, so a literal percent sign has to be written as %%.
    std::ofstream(script) << "#!/bin/sh\n"
                             "for a in \"$@\"; do last=\"$a\"; done\n"
                             "echo \"$@\" > \"" + bin + "/called\"\n"
                             "out=$(printf '%s' \"$last\" | sed -e 's|^C:|" + PlatformMachineRoot() +
                                 "/drive_c|' -e 's|\\\\|/|g')\n"
                             "mkdir -p \"$(dirname \"$out\")\"\n"
                             "printf '" + body + "' > \"$out\"\n";
    // A newly created file is not executable, so without this the script could not be started. The
    // temporary stream above is already closed, so the content is complete.
    chmod(script.c_str(), 0755);
}

// Creates the key without any values, and it stays after the handle is closed. A failing ASSERT_EQ
// returns from this helper only; the calling test goes on.
void RegisterJava(const char16_t* key) {
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(made);
}

// RegisterJava is deliberately not called, so a java on PATH alone must not be enough to start the
// client.
TEST_F(DeviceInterfaceModelTest, WithoutAJavaRuntimeNoClientStartsAndTheOldFileIsGone) {
    const std::string bin = PlatformMachineRoot() + "/bin";
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "")).c_str(), 1);
    std::filesystem::create_directories(PlatformMachineRoot() + "/drive_c/stock");
    const std::string targetFile = PlatformMachineRoot() + "/drive_c/stock/library.zcp";
    // Seeds an earlier download. The call has to fail and still remove it, so that old content
    // cannot pass for a new result.
    std::ofstream(targetFile) << "old";
    Populate(u"printer-7.example");
    WriteClient(bin, "LIBRARY");
    EXPECT_FALSE(device->GetStockLibraryDataFromDevice(CZString(u"C:\\stock\\library.zcp")));
    EXPECT_FALSE(std::filesystem::exists(bin + "/called"));
    EXPECT_FALSE(std::filesystem::exists(targetFile));
}

TEST_F(DeviceInterfaceModelTest, AnAddressThatIsNoHostStartsNoClient) {
    const std::string bin = PlatformMachineRoot() + "/bin";
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "")).c_str(), 1);
    // With the key present, unlike in the test above, the address is what remains to stop the
    // client.
    RegisterJava(u"SOFTWARE\\JavaSoft\\Java Runtime Environment");
    WriteClient(bin, "LIBRARY");
    // A host name followed by a space and quotes. The table below rejects both characters on their
    // own, in "a b" and in host"x.
    Populate(u"host -o \"C:\\evil.zcp\"");
    EXPECT_FALSE(device->GetStockLibraryDataFromDevice(CZString(u"C:\\library.zcp")));
    EXPECT_FALSE(std::filesystem::exists(bin + "/called"));
}

// IsAcceptableDeviceAddress is static, so no device or data model is needed. Accepted forms
// include IPv6 with a zone or in brackets and names with an underscore. Rejected ones include an
// empty label (a..b), a leading hyphen, and 2001:db8::g, where g is not a hexadecimal digit and a
// colon does not fit a host name.
TEST(DeviceInterfaceAddressTest, HostsAndLiteralsOnly) {
    const struct {
        const char16_t* address;
        bool accepted;
    } cases[] = {
        {u"192.168.1.20", true},  {u"printer-7.example", true}, {u"fe80::1%eth0", true},
        {u"[2001:db8::5]", true}, {u"PRN_01", true},            {u"", false},
        {u"256.1.1.1", true},  // a name of digits and dots, not an address; harmless on a command line
        {u"a b", false},          {u"host\"x", false},          {u"-host", false},
        {u"http://h", false},     {u"h/x", false},               {u"a..b", false},
        {u"h;rm", false},         {u"2001:db8::g", false},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every address that is judged wrongly.
    for (const auto& c : cases)
        EXPECT_EQ(DI::IsAcceptableDeviceAddress(c.address), c.accepted) << kqtest::N(c.address);
}

}  // namespace
