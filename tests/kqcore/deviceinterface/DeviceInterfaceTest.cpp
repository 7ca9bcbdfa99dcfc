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
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "deviceinterface/AutoConfig.h"
#include "deviceinterface/DeviceInterface.h"
#include "deviceinterface/QuentaVCDs.h"
#include "environment/Printer.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/spooler/WinSpool.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace device_interface_test {

namespace {

using DI = DeviceInterface;

// The known model is identified by the simulated printer's system object id.
const char kMap[] =
    "Model:Zelor Velora 4500, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
    "CBR_SUPPORT:0.89\r\nZCAP:OBYC\\zcap.xml\r\n";

// The same model without a capability document.
const char kMapWithoutZcap[] =
    "Model:Zelor Velora 4500, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n";

// Wraps a raw feature number as a path with that single feature in it, so the tests can name
// features by number. The cast checks nothing: a number outside the enumeration only shows up as a
// failed read later.
FeatureIdWithContext Top(int feature) { return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature))); }

// Hands out the handle the machine's product already holds for the queue. The tests borrow it and
// close it nowhere, so the machine has to outlive each device interface built on it.
HANDLE PrinterOf(devsrctest::DeviceMachine& machine, const char* queue) {
    return machine.Product(queue).GetAssociatedPrinterHandle();
}

// A source that was never initialised keeps its policies at 0 and runs no thread.
bool Initialised(const ThreadedBidi& source) {
    // One sign of life is enough for true. The tests mostly use the negative, which is the strict
    // side: both policies must be 0, no refresh thread may be running and no download thread may
    // exist.
    return source.GetDownloadPolicy() != 0 || source.GetRefreshPolicy() != 0 || source.IsRefreshThreadRunning() ||
           source.HasDownloadThread();
}
// Whether the source's cache key names the port.
bool HasPort(const ThreadedBidi& source, const char* port) {
    // The test for an empty port has to come first. Searching for an empty string succeeds at
    // position 0 of whatever is searched, so the case without a port would otherwise count as
    // found.
    return *port != 0 && kqtest::N(source.GetCacheKey().c_str()).find(port) != std::string::npos;
}

// Both agents answer on loopback addresses of their own, so the port text alone picks which model
// a device interface meets. Product and printer handle are the same throughout, which leaves port
// and flag as what moves the state.
TEST(DeviceInterfaceTest, TheConnectionCheckDecidesTheDeviceState) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SimulatedPrinter known;
        kqtest::SimulatedPrinter unknown;
        // kMap has no model with this object id. The agent answers normally, so the unknown state
        // in the table comes from the failed match and not from silence.
        unknown.sysObjectId = ".1.3.6.1.4.1.32473.9.9";
        kqtest::SnmpAgent knownAgent, unknownAgent;
        ASSERT_TRUE(knownAgent.StartPrinter(folder.Path(), "known", "127.0.0.1", known)) << knownAgent.Error();
        ASSERT_TRUE(unknownAgent.StartPrinter(folder.Path(), "unknown", "127.0.0.2", unknown)) << unknownAgent.Error();
        devsrctest::DeviceMachine machine(kMap);
        ProductData& product = machine.Product("Office");
        const HANDLE printer = PrinterOf(machine, "Office");

        // Reduced: the status source exists but does not run; jobs never run.
        DI device(u"Office", u"127.0.0.1", printer, DI::BIDI_REDUCED, DI::kOptionJobStatus, &product, nullptr,
                  u"public", u"private");
        EXPECT_EQ(device.GetDeviceState(), DI::DEVICE_KNOWN);
        EXPECT_TRUE(device.IsValid());
        // This name does not occur in kMap, while the product's name on the next line is the one
        // kMap lists. The two stay separate: meeting the device does not rename the product, nor
        // the other way round.
        EXPECT_EQ(kqtest::N(device.GetModelName().c_str()), "Zelor Model 9");
        EXPECT_EQ(kqtest::N(product.GetModelName().c_str()), "Zelor Velora 4500");
        // An assertion that stops the test, because the next line dereferences the pointer. It
        // also fixes the difference from the table below, where the status source is not created
        // at all.
        ASSERT_NE(device.GetDeviceStatusSource(), nullptr);
        EXPECT_FALSE(Initialised(*device.GetDeviceStatusSource()));
        EXPECT_FALSE(Initialised(device.GetJobStatusSource()));
        EXPECT_TRUE(HasPort(device.GetAutoConfigSource(), "127.0.0.1"));
        std::vector<DataSource*> provided;
        device.ProvideAdditionalDataSourceObjects(provided);
        // Compares addresses, so it proves that the device interface hands out its own member
        // sources and no copies, with the job-status source first. A change of order fails here as
        // well.
        EXPECT_EQ(provided, (std::vector<DataSource*>{&device.GetJobStatusSource(), device.GetDeviceStatusSource()}));

        // Full, without option bit 0: the status source runs, the job-status
        // source stays idle and still answers whether the printer tracks
        // jobs: never given the product, it says no.
        {
            // Lives in its own block so that the running status source is torn down before the
            // table below starts. The option argument is 0 here, whereas the device above passes
            // kOptionJobStatus.
            DI full(u"Office", u"127.0.0.1", printer, DI::BIDI_FULL, 0, &product, nullptr, u"public", u"private");
            ASSERT_EQ(full.GetDeviceState(), DI::DEVICE_KNOWN);
            EXPECT_TRUE(Initialised(*full.GetDeviceStatusSource()));
            EXPECT_FALSE(Initialised(full.GetJobStatusSource()));
            EXPECT_FALSE(full.DoesPrinterTrackJobs());
        }

        // Each row keeps the device from being known for a different reason. The row without
        // bidirectional communication uses the address where the known model does answer, so the
        // flag alone stops the question; the row without a port asks for full communication, so
        // the flag alone is not enough either.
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
            // Job status is requested in every row. The refusals below therefore come from the
            // missing known device and not from an option that was left out.
            DI other(u"Office", c.port, printer, c.flag, DI::kOptionJobStatus, &product, nullptr, u"public", u"");
            EXPECT_EQ(other.GetDeviceState(), c.state) << c.what;
            EXPECT_FALSE(other.IsValid()) << c.what;
            // The caller gets -1 and no crash, although there is no status source to send the
            // request through.
            EXPECT_EQ(other.DeleteActivePrintJob(u"12"), -1) << c.what;
            EXPECT_FALSE(other.DoesPrinterTrackJobs()) << c.what;
            EXPECT_EQ(other.GetDeviceStatusSource(), nullptr) << c.what;
            EXPECT_FALSE(Initialised(other.GetJobStatusSource())) << c.what;
            EXPECT_FALSE(HasPort(other.GetAutoConfigSource(), kqtest::N(c.port).c_str())) << c.what << ": not the family model";
            // Only a device that was not asked must have an empty model name. For the unknown
            // states the name is left open, since the unknown model does answer and may have
            // reported one.
            if (c.state == DI::DEVICE_NOT_ASKED) {
                EXPECT_TRUE(other.GetModelName().IsEmpty()) << c.what;
            }
        }
    });
}

