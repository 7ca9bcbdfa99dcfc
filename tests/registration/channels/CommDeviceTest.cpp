// The modem channel's device over a pty: the reads and their time-outs, the
// cancel flag, dropped input, indirect strings and the dump of the bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/PlatformTesting.h"
#include "platform/network/WinComm.h"
#include "platform/files/WinPath.h"
#include "platform/windows/WinResource.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTime.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/Displayer.h"
#include "registration/channels/Dumper.h"
#include "registration/channels/SerialDevice.h"
#include "registration/record/TextConversion.h"
#include "registration/channels/TransferPump.h"
#include "tests/registration/RegistrationPeers.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TestSupport.h"

namespace comm_device_test {

namespace {

HINSTANCE ResourceModule() {
    return AfxGetResourceHandle() != nullptr ? AfxGetResourceHandle() : GetModuleHandleW(nullptr);
}

// Reads that fail as a broken port does.
class BrokenPort : public SerialDevice {
public:
    BrokenPort() : SerialDevice(PmString()) {}
    int ReadRaw(BYTE*, LONG, LONG* read) override {
        *read = 0;
        return -1;
    }
};

class CommDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pty.Ok());
        ASSERT_TRUE(m_pty.NameAsPort(u"COM1"));
        TransferCancelFlag() = 0;
        PlatformSetProcessClockRate(20);
        m_device.SetTraceDisplayer(&m_trace);
        ASSERT_EQ(m_device.Open(), 0);
    }
    void TearDown() override {
        m_device.Close();
        PlatformSetProcessClockRate(1);
        TransferCancelFlag() = 0;
        PlatformUnregisterStringResources(ResourceModule());
        PlatformResetMessageBoxes();
    }
    // Writes the bytes to the line and waits (real time) until they are queued.
    void Arrive(const std::string& bytes) {
        const LONG before = m_device.BytesWaiting();
        m_pty.Write(bytes);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m_device.BytesWaiting() < before + static_cast<LONG>(bytes.size()) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kqtest::PtyPair m_pty;
    kqtest::KeptTexts m_trace;
    // An empty name: "COM1:".
    SerialDevice m_device{PmString()};
};

TEST_F(CommDeviceTest, AnEmptyNameOpensComOneAndConfiguresIt) {
    char path[256];
    ASSERT_TRUE(PlatformCommPortPath(m_device.GetPortHandle(), path, sizeof(path)));
    EXPECT_EQ(m_pty.Tty(), path);
    COMMTIMEOUTS timeouts{};
    ASSERT_TRUE(GetCommTimeouts(m_device.GetPortHandle(), &timeouts));
    EXPECT_EQ(timeouts.ReadIntervalTimeout, 0xFFFFFFFFu);
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 0u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 15u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 100u);
    // Index 5 is 38 400 bit/s.
    EXPECT_EQ(m_device.SetBaudRate(5), 0);
    DCB state{};
    ASSERT_TRUE(GetCommState(m_device.GetPortHandle(), &state));
    EXPECT_EQ(state.BaudRate, 38400u);
    EXPECT_TRUE(m_trace.Holds(u"Set Baud to 5"));
}

TEST_F(CommDeviceTest, WaitForStringRestartsItsMatchAtTheSecondCharacter) {
    Arrive("xOOK\r\n");
    EXPECT_EQ(m_device.WaitForString("OK", 500, 0), 0);
    EXPECT_TRUE(m_trace.Holds(u"Got Wait For String"));
}

TEST_F(CommDeviceTest, SilenceTimesOutAndCancelEndsTheWaitsAtOnce) {
    EXPECT_EQ(m_device.WaitForString("OK", 100, 0), kCommTimedOut);
    BYTE buffer[8] = {};
    EXPECT_EQ(m_device.ComInMin(buffer, 6, 3), kCommTimedOut);
    // The status window's Cancel reaches the device through the pump.
    TransferCancelFlag() = 1;
    const LONG start = ProcessClock();
    EXPECT_EQ(m_device.WaitForString("OK", 100000, 0), kCommCancelled);
    EXPECT_TRUE(m_device.IsCancelled());
    EXPECT_EQ(m_device.ReadFully(buffer, 4, 1000), kCommCancelled);
    EXPECT_EQ(m_device.ComInMin(buffer, 6, 100), kCommCancelled);
    EXPECT_LT(ProcessClock() - start, 2000);
    // Closing clears it.
    m_device.Close();
    EXPECT_FALSE(m_device.IsCancelled());
}

TEST_F(CommDeviceTest, ComInMinCountsOnlyAWholeRead) {
    BYTE buffer[8] = {};
    Arrive("abcd");
    EXPECT_EQ(m_device.ComInMin(buffer, 6, 5), kCommTimedOut);
    Arrive("123456");
    EXPECT_EQ(m_device.ComInMin(buffer, 6, 5), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), "123456");
    EXPECT_TRUE(m_trace.Holds(u"In ComInMin up to "));
    EXPECT_TRUE(m_trace.Holds(u"6"));
}

TEST_F(CommDeviceTest, ReadFullyGivesAShortCountWithANulBehind) {
    BYTE buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));
    m_device.SetTraceEnabled(1);
    Arrive("OK\r\n");
    EXPECT_EQ(m_device.ReadFully(buffer, 10, 4), 4);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "OK\r\n");
    EXPECT_TRUE(m_trace.Holds(u"**** Timed out in stream ****\r"));
}

