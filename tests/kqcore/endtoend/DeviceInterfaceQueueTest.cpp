// One whole queue through its device interface, in a network namespace of
// the test's own: snmpd plays the known printer (identification, status
// rows, toner and trays, the tree the automatic-configuration mapping reads,
// the Job Monitoring object), Python's http.server its pages (custom paper
// types, job lists) and the WS-Print responder its elements. A first dialog
// downloads and caches; the next opens on the cache, takes fresh data by
// window message, survives forced refreshes while posted data waits, and
// closing ends every thread. A second media-size change leaves the status
// source attached once.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "deviceinterface/DeviceInterface.h"
#include "deviceinterface/K52CustomType.h"
#include "deviceinterface/QuentaVCDs.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/support/SnmpPeers.h"

namespace device_interface_queue_test {

namespace {

using DI = DeviceInterface;
using devsrctest::Route;
using kqcoretest::Feature;
using kqcoretest::Features;
using kqcoretest::Path;

const char kQueueMap[] =
    "Model:Zelor Velora 4500, 1.3.6.1.4.1.32473.1.5\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
    "CBR_SUPPORT:0.9\r\nZCAP:OBYC\\zcap.xml\r\nAUTO:OBYC\\auto.acf\r\n";

const std::string kPrivate = "1.3.6.1.4.1.32473";
const std::string kStatusRow = kPrivate + ".8.53.17.2.1.3.1.3";
const char kFinisherOid[] = "1.3.6.1.4.1.99999.7.1.0";
const char kMapping[] =
    "ACF_VALUE_CONTAINS_MAP;zdrv-device-optional-finisher;1.3.6.1.4.1.99999.7.1.0;\n"
    "default;optional-finisher-not-installed\n"
    "Stapler;optional-finisher-css\n"
    "end\n";
const int kRefreshMilliseconds = 200;

ValueId V(int number) { return ValueId(static_cast<DataModelIds::tagValueEnum>(number)); }
FeatureId Finisher() { return FeatureId(CZString(u"zdrv-device-optional-finisher")); }

// The printer: its status row 3 (writable) is 1 (ready) or 8 (critical:
// "Paper jam"); four toner levels; one tray; the finisher text the
// mapping reads; the Job Monitoring object of client job "AB".
kqtest::SimulatedPrinter Printer() {
    kqtest::SimulatedPrinter printer;
    const std::string remaining = kPrivate + ".8.53.13.2.1.6.1.251.";
    printer.extra = kqtest::OverrideInteger(kStatusRow, 1, true) +
                    kqtest::OverrideText(kPrivate + ".8.51.16.2.1.3.15." + kPrivate + ".8.53.17.2.1.10.1.3.1",
                                         "Paper jam") +
                    kqtest::OverrideText(kPrivate + ".8.53.17.2.1.11.1.3", "E-101") +
                    kqtest::OverrideInteger(remaining + "5210", 80) + kqtest::OverrideInteger(remaining + "5207", 60) +
                    kqtest::OverrideInteger(remaining + "5208", 40) + kqtest::OverrideInteger(remaining + "5209", 20) +
                    kqtest::OverrideInteger("1.3.6.1.2.1.43.8.2.1.11.1.1", 0) +
                    kqtest::OverrideText(kFinisherOid, "Stapler unit") +
                    kqtest::OverrideInteger("1.3.6.1.4.1.2699.1.1.1.2.1.1.3.48.65.66", 1);
    return printer;
}

// Sets the printer's status row over the write community.
bool SetStatusRow(int value) {
    return kqtest::RunCommand("snmpset -v1 -c private -t 1 -r 1 -Oq 127.0.0.1 ." + kStatusRow + " i " +
                              std::to_string(value) + " >/dev/null 2>&1") == 0;
}

std::string CustomTypes(const std::vector<std::string>& names) {
    std::string body = "<?xml version=\"1.0\"?><device><info><version>0.1a</version></info><printer>";
    for (const std::string& name : names) body += "<customPaperType><name>" + name + "</name></customPaperType>";
    return body + "</printer><customPaperTypes></customPaperTypes></device>";
}

// Threads of this process.
int ThreadCount() {
    // ThreadSanitizer's runtime starts a thread of its own with the first
    // thread the process makes: it is made here, before anything is counted.
    static const bool warmed = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmed;
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.') ++count;
        closedir(tasks);
    }
    return count;
}

// Stops the sources should a call on the test's thread not come back in time.
class Watchdog {
public:
    Watchdog(std::vector<ThreadedBidi*> sources, std::chrono::milliseconds limit)
        : m_thread([this, sources, limit] {
              std::unique_lock<std::mutex> guard(m_lock);
              if (m_done.wait_for(guard, limit, [this] { return m_finished; })) return;
              m_fired = true;
              for (ThreadedBidi* source : sources) source->SignalStopEvent();
          }) {}
    // Whether the watchdog had to stop the sources.
    bool Finish() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
        return m_fired;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_fired = false;
    std::thread m_thread;
};

// The features of the device's capability document that the sources write.
class QueueFeatures : public DataSource {
public:
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        caps.AddSupportedFeatures(FeatureIdWithContext(), Features({879, 887, 192, 210, 477}), true);
        caps.AddSupportedFeature(FeatureIdWithContext(), Finisher(), true);
        caps.AddSupportedFeatures(Path({879}), Features({882, 883, 884}), true);
        caps.AddSupportedFeatures(Path({887}), Features({889, 891}), true);
        caps.AddSupportedFeatures(Path({192}), Features({710, 195, 196, 210, 477}), true);
        for (std::initializer_list<int> collection : {std::initializer_list<int>{477}, {192, 477}})
            caps.AddSupportedFeature(Path(collection), Feature(210), true);
        caps.AddSupportedFeature(Path({210}), Feature(175), true);
        caps.AddSupportedFeatures(Path({477, 210}), Features({175, 168}), true);
        caps.AddSupportedFeatures(Path({192, 477, 210}), Features({175, 168}), true);
        caps.SetSupportedValues(Path({477, 210, 168}), {V(6430), V(6436)}, false);
        for (std::initializer_list<int> type :
             {std::initializer_list<int>{210, 175}, {477, 210, 175}, {192, 477, 210, 175}})
            caps.SetSupportedValues(Path(type), {V(6800), V(6801)}, false);
        caps.SetSupportedValues(FeatureIdWithContext(Finisher()),
                                {ValueId(Finisher(), CZString(u"optional-finisher-not-installed")),
                                 ValueId(Finisher(), CZString(u"optional-finisher-css"))},
                                false);
    }
    void UpdateCurrentSettings(FeatureServices&) override {}
};

