// Discovery against simulated printers: snmpd in namespaces joined to the
// discovery's namespace by a bridge on 10.9.0.0/27 (nothing routes out).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/CSNMPTransaction.h"
#include "communications/commdll/DeviceDiscovery.h"
#include "environment/TCPMonPort.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"
#include "platform/network/WinIpHlpApi.h"
#include "platform/network/WinSock.h"
#include "platform/system/WinError.h"
#include "platform/system/WinTime.h"

namespace device_discovery_test {

namespace {

using kqtest::SimulatedPrinter;

std::string Text(const CZString& text) { return std::string(text.GetAsMultiByte().data()); }

// What the callback received, in order.
struct Received {
    // Guards events and kinds, which the discovery's threads fill while a test may be reading. The
    // completion counter is atomic instead, so WaitComplete can poll it without the lock.
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> events;  // type, address
    std::map<std::string, int> kinds;                  // address -> discovery type
    std::atomic<int> completions{0};

    static void Callback(DeviceDiscovery::DiscoveryCallbackType type, PrintingDevice* device, void* data) {
        // The user pointer given to Initialize comes back here, which is how a static function
        // reaches its record.
        auto* self = static_cast<Received*>(data);
        std::lock_guard<std::mutex> lock(self->mutex);
        // A callback without a device is kept too, with an empty address, so the order of devices
        // and completion can be checked.
        self->events.emplace_back(type, device != nullptr ? Text(device->m_IPAddress) : "");
        if (device != nullptr) self->kinds[Text(device->m_IPAddress)] = device->m_DiscoveryType;
        // Counted after the event is stored: a thread that sees the count raised and then takes
        // the lock finds the completion among the events.
        if (type == DeviceDiscovery::DISCOVERY_COMPLETE) ++self->completions;
        // The callback has to give the device back, so whatever is needed from it is copied first.
        DeviceDiscovery::ReleaseObject(device);
    }
    // A multiset keeps repeats: a printer delivered twice appears twice, and the comparison with
    // the expected addresses fails.
    std::multiset<std::string> Found() {
        std::lock_guard<std::mutex> lock(mutex);
        std::multiset<std::string> found;
        for (const auto& event : events)
            if (event.first == 0) found.insert(event.second);
        return found;
    }
    // Counts completions as well as devices, so 0 means that the callback never ran.
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }
    // Looks every 50 ms, so the seconds are an upper limit and a quick discovery returns early.
    // False means that the time ran out.
    bool WaitComplete(int seconds) {
        for (int i = 0; i < seconds * 20 && completions == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return completions > 0;
    }
};

// The second number of a language pair is the language that the filter test relies on: 3 is PCL 5,
// 6 is PostScript and 47 is PCL XL.
SimulatedPrinter Printer(const std::string& objectId, const std::string& name, std::vector<std::pair<int, int>> langs) {
    SimulatedPrinter printer;
    printer.sysObjectId = objectId;
    printer.sysName = name;
    printer.description = "Zelor " + name + ";FW 1";
    printer.deviceTypes = {{1, 3}, {2, 5}};
    printer.languages = std::move(langs);
    // A configuration line for snmpd that makes it answer this one OID with a fixed text, so it
    // needs the newline at its end.
    printer.extra = "override .1.3.6.1.4.1.32473.8.64.4.2.1.7.1.22440000 octet_str \"255.255.255.224\"\n";
    return printer;
}

// The subnet: discovery at .1; a printer namespace per broadcast printer
// (snmpd on every address); one namespace with a snmpd per address for the
// sweep, an address without agent, and a host without the Printer MIB.
struct Lab {
    // Declared first and so destroyed last: the agents, declared after the folder and the
    // namespaces, go before what they run in.
    kqtest::TempFolder folder;
    kqtest::TestSubnet subnet{"10.9.0.", 27};
    // An agent listening on every address takes a namespace for itself, hence two for the
    // broadcast. The swept agents can share one because each is bound to its own address.
    kqtest::PeerNamespace broadcastA, broadcastB, swept;
    std::vector<std::unique_ptr<kqtest::SnmpAgent>> agents;
    std::string error;

