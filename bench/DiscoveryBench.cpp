// Sweep and identification of a subnet with N simulated printers (snmpd,
// one per address in a printer namespace): DeviceDiscovery against
// net-snmp's tools asking every host of the subnet the same objects, hosts
// in parallel (snmpget of sysObjectID.0 and the four identification
// objects, snmpbulkwalk of the Printer MIB root), each within the sweep's
// 1.5 s. A /27 with 8 or 24 printers (discovery_bench), and a /24 with 10,
// most addresses never answering (discovery_subnet24_bench: discovery reads
// the machine's networks once per process, so a process sweeps one subnet).
// Everything runs inside namespaces of its own; nothing leaves them.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "communications/commdll/DeviceDiscovery.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/NetNamespace.h"

namespace {

// The subnet of the discovery at .1 and printer addresses from .2 on in one
// namespace; the agents are started as a case needs them.
class Lab {
public:
    Lab(const std::string& prefix, int length, int addresses) : m_prefix(prefix), m_length(length), m_subnet(prefix, length) {
        char folder[] = "/tmp/kq-discovery-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        m_folder = folder;
        std::vector<int> hosts;
        for (int i = 0; i < addresses; ++i) hosts.push_back(2 + i);
        m_ok = m_subnet.JoinHere({1}) && m_subnet.Join(m_peers, hosts);
    }
    ~Lab() {
        m_agents.clear();
        if (!m_folder.empty()) kqtest::RunCommand("rm -rf " + m_folder);
    }
    bool Is(const std::string& prefix, int length) const { return prefix == m_prefix && length == m_length; }
    // The host numbers of the subnet other than its network and broadcast.
    int LastHost() const { return (1 << (32 - m_length)) - 2; }
    const std::string& Prefix() const { return m_prefix; }
    // True once the first count addresses have a simulated printer.
    bool Printers(int count) {
        while (m_ok && static_cast<int>(m_agents.size()) < count) {
            const int host = 2 + static_cast<int>(m_agents.size());
            kqtest::SimulatedPrinter printer;
            printer.sysName = "p" + std::to_string(host);
            printer.deviceTypes = {{1, 3}, {2, 5}};
            printer.languages = {{2, 47}};
            printer.mediaPaths = {{2, 4}};
            m_agents.push_back(std::make_unique<kqtest::SnmpAgent>());
            m_ok = m_agents.back()->StartPrinter(m_folder, "a" + std::to_string(host), m_subnet.Address(host),
                                                 printer, m_peers.Launcher());
        }
        return m_ok;
    }

private:
    std::string m_prefix;
    int m_length;
    std::string m_folder;
    kqtest::TestSubnet m_subnet;
    kqtest::PeerNamespace m_peers;
    std::vector<std::unique_ptr<kqtest::SnmpAgent>> m_agents;
    bool m_ok = false;
};

// The lab of the process, made by its first case.
std::unique_ptr<Lab> g_lab;

Lab* TheLab(int printers, int length) {
    const std::string prefix = length == 24 ? "10.10.0." : "10.9.0.";
    if (!g_lab) g_lab = std::make_unique<Lab>(prefix, length, length == 24 ? 10 : 24);
    if (!g_lab->Is(prefix, length)) return nullptr;
    return g_lab->Printers(printers) ? g_lab.get() : nullptr;
}

struct Found {
    std::atomic<int> devices{0};
    std::atomic<bool> complete{false};
    static void Callback(DeviceDiscovery::DiscoveryCallbackType type, PrintingDevice* device, void* data) {
        auto* self = static_cast<Found*>(data);
        if (type == DeviceDiscovery::DEVICE_FOUND) ++self->devices;
        if (type == DeviceDiscovery::DISCOVERY_COMPLETE) self->complete = true;
        DeviceDiscovery::ReleaseObject(device);
    }
};

void SweepOurs(benchmark::State& state) {
    const int printers = static_cast<int>(state.range(0));
    Lab* lab = TheLab(printers, static_cast<int>(state.range(1)));
    if (lab == nullptr) {
        state.SkipWithError("the simulated printers did not start");
        return;
    }
    for (auto _ : state) {
        Found found;
        {
            DeviceDiscovery discovery;
            discovery.Initialize(&found, Found::Callback, {PrintingDevice::NETWORK_SWEEP}, ModelsToDiscover(),
                                 CZString(), PrintingDevice::ANY_PDL);
            discovery.DiscoverLocalDevices();
            for (int i = 0; i < 3000 && !found.complete; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (found.devices != printers) {
            const std::string error = std::to_string(found.devices.load()) + " printers of " +
                                      std::to_string(printers) + " found";
            state.SkipWithError(error.c_str());
        }
    }
}

void SweepPeer(benchmark::State& state) {
    const int printers = static_cast<int>(state.range(0));
    Lab* lab = TheLab(printers, static_cast<int>(state.range(1)));
    if (lab == nullptr) {
        state.SkipWithError("the simulated printers did not start");
        return;
    }
    std::string command = "(";
    for (int host = 1; host <= lab->LastHost(); ++host) {
        const std::string address = lab->Prefix() + std::to_string(host);
        command += "(snmpget -v1 -c public -t 1.5 -r 0 -On " + address +
                   " .1.3.6.1.2.1.1.2.0 && snmpget -v1 -c public -t 1.5 -r 0 -On " + address +
                   " .1.3.6.1.2.1.1.5.0 .1.3.6.1.2.1.25.3.2.1.3.1 .1.3.6.1.2.1.1.6.0 .1.3.6.1.2.1.1.4.0 && "
                   "snmpbulkwalk -v2c -c public -t 1.5 -r 0 -On " + address + " .1.3.6.1.2.1.43) >/dev/null 2>&1 & ";
    }
    command += "wait)";
    for (auto _ : state) kqtest::RunCommand(command);
}

#ifdef KQ_DISCOVERY_SUBNET_24
BENCHMARK(SweepOurs)->Name("SweepAndIdentify10PrintersIn24/ours")->Args({10, 24})->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SweepPeer)->Name("SweepAndIdentify10PrintersIn24/peer")->Args({10, 24})->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
#else
BENCHMARK(SweepOurs)->Name("SweepAndIdentify8Printers/ours")->Args({8, 27})->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SweepPeer)->Name("SweepAndIdentify8Printers/peer")->Args({8, 27})->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SweepOurs)->Name("SweepAndIdentify24Printers/ours")->Args({24, 27})->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SweepPeer)->Name("SweepAndIdentify24Printers/peer")->Args({24, 27})->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    if (!kqtest::NetNamespacesAvailable()) {
        std::printf("discovery_bench: network namespaces cannot be made here; stopping.\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    return kqtest::RunInNetNamespace([] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_lab.reset();
        return 0;
    });
}