// Counts one event.
class EventCounter : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override { ++count; }
    int count = 0;
};

// The parameters of the EVENT_BIDI_ATTEMPTS_FAILED notifications: the events
// of the sources that reported a failure.
class FailureRecorder : public IObserver {
public:
    void ProcessNotification(const INotification& notification, unsigned) override {
        if (const EventNotification* event = dynamic_cast<const EventNotification*>(&notification))
            events.push_back(static_cast<int>(reinterpret_cast<INT_PTR>(event->GetParam())));
    }
    std::vector<int> events;
};

// A web server that takes connections on port 80 of the namespace's
// loopback and never answers: the kernel completes each handshake and keeps
// the request; nobody reads it.
class SilentWebServer {
public:
    SilentWebServer() : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
        const int yes = 1;
        setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(80);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_listening = m_socket >= 0 && bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      listen(m_socket, 64) == 0;
    }
    ~SilentWebServer() {
        if (m_socket >= 0) close(m_socket);
    }
    bool Listening() const { return m_listening; }

private:
    int m_socket;
    bool m_listening = false;
};

// A settings dialog of the queue: its device interface and data model, made
// and closed as the driver's plug-in does.
class Dialog {
public:
    explicit Dialog(devsrctest::DeviceMachine& machine,
                    std::uint64_t options = DI::kOptionJobStatus | DeviceStatus::kQueryAlertsTonerAndTrays,
                    int refreshMilliseconds = kRefreshMilliseconds) {
        ProductData& product = machine.Product("Office");
        device.reset(new DI(u"Office", u"127.0.0.1", product.GetAssociatedPrinterHandle(), DI::BIDI_FULL, options,
                            &product, nullptr, u"public", u"private"));
        device->SetRefreshInterval(refreshMilliseconds);
        manager.reset(new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), host.loader,
                                           &host, false, false));
        std::vector<DataSource*> sources = {device.get(), &features};
        manager->PopulateFromSourceData(sources, true);
    }
    // Closing: the threads are stopped through the data model, which goes
    // before the device interface.
    ~Dialog() {
        manager->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_SHUT_DOWN_THREADS)));
        manager.reset();
        device.reset();
    }

    int Option(const FeatureIdWithContext& path) { return manager->GetOptionFeature(path).GetValue().GetValueEnum(); }
    std::vector<std::string> CustomMediaTypes() {
        std::vector<ValueId> values;
        manager->GetCapabilitiesManager().GetSupportedValues(Path({210, 175}), values);
        std::vector<std::string> names;
        for (const ValueId& value : values)
            if (value.GetValueEnum() > 6801) names.push_back(kqtest::N(value.GetValueName().c_str()));
        return names;
    }
    std::string FinisherValue() {
        return kqtest::N(manager->GetOptionFeature(FeatureIdWithContext(Finisher())).GetValue().GetValueName().c_str());
    }
    // Severity and text of each alert.
    std::vector<std::string> Alerts() {
        ListOfValuesRef alerts = manager->GetListOfValues(Path({879}));
        std::vector<std::string> out;
        for (unsigned i = 0; i < alerts.GetNumItems(); ++i) {
            ListOfFeaturesRef alert = alerts.GetListOfFeatures(i);
            CZString text;
            alert.GetStringFeature(Feature(882)).GetValue(text);
            out.push_back(std::to_string(alert.GetOptionFeature(Feature(883)).GetValue().GetValueEnum()) + " " +
                          kqtest::N(text.c_str()));
        }
        return out;
    }
    std::vector<ThreadedBidi*> Sources() {
        return {device->GetDeviceStatusSource(), &device->GetJobStatusSource(), &device->GetCustomTypeSource()};
    }

    kqcoretest::MediaTestHost host;
    QueueFeatures features;
    std::unique_ptr<DI> device;
    std::unique_ptr<DataModelManager> manager;
};