    bool Start() {
        // Addresses first, then the broadcast rules, then the agents that use them. The first
        // failing step ends the start and leaves its name in error.
        if (!subnet.JoinHere({1}) || !subnet.Join(broadcastA, {5}) || !subnet.Join(broadcastB, {6}) ||
            !subnet.Join(swept, {10, 11, 12, 13})) {
            error = "subnet";
            return false;
        }
        if (!broadcastA.ReceiveBroadcastAs("10.9.0.31", 161, "10.9.0.5") ||
            !broadcastB.ReceiveBroadcastAs("10.9.0.31", 161, "10.9.0.6")) {
            error = "nft";
            return false;
        }
        // This host answers SNMP but has no Printer MIB, so an answer alone must not be enough to
        // be delivered.
        SimulatedPrinter notPrinter = Printer(".1.3.6.1.4.1.8072.3.2.10", "host", {});
        notPrinter.printerMib = false;
        return Agent("a", "0.0.0.0", Printer(".1.3.6.1.4.1.32473.1.5", "pa", {{2, 3}}), broadcastA) &&
               Agent("b", "0.0.0.0", Printer(".1.3.6.1.4.1.32473.1.6", "pb", {{2, 6}}), broadcastB) &&
               Agent("s10", "10.9.0.10", Printer(".1.3.6.1.4.1.32473.1.7", "s10", {{2, 47}}), swept) &&
               Agent("s11", "10.9.0.11", notPrinter, swept) &&
               Agent("s12", "10.9.0.12", Printer(".1.3.6.1.4.1.32473.1.8", "s12", {{2, 6}}), swept);
    }
    bool Agent(const std::string& name, const std::string& address, const SimulatedPrinter& printer,
               const kqtest::PeerNamespace& where) {
        // Stored before it is started, so a failed agent is still the last entry when its error
        // text is read.
        agents.push_back(std::make_unique<kqtest::SnmpAgent>());
        if (agents.back()->StartPrinter(folder.Path(), name, address, printer, where.Launcher())) return true;
        error = agents.back()->Error();
        return false;
    }
};

// The integer carries the outcome out of the namespace: a lab that does not start and a failed
// expectation in the body both give 1, which the caller compares with 0.
int InLab(const std::function<void(Lab&)>& body) {
    return kqtest::RunInNetNamespace([&] {
        Lab lab;
        if (!lab.Start()) {
            ADD_FAILURE() << "lab: " << lab.error;
            return 1;
        }
        body(lab);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

std::vector<PrintingDevice::DiscoveryTypes> Methods(std::initializer_list<PrintingDevice::DiscoveryTypes> list) {
    return list;
}

TEST(DeviceDiscoveryTest, SweepRangeOfASixteenBitNetwork) {
    ULONG first = 0, last = 0;
    ASSERT_TRUE(CIPAddress::GetBroadcastSweepRange(CZString("10.1.0.0"), CZString("255.255.0.0"), first, last));
    ULONG host = ntohl(first);
    EXPECT_EQ(0x0A010001u, host);
    EXPECT_EQ(0x0A01FFFEu, ntohl(last));
    std::set<ULONG> asked;
    // A set, so a host that came up twice would make the count below too small.
    for (; host <= ntohl(last); host = DeviceDiscovery::NextSweepHost(host)) asked.insert(host);
    EXPECT_EQ(1u, asked.count(0x0A0100FFu));  // 10.1.0.255
    EXPECT_EQ(0u, asked.count(0x0A010100u));  // 10.1.1.0
    EXPECT_EQ(65534u - 255u, asked.size());
}

TEST(DeviceDiscoveryTest, BroadcastAndSweepDeliverEachPrinterOnceThenOneCompletion) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InLab([](Lab&) {
        Received broadcast;
        {
            // Only the agents listening on every address hear the broadcast.
            DeviceDiscovery discovery;
            // The empty model list and ANY_PDL filter nothing, so what arrives depends on the
            // method alone.
            discovery.Initialize(&broadcast, Received::Callback, Methods({PrintingDevice::SNMP_BROADCAST}),
                                 ModelsToDiscover(), CZString(), PrintingDevice::ANY_PDL);
            discovery.DiscoverLocalDevices();
            EXPECT_TRUE(broadcast.WaitComplete(30));
        }
        // Read after the inner block, when the discovery is gone and no callback can add to the
        // record; the plain access to kinds on the next line needs that too.
        EXPECT_EQ((std::multiset<std::string>{"10.9.0.5", "10.9.0.6"}), broadcast.Found());
        EXPECT_EQ(PrintingDevice::SNMP_BROADCAST, broadcast.kinds["10.9.0.5"]);

        Received received;
        {
            DeviceDiscovery discovery;
            // The printers at .5 and .6 can be reached by both methods, which is what puts the
            // single delivery to the test.
            discovery.Initialize(&received, Received::Callback,
                                 Methods({PrintingDevice::SNMP_BROADCAST, PrintingDevice::NETWORK_SWEEP}),
                                 ModelsToDiscover(), CZString(), PrintingDevice::ANY_PDL);
            discovery.DiscoverLocalDevices();
            EXPECT_TRUE(received.WaitComplete(30));
            // Leaves time for a second completion or a late device, without which the checks for
            // exactly one and for the last event would prove little.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // The non-printer (.11), the address without agent (.13) and the
        // discovery's own address are never delivered.
        EXPECT_EQ((std::multiset<std::string>{"10.9.0.10", "10.9.0.12", "10.9.0.5", "10.9.0.6"}), received.Found());
        EXPECT_EQ(1, received.completions.load());
        EXPECT_EQ(DeviceDiscovery::DISCOVERY_COMPLETE, received.events.back().first);
        // This agent does not hear the broadcast, so the sweep must have found it.
        EXPECT_EQ(PrintingDevice::NETWORK_SWEEP, received.kinds["10.9.0.10"]);
    }));
}

// A /24 is asked in batches that share one answer window: with the process
// clock stopped the sweep never ends by itself; moved on by one window it
// ends, having found the printers of the first and the last batch (one
// window per batch would wait for a second one).
TEST(DeviceDiscoveryTest, SweepOfATwentyFourBitNetworkWaitsOneWindow) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, kqtest::RunInNetNamespace([] {
        kqtest::TempFolder folder;
        kqtest::TestSubnet subnet{"10.9.1.", 24};
        kqtest::PeerNamespace printers;
        // Next to the discovery's own .1, these are the lowest and the highest host of the /24, so
        // they fall into the first and the last batch.
        if (!subnet.JoinHere({1}) || !subnet.Join(printers, {2, 254})) {
            ADD_FAILURE() << "subnet";
            return 1;
        }
        std::vector<std::unique_ptr<kqtest::SnmpAgent>> agents;
        for (int host : {2, 254}) {
            agents.push_back(std::make_unique<kqtest::SnmpAgent>());
            const std::string name = "s" + std::to_string(host);
            if (!agents.back()->StartPrinter(folder.Path(), name, "10.9.1." + std::to_string(host),
                                             Printer(".1.3.6.1.4.1.32473.1.7", name, {{2, 47}}), printers.Launcher())) {
                ADD_FAILURE() << agents.back()->Error();
                return 1;
            }
        }
        Received received;
        // Stopped before the discovery starts, so that none of its window can pass unnoticed.
        PlatformSetProcessClockRate(0);
        {
            DeviceDiscovery discovery;
            discovery.Initialize(&received, Received::Callback, Methods({PrintingDevice::NETWORK_SWEEP}),
                                 ModelsToDiscover(), CZString(), PrintingDevice::ANY_PDL);
            discovery.DiscoverLocalDevices();
            // The answers' time to come, as long as the window gives them.
            EXPECT_FALSE(received.WaitComplete(DeviceDiscovery::kSweepWindowMs / 1000 + 1));
            // Moves on by exactly one window, so a sweep that needed a second one would not end
            // and the next wait would fail.
            PlatformAdvanceProcessClock(DeviceDiscovery::kSweepWindowMs);
            EXPECT_TRUE(received.WaitComplete(20));
        }
        // The rate applies to the whole process, so it is set back before the tests that follow.
        PlatformSetProcessClockRate(1);
        EXPECT_EQ((std::multiset<std::string>{"10.9.1.2", "10.9.1.254"}), received.Found());
        EXPECT_EQ(1, received.completions.load());
        return ::testing::Test::HasFailure() ? 1 : 0;
    }));
}

TEST(DeviceDiscoveryTest, LanguageAndModelFilters) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InLab([](Lab&) {
        Received xl;
        {
            // PCL XL: .5 (PCL 5, which serves), .10 (PCL XL); not the
            // PostScript-only .6 and .12.
            DeviceDiscovery discovery;
            discovery.Initialize(&xl, Received::Callback, Methods({PrintingDevice::NETWORK_SWEEP}),
                                 ModelsToDiscover(), CZString("public"), PrintingDevice::PCL_XL);
            discovery.DiscoverLocalDevices();
            EXPECT_TRUE(xl.WaitComplete(20));
        }
        EXPECT_EQ((std::multiset<std::string>{"10.9.0.10", "10.9.0.5"}), xl.Found());

        Received filtered;
        {
            ModelsToDiscover models;
            _ModelToDiscover entry;
            entry.m_Printer = "Zelor Other";
            // One entry names two object ids, separated by a comma and a blank: those of .6 and
            // .12. No simulated printer has the entry's model name, so the match must come from
            // the ids.
            entry.m_SysObjectID = "1.3.6.1.4.1.32473.1.6, 1.3.6.1.4.1.32473.1.8";
            models.AddModelIfUnique(entry);
            DeviceDiscovery discovery;
            discovery.Initialize(&filtered, Received::Callback, Methods({PrintingDevice::NETWORK_SWEEP}), models,
                                 CZString(), PrintingDevice::ANY_PDL);
            // Mask first, then network. This starts a search without DiscoverLocalDevices, and it
            // ends with one completion in the same way.
            discovery.ExtendSearchToNetwork(CZString("255.255.255.224"), CZString("10.9.0.0"));
            EXPECT_TRUE(filtered.WaitComplete(20));
        }
        EXPECT_EQ((std::multiset<std::string>{"10.9.0.12", "10.9.0.6"}), filtered.Found());
        EXPECT_EQ(1, filtered.completions.load());
    }));
}