// Keeps the device interface, the extra source and the data model together for tests that need a
// populated model. Declaration order matters: facts come before the string loader built on them,
// and the log before the source that writes into it.
class DeviceInterfaceModelTest : public ::testing::Test {
protected:
    // Populates a data model with the device interface of the Office queue
    // (no bidirectional communication) and a source declaring the device
    // address 257 with the given value.
    void Populate(const char16_t* address) {
        // Replaces whatever device an earlier call made. A test that populates twice must first
        // drop the manager and then the device, as the loop over two addresses does, because the
        // old manager was populated from the old device.
        device.reset(new DI(u"Office", u"127.0.0.1", PrinterOf(machine, "Office"), DI::BIDI_NONE, 0,
                            &machine.Product("Office"), nullptr, u"public", u""));
        // After the device interface, whose capability document replaces
        // the job's supported features; the address is its default.
        const std::u16string value = address;
        // The lambda is stored in a member, so it takes its own copy of the text. A captured
        // pointer would depend on the caller's string living as long as the source does.
        addressSource.onIntegrate = [value](SourceDataIntegratorInterfaces& integrators) {
            const FeatureId feature(FeatureIds::kZdrvDeviceBidiIpAddress);
            // The empty path puts the feature at the top level, where Top() finds the others too.
            // The default set on the next line is what the stock-library tests vary.
            integrators.GetCapabilitiesIntegrator().AddSupportedFeatures(FeatureIdWithContext(), {feature}, true);
            integrators.GetDefaultSettings().GetStringFeature(feature).SetValue(CZString(value.c_str()));
        };
        manager.reset(new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host,
                                           false, false));
        // The vector holds plain pointers in the order in which the sources integrate. Ownership
        // stays with the fixture: the device in its unique_ptr, the address source as a member.
        std::vector<DataSource*> sources = {device.get(), &addressSource};
        manager->PopulateFromSourceData(sources, true);
    }
    void TearDown() override {
        // The manager goes first because it was populated with a pointer to the device. In the
        // reverse order it would hold a dangling pointer while it shuts down.
        manager.reset();
        device.reset();
    }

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
    // Has to exist before Populate, because the rows are reported while the sources are
    // integrated. A trace made afterwards would stay empty and the row checks at the end would
    // fail.
    kqrules::RecordingTrace trace;
    Populate(u"127.0.0.1");
    // Reads the current value in the finished model and not the default a source declared, so the
    // effect of the rule rows is included in each number checked below.
    auto option = [&](int feature) { return manager->GetOptionFeature(Top(feature)).GetValue().GetValueEnum(); };
    EXPECT_EQ(option(487), 8626) << "admin override defaults disabled";
    EXPECT_EQ(option(607), 8725) << "the company without a known company";
    EXPECT_EQ(option(421), 8200) << "never connected: stays none";
    EXPECT_EQ(option(750), 9680);
    // Starts with text so that an empty result must have been written by GetValue. The two
    // booleans below start as true for the same reason, as false is expected for both.
    CZString location(u"x");
    manager->GetStringFeature(Top(488)).GetValue(location);
    EXPECT_TRUE(location.IsEmpty());
    bool separator = true;
    manager->GetBooleanFeature(Top(490)).GetValue(separator);
    EXPECT_FALSE(separator) << "no separator page file";
    bool changeOnDoc = true;
    manager->GetBooleanFeature(Top(776)).GetValue(changeOnDoc);
    EXPECT_FALSE(changeOnDoc) << "the universal product allows no colour change in a document";
    // The expected text is the FAMPATH entry of kMap and not the model name, so this value follows
    // the folder when the map changes.
    CZString uid;
    manager->GetStringFeature(Top(543)).GetValue(uid);
    EXPECT_EQ(kqtest::N(uid.c_str()), "OBYC");

    // Looks for the exact text of a row anywhere in the trace. Neither the order of the rows nor a
    // repetition is checked, so new rows may be added around the named ones.
    auto has = [&](const std::string& row) {
        return std::find(trace.rows.begin(), trace.rows.end(), row) != trace.rows.end();
    };
    for (const char* row : {"IntegrateSourceDataCommon 24", "IntegrateSourceDataCommon 25",
                            "IntegrateSourceDataCommon 26", "IntegrateSourceDataCommon 23",
                            "AddUniversalConstraints 1", "AddCollationFeatureSyncConstraints 1"})
        EXPECT_TRUE(has(row)) << row;
}