TEST(DeviceInterfaceQueueTest, ADialogOpensOnCachedDataTakesFreshDataByMessageAndClosingEndsEveryThread) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpAgent agent;
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "office", "127.0.0.1", Printer())) << agent.Error();
        // The custom paper types page waits while the gate file is missing.
        const std::string gate = folder.Path() + "/types-open";
        std::fclose(std::fopen(gate.c_str(), "w"));
        Route types{"/device.xml?custompapertypes=1", CustomTypes({"Heavy Gloss"}), ""};
        types.gate = gate;
        auto pages = devsrctest::StartDevicePeer(
            {types,
             Route{"/device.xml?completedjobstatus=1&joblimit=20",
                   "<?xml version=\"1.0\"?><device><status><completedJobs></completedJobs></status></device>", ""},
             Route{"/device.xml?activejobstatus=1", "<?xml version=\"1.0\"?><device><activeJobs></activeJobs></device>",
                   ""}},
            {{"/device.xml?custompapertypes=1", {CustomTypes({"Heavy Gloss", "Matte Card"})}}});
        ASSERT_TRUE(pages->Started());
        auto elements = devsrctest::StartWsPrintPeer("both");
        ASSERT_TRUE(elements->Started());
        devsrctest::DeviceMachine machine(kQueueMap, {{"Office", "Zelor Velora 4500"}});
        CZString mapping;
        ASSERT_TRUE(machine.Product("Office").GetPath(ProductData::InfoAuto, mapping));
        kqtest::PutFile(mapping.c_str(), kMapping);
        const int threadsBefore = ThreadCount();
        auto allEnded = [&] { return devsrctest::PumpUntil([&] { return ThreadCount() <= threadsBefore; }, 2000); };

        // The first dialog: nothing cached, the data model waits for the downloads.
        {
            Dialog first(machine);
            ASSERT_EQ(first.device->GetDeviceState(), DI::DEVICE_KNOWN);
            EXPECT_EQ(first.FinisherValue(), "optional-finisher-css");
            EXPECT_EQ(first.CustomMediaTypes(), std::vector<std::string>{"Heavy Gloss"});
        }
        EXPECT_TRUE(allEnded()) << ThreadCount() << " threads, " << threadsBefore << " before";

        // The next one opens on the cache while the printer's page is held.
        std::remove(gate.c_str());
        {
        Dialog second(machine);
        EXPECT_EQ(second.FinisherValue(), "optional-finisher-css");
        EXPECT_EQ(second.CustomMediaTypes(), std::vector<std::string>{"Heavy Gloss"});
        EXPECT_EQ(second.device->GetColorModeSource().GetDownloadPolicy(), 2) << "colour modes in mode 3";
        std::fclose(std::fopen(gate.c_str(), "w"));
        EXPECT_TRUE(devsrctest::PumpUntil([&] { return second.CustomMediaTypes().size() == 2; }))
            << "the fresh types arrive by window message";

        // The status source joined at the first media-size change, while
        // the data model was populated; the printer's status follows it.
        EXPECT_TRUE(devsrctest::PumpUntil([&] { return second.Option(Path({421})) == 8202; }));
        EXPECT_EQ(second.Alerts(), std::vector<std::string>{"9942 Ready"});
        EventCounter posted;
        second.manager->RegisterObserver(posted, EventId(DataModelIds::EVENT_UPDATE_DATA_MODEL_WITH_STATUS), 0);
        ASSERT_TRUE(SetStatusRow(8));
        EXPECT_TRUE(devsrctest::PumpUntil([&] { return second.Alerts() == std::vector<std::string>{"9940 Paper jam"}; }))
            << second.Alerts()[0];
        EXPECT_GT(posted.count, 0) << "the status came by window message";

        // Busy for a while, then forced refreshes: the data the refresh
        // threads hold for the busy thread is taken, nothing waits for it.
        ASSERT_TRUE(SetStatusRow(1));
        Sleep(3 * kRefreshMilliseconds);
        {
            Watchdog watchdog(second.Sources(), std::chrono::seconds(5));
            second.device->ForcedRefreshDeviceStatus();
            EXPECT_EQ(second.device->DeleteActivePrintJob(u"41"), 0) << "a Quenta printer cancels nothing";
            EXPECT_FALSE(watchdog.Finish()) << "a forced refresh waited for a message nobody delivered";
        }
        JobStatus::_CompletedJob job;
        job.clientJobId = CZString(u"AB");
        EXPECT_TRUE(second.device->FindCompletedQuentaJob(job)) << "none held: the Job Monitoring object";
        EXPECT_EQ(job.state, 8346);
        EXPECT_TRUE(devsrctest::PumpUntil([&] { return second.Alerts() == std::vector<std::string>{"9942 Ready"}; }));
        second.manager->UnregisterObserver(posted, EventId(DataModelIds::EVENT_UPDATE_DATA_MODEL_WITH_STATUS), 0);
        }
        EXPECT_TRUE(allEnded()) << ThreadCount() << " threads, " << threadsBefore << " before";
    });
}

