// The device capabilities source: the model's capability document from the
// product data at any Initialize, also with an empty port; no thread, no cache.
#include <gtest/gtest.h>

#include <string>
#include "deviceinterface/DevCapInterface.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "utilities/registry/DataCache.h"

namespace dev_cap_interface_test {

namespace {

using TB = ThreadedBidi;

TEST(DevCapInterfaceTest, InitializeLoadsTheModelsDocumentAndStaysIdle) {
    devsrctest::DeviceMachine machine;
    DevCapInterface source;
    ByteBuffer bytes;
    CZString name;
    ASSERT_TRUE(source.GetZcap(bytes, name));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(name.IsEmpty());

    ProductData& office = machine.Product("Office");
    source.Initialize(TB::TERMINATION_MODE_0, CZString(), &office);
    ASSERT_TRUE(source.GetZcap(bytes, name));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<zcap version=\"1\"/>");
    EXPECT_NE(kqtest::N(name.c_str()).find("OBYC\\zcap.xml"), std::string::npos);
    EXPECT_FALSE(source.ShouldProceed());
    EXPECT_FALSE(source.IsRefreshThreadRunning());
    EXPECT_FALSE(source.HasDownloadThread());
    source.CacheBidiData();
    for (const char16_t* key : {u"PrinterPorts", u"PrinterPorts\\NO_PORT"}) {
        EXPECT_FALSE(
            DataCache(office.GetAssociatedPrinterHandle(), CZString(key), 1, true).DoesCacheExist(u"ZDevCapInterface"));
    }

    // A model without a document leaves the bytes empty.
    DevCapInterface other;
    other.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &machine.Product("Ostra"));
    ASSERT_TRUE(other.GetZcap(bytes, name));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace

}  // namespace dev_cap_interface_test