TEST_F(CommDeviceTest, TossInputDropsWhatIsQueuedAndStopsAtItsLimit) {
    Arrive("noise noise");
    EXPECT_EQ(m_device.TossInput(10, 0), 0);
    BYTE buffer[4];
    EXPECT_EQ(m_device.ReadSome(buffer, 4, 2), kCommTimedOut);
    bool tossed = false;
    for (const std::u16string& line : m_trace.texts) tossed = tossed || line.rfind(u"Tossed 11 @ ", 0) == 0;
    EXPECT_TRUE(tossed);
}

TEST_F(CommDeviceTest, APortErrorSetsTheCancelFlag) {
    BrokenPort port;
    BYTE buffer[4];
    EXPECT_EQ(port.ReadSome(buffer, 4, 10), kCommPortError);
    EXPECT_TRUE(port.IsCancelled());
}

TEST_F(CommDeviceTest, IndirectStringsAreEntriesOfAStringResource) {
    PlatformRegisterStringResource(ResourceModule(), 301, u"ATZ");
    PlatformRegisterStringResource(ResourceModule(), 302, u"first\n\nthird");
    struct Case {
        short table, entry;
        const char16_t* text;
    } cases[] = {{301, 1, u"ATZ"}, {302, 1, u"first"}, {302, 2, u""}, {302, 3, u"third"}, {302, 4, u""}};
    for (const Case& c : cases) EXPECT_EQ(GetCStringInd(c.table, c.entry), PmString(c.text)) << c.table << c.entry;
    // An empty entry sends nothing, even with a character to append.
    EXPECT_EQ(m_device.SendIndirectString(302, 2, '\r', false), 0);
    EXPECT_EQ(m_device.SendIndirectString(302, 3, '\r', false), 0);
    EXPECT_EQ(m_pty.Read(), "third\r");
    // A missing resource is said so and sends nothing.
    EXPECT_EQ(m_device.SendIndirectString(399, 1, ' ', false), 0);
    EXPECT_EQ(m_pty.Read(50), "");
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"GetCStringInd is missing resources");
    EXPECT_EQ(boxes.back().caption, u"uh-oh");
}

TEST_F(CommDeviceTest, AScrambledEntryIsSentInTheClearButNeverDumpedSo) {
    WCHAR scrambled[] = u"s3cret";
    UnscrambleText(scrambled);
    EXPECT_NE(std::u16string(scrambled), u"s3cret");
    PlatformRegisterStringResource(ResourceModule(), 303, scrambled);
    kqtest::KeptTexts dump;
    Dumper dumper(&dump);
    m_device.SetDumper(&dumper);
    EXPECT_EQ(m_device.SendIndirectString(303, 1, '\r', true), 0);
    EXPECT_EQ(m_pty.Read(), "s3cret\r");
    for (const std::u16string& line : dump.texts) EXPECT_EQ(line.find(u"s3cret"), std::u16string::npos) << kqtest::N(line.c_str());
    m_device.SetDumper(nullptr);
}

TEST_F(CommDeviceTest, TheBytesSentAreDumpedIntoAFile) {
    FileDisplayer file;
    const std::string path = kqtest::MachineRoot() + "/modem-dump.txt";
    const std::u16string windowsPath = PlatformLinuxPathToWindows(path);
    std::unique_ptr<char[]> ansi(WideToAnsiWhole(windowsPath.c_str()));
    ASSERT_NE(file.Open(ansi.get()), nullptr);
    Dumper dumper(&file);
    m_device.SetDumper(&dumper);
    const BYTE bytes[] = {'A', 'T', 'Z', '\r'};
    EXPECT_EQ(m_device.SendBytes(bytes, 4), 0);
    EXPECT_EQ(m_pty.Read(), "ATZ\r");
    m_device.SetDumper(nullptr);
    const std::string raw = kqtest::GetFile(windowsPath);
    std::string text;
    for (size_t i = 0; i < raw.size(); i += 2) text += raw[i];
    EXPECT_NE(text.find("Sent 4  @ "), std::string::npos) << text;
    EXPECT_NE(text.find(" 41 54 5a  d"), std::string::npos) << text;
    EXPECT_NE(text.find("ATZ."), std::string::npos) << text;
}

TEST(CommDeviceClosedTest, AClosedDeviceChangesNothing) {
    SerialDevice device(u"COM55");
    kqtest::KeptTexts trace;
    device.SetTraceDisplayer(&trace);
    EXPECT_EQ(device.SetBaudRate(2), 0);
    EXPECT_TRUE(trace.texts.empty());
    EXPECT_EQ(device.Open(), kCommPortError);
    EXPECT_EQ(device.BytesWaiting(), 0);
    const BYTE byte = 'x';
    EXPECT_EQ(device.SendBytes(&byte, 1), 0);
    EXPECT_TRUE(trace.Holds(u"About to SendPtr bad handle"));
    device.SetNumberToDial(std::string(300, '5').c_str());
    EXPECT_EQ(std::strlen(device.GetDialString()), 255u);
}

}  // namespace

}  // namespace comm_device_test