// The media handler settles the media size while the data model is
// populated: that first change attaches the status source. A later change
// does not attach it again, which would apply its last download once more
// (here a failed one, which shows as disconnected).
TEST(DeviceInterfaceQueueTest, ASecondMediaSizeChangeDoesNotAttachTheStatusSourceAgain) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpAgent agent;
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "office", "127.0.0.1", kqtest::SimulatedPrinter()))
            << agent.Error();
        devsrctest::DeviceMachine machine(kQueueMap, {{"Office", "Zelor Velora 4500"}});
        Dialog dialog(machine, DeviceStatus::kQueryAlertsTonerAndTrays, 600000);
        const FeatureIdWithContext connection = Path({421});
        const FeatureIdWithContext size = Path({477, 210, 168});
        ASSERT_TRUE(devsrctest::PumpUntil([&] { return dialog.Option(connection) == 8203; }))
            << "no toner answers: the first download failed";

        dialog.manager->GetOptionFeature(connection).SetValue(V(8201));
        const int before = dialog.Option(size);
        dialog.manager->GetOptionFeature(size).SetValue(V(before == 6430 ? 6436 : 6430));
        ASSERT_NE(dialog.Option(size), before);
        EXPECT_EQ(dialog.Option(connection), 8201);

        // What attaching does.
        dialog.device->GetDeviceStatusSource()->UpdateDataModel(dialog.manager.get(),
                                                                &dialog.manager->GetCapabilitiesManager());
        EXPECT_EQ(dialog.Option(connection), 8203);
    });
}