// A known device with the device pages: the links are the device's own
// pages, register and documentation get the language text appended, the
// connection becomes connected, and the device web pages stand in for the
// support branding's page.
TEST(DeviceInterfaceLinksTest, AKnownDeviceLinksToItsOwnPages) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SimulatedPrinter known;
        kqtest::SnmpAgent agent;
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "known", "127.0.0.1", known)) << agent.Error();
        devsrctest::DeviceMachine machine(kMap);
        DI device(u"Office", u"127.0.0.1", PrinterOf(machine, "Office"), DI::BIDI_REDUCED, 0,
                  &machine.Product("Office"), nullptr, u"public", u"");
        // Stops here when the device was not recognised. Each link expected below is built from a
        // known device, so going on would only bury the real cause under follow-up failures.
        ASSERT_EQ(device.GetDeviceState(), DI::DEVICE_KNOWN);

        std::vector<std::string> log;
        kqcoretest::LoggingSource links("links", log);
        // Plays the part that declares the links. The web pages 828, 829, 832 and 835 get no
        // default text here, so whatever is read for them at the end was put there by the device
        // interface.
        links.onIntegrate = [](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            std::vector<FeatureId> features;
            // The order is fixed: the code below picks features by position, for example index 2
            // for 830, 3 for 831, 5 for 833, 7 for 658 and 8 for 660. A number inserted in the
            // middle would shift the defaults onto the wrong features.
            for (int f : {828, 829, 830, 831, 832, 833, 835, 658, 660})
                features.push_back(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(f)));
            caps.AddSupportedFeatures(FeatureIdWithContext(), features, true);
            caps.SetSupportedValues(Top(830),
                                    {ValueId(ValueIds::kWebLinkSupportBranding_VantraSmart),
                                     ValueId(ValueIds::kWebLinkSupportBranding_Velquin)},
                                    false);
            ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
            // The branding is a supported value with a page of its own. The device page expected
            // for 829 therefore shows that the known device takes precedence over the selected
            // branding.
            defaults.GetOptionFeature(features[2]).SetValue(ValueId(ValueIds::kWebLinkSupportBranding_VantraSmart));
            // Both default texts end in a slash, and the language text is put directly behind
            // them. The result is one path with \"en-us\" as its last part, with no separator
            // added in between.
            defaults.GetStringFeature(features[3]).SetValue(CZString(u"http://register/"));
            defaults.GetStringFeature(features[5]).SetValue(CZString(u"http://docs/"));
            auto value = [](int v) { return ValueId(static_cast<DataModelIds::tagValueEnum>(v)); };
            caps.SetSupportedValues(Top(658), {value(9466), value(9467)}, false);
            caps.SetSupportedValues(Top(660), {value(9468), value(9469)}, false);
            defaults.GetOptionFeature(features[7]).SetValue(value(9466));
            // 660 starts at 9469 while the test ends by expecting 9468, so the last check can only
            // pass if the rule really moved the value.
            defaults.GetOptionFeature(features[8]).SetValue(value(9469));
        };

        kqcoretest::PlainProductFacts facts;
        ProductStringLoader strings{facts};
        kqcoretest::RecordingApplicationServices host;
        DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false,
                                 false);
        // After the device interface, whose capability document replaces the
        // job's supported features.
        std::vector<DataSource*> sources = {&device, &links};
        manager.PopulateFromSourceData(sources, true);
        // Returns the link as narrow text, so a failed comparison prints readably. A fresh string
        // is used for each read, so no text carries over from the link before.
        auto text = [&](int feature) {
            CZString value;
            manager.GetStringFeature(Top(feature)).GetValue(value);
            return kqtest::N(value.c_str());
        };
        EXPECT_EQ(text(828), "http://127.0.0.1");
        EXPECT_EQ(text(829), "http://127.0.0.1/zelor_upr_tech_post");
        EXPECT_EQ(text(832), "http://127.0.0.1/ordersuppliesfromuser");
        EXPECT_EQ(text(835), "http://127.0.0.1/sharedsavedjobs.html");
        EXPECT_EQ(text(831), "http://register/en-us");
        EXPECT_EQ(text(833), "http://docs/en-us");
        // Compare the fixture's test, where a device that was not asked leaves 421 at 8200. Here
        // the known device moves it to 8201 without a source setting it.
        EXPECT_EQ(manager.GetOptionFeature(Top(421)).GetValue().GetValueEnum(), 8201);

        // Colour access control other than Enabled: privileged colour printing at once.
        manager.GetOptionFeature(Top(658)).SetValue(ValueId(ValueIds::kZdrvAdColorAccessControl_Disabled));
        EXPECT_EQ(manager.GetOptionFeature(Top(660)).GetValue().GetValueEnum(), 9468);
    });
}

// A stand-in for the client: writes its arguments and the given body to the
// file its last argument names.
void WriteClient(const std::string& bin, const std::string& body) {
    // An existing folder is no error, so a test can call this again to swap the client for one
    // with another body.
    std::filesystem::create_directories(bin);
    const std::string script = bin + "/java";
    // The last argument is a drive path, so the script maps it: a leading C: becomes the drive_c
    // folder under the machine root and backslashes become slashes, turning C:\a\b.zcp into
    // drive_c/a/b.zcp. The body sits in a single-quoted printf format, so it must not contain
    // quotes, percent signs or backslashes. The temporary stream closes at the end of the
    // statement, which completes the script before it is run.
    std::ofstream(script) << "#!/bin/sh\n"
                             "for a in \"$@\"; do last=\"$a\"; done\n"
                             "echo \"$@\" > \"" + bin + "/called\"\n"
                             "out=$(printf '%s' \"$last\" | sed -e 's|^C:|" + PlatformMachineRoot() +
                                 "/drive_c|' -e 's|\\\\|/|g')\n"
                             "mkdir -p \"$(dirname \"$out\")\"\n"
                             "printf '" + body + "' > \"$out\"\n";
    // Without the execute bit the search along PATH would pass over the script and could settle on
    // another java further along.
    chmod(script.c_str(), 0755);
}

// Creates just the key, with no values below it; the test that fetches a library shows that this
// suffices for a runtime to count as installed. A failed assertion here leaves only this helper,
// and the calling test goes on.
void RegisterJava(const char16_t* key) {
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(made);
}

// The client is on PATH and the address is one that the address check accepts, so the missing
// registry key is what is left to stop the start.
TEST_F(DeviceInterfaceModelTest, WithoutAJavaRuntimeNoClientStartsAndTheOldFileIsGone) {
    const std::string bin = PlatformMachineRoot() + "/bin";
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "")).c_str(), 1);
    std::filesystem::create_directories(PlatformMachineRoot() + "/drive_c/stock");
    const std::string targetFile = PlatformMachineRoot() + "/drive_c/stock/library.zcp";
    // The stream creates a file but no folder, which is why the folder is made first. The old
    // content has to be there for its disappearance to mean something at the end.
    std::ofstream(targetFile) << "old";
    Populate(u"printer-7.example");
    WriteClient(bin, "LIBRARY");
    EXPECT_FALSE(device->GetStockLibraryDataFromDevice(CZString(u"C:\\stock\\library.zcp")));
    EXPECT_FALSE(std::filesystem::exists(bin + "/called"));
    EXPECT_FALSE(std::filesystem::exists(targetFile));
}

