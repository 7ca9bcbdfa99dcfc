// The connection check against Debian's snmpd playing a printer in a network
// namespace: a live device gives its model and system object id; one that
// does not answer the ping, or answers with an empty model, is no live
// connection; nothing is ever cached.
#include <gtest/gtest.h>

#include "deviceinterface/BasicDeviceDetection.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/support/SnmpPeers.h"
#include "utilities/registry/DataCache.h"

namespace basic_device_detection_test {

namespace {

using TB = ThreadedBidi;

bool Cached(ProductData& product, const char16_t* port) {
    DataCache cache(product.GetAssociatedPrinterHandle(), CZString(u"PrinterPorts\\") + port, 1, true);
    return cache.DoesCacheExist(u"ZBasicDeviceDetection");
}

TEST(BasicDeviceDetectionTest, LiveDevicesAreIdentifiedAndNothingIsCached) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SimulatedPrinter printer;  // "Zelor Model 9;FW 1.2"
        kqtest::SimulatedPrinter noModel;
        noModel.description.clear();
        kqtest::SnmpAgent live, empty;
        ASSERT_TRUE(live.StartPrinter(folder.Path(), "live", "127.0.0.1", printer)) << live.Error();
        ASSERT_TRUE(empty.StartPrinter(folder.Path(), "empty", "127.0.0.2", noModel)) << empty.Error();
        devsrctest::DeviceMachine machine;
        ProductData& office = machine.Product("Office");

        BasicDeviceDetection device(CZString(u"public"));
        device.Initialize(TB::TERMINATION_MODE_4, CZString(u"127.0.0.1"), &office);  // synchronous
        EXPECT_TRUE(device.IsConnectionLive());
        EXPECT_EQ(kqtest::N(device.GetDeviceModel().c_str()), "Zelor Model 9");
        EXPECT_EQ(kqtest::N(device.GetSystemObjectId().c_str()), "1.3.6.1.4.1.32473.1.5");
        EXPECT_FALSE(Cached(office, u"127.0.0.1"));

        struct Case {
            const char16_t* address;
            const char* what;
        } const dead[] = {{u"127.0.0.2", "empty model"}, {u"10.99.0.1", "no answer to the ping"}};
        for (const Case& c : dead) {
            BasicDeviceDetection other(CZString(u"public"));
            other.Initialize(TB::TERMINATION_MODE_4, CZString(c.address), &office);
            EXPECT_FALSE(other.IsConnectionLive()) << c.what;
            EXPECT_TRUE(other.GetDeviceModel().IsEmpty()) << c.what;
            EXPECT_FALSE(Cached(office, c.address)) << c.what;
        }
    });
}

}  // namespace

}  // namespace basic_device_detection_test