// The data model is destroyed first, while every source it feeds is busy
// (the device pages held by a gate, the status posting data nobody has
// taken) and posts wait in the queue: its teardown raises
// EVENT_SHUT_DOWN_THREADS, so the threads end with it, and the messages
// pumped before the device interface goes reach no freed data model (the
// sanitizers would stop the test).
TEST(DeviceInterfaceQueueTest, DestroyingTheDataModelWhileItsSourcesDownloadEndsTheirThreadsAndLeavesNoPostToIt) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpAgent agent;
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "office", "127.0.0.1", Printer())) << agent.Error();
        const std::string gate = folder.Path() + "/pages-open";
        std::fclose(std::fopen(gate.c_str(), "w"));
        // Every page waits while the gate file is missing.
        auto held = [&](const std::string& path, const std::string& body) {
            Route route;
            route.path = path;
            route.body = body;
            route.gate = gate;
            return route;
        };
        const std::vector<Route> routes = {
            held("/device.xml?custompapertypes=1", CustomTypes({"Heavy Gloss"})),
            held("/device.xml?completedjobstatus=1&joblimit=20",
                 "<?xml version=\"1.0\"?><device><status><completedJobs></completedJobs></status></device>"),
            held("/device.xml?activejobstatus=1", "<?xml version=\"1.0\"?><device><activeJobs></activeJobs></device>")};
        auto pages = devsrctest::StartDevicePeer(routes);
        ASSERT_TRUE(pages->Started());
        auto elements = devsrctest::StartWsPrintPeer("both");
        ASSERT_TRUE(elements->Started());
        devsrctest::DeviceMachine machine(kQueueMap, {{"Office", "Zelor Velora 4500"}});
        CZString mapping;
        ASSERT_TRUE(machine.Product("Office").GetPath(ProductData::InfoAuto, mapping));
        kqtest::PutFile(mapping.c_str(), kMapping);
        const int threadsBefore = ThreadCount();
        { Dialog cache(machine); }  // fills the caches, so the next one opens on them
        ASSERT_TRUE(devsrctest::PumpUntil([&] { return ThreadCount() <= threadsBefore; }, 2000));

        std::remove(gate.c_str());
        kqcoretest::MediaTestHost host;
        QueueFeatures features;
        ProductData& product = machine.Product("Office");
        std::unique_ptr<DI> device(new DI(u"Office", u"127.0.0.1", product.GetAssociatedPrinterHandle(),
                                          DI::BIDI_FULL, DI::kOptionJobStatus | DeviceStatus::kQueryAlertsTonerAndTrays,
                                          &product, nullptr, u"public", u"private"));
        device->SetRefreshInterval(kRefreshMilliseconds);
        std::unique_ptr<DataModelManager> manager(new DataModelManager(
            DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), host.loader, &host, false, false));
        std::vector<DataSource*> sources = {device.get(), &features};
        manager->PopulateFromSourceData(sources, true);
        const std::vector<ThreadedBidi*> attached = {device->GetDeviceStatusSource(), &device->GetJobStatusSource(),
                                                     &device->GetCustomTypeSource()};
        for (ThreadedBidi* source : attached) {
            ASSERT_NE(source, nullptr);
            EXPECT_TRUE(source->IsAttached());
        }
        // Nobody pumps: the custom types and the job lists wait for their
        // pages, the status source posts its data every 500 ms.
        MSG posted;
        bool waiting = false;
        for (int i = 0; i < 400 && !waiting; ++i) {
            waiting = PeekMessageW(&posted, nullptr, WM_APP, WM_APP, PM_NOREMOVE) != 0;
            if (!waiting) Sleep(10);
        }
        ASSERT_TRUE(waiting) << "no post waits for the data model";
        EXPECT_TRUE(device->GetCustomTypeSource().HasDownloadThread()) << "the custom types download is held";

        const auto start = std::chrono::steady_clock::now();
        manager.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3))
            << "the held downloads end with the stop event";
        for (ThreadedBidi* source : attached) {
            EXPECT_FALSE(source->IsAttached());
            EXPECT_FALSE(source->IsRefreshThreadRunning());
            EXPECT_FALSE(source->HasDownloadThread());
        }
        // What was posted before is delivered now, to sources that know no
        // data model any more.
        std::fclose(std::fopen(gate.c_str(), "w"));
        devsrctest::PumpUntil([] { return false; }, 1200);
        EXPECT_FALSE(PeekMessageW(&posted, nullptr, WM_APP, WM_APP, PM_NOREMOVE)) << "nothing posted since";
        device.reset();
        EXPECT_TRUE(devsrctest::PumpUntil([&] { return ThreadCount() <= threadsBefore; }, 2000))
            << ThreadCount() << " threads, " << threadsBefore << " before";
    });
}

