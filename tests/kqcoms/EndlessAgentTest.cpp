// An SNMP agent whose tables never end (the scripted responder's "endless"
// mode on 127.0.0.2): each question to it ends within its bound, and a
// discovery validating it shuts down at once and delivers nothing after.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include "communications/commdll/CSNMPTransaction.h"
#include "communications/commdll/DeviceDiscovery.h"
#include "communications/commdll/PrintingDevice.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"

namespace endless_agent_test {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAgentRequests = 100000;

int WithEndlessAgent(const std::function<void(kqtest::SnmpResponder&)>& body) {
    return kqtest::RunInNetNamespace([&] {
        kqtest::TempFolder folder;
        kqtest::SnmpResponder agent;
        if (!agent.Start(folder.Path(), "endless", "127.0.0.2", kAgentRequests)) {
            ADD_FAILURE() << "the scripted agent did not start";
            return 1;
        }
        body(agent);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

int Requests(const kqtest::SnmpResponder& agent) { return static_cast<int>(agent.Log().size()); }

TEST(EndlessAgentTest, EachQuestionEndsWithinItsBound) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, WithEndlessAgent([](kqtest::SnmpResponder& agent) {
        PrintingDevice device;
        device.m_IPAddress = u"127.0.0.2";
        const struct {
            const char* name;
            std::function<bool()> ask;
        } questions[] = {
            {"CanDuplex", [&] { return device.CanDuplex(CZString()); }},
            {"SupportsPDL", [&] { return device.SupportsPDL(PrintingDevice::PCL, CZString()); }},
            {"SupportsColorPrinting", [&] { return device.SupportsColorPrinting(CZString()); }},
            {"GetIdentification", [&] { return device.GetIdentification(false, true, false, CZString()); }},
        };
        for (const auto& question : questions) {
            SCOPED_TRACE(question.name);
            const int before = Requests(agent);
            const auto start = Clock::now();
            question.ask();
            EXPECT_LT(Clock::now() - start,
                      std::chrono::milliseconds(PrintingDevice::kQuestionMaxMilliseconds + 2500));
            EXPECT_LE(Requests(agent) - before, static_cast<int>(PrintingDevice::kQuestionMaxRequests));
        }
        // The identification itself needs no walk: it is answered.
        EXPECT_EQ("fresh", std::string(device.m_Model.GetAsMultiByte().data()));
    }));
}

TEST(EndlessAgentTest, DiscoveryShutDownReturnsAtOnceAndDeliversNothingAfter) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, WithEndlessAgent([](kqtest::SnmpResponder& agent) {
        std::atomic<int> delivered{0};
        auto callback = [](DeviceDiscovery::DiscoveryCallbackType, PrintingDevice* device, void* data) {
            ++*static_cast<std::atomic<int>*>(data);
            DeviceDiscovery::ReleaseObject(device);
        };
        Clock::duration shutDown{};
        Clock::time_point destroying;
        {
            DeviceDiscovery discovery;
            discovery.Initialize(&delivered, callback, {PrintingDevice::NETWORK_SWEEP}, ModelsToDiscover(),
                                 CZString(), PrintingDevice::PCL);
            discovery.ExtendSearchToNetwork(CZString("255.255.255.252"), CZString("127.0.0.0"));
            // Until the validation's walks are under way.
            for (int i = 0; i < 100 && Requests(agent) < 20; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_GE(Requests(agent), 20);
            const auto start = Clock::now();
            discovery.ShutDown();
            shutDown = Clock::now() - start;
            destroying = Clock::now();
        }
        // The destructor joins the discovery's threads.
        const Clock::duration joined = Clock::now() - destroying;
        EXPECT_LT(shutDown, std::chrono::seconds(1));
        EXPECT_LT(joined, std::chrono::seconds(1));
        EXPECT_EQ(0, delivered.load());
    }));
}

// A discovery shut down while its validation waits in an SNMPv3 exchange
// lets that attempt run to its end (net-snmp's retries of the engine's
// discovery still go out) and delivers nothing.
TEST(EndlessAgentTest, DiscoveryShutDownLetsAnSnmpV3AttemptRunToItsEnd) {
    KQ_REQUIRE_NET_NAMESPACE();
    EXPECT_EQ(0, WithEndlessAgent([](kqtest::SnmpResponder& agent) {
        // Remembered as SNMPv3, which the agent never answers: the
        // validation's first question waits in an SNMPv3 exchange.
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, CSNMPTransaction::kVersionMemoryKey, 0, nullptr,
                                                 0, KEY_SET_VALUE, nullptr, &key, nullptr));
        const DWORD version = SNMP_V3_SHA;
        RegSetValueExW(key, u"127.0.0.2", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&version), sizeof version);
        RegCloseKey(key);
        std::atomic<int> delivered{0};
        auto callback = [](DeviceDiscovery::DiscoveryCallbackType, PrintingDevice* device, void* data) {
            ++*static_cast<std::atomic<int>*>(data);
            DeviceDiscovery::ReleaseObject(device);
        };
        int before = 0;
        {
            DeviceDiscovery discovery;
            discovery.Initialize(&delivered, callback, {PrintingDevice::NETWORK_SWEEP}, ModelsToDiscover(),
                                 CZString(), PrintingDevice::ANY_PDL);
            discovery.ExtendSearchToNetwork(CZString("255.255.255.252"), CZString("127.0.0.0"));
            for (int i = 0; i < 100 && agent.CountOf("other 3") == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            before = agent.CountOf("other 3");
            ASSERT_GE(before, 1);
            discovery.ShutDown();
        }
        // The destructor joined the discovery's threads: the attempt's
        // retries came after the shut-down.
        EXPECT_GT(agent.CountOf("other 3"), before);
        EXPECT_EQ(0, delivered.load());
    }));
}

}  // namespace

}  // namespace endless_agent_test