TEST(DeviceDiscoveryTest, ShutDownDuringASweepEndsEveryNotification) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InLab([](Lab&) {
        Received received;
        // Taken before the discovery exists and compared after its end, so the time spent in its
        // destructor counts as well.
        auto start = std::chrono::steady_clock::now();
        {
            DeviceDiscovery discovery;
            discovery.Initialize(&received, Received::Callback, Methods({PrintingDevice::NETWORK_SWEEP}),
                                 ModelsToDiscover(), CZString(), PrintingDevice::ANY_PDL);
            discovery.DiscoverLocalDevices();
            // Long enough for the sweep to be under way and short enough that it has not
            // completed, as the completion count of 0 confirms.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            discovery.ShutDown();
            // Taken once ShutDown has returned. An equal count 2.5 seconds later shows that no
            // callback came after it.
            size_t atShutDown = received.Count();
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            EXPECT_EQ(atShutDown, received.Count());
            discovery.DiscoverLocalDevices();  // stopped for good
        }
        EXPECT_EQ(0, received.completions.load());
        // The two pauses take 2.8 seconds of this, so shutting down and destroying the discovery
        // may not wait for much longer than that.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    }));
}

TEST(DeviceDiscoveryTest, ExtendSearchAutomaticallyFollowsTcpPorts) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InLab([](Lab&) {
        Received none;
        {
            DeviceDiscovery discovery;
            discovery.Initialize(&none, Received::Callback, Methods({PrintingDevice::NETWORK_SWEEP}),
                                 ModelsToDiscover(), CZString(), PrintingDevice::ANY_PDL);
            EXPECT_FALSE(discovery.ExtendSearchAutomatically());
        }
        // With no TCP port there is no subnet to search, and the callback does not run at all, not
        // even for a completion.
        EXPECT_EQ(0u, none.Count());

        // A port whose host does not answer ping adds no subnet.
        TCPMonPort silent, port;
        // The address lies in the lab's subnet, but no namespace has it.
        ASSERT_TRUE(silent.AddTCPPort(CZString("10.9.0.20"), TCPMonPort::PortTypeRaw));
        {
            DeviceDiscovery discovery;
            discovery.Initialize(&none, Received::Callback, Methods({PrintingDevice::NETWORK_SWEEP}),
                                 ModelsToDiscover(), CZString(), PrintingDevice::ANY_PDL);
            EXPECT_FALSE(discovery.ExtendSearchAutomatically());
        }
        // The silent port is still there, so one answering host is enough for the search to start.
        ASSERT_TRUE(port.AddTCPPort(CZString("10.9.0.5"), TCPMonPort::PortTypeRaw));
        Received received;
        {
            DeviceDiscovery discovery;
            discovery.Initialize(&received, Received::Callback, Methods({PrintingDevice::NETWORK_SWEEP}),
                                 ModelsToDiscover(), CZString(), PrintingDevice::ANY_PDL);
            EXPECT_TRUE(discovery.ExtendSearchAutomatically());
            EXPECT_TRUE(received.WaitComplete(20));
        }
        // A single port, at .5, brings in the printers of its whole subnet and not just the host
        // that it names.
        EXPECT_EQ((std::multiset<std::string>{"10.9.0.10", "10.9.0.12", "10.9.0.5", "10.9.0.6"}), received.Found());
    }));
}

