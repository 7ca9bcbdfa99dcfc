// Seeded "DG48" queues of the Ostrel family populated through their device
// interface.
#include <gtest/gtest.h>

#include "tests/kqcore/DeviceRuleQueue.h"

namespace {

TEST(OstrelEndToEndTest, TheColourQueueGetsTheGeneratorsRows) {
    kqrules::DeviceRuleQueue queue("DG48");
    queue.ExpectTheGeneratorsRows();
}

TEST(OstrelEndToEndTest, TheMonochromeQueueGetsTheGeneratorsRows) {
    kqrules::DeviceRuleQueue queue("DG48-mono");
    queue.ExpectTheGeneratorsRows();
}

}  // namespace