TEST_F(DeviceInterfaceModelTest, TheStockLibraryComesFromTheClient) {
    const std::string bin = PlatformMachineRoot() + "/bin";
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "")).c_str(), 1);
    // The same file has two names here: the drive path is what the device interface gets, and the
    // path under the machine root is what the test reads with standard streams. Both must be
    // changed together.
    const CZString target(u"C:\\stock\\library.zcp");
    const std::string targetFile = PlatformMachineRoot() + "/drive_c/stock/library.zcp";
    std::filesystem::create_directories(PlatformMachineRoot() + "/drive_c/stock");
    auto read = [](const std::string& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Uses the key below Wow6432Node, while the test with the unacceptable address registers the
    // plain one.
    RegisterJava(u"SOFTWARE\\Wow6432Node\\JavaSoft\\Java Runtime Environment");
    Populate(u"printer-7.example");
    WriteClient(bin, "LIBRARY");
    // The target already holds other text, so reading LIBRARY afterwards proves that the file was
    // replaced and not just found.
    std::ofstream(targetFile) << "old";
    // On failure the recorded arguments are printed. An empty message then says that the client
    // did not run at all.
    ASSERT_TRUE(device->GetStockLibraryDataFromDevice(target)) << read(bin + "/called");
    EXPECT_EQ(read(targetFile), "LIBRARY");
    const std::string called = read(bin + "/called");
    // Only the beginning of the command line is compared, because what follows depends on the
    // folder of the current user. The device address appears as a web address without a port
    // number.
    EXPECT_NE(called.find("com.zelor.IppUtil.Client 999 http://printer-7.example -l 0 -o 2 "), std::string::npos)
        << called;
    // The client is told to write into the user folder under this name and not to the requested
    // target. The target is filled in a second step, once the client has produced something, and
    // the cases below rest on that separation.
    EXPECT_NE(called.find("NGStockLibrary.zcp"), std::string::npos) << called;

    // With an empty body the client still runs and still creates its file, but with length 0. That
    // separates a client that delivered nothing from one that wrote no file.
    WriteClient(bin, "");
    EXPECT_FALSE(device->GetStockLibraryDataFromDevice(target)) << "an empty library";
    EXPECT_FALSE(std::filesystem::exists(targetFile)) << "the old file is gone all the same";
    {
        const User user(CZString(u"PrinterDriver"));
        CZString written;
        written.Format(u"%s\\NGStockLibrary.zcp", user.GetUserApplicationDirectory().c_str());
        // OPEN_EXISTING makes the call fail when the file is missing, where a creating mode would
        // hide exactly what is being checked. The handle excludes other users of the file, so it
        // is closed before the client writes there again.
        const HANDLE file =
            CreateFileW(written.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << "the empty file stays in the user folder";
        EXPECT_EQ(GetFileSize(file, nullptr), 0u);
        CloseHandle(file);
    }

    // A client that writes nothing: a library left by an earlier run does
    // not pass for this one's.
    const User user(CZString(u"PrinterDriver"));
    CZString leftOver;
    leftOver.Format(u"%s\\NGStockLibrary.zcp", user.GetUserApplicationDirectory().c_str());
    // Prepares the trap in two steps: a successful run delivers STALE to another target, and that
    // file is then copied back to the place where the client writes. FALSE lets the copy overwrite
    // a file already there.
    WriteClient(bin, "STALE");
    ASSERT_TRUE(device->GetStockLibraryDataFromDevice(CZString(u"C:\\stock\\other.zcp")));
    CopyFileW(CZString(u"C:\\stock\\other.zcp").c_str(), leftOver.c_str(), FALSE);
    // Rewriting an existing file keeps its mode, so no chmod is needed. The client now reports
    // success through its exit code but leaves nothing behind.
    std::ofstream(bin + "/java") << "#!/bin/sh\nexit 0\n";
    // Neither the exit code 0 nor a non-empty file in the user folder may count as success. The
    // call has to tell the leftover from a fresh result, or the user would get the library of an
    // earlier run.
    EXPECT_FALSE(device->GetStockLibraryDataFromDevice(target));
    // The target was already removed by the empty run above, so this shows that the leftover was
    // not copied there.
    EXPECT_FALSE(std::filesystem::exists(targetFile));

    // The event's parameter names the file.
    WriteClient(bin, "AGAIN");
    // The event carries only the address of this string. It has to stay alive until
    // ProcessNotification returns.
    CZString parameter(target);
    EventNotification load(EventId(DataModelIds::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE), &parameter);
    // Goes in through the notification and not the direct call. No result comes back this way, so
    // the content of the file is the only evidence that the request was carried out.
    device->ProcessNotification(load, 26022);
    EXPECT_EQ(read(targetFile), "AGAIN");
}

TEST_F(DeviceInterfaceModelTest, AnAddressThatIsNoHostStartsNoClient) {
    const std::string bin = PlatformMachineRoot() + "/bin";
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "")).c_str(), 1);
    // Runtime and client are both in place, which rules out the reason for failure used in the
    // test without Java. What remains is the address.
    RegisterJava(u"SOFTWARE\\JavaSoft\\Java Runtime Environment");
    WriteClient(bin, "LIBRARY");
    // The space and the quotes would split this text into further arguments, among them a second
    // -o with a file of its own. The whole address is turned down; nothing is cut out or quoted.
    Populate(u"host -o \"C:\\evil.zcp\"");
    EXPECT_FALSE(device->GetStockLibraryDataFromDevice(CZString(u"C:\\library.zcp")));
    EXPECT_FALSE(std::filesystem::exists(bin + "/called"));
}

// An empty device address: no look-up for a Java runtime (no event 21117
// either), no client, and the file at the path is gone.
TEST_F(DeviceInterfaceModelTest, AnEmptyAddressLooksNothingUp) {
    const std::string bin = PlatformMachineRoot() + "/bin";
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "")).c_str(), 1);
    WriteClient(bin, "LIBRARY");
    std::filesystem::create_directories(PlatformMachineRoot() + "/drive_c/stock");
    const std::string targetFile = PlatformMachineRoot() + "/drive_c/stock/library.zcp";
    std::ofstream(targetFile) << "old";
    // Counts notifications without looking at them, which is enough because it is registered for
    // one event only.
    struct Counter : IObserver {
        int count = 0;
        void ProcessNotification(const INotification&, unsigned) override { ++count; }
    };
    // The second address is the counter-check. It is acceptable and no runtime is registered, so
    // the event must arrive exactly once; without that pass, a count of 0 for the empty address
    // might just mean that the observer never works.
    for (const char16_t* address : {u"", u"printer-7.example"}) {
        Populate(address);
        Counter noJava;
        // Each pass builds a new manager, so the observer is registered anew after Populate and
        // before the call that may raise the event.
        manager->RegisterObserver(noJava, EventId(DataModelIds::EVENT_JAVA_VIRTUAL_MACHINE_NOT_INSTALLED), 0);
        EXPECT_FALSE(device->GetStockLibraryDataFromDevice(CZString(u"C:\\stock\\library.zcp")));
        EXPECT_EQ(noJava.count, *address == 0 ? 0 : 1) << kqtest::N(address);
        // The counter belongs to this pass of the loop while the manager is a member of the
        // fixture, so the registration is taken back before the counter goes away.
        manager->UnregisterObserver(noJava, EventId(DataModelIds::EVENT_JAVA_VIRTUAL_MACHINE_NOT_INSTALLED), 0);
        // The old file is written once, before the loop. The first pass proves that it is removed;
        // the second only confirms that nothing has put it back.
        EXPECT_FALSE(std::filesystem::exists(targetFile));
        EXPECT_FALSE(std::filesystem::exists(bin + "/called"));
        // Clears the way for the next Populate, manager before device, in the same order as
        // TearDown.
        manager.reset();
        device.reset();
    }
}

