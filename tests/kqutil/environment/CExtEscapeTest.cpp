#include <gtest/gtest.h>

#include <vector>
#include "environment/CExtEscape.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "platform/spooler/WinPrinterDC.h"

namespace c_ext_escape_test {

namespace {

class CExtEscapeTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        PlatformResetEscapes();
        m_dc = CreateDCW(u"WINSPOOL", u"Office", nullptr, nullptr);
        ASSERT_NE(m_dc, nullptr);
    }
    void TearDown() override {
        DeleteDC(m_dc);
        EnvironmentTest::TearDown();
    }
    HDC m_dc = nullptr;
};

TEST_F(CExtEscapeTest, AFullPacketIsSentTheMomentItFills) {
    std::vector<BYTE> data(CExtEscape::kDataSize, 0x5A);
    {
        CExtEscape escape(m_dc);
        ASSERT_TRUE(escape.SendBlockToBuffer(data.data(), static_cast<DWORD>(data.size())));
        ASSERT_EQ(PlatformEscapeRecords().size(), 1u);
        EXPECT_EQ(escape.FlushBuffer(), 0);
    }
    std::vector<PlatformEscapeRecord> records = PlatformEscapeRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].escape, PASSTHROUGH);
    EXPECT_EQ(records[0].data, data);
}

TEST_F(CExtEscapeTest, PendingBytesGoOutWhenTheObjectEnds) {
    {
        CExtEscape escape(m_dc);
        EXPECT_TRUE(escape.SendString("@PJL "));
        escape.SendFormattedString("SET COPIES=%ld%S\r\n", static_cast<LONG>(3), u"!");
        escape.SendFormattedString("%n");  // malformed: nothing is sent
        EXPECT_FALSE(escape.SendBlockToBuffer(nullptr, 4));
        EXPECT_TRUE(PlatformEscapeRecords().empty());
    }
    std::vector<PlatformEscapeRecord> records = PlatformEscapeRecords();
    ASSERT_EQ(records.size(), 1u);
    const std::string expected = "@PJL SET COPIES=3!\r\n";
    EXPECT_EQ(records[0].data, std::vector<BYTE>(expected.begin(), expected.end()));
    CExtEscape withoutContext(nullptr);
    EXPECT_FALSE(withoutContext.SendString("x"));
}

}  // namespace

}  // namespace c_ext_escape_test