// The printer's web server takes the connection and never answers. The
// first dialog has no cache of the custom paper types, so the data model
// waits for that download (data-model mode 1): the wait ends after
// ThreadedBidi::kDownloadWaitMilliseconds, not after the request's 300 s
// (each source the model waits for so, the colour modes too where present),
// the failure is reported with the source's event and the population goes
// on; closing ends the request at once.
TEST(DeviceInterfaceQueueTest, AWebServerThatNeverAnswersEndsTheWaitOfUpdateDataModelWithinItsTimeOut) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpAgent agent;
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "office", "127.0.0.1", Printer())) << agent.Error();
        SilentWebServer silent;
        ASSERT_TRUE(silent.Listening());
        devsrctest::DeviceMachine machine(kQueueMap, {{"Office", "Zelor Velora 4500"}});
        const int threadsBefore = ThreadCount();
        kqcoretest::MediaTestHost host;
        QueueFeatures features;
        ProductData& product = machine.Product("Office");
        std::unique_ptr<DI> device(new DI(u"Office", u"127.0.0.1", product.GetAssociatedPrinterHandle(),
                                          DI::BIDI_FULL, DeviceStatus::kQueryAlertsTonerAndTrays, &product, nullptr,
                                          u"public", u"private"));
        ASSERT_EQ(device->GetDeviceState(), DI::DEVICE_KNOWN);
        std::unique_ptr<DataModelManager> manager(new DataModelManager(
            DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), host.loader, &host, false, false));
        FailureRecorder failures;
        manager->RegisterObserver(failures, EventId(DataModelIds::EVENT_BIDI_ATTEMPTS_FAILED), 0);
        std::vector<DataSource*> sources = {device.get(), &features};
        const auto start = std::chrono::steady_clock::now();
        manager->PopulateFromSourceData(sources, true);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // One bounded wait for each source the data model waits for (the
        // custom types, and the colour modes where the product has them).
        ASSERT_FALSE(failures.events.empty());
        EXPECT_LT(took, static_cast<long long>(failures.events.size()) * ThreadedBidi::kDownloadWaitMilliseconds + 5000)
            << "ms, " << failures.events.size() << " failures reported";
        EXPECT_GE(took, ThreadedBidi::kDownloadWaitMilliseconds - 100) << "ms: the wait was for the download";
        EXPECT_TRUE(device->GetCustomTypeSource().HasDownloadThread()) << "the request still runs";
        EXPECT_NE(std::find(failures.events.begin(), failures.events.end(),
                            static_cast<int>(DataModelIds::EVENT_UPDATE_K52_CUSTOM_TYPE_DATA)),
                  failures.events.end())
            << "the custom types' failure is reported";
        EXPECT_TRUE(device->GetCustomTypeSource().IsAttached()) << "fresh data would follow by message";
        manager->UnregisterObserver(failures, EventId(DataModelIds::EVENT_BIDI_ATTEMPTS_FAILED), 0);
        const auto closing = std::chrono::steady_clock::now();
        manager.reset();
        device.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(3));
        EXPECT_TRUE(devsrctest::PumpUntil([&] { return ThreadCount() <= threadsBefore; }, 2000))
            << ThreadCount() << " threads, " << threadsBefore << " before";
    });
}

}  // namespace

}  // namespace device_interface_queue_test
