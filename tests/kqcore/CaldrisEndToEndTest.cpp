// The Caldris device rule rows on a seeded "VSJG" queue populated through its
// device interface.
#include <gtest/gtest.h>

#include "tests/kqcore/DeviceRuleQueue.h"

namespace {

TEST(CaldrisEndToEndTest, TheVsjgQueueGetsTheGeneratorsRows) {
    kqrules::DeviceRuleQueue queue("VSJG");
    queue.ExpectTheGeneratorsRows();
}

}  // namespace
