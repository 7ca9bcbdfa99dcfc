// Serial ports on a pty: the names, the line settings, the queue counts and
// the overlapped transfers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/network/WinComm.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"
#include "tests/support/PtyPair.h"

namespace comm_port_test {

namespace {

// Each test gets its own pty, whose tty is opened under the name COM7. The fixture holds the other
// end: what m_pty writes arrives as the port's input, and what the port writes is read back from
// m_pty.
class CommPortTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the pty
    // and its name.
    void SetUp() override {
        ASSERT_TRUE(m_pty.Ok());
        ASSERT_TRUE(m_pty.NameAsPort(u"COM7"));
    }
    // With flags left at 0 the handle is synchronous and ReadFile and WriteFile take no
    // OVERLAPPED; the overlapped tests pass FILE_FLAG_OVERLAPPED.
    HANDLE Open(const char16_t* name, DWORD flags = 0) {
        return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr);
    }
    kqtest::PtyPair m_pty;
};

TEST_F(CommPortTest, PortNamesOpenTheNamedTtyAlone) {
    for (const char16_t* name : {u"COM7", u"com7:", u"\\\\.\\COM7"}) {
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        HANDLE port = Open(name, FILE_FLAG_OVERLAPPED);
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
        char path[256];
        ASSERT_TRUE(PlatformCommPortPath(port, path, sizeof(path)));
        EXPECT_EQ(m_pty.Tty(), path);
        // Exclusive, as a Windows port.
        EXPECT_EQ(Open(u"COM7"), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        // The port has to be closed within the round, or the next spelling of the name would fail
        // with ERROR_ACCESS_DENIED as the second open above does.
        EXPECT_TRUE(CloseHandle(port));
    }
    EXPECT_EQ(Open(u"COM9"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(CommPortTest, LineSettingsGoToTheTtyAndBack) {
    HANDLE port = Open(u"COM7:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB state{};
    ASSERT_TRUE(GetCommState(port, &state));
    EXPECT_EQ(state.BaudRate, 9600u);
    EXPECT_EQ(state.ByteSize, 8);
    EXPECT_EQ(state.Parity, NOPARITY);
    state.BaudRate = CBR_19200;
    state.ByteSize = 7;
    state.Parity = EVENPARITY;
    state.StopBits = TWOSTOPBITS;
    state.fOutX = 1;
    state.fDtrControl = DTR_CONTROL_HANDSHAKE;
    ASSERT_TRUE(SetCommState(port, &state));
    // A zeroed DCB makes sure that the values compared below come from the port and not from the
    // structure that was just set.
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, 19200u);
    // A pty keeps its framing at 8 bits without parity, whatever is set.
    EXPECT_EQ(back.ByteSize, 8);
    EXPECT_EQ(back.Parity, NOPARITY);
    EXPECT_EQ(back.StopBits, TWOSTOPBITS);
    EXPECT_EQ(back.fOutX, 1u);
    EXPECT_EQ(back.fDtrControl, static_cast<DWORD>(DTR_CONTROL_HANDSHAKE));
    // Neither 0 nor 12345 is a rate the port accepts. The other fields are copied from a state it
    // reported itself, so the rate alone causes the refusal.
    for (DWORD bad : {0u, 12345u}) {
        DCB wrong = back;
        wrong.BaudRate = bad;
        EXPECT_FALSE(SetCommState(port, &wrong));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    // A refused call must leave the line as it was, so the rate is still 19200.
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, 19200u);
    // A pty has no modem lines.
    DWORD lines = 0xFF;
    EXPECT_TRUE(GetCommModemStatus(port, &lines));
    // The variable began as 0xFF, so a zero proves that the call wrote it.
    EXPECT_EQ(lines, 0u);
    EXPECT_TRUE(EscapeCommFunction(port, SETDTR));
    EXPECT_TRUE(EscapeCommFunction(port, CLRRTS));
    EXPECT_FALSE(EscapeCommFunction(port, 77));
    EXPECT_TRUE(SetupComm(port, 4096, 4096));
    CloseHandle(port);
}

TEST_F(CommPortTest, QueueCountsAndPurgeAndAnInvalidHandle) {
    HANDLE port = Open(u"COM7");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    m_pty.Write("hello");
    // The bytes written at the far end need a moment to reach the port's input queue before they
    // are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Starts at 1 so that the zero checked below must have been stored by the call.
    DWORD errors = 1;
    COMSTAT status{};
    ASSERT_TRUE(ClearCommError(port, &errors, &status));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(status.cbInQue, 5u);
    EXPECT_TRUE(PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR));
    ASSERT_TRUE(ClearCommError(port, &errors, &status));
    EXPECT_EQ(status.cbInQue, 0u);
    CloseHandle(port);
    EXPECT_FALSE(ClearCommError(port, &errors, &status));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(CommPortTest, ReadsFollowTheTimeouts) {
    HANDLE port = Open(u"COM7");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // An interval of 0xFFFFFFFF with both read totals at 0 makes a read return at once with what
    // is queued, here nothing. That is a success with a count of 0, which replaces the 99.
    COMMTIMEOUTS immediate{0xFFFFFFFFu, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &immediate));
    char buffer[16] = {};
    DWORD read = 99;
    ASSERT_TRUE(ReadFile(port, buffer, sizeof(buffer), &read, nullptr));
    EXPECT_EQ(read, 0u);
    // A total time-out gives what came in time.
    COMMTIMEOUTS total{0, 0, 150, 0, 0};
    // The limit is 0 ms for each byte asked for plus a constant 150 ms. Ten bytes are wanted and
    // three come, so the read lasts the full time; the check allows 10 ms of slack.
    ASSERT_TRUE(SetCommTimeouts(port, &total));
    m_pty.Write("abc");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ReadFile(port, buffer, 10, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "abc");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(140));
    ASSERT_TRUE(WriteFile(port, "xyz", 3, &read, nullptr));
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(m_pty.Read(), "xyz");
    CloseHandle(port);
}

TEST_F(CommPortTest, AnOverlappedReadIsPendingUntilItsBytesCome) {
    HANDLE port = Open(u"COM7", FILE_FLAG_OVERLAPPED);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // With all fields at 0 there is no time-out, and the read completes only when all four bytes
    // are there.
    COMMTIMEOUTS wholeCount{0, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &wholeCount));
    OVERLAPPED overlapped{};
    // A manual-reset event, not signalled at first; it stays signalled after the wait below.
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    char buffer[8] = {};
    DWORD read = 0;
    EXPECT_FALSE(ReadFile(port, buffer, 4, &read, &overlapped));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    EXPECT_FALSE(GetOverlappedResult(port, &overlapped, &read, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_INCOMPLETE));
    m_pty.Write("12");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // After "12" the read still lacks two bytes. "345" makes five, of which the read takes "1234"
    // and leaves "5" in the queue.
    m_pty.Write("345");
    EXPECT_EQ(WaitForSingleObject(overlapped.hEvent, 2000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetOverlappedResult(port, &overlapped, &read, TRUE));
    EXPECT_EQ(std::string(buffer, read), "1234");
    // An overlapped write that can finish at once completes at once.
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(port, "ok", 2, &written, &overlapped));
    // Asks without waiting, so the transfer must already be finished at this point.
    ASSERT_TRUE(GetOverlappedResult(port, &overlapped, &written, FALSE));
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(m_pty.Read(), "ok");
    // Closing the port ends a pending read.
    EXPECT_FALSE(ReadFile(port, buffer, 8, &read, &overlapped));
    // Eight bytes are wanted and only the "5" left over is queued, so the read stays pending until
    // the port is closed.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    CloseHandle(port);
    // The outcome is still to be had through the OVERLAPPED after the close, as an aborted
    // operation and not as an invalid handle.
    EXPECT_FALSE(GetOverlappedResult(port, &overlapped, &read, TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OPERATION_ABORTED));
    // The event goes last, since the pending read refers to it until it has ended.
    CloseHandle(overlapped.hEvent);
}

}  // namespace

}  // namespace comm_port_test