// Calls the check directly, with no device or model. Accepted are host names, including one with
// an underscore, and IPv6 literals with a zone or in brackets. Refused are the empty text, blanks,
// quotes and separators, a leading hyphen that would read as an option, an empty part between two
// dots, and an IPv6 form with a digit that is not hexadecimal.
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
    // Uses a check that does not stop, so one run reports every address that is judged wrongly,
    // each with its own text.
    for (const auto& c : cases)
        EXPECT_EQ(DI::IsAcceptableDeviceAddress(c.address), c.accepted) << kqtest::N(c.address);
}

}  // namespace

namespace {

// The LAN-fax directory values land below the queue's key of the user's
// "PrinterDriver" data, numbers as numbers and texts as texts.
TEST(DeviceInterfaceLanFaxTest, DirectoryValuesAreStoredPerQueue) {
    devsrctest::DeviceMachine machine(kMap);
    const HANDLE printer = PrinterOf(machine, "Office");
    // The second field of an entry says which of the next two counts: true takes the number 389,
    // false takes the text. The unused field is filled with 0 or an empty string.
    DI::StoreLanFaxValues(printer, {{u"ZLDAPPriPort", true, 389, CZString()},
                                    {u"ZLDAPPriHostName", false, 0, CZString(u"ldap.example")}});
    CZString name, port;
    Printer queue(printer);
    queue.GetPrinterName(name);
    queue.GetPrinterPort(port);
    // Rebuilds the key from the queue's own name and port and does not spell it out. The read-back
    // therefore fails if storing ever uses another key than the one this helper produces.
    const CZString key = ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(name, port, printer);
    const User user(CZString(u"PrinterDriver"));
    // The fallbacks, 0 here and an empty string below, differ from the stored values, so a missing
    // entry cannot pass for a hit.
    EXPECT_EQ(user.GetUserDataLongFromRegistry(key, CZString(u"ZLDAPPriPort"), 0, true), 389);
    EXPECT_EQ(kqtest::N(user.GetUserDataStringFromRegistry(key, CZString(u"ZLDAPPriHostName"), CZString(), true).c_str()),
              "ldap.example");
}

// Without the device's directory settings nothing is written and earlier
// values stay: a queue whose device was not asked or is unknown has no
// status source; a known Ostrel device that does not answer them (snmpd
// without the objects) gives none.
TEST(DeviceInterfaceLanFaxTest, WithoutTheDevicesDirectorySettingsEarlierValuesStay) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SimulatedPrinter known, unknown;
        unknown.sysObjectId = ".1.3.6.1.4.1.32473.9.9";
        kqtest::SnmpAgent agent, unknownAgent;
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "known", "127.0.0.1", known)) << agent.Error();
        ASSERT_TRUE(unknownAgent.StartPrinter(folder.Path(), "unknown", "127.0.0.2", unknown)) << unknownAgent.Error();
        // Reuses the object id from kMap for a different model with controller family E. The
        // simulated printer needs no change to be recognised as this one.
        devsrctest::DeviceMachine machine(
            "Model:Zelor Ostra 7000, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:OSTR\r\nCONTROLLERFAMILY:E\r\n"
            "PLATFORMVERSION:3.5\r\n",
            {{"Office", "Zelor Ostra 7000"}});
        const HANDLE printer = PrinterOf(machine, "Office");
        // Plants the earlier value. It is written once for all cases, so a case that overwrites or
        // deletes it also fails the ones after it.
        DI::StoreLanFaxValues(printer, {{u"ZLDAPPriPort", true, 389, CZString()}});
        CZString name, port;
        Printer queue(printer);
        queue.GetPrinterName(name);
        queue.GetPrinterPort(port);
        const CZString key = ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(name, port, printer);
        // The state rises from not asked through unknown to known, so the last row gets furthest:
        // there the device is recognised, and only the missing answer to the directory questions
        // prevents the writing.
        const struct {
            const char* what;
            const char16_t* port;
            DI::_BidiFlag flag;
            int state;
        } cases[] = {
            {"not asked", u"127.0.0.1", DI::BIDI_NONE, DI::DEVICE_NOT_ASKED},
            {"an unknown model", u"127.0.0.2", DI::BIDI_FULL, DI::DEVICE_UNKNOWN},
            {"no directory settings", u"127.0.0.1", DI::BIDI_FULL, DI::DEVICE_KNOWN},
        };
        for (const auto& c : cases) {
            DI device(u"Office", c.port, printer, c.flag, 0, &machine.Product("Office"), nullptr, u"public", u"");
            ASSERT_EQ(device.GetDeviceState(), c.state) << c.what;
            // Sends the request as an event to the device itself, with no data model around it.
            device.ProcessNotification(EventNotification(EventId(DataModelIds::EVENT_OBTAIN_LANFAX_REGISTRY_VALUES)),
                                       26022);
            const User user(CZString(u"PrinterDriver"));
            EXPECT_EQ(user.GetUserDataLongFromRegistry(key, CZString(u"ZLDAPPriPort"), 0, true), 389) << c.what;
            // This name was never stored, so reading it must give back the fallback -7. Together
            // with the surviving 389 it shows that nothing was changed and nothing was added.
            EXPECT_EQ(user.GetUserDataLongFromRegistry(key, CZString(u"ZLANFaxMem"), -7, true), -7) << c.what;
        }
    });
}

}  // namespace

