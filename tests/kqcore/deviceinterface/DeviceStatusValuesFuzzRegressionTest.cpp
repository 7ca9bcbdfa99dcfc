// The SNMP status reader's parsing steps over their fuzz corpus
// (tests/fuzz/kqcore/corpus/devicestatusvalues) through the same driver: tray,
// media and colour names, directory addresses and kinds, object-name
// indexes, broken UTF-8, detected-error octets with a NUL, and levels and
// capacities at the ends of their range.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqcore/DeviceStatusValuesFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace device_status_values_fuzz_regression_test {

TEST(DeviceStatusValuesFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("devicestatusvalues");
    ASSERT_GE(corpus.size(), 15u);
    const std::map<std::string, int> trays = {{"mp-tray", 7151}, {"feeder-tray", 9451}, {"feeder-three-tray", 5001}};
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        devicestatusvaluesfuzz::Run(input.bytes.data(), input.bytes.size());
        const SimpleOID record = devicestatusvaluesfuzz::TextRecord(input.bytes.data(), input.bytes.size());
        const auto tray = trays.find(input.name);
        if (tray != trays.end()) {
            EXPECT_EQ(DeviceStatusSNMP::TrayIdFor(CZString(record.value)), tray->second);
        }
        if (input.name == "utf8-invalid") {
            EXPECT_EQ(DeviceStatusSNMP::DecodeUtf8Value(record).Compare(u"Toner\u20AC \uFFFD"), 0);
        }
        if (input.name == "level-max-capacity-1000") {
            INT32 percent = 0;
            const INT32 level = devicestatusvaluesfuzz::IntAt(input.bytes.data(), input.bytes.size(), 0);
            const INT32 capacity = devicestatusvaluesfuzz::IntAt(input.bytes.data(), input.bytes.size(), 1);
            ASSERT_TRUE(DeviceStatusSNMP::TonerPercent(level, capacity, percent));
            EXPECT_EQ(percent, 100);
        }
    }
}

}  // namespace device_status_values_fuzz_regression_test
