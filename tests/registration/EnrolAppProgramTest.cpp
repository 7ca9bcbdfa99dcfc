// The registration program run as the driver installer starts it, as a
// child process on the test's machine root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformRecords.h"
#include "tests/support/ProgramRun.h"

namespace {

kqtest::ProgramRun Enrolapp(std::vector<std::string> arguments) {
    return kqtest::ProgramRun(KQ_ENROLAPP)
        .Arguments(std::move(arguments))
        .Setting("KQ_IDENTITY", "NEWPC\\newuser")
        .Setting("KQ_WINDOWS_VERSION", "6.1.7601 x64")
        .Setting("KQ_SCREENSHOT_NAME", "enrolapp");
}

TEST(EnrolAppProgramTest, TheInstallersStartWithoutAPageScript) {
    const kqtest::ProgramResult result =
        Enrolapp({"/Install", "/MODL=Zelor Quenta 300", "/PRTP=Zelor", "/SERV=1", "/OSYS=Windows 7", "/SRNU=A\" /UNINSTALL \"1",
                  "/language=DE"})
            .Run();
    ASSERT_FALSE(result.timedOut) << result.standardError;
    EXPECT_EQ(result.status, 1) << result.standardError;
    const std::vector<std::vector<std::u16string>> boxes = PlatformReadRecords("message-boxes");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0][0], u"Error");
    EXPECT_EQ(boxes[0][1], u"Error Starting No Data File");
    EXPECT_EQ(boxes[0][3], u"1") << "answered with its default button";
}

TEST(EnrolAppProgramTest, TheFrameworksSwitchesEndItBeforeAnyScript) {
    const kqtest::ProgramResult result = Enrolapp({"/Register", "/language=FR"}).Run();
    ASSERT_FALSE(result.timedOut) << result.standardError;
    EXPECT_EQ(result.status, 0) << result.standardError;
    EXPECT_TRUE(PlatformReadRecords("message-boxes").empty());
}

}  // namespace