namespace {

// Rows 8 and 10 of the colour rows both fire on a saved-print job in
// monochrome with the saved-job colour in colour, and ask the Windows colour
// mode to be neither colour nor monochrome: on a colour device that allows
// monochrome the engine comes to rest with one of the two kept.
TEST(DeviceInterfaceColourRowsTest, ContradictingSavedJobRowsSettle) {
    devsrctest::DeviceMachine machine(kMapWithoutZcap);
    DI device(u"Office", u"127.0.0.1", PrinterOf(machine, "Office"), DI::BIDI_NONE, 0, &machine.Product("Office"),
              nullptr, u"public", u"");
    using kqcoretest::Path;
    // Setting and reading go through this path with -1 between 203 and 600, while the supported
    // values are declared on the path without it. Keep the two forms apart when editing.
    const FeatureIdWithContext saved = Path({202, 203, -1, 600});
    auto value = [](int v) { return ValueId(static_cast<DataModelIds::tagValueEnum>(v)); };
    std::vector<std::string> log;
    kqcoretest::LoggingSource colour("colour", log);
    // Captures by reference, which holds because the lambda runs inside PopulateFromSourceData,
    // while all the locals of the test are still alive.
    colour.onIntegrate = [&](SourceDataIntegratorInterfaces& integrators) {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        // Builds the nesting from the outside in: 202 at the top, 203 below it and 600 below that.
        // Each level is declared under a path whose parts were added by the lines before.
        caps.AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({9, 36, 115, 231, 247, 202}), true);
        caps.AddSupportedFeatures(Path({202}), kqcoretest::Features({203}), true);
        caps.AddSupportedFeatures(Path({202, 203}), kqcoretest::Features({600}), true);
        caps.SetSupportedValues(Path({36}), {value(7890), value(7900)}, false);
        // The colour mode 9, the feature 115 and the saved-job colour get the same two values.
        // With only 5970 and 5971 on offer, ruling out one of them for 9 forces the other.
        for (const FeatureIdWithContext& path : {Path({9}), Path({115}), Path({202, 203, 600})})
            caps.SetSupportedValues(path, {value(5970), value(5971)}, false);
        caps.SetSupportedValues(Path({231}), {value(7363)}, false);
        integrators.GetDefaultSettings().GetBooleanFeature(FeatureId(FeatureIds::kColorSupported)).SetValue(true);
    };
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    kqcoretest::RecordingApplicationServices host;
    kqrules::RecordingTrace trace;
    DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false, false);
    // The declaring source can come first here, unlike in the tests whose map names a capability
    // document: there is no document that would replace its features.
    std::vector<DataSource*> sources = {&colour, &device};
    manager.PopulateFromSourceData(sources, true);
    // Makes sure that both rows were declared at all. The checks at the end are conditional, so
    // without this they could be skipped without a word if the rows were missing.
    for (const char* row : {"IntegrateSourceDataCommon 8", "IntegrateSourceDataCommon 10"})
        ASSERT_NE(std::find(trace.rows.begin(), trace.rows.end(), row), trace.rows.end()) << row;

    // The first two settings complete the trigger of row 8, and the third adds what row 10 needs
    // as well. The engine can react after each of them, so the order is part of the scenario.
    manager.GetOptionFeature(Top(36)).SetValue(value(7900));
    manager.GetOptionFeature(Top(115)).SetValue(value(5971));
    manager.GetOptionFeature(saved).SetValue(value(5970));
    auto now = [&](const FeatureIdWithContext& path) { return manager.GetOptionFeature(path).GetValue().GetValueEnum(); };
    // The triggers are read back after all three settings and not assumed, because the engine may
    // have moved one of the values to resolve the conflict.
    const bool trigger8 = now(Top(36)) == 7900 && now(Top(115)) == 5971;
    const bool trigger10 = trigger8 && now(saved) == 5970;
    const int mode = now(Top(9));
    // With both triggers holding, the two targets cannot both hold (the
    // device supports only 5970 and 5971): the engine stops with row 8 kept,
    // and row 10 holds only where a trigger moved.
    if (trigger8) {
        EXPECT_NE(mode, 5970);
    }
    if (trigger10) {
        // With both triggers in place row 8 rules out 5970, which leaves 5971, the very value row
        // 10 would exclude. The test pins down which of the two gives way.
        EXPECT_EQ(mode, 5971) << "row 8 is the one kept";
    }
}

}  // namespace

namespace {

// The family model keeps its port for automatic configuration even when the
// device was not asked; another model gets none.
TEST(DeviceInterfaceTest, TheFamilyModelConfiguresWithoutADevice) {
    // The model lines carry no object id and no agent is started. None is needed, because both
    // devices are built without bidirectional communication and the test can run without a network
    // namespace.
    devsrctest::DeviceMachine machine(
        "Model:zdrv-upd-family_m\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
        "Model:Zelor Velora 4500\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n",
        {{"Family", "zdrv-upd-family_m"}, {"Office", "Zelor Velora 4500"}});
    for (const char* queue : {"Family", "Office"}) {
        DI device(u"Q", u"127.0.0.9", PrinterOf(machine, queue), DI::BIDI_NONE, DI::kOptionJobStatus,
                  &machine.Product(queue), nullptr, u"public", u"");
        EXPECT_EQ(device.GetDeviceState(), DI::DEVICE_NOT_ASKED);
        // Compares in both directions: the port must be present for the family model and absent
        // for the other one. The queue name is wrapped in a string so that the text is compared
        // and not two pointers.
        EXPECT_EQ(HasPort(device.GetAutoConfigSource(), "127.0.0.9"), std::string(queue) == "Family") << queue;
    }
}

}  // namespace

