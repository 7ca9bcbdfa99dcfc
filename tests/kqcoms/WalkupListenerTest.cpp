// The walk-up listener against a scripted walk-up printer (walkup_printer.py)
// whose address is a printer simulated by snmpd, on the discovery test
// subnet.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include "communications/commdll/DeviceDiscovery.h"
#include "environment/User.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"

namespace walkup_listener_test {

namespace {

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Hex(const std::vector<BYTE>& bytes) { return Hex(std::string(bytes.begin(), bytes.end())); }

const std::string kQuery = std::string("zelor\x01", 6) + "<name>p</name><type>0</type>";
const std::string kInstall = std::string("zelor\x01", 6) + "<type>2</type>";

struct Lab {
    kqtest::TempFolder folder;
    kqtest::TestSubnet subnet{"10.9.0.", 27};
    kqtest::PeerNamespace printer, other;
    kqtest::SnmpAgent printerAgent, hostAgent;

    bool Start() {
        kqtest::SimulatedPrinter host;
        host.printerMib = false;
        return subnet.JoinHere({1}) && subnet.Join(printer, {5}) && subnet.Join(other, {11, 13}) &&
               printerAgent.StartPrinter(folder.Path(), "p", "10.9.0.5", kqtest::SimulatedPrinter(),
                                         printer.Launcher()) &&
               hostAgent.StartPrinter(folder.Path(), "h", "10.9.0.11", host, other.Launcher());
    }

    // Sends the datagrams from address:1204 inside where; one line per
    // datagram: the answer's hex or "none".
    // Each sender is identified over SNMP before its datagram is read, so the
    // wait leaves room for a loaded machine: a late answer would be taken
    // for the next datagram's.
    std::vector<std::string> Send(const kqtest::PeerNamespace& where, const std::string& address,
                                  const std::vector<std::string>& datagrams, double wait = 2.0) {
        const std::string log = folder.Path() + "/walkup.log";
        std::string command = "nsenter -t " + std::to_string(where.Pid()) + " -n python3 " KQ_WALKUP_PRINTER
                              " --bind " + address + " --target 10.9.0.1 --log " + log +
                              " --wait " + std::to_string(wait);
        for (const std::string& datagram : datagrams) command += " " + Hex(datagram);
        EXPECT_EQ(0, kqtest::RunCommand(command));
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

int InLab(const std::function<void(Lab&)>& body) {
    return kqtest::RunInNetNamespace([&] {
        Lab lab;
        if (!lab.Start()) {
            ADD_FAILURE() << "walk-up lab could not be built";
            return 1;
        }
        body(lab);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

struct Installs {
    std::atomic<int> count{0};
    std::string address;
    int kind = -1;
    static void Callback(DeviceDiscovery::DiscoveryCallbackType type, PrintingDevice* device, void* data) {
        auto* self = static_cast<Installs*>(data);
        if (type == DeviceDiscovery::WALKUP_INSTALL_REQUEST && device != nullptr) {
            self->address = std::string(device->m_IPAddress.GetAsMultiByte().data());
            self->kind = device->m_DiscoveryType;
            ++self->count;
        }
        DeviceDiscovery::ReleaseObject(device);
    }
};

TEST(WalkupListenerTest, MessagesAndAnswerBytes) {
    struct Case {
        std::string datagram;
        int type;
    } cases[] = {
        {kQuery, 0},
        {kInstall, 2},
        {std::string("ZELOR\x01<type>0</type>", 20), -1},
        {std::string("zelor\x02<type>0</type>", 20), -1},
        {std::string("zelor\x01<type>0", 14), -1},
        {std::string("zelor\x01</type>x<type>0", 22), -1},  // the end must follow the start
        {std::string("zelor\x01<ty", 9), -1},
        {std::string("zelor\x01<type> </type>", 21), -1},
        {std::string("zelor\x01<type>7</type>", 20), 7},
        {std::string("zelor\x01<ty\0pe>0</type>", 21), -1},  // text ends at the NUL
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type, DeviceDiscovery::ParseWalkupMessage(reinterpret_cast<const BYTE*>(c.datagram.data()),
                                                               static_cast<int>(c.datagram.size())))
            << Hex(c.datagram);
    EXPECT_EQ(Hex(std::string("zelor\x01\x03", 7) + "3<type>1</type><user>kim</user>" + std::string(1, '\0')),
              Hex(DeviceDiscovery::BuildWalkupAnswer(CZString("kim"))));
}

TEST(WalkupListenerTest, QueriesAnsweredOnlyFromPrintersAndAfterAnOversizedDatagram) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InLab([](Lab& lab) {
        CZString user;
        if (!User::GetCurrentUserName(user) || user.IsBlank()) user = "WalkupInstall";
        const std::string answer = Hex(DeviceDiscovery::BuildWalkupAnswer(user));
        Installs installs;
        DeviceDiscovery discovery;
        discovery.Initialize(&installs, Installs::Callback, {}, ModelsToDiscover(), CZString(),
                             PrintingDevice::ANY_PDL);
        discovery.StartListeningForWalkup();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<std::string> lines = lab.Send(
            lab.printer, "10.9.0.5",
            {kQuery, std::string("ZELOR\x01<type>0</type>", 20), std::string("zelor\x02<type>0</type>", 20),
             std::string("zelor\x01<type>0", 14), std::string("zelor\x01<ty", 9), kQuery + std::string(2000, 'x'),
             kQuery});
        EXPECT_EQ((std::vector<std::string>{answer, "none", "none", "none", "none", "none", answer}), lines);
        // A host without the Printer MIB, and an address without agent.
        EXPECT_EQ((std::vector<std::string>{"none"}), lab.Send(lab.other, "10.9.0.11", {kQuery}));
        EXPECT_EQ((std::vector<std::string>{"none"}), lab.Send(lab.other, "10.9.0.13", {kQuery}, 3.0));

        // Stopping ends the listener at once, also after an oversized datagram.
        lab.Send(lab.printer, "10.9.0.5", {kQuery + std::string(3000, 'y')}, 0.2);
        discovery.StopListeningForWalkup();
        EXPECT_EQ((std::vector<std::string>{"none"}), lab.Send(lab.printer, "10.9.0.5", {kQuery}));
        EXPECT_EQ(0, installs.count.load());
    }));
}

TEST(WalkupListenerTest, InstallRequestReachesTheCallbackOnceAndEndsTheListener) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, InLab([](Lab& lab) {
        Installs installs;
        auto start = std::chrono::steady_clock::now();
        {
            DeviceDiscovery discovery;
            discovery.Initialize(&installs, Installs::Callback, {}, ModelsToDiscover(), CZString(),
                                 PrintingDevice::ANY_PDL);
            discovery.StartListeningForWalkup();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::vector<std::string> lines = lab.Send(lab.printer, "10.9.0.5", {kInstall, kInstall, kQuery});
            EXPECT_EQ((std::vector<std::string>{"none", "none", "none"}), lines);
            EXPECT_EQ(1, installs.count.load());
            EXPECT_EQ("10.9.0.5", installs.address);
            EXPECT_EQ(PrintingDevice::WALKUP, installs.kind);

            // Started again, it listens again; the destructor stops it.
            discovery.StartListeningForWalkup();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ((std::vector<std::string>{"none"}), lab.Send(lab.printer, "10.9.0.5", {kInstall}));
            EXPECT_EQ(2, installs.count.load());
            discovery.StartListeningForWalkup();
            start = std::chrono::steady_clock::now();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }));
}

}  // namespace

}  // namespace walkup_listener_test
