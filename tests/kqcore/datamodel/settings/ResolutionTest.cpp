/*
 * Checks the dump text, the ordering and the default value of Resolution.
 */
#include <gtest/gtest.h>

#include "datamodel/datamodeldll/settings/Resolution.h"
#include "tests/support/TestSupport.h"

namespace resolution_test {

namespace {

TEST(ResolutionTest, DumpNamesTheUnitsAndOrderingIsByMembers) {
    Resolution dpi(600, 600, 3);
    EXPECT_EQ("Resolution Values: Cross Feed=600, Feed Direction=600, units=UNITS_DPI",
              kqtest::N(dpi.GetDumpDisplayString(false).c_str()));
    // A units value without a name leaves the text after the equals sign empty.
    EXPECT_EQ("Resolution Values: Cross Feed=600, Feed Direction=600, units=",
              kqtest::N(Resolution(600, 600, 5).GetDumpDisplayString(false).c_str()));
    // The first member decides before the second; units only break a tie.
    EXPECT_TRUE(Resolution(300, 600, 3) < Resolution(600, 300, 3));
    EXPECT_TRUE(Resolution(600, 300, 3) < Resolution(600, 300, 4));
    EXPECT_TRUE(Resolution() == Resolution(0, 0, 3));
}

}  // namespace

}  // namespace resolution_test