namespace {

// Integration by product: the binding edge of the binding products, the
// print-quality default of the Quenta product "XFKY" only, and the company
// value, each read back right after the device interface integrated.
TEST(DeviceInterfaceIntegrationTest, ProductsDecideBindingEdgePrintQualityAndCompany) {
    // Two of the models share the folder XFKY but differ in controller family and company. That
    // pair shows that the folder alone does not bring the print-quality default.
    const char map[] =
        "Model:Binder\r\nFAMPATH:PUKL\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
        "Model:Quenta XFKY\r\nFAMPATH:XFKY\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\nCOMPANYNAME:JZ\r\n"
        "Model:Ostrel XFKY\r\nFAMPATH:XFKY\r\nCONTROLLERFAMILY:E\r\nPLATFORMVERSION:3.5\r\nCOMPANYNAME:HV\r\n"
        "Model:Other\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\nCOMPANYNAME:XX\r\n";
    devsrctest::DeviceMachine machine(
        map, {{"Binder", "Binder"}, {"QuentaXFKY", "Quenta XFKY"}, {"OstrelXFKY", "Ostrel XFKY"}, {"Other", "Other"}});
    struct Case {
        const char* queue;
        bool binding;        // 840 among the job's supported and required features
        int bindingDefault;  // 0: none
        int quality;         // the default of 52
        int company;
    } const cases[] = {
        {"Binder", true, 9841, 0, 8725},  // no company value: 5001 becomes 8725
        {"QuentaXFKY", false, 0, 5471, 8726},
        {"OstrelXFKY", false, 0, 0, 8727},
        {"Other", false, 0, 0, 8725},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        // The unique product id is the mapping's folder id when the model is named.
        ProductData& queue = machine.Product(c.queue);
        // Declared before the device, which gets a pointer to it, so it is destroyed after the
        // device.
        ProductData product(queue.GetAssociatedPrinterHandle(), queue.GetModelName(), ProductData::ModelTypeModelName,
                            CZString());
        DI device(u"Q", u"127.0.0.1", PrinterOf(machine, c.queue), DI::BIDI_NONE, 0, &product, nullptr, u"public",
                  u"");
        std::vector<std::string> log;
        kqcoretest::LoggingSource after("after", log);
        // Comes second in the list of sources, so this callback sees what the device interface has
        // just integrated, before the finished model could change a value.
        after.onIntegrate = [&](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
            // Reads the declared default and not the current setting. The numbers in the table are
            // defaults, so the two must not be mixed up.
            auto option = [&](int feature) {
                return defaults.GetOptionFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)))
                    .GetValue()
                    .GetValueEnum();
            };
            // Keeps the order in which the values are listed. The comparison with 9841, 9842 and
            // 9843 therefore fixes their order too, and the one for 607 demands exactly one value.
            auto values = [&](int feature) {
                std::vector<ValueId> out;
                caps.GetSupportedValues(Top(feature), out);
                std::vector<int> numbers;
                for (const ValueId& value : out) numbers.push_back(value.GetValueEnum());
                return numbers;
            };
            // Walks through the whole set below feature 2 and remembers a hit. Being supported and
            // being required are checked separately, as one does not show the other.
            bool listed = false;
            const SharedFeatureIdSet job = caps.GetSupportedFeatures(Top(2));
            for (const SharedFeatureIdSet::FeatureIdPtr& feature : job.GetFeatureIds())
                listed = listed || feature->GetFeatureEnum() == 840;
            EXPECT_EQ(listed, c.binding);
            EXPECT_EQ(caps.IsFeatureRequired(Top(840), true), c.binding);
            if (c.bindingDefault != 0) {
                EXPECT_EQ(values(840), (std::vector<int>{9841, 9842, 9843}));
                EXPECT_EQ(option(840), c.bindingDefault);
            }
            if (c.quality != 0) {
                EXPECT_EQ(option(52), c.quality);
            } else {
                // Does not compare with 0: a product without the special default may well have
                // another one, and only 5471 is ruled out.
                EXPECT_NE(option(52), 5471);
            }
            // For 607 the single supported value is also the default, which leaves nothing else to
            // choose. The unknown company XX ends at 8725, just like the product with no company
            // entry.
            EXPECT_EQ(values(607), std::vector<int>{c.company});
            EXPECT_EQ(option(607), c.company);
        };
        kqcoretest::PlainProductFacts facts;
        ProductStringLoader strings{facts};
        kqcoretest::RecordingApplicationServices host;
        DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false,
                                 false);
        std::vector<DataSource*> sources = {&device, &after};
        manager.PopulateFromSourceData(sources, true);
        // The checks above sit in a callback. An empty log would mean that the source was never
        // called and that the whole case passed without testing anything.
        EXPECT_EQ(log.size() > 0, true);
        EXPECT_FALSE(Initialised(device.GetColorModeSource())) << "not asked: only the override strings";
    }
}

}  // namespace

namespace {

// The links, connection and queue facts of the current settings against
// snmpd playing a known model on 127.0.0.1 and ::1, a known model with the
// basic device service on 127.0.0.2 and an unknown one on 127.0.0.3.
TEST(DeviceInterfaceLinksTest, DevicePagesLocalisedLinksColourInformationAndConnection) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SimulatedPrinter known, service, unknown;
        // Matches the second model in the map below, the one with the ZBDS_SUPPORT line. The
        // default id matches the first, and the id after this one matches neither.
        service.sysObjectId = ".1.3.6.1.4.1.32473.1.6";
        unknown.sysObjectId = ".1.3.6.1.4.1.32473.9.9";
        kqtest::SnmpAgent knownAgent, serviceAgent, unknownAgent;
        ASSERT_TRUE(knownAgent.StartPrinter(folder.Path(), "known", "127.0.0.1,::1", known)) << knownAgent.Error();
        ASSERT_TRUE(serviceAgent.StartPrinter(folder.Path(), "service", "127.0.0.2", service)) << serviceAgent.Error();
        ASSERT_TRUE(unknownAgent.StartPrinter(folder.Path(), "unknown", "127.0.0.3", unknown)) << unknownAgent.Error();
        devsrctest::DeviceMachine machine(
            std::string(kMapWithoutZcap) +
                "Model:Zelor Velora 4800, 1.3.6.1.4.1.32473.1.6\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\n"
                "PLATFORMVERSION:3.5\r\nZBDS_SUPPORT:yes\r\n",
            {{"Office", "Zelor Velora 4500"}, {"Colour", "Zelor Velora 4500"}, {"Service", "Zelor Velora 4800"}});
        // The colour-information site for one queue, a separator page for it.
        const HANDLE colour = PrinterOf(machine, "Colour");
        // Not constant, because the call takes a pointer to writable bytes. The size counts the
        // terminator as well: three letters and the end mark give 4 units of 2 bytes, so 8 bytes.
        std::u16string yes = u"yes";
        ASSERT_EQ(SetPrinterDataExW(colour, u"PrinterDriverData", u"zFreeCP", REG_SZ,
                                    reinterpret_cast<BYTE*>(yes.data()),
                                    static_cast<DWORD>((yes.size() + 1) * sizeof(char16_t))),
                  static_cast<DWORD>(ERROR_SUCCESS));
        {
            DWORD needed = 0;
            // The first call has no buffer and is expected to fail; it only reports the size
            // needed. The second call then fills a buffer of exactly that size.
            GetPrinterW(colour, 2, nullptr, 0, &needed);
            std::vector<BYTE> buffer(needed);
            ASSERT_TRUE(GetPrinterW(colour, 2, buffer.data(), needed, &needed));
            auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
            // The structure only stores a pointer to this text, so the text must live until
            // SetPrinterW has returned. The other fields keep what GetPrinterW filled in, so only
            // the separator page changes.
            std::u16string separator = u"C:\\WINDOWS\\system32\\pcl.sep";
            info->pSepFile = separator.data();
            ASSERT_TRUE(SetPrinterW(colour, 2, buffer.data(), 0));
        }
        // The Colour queue was already opened before its driver data and separator page were
        // changed. Clearing the cache keeps the cases below from working with facts gathered
        // earlier.
        PrintDriver::ClearCapabilityCacheForTesting();

