// The common device rule rows on a seeded queue populated through its device
// interface: the rows it hands over are the generator's for the queue's
// facts, and the rows act on the data model as the tables mean them.
#include <gtest/gtest.h>

#include "tests/kqcore/DeviceRuleQueue.h"

namespace {

// "OBYC" of the Quenta family, PostScript, "ZCPT_SUPPORT" 1.0, an "AUTO"
// mapping and the job-ticket switch: the common, colour, Vantra, colour-UI
// and universal rows.
TEST(DeviceRulesEndToEndTest, TheUniversalQueueGetsTheGeneratorsRows) {
    kqrules::DeviceRuleQueue queue("OBYC");
    queue.ExpectTheGeneratorsRows();
}

}  // namespace