// Whether this system gives a socket the receive buffer asked.
bool ReceiveBufferOfSize(int bytes) {
    // The size is read back because setsockopt can succeed and still grant less than was asked.
    // Without a socket the first condition fails and the rest is not run.
    SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    int size = 0, length = sizeof size;
    const bool sized = probe != INVALID_SOCKET &&
                       setsockopt(probe, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes) == 0 &&
                       getsockopt(probe, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&size), &length) == 0 &&
                       size >= bytes;
    if (probe != INVALID_SOCKET) closesocket(probe);
    return sized;
}

// A large office: 1,000 printers of one /22 answer one broadcast at once,
// faster than answers are read one by one. Every answer is taken: each
// printer is delivered, and the completion says nothing was lost.
TEST(DeviceDiscoveryTest, BroadcastAnsweredByAThousandPrintersTakesEveryAnswer) {
    KQ_REQUIRE_NET_NAMESPACE();
    const int kPrinters = 1000;
    const int result = kqtest::RunInNetNamespace([&] {
        kqtest::TempFolder folder;
        // A /22 has 1,022 host addresses, enough for the thousand beside .1 and .2 of the link.
        // The two /23 routes added below cover the same range but are more specific than the
        // link's own route, so they are preferred.
        kqtest::TestSubnet subnet{"10.9.4.", 22};
        kqtest::PeerNamespace printers;
        const std::vector<std::string> addresses = kqtest::BroadcastPrinters::Addresses("10.9.4.3", kPrinters);
        {
            // The block closes the file, and so writes it out, before ip reads it. One batch does
            // the work of a thousand single commands.
            std::ofstream batch(folder.Path() + "/addresses");
            for (const std::string& address : addresses) batch << "addr add " << address << "/32 dev lo\n";
        }
        // The printers are reached through their namespace's link address, so
        // the discovery's side keeps one neighbour, not a thousand.
        const bool linked =
            subnet.JoinHere({1}) && subnet.Join(printers, {2}) && printers.Run("ip -batch " + folder.Path() + "/addresses") == 0 &&
            kqtest::RunCommand("ip route add 10.9.4.0/23 via 10.9.4.2 && ip route add 10.9.6.0/23 via 10.9.4.2") == 0;
        kqtest::BroadcastPrinters peer;
        if (!linked || !peer.Start(folder.Path(), "10.9.4.3", kPrinters, "10.9.7.255", printers.Launcher())) {
            if (kqtest::InCi()) ADD_FAILURE() << (linked ? "the printers did not start" : "the subnet");
            // Where the printers cannot be set up, 77 stands for a skip. In CI the same situation
            // is a failure, so that the test cannot drop out unnoticed.
            return kqtest::InCi() ? 1 : 77;
        }
        // The counters run on from earlier traffic, so just the difference between the two
        // readings says what this discovery lost.
        MIB_UDPSTATS before{}, after{};
        if (GetUdpStatistics(&before) != ERROR_SUCCESS) {
            ADD_FAILURE() << "no UDP counters";
            return 1;
        }
        Received received;
        // A start value that is neither 0 nor WSAENOBUFS, so a completion that never came cannot
        // pass for one without losses.
        DWORD lastErrorAtCompletion = ~0u;
        {
            struct Completion {
                // The callback gets a single user pointer, so this pairs the record with the place
                // for the error code. It is declared before the discovery and so outlives it.
                Received* received;
                DWORD* error;
            } completion{&received, &lastErrorAtCompletion};
            // The completion's thread reads what the discovery left as its last error.
            auto callback = [](DeviceDiscovery::DiscoveryCallbackType type, PrintingDevice* device, void* data) {
                auto* self = static_cast<Completion*>(data);
                if (type == DeviceDiscovery::DISCOVERY_COMPLETE) {
                    SXError error;
                    // Has to be read here, on the thread that delivers the completion, as the
                    // test's own thread would not see that code.
                    CSNMPTransaction::GetLastError(error);
                    *self->error = error.code;
                }
                // Forwarded last, since this raises the completion count that the test waits for;
                // the error code is in place by then.
                Received::Callback(type, device, self->received);
            };
            DeviceDiscovery discovery;
            discovery.Initialize(&completion, callback, Methods({PrintingDevice::SNMP_BROADCAST}), ModelsToDiscover(),
                                 CZString(), PrintingDevice::ANY_PDL);
            discovery.DiscoverLocalDevices();
            // The limit is generous because the number of passes and answers is large; the wait
            // ends with the completion.
            EXPECT_TRUE(received.WaitComplete(120));
        }
        EXPECT_EQ(static_cast<ULONG>(ERROR_SUCCESS), GetUdpStatistics(&after));
        const std::multiset<std::string> found = received.Found();
        // Collects addresses not delivered exactly once, so a printer delivered twice is listed
        // here as well.
        std::vector<std::string> missing;
        for (const std::string& address : addresses)
            if (found.count(address) != 1) missing.push_back(address);
        EXPECT_EQ(1, received.completions.load());
        // What can be demanded depends on the buffer. At full size no loss is allowed; in a
        // smaller one losses may happen, but then the completion has to report them.
        if (ReceiveBufferOfSize(DeviceDiscovery::kBroadcastReceiveBytes)) {
            // Every answer of every pass was taken: nothing dropped, nothing missing.
            EXPECT_EQ(before.dwInErrors, after.dwInErrors);
            EXPECT_EQ(0u, lastErrorAtCompletion);
            // front() would be invalid on an empty vector, but the message is evaluated only when
            // the expectation has failed and there is an entry.
            EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << missing.front();
        } else if (lastErrorAtCompletion == 0) {
            // A buffer this system keeps small: a pass that lost nothing took every answer.
            EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << missing.front();
        } else {
            // or the completion says answers were lost.
            EXPECT_EQ(static_cast<DWORD>(WSAENOBUFS), lastErrorAtCompletion);
            // The reported loss must be real: the system's own error counter has to have moved
            // too.
            EXPECT_NE(before.dwInErrors, after.dwInErrors);
        }
        std::printf("[ figures  ] %zu of %d printers delivered; %d broadcasts answered, %u datagrams dropped\n",
                    found.size(), kPrinters, peer.Broadcasts(), after.dwInErrors - before.dwInErrors);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    // The skip returns from the function it stands in and carries no value, so it belongs in the
    // test body and not in the lambda, which passes out 77 instead.
    if (result == 77) GTEST_SKIP() << "the broadcast printers could not start";
    EXPECT_EQ(0, result);
}

}  // namespace

}  // namespace device_discovery_test