        const std::string colourInfo = "http://colorinfo.zelor.com/Language=en-us";
        // Each row gives the branding and the connection before, then the results. A known device
        // lifts 8200 to 8201 and leaves 8202 alone. An unknown one turns 8202 into 8203, leaves
        // 8201 alone and raises the failure event in both cases. 830 is missing from the links
        // because it holds an option and no text.
        struct Case {
            const char* what;
            const char* queue;
            const char16_t* port;
            int branding;
            int connectionBefore;
            std::vector<std::string> links;  // 828, 829, 831, 832, 833, 835
            bool registerLinkSupported;      // 831 after the update
            int connection;
            bool failedEvent;
            bool separator;
        } const cases[] = {
            {"an IPv6 port", "Office", u"::1", 9831, 8200,
             {"http://[::1]", "http://[::1]/support/ma", "http://register/en-us", "http://[::1]/ordersuppliesfromuser",
              "http://docs/en-us", "http://[::1]/sharedsavedjobs.html"},
             true, 8201, false, false},
            {"another branding", "Office", u"127.0.0.1", 5001, 8202,
             {"http://127.0.0.1", "", "http://register/en-us", "http://127.0.0.1/ordersuppliesfromuser",
              "http://docs/en-us", "http://127.0.0.1/sharedsavedjobs.html"},
             true, 8202, false, false},
            {"the basic device service: localised links", "Service", u"127.0.0.2", 9830, 8200,
             {"http://system/", "http://support/en-us", "http://register/en-us", "http://supplies/en-us",
              "http://docs/en-us", "http://saved/"},
             true, 8201, false, false},
            {"an unknown model, connected with data before", "Office", u"127.0.0.3", 9830, 8202,
             {"http://system/", "http://support/en-us", "http://register/en-us", "http://supplies/en-us",
              "http://docs/en-us", "http://saved/"},
             true, 8203, true, false},
            {"an unknown model, connected before", "Office", u"127.0.0.3", 9830, 8201,
             {"http://system/", "http://support/en-us", "http://register/en-us", "http://supplies/en-us",
              "http://docs/en-us", "http://saved/"},
             true, 8201, true, false},
            {"the colour-information site, then the device pages", "Colour", u"127.0.0.1", 9830, 8200,
             {"http://127.0.0.1", "http://127.0.0.1/zelor_upr_tech_post", "",  // 831 is no longer supported
              "http://127.0.0.1/ordersuppliesfromuser", colourInfo + "en-us", "http://127.0.0.1/sharedsavedjobs.html"},
             false, 8201, false, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The reduced mode is enough for asking the device its model, and it starts no status
            // source that would keep running between the cases.
            DI device(u"Q", c.port, PrinterOf(machine, c.queue), DI::BIDI_REDUCED, 0, &machine.Product(c.queue),
                      nullptr, u"public", u"");
            std::vector<std::string> log;
            kqcoretest::LoggingSource links("links", log);
            links.onIntegrate = [&](SourceDataIntegratorInterfaces& integrators) {
                ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
                std::vector<FeatureId> features;
                for (int f : {828, 829, 830, 831, 832, 833, 835})
                    features.push_back(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(f)));
                caps.AddSupportedFeatures(FeatureIdWithContext(), features, true);
                auto value = [](int v) { return ValueId(static_cast<DataModelIds::tagValueEnum>(v)); };
                caps.SetSupportedValues(Top(830), {value(9830), value(9831), value(5001)}, false);
                ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
                defaults.GetOptionFeature(features[2]).SetValue(value(c.branding));
                // Runs parallel to the feature list, so position decides which text goes to which
                // link. The null entry stands at the place of 830, which got its default as an
                // option just before.
                const char16_t* texts[] = {u"http://system/", u"http://support/", nullptr, u"http://register/",
                                           u"http://supplies/", u"http://docs/", u"http://saved/"};
                // Every text link gets a default, also where the device's own page will replace
                // it. A system text that survives thus shows that the device interface left this
                // link alone.
                for (size_t i = 0; i < features.size(); ++i)
                    if (texts[i] != nullptr) defaults.GetStringFeature(features[i]).SetValue(CZString(texts[i]));
            };
            // Before the device interface in the current settings: the
            // connection as an earlier dialog left it, and the failure event.
            std::vector<std::string> events;
            kqcoretest::LoggingSource before("before", log);
            // A local struct cannot capture variables, so it gets the target list through a
            // pointer, which is set before the manager is populated. Its result is the event's
            // parameter read as a number, or -1 for a notification of another kind.
            struct FailedEvents : IObserver {
                std::vector<std::string>* out = nullptr;
                void ProcessNotification(const INotification& n, unsigned) override {
                    const auto* event = dynamic_cast<const EventNotification*>(&n);
                    out->push_back(std::to_string(event != nullptr ? reinterpret_cast<INT_PTR>(event->GetParam()) : -1));
                }
            } failed;
            failed.out = &events;
            // Runs as the first source in the update, so the connection left by the earlier dialog
            // is in place and the observer is listening by the time the device interface takes its
            // turn.
            before.onUpdate = [&](FeatureServices& services) {
                services.GetOptionFeature(Top(421))
                    .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(c.connectionBefore)));
                services.RegisterObserver(failed, EventId(DataModelIds::EVENT_BIDI_ATTEMPTS_FAILED), 0);
            };
            kqcoretest::PlainProductFacts facts;
            ProductStringLoader strings{facts};
            kqcoretest::RecordingApplicationServices host;
            DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false,
                                     false);
            std::vector<DataSource*> sources = {&before, &device, &links};
            manager.PopulateFromSourceData(sources, true);
            std::vector<std::string> texts;
            for (int link : {828, 829, 831, 832, 833, 835}) {
                CZString value;
                // In the last case 831 is no longer supported when it is read. The flag allows
                // such a read, and the fresh string stays empty, which is what the table lists
                // there.
                manager.GetStringFeature(Top(link)).GetValue(value, StringFeatureRef::UFAE_NO_ASSERT);
                texts.push_back(kqtest::N(value.c_str()));
            }
            EXPECT_EQ(texts, c.links);
            EXPECT_EQ(manager.IsFeatureSupported(Top(831), true), c.registerLinkSupported);
            EXPECT_EQ(manager.GetOptionFeature(Top(421)).GetValue().GetValueEnum(), c.connection);
            // Compares the whole list, so a second event fails as much as a missing one, and for a
            // known device the list must be empty.
            EXPECT_EQ(events, c.failedEvent ? std::vector<std::string>{"21039"} : std::vector<std::string>{});
            // Starts as the opposite of the expected value, so a read that leaves the variable
            // untouched cannot pass.
            bool separator = !c.separator;
            manager.GetBooleanFeature(Top(490)).GetValue(separator);
            EXPECT_EQ(separator, c.separator);
            manager.UnregisterObserver(failed, EventId(DataModelIds::EVENT_BIDI_ATTEMPTS_FAILED), 0);
        }
    });
}

}  // namespace

}  // namespace device_interface_test
